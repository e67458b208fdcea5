#pragma once

#include <QColor>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

#include "gui/util/print/GridColumn.h"
#include "gui/util/print/Print.h"

namespace print {

// A line drawn round every cell, `gap` points off its content.
struct LineBorder {
  qreal width = 1;
  QColor color = Qt::black;
  qreal gap = 0;
};

// How a grid draws its cells; one look may serve many grids.
struct GridLook {
  std::optional<LineBorder> cellBorder;
};

// Prints in rows and columns. Cells fill the rows left to right; a row is
// complete when its cells span every column. Each row is one part when the grid
// is spread over pages.
//
// With a border, neighbouring cells share one line. A fixed column width is
// the room between a cell's lines, its gaps included. A grid given less width
// than it asks for narrows its columns, and its fixed row height with them, by
// one factor, so its proportions hold. A print larger than its cell first uses
// the cell's gaps and is then scaled down to fit.
class GridPrint : public Print {
 public:
  static constexpr int REMAINDER = -1;

  explicit GridPrint(std::vector<GridColumn> columns = {}, std::shared_ptr<const GridLook> look = nullptr);
  explicit GridPrint(QStringView columns, std::shared_ptr<const GridLook> look = nullptr);

  void addColumn(const GridColumn& column);
  void add(std::shared_ptr<const Print> print, int colspan = 1);
  void add(HAlign horizontal, std::shared_ptr<const Print> print, int colspan = 1);
  void add(HAlign horizontal, VAlign vertical, std::shared_ptr<const Print> print, int colspan = 1);
  // Every row this tall between its lines, instead of as tall as its cells.
  void setRowHeight(qreal height) { rowHeight_ = height; }

  int columnCount() const { return static_cast<int>(columns_.size()); }
  int rowCount() const { return static_cast<int>(rows_.size()); }

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;
  int partCount() const override { return rowCount(); }
  Slice slice(int first, const QSizeF& room) const override;
  void paintSlice(QPainter& painter, const QRectF& rect, int first, int end) const override;

 private:
  struct Cell {
    std::shared_ptr<const Print> print;
    HAlign horizontal;
    VAlign vertical;
    int column;
    int span;
  };
  struct Layout;

  // Lays out rows from `first` on. With `paged`, rows stop when the next one
  // would pass the room's height or after a row that breaks the page.
  Layout layout(const QSizeF& room, int first, bool paged) const;
  void paintRows(QPainter& painter, const QRectF& rect, const Layout& layout) const;
  int usedColumns(const std::vector<Cell>& row) const;

  std::vector<GridColumn> columns_;
  std::shared_ptr<const GridLook> look_;
  std::vector<std::vector<Cell>> rows_;
  std::optional<qreal> rowHeight_;
};

}  // namespace print
