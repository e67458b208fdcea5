#pragma once

#include <QPageLayout>
#include <QRectF>
#include <memory>
#include <vector>

#include "gui/util/print/Print.h"

class QPagedPaintDevice;

namespace print {

// A page's place in its job. The page count is known only once every page has
// been laid out, so it is read when the page is painted.
class PageNumber {
 public:
  PageNumber(int pageNumber, std::shared_ptr<const int> pageCount)
      : pageNumber_(pageNumber), pageCount_(std::move(pageCount)) {}

  // Counted from 0.
  int pageNumber() const { return pageNumber_; }
  int pageCount() const { return pageCount_ ? *pageCount_ : 0; }

 private:
  int pageNumber_;
  std::shared_ptr<const int> pageCount_;
};

// Makes the header or footer of each page; asked once for every page laid out.
class PageDecoration {
 public:
  virtual ~PageDecoration() = default;
  virtual std::shared_ptr<const Print> createPrint(const PageNumber& pageNumber) const = 0;
};

// "Page N of M", N counted from 1.
class PageNumberPrint : public Print {
 public:
  explicit PageNumberPrint(PageNumber pageNumber, const QFont& font = defaultFont(),
                           HAlign align = HAlign::Left);

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

 private:
  TextPrint text() const;

  PageNumber pageNumber_;
  QFont font_;
  HAlign align_;
};

// One page of a laid-out job: its decorations and the parts of the body it holds.
struct Page {
  std::shared_ptr<const Print> header;
  std::shared_ptr<const Print> footer;
  int first = 0;
  int end = 0;
  qreal headerHeight = 0;
  qreal footerHeight = 0;
};

// A body spread over as many pages as it needs, with a header at the top and
// a footer at the bottom of each.
class PagePrint : public Print {
 public:
  static constexpr qreal DEFAULT_GAP = 9;

  PagePrint(std::shared_ptr<const PageDecoration> header, std::shared_ptr<const Print> body,
            std::shared_ptr<const PageDecoration> footer, qreal headerGap = DEFAULT_GAP,
            qreal footerGap = DEFAULT_GAP);

  // Lays out every page of `page` size: the decorations are made here, once
  // per page, and the page count is known when this returns.
  std::vector<Page> paginate(const QSizeF& page) const;
  void paintPage(QPainter& painter, const QRectF& area, const Page& page) const;

  // Laid out on one page of unbounded height.
  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

 private:
  // The decorations of a single page, for a page print that is not paged.
  Page onePage(qreal width) const;
  qreal bodyTop(const Page& page) const;
  qreal bodyHeight(const Page& page, qreal pageHeight) const;

  std::shared_ptr<const PageDecoration> header_;
  std::shared_ptr<const Print> body_;
  std::shared_ptr<const PageDecoration> footer_;
  qreal headerGap_;
  qreal footerGap_;
};

// A named print to put on paper.
class PrintJob {
 public:
  static constexpr qreal DEFAULT_MARGIN = 72;

  PrintJob(QString name, std::shared_ptr<const Print> print);

  const QString& name() const { return name_; }
  QPageLayout::Orientation orientation() const { return orientation_; }
  void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }

  // Sets the device's orientation and margins, then lays out and paints every
  // page on it. The preview, the printer and a PDF file all come through here.
  // Returns the number of pages painted, 0 when the device cannot be painted.
  int paint(QPagedPaintDevice& device) const;

  // Sends the job to the system's default printer without asking; false when
  // there is none or it cannot be printed on.
  bool printOnDefaultPrinter() const;

 private:
  QString name_;
  std::shared_ptr<const PagePrint> pages_;
  QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

}  // namespace print
