#include "Pointer.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include "Art.h"

namespace art {

QImage drawPointer() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  prepare(p);

  // A slim arrow; the white rim keeps it visible on the white cells and on
  // the navy frame alike.
  const QPolygonF arrow{{0.0, 0.0},   {0.0, 23.0}, {5.8, 17.8}, {9.6, 26.6},
                        {13.4, 25.0}, {9.7, 16.4}, {17.2, 16.4}};
  QPainterPath path;
  path.addPolygon(arrow);
  path.closeSubpath();

  p.translate(1.0, 1.0);
  QLinearGradient fill(QPointF(0, 0), QPointF(12, 24));
  fill.setColorAt(0, purple);
  fill.setColorAt(1, navy);
  p.setPen(QPen(white, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(fill);
  p.drawPath(path);
  p.end();
  return image;
}

}  // namespace art
