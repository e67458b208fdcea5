#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "gui/CellTextLayout.h"

class QPainter;
class QWidget;

// What the candidate and the clue cell share: their fonts at each level, the
// picture that may stand for a digit, and the start of every paint.
class CellLook {
 public:
  CellLook() = delete;

  // The level of the box that holds `cell`; a cell outside a box looks as at Easy.
  static int levelOf(const QWidget& cell);
  // The candidates' font, and the large font of placed values and clues.
  static QFont smallFont(int level);
  static QFont largeFont(int level);
  // `text` laid out in `font`, shared with the other cells of the board that
  // holds `cell`; laid out for `cell` alone outside a board.
  static std::shared_ptr<const CellTextLayout> textLayout(const QWidget& cell, const QString& text,
                                                          const QFont& font);
  // The picture file shown in place of the digit `value`.
  static QString picturePath(const QString& value);
  // Antialiases the painter, and takes the cell's drawing size at its first paint only.
  static void beginPaint(QPainter& painter, const QWidget& cell, int& w, int& h);
};
