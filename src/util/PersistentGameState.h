#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Per level, the index of the next puzzle to take from its pack and the number
// of puzzles in the pack, kept in four small big-endian files.
class PersistentGameState {
 public:
  static constexpr int LEVELS = 4;
  // The most of what stands past the two integers that a rewrite keeps. The
  // game writes nothing there; a longer tail is dropped whole, so that a save
  // costs what it writes and succeeds whenever the two integers fit.
  static constexpr qint64 KEPT_TAIL_LIMIT = 4 * 1024;

  // The file of a level.
  static QString fileName(const QString& base, int level);

  // The one record of the running game.
  static PersistentGameState& getInstance();

  // A fresh record of zeros; the game itself only uses getInstance().
  PersistentGameState() = default;

  void initialize(const QString& base);
  void persist(const QString& base) const;
  void changePuzzleCount(int level, int delta);
  void incrementLevelIndex(int level);
  void resetLevelIndex(int level);
  int getDifficultyIndex(int level) const;
  int getPuzzleCount(int level) const;

 private:
  std::array<std::int32_t, LEVELS> diffIndex{};
  std::array<std::int32_t, LEVELS> puzzleCount{};
};
