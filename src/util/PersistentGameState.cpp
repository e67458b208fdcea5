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

QString fileOf(const QString& base, int level) {
  return base + QString::number(level);
}

// Reads one big-endian integer; false when the file ends before it is complete.
bool readInt(QFile& file, std::int32_t& into) {
  char bytes[4];
  if (file.read(bytes, 4) != 4) return false;
  into = qFromBigEndian<std::int32_t>(bytes);
  return true;
}

}  // namespace

PersistentGameState& PersistentGameState::getInstance() {
  static PersistentGameState singleton;
  return singleton;
}

void PersistentGameState::initialize(const QString& base) {
  for (int level = 0; level < LEVELS; ++level) {
    const QString name = fileOf(base, level);
    const QFileInfo info(name);
    if (!info.exists() || !info.isReadable()) {
      diffIndex[level] = -1;
      puzzleCount[level] = 30;
      continue;
    }
    QFile file(name);
    // Only a regular file: opening a pipe would block the start-up for good.
    if (!info.isFile()) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("not a regular file"));
      continue;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      trace::failure("level state " + name.toStdString(), "cannot be opened: " + file.errorString());
      continue;
    }
    std::int32_t value = 0;
    if (!readInt(file, value)) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("ends before the next index"));
      continue;
    }
    diffIndex[level] = value;
    if (!file.seek(4) || !readInt(file, value)) {
      trace::failure("level state " + name.toStdString(), QStringLiteral("ends before the puzzle count"));
      continue;
    }
    puzzleCount[level] = value;
  }
}

void PersistentGameState::persist(const QString& base) const {
  for (int level = 0; level < LEVELS; ++level) {
    const QString name = fileOf(base, level);
    QByteArray bytes(8, '\0');
    qToBigEndian(diffIndex[level], bytes.data());
    qToBigEndian(puzzleCount[level], bytes.data() + 4);
    // Whatever an existing file holds past the two integers stays. A link is
    // replaced by a file of its own, with nothing taken over from its target.
    if (const std::optional<QString> failure =
            safefile::replace(name, bytes, safefile::Access::Shared, bytes.size()))
      trace::failure("level state " + name.toStdString(), "cannot be written: " + *failure);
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
