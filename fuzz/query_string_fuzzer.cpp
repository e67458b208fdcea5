// Query values carry what the player typed (the e-mail address and the
// password). However odd the text, it must stay inside its own pair: only
// form-safe characters and %XX escapes on the wire, decoding back to the
// value's UTF-8 bytes, and nothing that could start another pair.
//
// Input: an address, then keys and values, separated by NUL bytes. A flags
// byte in front picks whether the values are UTF-8 text or raw UTF-16 units
// (so lone surrogates are tried as well).
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "FuzzSupport.h"
#include "util/FileDownload.h"

namespace {

bool formSafe(QChar c) {
  return (c >= QChar('a') && c <= QChar('z')) || (c >= QChar('A') && c <= QChar('Z')) ||
         (c >= QChar('0') && c <= QChar('9')) || c == QChar('-') || c == QChar('_') || c == QChar('.') ||
         c == QChar('*');
}

int hexValue(QChar c) {
  if (c >= QChar('0') && c <= QChar('9')) return c.unicode() - '0';
  if (c >= QChar('A') && c <= QChar('F')) return c.unicode() - 'A' + 10;
  return -1;  // lowercase escapes are not what the server expects
}

// Decodes an encoded value; false when it holds anything out of place.
bool decode(const QString& encoded, QByteArray& bytes) {
  for (qsizetype i = 0; i < encoded.size(); ++i) {
    const QChar c = encoded[i];
    if (formSafe(c)) {
      bytes.append(static_cast<char>(c.unicode()));
    } else if (c == QChar('+')) {
      bytes.append(' ');
    } else if (c == QChar('%') && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
               hexValue(encoded[i + 2]) >= 0) {
      bytes.append(static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2])));
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

QString textOf(const QByteArray& piece, bool utf16) {
  if (!utf16) return QString::fromUtf8(piece);
  QString text;
  for (qsizetype i = 0; i + 1 < piece.size(); i += 2)
    text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(piece[i]) << 8 |
                                            static_cast<unsigned char>(piece[i + 1]))));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf16 = data[0] & 1;
  const QList<QByteArray> pieces =
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)).split('\0');

  const QString url = QString::fromUtf8(pieces[0]);
  FileDownload::QueryTable table;
  for (qsizetype i = 1; i + 1 < pieces.size(); i += 2) {
    // Keys are the game's own plain words; only the values come from outside.
    QString key = QString::fromLatin1(pieces[i]);
    key.removeIf([](QChar c) { return !formSafe(c); });
    if (key.isEmpty()) key = QStringLiteral("k");
    table.append({key, textOf(pieces[i + 1], utf16)});
  }

  const QString query = FileDownload::setQueryString(url, table);
  if (table.isEmpty()) {
    FUZZ_CHECK(query == url, query);
    return 0;
  }
  const QChar first = url.contains(QChar('?')) ? QChar('&') : QChar('?');
  FUZZ_CHECK(query.startsWith(url + first), query);

  // Walk the pairs: each is key "=" encoded value "&", in the table's order.
  qsizetype at = url.size() + 1;
  for (const auto& [key, value] : table) {
    FUZZ_CHECK(query.mid(at, key.size() + 1) == key + QChar('='), query);
    at += key.size() + 1;
    const qsizetype end = query.indexOf(QChar('&'), at);
    FUZZ_CHECK(end >= 0, query);
    QByteArray decoded;
    FUZZ_CHECK(decode(query.mid(at, end - at), decoded), query.mid(at, end - at));
    FUZZ_CHECK(decoded == value.toUtf8(), value);
    at = end + 1;
  }
  FUZZ_CHECK(at == query.size(), query);
  return 0;
}
