// The level state files survive restarts and may be cut short, padded or
// replaced by a folder. Reading them must never fail, and what the game
// writes back must read back as the same values without disturbing bytes it
// does not own, and without leaving anything else in games/.
//
// Input: for each level 0 to 3 a header byte, 0xFF for a missing file, 0xFE
// for a folder in its place, otherwise the file length (low four bits)
// followed by that many bytes. The rest of the input is a list of changes to
// apply before writing: each byte picks an operation (low two bits) and a
// level (next three bits, so levels beyond 3 are tried too).
#include <QFileInfo>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "util/CoreConstants.h"
#include "util/PersistentGameState.h"

namespace {

enum class Kind { Missing, Folder, File };

struct Level {
  Kind kind = Kind::File;
  QByteArray bytes;
  qint32 index = 0;
  qint32 count = 0;
};

qint32 wrap(qint64 v) {
  return static_cast<qint32>(static_cast<quint32>(v));
}

QByteArray bigEndian(qint32 index, qint32 count) {
  QByteArray out(8, '\0');
  qToBigEndian(index, out.data());
  qToBigEndian(count, out.data() + 4);
  return out;
}

QString fileOf(int level) {
  return CoreConstants::gameStateBase + QString::number(level);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterTempDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  std::array<Level, 4> levels;
  for (Level& l : levels) {
    if (at >= size) break;
    const std::uint8_t header = data[at++];
    if (header == 0xFF) {
      l.kind = Kind::Missing;
    } else if (header == 0xFE) {
      l.kind = Kind::Folder;
    } else {
      const std::size_t length = std::min<std::size_t>(header & 0x0F, size - at);
      l.bytes = QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length));
      at += length;
    }
  }

  // Only the four names are laid out: the writer touches nothing else.
  for (int level = 0; level < 4; ++level) {
    Level& l = levels[level];
    switch (l.kind) {
      case Kind::Missing:
        fuzz::remove(fileOf(level));
        l.index = -1;
        l.count = 30;
        break;
      case Kind::Folder:
        fuzz::makeFolder(fileOf(level));
        break;
      case Kind::File:
        fuzz::write(fileOf(level), l.bytes);
        if (l.bytes.size() >= 4) l.index = qFromBigEndian<qint32>(l.bytes.constData());
        if (l.bytes.size() >= 8) l.count = qFromBigEndian<qint32>(l.bytes.constData() + 4);
        break;
    }
  }

  PersistentGameState state;
  state.initialize(CoreConstants::gameStateBase);
  for (int level = 0; level < 4; ++level) {
    FUZZ_CHECK(state.getDifficultyIndex(level) == levels[level].index, QString::number(level));
    FUZZ_CHECK(state.getPuzzleCount(level) == levels[level].count, QString::number(level));
  }
  for (int outside : {-1, 4, 7}) {
    FUZZ_CHECK(state.getDifficultyIndex(outside) == 0);
    FUZZ_CHECK(state.getPuzzleCount(outside) == 0);
  }

  while (at < size) {
    const std::uint8_t op = data[at++];
    const int level = (op >> 2) & 7;
    Level* l = level < 4 ? &levels[level] : nullptr;
    switch (op & 3) {
      case 0:
        state.incrementLevelIndex(level);
        if (l) l->index = wrap(qint64(l->index) + 1);
        break;
      case 1:
        state.resetLevelIndex(level);
        if (l) l->index = 0;
        break;
      case 2:
      case 3: {
        // The delta's size comes from the top bit: a small step or any int.
        qint32 delta = (op & 1) ? -1 : 1;
        if ((op & 0x80) && size - at >= 4) {
          delta = qFromBigEndian<qint32>(data + at);
          at += 4;
        }
        state.changePuzzleCount(level, delta);
        if (l) l->count = wrap(qint64(l->count) + delta);
        break;
      }
    }
  }

  state.persist(CoreConstants::gameStateBase);
  // Each name is the file written or the folder left alone, with no temporary
  // file beside them.
  FUZZ_CHECK(fuzz::entries(QStringLiteral("games")) ==
                 QStringList({"gameState0", "gameState1", "gameState2", "gameState3"}),
             fuzz::entries(QStringLiteral("games")).join(' '));
  for (int level = 0; level < 4; ++level) {
    const Level& l = levels[level];
    const QString name = fileOf(level);
    if (l.kind == Kind::Folder) {
      FUZZ_CHECK(QFileInfo(name).isDir(), name);
      continue;
    }
    QByteArray expected = bigEndian(l.index, l.count);
    if (l.bytes.size() > 8) expected += l.bytes.mid(8);
    FUZZ_CHECK(fuzz::read(name) == expected, name);
  }

  PersistentGameState reread;
  reread.initialize(CoreConstants::gameStateBase);
  for (int level = 0; level < 4; ++level) {
    const bool folder = levels[level].kind == Kind::Folder;
    FUZZ_CHECK(reread.getDifficultyIndex(level) == (folder ? 0 : levels[level].index),
               QString::number(level));
    FUZZ_CHECK(reread.getPuzzleCount(level) == (folder ? 0 : levels[level].count), QString::number(level));
  }
  return 0;
}
