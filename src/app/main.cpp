/*
 * Passes the command line to Game::main, whose result becomes the exit status.
 */
#include "gui/Game.h"

int main(int argc, char** argv) {
  return Game::main(argc, argv);
}
