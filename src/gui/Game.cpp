#include "gui/Game.h"

#include <QApplication>
#include <QWidget>

#include "gui/Board9x9.h"
#include "gui/ControlPanel.h"

// Placeholder until the window is built.
int Game::main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  Game game(&window);
  window.show();
  return app.exec();
}

Game::Game(QWidget* window) {
  shell = window;
  loader = std::make_unique<ResourceLoader>();
  gameGenerator = std::make_unique<GameGenerator>(*loader);
  gameBoard = std::make_shared<Board>(GameGenerator::DEFAULT_GAME);
  boardPanel = new Board9x9(shell, gameBoard, 0);
  ctrlPanel = new ControlPanel(shell);
}

bool Game::requestNewGame(int level) {
  return newGame(level);
}
bool Game::newGame(int) {
  return false;
}
bool Game::newGame(int level, const QString& puzzle) {
  gameBoard = std::make_shared<Board>(puzzle);
  boardPanel->refreshBoxedCells(gameBoard, level);
  return true;
}
