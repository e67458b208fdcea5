#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

// The game's own MD5 (RFC 1321), fed incrementally, and the keyed request
// hashes that the maker's web server recomputes. Every byte that goes into a
// request hash is part of the exchange with the server.
class CommsHash {
 public:
  using Bytes = std::span<const std::uint8_t>;
  using Digest = std::array<std::uint8_t, 16>;

  // The working state of one digest.
  class MD5State {
   public:
    MD5State();
    MD5State(const MD5State& from);
    MD5State& operator=(const MD5State& from) = default;

    // The chaining words A, B, C and D.
    std::array<std::uint32_t, 4> state;
    // Bytes fed so far.
    std::int64_t count;
    // The incomplete block: positions below count mod 64 are valid.
    std::array<std::uint8_t, 64> buffer;
  };

  CommsHash();
  // Hashes a text's bytes in the platform's encoding.
  explicit CommsHash(const QString& value);
  CommsHash(const CommsHash&) = delete;
  CommsHash& operator=(const CommsHash&) = delete;

  void Init();

  // Feeds `length` bytes from `offset` into a state; a length past the end
  // of the bytes is cut to what is there.
  void Update(MD5State& stat, Bytes bytes, qsizetype offset, qsizetype length);
  void Update(Bytes bytes, qsizetype offset, qsizetype length);
  void Update(Bytes bytes, qsizetype length);
  void Update(Bytes bytes);
  void Update(const QByteArray& bytes, qsizetype offset, qsizetype length);
  void Update(const QByteArray& bytes, qsizetype length);
  void Update(const QByteArray& bytes);
  void Update(std::uint8_t byte);
  // Only the low 8 bits are fed.
  void Update(int byte);
  // The text's bytes in the platform's encoding (UTF-8).
  void Update(const QString& text);
  // The text's bytes in the named encoding; no name means ISO-8859-1 with "?"
  // for every character beyond it. False, feeding nothing, for an encoding
  // that is not known.
  [[nodiscard]] bool Update(const QString& text, const std::optional<QString>& encoding);

  // The digest of everything fed since Init. Feeding may go on afterwards.
  Digest Final();
  QString asHex();

  static QString asHex(Bytes bytes);
  static bool hashesEqual(std::optional<Bytes> a, std::optional<Bytes> b);

  // The request hash: hex MD5 of key + "|" + text, in ISO-8859-1 bytes.
  static QString run(const QString& text, const QString& key);
  // Hex MD5 of the password's ISO-8859-1 bytes.
  static QString runPassword(const QString& password);

 private:
  static void Decode(const std::uint8_t* block, std::array<std::uint32_t, 16>& words);
  static void Transform(MD5State& stat, const std::uint8_t* block, std::array<std::uint32_t, 16>& scratch);
  template <std::size_t N>
  static std::array<std::uint8_t, 4 * N> Encode(const std::array<std::uint32_t, N>& words);

  MD5State state;
  // The finished copy of `state`, kept until the next update or Init.
  std::optional<MD5State> finals;
  std::mutex lock;
};
