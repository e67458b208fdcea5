#include "gui/Board3x3.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPalette>
#include <memory>

#include "gui/util/Background.h"
#include "gui/util/Constants.h"

Board3x3::Board3x3(QWidget* parent, int row, int col, int level)
    : QWidget(parent), row(row), col(col), difficulty(level), layout(new QGridLayout(this)) {
  layout->setSpacing(1);
  layout->setContentsMargins(0, 0, 0, 0);
  // The box is exactly as big as its cells and gaps, whatever its parent offers.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  fillBackground(*this, Constants::board3x3_background);
}

void Board3x3::addCell(QWidget* cell) {
  layout->addWidget(cell, cellCount / COLUMNS, cellCount % COLUMNS);
  ++cellCount;
}

void Board3x3::replaceCell(QWidget* from, QWidget* to) {
  // One cell to a slot: with two, the grid would space its rows and columns
  // by the hidden one. Hidden first, so the slot never shows two; shown once
  // it is in the layout, so it comes up in its place.
  from->hide();
  // The layout hands back the item that held `from`, which is done with.
  const std::unique_ptr<QLayoutItem> done(layout->replaceWidget(from, to));
  to->show();
  // Showing asks for a later redraw of the cell. Taken now, it joins the
  // board's one paint, even when something repaints the window before the
  // event loop's next turn, as a clicked button does.
  QCoreApplication::sendPostedEvents(to, QEvent::UpdateLater);
}
