/*
 * Makes puzzles by thinning a random solved grid, and converts them to and from the fixed-size
 * records of a pack. Level 0 thins under a singles-only grader and a floor on givens; the other
 * levels thin down to a unique solution and draw again until the grade matches. Both the puzzle
 * and its encoding draw from the caller's generator, so the order of calls decides the bytes.
 */
#include "Generator.h"

#include <QString>

#include "ExactSolver.h"
#include "util/ResourceLoader.h"

namespace packmaker {
namespace {

constexpr int PAIRS = 41;  // 40 pairs of cells and the centre on its own

int pairSize(int pair) {
  return pair == CELLS / 2 ? 1 : 2;
}

void setPair(Grid& grid, const Grid& solution, int pair, bool given) {
  grid[pair] = given ? solution[pair] : 0;
  grid[mirrorOf(pair)] = given ? solution[mirrorOf(pair)] : 0;
}

// A random solution whose givens are taken away in mirrored pairs, in random
// order, each pair staying away only while `keeps` accepts the puzzle with
// that many givens left.
template <class Keeps>
Puzzle thinned(Rng& rng, Keeps keeps) {
  Puzzle puzzle;
  puzzle.solution = ExactSolver::randomSolution(rng);
  puzzle.givens = puzzle.solution;
  int order[PAIRS];
  for (int i = 0; i < PAIRS; ++i) order[i] = i;
  rng.shuffle(order);
  int givens = CELLS;
  // One pass is enough for the uniqueness test: taking away more givens can only add solutions, so
  // a pair refused once would be refused later too.
  for (int pair : order) {
    const int left = givens - pairSize(pair);
    setPair(puzzle.givens, puzzle.solution, pair, false);
    if (keeps(puzzle.givens, left))
      givens = left;
    else
      setPair(puzzle.givens, puzzle.solution, pair, true);
  }
  return puzzle;
}

Puzzle easyPuzzle(Rng& rng) {
  static const Grader singles(Grader::upToLevel(0));
  Puzzle puzzle = thinned(rng, [](const Grid& givens, int left) {
    // The count is tested first, which spares grading once the floor is reached.
    return left >= Generator::EASY_MIN_GIVENS && singles.grade(givens).solved;
  });
  puzzle.grade = Grader().grade(puzzle.givens);
  return puzzle;
}

}  // namespace

Puzzle Generator::minimalPuzzle(Rng& rng) {
  Puzzle puzzle =
      thinned(rng, [](const Grid& givens, int) { return ExactSolver::hasUniqueSolution(givens); });
  puzzle.grade = Grader().grade(puzzle.givens);
  return puzzle;
}

Puzzle Generator::make(int level, Rng& rng) {
  if (level == 0) return easyPuzzle(rng);
  // Has no limit on attempts: it returns only when a puzzle grades at exactly this level.
  for (;;) {
    Puzzle puzzle = minimalPuzzle(rng);
    if (puzzle.grade.solved && puzzle.grade.level == level) return puzzle;
  }
}

std::vector<Grid> decodePack(const std::string& bytes) {
  std::vector<Grid> puzzles;
  for (std::size_t at = 0; at + 92 <= bytes.size(); at += 92) {
    Grid grid{};
    for (int i = 0; i < CELLS; ++i) {
      const auto c = static_cast<unsigned char>(bytes[at + 1 + i]);
      // Space must be tested first, as its code 32 would otherwise read as a 2.
      grid[i] = c == ' ' ? 0 : static_cast<std::uint8_t>(c % 10);
    }
    puzzles.push_back(grid);
  }
  return puzzles;
}

std::string encodeRecord(const Grid& givens, Rng& rng) {
  std::string cells(CELLS, ' ');
  for (int i = 0; i < CELLS; ++i) {
    const int d = givens[i];
    if (!d) continue;
    // Printable ASCII from '!' (33) to '~' (126) whose code ends in d.
    const int lowest = d >= 3 ? 30 + d : 40 + d;
    // For 7, lowest is 37 and (126 - 37) / 10 + 1 gives 9 choices, 37 to 117.
    const int choices = (126 - lowest) / 10 + 1;
    cells[i] =
        static_cast<char>(lowest + 10 * static_cast<int>(rng.below(static_cast<std::uint32_t>(choices))));
  }
  // Taken over the digits, so the random choice of characters does not affect it.
  const QString checksum = *ResourceLoader::zeroPad(
      ResourceLoader::computeChecksum(QString::fromStdString(toPuzzleString(givens))));
  return "^" + cells + "#" + checksum.toStdString() + "$";
}

std::string stateFile(int count) {
  std::string bytes(8, '\0');
  const auto n = static_cast<std::uint32_t>(count);
  // Big-endian in the last four bytes: 300 is stored as 0, 0, 1, 44.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
  return bytes;
}

}  // namespace packmaker
