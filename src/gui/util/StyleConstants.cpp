/*
 * Builds each shared font on the first call of its accessor and returns a reference to that one
 * static object. The accessors use the one-argument getFont, which forwards to the overload that
 * reads the style bits.
 */
#include "gui/util/StyleConstants.h"

const QFont& StyleConstants::cell_large_font() {
  static const QFont font = getFont(42);
  return font;
}

const QFont& StyleConstants::choice_font() {
  static const QFont font = getFont(10);
  return font;
}

const QFont& StyleConstants::timer_font() {
  static const QFont font = getFont(11);
  return font;
}

const QFont& StyleConstants::score_font() {
  static const QFont font = getFont(11);
  return font;
}

const QFont& StyleConstants::title_font() {
  static const QFont font = getFont(42);
  return font;
}

const QFont& StyleConstants::score_header_font() {
  static const QFont font = getFont(14);
  return font;
}

QFont StyleConstants::getFont(int size) {
  return getFont(size, BOLD, QStringLiteral("Arial"));
}

QFont StyleConstants::getFont(int size, int style, const QString& family) {
  QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
  font.setPointSize(size);
  // The bits combine: 3 gives bold and italic, 0 clears both.
  font.setBold(style & BOLD);
  font.setItalic(style & ITALIC);
  return font;
}
