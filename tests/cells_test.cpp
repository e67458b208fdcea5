/*
 * Checks how Sudoku cells map points to candidates, lay out text, paint, choose fonts and load
 * image files. Most tests build a Host, take one cell from it, set the cell's state through its
 * public members, then render it into a QImage and count or bound pixels by colour. State has to
 * be set before the rendering, since each picture is a snapshot. The layout formulas are first
 * checked with fixed numbers, and the painting tests then reuse them to find where text should
 * appear. Tests that need image files write them under relative paths before the step that reads
 * them.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTest>
#include <functional>

#include "gui/Board3x3.h"
#include "gui/ChoicePanel2D.h"
#include "gui/NumberPanel2D.h"
#include "gui/util/Constants.h"
#include "support/TempWorkDir.h"

namespace {

constexpr std::array<int, 9> kChoices = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Matched exactly, channel by channel, so even a slightly different shade in the painting code
// makes the counts drop to zero.
const QColor kPlaced{0, 255, 0};
const QColor kRefused{255, 0, 0};

// A box of one level holding one cell, on screen.
struct Host {
  // The box has no parent and lives inside Host. Cells are built with its address, so use a
  // returned cell only while its Host is alive.
  explicit Host(int level = 0) : box(nullptr, 0, 0, level) {}
  ChoicePanel2D* candidateCell() {
    auto* cell = new ChoicePanel2D(&box, 0, 0, kChoices);
    box.addCell(cell);
    box.show();
    return cell;
  }
  NumberPanel2D* clueCell(const QString& value) {
    auto* cell = new NumberPanel2D(&box, 0, 0, value);
    box.addCell(cell);
    box.show();
    return cell;
  }
  Board3x3 box;
};

// Grabbing paints the widget at once, without waiting for the event loop. The RGB32 format has no
// alpha, so pixels compare directly with opaque colours.
QImage picture(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of `image` inside `area` for which `pick` holds.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& pick) {
  int n = 0;
  // Clipping keeps pixelColor within the image. QRect's right and bottom are the last pixels
  // inside, hence the <= in the loops, and an empty overlap gives 0.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (pick(image.pixelColor(x, y))) ++n;
  return n;
}

int countColour(const QImage& image, const QRect& area, const QColor& colour) {
  return countPixels(image, area, [&](QColor c) { return c == colour; });
}

// Pixels darker than the faint removed-candidate grey: the ink of visible text.
bool isInk(QColor c) {
  return c.red() < 240 || c.green() < 240 || c.blue() < 240;
}

// Stricter than isInk: one pixel that is not pure white extends the bounds, faint or antialiased
// ones included. A blank image gives a null rectangle.
QRect inkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != Qt::white) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace

// Zones are 21 pixels wide, from 64 / 3 rounded down. Point (42, 21) is column 2, row 1, so 3 * 1
// + 2 + 1 = 6. Pixel 63 would fall in a fourth zone, and it and points outside the cell go to the
// nearest zone.
TEST(CandidateCell, ZonesMapPointsToCandidates) {
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  const struct {
    QPoint p;
    int candidate;
  } cases[] = {{{0, 0}, 1},   {{20, 20}, 1}, {{21, 0}, 2},  {{41, 41}, 5}, {{42, 0}, 3},
               {{0, 42}, 7},  {{59, 59}, 9}, {{21, 42}, 8}, {{-5, 30}, 4}, {{70, 70}, 9},
               {{63, 63}, 9}, {{41, 20}, 2}, {{20, 41}, 4}, {{-1, -1}, 1}, {{42, 21}, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(cell->getCurrentChoice(c.p), c.candidate) << c.p.x() << "," << c.p.y();
}

TEST(CandidateCell, ZoneRectangleBecomesTheHover) {
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  EXPECT_FALSE(cell->hover.has_value());
  // Asking for the area also stores it in hover, which is why hover is checked as empty before
  // this call and as filled after it.
  EXPECT_EQ(cell->getCurrentChoiceArea({30, 50}), QRect(21, 42, 21, 21));
  ASSERT_TRUE(cell->hover.has_value());
  EXPECT_EQ(*cell->hover, QRect(21, 42, 21, 21));
  EXPECT_EQ(cell->getCurrentChoiceArea({-3, 63}), QRect(0, 42, 21, 21));
}

// Rows choose y and columns choose x. For side 64 the last x is 5/6 of 64, about 53.33, less the
// half width 4, giving 49.33 and so 49.
TEST(CandidateCell, CandidatePositionsTruncateTowardZero) {
  // An "8" of 8 x 16 pixels: half sizes 4 and 8.
  const struct {
    int side;
    std::array<int, 3> xs, ys;
  } cases[] = {{64, {6, 28, 49}, {4, 24, 46}}, {60, {6, 26, 46}, {4, 24, 44}}};
  for (const auto& c : cases)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_EQ(ChoicePanel2D::candidatePosition(i, j, c.side, c.side, 4, 8), QPoint(c.xs[j], c.ys[i]))
            << "side " << c.side << " row " << i << " column " << j;
}

TEST(ClueCell, TextPositionCentresTheLayoutBounds) {
  EXPECT_EQ(NumberPanel2D::textPosition(64, 64, 24, 48), QPoint(20, 8));
  EXPECT_EQ(NumberPanel2D::textPosition(60, 60, 24, 48), QPoint(18, 6));
  // Odd leftovers round down after the subtraction: (64 - 25) / 2 = 19.5 becomes 19. Halving 25 to
  // 12 first would give 32 - 12 = 20.
  EXPECT_EQ(NumberPanel2D::textPosition(64, 64, 25, 49), QPoint(19, 7));
}

TEST(CandidateCell, IsSixtyFourPixelsSquareOnScreen) {
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  EXPECT_EQ(cell->size(), QSize(64, 64));
  EXPECT_EQ(picture(cell).size(), QSize(64, 64));
}

TEST(CandidateCell, FreshCellLooksEmptyUntilItsFirstClick) {
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  const QImage fresh = picture(cell);
  // Compared with pure white rather than through isInk, so that even faint grey text would fail
  // the check.
  EXPECT_EQ(countPixels(fresh, fresh.rect(), [](QColor c) { return c != Qt::white; }), 0);
  EXPECT_EQ(cell->textColor(), Constants::choice_text_inactive);

  // Two clicks before the next paint count like one.
  cell->incClicks();
  cell->incClicks();
  const QImage clicked = picture(cell);
  EXPECT_EQ(cell->textColor(), Constants::choice_text_active);
  EXPECT_GT(countColour(clicked, clicked.rect(), Constants::choice_text_active), 0);

  cell->resetClicks();
  EXPECT_EQ(cell->clickCount, 0);
  const QImage cleared = picture(cell);
  EXPECT_EQ(countPixels(cleared, cleared.rect(), [](QColor c) { return c != Qt::white; }), 0);
}

TEST(CandidateCell, DrawsPresentCandidatesGreyAndRemovedOnesFaintInTheirPlaces) {
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  // Without a click the cell paints blank, and every check on the candidates below would have
  // nothing to find.
  cell->incClicks();
  cell->options[0] = -1;  // 1 removed
  cell->options[6] = -1;  // 7 removed
  const QImage image = picture(cell);

  const int sw_s = cell->halfCandidateWidth();
  const int sh_s = cell->halfCandidateHeight();
  // A zero half size would make the boxes empty, and the pixel counts in them would then say
  // nothing about the drawing.
  ASSERT_GT(sw_s, 0);
  ASSERT_GT(sh_s, 0);
  QRect all;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Candidate k sits at options[k - 1], so 7 is row 2, column 0: 3 * 2 + 0 + 1.
      const int k = 3 * i + j + 1;
      const QRect box(ChoicePanel2D::candidatePosition(i, j, 64, 64, sw_s, sh_s), QSize(2 * sw_s, 2 * sh_s));
      all |= box;
      const bool removed = k == 1 || k == 7;
      SCOPED_TRACE("candidate " + std::to_string(k));
      // A removed candidate is still drawn, but too faint to count as ink. The disabled colour is
      // therefore looked for separately.
      EXPECT_EQ(countPixels(image, box, isInk) > 0, !removed);
      EXPECT_EQ(countColour(image, box, Constants::choice_text_active) > 0, !removed);
      if (removed) {
        EXPECT_GT(countColour(image, box, Constants::choice_text_disabled), 0);
      }
    }
  }
  // No ink outside the nine candidate places.
  int outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (!all.contains(x, y) && isInk(image.pixelColor(x, y))) ++outside;
  EXPECT_EQ(outside, 0);
}

TEST(CandidateCell, DrawsPlacedValuesGreenAndRefusedOnesRedInTheCentre) {
  const struct {
    bool solved, error;
    QColor colour, other;
  } cases[] = {{true, false, kPlaced, kRefused}, {false, true, kRefused, kPlaced}};
  for (const auto& c : cases) {
    // A new Host for each case keeps the solved and error flags of one from leaking into the next.
    Host host;
    ChoicePanel2D* cell = host.candidateCell();
    cell->incClicks();
    cell->cellActive = 1;
    cell->value = 6;
    cell->setSolved(c.solved);
    cell->cell_error = c.error;
    const QImage image = picture(cell);

    const QRect centred(NumberPanel2D::textPosition(64, 64, cell->valueWidth(), cell->valueHeight()),
                        QSize(cell->valueWidth(), cell->valueHeight()));
    const QRect ink = inkBounds(image);
    // One pixel of slack on each side allows for antialiased edges that spill past the measured
    // text size.
    EXPECT_TRUE(centred.adjusted(-1, -1, 1, 1).contains(ink)) << ink.x() << "," << ink.y();
    EXPECT_NEAR(ink.center().x(), 32, 3);
    EXPECT_GT(countColour(image, image.rect(), c.colour), 20);
    EXPECT_EQ(countColour(image, image.rect(), c.other), 0);
    // The candidate colour must be absent, which shows that the value replaces the small digits
    // instead of being drawn over them.
    EXPECT_EQ(countColour(image, image.rect(), Constants::choice_text_active), 0);
  }
}

TEST(ClueCell, DrawsItsDigitCentredInTheClueColour) {
  Host host;
  NumberPanel2D* cell = host.clueCell(QStringLiteral("5"));
  EXPECT_EQ(cell->size(), QSize(64, 64));
  const QImage image = picture(cell);

  const QRect centred(NumberPanel2D::textPosition(64, 64, cell->textWidth(), cell->textHeight()),
                      QSize(cell->textWidth(), cell->textHeight()));
  const QRect ink = inkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(centred.adjusted(-1, -1, 1, 1).contains(ink));
  EXPECT_NEAR(ink.center().x(), 32, 3);
  EXPECT_GT(countColour(image, image.rect(), Constants::cell_foreground), 20);
  // Everything else is white or the antialiased edge between the two colours.
  EXPECT_EQ(countPixels(image, image.rect(),
                        [](QColor c) {
                          // A blend of white and the clue colour has no channel below the clue
                          // colour's own, and the 2 absorbs rounding. With a clue red of 100, 98
                          // would pass and 97 would count as a stray. Green is not checked.
                          return c != Qt::white && (c.red() < Constants::cell_foreground.red() - 2 ||
                                                    c.blue() < Constants::cell_foreground.blue() - 2);
                        }),
            0);
}

TEST(Cells, TakeTheJapaneseFamilyAtFiendishAndBoldArialOtherwise) {
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Host host(level);
    ChoicePanel2D* candidate = host.candidateCell();
    // Both cells share position (0, 0) in the box, which does no harm here because only their
    // fonts are read.
    NumberPanel2D* clue = host.clueCell(QStringLiteral("3"));
    const bool fiendish = level == Constants::GAME_FIENDISH;
    const QString family = fiendish ? QStringLiteral("Japanese") : QStringLiteral("Arial");
    // Taking these addresses relies on the accessors returning references; a font returned by
    // value would not compile here.
    for (const QFont* font : {&candidate->candidateFont(), &candidate->valueFont(), &clue->digitFont()}) {
      EXPECT_EQ(font->family(), family);
      EXPECT_EQ(font->bold(), !fiendish);
    }
    EXPECT_EQ(candidate->candidateFont().pointSize(), 10);
    EXPECT_EQ(candidate->valueFont().pointSize(), 42);
    EXPECT_EQ(clue->digitFont().pointSize(), 42);
  }
  // Only a box carries a level: a cell elsewhere keeps Arial.
  QWidget plain;
  // Declared after its parent so that it is destroyed first. A Qt parent deletes the children it
  // still has, which must not happen to an object on the stack.
  ChoicePanel2D loose(&plain, 0, 0, kChoices);
  EXPECT_EQ(loose.candidateFont().family(), QStringLiteral("Arial"));
  // The shared fonts are untouched by the cells that copied them.
  EXPECT_EQ(Constants::cell_large_font().family(), QStringLiteral("Arial"));
  EXPECT_TRUE(Constants::cell_large_font().bold());
}

class CandidateCellCursor : public InTempDir {};

TEST_F(CandidateCellCursor, ComesFromTheImageFileWithItsHotSpotTopLeft) {
  QImage arrow(32, 32, QImage::Format_ARGB32);
  arrow.fill(Qt::red);
  // The cursor is checked straight after the cell is made, so the file has to be in place before
  // candidateCell() runs.
  QDir().mkpath("images/cursor");
  ASSERT_TRUE(arrow.save("images/cursor/laserpointer.ico", "ICO"));
  Host host;
  ChoicePanel2D* cell = host.candidateCell();
  EXPECT_EQ(cell->cursor().shape(), Qt::BitmapCursor);
  // QCursor puts the hot spot of a pixmap in its centre by default, which would be (16, 16) here,
  // so (0, 0) has to be requested explicitly.
  EXPECT_EQ(cell->cursor().hotSpot(), QPoint(0, 0));
  EXPECT_EQ(cell->cursor().pixmap().size(), QSize(32, 32));
}

TEST_F(CandidateCellCursor, MissingOrBrokenFileKeepsTheDefaultPointer) {
  {
    Host host;
    EXPECT_EQ(host.candidateCell()->cursor().shape(), Qt::ArrowCursor);
  }
  // The missing-file case is finished and its Host destroyed before this file appears; a second
  // Host then meets the unreadable one.
  work.write("images/cursor/laserpointer.ico", "not an icon");
  Host host;
  EXPECT_EQ(host.candidateCell()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InTempDir, ClueCellShowsItsPictureInPlaceOfTheDigitOnceLoaded) {
  QDir().mkpath("images/tumble-marble");
  QImage marble(64, 64, QImage::Format_RGB32);
  marble.fill(QColor(0, 128, 0));
  ASSERT_TRUE(marble.save("images/tumble-marble/5.jpg", "JPG", 100));
  Host host;
  NumberPanel2D* cell = host.clueCell("5");
  // The picture already exists on disk, yet the digit is still painted: only loadImage() switches
  // the cell over.
  EXPECT_GT(countColour(picture(cell), cell->rect(), Constants::cell_foreground), 0);
  cell->loadImage();
  const QColor corner = picture(cell).pixelColor(32, 32);
  // JPEG is lossy even at quality 100, so the colour of the middle pixel is compared with a
  // tolerance.
  EXPECT_NEAR(corner.green(), 128, 6);
  EXPECT_LT(corner.red(), 10);

  Host other;
  ChoicePanel2D* candidate = other.candidateCell();
  EXPECT_TRUE(candidate->loadImage().isNull());  // no value yet: no picture "-1"
}
