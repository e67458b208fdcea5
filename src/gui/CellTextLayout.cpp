#include "gui/CellTextLayout.h"

#include <QPainter>
#include <QTextLine>
#include <QtMath>
#include <map>
#include <utility>

CellTextLayout::CellTextLayout(const QString& text, const QFont& font) : layout(text, font) {
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  boundsWidth = line.isValid() ? qCeil(line.naturalTextWidth()) : 0;
  boundsHeight = line.isValid() ? qCeil(line.height()) : 0;
}

std::shared_ptr<const CellTextLayout> CellTextLayout::shared(const QString& text, const QFont& font) {
  // The cache only points at the layouts, so none outlives the cells, and with
  // them the application, that draw it. There are a few fonts and texts only.
  static std::map<std::pair<QFont, QString>, std::weak_ptr<const CellTextLayout>> cache;
  std::weak_ptr<const CellTextLayout>& slot = cache[{font, text}];
  if (std::shared_ptr<const CellTextLayout> layout = slot.lock()) return layout;
  auto layout = std::make_shared<const CellTextLayout>(text, font);
  slot = layout;
  return layout;
}

void CellTextLayout::draw(QPainter& painter, int x, int y) const {
  layout.draw(&painter, QPointF(x, y));
}
