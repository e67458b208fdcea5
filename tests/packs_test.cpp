// The game packs shipped in data/games, read the way the game reads them.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QString>
#include <QtEndian>
#include <array>
#include <bit>
#include <memory>
#include <optional>

#include "logic/Board.h"
#include "logic/GameGenerator.h"
#include "support/TempWorkDir.h"
#include "util/ResourceLoader.h"

namespace {

// A start mark, 81 cells, a separator, 8 checksum digits and an end mark: 1 + 81 + 1 + 8 + 1.
constexpr int kRecord = 92;
constexpr int kLevels = 4;

QByteArray shipped(const QString& name) {
  QFile file(QStringLiteral(PIPWICK_SOURCE_DIR "/data/games/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString packName(int level) {
  return QStringLiteral("gameRAF") + QString::number(level);
}
QString stateName(int level) {
  return QStringLiteral("gameState") + QString::number(level);
}

// A plain backtracking solver with row, column and box masks, trying the cell
// with the fewest digits first. Counts solutions up to `limit`.
class CountingSolver {
 public:
  // Needs 81 characters, each a blank or a digit. A given that repeats in its row, column or box
  // ends the loading with the grid partly filled; clash_ then makes count return 0 without a
  // search.
  explicit CountingSolver(const QString& puzzle) {
    for (int i = 0; i < 81; ++i) {
      const QChar c = puzzle[i];
      if (c == QChar(' ')) continue;
      const int d = c.digitValue();
      if (!free(i, d)) {
        clash_ = true;
        return;
      }
      put(i, d);
    }
  }

  // Returns the number of solutions, cut off at limit; 2 is enough to tell one solution from
  // several. search undoes its moves, so count can be called again on the same object.
  int count(int limit) {
    if (clash_) return 0;
    found_ = 0;
    limit_ = limit;
    search();
    return found_;
  }

 private:
  // Boxes are numbered 0 to 8, left to right and top to bottom: cell 33 gives 1 * 3 + 6 / 3 = 5.
  static int boxOf(int i) { return (i / 27) * 3 + (i % 9) / 3; }
  // Bit d is set when digit d is still unused in the cell's row, column and box; 0x3FE keeps bits
  // 1 to 9. With 3 and 5 used, the masks combine to 0x28 and the result is 0x3D6.
  unsigned options(int i) const { return ~(rows_[i / 9] | cols_[i % 9] | boxes_[boxOf(i)]) & 0x3FEu; }
  bool free(int i, int d) const { return !cells_[i] && (options(i) >> d & 1); }
  void put(int i, int d) {
    cells_[i] = d;
    rows_[i / 9] |= 1u << d;
    cols_[i % 9] |= 1u << d;
    boxes_[boxOf(i)] |= 1u << d;
  }
  // Must get the digit that put placed in this cell; another one would stay marked as free while
  // it still stands in the row, column or box.
  void take(int i, int d) {
    cells_[i] = 0;
    rows_[i / 9] &= ~(1u << d);
    cols_[i % 9] &= ~(1u << d);
    boxes_[boxOf(i)] &= ~(1u << d);
  }

  void search() {
    int best = -1, fewest = 10;
    // fewest starts above 9 so that any blank cell beats it. The scan stops early at a cell with
    // one digit, which is forced, or with none, a dead end for which the digit loop below tries
    // nothing. best stays -1 only on a full grid.
    for (int i = 0; i < 81 && fewest > 1; ++i) {
      if (cells_[i]) continue;
      const int n = std::popcount(options(i));
      if (n < fewest) fewest = n, best = i;
    }
    if (best < 0) {
      ++found_;
      return;
    }
    for (int d = 1; d <= 9 && found_ < limit_; ++d) {
      if (!(options(best) >> d & 1)) continue;
      put(best, d);
      search();
      take(best, d);
    }
  }

  std::array<int, 81> cells_{};
  std::array<unsigned, 9> rows_{}, cols_{}, boxes_{};
  bool clash_ = false;
  int found_ = 0, limit_ = 0;
};

// Copies the shipped packs and state files into the test's games/ and reads
// every record back through the game's own loader.
class ShippedPacks : public InTempDir {
 protected:
  void SetUp() override {
    for (int level = 0; level < kLevels; ++level) {
      packs[level] = shipped(packName(level));
      ASSERT_FALSE(packs[level].isEmpty()) << "no " << packName(level).toStdString() << " in data/games";
      work.write("games/" + packName(level), packs[level]);
      work.write("games/" + stateName(level), shipped(stateName(level)));
    }
    ResourceLoader loader;
    for (int level = 0; level < kLevels; ++level) {
      const int count = static_cast<int>(packs[level].size() / kRecord);
      for (int i = 0; i < count; ++i) {
        const std::optional<QString> puzzle = loader.loadPuzzle(level, i);
        // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body. nullopt
        // fails isValidGame too, so the dereference below has a value.
        ASSERT_TRUE(ResourceLoader::isValidGame(81, puzzle)) << "level " << level << " record " << i;
        puzzles[level].push_back(*puzzle);
      }
      EXPECT_FALSE(loader.loadPuzzle(level, count).has_value()) << "level " << level;
    }
  }

  std::array<QByteArray, kLevels> packs;
  std::array<QStringList, kLevels> puzzles;
};

TEST_F(ShippedPacks, EveryRecordReadsBackAsAPuzzleString) {
  for (int level = 0; level < kLevels; ++level) {
    EXPECT_GE(puzzles[level].size(), 1000) << "level " << level;
    for (qsizetype i = 0; i < puzzles[level].size(); ++i) {
      const QString& puzzle = puzzles[level][i];
      // Cell c of record i is stored at i * 92 + 1 + c, past the start mark: cell 10 of record 2
      // is byte 195.
      for (int c = 0; c < 81; ++c) {
        const QChar cell = puzzle[c];
        ASSERT_TRUE(cell == QChar(' ') || (cell >= QChar('1') && cell <= QChar('9')))
            << "level " << level << " record " << i;
        // Stored as a printable character, never a blank, for a given; as a blank otherwise.
        const auto stored = static_cast<unsigned char>(packs[level][i * kRecord + 1 + c]);
        if (cell == QChar(' ')) {
          EXPECT_EQ(stored, ' ');
        } else {
          EXPECT_TRUE(stored >= 33 && stored <= 126) << "level " << level << " record " << i;
        }
      }
    }
  }
}

// A state file holds two big-endian 32-bit numbers, the index of the next record and the record
// count. For 1000 records the bytes would be 00 00 00 00 00 00 03 e8.
TEST_F(ShippedPacks, StateFilesStartAtTheFirstRecordAndCountThePack) {
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(packs[level].size() % kRecord, 0);
    const QByteArray state = shipped(stateName(level));
    ASSERT_EQ(state.size(), 8);
    EXPECT_EQ(qFromBigEndian<qint32>(state.constData()), 0);
    EXPECT_EQ(qFromBigEndian<qint32>(state.constData() + 4), packs[level].size() / kRecord);
  }
}

TEST_F(ShippedPacks, NewGameTakesTheFirstRecordAndAdvances) {
  ResourceLoader loader;
  GameGenerator generator(loader);
  for (int level = 0; level < kLevels; ++level) {
    const std::unique_ptr<Board> board = generator.getPuzzle(level);
    ASSERT_NE(board, nullptr) << "level " << level;
    for (int c = 0; c < 81; ++c) EXPECT_EQ(board->strAt(c / 9, c % 9), puzzles[level][0][c]);
    // Reads the copy in the temporary directory, where the index started at 0; taking a game must
    // store 1 and keep the count.
    const QByteArray state = work.read("games/" + stateName(level));
    EXPECT_EQ(qFromBigEndian<qint32>(state.constData()), 1);
    EXPECT_EQ(qFromBigEndian<qint32>(state.constData() + 4), puzzles[level].size());
  }
}

TEST(CountingSolver, TellsOneSolutionFromMore) {
  const QString solved = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
  const QString puzzle = "53  7    6  195    98    6 8   6   34  8 3  17   2   6 6    28    419  5    8  79";
  // r4c6 r4c9 r5c6 r5c9 hold 1 3 / 3 1: blank, they can go either way.
  QString twoWays = solved;
  for (int i : {3 * 9 + 5, 3 * 9 + 8, 4 * 9 + 5, 4 * 9 + 8}) twoWays[i] = ' ';
  QString clash = solved;
  clash[1] = '5';
  // The limit of 5 shows that twoWays has two solutions and no more, whereas the blank grid merely
  // reaches its limit of 2. clash has a 5 in cells 0 and 1, so the constructor already refuses it.
  EXPECT_EQ(CountingSolver(solved).count(2), 1);
  EXPECT_EQ(CountingSolver(puzzle).count(2), 1);
  EXPECT_EQ(CountingSolver(twoWays).count(5), 2);
  EXPECT_EQ(CountingSolver(QString(81, ' ')).count(2), 2);
  EXPECT_EQ(CountingSolver(clash).count(2), 0);
}

TEST_F(ShippedPacks, EveryPuzzleHasExactlyOneSolution) {
  for (int level = 0; level < kLevels; ++level)
    for (qsizetype i = 0; i < puzzles[level].size(); ++i)
      EXPECT_EQ(CountingSolver(puzzles[level][i]).count(2), 1) << "level " << level << " record " << i;
}

TEST_F(ShippedPacks, GivensAreSymmetricAndEasyKeepsEnough) {
  for (int level = 0; level < kLevels; ++level)
    for (qsizetype i = 0; i < puzzles[level].size(); ++i) {
      const QString& puzzle = puzzles[level][i];
      int givens = 0;
      for (int c = 0; c < 81; ++c) {
        givens += puzzle[c] != QChar(' ');
        // 80 - c is the cell after half a turn: 10 (row 1, column 1) pairs with 70 (row 7, column
        // 7), and the centre, 40, with itself.
        EXPECT_EQ(puzzle[c] == QChar(' '), puzzle[80 - c] == QChar(' '))
            << "level " << level << " record " << i;
      }
      if (level == 0) {
        EXPECT_GE(givens, 32) << "record " << i;
      }
    }
}

TEST_F(ShippedPacks, NoPuzzleAppearsTwice) {
  // One set spans the levels, so a puzzle shared by two packs fails as well.
  QSet<QString> seen;
  for (int level = 0; level < kLevels; ++level)
    for (const QString& puzzle : puzzles[level]) {
      EXPECT_FALSE(seen.contains(puzzle)) << "level " << level << ": " << puzzle.toStdString();
      seen.insert(puzzle);
    }
}

}  // namespace
