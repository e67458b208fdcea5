/*
 * Splits a print into pages and paints them on a paged device. PrintJob::paint sets up the device,
 * lets PagePrint::paginate divide the body into ranges of parts, and calls paintPage for each
 * range. PagePrint's own size and paint treat everything as a single page instead. Page numbers
 * share a pointer to the page count, which is filled in once paging ends.
 */
#include "gui/util/print/PagePrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "util/Trace.h"

namespace print {

PageNumberPrint::PageNumberPrint(PageNumber pageNumber, const QFont& font, HAlign align)
    : pageNumber_(std::move(pageNumber)), font_(font), align_(align) {}

// Built afresh on each call because the count changes: during paging a footer is measured as "Page
// 1 of 0", and later painted as, say, "Page 1 of 3".
TextPrint PageNumberPrint::text() const {
  return TextPrint(
      QStringLiteral("Page %1 of %2").arg(pageNumber_.pageNumber() + 1).arg(pageNumber_.pageCount()), font_,
      Qt::black, align_);
}

QSizeF PageNumberPrint::size(const QSizeF& room) const {
  return text().size(room);
}

void PageNumberPrint::paint(QPainter& painter, const QRectF& rect) const {
  text().paint(painter, rect);
}

PagePrint::PagePrint(std::shared_ptr<const PageDecoration> header, std::shared_ptr<const Print> body,
                     std::shared_ptr<const PageDecoration> footer, qreal headerGap, qreal footerGap)
    : header_(std::move(header)),
      body_(std::move(body)),
      footer_(std::move(footer)),
      headerGap_(headerGap),
      footerGap_(footerGap) {}

qreal PagePrint::bodyTop(const Page& page) const {
  return page.header ? page.headerHeight + headerGap_ : 0;
}

// On a page 698 points high, a header and footer of 12 with gaps of 9 leave 698 - 21 - 21 = 656.
// Decorations taller than the page leave 0.
qreal PagePrint::bodyHeight(const Page& page, qreal pageHeight) const {
  const qreal below = page.footer ? page.footerHeight + footerGap_ : 0;
  return std::max<qreal>(0, pageHeight - bodyTop(page) - below);
}

std::vector<Page> PagePrint::paginate(const QSizeF& area) const {
  auto count = std::make_shared<int>(0);
  const int parts = body_ ? body_->partCount() : 0;
  std::vector<Page> pages;
  int first = 0;
  // The loop runs at least once, so a missing or empty body still gives one page with its
  // decorations. They are measured before the body is sliced, since their heights decide its room.
  do {
    const PageNumber number(static_cast<int>(pages.size()), count);
    Page page;
    page.header = header_ ? header_->createPrint(number) : nullptr;
    page.footer = footer_ ? footer_->createPrint(number) : nullptr;
    if (page.header) page.headerHeight = page.header->size({area.width(), UNBOUNDED}).height();
    if (page.footer) page.footerHeight = page.footer->size({area.width(), UNBOUNDED}).height();
    page.first = first;
    page.end = parts > 0 ? body_->slice(first, {area.width(), bodyHeight(page, area.height())}).end : 0;
    // A slice always takes a part, so paging ends.
    page.end = std::max(page.end, std::min(parts, first + 1));
    first = page.end;
    pages.push_back(page);
  } while (first < parts);
  *count = static_cast<int>(pages.size());
  return pages;
}

// The body gets the same width and height that paginate gave to slice, so the same parts fit
// again.
void PagePrint::paintPage(QPainter& painter, const QRectF& area, const Page& page) const {
  if (page.header) page.header->paint(painter, QRectF(area.x(), area.y(), area.width(), page.headerHeight));
  if (body_ && page.end > page.first)
    body_->paintSlice(
        painter, QRectF(area.x(), area.y() + bodyTop(page), area.width(), bodyHeight(page, area.height())),
        page.first, page.end);
  if (page.footer)
    page.footer->paint(painter,
                       QRectF(area.x(), area.bottom() - page.footerHeight, area.width(), page.footerHeight));
}

// The count is fixed at 1 because no paging takes place.
Page PagePrint::onePage(qreal width) const {
  const PageNumber number(0, std::make_shared<const int>(1));
  Page page;
  page.header = header_ ? header_->createPrint(number) : nullptr;
  page.footer = footer_ ? footer_->createPrint(number) : nullptr;
  if (page.header) page.headerHeight = page.header->size({width, UNBOUNDED}).height();
  if (page.footer) page.footerHeight = page.footer->size({width, UNBOUNDED}).height();
  return page;
}

QSizeF PagePrint::size(const QSizeF& room) const {
  const Page page = onePage(room.width());
  const qreal body = body_ ? body_->size({room.width(), UNBOUNDED}).height() : 0;
  return {room.width(), bodyTop(page) + body + (page.footer ? footerGap_ + page.footerHeight : 0)};
}

void PagePrint::paint(QPainter& painter, const QRectF& rect) const {
  const Page page = onePage(rect.width());
  if (page.header) page.header->paint(painter, QRectF(rect.x(), rect.y(), rect.width(), page.headerHeight));
  if (body_)
    body_->paint(painter,
                 QRectF(QPointF(rect.x(), rect.y() + bodyTop(page)), body_->size({rect.width(), UNBOUNDED})));
  if (page.footer)
    page.footer->paint(painter,
                       QRectF(rect.x(), rect.bottom() - page.footerHeight, rect.width(), page.footerHeight));
}

// A PagePrint keeps its own header and footer. Any other print is wrapped in one without them, so
// paint deals with a single type.
PrintJob::PrintJob(QString name, std::shared_ptr<const Print> print) : name_(std::move(name)) {
  pages_ = std::dynamic_pointer_cast<const PagePrint>(print);
  if (!pages_) pages_ = std::make_shared<PagePrint>(nullptr, std::move(print), nullptr);
}

int PrintJob::paint(QPagedPaintDevice& device) const {
  // Orientation and margins must be set before the paint rectangle is read, because it depends on
  // both.
  if (device.pageLayout().orientation() != orientation_) device.setPageOrientation(orientation_);
  const QMarginsF margins(DEFAULT_MARGIN, DEFAULT_MARGIN, DEFAULT_MARGIN, DEFAULT_MARGIN);
  if (device.pageLayout().margins(QPageLayout::Point) != margins)
    device.setPageMargins(margins, QPageLayout::Point);

  const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
  // The area is in points and starts at 0: A4, 595 by 842, leaves 451 by 698 inside margins of 72.
  const QRectF area(QPointF(0, 0), paper.size());
  const std::vector<Page> pages = pages_->paginate(area.size());

  QPainter painter;
  if (!painter.begin(&device)) {
    trace::failure("print job " + name_.toStdString(), QStringLiteral("the device cannot be painted on"));
    return 0;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Beginning to paint already opens the first page, so only later ones are requested. On
    // failure, i equals the number of pages finished.
    if (i > 0 && !device.newPage()) {
      trace::failure("print job " + name_.toStdString(), QStringLiteral("no new page"));
      return static_cast<int>(i);
    }
    // The painter's origin is the top left of the printable area.
    painter.resetTransform();
    // Converts points, 72 to the inch, to device units: at 1200 dpi the factor is about 16.7.
    // Without the reset above, the factors would multiply from page to page.
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    pages_->paintPage(painter, area, pages[i]);
  }
  painter.end();
  return static_cast<int>(pages.size());
}

bool PrintJob::printOnDefaultPrinter() const {
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  if (printerInfo.isNull()) return false;
  QPrinter printer(printerInfo, QPrinter::HighResolution);
  printer.setDocName(name_);
  // One painted page is enough for true.
  return paint(printer) > 0;
}

}  // namespace print
