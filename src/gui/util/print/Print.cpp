/*
 * Measures and paints the basic prints and the aligning wrapper. A caller first asks size() for
 * the extent within a room, then hands paint() a rectangle of that size; neither changes the
 * print, so both can be repeated. A text print converts its font once, on construction, so that
 * measuring and painting use the same metrics. Placement goes through placed(), which text uses
 * for its horizontal alignment and AlignPrint for both axes.
 */
#include "gui/util/print/Print.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRectF>
#include <cmath>

namespace print {

namespace {
// The painter works in points, so a font sized in points would be scaled twice;
// a font of as many pixels as it has points measures and paints the same on
// every device. Hinting would tie its metrics to one resolution.
QFont inPoints(const QFont& description) {
  QFont font(description);
  // pointSizeF() is -1 for a font set in pixels; its pixel size is then taken as the number of
  // points. Rounding makes 10.5 points 11 pixels, and the floor of 1 keeps a tiny font valid for
  // setPixelSize().
  const qreal points = description.pointSizeF() > 0 ? description.pointSizeF() : description.pixelSize();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// With inner 40 and outer 100, centre gives 30, end gives 60 and neither gives 0. An inner larger
// than outer gives a negative offset, so it sticks out before the start.
qreal alignedOffset(qreal inner, qreal outer, bool centre, bool end) {
  if (centre) return (outer - inner) / 2;
  if (end) return outer - inner;
  return 0;
}
}  // namespace

// The default for a single-part print: the run ends at 1 even when the print is larger than the
// room, which keeps the promise of at least one part.
Slice Print::slice(int, const QSizeF& room) const {
  return {1, size(room)};
}

void Print::paintSlice(QPainter& painter, const QRectF& rect, int, int) const {
  paint(painter, rect);
}

QFont defaultFont() {
  QFont font(QGuiApplication::font().family());
  font.setPointSize(12);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

QPointF placed(const QSizeF& inner, const QRectF& outer, HAlign horizontal, VAlign vertical) {
  return {outer.x() + alignedOffset(inner.width(), outer.width(), horizontal == HAlign::Center,
                                    horizontal == HAlign::Right),
          outer.y() + alignedOffset(inner.height(), outer.height(), vertical == VAlign::Center,
                                    vertical == VAlign::Bottom)};
}

TextPrint::TextPrint(QString text, const QFont& font, QColor color, HAlign align)
    : text_(std::move(text)), font_(inPoints(font)), color_(color), align_(align) {}

QSizeF TextPrint::size(const QSizeF&) const {
  const QFontMetricsF metrics(font_);
  return {metrics.horizontalAdvance(text_), metrics.height()};
}

void TextPrint::paint(QPainter& painter, const QRectF& rect) const {
  const QFontMetricsF metrics(font_);
  const QSizeF own(metrics.horizontalAdvance(text_), metrics.height());
  const QPointF at = placed(own, rect, align_, VAlign::Top);
  painter.setFont(font_);
  painter.setPen(color_);
  // drawText() takes a point on the baseline, not the top of the line, hence the added ascent.
  painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text_);
}

LinePrint::LinePrint(qreal thickness, QColor color) : thickness_(thickness), color_(color) {}

QSizeF LinePrint::size(const QSizeF& room) const {
  // An infinite width cannot be filled, so the rule then measures only as wide as it is thick.
  return {std::isfinite(room.width()) ? room.width() : thickness_, thickness_};
}

void LinePrint::paint(QPainter& painter, const QRectF& rect) const {
  painter.fillRect(QRectF(rect.x(), rect.y(), rect.width(), thickness_), color_);
}

ImagePrint::ImagePrint(QImage image, qreal dpiX, qreal dpiY)
    : image_(std::move(image)), dpiX_(dpiX), dpiY_(dpiY) {}

QSizeF ImagePrint::size(const QSizeF&) const {
  // 300 pixels at 150 dpi take 300 * 72 / 150 = 144 points.
  return {image_.width() * 72.0 / dpiX_, image_.height() * 72.0 / dpiY_};
}

void ImagePrint::paint(QPainter& painter, const QRectF& rect) const {
  painter.drawImage(QRectF(rect.topLeft(), size(rect.size())), image_);
}

AlignPrint::AlignPrint(std::shared_ptr<const Print> target, HAlign horizontal, VAlign vertical)
    : target_(std::move(target)), horizontal_(horizontal), vertical_(vertical) {}

QSizeF AlignPrint::size(const QSizeF& room) const {
  const QSizeF own = target_->size(room);
  // A side that is UNBOUNDED falls back to the target's own extent, so infinity never reaches the
  // result: a 50 x 12 target in a room 200 wide and unbounded in height takes 200 x 12.
  return {std::isfinite(room.width()) ? std::max(room.width(), own.width()) : own.width(),
          std::isfinite(room.height()) ? std::max(room.height(), own.height()) : own.height()};
}

void AlignPrint::paint(QPainter& painter, const QRectF& rect) const {
  // The target is measured again in the final rectangle and painted at its own size, not stretched
  // over the whole room.
  const QSizeF own = target_->size(rect.size());
  target_->paint(painter, QRectF(placed(own, rect, horizontal_, vertical_), own));
}

}  // namespace print
