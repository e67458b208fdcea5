/*
 * Checks how PersistentGameState carries two numbers per level, an index and a puzzle count,
 * between memory and the files games/gameState0 to games/gameState3. The usual path is to write
 * files, read them with initialize(), change a value in memory, call persist() and compare the
 * bytes. Several tests put obstacles in the way of persist(), such as a folder, a size limit or a
 * link, and check what is left on disk.
 */
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "Records.h"
#include "TempWorkDir.h"
#include "util/PersistentGameState.h"

namespace {

// A level's path is this prefix with its number appended, without an extension.
const QString kBase = "games/gameState";

class LevelState : public InTempDir {
 protected:
  PersistentGameState state;
  QByteArray file(int level) const { return work.read("games/gameState" + QString::number(level)); }
  // What games/ holds: no temporary file may be left behind.
  static QStringList games() {
    // Hidden entries count too, since a temporary file could have a name that starts with a dot.
    return QDir("games").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
};

bool isLink(const QString& path) {
  return QFileInfo(path).isSymLink();
}

TEST_F(LevelState, ReadsBigEndianIndexAndCount) {
  // The byte order matters: 00000005 is 5 and 000000C8 is 200, while read from the other end the
  // index would be 83886080.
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
  // The defaults of -1 and 30 are for a missing file. A file that exists but is short gives 0 for
  // a number it lacks or holds only in part, so four bytes give 4 and 0, and an empty file gives 0
  // and 0.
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
  // Written after initialize(), so the values in memory are still the defaults. persist() must
  // look at the file as it is now: the first eight bytes become -1 and 30, FFFFFFFF and 0000001E,
  // and the last four stay.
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

// Files that cannot grow past a limit, as in a folder that fills up. A file
// whose new bytes do not fit keeps its old ones whole; a missing one is not
// made at all; the files that fit are written.
TEST_F(LevelState, AFullDiskLeavesEachOldFileWholeAndMakesNoEmptyOne) {
  const QByteArray tail(40, 't');
  // With its tail this file exceeds each limit below, so it must survive unchanged in each case.
  // The others need only 8 bytes and fit under the limit of 20.
  const QByteArray old0 = records::state(3, 40) + tail;  // 48 bytes
  const QByteArray old2 = records::state(7, 70);
  const QByteArray old3 = records::state(1, 2);
  struct Case {
    const char* what;
    rlim_t limit;
  };
  for (const Case& c :
       {Case{"nothing fits", 0}, Case{"cut inside the integers", 5}, Case{"cut inside the kept tail", 20}}) {
    SCOPED_TRACE(c.what);
    QDir("games").removeRecursively();
    work.write("games/gameState0", old0);
    work.write("games/gameState2", old2);
    work.write("games/gameState3", old3);
    PersistentGameState levels;
    levels.initialize(kBase);
    // Each index moves, so an old file and a rewritten one can be told apart.
    for (int level = 0; level < 4; ++level) levels.incrementLevelIndex(level);

    const ChildRun run = underFileSizeLimit(c.limit, [&] { levels.persist(kBase); });
    // Eight bytes is the size of a file without a tail: limits 0 and 5 refuse it, 20 admits it.
    const bool small = c.limit >= 8;
    EXPECT_EQ(file(0), old0);
    EXPECT_EQ(file(2), small ? records::state(8, 70) : old2);
    EXPECT_EQ(file(3), small ? records::state(2, 2) : old3);
    EXPECT_EQ(file(1), small ? records::state(0, 30) : QByteArray());
    // The read above gives empty bytes for a missing file too, so existence is checked separately.
    EXPECT_EQ(QFileInfo::exists("games/gameState1"), small);
    EXPECT_EQ(games().size(), small ? 4 : 3) << games().join(' ').toStdString();
    EXPECT_NE(run.traces.find("gameState0"), std::string::npos) << run.traces;
    EXPECT_EQ(run.traces.find("gameState2") != std::string::npos, !small) << run.traces;
  }
}

// Stopped in the middle of writing (here by the limit's own signal), the game
// leaves the old file as it was.
TEST_F(LevelState, AWriteStoppedHalfwayLeavesTheOldFile) {
  // The file is 108 bytes and the limit 50, so writing it back with its tail must run into the
  // limit.
  const QByteArray old = records::state(9, 99) + QByteArray(100, 'x');
  work.write("games/gameState0", old);
  PersistentGameState levels;
  levels.initialize(kBase);
  levels.incrementLevelIndex(0);
  EXPECT_TRUE(underFileSizeLimit(
                  50, [&] { levels.persist(kBase); }, true)
                  .killed);
  EXPECT_EQ(file(0), old);
  // Level 1 needs 8 bytes and would fit, so its absence shows that the run ended before reaching
  // it.
  EXPECT_FALSE(QFileInfo::exists("games/gameState1"));
}

// A link in games/ is replaced by a file of its own. Nothing outside the
// folder is written or made, and nothing is taken over from the link's target
// but the values read at the start.
TEST_F(LevelState, LinksOutOfTheFolderAreReplacedNeverWrittenThrough) {
  const QByteArray outside = records::state(5, 50) + "TAIL";
  work.write("outside/state", outside);
  QFile::setPermissions("outside/state",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  // A relative target is resolved from the folder of the link, games/, not from the working
  // directory, hence the leading dots.
  ASSERT_TRUE(QFile::link("../outside/state", "games/gameState0"));
  ASSERT_TRUE(QFile::link(work.file("outside/none"), "games/gameState1"));  // dangling
  records::writeState(2, 2, 20);
  records::writeState(3, 3, 30);
  state.initialize(kBase);
  EXPECT_EQ(state.getDifficultyIndex(0), 5);
  EXPECT_EQ(state.getDifficultyIndex(1), -1);
  state.incrementLevelIndex(0);
  state.persist(kBase);

  EXPECT_EQ(work.read("outside/state"), outside);
  EXPECT_EQ(QFile::permissions("outside/state"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                     QFileDevice::ReadOther);
  EXPECT_EQ(QDir("outside").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"state"});
  EXPECT_FALSE(isLink("games/gameState0"));
  EXPECT_FALSE(isLink("games/gameState1"));
  // Index 5 became 6 and the count 50 was kept, but TAIL was not copied: a tail is kept for a
  // regular file, not for a link.
  EXPECT_EQ(file(0), records::state(6, 50));
  EXPECT_EQ(file(1), records::state(-1, 30));
  EXPECT_EQ(games().size(), 4) << games().join(' ').toStdString();
}

TEST_F(LevelState, ARewrittenFileKeepsItsPermissions) {
  records::writeState(0, 1, 10);
  // persist() must carry this mode over to the rewritten file; the group bit makes it differ from
  // an owner-only file.
  const QFileDevice::Permissions chosen = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser |
                                          QFileDevice::ReadGroup;
  QFile::setPermissions("games/gameState0", chosen);
  state.initialize(kBase);
  state.incrementLevelIndex(0);
  state.persist(kBase);
  EXPECT_EQ(file(0), records::state(2, 10));
  EXPECT_EQ(QFile::permissions("games/gameState0"), chosen);
}

TEST_F(LevelState, LevelsOutsideTheFourChangeNothing) {
  records::writeState(0, 1, 2);
  state.initialize(kBase);
  // Levels run from 0 to 3. Outside them the changing calls do nothing and the getters give 0, not
  // the defaults of a missing file.
  state.incrementLevelIndex(7);
  state.resetLevelIndex(-1);
  state.changePuzzleCount(4, 5);
  EXPECT_EQ(state.getDifficultyIndex(4), 0);
  EXPECT_EQ(state.getPuzzleCount(-1), 0);
  EXPECT_EQ(state.getDifficultyIndex(0), 1);
  state.resetLevelIndex(0);
  // The second argument is added, not assigned: 2 + 5 gives 7.
  state.changePuzzleCount(0, 5);
  EXPECT_EQ(state.getDifficultyIndex(0), 0);
  EXPECT_EQ(state.getPuzzleCount(0), 7);
}

TEST_F(LevelState, IndexWrapsLikeAThirtyTwoBitInteger) {
  records::writeState(0, 2147483647, 10);
  state.initialize(kBase);
  state.incrementLevelIndex(0);
  // The lowest value is spelled as a subtraction because 2147483648 does not fit in a 32-bit int,
  // so negating it would not give an int.
  EXPECT_EQ(state.getDifficultyIndex(0), -2147483647 - 1);
}

}  // namespace
