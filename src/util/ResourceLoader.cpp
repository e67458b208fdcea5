#include "util/ResourceLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <random>

#include "util/CoreConstants.h"
#include "util/SafeFile.h"
#include "util/Trace.h"

const std::array<QString, 4>& ResourceLoader::gameDB() {
  static const std::array<QString, 4> packs = [] {
    std::array<QString, 4> paths;
    for (int level = 0; level < 4; ++level)
      paths[level] = CoreConstants::gameStore + CoreConstants::gameStorePrefix + QString::number(level);
    return paths;
  }();
  return packs;
}

ResourceLoader::ResourceLoader()
    : passwdFile(CoreConstants::gameStore + CoreConstants::passwdFile),
      bannerAdFile(CoreConstants::gameStore + CoreConstants::bannerAdFile) {
  // Before anything reads games/: a write stopped before its rename left its
  // temporary file there for good, the account's digest in it perhaps.
  QStringList written{passwdFile};
  for (int level = 0; level < PersistentGameState::LEVELS; ++level)
    written.append(PersistentGameState::fileName(CoreConstants::gameStateBase, level));
  for (const safefile::Leftover& left : safefile::removeLeftovers(written))
    trace::failure("temporary file " + left.path.toStdString(), left.why);
  gameState = &loadGameState();
  readPasswdFile();
}

std::optional<QString> ResourceLoader::loadPuzzle(int level, int index) {
  if (level < 0 || level > 3 || index < 0) return std::nullopt;
  // Packs are installed data: opened read-only, never created.
  QFile pack(gameDB()[level]);
  if (!pack.exists()) return std::nullopt;
  // Only a regular file: opening a pipe would block the game for good.
  if (!QFileInfo(pack).isFile()) {
    trace::failure("game pack " + pack.fileName().toStdString(), QStringLiteral("not a regular file"));
    return std::nullopt;
  }
  if (!pack.open(QIODevice::ReadOnly)) {
    trace::failure("game pack " + pack.fileName().toStdString(), pack.errorString());
    return std::nullopt;
  }
  const qint64 length = CoreConstants::puzzleLength();
  const qint64 offset = static_cast<qint64>(index) * length;
  if (pack.size() < offset + length) return std::nullopt;
  QByteArray bytes;
  if (!pack.seek(offset) || (bytes = pack.read(length)).size() != length) {
    trace::failure("game pack " + pack.fileName().toStdString(), pack.errorString());
    return std::nullopt;
  }
  const QString record = QString::fromUtf8(bytes);
  if (record.size() != length || !record.startsWith(CoreConstants::puzzleStart) ||
      !record.endsWith(CoreConstants::puzzleEnd))
    return std::nullopt;
  const std::optional<QString> puzzle = translatePuzzle(record.mid(1, PUZZLE_CELLS), index);
  if (record.mid(CHECKSUM_AT, CHECKSUM_LENGTH) != zeroPad(computeChecksum(*puzzle))) return std::nullopt;
  // A checksum only proves the record is as it was made, not that it was made
  // right: a "0" or a repeated digit would start a game that cannot be solved.
  if (!isPlayablePuzzle(*puzzle)) return std::nullopt;
  return puzzle;
}

void ResourceLoader::incrementGameIndex(int level) {
  gameState->incrementLevelIndex(level);
}

void ResourceLoader::incrementGameIndex(int level, int times) {
  for (int i = 0; i < times; ++i) incrementGameIndex(level);
}

std::optional<QString> ResourceLoader::loadPuzzle(int level) {
  const int count = gameState->getPuzzleCount(level);
  const int next = gameState->getDifficultyIndex(level);
  setUploadScore(false);
  int index;
  if (count > 0 && next >= count) {
    // A played-through pack hands out random records from then on.
    std::mt19937 random{std::random_device{}()};
    index = std::uniform_int_distribution<int>(0, count - 1)(random);
  } else {
    index = getNextPuzzleIndex(level);
  }
  currentGame = index;
  return loadPuzzle(level, index);
}

int ResourceLoader::getNextPuzzleIndex(int level) const {
  return gameState->getDifficultyIndex(level);
}

bool ResourceLoader::uploadScore() const {
  return uploadScoreFlag;
}

bool ResourceLoader::setUploadScore(bool value) {
  uploadScoreFlag = value;
  return value;
}

int ResourceLoader::getPuzzlesAvailable(int level) const {
  return gameState->getPuzzleCount(level);
}

void ResourceLoader::saveGameState() {
  saveGameState(*gameState);
}

void ResourceLoader::saveGameState(const PersistentGameState& state) {
  state.persist(CoreConstants::gameStateBase);
}

PersistentGameState& ResourceLoader::loadGameState() {
  PersistentGameState& state = PersistentGameState::getInstance();
  state.initialize(CoreConstants::gameStateBase);
  return state;
}

std::optional<QString> ResourceLoader::zeroPad(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  if (text->size() >= CHECKSUM_LENGTH) return text;
  return QString(CHECKSUM_LENGTH - text->size(), QChar('0')) + *text;
}

bool ResourceLoader::isValidGame(int length, const std::optional<QString>& text) {
  return text && text->size() == length;
}

bool ResourceLoader::isPlayablePuzzle(const QString& text) {
  if (text.size() != PUZZLE_CELLS) return false;
  // One bit per digit for each row, column and box.
  std::array<unsigned, 9> rows{}, columns{}, boxes{};
  for (int i = 0; i < PUZZLE_CELLS; ++i) {
    if (text[i] == QChar(' ')) continue;
    if (text[i] < QChar('1') || text[i] > QChar('9')) return false;
    const unsigned bit = 1u << (text[i].unicode() - '1');
    const int row = i / 9, column = i % 9, box = row / 3 * 3 + column / 3;
    if ((rows[row] | columns[column] | boxes[box]) & bit) return false;
    rows[row] |= bit;
    columns[column] |= bit;
    boxes[box] |= bit;
  }
  return true;
}

QString ResourceLoader::computeChecksum(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  uLong sum = adler32(0L, Z_NULL, 0);
  sum = adler32(sum, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size()));
  return QString::number(static_cast<quint32>(sum), 16);
}

bool ResourceLoader::gamePackExists(int level) {
  if (level < 0 || level > 3) return false;
  return QFileInfo(gameDB()[level]).isFile();
}

std::optional<QString> ResourceLoader::translatePuzzle(const std::optional<QString>& stored, int /*index*/) {
  if (!stored || stored->isEmpty()) return std::nullopt;
  QString digits(stored->size(), QChar(' '));
  for (qsizetype i = 0; i < stored->size(); ++i) {
    const QChar c = stored->at(i);
    if (c != QChar(' ')) digits[i] = QChar('0' + c.unicode() % 10);
  }
  return digits;
}

// The account file.

QString ResourceLoader::getUser() const {
  return user;
}

QString ResourceLoader::getPassword() const {
  return password;
}

const QHash<QString, QString>& ResourceLoader::getPasswords() const {
  return passwords;
}

void ResourceLoader::readPasswdFile() {
  QFile file(passwdFile);
  // A pipe would block the start-up and a device might never end. The file is
  // read in one go, so it needs no read buffer.
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
  // Room for the whole file when it is within the limit, and for one byte
  // more that tells whether it goes on. A file longer than its size says
  // (one that grew, or a system file) is read on up to the limit.
  const qint64 first = std::min<qint64>(file.size(), PASSWD_FILE_LIMIT) + 1;
  QByteArray bytes = file.read(first);
  if (bytes.size() == first && first <= PASSWD_FILE_LIMIT) bytes += file.read(PASSWD_FILE_LIMIT + 1 - first);
  if (bytes.size() > PASSWD_FILE_LIMIT) {
    // Far more than any account needs: keep the whole lines within the limit,
    // a line whose end is the first byte past it included.
    const bool lineEndsAtLimit = bytes.back() == '\n' || bytes.back() == '\r';
    bytes.truncate(PASSWD_FILE_LIMIT);
    if (!lineEndsAtLimit) bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    trace::failure("account file " + passwdFile.toStdString(),
                   QStringLiteral("longer than %1 bytes; the rest is ignored").arg(PASSWD_FILE_LIMIT));
  }
  const QString text = QString::fromLocal8Bit(bytes);
  // Lines may end in "\n", "\r" or "\r\n".
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  for (const QString& line : normalised.split(QChar('\n'))) {
    const qsizetype at = line.indexOf(CoreConstants::passwdSeparator);
    if (at < 0) continue;
    QString key = line.left(at);
    const QString value = line.mid(at + 1);
    if (key.startsWith(CoreConstants::defaultUserMarker)) {
      key.remove(0, 1);
      user = key;
      password = value;
      storedPassword = value;
    }
    passwords.insert(key, value);
  }
}

QString ResourceLoader::passwordDigest(const QString& password) {
  // The same bytes that the request hash takes of a password: ISO-8859-1, with
  // "?" for any character beyond it.
  return QString::fromLatin1(QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Md5).toHex());
}

void ResourceLoader::updatePasswdFile(const QString& newUser, const QString& newPassword) {
  QString name = newUser;
  name.remove(QChar('\r')).remove(QChar('\n'));  // one account, one line
  // A kept stored value is already the digest; hashing it again would lock the
  // player out after the next restart.
  const QString stored = isStoredDigest(newPassword) ? newPassword : passwordDigest(newPassword);
  const QByteArray line =
      (CoreConstants::defaultUserMarker + name + CoreConstants::passwdSeparator + stored + "\n")
          .toLocal8Bit();
  // It holds a password digest: readable by its owner only. A failed write
  // leaves the account remembered so far.
  if (const std::optional<QString> failure =
          safefile::replace(passwdFile, line, safefile::Access::Private).failure)
    trace::failure("account file " + passwdFile.toStdString(), "cannot be written: " + *failure);
}
