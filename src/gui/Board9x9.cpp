#include "gui/Board9x9.h"

#include "logic/Board.h"

// Placeholder until the board view is built.
Board9x9::Board9x9(QWidget* parent, std::shared_ptr<Board>, int) : QWidget(parent) {}
void Board9x9::refreshBoxedCells(std::shared_ptr<Board>, int) {}
bool Board9x9::isGameInProgress() const {
  return false;
}
