#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Builders for the game's files, so tests can lay out packs and level state
// in a temporary working directory.
namespace records {

// A pack record: each digit d stored as the letter of code 70 + d, so the
// stored text differs from the digits it stands for.
QByteArray packRecord(const QString& puzzle);
// A challenge reply record: the cells are the puzzle string itself.
QByteArray challengeRecord(const QString& puzzle);
// The 8-character checksum field for a translated puzzle string.
QByteArray checksumField(const QString& puzzle);

QByteArray pack(const QStringList& puzzles);
// The two big-endian integers of a level state file.
QByteArray state(qint32 next, qint32 count);

// Writes games/gameRAF<level> and games/gameState<level> into the current directory.
void writePack(int level, const QStringList& puzzles);
void writeState(int level, qint32 next, qint32 count);

// A valid, solved grid and a puzzle made from it by blanking cells.
extern const QString kSolution;
QString puzzleFrom(const QString& solution, int seed, int blanks);
// Fills the blanks of `grid` with its solution; false when it has none.
bool solve(QString& grid);

// Copies of a puzzle that no one can solve, each broken in one way only: a
// blank takes the digit of a given in its row (outside its box), in its column
// (outside its box) or in its box (neither row nor column), or a given becomes
// "0" or a letter.
struct Broken {
  const char* what;
  QString cells;
};
std::vector<Broken> unsolvableFrom(const QString& puzzle);

}  // namespace records
