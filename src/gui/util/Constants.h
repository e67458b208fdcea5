#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <array>

#include "gui/util/print/GridColumn.h"

// The values that several parts of the game share. Colours and sizes are plain
// values; the shared fonts are made at first use and live for the process.
class Constants {
 public:
  Constants() = delete;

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

  // Sizes in pixels.
  static constexpr int cell_side = 60;
  static constexpr int choice_label_side = 60;
  static constexpr int border_width = 1;
  static constexpr int board3x3_side = 182;
  static constexpr int board9x9_side = 546;
  static constexpr int board2x2_side = 122;
  static constexpr int board4x4_side = 244;
  static inline const QSize cell_preferred_size{cell_side, cell_side};
  static inline const QSize board3x3_preferred_size{board3x3_side, board3x3_side};
  static inline const QSize board9x9_preferred_size{board9x9_side, board9x9_side};
  static inline const QSize gameboard_preferred_size{board9x9_side, board9x9_side};
  static inline const QSize board2x2_preferred_size{board2x2_side, board2x2_side};
  static inline const QSize board4x4_preferred_size{board4x4_side, board4x4_side};

  // Colours.
  static inline const QColor panel_background{220, 220, 220};
  static inline const QColor border_highlight{145, 145, 255};
  static inline const QColor border_shadow{0, 0, 128};
  static inline const QColor cell_background{255, 255, 255};
  static inline const QColor cell_foreground{75, 63, 131};
  static inline const QColor& choice_cell_background = cell_background;
  static inline const QColor choice_cell_highlight{164, 164, 255};
  static inline const QColor choice_highlight{255, 255, 255};
  static inline const QColor choice_text_active{85, 85, 85};
  static inline const QColor& choice_text_inactive = cell_background;
  static inline const QColor choice_text_disabled{250, 250, 250};
  static inline const QColor board3x3_background{200, 200, 255};
  static inline const QColor board2x2_background{200, 200, 255};
  static inline const QColor board4x4_background{0, 0, 101};
  static inline const QColor board9x9_background{0, 0, 101};
  static inline const QColor game_background{255, 255, 255};
  static inline const QColor dialog_background{160, 160, 209};

  // Font styles, as bits.
  static constexpr int NORMAL = 0;
  static constexpr int BOLD = 1;
  static constexpr int ITALIC = 2;

  // The shared fonts, all bold Arial.
  static const QFont& cell_large_font();
  static const QFont& choice_font();
  static const QFont& timer_font();
  static const QFont& score_font();
  static const QFont& title_font();
  static const QFont& score_header_font();

  // A new bold Arial font of that many points.
  static QFont getFont(int size);
  // A new font; an empty family becomes "Arial".
  static QFont getFont(int size, int style, const QString& family);
  static QColor getColor(int red, int green, int blue) { return QColor(red, green, blue); }

  // Left-aligned, default size, weight 1.
  static print::GridColumn getDefaultColumn();
};
