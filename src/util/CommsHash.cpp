/*
 * Computes MD5 digests incrementally and builds the hex request and password hashes on top. The
 * Update() overloads turn their input into bytes and end in one that feeds a given state, running
 * Transform() on every full block and buffering the rest. Final() pads a copy of the state, so
 * feeding can continue, and caches that copy until the next update or Init(). The static helpers
 * run this whole path on a local object.
 */
#include "util/CommsHash.h"

#include <QStringEncoder>
#include <algorithm>
#include <bit>
#include <cstring>

#include "util/Trace.h"

namespace {

// 0x80 and zeros: the start of every MD5 padding.
constexpr std::array<std::uint8_t, 64> padding = {0x80};
constexpr char HEX_CHARS[] = "0123456789abcdef";

// Picks bit by bit: where x is 1 the result takes y, elsewhere z.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x & y) | (~x & z);
}
// The same choice with z as the selector: x where z is 1, elsewhere y.
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x & z) | (y & ~z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return y ^ (x | ~z);
}

// One step of round 1, changing only a. The sums rely on unsigned arithmetic wrapping at 32 bits,
// as MD5 requires; GG, HH and II differ only in the mixing function.
inline void FF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
               std::uint32_t ac) {
  a = std::rotl(a + F(b, c, d) + x + ac, s) + b;
}
inline void GG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
               std::uint32_t ac) {
  a = std::rotl(a + G(b, c, d) + x + ac, s) + b;
}
inline void HH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
               std::uint32_t ac) {
  a = std::rotl(a + H(b, c, d) + x + ac, s) + b;
}
inline void II(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
               std::uint32_t ac) {
  a = std::rotl(a + I(b, c, d) + x + ac, s) + b;
}

// The view does not own the bytes, so the array must outlive the call that uses it. A temporary
// passed to Update() does, since it lives to the end of the full expression.
CommsHash::Bytes asBytes(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Hex digest of a text's bytes in an encoding; of nothing when the encoding
// is unknown.
QString hexOf(const QString& text, const std::optional<QString>& encoding) {
  CommsHash hash;
  // An absent encoding cannot fail in Update(), so the dereference below is reached only with a
  // name present. After a failure the digest is that of empty input.
  if (!hash.Update(text, encoding))
    trace::failure("request hash", "unknown encoding " + encoding->toStdString());
  return hash.asHex();
}

}  // namespace

CommsHash::MD5State::MD5State()
    : state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, count(0), buffer{} {}

// Copies all three fields, buffer included, so the copy can be padded without touching the source;
// Final() depends on this.
CommsHash::MD5State::MD5State(const MD5State& from) : MD5State() {
  buffer = from.buffer;
  state = from.state;
  count = from.count;
}

CommsHash::CommsHash() {
  Init();
}

CommsHash::CommsHash(const QString& value) : CommsHash() {
  Update(value);
}

// Puts the object back to its starting state, so it can be reused for another digest.
void CommsHash::Init() {
  std::lock_guard guard(lock);
  state = MD5State();
  finals.reset();
}

// Takes no lock, because Final() calls it while holding the mutex, which a thread must not lock
// twice. The cached result is dropped even when the range turns out to be empty.
void CommsHash::Update(MD5State& stat, Bytes bytes, qsizetype offset, qsizetype length) {
  finals.reset();
  const auto size = static_cast<qsizetype>(bytes.size());
  if (offset < 0 || length <= 0 || offset >= size) return;
  length = std::min(length, size - offset);
  const std::uint8_t* input = bytes.data() + offset;

  // The fill of the buffer follows from the count, so it must be read before the count grows. With
  // 10 bytes buffered and 130 fed, 54 complete the first block, 64 go straight from the input and
  // 12 are left: (10 + 130) % 64 = 12.
  auto index = static_cast<qsizetype>(stat.count % 64);
  stat.count += length;
  qsizetype partLen = 64 - index;
  qsizetype i = 0;
  if (length >= partLen) {
    std::array<std::uint32_t, 16> scratch;
    // With nothing buffered there is no block to complete, and whole blocks start at the first
    // input byte.
    if (index == 0) {
      partLen = 0;
    } else {
      std::memcpy(stat.buffer.data() + index, input, static_cast<std::size_t>(partLen));
      Transform(stat, stat.buffer.data(), scratch);
    }
    // Whole blocks straight from the caller's bytes.
    for (i = partLen; i + 63 < length; i += 64) Transform(stat, input + i, scratch);
    index = 0;
  }
  // Keeps the tail for later. If no block was completed, i is 0 and index still points behind the
  // bytes already buffered, so the new ones are appended.
  std::memcpy(stat.buffer.data() + index, input + i, static_cast<std::size_t>(length - i));
}

void CommsHash::Update(Bytes bytes, qsizetype offset, qsizetype length) {
  Update(state, bytes, offset, length);
}

void CommsHash::Update(Bytes bytes, qsizetype length) {
  Update(bytes, 0, length);
}

void CommsHash::Update(Bytes bytes) {
  Update(bytes, 0, static_cast<qsizetype>(bytes.size()));
}

void CommsHash::Update(const QByteArray& bytes, qsizetype offset, qsizetype length) {
  Update(asBytes(bytes), offset, length);
}

void CommsHash::Update(const QByteArray& bytes, qsizetype length) {
  Update(asBytes(bytes), 0, length);
}

void CommsHash::Update(const QByteArray& bytes) {
  Update(asBytes(bytes));
}

void CommsHash::Update(std::uint8_t byte) {
  Update(Bytes(&byte, 1));
}

// The mask makes -1 feed 0xff, and 256 feed 0.
void CommsHash::Update(int byte) {
  Update(static_cast<std::uint8_t>(byte & 0xff));
}

void CommsHash::Update(const QString& text) {
  Update(text.toLocal8Bit());
}

bool CommsHash::Update(const QString& text, const std::optional<QString>& encoding) {
  if (!encoding) {
    Update(text.toLatin1());  // "?" for anything beyond U+00FF
    return true;
  }
  QStringEncoder encoder(encoding->toLatin1().constData());
  if (!encoder.isValid()) return false;
  // The encoder returns a lazy proxy; naming QByteArray as the type is what makes it convert.
  const QByteArray bytes = encoder(text);
  Update(bytes);
  return true;
}

CommsHash::Digest CommsHash::Final() {
  std::lock_guard guard(lock);
  if (!finals) {
    MD5State fin(state);
    // Taken before the padding is fed, since that raises fin.count too. MD5 stores the message
    // length in bits, low word first.
    const auto bits = static_cast<std::uint64_t>(fin.count) * 8u;
    const std::array<std::uint8_t, 8> countBytes = Encode(std::array<std::uint32_t, 2>{
        static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)});
    const auto index = static_cast<qsizetype>(fin.count % 64);
    // Pads to 8 bytes short of a block end, leaving room for the length. With 3 bytes in the block
    // it adds 53, since 3 + 53 + 8 = 64; with 60 the length no longer fits, so it adds 60 and
    // fills a second block. The most needed is 64, at index 56, which is exactly the size of the
    // padding array.
    const qsizetype padLen = index < 56 ? 56 - index : 120 - index;
    Update(fin, padding, 0, padLen);
    Update(fin, countBytes, 0, 8);
    // Stored only after both updates, because each of them clears the cache.
    finals = fin;
  }
  return Encode(finals->state);
}

QString CommsHash::asHex() {
  const Digest digest = Final();
  return asHex(digest);
}

QString CommsHash::asHex(Bytes bytes) {
  QString hex;
  hex.reserve(static_cast<qsizetype>(bytes.size()) * 2);
  for (const std::uint8_t b : bytes) {
    // The high digit comes first: 0x4f gives "4", then "f".
    hex.append(QChar(HEX_CHARS[b >> 4]));
    hex.append(QChar(HEX_CHARS[b & 0x0f]));
  }
  return hex;
}

// Two absent hashes are equal, one absent is not. From 16 bytes up only the first 16 count, so a
// 16-byte and a 20-byte hash with the same start match; a shorter first hash must match in length
// and in every byte.
bool CommsHash::hashesEqual(std::optional<Bytes> a, std::optional<Bytes> b) {
  if (!a || !b) return !a && !b;
  if (a->size() >= 16) return b->size() >= 16 && std::equal(a->begin(), a->begin() + 16, b->begin());
  return std::ranges::equal(*a, *b);
}

// The key goes first: text "b" with key "a" hashes "a|b". Changing the order or the separator
// changes every request hash.
QString CommsHash::run(const QString& text, const QString& key) {
  return hexOf(key + QStringLiteral("|") + text, std::nullopt);
}

QString CommsHash::runPassword(const QString& password) {
  return hexOf(password, std::nullopt);
}

void CommsHash::Decode(const std::uint8_t* block, std::array<std::uint32_t, 16>& words) {
  for (std::size_t k = 0; k < 16; ++k) {
    const std::uint8_t* p = block + 4 * k;
    // Reads words with the lowest byte first whatever the machine's byte order: bytes 01 02 00 00
    // give 0x0201 = 513. The casts come before the shifts so that a high top byte does not land in
    // the sign bit of an int.
    words[k] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
}

// The reverse of Decode(), lowest byte first. It serves both the two length words and the four
// words of the digest.
template <std::size_t N>
std::array<std::uint8_t, 4 * N> CommsHash::Encode(const std::array<std::uint32_t, N>& words) {
  std::array<std::uint8_t, 4 * N> bytes{};
  for (std::size_t k = 0; k < N; ++k) {
    bytes[4 * k] = static_cast<std::uint8_t>(words[k]);
    bytes[4 * k + 1] = static_cast<std::uint8_t>(words[k] >> 8);
    bytes[4 * k + 2] = static_cast<std::uint8_t>(words[k] >> 16);
    bytes[4 * k + 3] = static_cast<std::uint8_t>(words[k] >> 24);
  }
  return bytes;
}

// Mixes one 64-byte block into the state. Each step changes its first argument, and the roles
// rotate so that four steps update a, d, c and b once. Every step reads the result of the one
// before, so their order cannot change.
void CommsHash::Transform(MD5State& stat, const std::uint8_t* block, std::array<std::uint32_t, 16>& x) {
  std::uint32_t a = stat.state[0], b = stat.state[1], c = stat.state[2], d = stat.state[3];
  Decode(block, x);

  // Round 1
  FF(a, b, c, d, x[0], 7, 0xd76aa478u);
  FF(d, a, b, c, x[1], 12, 0xe8c7b756u);
  FF(c, d, a, b, x[2], 17, 0x242070dbu);
  FF(b, c, d, a, x[3], 22, 0xc1bdceeeu);
  FF(a, b, c, d, x[4], 7, 0xf57c0fafu);
  FF(d, a, b, c, x[5], 12, 0x4787c62au);
  FF(c, d, a, b, x[6], 17, 0xa8304613u);
  FF(b, c, d, a, x[7], 22, 0xfd469501u);
  FF(a, b, c, d, x[8], 7, 0x698098d8u);
  FF(d, a, b, c, x[9], 12, 0x8b44f7afu);
  FF(c, d, a, b, x[10], 17, 0xffff5bb1u);
  FF(b, c, d, a, x[11], 22, 0x895cd7beu);
  FF(a, b, c, d, x[12], 7, 0x6b901122u);
  FF(d, a, b, c, x[13], 12, 0xfd987193u);
  FF(c, d, a, b, x[14], 17, 0xa679438eu);
  FF(b, c, d, a, x[15], 22, 0x49b40821u);

  // Round 2
  GG(a, b, c, d, x[1], 5, 0xf61e2562u);
  // This round moves through the words in steps of 5 from word 1, modulo 16: 1, 6, 11, 0.
  GG(d, a, b, c, x[6], 9, 0xc040b340u);
  GG(c, d, a, b, x[11], 14, 0x265e5a51u);
  GG(b, c, d, a, x[0], 20, 0xe9b6c7aau);
  GG(a, b, c, d, x[5], 5, 0xd62f105du);
  GG(d, a, b, c, x[10], 9, 0x02441453u);
  GG(c, d, a, b, x[15], 14, 0xd8a1e681u);
  GG(b, c, d, a, x[4], 20, 0xe7d3fbc8u);
  GG(a, b, c, d, x[9], 5, 0x21e1cde6u);
  GG(d, a, b, c, x[14], 9, 0xc33707d6u);
  GG(c, d, a, b, x[3], 14, 0xf4d50d87u);
  GG(b, c, d, a, x[8], 20, 0x455a14edu);
  GG(a, b, c, d, x[13], 5, 0xa9e3e905u);
  GG(d, a, b, c, x[2], 9, 0xfcefa3f8u);
  GG(c, d, a, b, x[7], 14, 0x676f02d9u);
  GG(b, c, d, a, x[12], 20, 0x8d2a4c8au);

  // Round 3
  HH(a, b, c, d, x[5], 4, 0xfffa3942u);
  // Here the step is 3 from word 5: 5, 8, 11, 14, 1.
  HH(d, a, b, c, x[8], 11, 0x8771f681u);
  HH(c, d, a, b, x[11], 16, 0x6d9d6122u);
  HH(b, c, d, a, x[14], 23, 0xfde5380cu);
  HH(a, b, c, d, x[1], 4, 0xa4beea44u);
  HH(d, a, b, c, x[4], 11, 0x4bdecfa9u);
  HH(c, d, a, b, x[7], 16, 0xf6bb4b60u);
  HH(b, c, d, a, x[10], 23, 0xbebfbc70u);
  HH(a, b, c, d, x[13], 4, 0x289b7ec6u);
  HH(d, a, b, c, x[0], 11, 0xeaa127fau);
  HH(c, d, a, b, x[3], 16, 0xd4ef3085u);
  HH(b, c, d, a, x[6], 23, 0x04881d05u);
  HH(a, b, c, d, x[9], 4, 0xd9d4d039u);
  HH(d, a, b, c, x[12], 11, 0xe6db99e5u);
  HH(c, d, a, b, x[15], 16, 0x1fa27cf8u);
  HH(b, c, d, a, x[2], 23, 0xc4ac5665u);

  // Round 4
  II(a, b, c, d, x[0], 6, 0xf4292244u);
  // The last round steps by 7 from word 0: 0, 7, 14, 5.
  II(d, a, b, c, x[7], 10, 0x432aff97u);
  II(c, d, a, b, x[14], 15, 0xab9423a7u);
  II(b, c, d, a, x[5], 21, 0xfc93a039u);
  II(a, b, c, d, x[12], 6, 0x655b59c3u);
  II(d, a, b, c, x[3], 10, 0x8f0ccc92u);
  II(c, d, a, b, x[10], 15, 0xffeff47du);
  II(b, c, d, a, x[1], 21, 0x85845dd1u);
  II(a, b, c, d, x[8], 6, 0x6fa87e4fu);
  II(d, a, b, c, x[15], 10, 0xfe2ce6e0u);
  II(c, d, a, b, x[6], 15, 0xa3014314u);
  II(b, c, d, a, x[13], 21, 0x4e0811a1u);
  II(a, b, c, d, x[4], 6, 0xf7537e82u);
  II(d, a, b, c, x[11], 10, 0xbd3af235u);
  II(c, d, a, b, x[2], 15, 0x2ad7d2bbu);
  II(b, c, d, a, x[9], 21, 0xeb86d391u);

  // The mixed words are added to the old state, not stored over it, which chains each block to all
  // those before it.
  stat.state[0] += a;
  stat.state[1] += b;
  stat.state[2] += c;
  stat.state[3] += d;
}
