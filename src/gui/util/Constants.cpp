#include "gui/util/Constants.h"

#include <QByteArray>

namespace {
QString setting(const char* variable, const char* builtIn) {
  const QByteArray value = qgetenv(variable);
  return value.isEmpty() ? QString::fromUtf8(builtIn) : QString::fromUtf8(value);
}

QString withoutTrailingSlashes(QString site) {
  while (site.endsWith('/')) site.chop(1);
  return site;
}
}  // namespace

int Constants::puzzleLength() {
  return static_cast<int>(DEFAULT_GAME_RECORD.toUtf8().size());
}

const QString& Constants::gameSiteName() {
  static const QString site = withoutTrailingSlashes(setting("PIPWICK_SITE", PIPWICK_DEFAULT_SITE));
  return site;
}

QString Constants::gameDownloadURL() {
  return gameSiteName() + QStringLiteral("/challenge/");
}
QString Constants::gameScoreURL() {
  return gameSiteName() + QStringLiteral("/uploadscore/");
}
QString Constants::gameScoreboardURL() {
  return gameSiteName() + QStringLiteral("/scoreboard/");
}
QString Constants::gameWebHelpURL() {
  return gameSiteName() + QStringLiteral("/help/");
}
QString Constants::gameWebBannerURL() {
  return gameSiteName() + QStringLiteral("/embedads/");
}

const QString& Constants::hkey() {
  static const QString key = setting("PIPWICK_REQUEST_KEY", PIPWICK_DEFAULT_REQUEST_KEY);
  return key;
}

const QFont& Constants::cell_large_font() {
  static const QFont font = getFont(42);
  return font;
}

const QFont& Constants::choice_font() {
  static const QFont font = getFont(10);
  return font;
}

const QFont& Constants::timer_font() {
  static const QFont font = getFont(11);
  return font;
}

const QFont& Constants::score_font() {
  static const QFont font = getFont(11);
  return font;
}

const QFont& Constants::title_font() {
  static const QFont font = getFont(42);
  return font;
}

const QFont& Constants::score_header_font() {
  static const QFont font = getFont(14);
  return font;
}

QFont Constants::getFont(int size) {
  return getFont(size, BOLD, QStringLiteral("Arial"));
}

QFont Constants::getFont(int size, int style, const QString& family) {
  QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
  font.setPointSize(size);
  font.setBold(style & BOLD);
  font.setItalic(style & ITALIC);
  return font;
}

print::GridColumn Constants::getDefaultColumn() {
  return print::GridColumn{print::HAlign::Left, print::GridColumn::DEFAULT_SIZE, 1};
}
