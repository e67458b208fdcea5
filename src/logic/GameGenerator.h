#pragma once

#include <QString>
#include <memory>

#include "logic/Board.h"

class ResourceLoader;

// Hands out the next stored puzzle of a level and saves the advanced position.
// Despite its name it generates nothing: every puzzle comes from a game pack.
class GameGenerator {
 public:
  static inline const QString DEFAULT_GAME = QString(81, QChar(' '));

  explicit GameGenerator(ResourceLoader& loader) : loader(loader) {}
  virtual ~GameGenerator() = default;

  // The next puzzle of the level, or null when its pack yields none.
  virtual std::unique_ptr<Board> getPuzzle(int level);

 private:
  ResourceLoader& loader;
};
