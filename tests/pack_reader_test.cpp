/*
 * Checks how ResourceLoader turns pack files into puzzles. A fixture test usually writes
 * games/gameRAF plus the level number, then asks loadPuzzle for a level and a record index. The
 * answer is the 81-character puzzle, or nullopt when the level, index, frame, checksum or grid is
 * refused. Paths are relative to a temporary working directory, so the pack has to be written
 * before it is read. The last three tests need no files and call the static helpers directly.
 */
#include <QFile>
#include <QFileInfo>

#include "Records.h"
#include "TempWorkDir.h"
#include "util/ResourceLoader.h"

namespace {

using records::kSolution;

QStringList tenPuzzles() {
  QStringList puzzles;
  for (int i = 0; i < 10; ++i) puzzles << records::puzzleFrom(kSolution, i, 40 + i);
  return puzzles;
}

class PackReader : public InTempDir {
 protected:
  ResourceLoader loader;
};

TEST_F(PackReader, ReadsEveryRecordOfAPackAndNothingBeyond) {
  const QStringList puzzles = tenPuzzles();
  records::writePack(1, puzzles);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(loader.loadPuzzle(1, i), puzzles[i]) << "record " << i;
  // Ten records have indexes 0 to 9, so 10 is the first past the end. Levels run from 0 to 3, so 4
  // and -1 name no pack.
  EXPECT_EQ(loader.loadPuzzle(1, 10), std::nullopt);
  EXPECT_EQ(loader.loadPuzzle(1, -1), std::nullopt);
  EXPECT_EQ(loader.loadPuzzle(4, 0), std::nullopt);
  EXPECT_EQ(loader.loadPuzzle(-1, 0), std::nullopt);
}

TEST_F(PackReader, StrayBytesAfterTheLastRecordAreHarmless) {
  const QStringList puzzles = tenPuzzles();
  // Ten records of 92 bytes end at 920. Record 9 is still whole, while record 10 would start at
  // 920 and find only 3 bytes.
  work.write("games/gameRAF0", records::pack(puzzles) + "xyz");
  EXPECT_EQ(loader.loadPuzzle(0, 9), puzzles[9]);
  EXPECT_EQ(loader.loadPuzzle(0, 10), std::nullopt);
}

TEST_F(PackReader, HugeIndexDoesNotOverflowTheOffset) {
  records::writePack(0, tenPuzzles());
  // 2147483647 * 92 is 197568495524, far beyond 32 bits; an offset computed in int could wrap
  // round to a place inside the file.
  EXPECT_EQ(loader.loadPuzzle(0, 2147483647), std::nullopt);
}

TEST_F(PackReader, RecordFrameAndChecksumDecideAcceptance) {
  const QString puzzle = records::puzzleFrom(kSolution, 3, 45);
  const QByteArray good = records::packRecord(puzzle);
  // Byte 0 is the start mark, 1 to 81 the cells, 82 the separator, 83 to 90 the checksum and 91
  // the end mark. The lambda alters a copy, so each use departs from the good record in one byte.
  auto with = [&](int at, char c) {
    QByteArray r = good;
    r[at] = c;
    return r;
  };
  struct Case {
    const char* what;
    QByteArray record;
    bool accepted;
  };
  const QByteArray upper = QByteArray(good).replace(83, 8, records::checksumField(puzzle).toUpper());
  const Case cases[] = {
      {"well formed", good, true},
      {"any separator", with(82, 'x'), true},
      {"no start mark", with(0, '#'), false},
      {"no end mark", with(91, '#'), false},
      {"wrong checksum digit", with(90, good[90] == '0' ? '1' : '0'), false},
      {"a stored cell changed to another digit", with(5, good[5] == ' ' ? 'F' : ' '), false},
      {"two-byte character shifts the frame", good.left(90) + "\xc3\xa9", false},
  };
  for (const Case& c : cases) {
    work.write("games/gameRAF2", c.record);
    EXPECT_EQ(loader.loadPuzzle(2, 0).has_value(), c.accepted) << c.what;
  }
  if (upper != good) {  // only meaningful when the checksum holds a letter
    work.write("games/gameRAF2", upper);
    EXPECT_EQ(loader.loadPuzzle(2, 0), std::nullopt) << "uppercase checksum";
  }
}

// A record can be well framed and carry its right checksum yet hold cells no
// game can start from: a stored character standing for 0, or a digit twice in
// a row, a column or a box. It is refused like a damaged record.
TEST_F(PackReader, CellsMustMakeAPlayableGrid) {
  auto grid = [](std::initializer_list<std::pair<int, char>> cells) {
    QString text(81, ' ');
    for (const auto& [at, digit] : cells) text[at] = QChar(digit);
    return text;
  };
  struct Case {
    const char* what;
    QString puzzle;
    bool accepted;
  };
  // Next to the 5 in cell 0, cell 8 shares just the row, 72 just the column and 10 (row 1, column
  // 1) just the box, so those cases test one rule each. Swapping the first two cells keeps their
  // row and box complete and breaks two columns.
  const Case cases[] = {
      {"one digit in another row, column and box", grid({{0, '5'}, {12, '5'}}), true},
      {"a full solution", kSolution, true},
      {"a zero cell", grid({{40, '0'}}), false},
      {"the same digit twice in a row", grid({{0, '5'}, {8, '5'}}), false},
      {"the same digit twice in a column", grid({{0, '5'}, {72, '5'}}), false},
      {"the same digit twice in a box", grid({{0, '5'}, {10, '5'}}), false},
      {"a solution with two cells swapped", QString(kSolution).replace(0, 2, "35"), false},
  };
  for (const Case& c : cases) {
    work.write("games/gameRAF2", records::packRecord(c.puzzle));
    EXPECT_EQ(loader.loadPuzzle(2, 0), c.accepted ? std::optional(c.puzzle) : std::nullopt) << c.what;
    EXPECT_EQ(ResourceLoader::isPlayablePuzzle(c.puzzle), c.accepted) << c.what;
  }
}

TEST_F(PackReader, RecordOfBlanksGivesBlankPuzzle) {
  const QString blanks(81, ' ');
  records::writePack(3, {blanks});
  EXPECT_EQ(loader.loadPuzzle(3, 0), blanks);
}

TEST_F(PackReader, MissingPackIsNotCreated) {
  EXPECT_EQ(loader.loadPuzzle(2, 0), std::nullopt);
  // Opening a QFile for writing would create it, and gamePackExists would then report a pack that
  // holds no records.
  EXPECT_FALSE(QFileInfo::exists("games/gameRAF2"));
  EXPECT_FALSE(ResourceLoader::gamePackExists(2));
}

TEST_F(PackReader, ReadOnlyPackIsPlayable) {
  const QStringList puzzles = tenPuzzles();
  records::writePack(0, puzzles);
  QFile::setPermissions("games/gameRAF0", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  EXPECT_EQ(loader.loadPuzzle(0, 4), puzzles[4]);
}

TEST_F(PackReader, PackExistsOnlyForRegularFilesOfTheFourLevels) {
  work.write("games/gameRAF0", "");
  QDir().mkpath("games/gameRAF2");
  EXPECT_TRUE(ResourceLoader::gamePackExists(0));  // an empty file counts
  EXPECT_FALSE(ResourceLoader::gamePackExists(1));
  EXPECT_FALSE(ResourceLoader::gamePackExists(2));
  EXPECT_FALSE(ResourceLoader::gamePackExists(-1));
  EXPECT_FALSE(ResourceLoader::gamePackExists(4));
  EXPECT_EQ(loader.loadPuzzle(2, 0), std::nullopt);
}

// A character becomes the last digit of its code: '1' is 49 and gives 9, 'A' is 65 and gives 5,
// '(' is 40 and gives 0. A space stays a space.
TEST(StoredCharacters, TranslateByCodeModuloTen) {
  EXPECT_EQ(ResourceLoader::translatePuzzle(QString("1A( 5_K"), 0), QString("950 355"));
  EXPECT_EQ(ResourceLoader::translatePuzzle(QString(), 0), std::nullopt);
  EXPECT_EQ(ResourceLoader::translatePuzzle(std::nullopt, 0), std::nullopt);
  EXPECT_EQ(ResourceLoader::translatePuzzle(QString("F"), 7), QString("0"));
}

TEST(Checksum, Adler32InLowercaseHexPaddedToEight) {
  EXPECT_EQ(ResourceLoader::computeChecksum("Wikipedia"), "11e60398");
  EXPECT_EQ(ResourceLoader::computeChecksum(""), "1");
  EXPECT_EQ(ResourceLoader::zeroPad(ResourceLoader::computeChecksum("")), "00000001");
  // For 81 spaces the low half is 1 + 81 * 32 = 2593, or 0a21. The high half is 81 + 32 * 3321 =
  // 106353, less 65521 = 40832, or 9f80.
  EXPECT_EQ(ResourceLoader::computeChecksum(QString(81, ' ')), "9f800a21");
  EXPECT_EQ(ResourceLoader::zeroPad(QString("abcdef1")), "0abcdef1");
  EXPECT_EQ(ResourceLoader::zeroPad(QString("")), "00000000");
  EXPECT_EQ(ResourceLoader::zeroPad(QString("123456789")), "123456789");
  EXPECT_EQ(ResourceLoader::zeroPad(std::nullopt), std::nullopt);
}

TEST(IsValidGame, ExactlyTheLength) {
  EXPECT_FALSE(ResourceLoader::isValidGame(81, std::nullopt));
  EXPECT_FALSE(ResourceLoader::isValidGame(81, QString(80, ' ')));
  EXPECT_FALSE(ResourceLoader::isValidGame(81, QString(82, ' ')));
  EXPECT_TRUE(ResourceLoader::isValidGame(81, QString(81, ' ')));
}

}  // namespace
