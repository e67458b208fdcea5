/*
 * Loads a level's puzzle and checks it before advancing and saving the position, so a rejected one
 * returns null and leaves the position unmoved.
 */
#include "logic/GameGenerator.h"

#include "util/ResourceLoader.h"

std::unique_ptr<Board> GameGenerator::getPuzzle(int level) {
  const std::optional<QString> text = loader.loadPuzzle(level);
  if (!ResourceLoader::isValidGame(81, text)) return nullptr;
  loader.incrementGameIndex(level);
  loader.saveGameState();
  return std::make_unique<Board>(*text);
}
