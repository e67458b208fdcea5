#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <memory>

#include "gui/CellTextLayout.h"
#include "gui/ChoicePanel2D.h"

class Board;
class Board3x3;
class NumberPanel2D;
class QGridLayout;

// The board view: nine boxes of cells, the rules of play and the end of a game.
// It receives the mouse events of every candidate cell.
class Board9x9 : public QWidget, public ChoicePanel2D::MouseListener {
  Q_OBJECT

 public:
  // The candidate values of every candidate cell.
  static constexpr std::array<int, 9> choices = {1, 2, 3, 4, 5, 6, 7, 8, 9};

  Board9x9(QWidget* parent, std::shared_ptr<Board> board, int level);

  // Shows a new game: the cells set to the board and level.
  virtual void refreshBoxedCells(std::shared_ptr<Board> board, int level);
  virtual bool isGameInProgress() const;

  // The cell shown at a board position: a ChoicePanel2D for a blank, a
  // NumberPanel2D for a given.
  QWidget* cell(int row, int col) const { return cells[row][col]; }
  Board3x3* box(int row, int col) const { return boxes[row][col]; }
  int level() const { return difficulty; }
  // The text layouts that the board's cells share.
  CellTextLayout::Shelf& cellTexts() { return texts; }

  void mouseDown(ChoicePanel2D& cell, const QMouseEvent& event) override;
  void mouseDoubleClick(ChoicePanel2D& cell, const QMouseEvent& event) override;
  void mouseUp(ChoicePanel2D& cell, const QMouseEvent& event) override;
  void mouseEnter(ChoicePanel2D& cell) override;
  void mouseExit(ChoicePanel2D& cell) override;
  void mouseHover(ChoicePanel2D& cell, const QPoint& pos) override;

 protected:
  virtual void setupFrame(int columns);
  virtual void setupBoxedCells(std::shared_ptr<Board> board);
  virtual void updateGameStatus(ChoicePanel2D& cell);
  virtual void handleLeftClick(ChoicePanel2D& cell, int k);
  virtual void handleRightClick(ChoicePanel2D& cell, int k);
  virtual void highlightContext(const QColor& color, int row, int col);

 private:
  // The boxes, and in them a candidate and a clue cell for every place.
  void makeBoxedCells();

  // Mouse buttons by their usual numbers.
  static constexpr int LEFT_BUTTON = 1;
  static constexpr int MIDDLE_BUTTON = 2;
  static constexpr int RIGHT_BUTTON = 3;
  static int buttonNumber(Qt::MouseButton button);

  std::array<std::array<QWidget*, 9>, 9> cells{};
  std::array<std::array<ChoicePanel2D*, 9>, 9> candidateCells{};
  std::array<std::array<NumberPanel2D*, 9>, 9> clueCells{};
  std::array<std::array<Board3x3*, 3>, 3> boxes{};
  CellTextLayout::Shelf texts;
  std::shared_ptr<Board> board;
  int difficulty;
  QGridLayout* layout = nullptr;
  bool game_in_progress = false;
};
