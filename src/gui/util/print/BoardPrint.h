#pragma once

#include <QString>
#include <memory>

class Board;
class QWidget;

namespace print {
class GridPrint;
}

// One 9x9 board laid out for paper: a heading, a rule, the nine boxes and a
// closing rule. Sizes are in points.
class BoardPrint {
 public:
  BoardPrint() = delete;

  static constexpr int cell_side = 30;
  static constexpr int board_side = 3 * cell_side;
  // Three centred columns of a box's width: the pencil-mark grid.
  static inline const QString grid9x9BoardPrintSize = QStringLiteral("C:%1, C:%1, C:%1").arg(board_side);
  // Three columns of a box's width: the board.
  static inline const QString grid9x9PrintSize = QStringLiteral("%1, %1, %1").arg(board_side);
  // Three centred columns of a cell's width: each box.
  static inline const QString grid3x3PrintSize = QStringLiteral("C:%1, C:%1, C:%1").arg(cell_side);

  // The board headed "Game: " + number; with pencil, blank cells show the
  // digits 1 to 9 in light grey.
  static std::shared_ptr<::print::GridPrint> getGamePrint(int number, const Board& board, bool pencil);
  // Prints that one board on the default printer, without asking.
  static void print(int number, const Board& board, bool pencil);
  // A preview control of that one board on `parent`, filling its room.
  static QWidget* preview(QWidget* parent, int, int number, const Board& board, bool pencil);
};
