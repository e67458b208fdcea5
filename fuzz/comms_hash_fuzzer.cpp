// The request hashes take the game's own MD5 over what the player typed. Fed
// in any pieces, from any offset and length (out of range ones included), it
// must agree with Qt's MD5 over the bytes that were really fed, and never read
// outside the bytes it is given.
//
// Input: a count of operations, five bytes per operation (kind, two 16-bit
// arguments), then the bytes the operations take their pieces from.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "util/CommsHash.h"

namespace {

QByteArray md5(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray asArray(const CommsHash::Digest& digest) {
  return QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(digest.size()));
}

// The slice that a feed of (offset, length) really takes: nothing when the
// offset is outside or the length not positive, else cut at the end.
QByteArray slice(const QByteArray& bytes, qsizetype offset, qsizetype length) {
  if (offset < 0 || length <= 0 || offset >= bytes.size()) return {};
  return bytes.mid(offset, std::min(length, bytes.size() - offset));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = std::min<std::size_t>(data[0], (size - 1) / 5);
  const std::uint8_t* ops = data + 1;
  const QByteArray pool(reinterpret_cast<const char*>(ops + 5 * count),
                        static_cast<qsizetype>(size - 1 - 5 * count));
  const QString text = QString::fromUtf8(pool);

  CommsHash hash;
  QByteArray fed;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint8_t* op = ops + 5 * k;
    const qint16 a = qFromBigEndian<qint16>(op + 1);
    const qint16 b = qFromBigEndian<qint16>(op + 3);
    switch (op[0] % 9) {
      case 0: {
        // From a copy of exactly the pool's size, so a read past its end is
        // caught by the sanitizer.
        const std::vector<std::uint8_t> exact(pool.begin(), pool.end());
        hash.Update(CommsHash::Bytes(exact.data(), exact.size()), a, b);
        fed += slice(pool, a, b);
        break;
      }
      case 1:
        hash.Update(pool, a, b);
        fed += slice(pool, a, b);
        break;
      case 2:
        hash.Update(pool, b);
        fed += slice(pool, 0, b);
        break;
      case 3:
        hash.Update(static_cast<int>(a) << 16 | static_cast<quint16>(b));
        fed += static_cast<char>(b & 0xff);
        break;
      case 4: {
        const CommsHash::Digest digest = hash.Final();
        FUZZ_CHECK(asArray(digest) == md5(fed), QString::fromLatin1(fed.toHex()));
        FUZZ_CHECK(hash.asHex() == QString::fromLatin1(md5(fed).toHex()));
        break;
      }
      case 5:
        hash.Init();
        fed.clear();
        break;
      case 6:
        hash.Update(text);
        fed += text.toUtf8();
        break;
      case 7:
        FUZZ_CHECK(hash.Update(text, std::nullopt));
        fed += text.toLatin1();
        break;
      case 8: {
        static const char* const names[] = {"UTF-8", "ISO-8859-1", "UTF-16BE", "UTF-32LE",
                                            "no-such-encoding"};
        const char* name = names[static_cast<quint16>(a) % 5];
        QStringEncoder encoder(name);
        const bool known = hash.Update(text, QString::fromLatin1(name));
        FUZZ_CHECK(known == encoder.isValid(), QString::fromLatin1(name));
        if (known) fed += QByteArray(encoder(text));
        break;
      }
    }
  }
  FUZZ_CHECK(asArray(hash.Final()) == md5(fed), QString::fromLatin1(fed.toHex()));

  // The request hashes: MD5 of the ISO-8859-1 bytes, "?" beyond them.
  const qsizetype cut = pool.isEmpty() ? 0 : static_cast<unsigned char>(pool[0]) % (text.size() + 1);
  const QString key = text.left(cut), rest = text.mid(cut);
  FUZZ_CHECK(CommsHash::run(rest, key) == QString::fromLatin1(md5((key + "|" + rest).toLatin1()).toHex()));
  FUZZ_CHECK(CommsHash::runPassword(text) == QString::fromLatin1(md5(text.toLatin1()).toHex()));
  return 0;
}
