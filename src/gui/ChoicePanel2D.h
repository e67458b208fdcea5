#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "gui/CellTextLayout.h"

class QMouseEvent;

// A playable cell: a 3x3 grid of candidates, or the one value placed in it
// (green) or refused for it (red). It maps points to candidate zones and holds
// the cell's play state; the rules that change that state are the board
// view's, which reads and writes the play fields directly.
class ChoicePanel2D : public QWidget {
  Q_OBJECT

 public:
  // Receives the cell's mouse events: the board view.
  class MouseListener {
   public:
    virtual void mouseDown(ChoicePanel2D& cell, const QMouseEvent& event) = 0;
    virtual void mouseDoubleClick(ChoicePanel2D& cell, const QMouseEvent& event) = 0;
    virtual void mouseUp(ChoicePanel2D& cell, const QMouseEvent& event) = 0;
    virtual void mouseEnter(ChoicePanel2D& cell) = 0;
    virtual void mouseExit(ChoicePanel2D& cell) = 0;
    // The pointer rests at `pos`, in the cell's coordinates.
    virtual void mouseHover(ChoicePanel2D& cell, const QPoint& pos) = 0;

   protected:
    ~MouseListener() = default;
  };

  static constexpr int SIDE = 64;
  static constexpr int ZONE = 21;
  static inline const QString CURSOR_FILE = QStringLiteral("images/cursor/laserpointer.ico");
  // opt[x zone][y zone] is the candidate of that zone.
  static constexpr int opt[3][3] = {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}};

  ChoicePanel2D(QWidget* parent, int row, int col, const std::array<int, 9>& choices);

  void setMouseListener(MouseListener* listener) { this->listener = listener; }

  // Back to the look and state of a cell just made in its box for a new game:
  // every candidate in `choices` present, no value, no clicks, no outline, no tint.
  void startOver(const std::array<int, 9>& choices);

  // The candidate 1..9 whose zone holds p.
  int getCurrentChoice(const QPoint& p) const;
  // The 21 x 21 zone of p; it also becomes the outlined zone.
  QRect getCurrentChoiceArea(const QPoint& p);

  bool solved() const { return solved_; }
  void setSolved(bool b) { solved_ = b; }
  void incClicks() { ++clickCount; }
  void resetClicks();
  int row() const { return row_; }
  int col() const { return col_; }

  // Top-left corner of candidate (3i + j + 1) in a w x h cell, for a
  // candidate font whose "8" measures 2 sw_s x 2 sh_s.
  static QPoint candidatePosition(int i, int j, int w, int h, int sw_s, int sh_s);

  QSize sizeHint() const override { return {SIDE, SIDE}; }

  // Picture and effect hooks of the cell; the game itself does not call them.
  using QWidget::update;
  virtual void update(int) {}
  virtual void showSolution() {}
  virtual void resetGrid() {}
  // The picture "images/tumble-marble/<value>.jpg"; null when it cannot be read.
  QPixmap loadImage() const;
  // `text` as a green, yellow-outlined path, a quarter of the way to (x, y).
  static void drawCharacters(QPainter& painter, const QString& text, const QFont& font, const QColor& unused,
                             int x, int y);

  // Play state, kept by the board view's rules.
  // options[k-1] is k while candidate k is present, -1 once removed.
  std::array<int, 9> options;
  // Outlined candidate zone under a resting pointer.
  std::optional<QRect> hover;
  // Candidates present (2..9) while candidates show; 1 while a value shows.
  int cellActive = 9;
  // The shown value was refused by the model.
  bool cell_error = false;
  // Left clicks since the cell was made or last cleared.
  int clickCount = 0;
  // The placed or refused value; -1 when none.
  int value = -1;

  // Drawing state, readable for inspection.
  const QFont& candidateFont() const { return font; }
  const QFont& valueFont() const { return choiceFont; }
  const QColor& textColor() const { return default_text_color; }
  int valueWidth() const { return sw; }
  int valueHeight() const { return sh; }
  int halfCandidateWidth() const { return sw_s; }
  int halfCandidateHeight() const { return sh_s; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  static int zone(int coordinate);
  // The fonts of the box's level, the candidates `choices` laid out in them,
  // and sw_s, sh_s measured on the candidate "8" and sw, sh on the value text
  // "0"; false when the cell has them already.
  bool takeTexts(const std::array<int, 9>& choices);

  int row_;
  int col_;
  bool solved_ = false;
  int sw = 0;
  int sh = 0;
  int sw_s = 0;
  int sh_s = 0;
  int w = 0;
  int h = 0;
  QFont font;
  QFont choiceFont;
  std::array<std::shared_ptr<const CellTextLayout>, 9> choice;
  // The candidates that `choice` holds.
  std::array<int, 9> laidOut{};
  // The value shown, laid out when first drawn.
  std::shared_ptr<const CellTextLayout> currentChoice;
  QColor default_text_color;
  MouseListener* listener = nullptr;
};
