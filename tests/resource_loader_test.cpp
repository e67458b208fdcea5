/*
 * Checks ResourceLoader and GameGenerator against real files in a temporary working folder. The
 * PuzzleSource tests lay out packs and level states, build a loader and a generator on it, draw
 * puzzles, then compare the boards with the source strings and the index with the one in memory or
 * on disk. The StartUp tests fill games/ with leftovers of stopped saves and with near misses, and
 * the ResourceLoader constructor alone does the work under test. Paths are relative, so everything
 * here relies on the fixture having changed the current directory.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <set>

#include "Records.h"
#include "TempWorkDir.h"
#include "logic/GameGenerator.h"
#include "util/ResourceLoader.h"

namespace {

using records::kSolution;

// Blanks the same solution with a new seed for each record, with 30 to 49 blanks and then from 30
// again: i = 25 gives seed 125 and 35 blanks. Where the blanks lie tells a test which record it
// was served.
QStringList puzzles(int n) {
  QStringList list;
  for (int i = 0; i < n; ++i) list << records::puzzleFrom(kSolution, 100 + i, 30 + i % 20);
  return list;
}

// Goes row by row like the puzzle strings, so a board compares directly with the string its record
// was packed from. That needs strAt to give a space for a blank cell.
QString asString(const Board& board) {
  QString s;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) s += board.strAt(r, c);
  return s;
}

class PuzzleSource : public InTempDir {
 protected:
  // The loader reads the level state when it is made, so files come first.
  void install(int level, const QStringList& list, qint32 next, qint32 count) {
    records::writePack(level, list);
    records::writeState(level, next, count);
  }
  void start() {
    loader = std::make_unique<ResourceLoader>();
    generator = std::make_unique<GameGenerator>(*loader);
  }
  // Members are destroyed in reverse order of declaration, so the generator goes before the loader
  // it was built on.
  std::unique_ptr<ResourceLoader> loader;
  std::unique_ptr<GameGenerator> generator;
};

TEST_F(PuzzleSource, TakesTheNextRecordAndSavesEveryLevel) {
  const QStringList list = puzzles(100);
  install(2, list, 5, 100);
  for (int level : {0, 1, 3}) records::writeState(level, level, 1000);
  start();
  const auto board = generator->getPuzzle(2);
  ASSERT_TRUE(board);
  EXPECT_EQ(asString(*board), list[5]);
  EXPECT_EQ(loader->getCurrentGame(), 5);
  EXPECT_FALSE(loader->uploadScore());
  EXPECT_EQ(loader->getNextPuzzleIndex(2), 6);
  EXPECT_EQ(work.read("games/gameState2"), records::state(6, 100));
  for (int level : {0, 1, 3})
    EXPECT_EQ(work.read("games/gameState" + QString::number(level)), records::state(level, 1000));
}

TEST_F(PuzzleSource, TenPuzzlesInOrder) {
  const QStringList list = puzzles(100);
  install(1, list, 0, 100);
  start();
  for (int i = 0; i < 10; ++i) {
    const auto board = generator->getPuzzle(1);
    ASSERT_TRUE(board);
    EXPECT_EQ(asString(*board), list[i]);
  }
  EXPECT_EQ(loader->getNextPuzzleIndex(1), 10);
}

TEST_F(PuzzleSource, PlayedThroughPackGivesRandomRecordsAndKeepsCounting) {
  const QStringList list = puzzles(20);
  // A next index equal to the count means the pack is played through, so draws are random from the
  // first one. The index still rises by one a draw, from 20 to 60 after 40.
  install(2, list, 20, 20);
  start();
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    const auto board = generator->getPuzzle(2);
    ASSERT_TRUE(board);
    const int chosen = loader->getCurrentGame();
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, 20);
    EXPECT_EQ(asString(*board), list[chosen]);
    seen.insert(chosen);
  }
  EXPECT_GT(seen.size(), 5u);
  EXPECT_EQ(loader->getNextPuzzleIndex(2), 60);
}

TEST_F(PuzzleSource, EveryRecordOfAPlayedThroughPackComesBack) {
  // Three records and many draws: the chance that a fair draw misses one is nil.
  const QStringList list = puzzles(3);
  install(1, list, 3, 3);
  start();
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(generator->getPuzzle(1));
    seen.insert(loader->getCurrentGame());
  }
  // Checks both ends of the range: a draw that stops one short would never give 2, and one that
  // goes too far would ask for a record 3 that the pack lacks.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(PuzzleSource, CountZeroReadsOnInOrder) {
  const QStringList list = puzzles(3);
  // Next is not below count here either, yet a count of 0 selects reading in order, not random
  // draws. The fourth read fails and leaves the index at 3.
  install(0, list, 0, 0);
  start();
  for (int i = 0; i < 3; ++i) {
    const auto board = generator->getPuzzle(0);
    ASSERT_TRUE(board);
    EXPECT_EQ(asString(*board), list[i]);
  }
  EXPECT_FALSE(generator->getPuzzle(0));  // past the end of the file
  EXPECT_EQ(loader->getNextPuzzleIndex(0), 3);
}

TEST_F(PuzzleSource, BadRecordIsRetriedAndNothingIsSaved) {
  const QByteArray good = records::pack(puzzles(3));
  QByteArray damaged = good;
  // A record is 92 bytes: '^', 81 cells, '#', 8 checksum characters and '$'. Offset 85 is thus the
  // third checksum character, and picking 'e' or 'f' by what is there makes sure it changes.
  damaged[92 + 85] = damaged[92 + 85] == 'f' ? 'e' : 'f';  // record 1's checksum
  // Record 1 with its right checksum but a cell that stands for 0, or a digit
  // repeated in its first row.
  QString zero = records::kSolution, repeated = records::kSolution;
  zero[40] = '0';
  repeated[1] = repeated[0];
  auto withRecord1 = [&good](const QString& puzzle) {
    return QByteArray(good).replace(92, 92, records::packRecord(puzzle));
  };
  struct Case {
    const char* what;
    QByteArray pack;
  };
  for (const Case& c : {Case{"damaged checksum", damaged}, Case{"a zero cell", withRecord1(zero)},
                        Case{"a repeated digit", withRecord1(repeated)}}) {
    SCOPED_TRACE(c.what);
    QDir("games").removeRecursively();
    work.write("games/gameRAF3", c.pack);
    records::writeState(3, 1, 3);
    start();
    const QByteArray before = work.read("games/gameState3");
    EXPECT_FALSE(generator->getPuzzle(3));
    // The second call tells a retry from a skip: had the index moved on, the intact record 2 would
    // be served here.
    EXPECT_FALSE(generator->getPuzzle(3));
    EXPECT_EQ(loader->getNextPuzzleIndex(3), 1);
    EXPECT_EQ(loader->getCurrentGame(), 1);
    EXPECT_FALSE(loader->uploadScore());
    EXPECT_EQ(work.read("games/gameState3"), before);
    EXPECT_FALSE(QFileInfo::exists("games/gameState0"));
  }
}

TEST_F(PuzzleSource, MissingStateFileMeansNoPuzzles) {
  records::writePack(1, puzzles(3));
  start();
  EXPECT_EQ(loader->getNextPuzzleIndex(1), -1);
  EXPECT_FALSE(generator->getPuzzle(1));
  EXPECT_FALSE(generator->getPuzzle(1));
  EXPECT_FALSE(loader->uploadScore());
}

TEST_F(PuzzleSource, UploadFlagIsClearedByEveryPackPuzzleEvenAFailedOne) {
  start();
  EXPECT_TRUE(loader->uploadScore());
  EXPECT_FALSE(generator->getPuzzle(0));
  EXPECT_FALSE(loader->uploadScore());
  EXPECT_TRUE(loader->setUploadScore(true));
  // Levels run from 0 to 3, so 5 is out of range, and the flag is cleared all the same.
  EXPECT_FALSE(generator->getPuzzle(5));
  EXPECT_FALSE(loader->uploadScore());
  EXPECT_EQ(loader->getCurrentGame(), 0);
}

TEST_F(PuzzleSource, UploadStateCanBeRestoredAfterTakingPuzzles) {
  install(0, puzzles(5), 2, 5);
  start();
  loader->setUploadScore(true);
  // Holds the flag and the current game but not the level index: the draw makes record 2 current,
  // restoring brings back 0, and the next index stays at 3.
  const auto saved = loader->saveUploadState();
  ASSERT_TRUE(generator->getPuzzle(0));
  EXPECT_FALSE(loader->uploadScore());
  loader->restoreUploadState(saved);
  EXPECT_TRUE(loader->uploadScore());
  EXPECT_EQ(loader->getCurrentGame(), 0);
  EXPECT_EQ(loader->getNextPuzzleIndex(0), 3);
}

TEST_F(PuzzleSource, IncrementAndCountsPassThroughToTheLevelState) {
  records::writeState(2, 4, 50);
  start();
  EXPECT_EQ(loader->getPuzzlesAvailable(2), 50);
  loader->incrementGameIndex(2, 3);
  loader->incrementGameIndex(2, 0);
  // Only positive steps count: 4 + 3 gives 7, and neither 0 nor -2 changes that.
  loader->incrementGameIndex(2, -2);
  EXPECT_EQ(loader->getNextPuzzleIndex(2), 7);
  EXPECT_EQ(work.read("games/gameState2"), records::state(4, 50));  // nothing written yet
  loader->saveGameState();
  EXPECT_EQ(work.read("games/gameState2"), records::state(7, 50));
}

// A save stopped before its rename (the game killed, the power cut) leaves its
// temporary file beside the level state or account file. The loader removes
// those when it is made, and nothing else.
class StartUp : public InTempDir {
 protected:
  static QByteArray linkTarget(const QString& path) {
    char target[256];
    // readlink adds no terminating zero, so the length has to come from its result.
    const ssize_t got = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return got < 0 ? QByteArray() : QByteArray(target, got);
  }
};

TEST_F(StartUp, RemovesWhatStoppedSavesLeftAndNothingElse) {
  const QByteArray account = "*me@x.org:abc\n";
  work.write("games/ident", account);
  for (int level = 0; level < 4; ++level) records::writeState(level, level + 1, 50);
  // Named as the writer names its temporary files, with what it had written.
  const QStringList leftovers = {".ident.0", ".ident.1a2b3c4d", ".gameState0.ff", ".gameState2.7",
                                 ".gameState3.deadbeef"};
  for (const QString& name : leftovers) work.write("games/" + name, "*other@x.org:0123456789abcdef\n");
  // What is not the writer's stays as it is.
  std::map<QString, QByteArray> files = {{".ident.xyz", "x"},
                                         {".ident.123456789", "nine digits"},
                                         {".ident.ABC", "upper case"},
                                         {".ident.", "no digits"},
                                         {"ident.1a2b", "no dot first"},
                                         {".gameState4.1a", "no such level"},
                                         {".gameState.1a", "no level"},
                                         {".gameState0.1a.bak", "a backup"},
                                         {".gameRAF1.1a", "not written"},
                                         {".currentAd.1a", "not written"}};
  for (const auto& [name, bytes] : files) work.write("games/" + name, bytes);
  work.write("outside/secret", "not the game's");
  // From here on the names do match, but the entries are links, a folder, a pipe or files outside
  // games/ itself, so a check of the name alone would take too much.
  ASSERT_EQ(::symlink("../outside/secret", "games/.ident.abc"), 0);
  ASSERT_EQ(::symlink("../outside/none", "games/.gameState2.1"), 0);  // dangling
  ASSERT_TRUE(QDir().mkpath("games/.gameState1.ff"));
  work.write("games/.gameState1.ff/.gameState1.ee", "inside a folder");
  ASSERT_EQ(::mkfifo("games/.gameState3.ab", 0600), 0);
  work.write("outside/.ident.abc", "another folder");

  const QStringList before = entriesOf("games");
  ResourceLoader loader;

  QStringList expected = before;
  for (const QString& name : leftovers) expected.removeOne(name);
  EXPECT_EQ(entriesOf("games"), expected);
  for (const auto& [name, bytes] : files) EXPECT_EQ(work.read("games/" + name), bytes) << name.toStdString();
  EXPECT_EQ(linkTarget("games/.ident.abc"), "../outside/secret");
  EXPECT_EQ(linkTarget("games/.gameState2.1"), "../outside/none");
  EXPECT_EQ(work.read("outside/secret"), "not the game's");
  EXPECT_EQ(work.read("games/.gameState1.ff/.gameState1.ee"), "inside a folder");
  EXPECT_EQ(work.read("outside/.ident.abc"), "another folder");
  EXPECT_EQ(work.read("games/ident"), account);
  EXPECT_EQ(loader.getUser(), "me@x.org");
  EXPECT_EQ(loader.getNextPuzzleIndex(3), 4);
}

// A file that not even the superuser may remove, for as long as it lives,
// where the file system allows it.
class Immutable {
 public:
  explicit Immutable(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
    int set = flags_ | FS_IMMUTABLE_FL;
    made_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &set) == 0;
  }
  ~Immutable() {
    // Puts back the flags read at the start. An immutable file would also keep the temporary
    // folder from being removed, so this object has to die before the fixture, as a local of the
    // test body does.
    if (made_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) ::close(fd_);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool made() const { return made_; }

 private:
  int fd_;
  int flags_ = 0;
  bool made_ = false;
};

// A leftover that cannot be removed is traced and the start-up goes on.
TEST_F(StartUp, ALeftoverThatStaysIsTraced) {
  work.write("games/.ident.1", "*me@x.org:abc\n");
  work.write("games/ident", "*me@x.org:abc\n");
  const Immutable kept("games/.ident.1");
  // Without the right to make it so, a folder the player cannot write into.
  const bool readOnly = !kept.made() && ::geteuid() != 0 && ::chmod("games", 0555) == 0;
  if (!kept.made() && !readOnly) GTEST_SKIP() << "no way to make a removal fail here";
  testing::internal::CaptureStderr();
  ResourceLoader loader;
  const std::string traces = testing::internal::GetCapturedStderr();
  // Write permission has to come back, or the temporary folder could not be emptied after the
  // test.
  if (readOnly) ::chmod("games", 0755);
  EXPECT_TRUE(QFileInfo::exists("games/.ident.1"));
  EXPECT_NE(traces.find("games/.ident.1"), std::string::npos) << traces;
  EXPECT_NE(traces.find("cannot be removed"), std::string::npos) << traces;
  EXPECT_EQ(loader.getUser(), "me@x.org");
}

}  // namespace
