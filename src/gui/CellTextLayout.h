#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>
#include <utility>

class QPainter;

// One line of text in one font, measured by its layout bounds and drawn with
// the top-left corner of those bounds at a given point, in the painter's pen.
class CellTextLayout {
 public:
  CellTextLayout(const QString& text, const QFont& font);
  CellTextLayout(const CellTextLayout&) = delete;
  CellTextLayout& operator=(const CellTextLayout&) = delete;

  // The layouts that the cells of one board share: each text in each font is
  // laid out once, when the first cell asks. A board has a few fonts and ten
  // texts, so every layout is kept while the board lives.
  class Shelf {
   public:
    std::shared_ptr<const CellTextLayout> get(const QString& text, const QFont& font);

   private:
    std::map<std::pair<QFont, QString>, std::shared_ptr<const CellTextLayout>> layouts;
  };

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
