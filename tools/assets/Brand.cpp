#include "Brand.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include "Art.h"

namespace art {
namespace {

constexpr int splashWidth = 480;
constexpr int splashHeight = 300;
// The notice label covers the bottom; it is about 20 pixels tall.
constexpr int noticeStrip = 34;

// Boxes as they look in play: clues, pencilled blanks and open cells.
const QString splashBox = QStringLiteral("5.3.7.6 9");
const QString logoBox = QStringLiteral("53 6 9 8 ");

void faintGrid(QPainter& p, const QRectF& area, qreal cell) {
  // Every third line is stronger, as the box lines of a board are.
  const auto pen = [](int i) { return QPen(QColor(255, 255, 255, i % 3 ? 14 : 30), i % 3 ? 1.0 : 2.0); };
  p.save();
  p.setClipRect(area);
  for (int i = 0; i * cell <= area.width(); ++i) {
    p.setPen(pen(i));
    p.drawLine(QPointF(area.left() + i * cell, area.top()), QPointF(area.left() + i * cell, area.bottom()));
  }
  for (int i = 0; i * cell <= area.height(); ++i) {
    p.setPen(pen(i));
    p.drawLine(QPointF(area.left(), area.top() + i * cell), QPointF(area.right(), area.top() + i * cell));
  }
  p.restore();
}

}  // namespace

QImage drawSplash() {
  QImage image = canvas(splashWidth, splashHeight);
  QPainter p(&image);
  prepare(p);

  const QRectF whole(0, 0, splashWidth, splashHeight);
  QRadialGradient glow(QPointF(150, 120), 360);
  glow.setColorAt(0, QColor(36, 36, 150));
  glow.setColorAt(1, navy);
  p.fillRect(whole, glow);
  faintGrid(p, whole.adjusted(0, 0, 0, -noticeStrip), 22);

  // The motif: one box of the board, turned a little and lifted off the page.
  const QRectF box(-84, -84, 168, 168);
  p.save();
  p.translate(128, 132);
  p.rotate(-7);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 40, 110));
  p.drawRoundedRect(box.translated(6, 8).adjusted(-4, -4, 4, 4), 6, 6);
  p.setBrush(navy);
  p.setPen(QPen(lilac, 2));
  p.drawRoundedRect(box.adjusted(-5, -5, 5, 5), 5, 5);
  drawBox(p, box, splashBox);
  p.restore();

  // The name.
  p.setPen(white);
  p.setFont(sans(54));
  p.drawText(QRectF(236, 62, 236, 64), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pipwick"));
  p.setPen(lightBlue);
  p.setFont(sans(44));
  p.drawText(QRectF(238, 118, 236, 54), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sudoku"));
  drawPips(p, QPointF(240 + (4 * 14 + 3 * 8) / 2.0, 196), 14, 8, 4, 4, lilac, lilac);

  // The strip under the notice.
  p.fillRect(QRectF(0, splashHeight - noticeStrip, splashWidth, noticeStrip), navy);
  p.setPen(QPen(lilac, 1));
  p.drawLine(QPointF(0, splashHeight - noticeStrip + 0.5),
             QPointF(splashWidth, splashHeight - noticeStrip + 0.5));
  p.end();
  return image;
}

QImage drawLogo() {
  QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(white);
  QPainter p(&image);
  prepare(p);

  const QRectF frame(6, 6, 88, 88);
  p.setPen(Qt::NoPen);
  p.setBrush(navy);
  p.drawRoundedRect(frame, 4, 4);
  drawBox(p, frame.adjusted(4, 4, -4, -4), logoBox);

  // The name as one block: the second word spaced out to the first word's width.
  const QString first = QStringLiteral("Pipwick");
  const QString second = QStringLiteral("Sudoku");
  const QFont large = sans(58);
  QFont small = sans(43);
  const qreal wide = QFontMetricsF(large).boundingRect(first).width();
  const qreal narrow = QFontMetricsF(small).boundingRect(second).width();
  small.setLetterSpacing(QFont::AbsoluteSpacing, (wide - narrow) / (second.size() - 1));
  p.setPen(navy);
  p.setFont(large);
  p.drawText(QRectF(108, 0, 292, 62), Qt::AlignLeft | Qt::AlignVCenter, first);
  p.setPen(purple);
  p.setFont(small);
  p.drawText(QRectF(110, 56, 290, 42), Qt::AlignLeft | Qt::AlignVCenter, second);
  p.end();
  return image;
}

}  // namespace art
