#include "gui/Board3x3.h"

#include <QGridLayout>
#include <QPalette>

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
