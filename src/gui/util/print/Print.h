#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <limits>
#include <memory>

#include "gui/util/print/GridColumn.h"

class QPainter;
class QRectF;

// A small page-layout layer over QPainter. Every size and position is in points
// (1/72 inch); the job scales the painter to the device.
namespace print {

inline constexpr qreal UNBOUNDED = std::numeric_limits<qreal>::infinity();

// A run of a print's parts that goes on one page, and the size it takes there.
struct Slice {
  int end = 0;
  QSizeF size;
};

// Something that can be measured and painted. A print is a description: it can
// be laid out and painted any number of times.
class Print {
 public:
  virtual ~Print() = default;

  // The size the print takes within `room`; either side of the room may be
  // UNBOUNDED. It is larger than the room when the print cannot shrink.
  virtual QSizeF size(const QSizeF& room) const = 0;
  // Paints it in `rect`, whose size came from size().
  virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
  // A page ends after the part that holds this print.
  virtual bool breaksPage() const { return false; }

  // Paging. A print is a run of parts that are never split across pages; most
  // prints are a single part.
  virtual int partCount() const { return 1; }
  // From part `first` on, the parts that fit in `room`, at least one.
  virtual Slice slice(int first, const QSizeF& room) const;
  virtual void paintSlice(QPainter& painter, const QRectF& rect, int first, int end) const;
};

// The font of a text print that names none: 12 points, normal, the system face.
QFont defaultFont();

// One line of text.
class TextPrint : public Print {
 public:
  explicit TextPrint(QString text, const QFont& font = defaultFont(), QColor color = Qt::black,
                     HAlign align = HAlign::Left);

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

  const QString& text() const { return text_; }

 private:
  QString text_;
  QFont font_;  // sized in pixels, which the scaled painter turns into points
  QColor color_;
  HAlign align_;
};

// A horizontal rule across the room it is given.
class LinePrint : public Print {
 public:
  explicit LinePrint(qreal thickness = 1, QColor color = Qt::black);

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

 private:
  qreal thickness_;
  QColor color_;
};

// A picture at a given resolution.
class ImagePrint : public Print {
 public:
  ImagePrint(QImage image, qreal dpiX, qreal dpiY);

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

 private:
  QImage image_;
  qreal dpiX_;
  qreal dpiY_;
};

// Takes the whole room it is given and places its print in it.
class AlignPrint : public Print {
 public:
  AlignPrint(std::shared_ptr<const Print> target, HAlign horizontal, VAlign vertical);

  QSizeF size(const QSizeF& room) const override;
  void paint(QPainter& painter, const QRectF& rect) const override;

 private:
  std::shared_ptr<const Print> target_;
  HAlign horizontal_;
  VAlign vertical_;
};

// Takes no room and ends the page.
class BreakPrint : public Print {
 public:
  QSizeF size(const QSizeF&) const override { return {0, 0}; }
  void paint(QPainter&, const QRectF&) const override {}
  bool breaksPage() const override { return true; }
};

// Where `inner` goes within `outer` under the alignments; Default is left and top.
QPointF placed(const QSizeF& inner, const QRectF& outer, HAlign horizontal, VAlign vertical);

}  // namespace print
