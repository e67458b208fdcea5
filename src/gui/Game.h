#pragma once

#include <QString>
#include <memory>

#include "logic/Board.h"
#include "logic/GameGenerator.h"
#include "util/ResourceLoader.h"

class QWidget;
class Board9x9;
class ControlPanel;

// The main window's controller: start-up, the button commands and new games.
class Game {
 public:
  // The program's entry; the arguments are ignored.
  static int main(int argc, char** argv);

  explicit Game(QWidget* shell);
  virtual ~Game() = default;

  virtual bool requestNewGame(int level);
  virtual bool newGame(int level);
  virtual bool newGame(int level, const QString& puzzle);

  static QWidget* getShell() { return shell; }

  // One each for the whole process, set by the constructor.
  static inline QWidget* shell = nullptr;
  static inline std::unique_ptr<ResourceLoader> loader;
  static inline std::unique_ptr<GameGenerator> gameGenerator;

  std::shared_ptr<Board> gameBoard;
  Board9x9* boardPanel = nullptr;
  ControlPanel* ctrlPanel = nullptr;
};
