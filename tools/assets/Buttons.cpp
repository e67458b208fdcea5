#include "Buttons.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <numbers>

#include "Art.h"

namespace art {
namespace {

// The colours of one face. A normal face is a light blue plate with purple
// ink; under the pointer the plate turns board navy and the ink white.
struct Ink {
  QColor plateTop, plateBottom, rim;
  QColor glyph;  // the glyph's strokes and fills
  QColor soft;   // the empty pips of the level meter
  QColor paper;  // paper and the details knocked out of a solid glyph
  QColor label;
};

const Ink normalInk{QColor(232, 232, 255), lightBlue, lilac, purple, QColor(150, 140, 195), white, navy};
const Ink overInk{QColor(34, 34, 150), navy, tint, white, QColor(130, 130, 215), navy, white};

// Glyphs are drawn in a 24 x 24 box; the level meter is wider and centres itself.
using Glyph = std::function<void(QPainter&, const Ink&)>;

Glyph levelMeter(int level) {
  return [level](QPainter& p, const Ink& ink) {
    drawPips(p, QPointF(12, 12), 9, 4, level, 4, ink.glyph, ink.soft);
  };
}

void trophy(QPainter& p, const Ink& ink) {
  p.setPen(QPen(ink.glyph, 2.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath handles;
  handles.moveTo(6.5, 5.5);
  handles.cubicTo(1.5, 5.0, 1.8, 11.5, 7.8, 12.0);
  handles.moveTo(17.5, 5.5);
  handles.cubicTo(22.5, 5.0, 22.2, 11.5, 16.2, 12.0);
  p.drawPath(handles);

  QPainterPath cup;
  cup.moveTo(5.5, 2.5);
  cup.lineTo(18.5, 2.5);
  cup.lineTo(18.5, 7.5);
  cup.cubicTo(18.5, 12.0, 15.5, 15.0, 12.0, 15.0);
  cup.cubicTo(8.5, 15.0, 5.5, 12.0, 5.5, 7.5);
  cup.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink.glyph);
  p.drawPath(cup);
  p.drawRect(QRectF(10.6, 14.5, 2.8, 4.0));
  p.drawRoundedRect(QRectF(6.5, 18.5, 11.0, 3.5), 1.2, 1.2);

  // A star on the cup for the day's best time.
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 ? 1.5 : 3.4;
    const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF pt(12 + r * std::cos(a), 8.2 + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  p.setBrush(ink.paper);
  p.drawPath(star);
}

void printer(QPainter& p, const Ink& ink) {
  // The blank sheet going in at the back.
  p.setPen(QPen(ink.glyph, 1.5));
  p.setBrush(ink.paper);
  p.drawRect(QRectF(6.75, 1.75, 10.5, 7));
  // The body.
  p.setPen(Qt::NoPen);
  p.setBrush(ink.glyph);
  p.drawRoundedRect(QRectF(1.5, 7.5, 21, 10), 2.2, 2.2);
  p.setBrush(ink.paper);
  p.drawEllipse(QRectF(18.0, 9.5, 2.2, 2.2));
  // The printed sheet coming out, with a small grid on it.
  const QRectF sheet(6.0, 13.0, 12.0, 10.0);
  p.setPen(QPen(ink.glyph, 1.5));
  p.setBrush(ink.paper);
  p.drawRect(sheet);
  p.setPen(QPen(ink.glyph, 0.9));
  for (int i = 1; i < 3; ++i) {
    p.drawLine(QPointF(sheet.left() + i * 4, sheet.top() + 1),
               QPointF(sheet.left() + i * 4, sheet.bottom() - 1));
  }
  p.drawLine(QPointF(sheet.left() + 1, sheet.top() + 5.0), QPointF(sheet.right() - 1, sheet.top() + 5.0));
}

void questionMark(QPainter& p, const Ink& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink.glyph);
  p.drawEllipse(QRectF(1, 1, 22, 22));
  p.setFont(sans(17));
  p.setPen(ink.paper);
  p.drawText(QRectF(1, 1.5, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
}

void power(QPainter& p, const Ink& ink) {
  p.setPen(QPen(ink.glyph, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The ring, open at the top where the bar comes through it.
  p.drawArc(QRectF(3.0, 4.0, 18.0, 18.0), 125 * 16, -250 * 16);
  p.drawLine(QPointF(12, 1.8), QPointF(12, 11.5));
}

struct ButtonSpec {
  const char* stem;
  const char* label;
  Glyph glyph;
};

QImage drawFace(const ButtonSpec& spec, const Ink& ink) {
  QImage image = canvas(buttonWidth, buttonHeight);
  QPainter p(&image);
  prepare(p);

  const QRectF plate(2.5, 2.5, buttonWidth - 5, buttonHeight - 5);
  QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
  fill.setColorAt(0, ink.plateTop);
  fill.setColorAt(1, ink.plateBottom);
  p.setPen(QPen(ink.rim, 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(plate, 9, 9);

  p.save();
  p.translate(buttonWidth / 2.0 - 12, 7);
  spec.glyph(p, ink);
  p.restore();

  p.setFont(sans(13));
  p.setPen(ink.label);
  p.drawText(QRectF(4, 33, buttonWidth - 8, 16), Qt::AlignHCenter | Qt::AlignVCenter, spec.label);
  p.end();
  return image;
}

}  // namespace

std::vector<ButtonFaces> drawButtons() {
  const ButtonSpec specs[] = {
      {"Easy", "Easy", levelMeter(1)},    {"Medium", "Medium", levelMeter(2)},
      {"Hard", "Hard", levelMeter(3)},    {"Fiendish", "Fiendish", levelMeter(4)},
      {"Challenge", "Challenge", trophy}, {"Takeout", "Take-out", printer},
      {"Help", "Help", questionMark},     {"Exit", "Exit", power},
  };
  std::vector<ButtonFaces> faces;
  for (const ButtonSpec& spec : specs) {
    faces.push_back({QString::fromLatin1(spec.stem), drawFace(spec, normalInk), drawFace(spec, overInk)});
  }
  return faces;
}

}  // namespace art
