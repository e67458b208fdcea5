#include "gui/Board9x9.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPalette>

#include "gui/Board3x3.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/NumberPanel2D.h"
#include "gui/util/Background.h"
#include "gui/util/BusyCursor.h"
#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"
#include "logic/Board.h"
#include "util/ResourceLoader.h"

Board9x9::Board9x9(QWidget* parent, std::shared_ptr<Board> board, int level)
    : QWidget(parent), difficulty(level) {
  setupFrame(Board3x3::COLUMNS);
  setupBoxedCells(std::move(board));
}

void Board9x9::setupFrame(int columns) {
  layout = new QGridLayout(this);
  layout->setSpacing(2);
  layout->setContentsMargins(1, 1, 1, 1);
  // The board is as big as its boxes, gaps and margin: 588 x 588 on screen.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
  fillBackground(*this, Constants::board9x9_background);
}

void Board9x9::setupBoxedCells(std::shared_ptr<Board> newBoard) {
  board = std::move(newBoard);
  if (!boxes[0][0]) makeBoxedCells();
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const QString text = board->strAt(row, col);
      QWidget* shown = nullptr;
      if (text == Board::BLANK_CELL) {
        candidateCells[row][col]->startOver(choices);
        shown = candidateCells[row][col];
      } else {
        clueCells[row][col]->setValue(text);
        shown = clueCells[row][col];
      }
      if (shown == cells[row][col]) continue;
      // The box is laid out already and keeps its size, so nothing else
      // moves: a pointer resting on the slot enters this cell, and no other.
      boxes[row / 3][col / 3]->replaceCell(cells[row][col], shown);
      cells[row][col] = shown;
    }
  }
}

void Board9x9::makeBoxedCells() {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      boxes[r][c] = new Board3x3(this, r, c, difficulty);
      layout->addWidget(boxes[r][c], r, c);
    }
  }
  // Box row, row in the box, box column, column in the box: each box gets its
  // nine candidate cells row by row. Every place has a clue cell too, out of
  // sight; the two take turns in the slot as the games need them.
  for (int a = 0; a < 3; ++a) {
    for (int i = 0; i < 3; ++i) {
      for (int b = 0; b < 3; ++b) {
        for (int j = 0; j < 3; ++j) {
          const int row = 3 * a + i;
          const int col = 3 * b + j;
          auto* cell = new ChoicePanel2D(boxes[a][b], row, col, choices);
          cell->setMouseListener(this);
          candidateCells[row][col] = cell;
          cells[row][col] = cell;
          boxes[a][b]->addCell(cell);
          clueCells[row][col] = new NumberPanel2D(boxes[a][b], row, col, Board::BLANK_CELL);
          clueCells[row][col]->hide();
        }
      }
    }
  }
}

void Board9x9::refreshBoxedCells(std::shared_ptr<Board> newBoard, int level) {
  // Out of play while the cells change: a cell that comes up under the
  // pointer is entered then, and must not tint lines of a board half set.
  game_in_progress = false;
  difficulty = level;
  for (auto& line : boxes)
    for (Board3x3* box : line) box->difficulty = level;
  // Only the cells that change are drawn again; the frame and the boxes stay.
  setupBoxedCells(std::move(newBoard));
  game_in_progress = true;
}

bool Board9x9::isGameInProgress() const {
  return game_in_progress;
}

int Board9x9::buttonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return LEFT_BUTTON;
    case Qt::MiddleButton:
      return MIDDLE_BUTTON;
    case Qt::RightButton:
      return RIGHT_BUTTON;
    default:
      return 0;
  }
}

void Board9x9::mouseDown(ChoicePanel2D&, const QMouseEvent&) {}
void Board9x9::mouseDoubleClick(ChoicePanel2D&, const QMouseEvent&) {}

void Board9x9::mouseUp(ChoicePanel2D& cell, const QMouseEvent& event) {
  const int k = cell.getCurrentChoice(event.position().toPoint());
  const int button = buttonNumber(event.button());
  if (button == RIGHT_BUTTON) handleRightClick(cell, k);
  if (button == LEFT_BUTTON && cell.cellActive != 1) handleLeftClick(cell, k);
  updateGameStatus(cell);
  cell.update();
}

void Board9x9::handleLeftClick(ChoicePanel2D& cell, int k) {
  if (!game_in_progress) return;
  cell.incClicks();
  if (cell.options[k - 1] == -1) {
    cell.options[k - 1] = k;
    ++cell.cellActive;
    return;
  }
  cell.options[k - 1] = -1;
  --cell.cellActive;
  if (cell.cellActive != 1) return;
  for (int option : cell.options) {
    if (option != -1) {
      cell.value = option;
      break;
    }
  }
  if (board->setCell(cell.row(), cell.col(), cell.value)) {
    cell.setSolved(true);
    cell.cell_error = false;
  } else {
    cell.cell_error = true;
  }
}

void Board9x9::handleRightClick(ChoicePanel2D& cell, int k) {
  if (!game_in_progress) return;
  if (cell.cellActive == 1) {
    for (int i = 0; i < 9; ++i) cell.options[i] = i + 1;
    cell.cellActive = 9;
    cell.setSolved(false);
    cell.value = -1;
    board->resetCell(cell.row(), cell.col());
    cell.cell_error = false;
    cell.resetClicks();
    return;
  }
  for (int i = 0; i < 9; ++i) cell.options[i] = i == k - 1 ? k : -1;
  cell.cellActive = 1;
  cell.value = k;
  if (board->setCell(cell.row(), cell.col(), k))
    cell.setSolved(true);
  else
    cell.cell_error = true;
}

void Board9x9::updateGameStatus(ChoicePanel2D& cell) {
  // A game ends once: later clicks on the frozen board neither congratulate
  // nor upload again.
  if (!game_in_progress) return;
  if (!cell.solved()) return;
  if (!board->solved()) return;

  TimerLabel* timer = ControlPanel::timer;
  if (timer) timer->stopTimer();
  game_in_progress = false;
  // The placed digit shows under the box while it is open.
  cell.repaint();
  MessageDialog(Game::getShell(), 0)
      .open(timer ? timer->getTextTimePrint() : QString(), QString(), difficulty);

  if (Game::loader && Game::loader->uploadScore()) {
    const BusyCursor busy;
    Game::loader->uploadChallengePuzzleScore(difficulty, timer ? timer->getTime() : 0);
  }
}

void Board9x9::mouseEnter(ChoicePanel2D& cell) {
  highlightContext(Constants::choice_cell_highlight, cell.row(), cell.col());
}

void Board9x9::mouseExit(ChoicePanel2D& cell) {
  highlightContext(Constants::choice_cell_background, cell.row(), cell.col());
  cell.hover.reset();
}

void Board9x9::highlightContext(const QColor& color, int row, int col) {
  if (!game_in_progress) return;
  for (int c = 0; c < 9; ++c) fillBackground(*cells[row][c], color);
  for (int r = 0; r < 9; ++r) fillBackground(*cells[r][col], color);
}

void Board9x9::mouseHover(ChoicePanel2D& cell, const QPoint& pos) {
  if (cell.solved() || cell.cell_error)
    cell.hover.reset();
  else
    cell.getCurrentChoiceArea(pos);
  cell.update();
}
