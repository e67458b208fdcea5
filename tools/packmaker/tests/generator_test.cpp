/*
 * Checks pack making from single records up to the finished command line program. Fixed seeds
 * drive the puzzle making, so a failure repeats on the next run. Records pass through
 * expectRecordOf, which works out the checksum with its own Adler-32 instead of asking the
 * encoder. Files are written below a temporary folder and read back byte for byte. The last test
 * runs the built executable and compares its packs with ones made in process from the same seed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExactSolver.h"
#include "Generator.h"
#include "PackMaker.h"

namespace packmaker {
namespace {

// Adler-32 (RFC 1950) as lowercase hex of 8 digits, written out here so the
// records are checked against something other than the code that wrote them.
std::string adler32Hex(const std::string& text) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : text) {
    a = (a + c) % 65521;
    // Reducing at each step keeps both sums below 65521, so b fits in 16 bits and the shift by 16
    // below loses nothing.
    b = (b + a) % 65521;
  }
  // Eight digits and the terminating NUL.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", (b << 16) | a);
  return hex;
}

// A file that cannot be opened reads as empty, so it shows up as a mismatch against the expected
// bytes.
std::string readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

void expectRecordOf(const std::string& record, const Grid& givens) {
  // 1 mark + 81 cells + 1 mark + 8 checksum digits + 1 mark = 92. A wrong size leaves this helper
  // before the indexing below, but the calling test goes on.
  ASSERT_EQ(record.size(), 92u);
  EXPECT_EQ(record[0], '^');
  EXPECT_EQ(record[82], '#');
  EXPECT_EQ(record[91], '$');
  for (int i = 0; i < CELLS; ++i) {
    const auto code = static_cast<unsigned char>(record[1 + i]);
    if (!givens[i]) {
      EXPECT_EQ(code, ' ') << "cell " << i;
    } else {
      EXPECT_GE(code, 33) << "cell " << i;
      EXPECT_LE(code, 126) << "cell " << i;
      // The last decimal digit of the character code is the given: '5' is code 53 and stands for
      // 3, as does '!' with code 33.
      EXPECT_EQ(code % 10, givens[i]) << "cell " << i;
    }
  }
  // The checksum covers the plain puzzle string, with spaces for empty cells, and not the
  // characters stored in the record.
  EXPECT_EQ(record.substr(83, 8), adler32Hex(toPuzzleString(givens)));
}

TEST(PackRecord, StoresGivensAsPrintableCharactersOfTheirDigit) {
  std::map<int, std::set<int>> codes;  // digit -> stored codes seen
  for (int slot = 0; slot < 40; ++slot) {
    Rng rng(slotSeed(11, 1, slot, 0));
    const Puzzle puzzle = Generator::minimalPuzzle(rng);
    const std::string record = encodeRecord(puzzle.givens, rng);
    expectRecordOf(record, puzzle.givens);
    for (int i = 0; i < CELLS; ++i)
      if (puzzle.givens[i]) codes[puzzle.givens[i]].insert(static_cast<unsigned char>(record[1 + i]));
  }
  // Every printable character of a digit turns up, and nothing else.
  for (int d = 1; d <= 9; ++d) {
    // Digit 3 has ten codes, 33 to 123 in steps of 10, while digit 1 has nine, 41 to 121. Codes
    // ending in 0 belong to no digit. The seeds are fixed, so a change in how random numbers are
    // drawn can leave a code unseen in these 40 puzzles.
    std::set<int> expected;
    for (int code = 33; code <= 126; ++code)
      if (code % 10 == d) expected.insert(code);
    EXPECT_EQ(codes[d], expected) << "digit " << d;
  }
}

TEST(PackRecord, ChecksumKeepsItsLeadingZeros) {
  // The first 17 cells of a solved grid: Adler-32 049d0b83, seven hex digits.
  const std::string solved =
      "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
  Grid g{};
  for (int i = 0; i < 17; ++i) g[i] = static_cast<std::uint8_t>(solved[i] - '0');
  // Guards the sample itself: without a leading zero here, the record check below would prove
  // nothing about padding.
  ASSERT_EQ(adler32Hex(toPuzzleString(g)), "049d0b83");
  Rng rng(1);
  expectRecordOf(encodeRecord(g, rng), g);
}

TEST(PackRecord, StateFileIsIndexZeroThenCountBigEndian) {
  struct Case {
    int count;
    std::string bytes;
  };
  // The explicit length of 8 is needed because the text starts with NUL bytes, where a plain C
  // string would end. 1000 is 0x03e8, and 0x01020304 shows the place of each count byte.
  const Case cases[] = {
      {1000, std::string("\0\0\0\0\0\0\x03\xe8", 8)},
      {1, std::string("\0\0\0\0\0\0\0\x01", 8)},
      {0x01020304, std::string("\0\0\0\0\x01\x02\x03\x04", 8)},
  };
  for (const Case& c : cases) EXPECT_EQ(stateFile(c.count), c.bytes) << c.count;
}

TEST(Generator, MakesSymmetricUniquePuzzlesOfTheAskedLevel) {
  const Grader singles(Grader::upToLevel(0));
  for (int level = 0; level < LEVELS; ++level)
    for (int slot = 0; slot < 8; ++slot) {
      SCOPED_TRACE("level " + std::to_string(level) + " slot " + std::to_string(slot));
      Rng rng(slotSeed(5, level, slot, 0));
      const Puzzle puzzle = Generator::make(level, rng);
      EXPECT_TRUE(isSymmetric(puzzle.givens));
      Grid solution{};
      // The solver finds the solution afresh from the givens, so the one stored in the puzzle is
      // not taken on trust.
      ASSERT_TRUE(ExactSolver::hasUniqueSolution(puzzle.givens, &solution));
      EXPECT_EQ(solution, puzzle.solution);
      EXPECT_TRUE(puzzle.grade.solved);
      EXPECT_EQ(puzzle.grade.level, level);
      EXPECT_EQ(Grader().grade(puzzle.givens).level, level);
      // Easy puzzles keep a minimum of givens and must yield to singles alone. They skip the
      // thinning check below, as a pair may still be removable.
      if (level == 0) {
        EXPECT_GE(givenCount(puzzle.givens), Generator::EASY_MIN_GIVENS);
        EXPECT_TRUE(singles.grade(puzzle.givens).solved);
        continue;
      }
      // Thinned as far as it goes: taking away any pair left gives a second solution.
      for (int pair = 0; pair <= CELLS / 2; ++pair) {
        if (!puzzle.givens[pair]) continue;
        Grid fewer = puzzle.givens;
        fewer[pair] = fewer[mirrorOf(pair)] = 0;
        EXPECT_GT(ExactSolver::countSolutions(fewer, 2), 1) << "pair " << pair;
      }
    }
}

TEST(PackMaker, SameSeedGivesTheSameRecordsWhateverTheThreads) {
  const Packs one = makePacks(42, 3, 1);
  // Five threads for three puzzles per level also covers more workers than slots in a level.
  const Packs many = makePacks(42, 3, 5);
  const Packs other = makePacks(43, 3, 5);
  for (int level = 0; level < LEVELS; ++level) {
    ASSERT_EQ(one[level].size(), 3u);
    ASSERT_EQ(many[level].size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(one[level][slot].record, many[level][slot].record);
      EXPECT_NE(one[level][slot].record, other[level][slot].record);
      EXPECT_EQ(one[level][slot].puzzle.grade.level, level);
      expectRecordOf(one[level][slot].record, one[level][slot].puzzle.givens);
    }
  }
}

TEST(PackMaker, WritesPacksAndFreshStateFiles) {
  QTemporaryDir dir;
  const Packs packs = makePacks(9, 2, 2);
  const QString out = dir.filePath("nested/games");
  ASSERT_TRUE(writePacks(packs, out.toStdString()));
  for (int level = 0; level < LEVELS; ++level) {
    const std::string pack = readFile(out + "/gameRAF" + QString::number(level));
    // Records follow each other with no separator or header, in slot order.
    EXPECT_EQ(pack, packs[level][0].record + packs[level][1].record);
    EXPECT_EQ(readFile(out + "/gameState" + QString::number(level)), stateFile(2));
  }
  // A folder that cannot be made.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The parent of the wanted folder is a regular file, so creating the folder must fail and
  // writePacks must report it.
  EXPECT_FALSE(writePacks(packs, dir.filePath("file/games").toStdString()));
}

TEST(PackMaker, StatsReportCountsGivensAndTechniques) {
  const Packs packs = makePacks(9, 2, 2);
  std::ostringstream out;
  printStats(packs, out);
  const std::string text = out.str();
  for (const char* expected :
       {"Easy", "Medium", "Hard", "Fiendish", "naked single", "XY-chain", "mean givens"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Every puzzle of every level needs at least a naked single.
  std::istringstream lines(text);
  std::string line;
  // Stops with line holding the first row that begins with the technique's name.
  while (std::getline(lines, line) && line.rfind("naked single", 0) != 0) {
  }
  // The name contains a space and would be split into two fields, so it is cut off before the
  // counts are read.
  std::istringstream fields(line.substr(std::string("naked single").size()));
  std::vector<std::string> counts{std::istream_iterator<std::string>(fields), {}};
  // One column per level, each showing both of its 2 puzzles.
  EXPECT_EQ(counts, std::vector<std::string>(4, "2")) << text;
}

struct CommandResult {
  int status;
  std::string out;
};

// Runs the program through the shell, keeps its standard output and drops its error output. The
// status is -1 when the pipe cannot be opened or the program does not exit normally, which no
// expected exit code equals.
CommandResult runPackmaker(const std::string& arguments) {
  const std::string command = std::string("'") + PACKMAKER_EXE + "' " + arguments + " 2>/dev/null";
  CommandResult run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  // The buffer has no terminating NUL, so the count from fread sets how much is appended.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(PackMaker, CommandLine) {
  QTemporaryDir dir;
  const std::string out = dir.filePath("games").toStdString();
  const CommandResult run = runPackmaker("--seed 3 --count 2 --threads 3 --stats --out '" + out + "'");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Fiendish"), std::string::npos);
  const Packs expected = makePacks(3, 2, 1);
  for (int level = 0; level < LEVELS; ++level) {
    const std::string pack = readFile(QString::fromStdString(out) + "/gameRAF" + QString::number(level));
    EXPECT_EQ(pack, expected[level][0].record + expected[level][1].record);
  }
  EXPECT_EQ(runPackmaker("--help").status, 0);
  // The --out option is appended to each of these, so a bare "--count" takes "--out" as its value
  // and fails to parse it. "--count 0" parses but falls below the minimum of 1, and "extra"
  // matches no option.
  for (const char* bad :
       {"--count 0", "--count", "--seed x", "--threads 0", "--frobnicate", "--seed 1 extra"})
    EXPECT_EQ(runPackmaker(std::string(bad) + " --out '" + out + "'").status, 2) << bad;
}

}  // namespace
}  // namespace packmaker
