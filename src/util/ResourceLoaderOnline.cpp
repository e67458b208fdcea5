// The loader's online side: the challenge download and the score upload.

#include <QFile>
#include <iostream>

#include "util/CommsHash.h"
#include "util/CoreConstants.h"
#include "util/FileDownload.h"
#include "util/ResourceLoader.h"

namespace {

const QString FAILED_TO_SCORE = QStringLiteral("FAILED_TO_SCORE");

// Drops every leading and trailing character up to U+0020, controls included.
QString trimmedBody(const std::optional<QString>& body) {
  if (!body) return {};
  const QString& text = *body;
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

// Server text as it may go to a terminal: control characters become "?".
std::string printable(QString text) {
  for (QChar& c : text)
    if (c.category() == QChar::Other_Control) c = QChar('?');
  return text.toStdString();
}

bool isHexDigest(const QString& value) {
  if (value.size() != 32) return false;
  for (const QChar c : value)
    if (!((c >= QChar('0') && c <= QChar('9')) || (c >= QChar('a') && c <= QChar('f')))) return false;
  return true;
}

}  // namespace

bool ResourceLoader::isStoredDigest(const QString& value) const {
  return !storedPassword.isEmpty() && value == storedPassword && isHexDigest(storedPassword);
}

ResourceLoader::ChallengeReply ResourceLoader::requestChallenge(int level, const QString& forUser,
                                                                const QString& forPassword) {
  const QString levelText = QString::number(level);
  // A kept stored value already is the password's digest.
  const QString passwordHash =
      isStoredDigest(forPassword) ? forPassword : CommsHash::runPassword(forPassword);
  const QString login = forUser + QChar('|') + levelText + QChar('|') + passwordHash;
  const FileDownload::QueryTable query = {
      {QStringLiteral("uniqueid"), forUser},
      {QStringLiteral("passwd"), CommsHash::run(login, CoreConstants::hkey())},
      {QStringLiteral("game_level"), levelText},
  };
  const QString reply = trimmedBody(FileDownload::downloadString(CoreConstants::gameDownloadURL(), query));
  if (reply.contains(ERROR_MARKER) || reply.size() != CoreConstants::puzzleLength()) return {reply, false};
  const std::optional<QString> puzzle = loadPuzzle(reply);
  // A checksum only proves the record came as it was sent. Cells that are not
  // digits and blanks, or a digit twice in a row, column or box, make a game
  // no one can solve: refused like a damaged record.
  if (!puzzle || !isPlayablePuzzle(*puzzle)) return {std::nullopt, false};
  return {puzzle, true};
}

std::optional<QString> ResourceLoader::downloadChallengePuzzle(int level, const QString& newUser,
                                                               const QString& newPassword) {
  // Only a game that will start on the board becomes the challenge game, so a
  // failed download never turns the game already on the board into one.
  ChallengeReply reply = requestChallenge(level, newUser, newPassword);
  challengeGame = reply.game;
  if (reply.game) {
    setUploadScore(true);
    currentGame = 0;
    user = newUser;
    password = newPassword;
  }
  return std::move(reply.result);
}

std::optional<QString> ResourceLoader::downloadChallengePuzzle(int level) {
  ChallengeReply reply = requestChallenge(level, user, password);
  challengeGame = reply.game;
  if (reply.game) currentGame = 0;
  return std::move(reply.result);
}

std::optional<QString> ResourceLoader::loadPuzzle(const QString& record) {
  if (!record.startsWith(CoreConstants::puzzleStart) || !record.endsWith(CoreConstants::puzzleEnd))
    return std::nullopt;
  const QString puzzle = record.mid(1, PUZZLE_CELLS);
  const QString tail = record.mid(CHECKSUM_AT);
  std::cout << "Puzzle: " << printable(puzzle) << '\n' << "checkSum: " << printable(tail) << std::endl;
  const QString stored = tail.isEmpty() ? tail : tail.chopped(1);
  if (!stored.startsWith(*zeroPad(computeChecksum(puzzle)))) return std::nullopt;
  return puzzle;
}

QString ResourceLoader::uploadChallengePuzzleScore(int level, int score) {
  const QString levelText = QString::number(level);
  const QString scoreText = QString::number(score);
  const QString stamp =
      CommsHash::run(user + QChar('|') + levelText + QChar('|') + scoreText, CoreConstants::hkey());
  const FileDownload::QueryTable query = {
      {QStringLiteral("uniqueid"), user},
      {QStringLiteral("passwd"), password},
      {QStringLiteral("game_level"), levelText},
      {QStringLiteral("score"), scoreText},
      {QStringLiteral("ts"), stamp},
      {QStringLiteral("gameid"), QString::number(currentGame)},
  };
  const std::optional<QString> body = FileDownload::downloadString(CoreConstants::gameScoreURL(), query);
  if (!body) return FAILED_TO_SCORE;
  return trimmedBody(body);
}

bool ResourceLoader::bannerAdAvailable() {
  if (QFile::exists(bannerAdFile)) QFile::remove(bannerAdFile);
  FileDownload::downloadFile(CoreConstants::gameWebBannerURL(), bannerAdFile, {});
  return QFile::exists(bannerAdFile);
}
