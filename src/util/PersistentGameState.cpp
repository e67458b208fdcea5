#include "util/PersistentGameState.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "util/SafeFile.h"
#include "util/Trace.h"

namespace {
bool validLevel(int level) {
  return level >= 0 && level < PersistentGameState::LEVELS;
}

// Two's complement wrap-around, as the stored integers are plain 32-bit values.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

QString PersistentGameState::fileName(const QString& base, int level) {
  return base + QString::number(level);
}

PersistentGameState& PersistentGameState::getInstance() {
  static PersistentGameState singleton;
  return singleton;
}

void PersistentGameState::initialize(const QString& base) {
  for (int level = 0; level < LEVELS; ++level) {
    const QString name = fileName(base, level);
    const QFileInfo info(name);
    // Asked first, as its one look at the file also tells whether it exists.
    const bool regular = info.isFile();
    if (!info.exists() || !info.isReadable()) {
      diffIndex[level] = -1;
      puzzleCount[level] = 30;
      continue;
    }
    // Only a regular file: opening a pipe would block the start-up for good.
    if (!regular) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("not a regular file"));
      continue;
    }
    QFile file(name);
    // The two integers in one read, so no read buffer either.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
      trace::failure("level state " + name.toStdString(), "cannot be opened: " + file.errorString());
      continue;
    }
    char bytes[8];
    const qint64 got = file.read(bytes, sizeof bytes);
    if (got < 4) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("ends before the next index"));
      continue;
    }
    diffIndex[level] = qFromBigEndian<std::int32_t>(bytes);
    if (got < 8) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("ends before the puzzle count"));
      continue;
    }
    puzzleCount[level] = qFromBigEndian<std::int32_t>(bytes + 4);
  }
}

void PersistentGameState::persist(const QString& base) const {
  for (int level = 0; level < LEVELS; ++level) {
    const QString name = fileName(base, level);
    QByteArray bytes(8, '\0');
    qToBigEndian(diffIndex[level], bytes.data());
    qToBigEndian(puzzleCount[level], bytes.data() + 4);
    // A short tail past the two integers stays. A link is replaced by a file
    // of its own, with nothing taken over from its target.
    const safefile::Outcome written = safefile::replace(name, bytes, safefile::Access::Shared,
                                                        safefile::Tail{bytes.size(), KEPT_TAIL_LIMIT});
    if (written.failure)
      trace::failure("level state " + name.toStdString(), "cannot be written: " + *written.failure);
    else if (written.droppedTail > 0)
      trace::failure(
          "level state " + name.toStdString(),
          QStringLiteral("the %1 bytes past the two integers were dropped").arg(written.droppedTail));
  }
}

void PersistentGameState::changePuzzleCount(int level, int delta) {
  if (validLevel(level)) puzzleCount[level] = wrappingAdd(puzzleCount[level], delta);
}

void PersistentGameState::incrementLevelIndex(int level) {
  if (validLevel(level)) diffIndex[level] = wrappingAdd(diffIndex[level], 1);
}

void PersistentGameState::resetLevelIndex(int level) {
  if (validLevel(level)) diffIndex[level] = 0;
}

int PersistentGameState::getDifficultyIndex(int level) const {
  return validLevel(level) ? diffIndex[level] : 0;
}

int PersistentGameState::getPuzzleCount(int level) const {
  return validLevel(level) ? puzzleCount[level] : 0;
}
