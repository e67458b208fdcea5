/*
 * Sets the colours on a copy of the widget's palette, so roles not touched here keep theirs.
 */
#include "gui/util/Background.h"

#include <QPalette>
#include <QWidget>

void fillBackground(QWidget& widget, const QColor& background, std::optional<QColor> text) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, background);
  if (text) palette.setColor(QPalette::WindowText, *text);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}
