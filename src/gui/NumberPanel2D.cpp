/*
 * Draws one clue cell from a text layout prepared in advance, or from a picture when one is
 * loaded. The constructor and setValue() renew value, font, layout and text size together, and
 * paintEvent() relies on these agreeing.
 */
#include "gui/NumberPanel2D.h"

#include <QPainter>
#include <QPalette>

#include "gui/CellLook.h"
#include "gui/util/Background.h"
#include "gui/util/Constants.h"

NumberPanel2D::NumberPanel2D(QWidget* parent, int row, int col, const QString& value)
    : QWidget(parent),
      row_(row),
      col_(col),
      value_(value),
      font(CellLook::largeFont(CellLook::levelOf(*this))) {
  fillBackground(*this, Constants::cell_background, Constants::cell_foreground);

  text = CellLook::textLayout(*this, value_, font);
  sw = text->width();
  sh = text->height();
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NumberPanel2D::setValue(const QString& value) {
  QFont levelFont = CellLook::largeFont(CellLook::levelOf(*this));
  // Only a cell whose look changes is drawn again.
  const bool same = value == value_ && levelFont == font && !image;
  // The comparison above needs the old value and font, so they are overwritten only now. The
  // layout follows, as it is built from both.
  value_ = value;
  font = std::move(levelFont);
  text = CellLook::textLayout(*this, value_, font);
  sw = text->width();
  sh = text->height();
  image.reset();
  if (palette().color(QPalette::Window) != Constants::cell_background)
    fillBackground(*this, Constants::cell_background, Constants::cell_foreground);
  if (!same) update();
}

NumberPanel2D::NumberPanel2D(QWidget* parent, int row, int col, int value)
    : NumberPanel2D(parent, row, col, QString::number(value)) {}

// A picture that cannot be read leaves `image` untouched, so a cell showing its digit goes on
// showing it.
void NumberPanel2D::loadImage() {
  QPixmap picture(CellLook::picturePath(value_));
  if (!picture.isNull()) image = std::move(picture);
  update();
}

void NumberPanel2D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CellLook::beginPaint(painter, *this, w, h);
  if (image) {
    painter.drawPixmap(0, 0, *image);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  // The text size was measured with the layout: a 20 x 30 text in a 64 x 64 cell starts at (22,
  // 17).
  const QPoint at = textPosition(w, h, sw, sh);
  text->draw(painter, at.x(), at.y());
}
