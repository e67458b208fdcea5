/*
 * Checks how the four level files games/gameState0 to 3 are read, changed in memory and saved.
 * Each holds two big-endian 32-bit integers, the puzzle index and the puzzle count, and may carry
 * further bytes, a tail. Tests usually lay down files, call initialize(), change a level and call
 * persist(), then compare the bytes on disk; the tail is looked at only when saving. The later
 * tests make saving hard with size limits, links and huge files, and expect the old file or the
 * new one, never a mixture. Some go through ResourceLoader and GameGenerator, as a new game does.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "Records.h"
#include "TempWorkDir.h"
#include "logic/GameGenerator.h"
#include "util/PersistentGameState.h"
#include "util/ResourceLoader.h"

namespace {

// The level's digit is appended to this, as in "games/gameState2". The path is relative, so it
// depends on the working folder of the test.
const QString kBase = "games/gameState";
// games/ after a new game of level 1, with no temporary file left.
const QStringList kPackAndStates = {"gameRAF1", "gameState0", "gameState1", "gameState2", "gameState3"};

// Tests that loop over cases build their own PersistentGameState, so that values read in one case
// cannot carry over into the next.
class LevelState : public InTempDir {
 protected:
  PersistentGameState state;
  // A missing file reads as an empty array here, just like an empty one. Where the difference
  // matters, a test also asks whether the file exists.
  QByteArray file(int level) const { return work.read("games/gameState" + QString::number(level)); }
};

// True for a dangling link too, where QFileInfo::exists() follows the link and answers false.
bool isLink(const QString& path) {
  return QFileInfo(path).isSymLink();
}

TEST_F(LevelState, ReadsBigEndianIndexAndCount) {
  // Hex C8 is 200. Read in the wrong byte order, the index 5 would come out as 83886080.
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
  // A fresh object is needed, since the fixture's own already holds the values read above.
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
  // A file that exists but is short gives 0 for what it lacks, not the -1 and 30 of a missing
  // file. An integer cut short counts as lacking: in the five-byte case the lone byte of the count
  // is ignored.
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
  // Written after initialize(), so memory still holds the defaults. The save replaces the first
  // eight bytes and keeps the four behind them, which it can only have found on disk at that
  // moment.
  work.write("games/gameState2", QByteArray::fromHex("000000000000000055667788"));
  state.persist(kBase);
  // In 32 bits -1 is FFFFFFFF, and 30 is hex 1E.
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
  // Made after reading, so that only the save meets it. Levels 2 and 3 come after it and must
  // still be written.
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
  const QByteArray old0 = records::state(3, 40) + tail;  // 48 bytes
  const QByteArray old2 = records::state(7, 70);
  const QByteArray old3 = records::state(1, 2);
  struct Case {
    const char* what;
    rlim_t limit;
  };
  // Levels 1 to 3 need 8 bytes each and level 0 needs 48. Limits 0 and 5 therefore stop every
  // file, while 20 lets the short ones through and still stops level 0.
  for (const Case& c :
       {Case{"nothing fits", 0}, Case{"cut inside the integers", 5}, Case{"cut inside the kept tail", 20}}) {
    SCOPED_TRACE(c.what);
    QDir("games").removeRecursively();
    work.write("games/gameState0", old0);
    work.write("games/gameState2", old2);
    work.write("games/gameState3", old3);
    PersistentGameState levels;
    levels.initialize(kBase);
    // Makes the new bytes differ from the old ones, so that a file left alone can be told from one
    // rewritten. Level 1, which has no file, goes from -1 to 0.
    for (int level = 0; level < 4; ++level) levels.incrementLevelIndex(level);

    const ChildRun run = underFileSizeLimit(c.limit, [&] { levels.persist(kBase); });
    const bool small = c.limit >= 8;
    EXPECT_EQ(file(0), old0);
    EXPECT_EQ(file(2), small ? records::state(8, 70) : old2);
    EXPECT_EQ(file(3), small ? records::state(2, 2) : old3);
    EXPECT_EQ(file(1), small ? records::state(0, 30) : QByteArray());
    EXPECT_EQ(QFileInfo::exists("games/gameState1"), small);
    // Counts everything in the folder, so a temporary file left behind by a failed write would
    // show up here.
    EXPECT_EQ(entriesOf("games").size(), small ? 4 : 3) << entriesOf("games").join(' ').toStdString();
    EXPECT_NE(run.traces.find("gameState0"), std::string::npos) << run.traces;
    EXPECT_EQ(run.traces.find("gameState2") != std::string::npos, !small) << run.traces;
  }
}

// Nothing the game writes stands past the two integers. A short tail is kept
// as it is; a longer one is dropped whole, and the trace says so.
TEST_F(LevelState, ATailIsKeptUpToTheLimitAndDroppedPastIt) {
  const qint64 limit = PersistentGameState::KEPT_TAIL_LIMIT;
  struct Case {
    const char* what;
    qint64 tail;
    bool kept;
  };
  // The limit itself is still kept. One byte more drops the whole tail; it is not trimmed to fit.
  for (const Case& c : {Case{"one byte", 1, true}, Case{"at the limit", limit, true},
                        Case{"one past the limit", limit + 1, false}, Case{"600 KiB", 600 * 1024, false}}) {
    SCOPED_TRACE(c.what);
    QByteArray tail(c.tail, '\0');
    // Gives 3, 10, 17 and so on, repeating only after 256 bytes, so a tail that was shifted or
    // partly overwritten would not compare equal.
    for (qint64 i = 0; i < c.tail; ++i) tail[i] = static_cast<char>(i * 7 + 3);
    work.write("games/gameState2", records::state(4, 40) + tail);
    PersistentGameState levels;
    levels.initialize(kBase);
    levels.incrementLevelIndex(2);
    testing::internal::CaptureStderr();
    levels.persist(kBase);
    const std::string traces = testing::internal::GetCapturedStderr();
    EXPECT_EQ(file(2), records::state(5, 40) + (c.kept ? tail : QByteArray()));
    // The trace has to name both the file and the number of bytes dropped, for example 614400 for
    // 600 KiB.
    const bool traced = traces.find("gameState2") != std::string::npos &&
                        traces.find(std::to_string(c.tail)) != std::string::npos;
    EXPECT_EQ(traced, !c.kept) << traces;
  }
}

// A level state file may be anything the player's disk holds, a sparse file
// of a gigabyte included. A new game saves the same few bytes whatever it is.
TEST_F(LevelState, ANewGameWritesWhatItSavesHoweverLargeTheFile) {
  const QStringList puzzles = {records::puzzleFrom(records::kSolution, 1, 40),
                               records::puzzleFrom(records::kSolution, 2, 40)};
  records::writePack(1, puzzles);
  records::writeState(1, 0, 2);
  constexpr off_t kHuge = off_t{1} << 30;
  // Growing a file this way adds a hole that reads as zeros. The first eight bytes keep index 0
  // and count 2.
  ASSERT_EQ(::truncate("games/gameState1", kHuge), 0);
  const QByteArray tail(PersistentGameState::KEPT_TAIL_LIMIT, 't');
  work.write("games/gameState2", records::state(3, 30) + tail);
  struct stat before {};
  ASSERT_EQ(::stat("games/gameState1", &before), 0);
  // st_blocks counts units of 512 bytes. More than 64 KiB in use means the hole was really
  // allocated, and the test would say nothing about sparse files.
  if (before.st_blocks * 512 > 64 * 1024) GTEST_SKIP() << "the file system here has no sparse files";

  testing::internal::CaptureStderr();
  ResourceLoader loader;
  GameGenerator generator(loader);
  // Only the outcome is kept, because an ASSERT that returned here would leave stderr captured.
  const bool started = generator.getPuzzle(1) != nullptr;
  const std::string traces = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started) << traces;

  struct stat after {};
  ASSERT_EQ(::stat("games/gameState1", &after), 0);
  EXPECT_EQ(after.st_size, 8);
  EXPECT_LE(after.st_blocks * 512, 16 * 1024);
  // Starting a game moves the index from 0 to 1; the count stays at the pack's two puzzles.
  EXPECT_EQ(file(1), records::state(1, 2));
  EXPECT_EQ(file(2), records::state(3, 30) + tail);
  EXPECT_NE(traces.find("gameState1"), std::string::npos) << traces;
  EXPECT_NE(traces.find(std::to_string(kHuge - 8)), std::string::npos) << traces;
  // Levels 0 and 3 had no file before: saving one level's game writes all four.
  EXPECT_EQ(entriesOf("games"), kPackAndStates);
}

// A disk with room for the two integers and a short tail, but not for a long
// one: the save goes through, the long tail gone, the short one kept.
TEST_F(LevelState, ANearlyFullDiskStillSavesPastALongTail) {
  const QStringList puzzles = {records::puzzleFrom(records::kSolution, 3, 40),
                               records::puzzleFrom(records::kSolution, 4, 40)};
  records::writePack(1, puzzles);
  // With its tail this file takes 614408 bytes, far over the limit of 65536 set below. Without the
  // tail it needs 8, and level 0 needs 108.
  work.write("games/gameState1", records::state(0, 2) + QByteArray(600 * 1024, 'l'));
  const QByteArray short0 = records::state(6, 60) + QByteArray(100, 's');
  work.write("games/gameState0", short0);
  const ChildRun run = underFileSizeLimit(64 * 1024, [] {
    ResourceLoader loader;
    if (!GameGenerator(loader).getPuzzle(1)) ADD_FAILURE() << "no game";
  });
  EXPECT_EQ(file(1), records::state(1, 2)) << run.traces;
  EXPECT_EQ(file(0), short0);
  EXPECT_EQ(entriesOf("games"), kPackAndStates);
  // A new loader reads from disk, so this shows that the next start would go on with the second
  // puzzle.
  const ResourceLoader restarted;
  EXPECT_EQ(restarted.getNextPuzzleIndex(1), 1);
}

// Stopped in the middle of writing (here by the limit's own signal), the game
// leaves the old file as it was, and its temporary file beside it until the
// next start.
TEST_F(LevelState, AWriteStoppedHalfwayLeavesTheOldFile) {
  const QByteArray old = records::state(9, 99) + QByteArray(100, 'x');
  work.write("games/gameState0", old);
  PersistentGameState levels;
  levels.initialize(kBase);
  levels.incrementLevelIndex(0);
  // Level 0 needs 108 bytes, so the limit of 50 strikes partway through. The last argument lets
  // the signal end the writer, where the other tests let the write fail and the save go on.
  EXPECT_TRUE(underFileSizeLimit(
                  50, [&] { levels.persist(kBase); }, true)
                  .killed);
  EXPECT_EQ(file(0), old);
  // Level 0 is written first, so the writer was stopped before it got to this one.
  EXPECT_FALSE(QFileInfo::exists("games/gameState1"));
  EXPECT_EQ(entriesOf("games").size(), 2) << entriesOf("games").join(' ').toStdString();

  // Constructing the loader clears away the leftover temporary file. It then reads index 9, as the
  // increment to 10 never reached the old file.
  const ResourceLoader restarted;
  EXPECT_EQ(entriesOf("games"), QStringList{"gameState0"});
  EXPECT_EQ(file(0), old);
  EXPECT_EQ(restarted.getNextPuzzleIndex(0), 9);
}

// A link in games/ is replaced by a file of its own. Nothing outside the
// folder is written or made, and nothing is taken over from the link's target
// but the values read at the start.
TEST_F(LevelState, LinksOutOfTheFolderAreReplacedNeverWrittenThrough) {
  const QByteArray outside = records::state(5, 50) + "TAIL";
  work.write("outside/state", outside);
  // An unusual set of permissions, so that a change made through the link would be noticed further
  // down.
  QFile::setPermissions("outside/state",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  // A relative target is resolved from the folder that holds the link, here games/, and not from
  // the working folder.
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
  // On Unix, Qt reports the User flags beside the Owner flags when the file belongs to the current
  // user, so both are listed.
  EXPECT_EQ(QFile::permissions("outside/state"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                     QFileDevice::ReadOther);
  EXPECT_EQ(entriesOf("outside"), QStringList{"state"});
  EXPECT_FALSE(isLink("games/gameState0"));
  EXPECT_FALSE(isLink("games/gameState1"));
  // Index and count came through the link at the start, 5 becoming 6, but "TAIL" is not carried
  // over. The dangling link counts as a missing file and gives the defaults.
  EXPECT_EQ(file(0), records::state(6, 50));
  EXPECT_EQ(file(1), records::state(-1, 30));
  EXPECT_EQ(entriesOf("games").size(), 4) << entriesOf("games").join(' ').toStdString();
}

TEST_F(LevelState, ARewrittenFileKeepsItsPermissions) {
  records::writeState(0, 1, 10);
  // Mode 0640. Since a save puts a new file in place of the old one, these permissions last only
  // if they are carried over.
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
  state.incrementLevelIndex(7);
  state.resetLevelIndex(-1);
  state.changePuzzleCount(4, 5);
  // A level out of range reads as 0, not as the default -1 or 30, and changes to it are ignored.
  EXPECT_EQ(state.getDifficultyIndex(4), 0);
  EXPECT_EQ(state.getPuzzleCount(-1), 0);
  EXPECT_EQ(state.getDifficultyIndex(0), 1);
  state.resetLevelIndex(0);
  // Adds to the count instead of setting it: 2 + 5 = 7.
  state.changePuzzleCount(0, 5);
  EXPECT_EQ(state.getDifficultyIndex(0), 0);
  EXPECT_EQ(state.getPuzzleCount(0), 7);
}

TEST_F(LevelState, IndexWrapsLikeAThirtyTwoBitInteger) {
  records::writeState(0, 2147483647, 10);
  state.initialize(kBase);
  state.incrementLevelIndex(0);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(state.getDifficultyIndex(0), -2147483647 - 1);
}

}  // namespace
