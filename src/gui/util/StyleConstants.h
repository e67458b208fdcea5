#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

// The sizes, colours and fonts that the windows and the printed pages share.
// They need only Qt Gui, so the print kit can use them without the widgets;
// gui/util/Constants.h joins them to the plain values.
class StyleConstants {
 public:
  StyleConstants() = delete;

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
};
