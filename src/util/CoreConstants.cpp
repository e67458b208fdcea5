/*
 * Reads the web site and the request key from the environment, or else from the built-in defaults,
 * once on first use, and forms each page address by appending a path to the site.
 */
#include "util/CoreConstants.h"

#include <QByteArray>

namespace {
QString setting(const char* variable, const char* builtIn) {
  const QByteArray value = qgetenv(variable);
  // A variable set to an empty string counts as unset.
  return value.isEmpty() ? QString::fromUtf8(builtIn) : QString::fromUtf8(value);
}

// The appended paths bring their own leading slash, so "host//" is cut to "host" first.
QString withoutTrailingSlashes(QString site) {
  while (site.endsWith('/')) site.chop(1);
  return site;
}
}  // namespace

// 1 + 81 + 1 + 8 + 1 = 92 bytes.
int CoreConstants::puzzleLength() {
  return static_cast<int>(DEFAULT_GAME_RECORD.toUtf8().size());
}

const QString& CoreConstants::gameSiteName() {
  static const QString site = withoutTrailingSlashes(setting("PIPWICK_SITE", PIPWICK_DEFAULT_SITE));
  return site;
}

QString CoreConstants::gameDownloadURL() {
  return gameSiteName() + QStringLiteral("/challenge/");
}
QString CoreConstants::gameScoreURL() {
  return gameSiteName() + QStringLiteral("/uploadscore/");
}
QString CoreConstants::gameScoreboardURL() {
  return gameSiteName() + QStringLiteral("/scoreboard/");
}
QString CoreConstants::gameWebHelpURL() {
  return gameSiteName() + QStringLiteral("/help/");
}
QString CoreConstants::gameWebBannerURL() {
  return gameSiteName() + QStringLiteral("/embedads/");
}

const QString& CoreConstants::hkey() {
  static const QString key = setting("PIPWICK_REQUEST_KEY", PIPWICK_DEFAULT_REQUEST_KEY);
  return key;
}
