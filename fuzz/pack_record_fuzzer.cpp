// Game packs are installed files that may be damaged or replaced: whatever
// they hold, reading a record must give a well-formed puzzle or nothing, and
// must leave the pack as it was.
//
// Input: one selector byte, then the pack's bytes. The selector's low two bits
// are the level; with its high bit clear, bits 2-6 give a small index, so the
// fuzzer meets the records it writes; with the high bit set, the next four
// bytes are a raw 32-bit index (negative and huge ones included).
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "util/ResourceLoader.h"

namespace {
constexpr qint64 kRecord = 92;

bool isCell(QChar c) {
  return c == QChar(' ') || (c >= QChar('0') && c <= QChar('9'));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterTempDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  const int level = selector & 3;
  int index = (selector >> 2) & 0x1f;
  std::size_t at = 1;
  if (selector & 0x80) {
    if (size < 5) return 0;
    index = qFromBigEndian<qint32>(data + 1);
    at = 5;
  }
  const QByteArray pack(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(size - at));

  fuzz::resetGames();
  const QString path = ResourceLoader::gameDB()[level];
  fuzz::write(path, pack);

  // The loader reads the (absent) level state and account file; the pack
  // reader does not depend on either.
  ResourceLoader loader;
  const std::optional<QString> puzzle = loader.loadPuzzle(level, index);

  FUZZ_CHECK(fuzz::read(path) == pack, "the pack was changed by reading it");
  if (!puzzle) return 0;

  FUZZ_CHECK(index >= 0);
  const qint64 offset = qint64(index) * kRecord;
  FUZZ_CHECK(offset + kRecord <= pack.size(), "a record was read from beyond the pack");
  FUZZ_CHECK(ResourceLoader::isValidGame(81, puzzle), *puzzle);
  for (QChar c : *puzzle) FUZZ_CHECK(isCell(c), *puzzle);

  // An accepted record has its frame, carries the checksum of what it was
  // turned into, and each ASCII cell stands for its code modulo 10.
  const QByteArray record = pack.mid(offset, kRecord);
  FUZZ_CHECK(record.startsWith('^') && record.endsWith('$'), QString::fromLatin1(record.toHex()));
  const QByteArray expected = ResourceLoader::zeroPad(ResourceLoader::computeChecksum(*puzzle))->toLatin1();
  FUZZ_CHECK(record.mid(83, 8) == expected, QString::fromLatin1(record.toHex()));
  for (int i = 1; i <= 81; ++i) {
    const char stored = record[i];
    const QChar cell = puzzle->at(i - 1);
    if (stored == ' ') {
      FUZZ_CHECK(cell == QChar(' '));
    } else if (static_cast<unsigned char>(stored) < 0x80) {
      FUZZ_CHECK(cell == QChar('0' + static_cast<unsigned char>(stored) % 10), *puzzle);
    }
  }
  return 0;
}
