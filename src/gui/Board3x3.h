#pragma once

#include <QWidget>

class QGridLayout;

// One 3x3 box of the board: its nine cells in a grid whose 1-pixel gaps show
// the box's light background. The cells take the game's level from it.
class Board3x3 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int COLUMNS = 3;

  Board3x3(QWidget* parent, int row, int col, int level);

  // Puts a cell made in this box into the next slot, row by row.
  void addCell(QWidget* cell);
  // Puts `to`, made in this box, into the slot of `from`, shown, and hides
  // `from`, which leaves the layout.
  void replaceCell(QWidget* from, QWidget* to);

  // The box's place in the board, 0..2 each.
  const int row;
  const int col;
  // The level of the game; the board view sets it for each new game, and the
  // cells take their fonts from it.
  int difficulty;

 private:
  QGridLayout* layout;
  int cellCount = 0;
};
