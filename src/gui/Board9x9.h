#pragma once

#include <QWidget>
#include <memory>

class Board;

// The board view: nine boxes of cells, the rules of play and the end of a game.
class Board9x9 : public QWidget {
  Q_OBJECT

 public:
  Board9x9(QWidget* parent, std::shared_ptr<Board> board, int level);

  virtual void refreshBoxedCells(std::shared_ptr<Board> board, int level);
  virtual bool isGameInProgress() const;
};
