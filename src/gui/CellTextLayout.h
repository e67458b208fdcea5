#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

// One line of text in one font, measured by its layout bounds and drawn with
// the top-left corner of those bounds at a given point, in the painter's pen.
class CellTextLayout {
 public:
  CellTextLayout(const QString& text, const QFont& font);
  CellTextLayout(const CellTextLayout&) = delete;
  CellTextLayout& operator=(const CellTextLayout&) = delete;

  void setText(const QString& text);
  QString text() const { return layout.text(); }

  // Bounds in whole pixels: the advance of the text and the line height.
  int width() const { return boundsWidth; }
  int height() const { return boundsHeight; }

  void draw(QPainter& painter, int x, int y) const;

 private:
  void layOut();

  QTextLayout layout;
  int boundsWidth = 0;
  int boundsHeight = 0;
};
