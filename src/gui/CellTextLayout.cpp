#include "gui/CellTextLayout.h"

#include <QPainter>
#include <QTextLine>
#include <QtMath>

CellTextLayout::CellTextLayout(const QString& text, const QFont& font) : layout(text, font) {
  layout.setCacheEnabled(true);
  layOut();
}

void CellTextLayout::setText(const QString& text) {
  if (text == layout.text()) return;
  layout.setText(text);
  layOut();
}

void CellTextLayout::layOut() {
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  boundsWidth = line.isValid() ? qCeil(line.naturalTextWidth()) : 0;
  boundsHeight = line.isValid() ? qCeil(line.height()) : 0;
}

void CellTextLayout::draw(QPainter& painter, int x, int y) const {
  layout.draw(&painter, QPointF(x, y));
}
