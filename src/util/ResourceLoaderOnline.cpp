#include "util/ResourceLoader.h"

// Placeholder until the online services are built.
std::optional<QString> ResourceLoader::downloadChallengePuzzle(int level, const QString& newUser,
                                                               const QString& newPassword) {
  setUploadScore(true);
  user = newUser;
  password = newPassword;
  return downloadChallengePuzzle(level);
}
std::optional<QString> ResourceLoader::downloadChallengePuzzle(int) {
  return QString();
}
std::optional<QString> ResourceLoader::loadPuzzle(const QString&) {
  return std::nullopt;
}
QString ResourceLoader::uploadChallengePuzzleScore(int, int) {
  return QStringLiteral("FAILED_TO_SCORE");
}
bool ResourceLoader::bannerAdAvailable() {
  return false;
}
