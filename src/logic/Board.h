#pragma once

#include <QSet>
#include <QString>
#include <vector>

// One Sudoku grid: the text of every cell and, per row, column and box, the set
// of values standing in it. It enforces the placement rule and knows nothing of
// givens, windows or files.
class Board {
 public:
  static constexpr int BOARD_SIZE_9 = 9;
  static constexpr int BOARD_SIZE_16 = 16;
  static inline const QString BLANK_CELL = QStringLiteral(" ");

  // 81 or 256 cells; any other count throws std::invalid_argument.
  explicit Board(int cells);
  // Builds the board from a puzzle string of 81 (or 256) characters.
  explicit Board(const QString& puzzle);
  virtual ~Board() = default;

  virtual bool setCell(int row, int col, int value);
  virtual int at(int row, int col) const;
  virtual QString strAt(int row, int col) const;
  virtual void resetCell(int row, int col);
  virtual bool rowSolved(int r) const;
  virtual bool columnSolved(int c) const;
  virtual bool boxSolved(int row, int col) const;
  virtual bool boxSolved(int b) const;
  virtual bool solved() const;
  static int getBox(int row, int col);

  int size() const { return board_size; }

 private:
  int board_size;
  std::vector<std::vector<QString>> board;
  std::vector<QSet<QString>> row;
  std::vector<QSet<QString>> col;
  std::vector<QSet<QString>> box;
};
