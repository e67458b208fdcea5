#include <QDir>
#include <QFile>

#include "Records.h"
#include "TempWorkDir.h"
#include "util/PersistentGameState.h"

namespace {

const QString kBase = "games/gameState";

class LevelState : public InTempDir {
 protected:
  PersistentGameState state;
  QByteArray file(int level) const { return work.read("games/gameState" + QString::number(level)); }
};

TEST_F(LevelState, ReadsBigEndianIndexAndCount) {
  work.write("games/gameState0", QByteArray::fromHex("00000005000000C8"));
  for (int level = 1; level < 4; ++level) records::writeState(level, level * 10, 1000 + level);
  state.initialize(kBase);
  EXPECT_EQ(state.getDifficultyIndex(0), 5);
  EXPECT_EQ(state.getPuzzleCount(0), 200);
  EXPECT_EQ(state.getDifficultyIndex(3), 30);
  EXPECT_EQ(state.getPuzzleCount(3), 1003);
}

TEST_F(LevelState, MissingFilesGiveDefaultsPerLevel) {
  records::writeState(1, 7, 70);
  records::writeState(2, 8, 80);
  records::writeState(3, 9, 90);
  state.initialize(kBase);
  EXPECT_EQ(state.getDifficultyIndex(0), -1);
  EXPECT_EQ(state.getPuzzleCount(0), 30);
  EXPECT_EQ(state.getDifficultyIndex(2), 8);
  EXPECT_EQ(state.getPuzzleCount(2), 80);

  QDir("games").removeRecursively();
  PersistentGameState none;
  none.initialize(kBase);
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(none.getDifficultyIndex(level), -1);
    EXPECT_EQ(none.getPuzzleCount(level), 30);
  }
}

TEST_F(LevelState, ShortFilesSetWhatTheyHoldAndKeepTheRest) {
  struct Case {
    QByteArray bytes;
    int index, count;
  };
  const Case cases[] = {
      {QByteArray::fromHex("00000004"), 4, 0},
      {QByteArray::fromHex("0000000400"), 4, 0},
      {QByteArray(), 0, 0},
      {QByteArray::fromHex("000000090000000A112233AA"), 9, 10},  // bytes past 8 are ignored
  };
  for (const Case& c : cases) {
    work.write("games/gameState1", c.bytes);
    PersistentGameState fresh;
    fresh.initialize(kBase);
    EXPECT_EQ(fresh.getDifficultyIndex(1), c.index) << c.bytes.toHex().toStdString();
    EXPECT_EQ(fresh.getPuzzleCount(1), c.count) << c.bytes.toHex().toStdString();
  }
}

TEST_F(LevelState, PersistWritesEightBytesAndKeepsATail) {
  state.initialize(kBase);  // all defaults: -1 and 30
  work.write("games/gameState2", QByteArray::fromHex("000000000000000055667788"));
  state.persist(kBase);
  EXPECT_EQ(file(0), QByteArray::fromHex("FFFFFFFF0000001E"));
  EXPECT_EQ(file(2), QByteArray::fromHex("FFFFFFFF0000001E55667788"));
  PersistentGameState again;
  again.initialize(kBase);
  EXPECT_EQ(again.getDifficultyIndex(2), -1);
  EXPECT_EQ(again.getPuzzleCount(2), 30);
}

TEST_F(LevelState, IncrementThenPersistTouchesOnlyThatIndex) {
  for (int level = 0; level < 4; ++level) records::writeState(level, 5, 100);
  state.initialize(kBase);
  state.incrementLevelIndex(2);
  state.persist(kBase);
  EXPECT_EQ(file(2), records::state(6, 100));
  EXPECT_EQ(file(1), records::state(5, 100));
}

TEST_F(LevelState, OneUnwritableFileDoesNotStopTheOthers) {
  state.initialize(kBase);
  QDir().mkpath("games/gameState1");  // a folder where the file should be
  state.persist(kBase);
  EXPECT_EQ(file(0), records::state(-1, 30));
  EXPECT_EQ(file(2), records::state(-1, 30));
  EXPECT_EQ(file(3), records::state(-1, 30));
  EXPECT_EQ(state.getDifficultyIndex(1), -1);
}

TEST_F(LevelState, LevelsOutsideTheFourChangeNothing) {
  records::writeState(0, 1, 2);
  state.initialize(kBase);
  state.incrementLevelIndex(7);
  state.resetLevelIndex(-1);
  state.changePuzzleCount(4, 5);
  EXPECT_EQ(state.getDifficultyIndex(4), 0);
  EXPECT_EQ(state.getPuzzleCount(-1), 0);
  EXPECT_EQ(state.getDifficultyIndex(0), 1);
  state.resetLevelIndex(0);
  state.changePuzzleCount(0, 5);
  EXPECT_EQ(state.getDifficultyIndex(0), 0);
  EXPECT_EQ(state.getPuzzleCount(0), 7);
}

TEST_F(LevelState, IndexWrapsLikeAThirtyTwoBitInteger) {
  records::writeState(0, 2147483647, 10);
  state.initialize(kBase);
  state.incrementLevelIndex(0);
  EXPECT_EQ(state.getDifficultyIndex(0), -2147483647 - 1);
}

}  // namespace
