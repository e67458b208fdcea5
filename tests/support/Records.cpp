/*
 * Builds pack, challenge and level state bytes, writes them below the current directory, and makes
 * the puzzles that go into them. Checksums come from ResourceLoader's own functions, so a record
 * made here agrees with the loader by construction. Puzzles start from one solved grid: puzzleFrom
 * blanks cells, solve fills them again, and unsolvableFrom spoils single cells.
 */
#include "Records.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>

#include "util/ResourceLoader.h"

namespace records {

const QString kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// Takes the digits and spaces, not the stored letters, so a pack record and a challenge record of
// one puzzle carry the same field.
QByteArray checksumField(const QString& puzzle) {
  return ResourceLoader::zeroPad(ResourceLoader::computeChecksum(puzzle))->toLatin1();
}

QByteArray packRecord(const QString& puzzle) {
  QByteArray cells;
  // '5' becomes 'K' (75) and a space stays a space. A letter has the digit value -1 and becomes
  // 'E' (69), outside the codes 70 to 79 of the digits.
  for (QChar c : puzzle) cells.append(c == ' ' ? ' ' : static_cast<char>(70 + c.digitValue()));
  return "^" + cells + "#" + checksumField(puzzle) + "$";
}

QByteArray challengeRecord(const QString& puzzle) {
  return "^" + puzzle.toLatin1() + "#" + checksumField(puzzle) + "$";
}

QByteArray pack(const QStringList& puzzles) {
  QByteArray bytes;
  for (const QString& p : puzzles) bytes += packRecord(p);
  return bytes;
}

QByteArray state(qint32 next, qint32 count) {
  QByteArray bytes(8, '\0');
  qToBigEndian(next, bytes.data());
  qToBigEndian(count, bytes.data() + 4);
  return bytes;
}

namespace {
void writeFile(const QString& name, const QByteArray& bytes) {
  QDir().mkpath("games");
  QFile f(name);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
}  // namespace

void writePack(int level, const QStringList& puzzles) {
  writeFile("games/gameRAF" + QString::number(level), pack(puzzles));
}

void writeState(int level, qint32 next, qint32 count) {
  writeFile("games/gameState" + QString::number(level), state(next, count));
}

// Depth-first with the most constrained cell first; plenty for one puzzle.
bool solve(QString& grid) {
  int best = -1;
  QList<QChar> bestOptions;
  for (int i = 0; i < 81; ++i) {
    if (grid[i] != ' ') continue;
    QList<QChar> options;
    for (char d = '1'; d <= '9'; ++d) {
      bool free = true;
      for (int k = 0; k < 9 && free; ++k) {
        // k walks the row, the column and the box at once. For cell 40, r and c are 4, and br and
        // bc each run from 3 to 5.
        const int r = i / 9, c = i % 9;
        const int br = r / 3 * 3 + k / 3, bc = c / 3 * 3 + k % 3;
        free = grid[9 * r + k] != d && grid[9 * k + c] != d && grid[9 * br + bc] != d;
      }
      if (free) options << QChar(d);
    }
    if (best < 0 || options.size() < bestOptions.size()) {
      best = i;
      bestOptions = options;
    }
    // A blank without options ends this branch before the grid is touched, so the caller can try
    // its next digit.
    if (options.isEmpty()) return false;
  }
  if (best < 0) return true;
  for (QChar d : bestOptions) {
    grid[best] = d;
    if (solve(grid)) return true;
  }
  // Blanks the cell again, so a failed call leaves the grid as it got it.
  grid[best] = ' ';
  return false;
}

QString puzzleFrom(const QString& solution, int seed, int blanks) {
  QString puzzle = solution;
  unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1u;
  // Counts only cells newly blanked; hitting a blank draws again. So blanks must not exceed the
  // filled cells, or the loop never ends.
  for (int made = 0; made < blanks;) {
    x = x * 1103515245u + 12345u;
    const int at = static_cast<int>((x >> 8) % 81);
    if (puzzle[at] != ' ') {
      puzzle[at] = ' ';
      ++made;
    }
  }
  return puzzle;
}

namespace {

// The puzzle with the first blank that `shares` pairs with a given set to that given's digit.
template <typename Shares>
QString repeatGiven(QString cells, Shares shares) {
  // Takes the lowest given that has a fitting blank, and that given's lowest such blank. Without a
  // pair the puzzle comes back unchanged.
  for (int given = 0; given < 81; ++given)
    for (int blank = 0; blank < 81; ++blank)
      if (cells[given] != ' ' && cells[blank] == ' ' && shares(given / 9, given % 9, blank / 9, blank % 9)) {
        cells[blank] = cells[given];
        return cells;
      }
  return cells;
}

QString withFirstGiven(QString cells, QChar c) {
  cells[cells.indexOf(QRegularExpression("[1-9]"))] = c;
  return cells;
}

}  // namespace

std::vector<Broken> unsolvableFrom(const QString& puzzle) {
  auto box = [](int row, int column) { return row / 3 * 3 + column / 3; };
  return {
      {"a digit twice in a row",
       repeatGiven(puzzle,
                   [&](int r1, int c1, int r2, int c2) { return r1 == r2 && box(r1, c1) != box(r2, c2); })},
      {"a digit twice in a column",
       repeatGiven(puzzle,
                   [&](int r1, int c1, int r2, int c2) { return c1 == c2 && box(r1, c1) != box(r2, c2); })},
      {"a digit twice in a box",
       repeatGiven(puzzle, [&](int r1, int c1, int r2,
                               int c2) { return r1 != r2 && c1 != c2 && box(r1, c1) == box(r2, c2); })},
      {"a given 0", withFirstGiven(puzzle, QChar('0'))},
      {"a given letter", withFirstGiven(puzzle, QChar('x'))},
  };
}

}  // namespace records
