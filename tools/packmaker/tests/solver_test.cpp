/*
 * Checks the exact solver and the grid helpers it builds on. Solutions are judged by the rules of
 * the puzzle in expectSolves, or against a known answer. Solution counts are tried on unique,
 * ambiguous, empty and contradictory grids, and the grid tests pin down parsing, symmetry and the
 * peer tables.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ExactSolver.h"
#include "Grid.h"
#include "TestGrids.h"

namespace packmaker {
namespace {

using test::grid;
using test::withDeadlyRectangle;
const char* const kPuzzle = test::kWikiPuzzle;
const char* const kSolution = test::kWikiSolution;

// Every row, column and box holds 1..9 once, and the givens are kept.
void expectSolves(const Grid& solution, const Grid& puzzle) {
  for (const auto& unit : TABLES.unit) {
    // One bit per digit: nine cells can fill the whole mask only when no digit repeats.
    std::uint16_t seen = 0;
    for (int c : unit) {
      ASSERT_GE(solution[c], 1);
      ASSERT_LE(solution[c], 9);
      seen |= digitBit(solution[c]);
    }
    EXPECT_EQ(seen, ALL_DIGITS);
  }
  for (int c = 0; c < CELLS; ++c) {
    if (puzzle[c]) {
      EXPECT_EQ(solution[c], puzzle[c]) << "cell " << c;
    }
  }
}

TEST(ExactSolver, CountsSolutionsUpToTheLimit) {
  const Grid solved = grid(kSolution);
  const Grid twoWays = withDeadlyRectangle(solved);
  // 81 - 4 blanked cells. The helper returns an empty grid when it finds no rectangle, and that
  // would fail here.
  ASSERT_EQ(givenCount(twoWays), 77);
  Grid clash = grid(kPuzzle);
  clash[2] = 5;  // a second 5 in row 1
  // No two givens clash, yet r1c9 has no digit left.
  const Grid stuck = grid((std::string("12345678.") + "........9" + std::string(63, '.')).c_str());
  struct Case {
    const char* name;
    Grid puzzle;
    int limit;
    int expected;
  };
  // The limit caps the answer: two solutions count as 1 under limit 1, and a solvable puzzle as 0
  // under limit 0. In the dead cell case row 1 uses up 1 to 8, and the 9 in r2c9 shares a column
  // and box with r1c9.
  const Case cases[] = {
      {"unique puzzle", grid(kPuzzle), 2, 1}, {"full grid", solved, 2, 1},
      {"two solutions", twoWays, 5, 2},       {"two solutions, limit 1", twoWays, 1, 1},
      {"empty grid, limit 2", Grid{}, 2, 2},  {"empty grid, limit 50", Grid{}, 50, 50},
      {"clashing givens", clash, 2, 0},       {"dead cell", stuck, 2, 0},
      {"limit 0", grid(kPuzzle), 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactSolver::countSolutions(c.puzzle, c.limit), c.expected) << c.name;
}

TEST(ExactSolver, WritesTheSolution) {
  Grid solution{};
  ASSERT_TRUE(ExactSolver::hasUniqueSolution(grid(kPuzzle), &solution));
  EXPECT_EQ(toPuzzleString(solution), kSolution);
  // A hard puzzle that needs search, not only singles.
  const Grid hard = grid(test::kEscargot);
  // The grid still holds the previous answer, so the solver has to overwrite it completely.
  ASSERT_TRUE(ExactSolver::hasUniqueSolution(hard, &solution));
  expectSolves(solution, hard);
}

TEST(ExactSolver, RandomSolutionsAreValidAndFollowTheSeed) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Rng rng(seed);
    const Grid solution = ExactSolver::randomSolution(rng);
    expectSolves(solution, Grid{});
    seen.insert(toPuzzleString(solution));
    // A fresh generator is needed, since the first one has already been drawn from.
    Rng again(seed);
    EXPECT_EQ(ExactSolver::randomSolution(again), solution);
  }
  EXPECT_EQ(seen.size(), 30u);
}

TEST(Grid, ParsesAndWritesPuzzleStrings) {
  EXPECT_FALSE(parseGrid(std::string(80, '.')).has_value());
  EXPECT_FALSE(parseGrid(std::string(82, '.')).has_value());
  const Grid g = grid(kPuzzle);
  EXPECT_EQ(givenCount(g), 30);
  std::string expected = kPuzzle;
  for (char& c : expected)
    if (c == '.') c = ' ';
  EXPECT_EQ(toPuzzleString(g), expected);
  // A zero marks an empty cell just as a dot does.
  EXPECT_EQ(parseGrid(std::string(81, '0')), Grid{});
}

TEST(Grid, HalfTurnSymmetry) {
  Grid g{};
  EXPECT_TRUE(isSymmetric(g));
  g[0] = 5;
  EXPECT_FALSE(isSymmetric(g));
  g[80] = 3;  // the digits need not match, only the places
  EXPECT_TRUE(isSymmetric(g));
  g[40] = 1;  // the centre is its own mirror
  EXPECT_TRUE(isSymmetric(g));
  // Cell 9 mirrors to cell 71, which is empty.
  g[9] = 2;
  EXPECT_FALSE(isSymmetric(g));
}

TEST(Grid, PeerTables) {
  for (int c = 0; c < CELLS; ++c) {
    int peers = 0;
    for (int o = 0; o < CELLS; ++o) peers += sees(c, o);
    // 8 in the row, 8 in the column and 4 more in the box make 20.
    EXPECT_EQ(peers, PEERS);
    EXPECT_FALSE(sees(c, c));
  }
  EXPECT_TRUE(sees(0, 8));    // row
  EXPECT_TRUE(sees(0, 72));   // column
  EXPECT_TRUE(sees(0, 20));   // box
  EXPECT_FALSE(sees(0, 30));  // r4c4
  EXPECT_EQ(boxOf(80), 8);
  // Cell 33 is r4c7, counted from zero row 3 and column 6, so its box is 3 + 2 = 5.
  EXPECT_EQ(boxOf(33), 5);
}

}  // namespace
}  // namespace packmaker
