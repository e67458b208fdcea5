/*
 * Draws a playable cell and hands its mouse events to a listener, which changes the play fields
 * and asks for the repaint. The constructor and startOver get fonts, layouts and measures through
 * takeTexts, and paintEvent places either one large value or nine candidates with them. Clicks and
 * the outline share one division of the cell into zones.
 */
#include "gui/ChoicePanel2D.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include "gui/CellLook.h"
#include "gui/util/Background.h"
#include "gui/util/Constants.h"

namespace {
const QColor placed_color{0, 255, 0};
const QColor refused_color{255, 0, 0};
}  // namespace

ChoicePanel2D::ChoicePanel2D(QWidget* parent, int row, int col, const std::array<int, 9>& choices)
    : QWidget(parent),
      options(choices),
      row_(row),
      col_(col),
      default_text_color(Constants::choice_text_inactive) {
  takeTexts(choices);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  fillBackground(*this, Constants::choice_cell_background);

  // Without a readable cursor image the cell keeps the default pointer.
  if (const QPixmap cursor(CURSOR_FILE); !cursor.isNull()) setCursor(QCursor(cursor, 0, 0));
}

bool ChoicePanel2D::takeTexts(const std::array<int, 9>& choices) {
  const int level = CellLook::levelOf(*this);
  QFont small = CellLook::smallFont(level);
  QFont large = CellLook::largeFont(level);
  // choice[0] is null only before the first call, so a new cell goes on to lay out its texts.
  if (choice[0] && choices == laidOut && small == font && large == choiceFont) return false;

  laidOut = choices;
  font = std::move(small);
  choiceFont = std::move(large);
  for (std::size_t i = 0; i < choices.size(); ++i)
    choice[i] = CellLook::textLayout(*this, QString::number(choices[i]), font);
  // paintEvent compares just the text of this layout, so without the reset the same digit would
  // stay in the old font.
  currentChoice.reset();
  for (const auto& layout : choice) {
    if (layout->text() == QLatin1String("8")) {
      sw_s = layout->width() / 2;
      sh_s = layout->height() / 2;
    }
  }
  const auto zero = CellLook::textLayout(*this, QStringLiteral("0"), choiceFont);
  sw = zero->width();
  sh = zero->height();
  return true;
}

void ChoicePanel2D::startOver(const std::array<int, 9>& choices) {
  // A cell that already looks fresh is not drawn again.
  const bool fresh = options == choices && !hover && cellActive == 9 && !solved_ && !cell_error &&
                     value == -1 && clickCount == 0 && default_text_color == Constants::choice_text_inactive;
  // Called outside the condition at the end, where short-circuiting would skip it for a cell that
  // is not fresh.
  const bool texts = takeTexts(choices);
  options = choices;
  hover.reset();
  cellActive = 9;
  solved_ = false;
  cell_error = false;
  value = -1;
  resetClicks();
  // A row or column highlight lives in the palette, not in the play fields tested above, so it is
  // checked separately.
  if (palette().color(QPalette::Window) != Constants::choice_cell_background)
    fillBackground(*this, Constants::choice_cell_background);
  if (!fresh || texts) update();
}

void ChoicePanel2D::resetClicks() {
  clickCount = 0;
  default_text_color = Constants::choice_text_inactive;
}

// Pixels 0..20 give 0, 21..41 give 1, and the last zone is open-ended, so pixel 63 of a 64-pixel
// cell still gives 2. A button released outside the cell also lands in a valid zone, negative
// coordinates in 0.
int ChoicePanel2D::zone(int coordinate) {
  if (coordinate < ZONE) return 0;
  if (coordinate < 2 * ZONE) return 1;
  return 2;
}

int ChoicePanel2D::getCurrentChoice(const QPoint& p) const {
  // The x zone comes first: the point (50, 10) has zones 2 and 0, and opt[2][0] is candidate 3,
  // the last of the top row.
  return opt[zone(p.x())][zone(p.y())];
}

QRect ChoicePanel2D::getCurrentChoiceArea(const QPoint& p) {
  const QRect area(zone(p.x()) * ZONE, zone(p.y()) * ZONE, ZONE, ZONE);
  hover = area;
  return area;
}

// With w = h = 64, sw_s = 4 and sh_s = 8, candidate 1 (i = 0, j = 0) goes to x = 10 - 4 = 6 and y
// = -10 + 8 + 6 = 4.
QPoint ChoicePanel2D::candidatePosition(int i, int j, int w, int h, int sw_s, int sh_s) {
  // C++ integer division truncates toward zero, also for the first row's
  // negative numerator.
  return {((2 * j + 1) * w) / 6 - sw_s, ((2 * i - 1) * h) / 6 + sh_s + 6};
}

QPixmap ChoicePanel2D::loadImage() const {
  return QPixmap(CellLook::picturePath(QString::number(value)));
}

void ChoicePanel2D::drawCharacters(QPainter& painter, const QString& text, const QFont& font, const QColor&,
                                   int x, int y) {
  painter.save();
  // These are integer divisions made before the cast, so x = 30 shifts by 7, not 7.5.
  painter.translate(static_cast<double>(x / 4), static_cast<double>(y / 4));
  QPainterPath path;
  path.addText(0, 0, font, text);
  painter.setBrush(QColor(0, 255, 0));
  painter.setPen(QColor(255, 255, 0));
  painter.drawPath(path);
  painter.restore();
}

void ChoicePanel2D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CellLook::beginPaint(painter, *this, w, h);
  // The colour follows the click count only when the cell is painted; resetClicks sets both back
  // together.
  if (clickCount >= 1) default_text_color = Constants::choice_text_active;

  if (solved_ || cell_error) {
    painter.setPen(cell_error ? refused_color : placed_color);
    const QString text = QString::number(value);
    if (!currentChoice || currentChoice->text() != text)
      currentChoice = CellLook::textLayout(*this, text, choiceFont);
    // Centred by the size of "0", whichever digit is shown.
    currentChoice->draw(painter, (w - sw) / 2, (h - sh) / 2);
  } else {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const int k = 3 * i + j + 1;
        painter.setPen(options[k - 1] == -1 ? Constants::choice_text_disabled : default_text_color);
        const QPoint at = candidatePosition(i, j, w, h, sw_s, sh_s);
        choice[k - 1]->draw(painter, at.x(), at.y());
      }
    }
  }

  if (hover) {
    // Aliased, so the 1-pixel outline lands on whole pixels (x..x+21) instead
    // of smearing over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Constants::choice_highlight, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The outline covers 22 pixels a side, so the zone starting at 42 ends on pixel 63, the last
    // of a 64-pixel cell.
    painter.drawRect(*hover);
  }
}

bool ChoicePanel2D::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Qt sends this once the pointer has rested on the cell.
    if (listener) listener->mouseHover(*this, static_cast<QHelpEvent*>(event)->pos());
    // Handled here, so Qt does not offer the event to the parent widgets.
    return true;
  }
  return QWidget::event(event);
}

void ChoicePanel2D::mousePressEvent(QMouseEvent* event) {
  if (listener) listener->mouseDown(*this, *event);
}

// Qt sends this in place of the second press, and a release still follows, so a double click
// reaches the listener as two mouseUp calls.
void ChoicePanel2D::mouseDoubleClickEvent(QMouseEvent* event) {
  if (listener) listener->mouseDoubleClick(*this, *event);
}

void ChoicePanel2D::mouseReleaseEvent(QMouseEvent* event) {
  if (listener) listener->mouseUp(*this, *event);
}

void ChoicePanel2D::enterEvent(QEnterEvent*) {
  if (listener) listener->mouseEnter(*this);
}

void ChoicePanel2D::leaveEvent(QEvent*) {
  if (listener) listener->mouseExit(*this);
}
