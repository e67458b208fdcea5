/*
 * Builds print objects out of grey blocks and text whose sizes are known in points, then checks
 * the layout they produce, starting with plain measurement and ending with a finished PDF. The
 * grid tests parse column text, fill cells, compare `size` with hand-computed sums, inspect
 * painted pixels and walk `slice` from row to row. The page tests put a grid and a footer into a
 * `PagePrint` and follow it through `paginate` or a `PrintJob`. Measuring with `UNBOUNDED` gives
 * the natural size, while a finite width or height shows how a grid stretches, shrinks or breaks.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "gui/util/print/GridPrint.h"
#include "gui/util/print/PagePrint.h"
#include "support/RunTool.h"
#include "support/TempWorkDir.h"

using print::GridColumn;
using print::GridPrint;
using print::HAlign;

namespace {

// A picture of exactly `width` x `height` points.
std::shared_ptr<print::ImagePrint> block(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  // At 72 dots per inch one pixel is one point, so the sizes passed in can be compared directly
  // with layout results.
  return std::make_shared<print::ImagePrint>(image, 72, 72);
}

// Records the pages it is asked to decorate and hands each a page number print.
class CountingFooter : public print::PageDecoration {
 public:
  std::shared_ptr<const print::Print> createPrint(const print::PageNumber& pageNumber) const override {
    asked.push_back(pageNumber.pageNumber());
    numbers.push_back(pageNumber);
    return std::make_shared<print::PageNumberPrint>(pageNumber);
  }
  // Mutable because `createPrint` is const but still has to log its calls. `asked` holds the index
  // seen at call time; `numbers` keeps the objects so the page count can be read after pagination
  // ends.
  mutable std::vector<int> asked;
  mutable std::vector<print::PageNumber> numbers;
};

TEST(GridColumnSyntax, ParsesCentredAndFixedColumns) {
  struct Case {
    const char* text;
    std::vector<std::pair<HAlign, int>> columns;
  };
  // One bad entry rejects the whole text: "90,,90" gives no columns, not two. An entry without a
  // prefix is left aligned, and spaces around the parts are ignored.
  const Case cases[] = {
      {"C:90, C:90, C:90", {{HAlign::Center, 90}, {HAlign::Center, 90}, {HAlign::Center, 90}}},
      {"90, 90, 90", {{HAlign::Left, 90}, {HAlign::Left, 90}, {HAlign::Left, 90}}},
      {"C:30,30", {{HAlign::Center, 30}, {HAlign::Left, 30}}},
      {" C: 12 ", {{HAlign::Center, 12}}},
      {"", {}},
      {"C:", {}},
      {"90,,90", {}},
      {"wide", {}},
      {"-5", {}},
      {"R:30", {}},
  };
  for (const Case& c : cases) {
    const std::vector<GridColumn> parsed = GridColumn::parse(QString::fromLatin1(c.text));
    // Must stop the test on a mismatch, since the loop below indexes both lists by the parsed
    // size.
    ASSERT_EQ(parsed.size(), c.columns.size()) << c.text;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      EXPECT_EQ(parsed[i].align, c.columns[i].first) << c.text;
      EXPECT_EQ(parsed[i].size, c.columns[i].second) << c.text;
      EXPECT_EQ(parsed[i].weight, 0) << c.text;
    }
  }
}

TEST(GridPrint, CellsFillRowsAndSpans) {
  // A column added after a full row opens that row again.
  GridPrint header(std::vector{GridColumn{}});
  header.add(block(10, 10));
  // The single column is already filled, so without reopening the row the next block would start
  // row two and the count would be 2.
  header.addColumn(GridColumn{});
  header.add(block(10, 10));
  EXPECT_EQ(header.rowCount(), 1);
  header.add(std::make_shared<print::LinePrint>(), 2);
  EXPECT_EQ(header.rowCount(), 2);

  // The remainder spans what is left of the row; too wide a span is cut to it.
  GridPrint grid(QStringLiteral("10, 10, 10"));
  // Row one is a single cell plus a remainder over two columns. The span of 5 is cut to 3 and
  // fills row two, and the last block opens row three, giving 3 x 10 points each way.
  grid.add(block(10, 10));
  grid.add(block(10, 10), GridPrint::REMAINDER);
  grid.add(block(10, 10), 5);
  grid.add(block(10, 10));
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.size({print::UNBOUNDED, print::UNBOUNDED}), QSizeF(30, 30));
}

TEST(GridPrint, WeightedColumnsShareSpareWidthAndFixedOnesDoNot) {
  GridPrint weighted(std::vector{GridColumn{HAlign::Left, GridColumn::DEFAULT_SIZE, 1},
                                 GridColumn{HAlign::Left, GridColumn::DEFAULT_SIZE, 1}});
  weighted.add(block(40, 10));
  weighted.add(block(60, 20));
  // The natural width is the sum of the widest contents, 40 + 60, and the row is as tall as its
  // taller block.
  EXPECT_EQ(weighted.size({print::UNBOUNDED, print::UNBOUNDED}), QSizeF(100, 20));
  EXPECT_EQ(weighted.size({500, print::UNBOUNDED}), QSizeF(500, 20));

  // Fixed columns ignore both the narrower content and the 500 points on offer: 50 + 70 = 120.
  GridPrint fixed(QStringLiteral("C:50, 70"));
  fixed.add(block(40, 10));
  fixed.add(block(60, 20));
  EXPECT_EQ(fixed.size({500, print::UNBOUNDED}), QSizeF(120, 20));
}

TEST(GridPrint, BordersAndGapsSurroundEveryCell) {
  auto look = std::make_shared<print::GridLook>();
  // Line width 2 and gap 3 turn contents of 10 and 20 into cells of 16 and 26, so the grid is 48
  // wide and 20 high with its shared lines.
  look->cellBorder = print::LineBorder{2, Qt::black, 3};
  GridPrint grid(std::vector{GridColumn{}, GridColumn{}}, look);
  grid.add(block(10, 10));
  grid.add(block(20, 5));
  // Each cell is its content and a gap either side; neighbours share a line.
  EXPECT_EQ(grid.size({print::UNBOUNDED, print::UNBOUNDED}), QSizeF(2 + 16 + 2 + 26 + 2, 2 + 16 + 2));
}

TEST(GridPrint, BordersCloseEveryCellOnAllFourSides) {
  const qreal line = 2, gap = 3;
  auto look = std::make_shared<print::GridLook>();
  look->cellBorder = print::LineBorder{line, Qt::black, gap};
  GridPrint grid(std::vector{GridColumn{}, GridColumn{}}, look);
  // The blocks differ within each row, so a cell shorter than its row must still get its border at
  // the row's edge rather than around its own content.
  const QSize content[2][2] = {{{10, 10}, {20, 5}}, {{10, 4}, {20, 8}}};
  for (const auto& row : content)
    for (const QSize& size : row) grid.add(block(size.width(), size.height()));

  // Each column as wide, and each row as tall, as its largest content and a gap
  // either side; a line before every column and row and after the last.
  qreal lefts[2], tops[2], widths[2], heights[2];
  // Worked through: widths 16 and 26, heights 16 and 14, and the second column and row both start
  // at 2 + 16 + 2 = 20. The whole grid is then 48 x 36.
  for (int i = 0; i < 2; ++i) {
    widths[i] = std::max(content[0][i].width(), content[1][i].width()) + 2 * gap;
    heights[i] = std::max(content[i][0].height(), content[i][1].height()) + 2 * gap;
    lefts[i] = i == 0 ? line : lefts[i - 1] + widths[i - 1] + line;
    tops[i] = i == 0 ? line : tops[i - 1] + heights[i - 1] + line;
  }
  const QSizeF size(lefts[1] + widths[1] + line, tops[1] + heights[1] + line);
  ASSERT_EQ(grid.size({print::UNBOUNDED, print::UNBOUNDED}), size);

  const int scale = 4;
  QImage image((size * scale).toSize(), QImage::Format_RGB32);
  // A new QImage has undefined contents, and the gap checks rely on untouched pixels being white.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before any pixels are read back.
    QPainter painter(&image);
    painter.scale(scale, scale);
    grid.paint(painter, QRectF(QPointF(0, 0), size));
  }
  // The pixels of `area` (in points) that are not of `color`.
  const auto otherThan = [&](const QRectF& area, QColor color) {
    int other = 0;
    // The upper bounds are exclusive, so a strip does not count the first pixels of the area next
    // to it.
    for (int y = qRound(area.top() * scale); y < qRound(area.bottom() * scale); ++y)
      for (int x = qRound(area.left() * scale); x < qRound(area.right() * scale); ++x)
        other += image.pixelColor(x, y) != color;
    return other;
  };
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      const QRectF inside(lefts[c], tops[r], widths[c], heights[r]);
      // Widening by one line makes neighbours test the same strip: the line from x = 18 to 20 is
      // the right side of cell 1,1 and the left side of cell 1,2.
      const QRectF outside = inside.adjusted(-line, -line, line, line);
      // Each side: its line, corners included, and the gap just inside it.
      const struct {
        const char* name;
        QRectF line, gap;
      } sides[] = {
          {"top",
           {outside.left(), outside.top(), outside.width(), line},
           {inside.left(), inside.top(), inside.width(), gap}},
          {"bottom",
           {outside.left(), inside.bottom(), outside.width(), line},
           {inside.left(), inside.bottom() - gap, inside.width(), gap}},
          {"left",
           {outside.left(), outside.top(), line, outside.height()},
           {inside.left(), inside.top(), gap, inside.height()}},
          {"right",
           {inside.right(), outside.top(), line, outside.height()},
           {inside.right() - gap, inside.top(), gap, inside.height()}},
      };
      for (const auto& side : sides) {
        EXPECT_EQ(otherThan(side.line, Qt::black), 0)
            << "pixels missing from the " << side.name << " line of cell " << r + 1 << "," << c + 1;
        EXPECT_EQ(otherThan(side.gap, Qt::white), 0)
            << "ink in the " << side.name << " gap of cell " << r + 1 << "," << c + 1;
      }
    }
}

TEST(GridPrint, SqueezedGridKeepsItsProportions) {
  auto look = std::make_shared<print::GridLook>();
  look->cellBorder = print::LineBorder{1, Qt::gray, 6};
  GridPrint box(QStringLiteral("C:30, C:30, C:30"), look);
  box.setRowHeight(30);
  // The set row height wins over the content, as 27 plus two gaps of 6 would need 39. Three cells
  // of 30 and four lines of 1 make 94 each way.
  for (int i = 0; i < 9; ++i) box.add(block(14, 27));
  EXPECT_EQ(box.size({print::UNBOUNDED, print::UNBOUNDED}), QSizeF(94, 94));
  // Limiting the width alone must scale the height by the same 90/94, or the square box would
  // become oblong. That ratio is inexact in floating point, hence the tolerance.
  const QSizeF squeezed = box.size({90, print::UNBOUNDED});
  EXPECT_NEAR(squeezed.width(), 90, 1e-9);
  EXPECT_NEAR(squeezed.height(), 90, 1e-9);
}

TEST(GridPrint, PagesTakeWholeRowsAndEndAtBreaks) {
  struct Case {
    const char* what;
    std::vector<int> rowHeights;  // 0 is a row of breaks
    qreal room;
    // Each entry is the index just past the page's last row. With rows of 100 and room for 250, a
    // third row would need 300, so the first page ends at 2. A break row belongs to the page it
    // closes.
    std::vector<int> pageEnds;
  };
  const Case cases[] = {
      {"two rows fit", {100, 100, 100, 100, 100}, 250, {2, 4, 5}},
      {"exact fit", {100, 150, 100}, 250, {2, 3}},
      {"a row taller than the page goes alone", {100, 400, 100}, 250, {1, 2, 3}},
      {"a break ends the page", {100, 0, 100, 100}, 1000, {2, 4}},
      {"a break at the end makes no empty page", {100, 0, 100, 0}, 1000, {2, 4}},
  };
  for (const Case& c : cases) {
    GridPrint grid(std::vector{GridColumn{}, GridColumn{}});
    for (int height : c.rowHeights) {
      for (int cell = 0; cell < 2; ++cell) {
        if (height == 0)
          grid.add(std::make_shared<print::BreakPrint>());
        else
          grid.add(block(10, height));
      }
    }
    std::vector<int> ends;
    // The end of one slice is the start of the next, so the loop finishes only if each slice takes
    // at least one row, even one too tall for the room.
    for (int first = 0; first < grid.partCount();) {
      first = grid.slice(first, {100, c.room}).end;
      ends.push_back(first);
    }
    EXPECT_EQ(ends, c.pageEnds) << c.what;
  }
}

TEST(GridPrint, AlignedCellTakesTheRestOfThePage) {
  GridPrint grid(std::vector{GridColumn{HAlign::Left, GridColumn::DEFAULT_SIZE, 1}});
  for (int i = 0; i < 3; ++i)
    grid.add(std::make_shared<print::AlignPrint>(block(10, 10), HAlign::Center, print::VAlign::Center));
  // The centred cell claims the full 300 points, leaving no room for a second row. With unbounded
  // height there is nothing to fill, and the three rows fall back to 10 points each.
  const print::Slice first = grid.slice(0, {100, 300});
  EXPECT_EQ(first.end, 1);
  EXPECT_EQ(first.size, QSizeF(100, 300));
  EXPECT_EQ(grid.size({100, print::UNBOUNDED}), QSizeF(100, 30));
}

TEST(PagePrint, DecoratesEveryPageOnceAndKnowsTheCount) {
  GridPrint body(std::vector{GridColumn{}});
  for (int i = 0; i < 5; ++i) body.add(block(10, 100));
  auto footer = std::make_shared<CountingFooter>();
  const print::PagePrint pages(nullptr, std::make_shared<GridPrint>(body), footer);

  // Measured from text shaped like the real footer, so the room below fits two rows exactly
  // whatever the font's height.
  const qreal footerHeight = print::TextPrint(QStringLiteral("Page 1 of 3")).size({}).height();
  // Room for two rows beside the footer and its gap, not for three.
  const std::vector<print::Page> laid =
      pages.paginate({200, 2 * 100 + print::PagePrint::DEFAULT_GAP + footerHeight});
  ASSERT_EQ(laid.size(), 3u);
  // Page indexes start at zero, although the printed text starts at one. The exact list also
  // catches a footer requested twice for a page.
  EXPECT_EQ(footer->asked, (std::vector<int>{0, 1, 2}));
  for (const print::PageNumber& number : footer->numbers) EXPECT_EQ(number.pageCount(), 3);
  EXPECT_EQ(laid[0].end, 2);
  EXPECT_EQ(laid[1].end, 4);
  EXPECT_EQ(laid[2].end, 5);
}

TEST_F(InTempDir, PrintJobPaintsLandscapePagesWithTheirNumbers) {
  auto body = std::make_shared<GridPrint>(std::vector{GridColumn{}});
  for (const char* word : {"alpha", "beta", "gamma"}) {
    body->add(std::make_shared<print::TextPrint>(QString::fromLatin1(word)));
    // The break after the last word must not add a fourth page.
    body->add(std::make_shared<print::BreakPrint>());
  }
  print::PrintJob job(QStringLiteral("words"),
                      std::make_shared<print::PagePrint>(nullptr, body, std::make_shared<CountingFooter>()));
  job.setOrientation(QPageLayout::Landscape);
  const QString path = work.file("words.pdf");
  {
    // The writer has to be destroyed before the tools below open the file, because the PDF is
    // completed only then.
    QPdfWriter writer(path);
    EXPECT_EQ(job.paint(writer), 3);
  }
  const QString info = runTool("pdfinfo", {path});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
  // A4 on its side, rounded to whole points.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595"))) << info.toStdString();
  const char* words[] = {"alpha", "beta", "gamma"};
  for (int page = 1; page <= 3; ++page) {
    // The page options of pdftotext count from one, hence `page - 1` for the word, and the final
    // "-" sends the text to standard output.
    const QString text = runTool(
        "pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    EXPECT_TRUE(text.contains(QString::fromLatin1(words[page - 1]))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << text.toStdString();
  }
}

}  // namespace
