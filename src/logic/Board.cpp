/*
 * Keeps a grid of cell texts together with a set of used values for every row, column and box.
 * setCell() and resetCell() change the grid and the three sets together, so a placement check or a
 * solved check reads the sets without scanning cells. Replacing a value takes resetCell() first,
 * as only that drops the old one from the sets.
 */
#include "logic/Board.h"

#include <stdexcept>

namespace {
int sideFor(int cells) {
  if (cells == 81) return Board::BOARD_SIZE_9;
  if (cells == 256) return Board::BOARD_SIZE_16;
  throw std::invalid_argument("");
}

int band(int i) {
  return i < 3 ? 0 : (i < 6 ? 1 : 2);
}
}  // namespace

Board::Board(int cells)
    : board_size(sideFor(cells)),
      board(board_size, std::vector<QString>(board_size)),
      row(board_size),
      col(board_size),
      box(board_size) {}

// The delegated constructor sizes the grid and throws on a bad length before any character is
// read. Givens go in without the placement check.
Board::Board(const QString& puzzle) : Board(static_cast<int>(puzzle.size())) {
  // Only the top-left 9x9 corner is ever filled, whatever the size.
  for (int i = 0; i < 81; ++i) {
    const int r = i / 9;
    const int c = i % 9;
    const QString text(puzzle[i]);
    board[r][c] = text;
    if (text != BLANK_CELL) {
      row[r].insert(text);
      col[c].insert(text);
      box[getBox(r, c)].insert(text);
    }
  }
}

bool Board::setCell(int r, int c, int value) {
  const QString text = QString::number(value);
  if (value < 1 || value > board_size) return false;
  // All three sets are checked before any is changed, so a refused value leaves the board as it
  // was.
  if (row[r].contains(text) || col[c].contains(text) || box[getBox(r, c)].contains(text)) return false;
  row[r].insert(text);
  col[c].insert(text);
  box[getBox(r, c)].insert(text);
  board[r][c] = text;
  return true;
}

int Board::at(int r, int c) const {
  const QString& text = board[r][c];
  if (text == BLANK_CELL) return -1;
  return text.toInt();
}

QString Board::strAt(int r, int c) const {
  return board[r][c];
}

// On a blank cell the removals find nothing, so clearing twice does no harm.
void Board::resetCell(int r, int c) {
  const QString text = board[r][c];
  row[r].remove(text);
  col[c].remove(text);
  box[getBox(r, c)].remove(text);
  board[r][c] = BLANK_CELL;
}

// A set holds no duplicates, so a full count means that many different values.
bool Board::rowSolved(int r) const {
  return row[r].size() == board_size;
}

bool Board::columnSolved(int c) const {
  return col[c].size() == board_size;
}

bool Board::boxSolved(int r, int c) const {
  return boxSolved(getBox(r, c));
}

bool Board::boxSolved(int b) const {
  return box[b].size() == board_size;
}

bool Board::solved() const {
  for (int i = 0; i < board_size; ++i) {
    if (!rowSolved(i) || !columnSolved(i) || !boxSolved(i)) return false;
  }
  return true;
}

// Boxes are numbered left to right, then down: row 4, column 7 lies in bands 1 and 2, so box 1 * 3
// + 2 = 5.
int Board::getBox(int r, int c) {
  return band(r) * 3 + band(c);
}
