#pragma once

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "gui/CellTextLayout.h"

// A clue cell: the given digit, centred, large, in the clue colour. It has no
// mouse handling; the board view only tints its background.
class NumberPanel2D : public QWidget {
  Q_OBJECT

 public:
  static constexpr int SIDE = 64;

  NumberPanel2D(QWidget* parent, int row, int col, const QString& value);
  NumberPanel2D(QWidget* parent, int row, int col, int value);

  // Shows `value` as a clue cell just made in its box for a new game would:
  // in the box's level font, untinted, without a picture.
  void setValue(const QString& value);

  // Shows the picture "images/tumble-marble/<value>.jpg" instead of the digit.
  void loadImage();

  int row() const { return row_; }
  int col() const { return col_; }
  const QString& value() const { return value_; }
  const QFont& digitFont() const { return font; }
  int textWidth() const { return sw; }
  int textHeight() const { return sh; }

  // Top-left corner of a text of sw x sh centred in a w x h cell.
  static QPoint textPosition(int w, int h, int sw, int sh) { return {(w - sw) / 2, (h - sh) / 2}; }

  QSize sizeHint() const override { return {SIDE, SIDE}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int row_;
  int col_;
  QString value_;
  int sw = 0;
  int sh = 0;
  int w = 0;
  int h = 0;
  std::optional<QPixmap> image;
  QFont font;
  std::shared_ptr<const CellTextLayout> text;
};
