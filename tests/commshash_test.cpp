/*
 * Checks CommsHash against known MD5 digests and against Qt's own MD5, which serves as the
 * reference for inputs without a published digest. Most tests feed bytes or text through some form
 * of Update and compare the hex digest with that of the bytes that should have been hashed. The
 * rest cover the state kept between calls, the text encodings, the keyed request hash and the
 * comparison of raw digests. Each hash object starts out ready for input, so no Init is needed
 * before the first Update.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include "util/CommsHash.h"

namespace {

// An independent MD5 to compare against.
QString referenceHex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Repeatable pseudo-random bytes: the same length gives the same content on each run, so a failure
// can be reproduced. The unsigned multiplication wraps modulo 2^32, and the top byte is taken
// because the low bits of such a generator repeat after short periods.
QByteArray sampleBytes(int length) {
  QByteArray bytes(length, '\0');
  quint32 x = 0x12345678u;
  for (char& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<char>(x >> 24);
  }
  return bytes;
}

QString hexOf(const QByteArray& bytes) {
  CommsHash hash;
  hash.Update(bytes);
  return hash.asHex();
}

TEST(CommsHash, MatchesTheRfc1321TestSuite) {
  struct Case {
    const char* input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(QByteArray(c.input)), QString::fromLatin1(c.digest)) << c.input;

  // Finishing without a single Update has to equal hashing an empty input.
  CommsHash fedNothing;
  EXPECT_EQ(fedNothing.asHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(CommsHash, DigestDoesNotDependOnHowTheInputIsCut) {
  // 55 and 56 decide whether the length fits the last block; 63, 64 and 65
  // sit on the block edge; the long ones mix buffered and direct blocks.
  for (const int length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 300, 4096 + 17}) {
    // MD5 appends one marker byte and an 8-byte length: 55 + 1 + 8 fills a block of 64 exactly,
    // while 56 bytes spill into a second one. 119 and 120 are the same pair one block later.
    const QByteArray input = sampleBytes(length);
    const QString expected = referenceHex(input);

    EXPECT_EQ(hexOf(input), expected) << "one call, " << length;

    CommsHash byteByByte;
    // The cast picks the single-byte overload, and it keeps bytes from 0x80 up from turning
    // negative where char is signed.
    for (const char b : input) byteByByte.Update(static_cast<std::uint8_t>(b));
    EXPECT_EQ(byteByByte.asHex(), expected) << "byte by byte, " << length;

    for (const int piece : {7, 13, 63, 64, 65, 100}) {
      CommsHash pieces;
      // The last piece may ask for more than is left and relies on Update to cut it: with 300
      // bytes in pieces of 7, the call at 294 finds only 6. A length of 0 makes no call at all.
      for (int at = 0; at < length; at += piece) pieces.Update(input, at, piece);
      EXPECT_EQ(pieces.asHex(), expected) << "pieces of " << piece << ", " << length;
    }
  }
}

TEST(CommsHash, FinalCanBeRepeatedAndFeedingGoesOnAfterIt) {
  const QByteArray first = sampleBytes(70);
  const QByteArray second = sampleBytes(90);
  CommsHash hash;
  hash.Update(first);
  const CommsHash::Digest once = hash.Final();
  // Final has to pad a copy of the running state or put the state back; padding left behind would
  // change this second digest and the longer one below.
  EXPECT_EQ(hash.Final(), once);
  EXPECT_EQ(CommsHash::asHex(once), referenceHex(first));

  // 70 bytes leave 6 in the buffer after one full block, so the second input continues a partly
  // filled block.
  hash.Update(second);
  EXPECT_EQ(hash.asHex(), referenceHex(first + second));

  // Init drops the 160 bytes fed so far, which leaves the digest of an empty input.
  hash.Init();
  EXPECT_EQ(hash.asHex(), referenceHex({}));
}

TEST(CommsHash, IntFeedsItsLowByteOnly) {
  CommsHash fromInt;
  // 0x141 is 321; dropping all but the low 8 bits leaves 0x41, the letter A.
  fromInt.Update(0x141);
  CommsHash fromByte;
  fromByte.Update(std::uint8_t{0x41});
  EXPECT_EQ(fromInt.asHex(), fromByte.asHex());
  EXPECT_EQ(fromInt.asHex(), referenceHex("A"));
}

TEST(CommsHash, LengthsPastTheEndAreCut) {
  const QByteArray input = sampleBytes(100);
  CommsHash tail;
  // Only 70 bytes follow offset 30, so the 1000 asked for shrinks to 70.
  tail.Update(input, 30, 1000);
  EXPECT_EQ(tail.asHex(), referenceHex(input.mid(30)));

  CommsHash first;
  first.Update(input, 40);
  EXPECT_EQ(first.asHex(), referenceHex(input.left(40)));

  CommsHash beyond;
  // An offset equal to the size, or past it, feeds nothing; neither call may read beyond the
  // array.
  beyond.Update(input, 100, 5);
  beyond.Update(input, 500, 5);
  EXPECT_EQ(beyond.asHex(), referenceHex({}));
}

TEST(CommsHash, ACopiedStateFinishesWithoutTouchingTheOriginal) {
  const QByteArray input = sampleBytes(50);
  CommsHash hash;
  hash.Update(input);
  CommsHash::MD5State original;
  hash.Update(original, CommsHash::Bytes(reinterpret_cast<const std::uint8_t*>(input.constData()), 50), 0,
              50);
  // Copied after 50 bytes. The next 50 take only the copy past the 64-byte block edge, so its
  // state changes while the original still has its first block pending.
  CommsHash::MD5State copy(original);
  hash.Update(copy, CommsHash::Bytes(reinterpret_cast<const std::uint8_t*>(input.constData()), 50), 0, 50);
  EXPECT_EQ(original.count, 50);
  EXPECT_EQ(copy.count, 100);
  EXPECT_NE(original.state, copy.state);
  // Feeding the two separate states must leave the object's own running hash alone: it has still
  // seen the input just once.
  EXPECT_EQ(hash.asHex(), referenceHex(input));
}

TEST(CommsHash, TextsAreHashedAsLatin1WithQuestionMarks) {
  // U+00E9 is one byte, 0xE9; U+0142 lies beyond ISO-8859-1 and becomes "?".
  EXPECT_EQ(CommsHash::runPassword(QString::fromUtf8("caf\u00e9")), referenceHex("caf\xe9"));
  EXPECT_EQ(CommsHash::runPassword(QString::fromUtf8("a\u0142b")), referenceHex("a?b"));
  EXPECT_EQ(CommsHash::runPassword(QString::fromUtf8("a\u0142b")), CommsHash::runPassword("a?b"));

  CommsHash absentName;
  // An absent encoding name means Latin-1 here, while the overload without that argument, used
  // further down, gives UTF-8.
  EXPECT_TRUE(absentName.Update(QString::fromUtf8("\u00e9"), std::nullopt));
  EXPECT_EQ(absentName.asHex(), referenceHex("\xe9"));

  CommsHash utf8;
  EXPECT_TRUE(utf8.Update(QString::fromUtf8("\u00e9"), QStringLiteral("UTF-8")));
  EXPECT_EQ(utf8.asHex(), referenceHex("\xc3\xa9"));

  CommsHash platform;
  platform.Update(QString::fromUtf8("\u00e9"));
  EXPECT_EQ(platform.asHex(), referenceHex("\xc3\xa9"));
  EXPECT_EQ(CommsHash(QString::fromUtf8("\u00e9")).asHex(), referenceHex("\xc3\xa9"));

  CommsHash unknown;
  unknown.Update(QByteArray("x"));
  // An unknown encoding is reported by the return value and feeds nothing, so the x fed before is
  // still all there is.
  EXPECT_FALSE(unknown.Update(QStringLiteral("more"), QStringLiteral("no-such-encoding")));
  EXPECT_EQ(unknown.asHex(), referenceHex("x"));
}

TEST(CommsHash, RequestHashIsTheKeyedPasswordHash) {
  const QString key = QStringLiteral("0123456789abcdef");
  // The null text checks that the separator is hashed even when nothing follows it.
  for (const QString& text : {QStringLiteral("player@example.com|3|754"), QString()}) {
    EXPECT_EQ(CommsHash::run(text, key), CommsHash::runPassword(key + "|" + text));
    EXPECT_EQ(CommsHash::run(text, key), referenceHex((key + "|" + text).toLatin1()));
  }
  EXPECT_EQ(CommsHash::run(QString(), key), referenceHex("0123456789abcdef|"));
  EXPECT_EQ(CommsHash::runPassword("secret").size(), 32);
}

TEST(CommsHash, HashesEqualComparesDigestLengthPrefixes) {
  // One byte longer than a digest: the 99 at the end must not affect the comparison, which stops
  // after 16 bytes. Arrays shorter than that are equal only if their lengths match too.
  const std::array<std::uint8_t, 17> long1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99};
  const std::array<std::uint8_t, 16> digest = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::array<std::uint8_t, 16> other = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  const std::array<std::uint8_t, 3> short1 = {1, 2, 3};
  const std::array<std::uint8_t, 3> short2 = {1, 2, 4};
  const std::array<std::uint8_t, 2> shorter = {1, 2};
  using B = CommsHash::Bytes;
  struct Case {
    std::optional<B> a, b;
    bool equal;
    const char* what;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, "both absent"},
      {B(digest), std::nullopt, false, "second absent"},
      {std::nullopt, B(digest), false, "first absent"},
      {B(long1), B(digest), true, "first 16 bytes agree"},
      {B(digest), B(long1), true, "first 16 bytes agree, longer second"},
      {B(digest), B(other), false, "16th byte differs"},
      {B(digest), B(short1), false, "second too short"},
      {B(short1), B(short1), true, "short, same"},
      {B(short1), B(short2), false, "short, differ"},
      {B(short1), B(shorter), false, "short, other length"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommsHash::hashesEqual(c.a, c.b), c.equal) << c.what;
}

}  // namespace
