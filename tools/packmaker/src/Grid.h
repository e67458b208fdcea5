#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace packmaker {

constexpr int CELLS = 81;
constexpr int UNITS = 27;
constexpr int PEERS = 20;
constexpr std::uint16_t ALL_DIGITS = 0x1FF;  // bit d-1 stands for digit d

// Digits 1..9 row by row; 0 is an empty cell.
using Grid = std::array<std::uint8_t, CELLS>;

constexpr int rowOf(int cell) {
  return cell / 9;
}
constexpr int colOf(int cell) {
  return cell % 9;
}
constexpr int boxOf(int cell) {
  return (cell / 27) * 3 + (cell % 9) / 3;
}
constexpr std::uint16_t digitBit(int digit) {
  return static_cast<std::uint16_t>(1u << (digit - 1));
}

// The cell that a given is paired with under a half turn of the board.
constexpr int mirrorOf(int cell) {
  return CELLS - 1 - cell;
}

struct Tables {
  // Units 0..8 are rows, 9..17 columns, 18..26 boxes.
  std::array<std::array<std::uint8_t, 9>, UNITS> unit{};
  std::array<std::array<std::uint8_t, PEERS>, CELLS> peer{};
  // The row, column and box unit of every cell.
  std::array<std::array<std::uint8_t, 3>, CELLS> unitsOf{};
  // Bit i of sees[a] word (i / 64) tells whether a and i share a unit (a never sees itself).
  std::array<std::array<std::uint64_t, 2>, CELLS> sees{};
};

constexpr Tables makeTables() {
  Tables t;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      t.unit[i][j] = static_cast<std::uint8_t>(i * 9 + j);
      t.unit[9 + i][j] = static_cast<std::uint8_t>(j * 9 + i);
      t.unit[18 + i][j] = static_cast<std::uint8_t>((i / 3) * 27 + (i % 3) * 3 + (j / 3) * 9 + j % 3);
    }
  for (int c = 0; c < CELLS; ++c) {
    t.unitsOf[c] = {static_cast<std::uint8_t>(rowOf(c)), static_cast<std::uint8_t>(9 + colOf(c)),
                    static_cast<std::uint8_t>(18 + boxOf(c))};
    int n = 0;
    for (int o = 0; o < CELLS; ++o) {
      if (o == c) continue;
      if (rowOf(o) == rowOf(c) || colOf(o) == colOf(c) || boxOf(o) == boxOf(c)) {
        t.peer[c][n++] = static_cast<std::uint8_t>(o);
        t.sees[c][o / 64] |= std::uint64_t{1} << (o % 64);
      }
    }
  }
  return t;
}

inline constexpr Tables TABLES = makeTables();

inline bool sees(int a, int b) {
  return (TABLES.sees[a][b / 64] >> (b % 64)) & 1;
}

// "1".."9" for givens; any other character ('.', '0', ' ') is an empty cell.
// Absent unless the text is exactly 81 characters long.
std::optional<Grid> parseGrid(std::string_view text);
// Digits and blanks, the way the game's puzzle strings write a grid.
std::string toPuzzleString(const Grid& grid);
int givenCount(const Grid& grid);
bool isSymmetric(const Grid& grid);

}  // namespace packmaker
