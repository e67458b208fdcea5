#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

// One line of text in one font, measured by its layout bounds and drawn with
// the top-left corner of those bounds at a given point, in the painter's pen.
class CellTextLayout {
 public:
  CellTextLayout(const QString& text, const QFont& font);
  CellTextLayout(const CellTextLayout&) = delete;
  CellTextLayout& operator=(const CellTextLayout&) = delete;

  // The layout of `text` in `font` that every cell drawing it shares: laid
  // out when the first of them asks, gone with the last.
  static std::shared_ptr<const CellTextLayout> shared(const QString& text, const QFont& font);

  QString text() const { return layout.text(); }

  // Bounds in whole pixels: the advance of the text and the line height.
  int width() const { return boundsWidth; }
  int height() const { return boundsHeight; }

  void draw(QPainter& painter, int x, int y) const;

 private:
  QTextLayout layout;
  int boundsWidth = 0;
  int boundsHeight = 0;
};
