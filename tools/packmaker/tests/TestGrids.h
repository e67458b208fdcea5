#pragma once

#include <gtest/gtest.h>

#include "Grid.h"

namespace packmaker::test {

inline Grid grid(const char* text) {
  const std::optional<Grid> g = parseGrid(text);
  EXPECT_TRUE(g.has_value()) << text;
  return g.value_or(Grid{});
}

// Four cells of a solved grid, in two rows of one band and two columns of
// different stacks, holding a b / b a: blanking them leaves two solutions.
// An empty grid when there is no such rectangle.
inline Grid withDeadlyRectangle(const Grid& solution) {
  for (int r1 = 0; r1 < 9; ++r1)
    for (int r2 = r1 + 1; r2 < (r1 / 3 + 1) * 3; ++r2)
      for (int c1 = 0; c1 < 9; ++c1)
        for (int c2 = (c1 / 3 + 1) * 3; c2 < 9; ++c2)
          if (solution[r1 * 9 + c1] == solution[r2 * 9 + c2] &&
              solution[r1 * 9 + c2] == solution[r2 * 9 + c1]) {
            Grid puzzle = solution;
            for (int c : {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2}) puzzle[c] = 0;
            return puzzle;
          }
  return Grid{};
}

inline const char* const kWikiPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
inline const char* const kWikiSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// Known as one of the hardest for people: it takes search, or techniques far
// beyond the grader's.
inline const char* const kEscargot =
    "1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..";

}  // namespace packmaker::test
