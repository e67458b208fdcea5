#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ExactSolver.h"
#include "Generator.h"
#include "Grader.h"
#include "PackMaker.h"
#include "TestGrids.h"

namespace packmaker {
namespace {

using Candidates = std::vector<std::pair<int, int>>;

using test::grid;

constexpr int cell(int row, int col) {
  return (row - 1) * 9 + (col - 1);
}

// The candidates a step took away, in a fixed order.
Candidates sorted(Candidates list) {
  std::sort(list.begin(), list.end());
  return list;
}

const Step* firstStep(const std::vector<Step>& steps, Technique t) {
  for (const Step& step : steps)
    if (step.technique == t) return &step;
  return nullptr;
}

// Hand-checked puzzles, each needing one technique more than the last. The
// eliminations of the first step taken with that technique were worked out on
// paper from the candidates at that point.
struct HandCase {
  const char* name;
  const char* puzzle;
  int level;
  Technique technique;
  Candidates firstEliminations;  // (cell, digit)
};

const HandCase kHandCases[] = {
    {"singles only", test::kWikiPuzzle, 0, Technique::NakedSingle, {}},
    // Box 1 holds its 3 only in r3c1 and r3c2, so the rest of row 3 loses 3.
    {"pointing",
     "68..3....7591..8.....2.....5.3..7..1..8...7..9..3..2.5.....1.....5..2968....9..14",
     1,
     Technique::Pointing,
     {{cell(3, 8), 3}, {cell(3, 9), 3}}},
    // Rows 5 and 8 hold their 5 only in columns 1 and 6.
    {"X-Wing",
     "1......75952...8......32.4..2...1.....6.2.7.....7...5..9.36......3...96826......3",
     2,
     Technique::XWing,
     {{cell(4, 1), 5}, {cell(7, 1), 5}, {cell(7, 6), 5}, {cell(9, 6), 5}}},
    // r1c6 {6,8} -8- r3c5 {8,9} -9- r4c5 {1,9} -1- r8c5 {1,6}: r1c6 or r8c5 is 6,
    // so the cells that see both lose 6.
    {"XY-chain",
     "3..4..9....8..7..12.....54..8.6..4.....7.2.....3..4.1..12.....55..9..2....9..5..7",
     3,
     Technique::XYChain,
     {{cell(1, 5), 6}, {cell(7, 6), 6}}},
};

TEST(Grader, HandMadePuzzlesGradeAsWorkedOut) {
  for (const HandCase& hc : kHandCases) {
    SCOPED_TRACE(hc.name);
    const Grid puzzle = grid(hc.puzzle);
    ASSERT_TRUE(ExactSolver::hasUniqueSolution(puzzle));
    std::vector<Step> steps;
    const Grade grade = Grader().grade(puzzle, &steps);
    ASSERT_TRUE(grade.solved);
    EXPECT_EQ(grade.level, hc.level);
    EXPECT_TRUE(grade.used(hc.technique));
    // Of the techniques of its level, it needs only that one.
    for (int t = 0; t < TECHNIQUES; ++t) {
      const auto other = static_cast<Technique>(t);
      if (hc.level > 0 && levelOf(other) == hc.level) {
        EXPECT_EQ(grade.used(other), other == hc.technique) << nameOf(other);
      }
    }
    const Step* step = firstStep(steps, hc.technique);
    ASSERT_NE(step, nullptr);
    if (!hc.firstEliminations.empty()) {
      EXPECT_EQ(sorted(step->eliminated), sorted(hc.firstEliminations));
    }
    // The easier techniques alone get stuck.
    if (hc.level > 0) {
      EXPECT_FALSE(Grader(Grader::upToLevel(hc.level - 1)).grade(puzzle).solved);
    }
  }
}

TEST(Grader, XYChainPuzzleIsStuckWithEveryOtherTechnique) {
  const Grid puzzle = grid(kHandCases[3].puzzle);
  EXPECT_FALSE(Grader(Grader::allBut(Technique::XYChain)).grade(puzzle).solved);
}

TEST(Grader, NeverSolvesWhatLogicCannotSettle) {
  // Two solutions: no sound technique can pick one.
  const Grid twoWays = test::withDeadlyRectangle(grid(test::kWikiSolution));
  ASSERT_EQ(ExactSolver::countSolutions(twoWays, 3), 2);
  EXPECT_FALSE(Grader().grade(twoWays).solved);
  EXPECT_FALSE(Grader().grade(Grid{}).solved);
  // A puzzle far beyond these techniques: it stays unsolved rather than guessed.
  const Grid hard = grid(test::kEscargot);
  ASSERT_TRUE(ExactSolver::hasUniqueSolution(hard));
  const Grade grade = Grader().grade(hard);
  EXPECT_FALSE(grade.solved);
  EXPECT_EQ(grade.level, -1);
  // Clashing givens.
  Grid clash = grid(kHandCases[0].puzzle);
  clash[2] = 5;
  EXPECT_FALSE(Grader().grade(clash).solved);
}

// Every placement and every elimination the grader makes agrees with the one
// solution, on puzzles of every level: no technique may take out a true digit.
TEST(Grader, EveryStepAgreesWithTheSolution) {
  const Grader grader;
  std::array<int, TECHNIQUES> seen{};
  for (int level = 0; level < LEVELS; ++level)
    for (int slot = 0; slot < 40; ++slot) {
      Rng rng(slotSeed(77, level, slot, 0));
      const Puzzle puzzle = Generator::make(level, rng);
      std::vector<Step> steps;
      const Grade grade = grader.grade(puzzle.givens, &steps);
      ASSERT_TRUE(grade.solved);
      for (const Step& step : steps) {
        ++seen[static_cast<int>(step.technique)];
        EXPECT_FALSE(step.placed.empty() && step.eliminated.empty()) << nameOf(step.technique);
        for (auto [c, d] : step.placed) EXPECT_EQ(puzzle.solution[c], d) << nameOf(step.technique);
        for (auto [c, d] : step.eliminated) EXPECT_NE(puzzle.solution[c], d) << nameOf(step.technique);
      }
    }
  // The sample exercises the techniques that the packs rely on.
  for (Technique t : {Technique::Pointing, Technique::Claiming, Technique::NakedPair, Technique::HiddenPair,
                      Technique::NakedTriple, Technique::XWing, Technique::XYWing, Technique::XYZWing,
                      Technique::SimpleColouring, Technique::XChain, Technique::XYChain})
    EXPECT_GT(seen[static_cast<int>(t)], 0) << nameOf(t);
}

TEST(Grader, LevelsOfTechniques) {
  struct Case {
    Technique technique;
    int level;
  };
  const Case cases[] = {
      {Technique::NakedSingle, 0},     {Technique::HiddenSingle, 0}, {Technique::Pointing, 1},
      {Technique::Claiming, 1},        {Technique::NakedPair, 1},    {Technique::HiddenPair, 1},
      {Technique::NakedTriple, 2},     {Technique::HiddenTriple, 2}, {Technique::NakedQuad, 2},
      {Technique::HiddenQuad, 2},      {Technique::XWing, 2},        {Technique::Swordfish, 2},
      {Technique::XYWing, 2},          {Technique::XYZWing, 3},      {Technique::Jellyfish, 3},
      {Technique::SimpleColouring, 3}, {Technique::XChain, 3},       {Technique::XYChain, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(levelOf(c.technique), c.level) << nameOf(c.technique);
  // Tried in order of level.
  for (int t = 1; t < TECHNIQUES; ++t)
    EXPECT_LE(levelOf(static_cast<Technique>(t - 1)), levelOf(static_cast<Technique>(t)));
  EXPECT_EQ(Grader::upToLevel(0).count(), 2u);
  EXPECT_EQ(Grader::upToLevel(3).count(), static_cast<std::size_t>(TECHNIQUES));
}

}  // namespace
}  // namespace packmaker
