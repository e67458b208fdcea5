/*
 * Converts grids to and from 81-character text, counts givens and checks their half-turn symmetry.
 */
#include "Grid.h"

namespace packmaker {

std::optional<Grid> parseGrid(std::string_view text) {
  if (text.size() != CELLS) return std::nullopt;
  Grid grid{};
  for (int i = 0; i < CELLS; ++i) {
    const char c = text[i];
    grid[i] = (c >= '1' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0;
  }
  return grid;
}

std::string toPuzzleString(const Grid& grid) {
  std::string text(CELLS, ' ');
  for (int i = 0; i < CELLS; ++i)
    if (grid[i]) text[i] = static_cast<char>('0' + grid[i]);
  return text;
}

int givenCount(const Grid& grid) {
  int n = 0;
  for (std::uint8_t v : grid) n += v != 0;
  return n;
}

// Compares only which cells are filled, not their digits. The centre cell 40 is its own mirror, so
// it never breaks the symmetry.
bool isSymmetric(const Grid& grid) {
  for (int i = 0; i < CELLS; ++i)
    if ((grid[i] != 0) != (grid[mirrorOf(i)] != 0)) return false;
  return true;
}

}  // namespace packmaker
