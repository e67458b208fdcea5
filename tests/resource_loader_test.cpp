#include <QDir>
#include <QFileInfo>
#include <set>

#include "Records.h"
#include "TempWorkDir.h"
#include "logic/GameGenerator.h"
#include "util/ResourceLoader.h"

namespace {

using records::kSolution;

QStringList puzzles(int n) {
  QStringList list;
  for (int i = 0; i < n; ++i) list << records::puzzleFrom(kSolution, 100 + i, 30 + i % 20);
  return list;
}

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
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(PuzzleSource, CountZeroReadsOnInOrder) {
  const QStringList list = puzzles(3);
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
  EXPECT_FALSE(generator->getPuzzle(5));
  EXPECT_FALSE(loader->uploadScore());
  EXPECT_EQ(loader->getCurrentGame(), 0);
}

TEST_F(PuzzleSource, UploadStateCanBeRestoredAfterTakingPuzzles) {
  install(0, puzzles(5), 2, 5);
  start();
  loader->setUploadScore(true);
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
  loader->incrementGameIndex(2, -2);
  EXPECT_EQ(loader->getNextPuzzleIndex(2), 7);
  EXPECT_EQ(work.read("games/gameState2"), records::state(4, 50));  // nothing written yet
  loader->saveGameState();
  EXPECT_EQ(work.read("games/gameState2"), records::state(7, 50));
}

}  // namespace
