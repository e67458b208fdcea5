/*
 * Provides the fonts, blank images and painter settings for drawn artwork, and paints two motifs
 * with them: a three-by-three box of cells and a row of pips. Both motifs scale from the sizes
 * passed in and restore the painter's state when done.
 */
#include "Art.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainterPath>
#include <QStringList>

namespace art {
namespace {

// Tries the files in order and returns the first family of the first one that loads; a failed load
// gives a negative id. If none loads, a generic name is left to Qt's font matching.
QString loadFamily(const QStringList& files) {
  for (const QString& file : files) {
    const int id = QFontDatabase::addApplicationFont(file);
    if (id >= 0) {
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) return families.first();
    }
  }
  return QStringLiteral("Sans Serif");
}

const QString& boldFamily() {
  // Loaded on first use and kept, so the file is registered once. The Qt application object must
  // exist by then.
  static const QString family =
      loadFamily({QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"),
                  QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")});
  return family;
}

const QString& regularFamily() {
  static const QString family =
      loadFamily({QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                  QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")});
  return family;
}

}  // namespace

QFont sans(qreal pixelSize, bool bold) {
  QFont font(bold ? boldFamily() : regularFamily());
  font.setPixelSize(qRound(pixelSize));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it has to be cleared.
  image.fill(Qt::transparent);
  return image;
}

void prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void drawBox(QPainter& p, const QRectF& box, const QString& cells) {
  p.save();
  // Three cells and four gaps fill the width: 420 gives gaps of 10 and cells of 380 / 3, about
  // 126.7. Only the width is used, so the box should be square.
  const qreal gap = box.width() / 42.0;
  const qreal side = (box.width() - 4 * gap) / 3.0;
  p.setPen(Qt::NoPen);
  p.setBrush(lightBlue);
  p.drawRect(box);
  for (int i = 0; i < 9; ++i) {
    const int row = i / 3, col = i % 3;
    const QRectF cell(box.left() + gap + col * (side + gap), box.top() + gap + row * (side + gap), side,
                      side);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRect(cell);
    // A string shorter than nine leaves the remaining cells blank.
    const QChar c = i < cells.size() ? cells.at(i) : QChar(' ');
    if (c.isDigit()) {
      p.setFont(sans(side * 0.7));
      p.setPen(purple);
      p.drawText(cell, Qt::AlignCenter, QString(c));
    } else if (c == '.') {
      // Pencil marks, some crossed off, as a cell looks in play.
      p.setFont(sans(side * 0.24));
      const qreal third = side / 3.0;
      for (int k = 0; k < 9; ++k) {
        // A fixed pattern that shifts with the cell, so every run draws the same picture. Cell 0
        // fades 1, 4, 6 and 9.
        const bool gone = (k * 7 + i * 3) % 5 < 2;
        p.setPen(gone ? QColor(225, 225, 235) : pencil);
        const QRectF zone(cell.left() + (k % 3) * third, cell.top() + (k / 3) * third, third, third);
        p.drawText(zone, Qt::AlignCenter, QString::number(k + 1));
      }
    }
  }
  p.restore();
}

void drawPips(QPainter& p, QPointF centre, qreal diameter, qreal gap, int filled, int total, const QColor& on,
              const QColor& off) {
  p.save();
  // Five pips of 10 with gaps of 4 take 66, so the row starts 33 left of the centre.
  const qreal width = total * diameter + (total - 1) * gap;
  qreal x = centre.x() - width / 2;
  const qreal ring = qMax<qreal>(1.2, diameter / 7);
  for (int i = 0; i < total; ++i) {
    const QRectF pip(x, centre.y() - diameter / 2, diameter, diameter);
    if (i < filled) {
      p.setPen(Qt::NoPen);
      p.setBrush(on);
      p.drawEllipse(pip);
    } else {
      p.setPen(QPen(off, ring));
      p.setBrush(Qt::NoBrush);
      // Drawn half a pen width inside, so that the ring's outer edge matches a filled pip.
      p.drawEllipse(pip.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    x += diameter + gap;
  }
  p.restore();
}

}  // namespace art
