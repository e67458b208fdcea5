#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

// The drawing vocabulary shared by every image: the window's colours, the
// typeface and the small Sudoku motifs that tie the pictures together.
namespace art {

// The window's own colours, so the images sit in it as if drawn by it.
inline const QColor navy{0, 0, 101};           // board frame
inline const QColor lightBlue{200, 200, 255};  // 3x3 box background
inline const QColor purple{75, 63, 131};       // clue digits
inline const QColor lilac{160, 160, 209};      // dialog background
inline const QColor tint{164, 164, 255};       // row and column highlight
inline const QColor pencil{85, 85, 85};        // candidate digits
inline const QColor white{255, 255, 255};

// Liberation Sans (DejaVu Sans when absent) at a size in pixels, loaded from
// its file so that the output does not depend on the font configuration.
QFont sans(qreal pixelSize, bool bold = true);

// A fresh, fully transparent image to draw on, and the painter settings that
// every drawing uses.
QImage canvas(int width, int height);
void prepare(QPainter& p);

// One 3x3 box of the board: a light blue box with white cells. `cells` holds
// nine characters, row by row: a digit is a clue, '.' a blank with pencilled
// candidates, ' ' an empty cell.
void drawBox(QPainter& p, const QRectF& box, const QString& cells);

// A row of `total` pips, the first `filled` of them solid: the level meter of
// the buttons and the splash screen.
void drawPips(QPainter& p, QPointF centre, qreal diameter, qreal gap, int filled, int total, const QColor& on,
              const QColor& off);

}  // namespace art
