#pragma once

#include <QString>
#include <array>

// The plain values that several parts of the game share: levels, command ids,
// the data files, the record frame and the maker's web server. They need only
// Qt Core, so the game's core can use them; gui/util/Constants.h adds the
// colours and fonts.
class CoreConstants {
 public:
  CoreConstants() = delete;

  // Difficulty levels.
  static constexpr int GAME_EASY = 0;
  static constexpr int GAME_MEDIUM = 1;
  static constexpr int GAME_HARD = 2;
  static constexpr int GAME_FIENDISH = 3;
  static constexpr int GAME_NONE = -1;
  static inline const std::array<QString, 4> GAME_DIFFICULTY = {
      QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard"), QStringLiteral("Fiendish")};

  // Command ids of the button bar.
  static constexpr int MENU_USER_GAME = 10;
  static constexpr int MENU_DOWNLOAD = 30;
  static constexpr int MENU_UPDATE = 40;
  static constexpr int MENU_PRINT = 50;
  static constexpr int MENU_HELP = 100;
  static constexpr int MENU_EXIT = 110;

  // The data folder and its files, relative to the working directory.
  static inline const QString gameStore = QStringLiteral("games/");
  static inline const QString gameStorePrefix = QStringLiteral("gameRAF");
  static inline const QString gameStateBase = QStringLiteral("games/gameState");
  static inline const QString passwdFile = QStringLiteral("ident");
  static inline const QString passwdSeparator = QStringLiteral(":");
  static inline const QString defaultUserMarker = QStringLiteral("*");
  static inline const QString bannerAdFile = QStringLiteral("currentAd");

  // The frame of a puzzle record.
  static inline const QString puzzleStart = QStringLiteral("^");
  static inline const QString puzzleEnd = QStringLiteral("$");
  static inline const QString DEFAULT_GAME_RECORD = QStringLiteral("^") + QString(81, QChar(' ')) +
                                                    QStringLiteral("#") + QString(8, QChar(' ')) +
                                                    QStringLiteral("$");
  static int puzzleLength();

  // Images among the program's own resources.
  static inline const QString splashscreen = QStringLiteral("/SplashScreen.png");
  static inline const QString logo = QStringLiteral("/Logo.png");

  static inline const QString defaultEncoding = QStringLiteral("UTF-8");

  // The maker's web server. The site and the key are settings: built in at
  // configure time, overridden by PIPWICK_SITE and PIPWICK_REQUEST_KEY.
  static const QString& gameSiteName();
  static QString gameDownloadURL();
  static QString gameScoreURL();
  static QString gameScoreboardURL();
  static QString gameWebHelpURL();
  static QString gameWebBannerURL();
  static const QString& hkey();
};
