/*
 * Lays a text out once, at construction, so that painting only draws the finished line, and lets a
 * shelf hand one layout to callers with equal font and text.
 */
#include "gui/CellTextLayout.h"

#include <QPainter>
#include <QTextLine>
#include <QtMath>

CellTextLayout::CellTextLayout(const QString& text, const QFont& font) : layout(text, font) {
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  boundsWidth = line.isValid() ? qCeil(line.naturalTextWidth()) : 0;
  boundsHeight = line.isValid() ? qCeil(line.height()) : 0;
}

std::shared_ptr<const CellTextLayout> CellTextLayout::Shelf::get(const QString& text, const QFont& font) {
  // A new key gets a null pointer here, and the reference lets the next line fill that entry in
  // place.
  std::shared_ptr<const CellTextLayout>& layout = layouts[{font, text}];
  if (!layout) layout = std::make_shared<const CellTextLayout>(text, font);
  return layout;
}

void CellTextLayout::draw(QPainter& painter, int x, int y) const {
  layout.draw(&painter, QPointF(x, y));
}
