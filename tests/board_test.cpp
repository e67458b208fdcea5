/*
 * Checks the rules of Board: which values a cell accepts, what clearing a cell frees and when
 * rows, columns, boxes and the whole board count as solved. A board is built from a string holding
 * its cells row by row, with a space for a blank. The tests then change it through setCell, whose
 * result tells whether the value was taken, and resetCell.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "logic/Board.h"

namespace {
// Cell (r, c) is character 9 * r + c.
const QString kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

TEST(Board, EmptyBoardHoldsBlanksAndIsNotSolved) {
  Board board(QString(81, ' '));
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      EXPECT_EQ(board.strAt(r, c), Board::BLANK_CELL);
      EXPECT_EQ(board.at(r, c), -1);
    }
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(board.rowSolved(i));
    EXPECT_FALSE(board.columnSolved(i));
    EXPECT_FALSE(board.boxSolved(i));
  }
  EXPECT_FALSE(board.solved());
}

TEST(Board, PlacementRuleRefusesRowColumnBoxAndRange) {
  Board board(QString(81, ' '));
  EXPECT_TRUE(board.setCell(0, 0, 5));
  struct Case {
    int row, col, value;
  };
  // The 5 at (0, 0) blocks its row, its column, its box and its own cell in turn; the last three
  // values lie outside 1 to 9.
  for (const Case& refused : {Case{0, 8, 5}, Case{8, 0, 5}, Case{1, 1, 5}, Case{0, 0, 5}, Case{3, 3, 0},
                              Case{3, 3, 10}, Case{3, 3, -1}}) {
    EXPECT_FALSE(board.setCell(refused.row, refused.col, refused.value))
        << refused.row << "," << refused.col << " = " << refused.value;
  }
  EXPECT_EQ(board.strAt(0, 8), " ");
  EXPECT_EQ(board.strAt(3, 3), " ");
  // Shares no row, column or box with (0, 0), so a second 5 is allowed.
  EXPECT_TRUE(board.setCell(4, 4, 5));
  EXPECT_EQ(board.at(4, 4), 5);
}

TEST(Board, ResetFreesTheValueForItsRowColumnAndBox) {
  Board board(QString(81, ' '));
  ASSERT_TRUE(board.setCell(0, 0, 5));
  board.resetCell(0, 0);
  EXPECT_EQ(board.strAt(0, 0), " ");
  EXPECT_TRUE(board.setCell(0, 8, 5));
  board.resetCell(5, 5);  // blank: nothing changes
  EXPECT_EQ(board.strAt(5, 5), " ");
  // The 5 now at (0, 8) blocks row 0 again.
  EXPECT_FALSE(board.setCell(0, 1, 5));
}

TEST(Board, BoxIndices) {
  struct Case {
    int row, col, box;
  };
  // Boxes are numbered row by row: (4, 7) lies in box row 1 and box column 2, so 1 * 3 + 2 = 5.
  // Positions off the board count for the nearest box.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 8, 2}, Case{4, 7, 5}, Case{8, 8, 8}, Case{3, 0, 3},
                        Case{-1, -1, 0}, Case{9, 12, 8}})
    EXPECT_EQ(Board::getBox(c.row, c.col), c.box) << c.row << "," << c.col;
}

TEST(Board, CompleteSolutionIsSolvedAtOnce) {
  EXPECT_TRUE(Board(kSolution).solved());
}

TEST(Board, FillingTheLastCellSolves) {
  QString puzzle = kSolution;
  // Character 80 is cell (8, 8).
  puzzle[80] = ' ';
  Board board(puzzle);
  EXPECT_FALSE(board.solved());
  EXPECT_TRUE(board.setCell(8, 8, 9));
  EXPECT_TRUE(board.solved());
}

TEST(Board, RepeatedGivenNeverSolves) {
  QString puzzle = kSolution;
  puzzle[1] = '5';  // row 0 now holds 5 twice and no 3
  Board board(puzzle);
  EXPECT_FALSE(board.rowSolved(0));
  EXPECT_FALSE(board.solved());
}

TEST(Board, GivenEntersItsSets) {
  QString puzzle(81, ' ');
  // Character 10 is cell (1, 1). The 7 must then be refused in row 1, in column 1 and in box 0,
  // but not at (3, 0), which shares none of them.
  puzzle[10] = '7';
  Board board(puzzle);
  EXPECT_EQ(board.strAt(1, 1), "7");
  EXPECT_FALSE(board.setCell(1, 5, 7));
  EXPECT_FALSE(board.setCell(6, 1, 7));
  EXPECT_FALSE(board.setCell(2, 2, 7));
  EXPECT_TRUE(board.setCell(3, 0, 7));
}

TEST(Board, SizesOtherThan81Or256AreRefused) {
  // The lengths next to 81 and 256 are the ones an inexact check would let through.
  for (int length : {0, 80, 82, 255, 257}) EXPECT_THROW(Board(QString(length, ' ')), std::invalid_argument);
  EXPECT_THROW(Board(100), std::invalid_argument);
  Board big(QString(256, ' '));
  EXPECT_EQ(big.size(), Board::BOARD_SIZE_16);
  EXPECT_TRUE(big.setCell(0, 0, 16));
  EXPECT_EQ(big.strAt(15, 15), QString());  // only the 9x9 corner is filled
}
}  // namespace
