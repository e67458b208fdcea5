/*
 * Arranges prints in rows and columns, measures them and paints them. The work rests on layout(),
 * which derives column widths and row positions from the cells and the room. size() and slice()
 * return its measurements, while paint() and paintSlice() pass its result on to paintRows(). No
 * layout is kept between calls, so a paint that should match an earlier measurement needs the same
 * room.
 */
#include "gui/util/print/GridPrint.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace print {

namespace {
// Room left for laying out rows: a row that fills it exactly still fits.
constexpr qreal SLACK = 1e-6;

// Room that is not finite passes through unchanged; finite room stops at 0.
qreal roomLess(qreal room, qreal used) {
  return std::isfinite(room) ? std::max<qreal>(0, room - used) : room;
}

// The line round each cell and the gap inside it; both 0 without a border.
struct CellLines {
  std::optional<LineBorder> border;
  qreal line = 0;
  qreal gap = 0;
};

CellLines cellLines(const GridLook* look) {
  if (!look || !look->cellBorder) return {};
  return {look->cellBorder, look->cellBorder->width, look->cellBorder->gap};
}
}  // namespace

// The row vectors start at `first`: row r is at index r - first. `end` is one past the last row
// laid out.
struct GridPrint::Layout {
  std::vector<qreal> left;   // each column's left edge, inside its lines
  std::vector<qreal> width;  // each column's width between its lines
  std::vector<qreal> top;    // each laid-out row's top, inside its lines
  std::vector<qreal> height;
  int first = 0;
  int end = 0;
  QSizeF size;
};

GridPrint::GridPrint(std::vector<GridColumn> columns, std::shared_ptr<const GridLook> look)
    : columns_(std::move(columns)), look_(std::move(look)) {}

GridPrint::GridPrint(QStringView columns, std::shared_ptr<const GridLook> look)
    : GridPrint(GridColumn::parse(columns), std::move(look)) {}

void GridPrint::addColumn(const GridColumn& column) {
  columns_.push_back(column);
}

void GridPrint::add(std::shared_ptr<const Print> print, int colspan) {
  add(HAlign::Default, VAlign::Default, std::move(print), colspan);
}

void GridPrint::add(HAlign horizontal, std::shared_ptr<const Print> print, int colspan) {
  add(horizontal, VAlign::Default, std::move(print), colspan);
}

// A new row starts only when the last one is full, and a span is cut to the columns left. With 3
// columns and 1 used, a colspan of 5 or REMAINDER becomes 2. The span is settled here, so columns
// added later do not widen it. A null print is dropped and takes no place.
void GridPrint::add(HAlign horizontal, VAlign vertical, std::shared_ptr<const Print> print, int colspan) {
  if (!print) return;
  if (rows_.empty() || usedColumns(rows_.back()) >= columnCount()) rows_.emplace_back();
  std::vector<Cell>& row = rows_.back();
  const int used = usedColumns(row);
  const int free = std::max(1, columnCount() - used);
  const int span = colspan == REMAINDER ? free : std::clamp(colspan, 1, free);
  row.push_back(Cell{std::move(print), horizontal, vertical, used, span});
}

int GridPrint::usedColumns(const std::vector<Cell>& row) const {
  return row.empty() ? 0 : row.back().column + row.back().span;
}

GridPrint::Layout GridPrint::layout(const QSizeF& room, int first, bool paged) const {
  const auto [border, line, gap] = cellLines(look_.get());
  const int n = columnCount();

  Layout out;
  out.width.assign(n, 0);
  for (int c = 0; c < n; ++c) {
    if (columns_[c].size != GridColumn::DEFAULT_SIZE) {
      out.width[c] = columns_[c].size;
      continue;
    }
    // Cells that span several columns do not affect a default width. All rows are measured, not
    // just those from `first`, so the columns stay equally wide from page to page.
    for (const std::vector<Cell>& row : rows_)
      for (const Cell& cell : row)
        if (cell.column == c && cell.span == 1)
          out.width[c] = std::max(out.width[c], cell.print->size({UNBOUNDED, UNBOUNDED}).width() + 2 * gap);
  }

  const qreal lines = (n + 1) * line;
  qreal asked = 0;
  for (qreal w : out.width) asked += w;
  qreal factor = 1;
  if (std::isfinite(room.width()) && asked + lines < room.width()) {
    int weights = 0;
    for (const GridColumn& column : columns_)
      if (column.size == GridColumn::DEFAULT_SIZE) weights += std::max(0, column.weight);
    if (weights > 0) {
      // Spare width goes to default-size columns by weight: 30 points over weights 1 and 2 add 10
      // and 20. If all weights are 0, the grid stays narrower than its room.
      const qreal extra = room.width() - asked - lines;
      for (int c = 0; c < n; ++c)
        if (columns_[c].size == GridColumn::DEFAULT_SIZE)
          out.width[c] += extra * std::max(0, columns_[c].weight) / weights;
    }
  } else if (std::isfinite(room.width()) && asked + lines > room.width() && asked > 0) {
    // The lines keep their thickness, so only the room left beside them is divided among the
    // columns.
    factor = std::max<qreal>(0, room.width() - lines) / asked;
    for (qreal& w : out.width) w *= factor;
  }

  out.left.assign(n, 0);
  qreal x = line;
  for (int c = 0; c < n; ++c) {
    out.left[c] = x;
    x += out.width[c] + line;
  }
  const qreal totalWidth = n > 0 ? x : 0;

  out.first = first;
  out.end = first;
  qreal y = line;
  const int rowCount = static_cast<int>(rows_.size());
  for (int r = first; r < rowCount; ++r) {
    qreal height = 0;
    if (rowHeight_) {
      height = *rowHeight_ * factor;
    } else {
      // On a page, a cell is measured against the height still free below y, less its gaps and
      // closing line.
      const qreal cellRoom = paged ? roomLess(room.height(), y + line + 2 * gap) : UNBOUNDED;
      for (const Cell& cell : rows_[r]) {
        if (cell.column >= n) continue;
        // A spanning cell also covers the lines between its columns: a span of 3 with 2-point
        // lines gains 4 points.
        qreal inside = (cell.span - 1) * line;
        for (int c = cell.column; c < std::min(n, cell.column + cell.span); ++c) inside += out.width[c];
        const QSizeF own = cell.print->size({std::max<qreal>(0, inside - 2 * gap), cellRoom});
        // Content wider than its cell is scaled down when painted, so its height counts at that
        // same scale here.
        const qreal scale = own.width() > inside && own.width() > 0 ? inside / own.width() : 1;
        height = std::max(height, own.height() * scale + 2 * gap);
      }
    }
    // The first row is taken however tall it is, so a slice with rows left moves forward. SLACK
    // keeps rounding from pushing out a row that fits exactly.
    if (paged && r > first && y + height + line > room.height() + SLACK) break;
    out.top.push_back(y);
    out.height.push_back(height);
    y += height + line;
    out.end = r + 1;
    if (paged &&
        std::any_of(rows_[r].begin(), rows_[r].end(), [](const Cell& c) { return c.print->breaksPage(); }))
      break;
  }
  out.size = QSizeF(totalWidth, out.end > first ? y : 0);
  return out;
}

QSizeF GridPrint::size(const QSizeF& room) const {
  return layout(room, 0, false).size;
}

void GridPrint::paint(QPainter& painter, const QRectF& rect) const {
  paintRows(painter, rect, layout(rect.size(), 0, false));
}

Slice GridPrint::slice(int first, const QSizeF& room) const {
  const Layout laid = layout(room, first, true);
  return {laid.end, laid.size};
}

// Repeats the layout that slice() made, so `rect` needs the size given to slice(); with less
// height, fewer rows than `end` asks for might be laid out. Rows past `end` are cut off.
void GridPrint::paintSlice(QPainter& painter, const QRectF& rect, int first, int end) const {
  Layout laid = layout(rect.size(), first, true);
  if (laid.end > end) {
    laid.end = end;
    laid.top.resize(end - first);
    laid.height.resize(end - first);
  }
  paintRows(painter, rect, laid);
}

void GridPrint::paintRows(QPainter& painter, const QRectF& rect, const Layout& laid) const {
  const auto [border, line, gap] = cellLines(look_.get());
  const int n = columnCount();

  std::vector<QRectF> interiors;
  for (int r = laid.first; r < laid.end; ++r) {
    const qreal top = rect.y() + laid.top[r - laid.first];
    const qreal height = laid.height[r - laid.first];
    for (const Cell& cell : rows_[r]) {
      if (cell.column >= n) continue;
      const int last = std::min(n, cell.column + cell.span) - 1;
      const QRectF inside(rect.x() + laid.left[cell.column], top,
                          laid.left[last] + laid.width[last] - laid.left[cell.column], height);
      interiors.push_back(inside);

      // The print is measured in the room between the gaps, but scaled only when it exceeds the
      // whole interior. One scale serves both directions, which keeps its proportions.
      const QSizeF own = cell.print->size(
          {std::max<qreal>(0, inside.width() - 2 * gap), std::max<qreal>(0, inside.height() - 2 * gap)});
      qreal scale = 1;
      if (own.width() > inside.width() && own.width() > 0) scale = inside.width() / own.width();
      if (own.height() > inside.height() && own.height() > 0)
        scale = std::min(scale, inside.height() / own.height());
      const QSizeF shown = own * scale;
      // Content that does not fit within the gaps takes them and sits centred.
      const qreal gapX =
          shown.width() <= inside.width() - 2 * gap ? gap : (inside.width() - shown.width()) / 2;
      // With 30 points inside and a gap of 6, content of 18 keeps the full gap, while content of
      // 20 gets (30 - 20) / 2 = 5 on each side.
      const qreal gapY =
          shown.height() <= inside.height() - 2 * gap ? gap : (inside.height() - shown.height()) / 2;
      const HAlign horizontal =
          cell.horizontal == HAlign::Default ? columns_[cell.column].align : cell.horizontal;
      const QPointF at = placed(shown, inside.adjusted(gapX, gapY, -gapX, -gapY), horizontal, cell.vertical);
      // The print still paints at its own measured size; the painter does the shrinking. Without
      // restore(), the shift and scale would carry over to the next cell.
      if (scale < 1) {
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        cell.print->paint(painter, QRectF(QPointF(0, 0), own));
        painter.restore();
      } else {
        cell.print->paint(painter, QRectF(at, own));
      }
    }
  }

  // Lines go over the content, so content that reaches under them stays tidy.
  if (!border || line <= 0) return;
  // Neighbouring cells draw their shared line in the same place. The top and bottom lines include
  // the corners, so the side lines run only between them.
  for (const QRectF& inside : interiors) {
    const QRectF outside = inside.adjusted(-line, -line, line, line);
    painter.fillRect(QRectF(outside.left(), outside.top(), outside.width(), line), border->color);
    painter.fillRect(QRectF(outside.left(), inside.bottom(), outside.width(), line), border->color);
    painter.fillRect(QRectF(outside.left(), inside.top(), line, inside.height()), border->color);
    painter.fillRect(QRectF(inside.right(), inside.top(), line, inside.height()), border->color);
  }
}

}  // namespace print
