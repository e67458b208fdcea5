#include "gui/NumberPanel2D.h"

#include <QPainter>
#include <QPalette>

#include "gui/Board3x3.h"
#include "gui/util/Background.h"
#include "gui/util/Constants.h"

NumberPanel2D::NumberPanel2D(QWidget* parent, int row, int col, const QString& value)
    : QWidget(parent), row_(row), col_(col), value_(value), font(Constants::cell_large_font()) {
  if (const auto* box = qobject_cast<const Board3x3*>(parent);
      box && box->difficulty == Constants::GAME_FIENDISH)
    font = Constants::getFont(42, Constants::NORMAL, QStringLiteral("Japanese"));

  fillBackground(*this, Constants::cell_background, Constants::cell_foreground);

  text = std::make_unique<CellTextLayout>(value_, font);
  sw = text->width();
  sh = text->height();
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

NumberPanel2D::NumberPanel2D(QWidget* parent, int row, int col, int value)
    : NumberPanel2D(parent, row, col, QString::number(value)) {}

void NumberPanel2D::loadImage() {
  QPixmap picture(QStringLiteral("images/tumble-marble/") + value_ + QStringLiteral(".jpg"));
  if (!picture.isNull()) image = std::move(picture);
  update();
}

void NumberPanel2D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (w == 0) w = width();
  if (h == 0) h = height();
  if (image) {
    painter.drawPixmap(0, 0, *image);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  const QPoint at = textPosition(w, h, sw, sh);
  text->draw(painter, at.x(), at.y());
}
