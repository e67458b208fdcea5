// Mouse events travel through the window, as the pointer's do: presses,
// releases and moves reach the widget under the pointer, with enter and leave.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "gui/Board3x3.h"
#include "gui/Board9x9.h"
#include "gui/ChoicePanel2D.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/NumberPanel2D.h"
#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"
#include "logic/Board.h"
#include "support/DialogDriver.h"
#include "support/Records.h"
#include "support/TempWorkDir.h"
#include "support/TestServer.h"
#include "util/ResourceLoader.h"

// Readable colours in failure messages.
void PrintTo(const QColor& colour, std::ostream* os) {
  *os << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

namespace {

// The adjacent literals join into one string of 81 digits, so cell (r, c) is character 9 * r + c.
const QString kSolution = QStringLiteral(
    "534678912"
    "672195348"
    "198342567"
    "859761423"
    "426853791"
    "713924856"
    "961537284"
    "287419635"
    "345286179");

// The solution with the cells at (row, col) blanked.
QString withBlanks(std::initializer_list<std::pair<int, int>> blanks) {
  QString puzzle = kSolution;
  for (auto [r, c] : blanks) puzzle[9 * r + c] = ' ';
  return puzzle;
}

const QString kEmpty(81, QChar(' '));

// The middle of candidate k's zone.
QPoint zoneOf(int k) {
  // Zones are 21 pixels square, three to a row. For k = 8, 7 % 3 = 1 gives x = 31 and 7 / 3 = 2
  // gives y = 52.
  return {((k - 1) % 3) * 21 + 10, ((k - 1) / 3) * 21 + 10};
}

// grab renders the widget anew, so this shows how it would paint now, even if the window has not
// been updated. The fixed format keeps comparisons to the pixels.
QImage picture(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window shows of `widget` now, as painted and flushed.
QImage onScreen(QWidget* widget) {
  // Reads the window's pixels from the screen, so a missing repaint shows here though it would not
  // in picture().
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The tint of a row or column is set in the palette, so it can be checked without painting.
QColor background(QWidget* widget) {
  return widget->palette().color(QPalette::Window);
}

// Slot i of options holds i + 1 while that candidate is present, so the result lists the remaining
// digits in ascending order.
QString present(const ChoicePanel2D& cell) {
  QString s;
  for (int i = 0; i < 9; ++i)
    if (cell.options[i] == i + 1) s += QString::number(i + 1);
  return s;
}

// Closes every box that opens, noting the requests the web server had
// received when each one came up.
struct BoxWatcher {
  // The callback writes to requestsWhenShown through this, so that vector is declared before the
  // watcher: it is built first and destroyed last.
  BoxWatcher() : watcher([this] { requestsWhenShown.push_back(TestServer::forGame().requests().size()); }) {}
  std::vector<std::size_t> requestsWhenShown;
  ModalWatcher watcher;
  // Refers into the watcher, so it has to be declared after it.
  const std::vector<QStringList>& shown = watcher.shown;
};

// Puts a board in a real, visible window so that mouse events take their normal way to the cells.
// The constructor leaves the board in its start-up state; a test calls start to bring a puzzle
// into play.
class BoardView : public InTempDir {
 protected:
  BoardView() {
    // Before anything reads the site: the congratulation box's link does.
    TestServer::forGame().reset();
    // Static state outlives a test, so the destructor clears it again.
    Game::shell = &window;
    // The window is the parent and deletes the board; the fixture keeps a plain pointer.
    view = new Board9x9(&window, std::make_shared<Board>(kEmpty), 0);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(view);
    window.show();
    // Mouse events and screen grabs need the window to be on screen first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    pointAway();
  }
  ~BoardView() override {
    Game::shell = nullptr;
    // The timer may have been a label local to the test, which no longer exists at this point.
    ControlPanel::timer = nullptr;
    Game::loader.reset();
  }

  // The test keeps its own reference to the model, so that it can compare what a cell shows with
  // what the board holds.
  void start(const QString& puzzle, int level = 0) {
    board = std::make_shared<Board>(puzzle);
    view->refreshBoxedCells(board, level);
  }

  ChoicePanel2D* candidate(int row, int col) const {
    // A clue cell gives null and records a failure. EXPECT is used because ASSERT returns without
    // a value, which does not compile in a function that has to return one.
    auto* cell = qobject_cast<ChoicePanel2D*>(view->cell(row, col));
    EXPECT_NE(cell, nullptr) << "no candidate cell at " << row << "," << col;
    return cell;
  }

  void click(int row, int col, Qt::MouseButton button, int k) const {
    // Looks the cell up on each click, since start may have put another widget at that place.
    QTest::mouseClick(candidate(row, col), button, {}, zoneOf(k));
  }

  // Wide enough to hold the point (2, 2), where pointAway parks the pointer.
  static constexpr int kMargin = 10;

  // Moves the pointer off the board, into the window's margin.
  void pointAway() { QTest::mouseMove(&window, {2, 2}); }

  // Moves the pointer into a cell, out of the one it was in.
  void pointAt(QWidget* cell, QPoint at = {10, 10}) { QTest::mouseMove(cell, at); }

  // Sends the event that a resting pointer causes straight to the cell, without waiting for the
  // tooltip delay.
  void rest(QWidget* cell, QPoint at) const {
    QHelpEvent event(QEvent::ToolTip, at, cell->mapToGlobal(at));
    QApplication::sendEvent(cell, &event);
  }

  QWidget window;
  Board9x9* view = nullptr;
  std::shared_ptr<Board> board;
};

}  // namespace

TEST_F(BoardView, LaysOutCellsBoxesAndBoardAtTheirOnScreenSizes) {
  start(withBlanks({{0, 0}, {4, 4}}));
  // Three boxes of 194, two gaps of 2 between them and an edge of 1 on either side: 582 + 4 + 2 =
  // 588.
  EXPECT_EQ(view->size(), QSize(588, 588));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      Board3x3* box = view->box(r, c);
      // Three cells of 64 and two gaps of 1 make 194.
      EXPECT_EQ(box->size(), QSize(194, 194));
      // The step is a box and its gap, 194 + 2 = 196, after the edge of 1.
      EXPECT_EQ(box->pos(), QPoint(1 + 196 * c, 1 + 196 * r));
      EXPECT_EQ(box->row, r);
      EXPECT_EQ(box->col, c);
    }
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      QWidget* cell = view->cell(r, c);
      EXPECT_EQ(cell->size(), QSize(64, 64));
      EXPECT_EQ(cell->parentWidget(), view->box(r / 3, c / 3));
      EXPECT_EQ(cell->pos(), QPoint(65 * (c % 3), 65 * (r % 3)));
      // The model decides the kind of cell: a blank gets a candidate cell, a given digit a clue
      // cell.
      const bool blank = board->strAt(r, c) == Board::BLANK_CELL;
      EXPECT_EQ(qobject_cast<ChoicePanel2D*>(cell) != nullptr, blank);
      if (auto* clue = qobject_cast<NumberPanel2D*>(cell)) {
        EXPECT_EQ(clue->value(), kSolution.mid(9 * r + c, 1));
        EXPECT_EQ(clue->row(), r);
        EXPECT_EQ(clue->col(), c);
      } else {
        EXPECT_EQ(candidate(r, c)->row(), r);
        EXPECT_EQ(candidate(r, c)->col(), c);
      }
    }
}

TEST_F(BoardView, GapsShowTheBoxAndBoardBackgrounds) {
  start(kEmpty);
  const QImage image = picture(view);
  const QColor dark = Constants::board9x9_background;
  const QColor light = Constants::board3x3_background;
  const int y = 3;  // a pixel row through the top cells, clear of any text
  // Positions lie on both sides of each kind of border. The first cell covers 1 to 64, 65 is the
  // gap within the box, the box ends at 194, and 195 and 196 are the gap between boxes.
  const struct {
    int x;
    QColor colour;
  } cases[] = {{0, dark},       {1, Qt::white},   {64, Qt::white},  {65, light},
               {66, Qt::white}, {130, light},     {194, Qt::white}, {195, dark},
               {196, dark},     {197, Qt::white}, {261, light},     {391, dark},
               {392, dark},     {393, Qt::white}, {586, Qt::white}, {587, dark}};
  for (const auto& c : cases) {
    EXPECT_EQ(image.pixelColor(c.x, y), c.colour) << "x " << c.x;
    // The layout is the same in both directions, so each position is also checked down the left
    // side.
    EXPECT_EQ(image.pixelColor(y, c.x), c.colour) << "y " << c.x;
  }
  // Where gaps cross, the colour must be that of the gap, without any cell showing.
  EXPECT_EQ(image.pixelColor(0, 0), dark);
  EXPECT_EQ(image.pixelColor(65, 65), light);
  EXPECT_EQ(image.pixelColor(195, 195), dark);
}

TEST_F(BoardView, ClicksFollowTheRulesOfPlay) {
  using B = Qt::MouseButton;
  const B L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
  struct Click {
    int row, col;
    B button;
    int k;
  };
  // In the first puzzle cell (0, 0) can only take 5: 3 stands in its column,
  // every other value in its row.
  const QString puzzle = withBlanks({{0, 0}, {0, 1}, {4, 4}, {8, 8}});
  auto at00 = [](std::vector<std::pair<B, int>> clicks) {
    std::vector<Click> out;
    for (auto [b, k] : clicks) out.push_back({0, 0, b, k});
    return out;
  };
  // One left click for each value not kept: keeping two takes seven clicks.
  auto removeAllBut = [&](std::initializer_list<int> keep) {
    std::vector<std::pair<B, int>> clicks;
    for (int k = 1; k <= 9; ++k)
      if (std::find(keep.begin(), keep.end(), k) == keep.end()) clicks.push_back({L, k});
    return clicks;
  };
  auto then = [](std::vector<std::pair<B, int>> a, std::vector<std::pair<B, int>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The expected state of one cell after the clicks. For "left on one of two places the other",
  // seven clicks leave 3 and 5; a left click on 3 then leaves 5 alone, which is placed at once and
  // fits. With 4 and 7 left, the 7 is placed the same way but refused, as row 0 has one.
  const struct Case {
    const char* name;
    QString puzzle;
    // Each click names its own cell, because the last case plays in two cells of a row.
    std::vector<Click> clicks;
    int row, col;
    const char* options;
    // The number of candidates left, and the value placed or refused, with -1 for none.
    int cellActive, value;
    bool solved, error;
    // Left clicks that had an effect. Seven removals and a restoring or placing click give 8;
    // placing with the right button adds nothing, and clearing a value sets it back to 0.
    int clickCount;
    // What the model holds. A refused value is shown in the cell but never entered, so this stays
    // blank.
    const char* model;
  } cases[] = {
      {"left removes a candidate", puzzle, at00({{L, 1}}), 0, 0, "23456789", 8, -1, false, false, 1, " "},
      {"second left restores it", puzzle, at00({{L, 1}, {L, 1}}), 0, 0, "123456789", 9, -1, false, false, 2,
       " "},
      {"left restores a removed candidate with two left", puzzle, at00(then(removeAllBut({3, 8}), {{L, 5}})),
       0, 0, "358", 3, -1, false, false, 8, " "},
      {"left on one of two places the other", puzzle, at00(then(removeAllBut({3, 5}), {{L, 3}})), 0, 0, "5",
       1, 5, true, false, 8, "5"},
      {"left on one of two, other refused", puzzle, at00(then(removeAllBut({4, 7}), {{L, 4}})), 0, 0, "7", 1,
       7, false, true, 8, " "},
      {"left on a refused value does nothing", puzzle, at00(then(removeAllBut({4, 7}), {{L, 4}, {L, 1}})), 0,
       0, "7", 1, 7, false, true, 8, " "},
      {"left on a placed value does nothing", puzzle, at00(then(removeAllBut({3, 5}), {{L, 3}, {L, 9}})), 0,
       0, "5", 1, 5, true, false, 8, "5"},
      {"right places a present candidate", puzzle, at00({{R, 5}}), 0, 0, "5", 1, 5, true, false, 0, "5"},
      {"right places a removed candidate", puzzle, at00({{L, 5}, {R, 5}}), 0, 0, "5", 1, 5, true, false, 1,
       "5"},
      {"right refused", puzzle, at00({{R, 7}}), 0, 0, "7", 1, 7, false, true, 0, " "},
      {"right clears a placed value", puzzle, at00({{L, 2}, {R, 5}, {R, 1}}), 0, 0, "123456789", 9, -1, false,
       false, 0, " "},
      {"right clears a refused value", puzzle, at00({{L, 1}, {R, 7}, {R, 3}}), 0, 0, "123456789", 9, -1,
       false, false, 0, " "},
      {"middle does nothing", puzzle, at00({{M, 1}}), 0, 0, "123456789", 9, -1, false, false, 0, " "},
      {"middle on a placed value does nothing", puzzle, at00({{R, 5}, {M, 5}}), 0, 0, "5", 1, 5, true, false,
       0, "5"},
      {"a cleared value may be placed elsewhere in its row",
       kEmpty,
       {{0, 0, R, 5}, {0, 8, R, 5}, {0, 8, R, 1}, {0, 0, R, 1}, {0, 8, R, 5}},
       0,
       8,
       "5",
       1,
       5,
       true,
       false,
       0,
       "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.puzzle);
    // Replays the clicks in order, since the meaning of each depends on the state the one before
    // left.
    for (const Click& k : c.clicks) click(k.row, k.col, k.button, k.k);
    const ChoicePanel2D* cell = candidate(c.row, c.col);
    EXPECT_EQ(present(*cell), QString::fromLatin1(c.options));
    EXPECT_EQ(cell->cellActive, c.cellActive);
    EXPECT_EQ(cell->value, c.value);
    EXPECT_EQ(cell->solved(), c.solved);
    EXPECT_EQ(cell->cell_error, c.error);
    EXPECT_EQ(cell->clickCount, c.clickCount);
    EXPECT_EQ(board->strAt(c.row, c.col), QString::fromLatin1(c.model));
    // Blanks remain in each case, so neither a placed nor a refused value may end the game.
    EXPECT_TRUE(view->isGameInProgress());
  }
}

TEST_F(BoardView, CellShowsNothingThenGreyCandidatesThenValuesThenNothingAgain) {
  // The second blank keeps the game going once 5 is placed.
  start(withBlanks({{0, 0}, {4, 4}}));
  ChoicePanel2D* cell = candidate(0, 0);
  // Looked at with the pointer elsewhere, so the cell is not tinted.
  auto inkOf = [&](const QColor& colour) {
    // With the pointer inside, the tint would make the whole cell count as not white.
    pointAway();
    const QImage image = picture(cell);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  };
  auto nonWhite = [&] {
    pointAway();
    const QImage image = picture(cell);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != Qt::white;
    return n;
  };
  const QColor green(0, 255, 0), red(255, 0, 0);
  // A cell that has not been clicked draws no candidates.
  EXPECT_EQ(nonWhite(), 0);
  click(0, 0, Qt::LeftButton, 9);
  // The first left click makes the remaining candidates visible.
  EXPECT_GT(inkOf(Constants::choice_text_active), 0);
  click(0, 0, Qt::RightButton, 7);  // 7 stands in row 0
  EXPECT_GT(inkOf(red), 0);
  EXPECT_EQ(inkOf(green), 0);
  // This right click clears the refused 7 whichever zone it hits, and the cell is blank again as
  // at the start.
  click(0, 0, Qt::RightButton, 7);
  EXPECT_EQ(nonWhite(), 0);
  click(0, 0, Qt::RightButton, 5);
  EXPECT_GT(inkOf(green), 0);
  EXPECT_EQ(inkOf(red), 0);
}

TEST_F(BoardView, StartUpBoardIgnoresClicksAndTintsNothing) {
  // The fixture has built the board but start has not been called, so no game is running.
  EXPECT_FALSE(view->isGameInProgress());
  ChoicePanel2D* cell = candidate(0, 0);
  pointAt(cell);
  click(0, 0, Qt::LeftButton, 1);
  click(0, 0, Qt::RightButton, 5);
  click(0, 0, Qt::LeftButton, 2);
  EXPECT_EQ(present(*cell), QStringLiteral("123456789"));
  EXPECT_EQ(cell->cellActive, 9);
  EXPECT_EQ(cell->clickCount, 0);
  EXPECT_FALSE(cell->solved());
  EXPECT_EQ(cell->value, -1);
  // Row 0 and column 0 are the lines the pointer in (0, 0) would tint during a game.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(background(view->cell(0, i)), Qt::white);
    EXPECT_EQ(background(view->cell(i, 0)), Qt::white);
  }
  const QImage image = picture(view->box(0, 0));
  // The box's first 64 by 64 pixels are cell (0, 0). ASSERT stops at the first wrong pixel instead
  // of reporting thousands.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(image.pixelColor(x, y), Qt::white) << x << "," << y;
}

TEST_F(BoardView, PointerTintsItsRowAndColumnWhileInACandidateCell) {
  start(withBlanks({{4, 4}, {0, 0}}));
  ChoicePanel2D* cell = candidate(4, 4);
  pointAt(cell);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      // The cell's whole row and column, 17 cells in all, whether clue or candidate.
      const bool tinted = r == 4 || c == 4;
      EXPECT_EQ(background(view->cell(r, c)), tinted ? Constants::choice_cell_highlight : Qt::white)
          << r << "," << c;
    }
  // Clue cells in the line are painted with the tint too.
  EXPECT_EQ(picture(view->cell(4, 0)).pixelColor(2, 2), Constants::choice_cell_highlight);

  // Leaving for a clue cell restores white and tints nothing new.
  pointAt(view->cell(3, 3));
  // The pointer is now in a clue cell, which starts no tint of its own.
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(background(view->cell(r, c)), Qt::white) << r << "," << c;
}

TEST_F(BoardView, RestingPointerOutlinesItsCandidateZone) {
  start(withBlanks({{4, 4}, {0, 0}}));
  ChoicePanel2D* cell = candidate(4, 4);
  pointAt(cell, {30, 50});
  rest(cell, {30, 50});
  ASSERT_TRUE(cell->hover.has_value());
  // The point (30, 50) lies in zone column 30 / 21 = 1 and zone row 50 / 21 = 2, so the zone
  // starts at (21, 42).
  EXPECT_EQ(*cell->hover, QRect(21, 42, 21, 21));
  const QImage image = picture(cell);
  const QColor tint = Constants::choice_cell_highlight;
  // An outlined rectangle of width 21 is drawn from 21 to 42 inclusive, one pixel more than its
  // width, so the far edges are at 42 and 63. Corners and points along the sides are probed.
  for (const QPoint& edge : {QPoint(21, 42), QPoint(42, 42), QPoint(21, 63), QPoint(42, 63), QPoint(21, 52),
                             QPoint(42, 52), QPoint(30, 42), QPoint(30, 63)})
    EXPECT_EQ(image.pixelColor(edge), Constants::choice_highlight) << edge.x() << "," << edge.y();
  // Points just inside and just outside the line, which must keep the tint: the zone is outlined,
  // not filled.
  for (const QPoint& off : {QPoint(22, 43), QPoint(41, 62), QPoint(19, 52), QPoint(44, 52), QPoint(30, 40)})
    EXPECT_EQ(image.pixelColor(off), tint) << off.x() << "," << off.y();

  pointAt(view->cell(4, 3));
  // Leaving the cell drops the outline.
  EXPECT_FALSE(cell->hover.has_value());

  // No outline over a value.
  click(4, 4, Qt::RightButton, 5);
  ASSERT_TRUE(cell->solved());
  // Resting on the same point as before must give nothing while the cell holds a value.
  rest(cell, {30, 50});
  EXPECT_FALSE(cell->hover.has_value());
  // Clears the value, so the cell offers candidates and outlines again.
  click(4, 4, Qt::RightButton, 5);
  rest(cell, {0, 0});
  EXPECT_EQ(cell->hover, QRect(0, 0, 21, 21));
}

TEST_F(BoardView, SolvingClickEndsTheGameAndLeavesTheTint) {
  // A single blank, so that one click completes the board.
  start(withBlanks({{8, 8}}), 2);
  ChoicePanel2D* cell = candidate(8, 8);
  // Has to exist before the solving click: the box is modal, and that click does not return until
  // something closes it.
  BoxWatcher boxes;
  pointAt(cell);
  click(8, 8, Qt::RightButton, 9);
  EXPECT_TRUE(board->solved());
  EXPECT_FALSE(view->isGameInProgress());
  EXPECT_EQ(boxes.shown.size(), 1u);
  pointAt(view->cell(0, 0));
  // The pointer has left the cell, but once the game is over leaving no longer restores white.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(background(view->cell(8, i)), Constants::choice_cell_highlight);
    EXPECT_EQ(background(view->cell(i, 8)), Constants::choice_cell_highlight);
  }
  // The finished board is frozen.
  click(8, 8, Qt::RightButton, 1);
  click(8, 8, Qt::LeftButton, 1);
  // During play the right click would have cleared the 9.
  EXPECT_TRUE(cell->solved());
  EXPECT_EQ(board->strAt(8, 8), QStringLiteral("9"));

  // A new game takes the board back into play with fresh, untinted cells,
  // also the one that comes up under the pointer.
  start(withBlanks({{8, 8}, {0, 0}}), 3);
  EXPECT_TRUE(view->isGameInProgress());
  EXPECT_EQ(view->level(), 3);
  // The level has to reach the boxes too, not just the board.
  EXPECT_EQ(view->box(1, 1)->difficulty, 3);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(background(view->cell(r, c)), Qt::white) << r << "," << c;
  EXPECT_FALSE(candidate(8, 8)->solved());
}

TEST_F(BoardView, GameEndsOnceWithOneCongratulationAndOneUpload) {
  TestServer& server = TestServer::forGame();
  TimerLabel clock(&window, QStringLiteral("Time: "));
  // The game ends through this static pointer to the clock, so it has to be set before the solving
  // click.
  ControlPanel::timer = &clock;
  Game::loader = std::make_unique<ResourceLoader>();  // a new loader counts its game as a challenge
  ASSERT_TRUE(Game::loader->uploadScore());
  // Two blanks: the first click must not end the game, the second must.
  start(withBlanks({{8, 8}, {0, 0}}), Constants::GAME_FIENDISH);
  clock.startTimer();
  // Advances the clock by hand, one count a call, so that the test does not wait and the time is
  // exactly 75.
  for (int i = 0; i < 75; ++i) clock.run();
  // Taken before the solving click, as the text the congratulation has to show.
  const QString time = clock.getTextTimePrint();

  BoxWatcher boxes;
  click(0, 0, Qt::RightButton, 5);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(view->isGameInProgress());

  click(8, 8, Qt::RightButton, 9);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].contains(MessageDialog::CONGRATULATION_TITLE));
  // The box must carry both the level and the time of this game.
  EXPECT_TRUE(boxes.shown[0].contains(MessageDialog::congratulationText(Constants::GAME_FIENDISH, time)));
  // The time goes up only after the box is closed.
  EXPECT_EQ(boxes.requestsWhenShown[0], 0u);
  // One request in all: neither the first placement nor the box itself may send one.
  const std::vector<TestServer::Request> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const TestServer::Request& upload = requests[0];
  EXPECT_EQ(upload.path, "/uploadscore/");
  EXPECT_EQ(upload.param("game_level"), QStringLiteral("3"));
  EXPECT_EQ(upload.param("score"), QStringLiteral("75"));

  // The clock has stopped.
  clock.run();
  // A further tick must not count, so the time sent and the time shown stay the same.
  EXPECT_EQ(clock.getTime(), 75);

  // Clicks on the finished board change nothing, show nothing, send nothing.
  for (auto [row, col] : {std::pair{8, 8}, std::pair{0, 0}}) {
    // In a running game these would clear the value, remove a candidate and place a 3, so each
    // would leave a trace if the board were not frozen.
    click(row, col, Qt::RightButton, 1);
    click(row, col, Qt::LeftButton, 1);
    click(row, col, Qt::RightButton, 3);
  }
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(board->strAt(8, 8), QStringLiteral("9"));
  EXPECT_EQ(board->strAt(0, 0), QStringLiteral("5"));
  EXPECT_TRUE(board->solved());
}

TEST_F(BoardView, PackGameEndsWithoutUpload) {
  TestServer& server = TestServer::forGame();
  Game::loader = std::make_unique<ResourceLoader>();
  // Only the upload is switched off; the congratulation is still expected.
  Game::loader->setUploadScore(false);  // as after a puzzle from a pack
  start(withBlanks({{8, 8}}), 0);
  BoxWatcher boxes;
  click(8, 8, Qt::RightButton, 9);
  EXPECT_EQ(boxes.shown.size(), 1u);
  // The fixture reset the server, so even one request would come from this game.
  EXPECT_TRUE(server.requests().empty());
}

// A board played on and then given a new game shows that game exactly as a
// board built for it does, with every cell fresh and of the right kind.
TEST_F(BoardView, NewGameLooksAndStartsLikeAFreshlyBuiltBoard) {
  // Games of different levels and numbers of blanks follow each other in both directions, so cells
  // have to change between clue and candidate.
  const struct {
    const char* name;
    QString first;
    int firstLevel;
    QString next;
    int nextLevel;
  } cases[] = {
      {"Easy after Fiendish", records::puzzleFrom(kSolution, 7, 55), Constants::GAME_FIENDISH,
       records::puzzleFrom(kSolution, 3, 38), Constants::GAME_EASY},
      {"Fiendish after Easy", records::puzzleFrom(kSolution, 5, 40), Constants::GAME_EASY,
       records::puzzleFrom(kSolution, 9, 56), Constants::GAME_FIENDISH},
      {"Medium after Medium", records::puzzleFrom(kSolution, 2, 50), Constants::GAME_MEDIUM,
       records::puzzleFrom(kSolution, 4, 47), Constants::GAME_MEDIUM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.first, c.firstLevel);
    // Play: candidates removed, a value placed, one refused, an outline, a tint.
    std::vector<ChoicePanel2D*> played;
    // Takes the first four candidate cells, one for each kind of play below.
    for (int i = 0; i < 81 && played.size() < 4; ++i)
      if (auto* cell = qobject_cast<ChoicePanel2D*>(view->cell(i / 9, i % 9))) played.push_back(cell);
    ASSERT_EQ(played.size(), 4u);
    click(played[0]->row(), played[0]->col(), Qt::LeftButton, 2);
    // The digit the solution has at this cell, so the placement is accepted.
    const int right = kSolution[9 * played[1]->row() + played[1]->col()].digitValue();
    click(played[1]->row(), played[1]->col(), Qt::RightButton, right);
    // Another digit than the one just placed, with 9 going on to 1 to stay in range.
    click(played[2]->row(), played[2]->col(), Qt::RightButton, right == 9 ? 1 : right + 1);
    pointAt(played[3], {30, 50});
    rest(played[3], {30, 50});

    start(c.next, c.nextLevel);
    pointAway();
    // Lets pending layout and paint events run before the board is examined.
    QTest::qWait(20);
    EXPECT_TRUE(view->isGameInProgress());
    EXPECT_EQ(view->level(), c.nextLevel);
    int shownBoxes = 0, candidates = 0, clues = 0;
    // All boxes under the board are visited, so the nine are counted by visibility; the level is
    // checked on hidden ones too.
    for (Board3x3* box : view->findChildren<Board3x3*>()) {
      shownBoxes += box->isVisible();
      EXPECT_EQ(box->difficulty, c.nextLevel);
    }
    EXPECT_EQ(shownBoxes, 9);
    for (QWidget* cell : view->findChildren<QWidget*>()) {
      // A cell that is not shown may still be a child of the board and must not be counted.
      if (!cell->isVisible()) continue;
      candidates += qobject_cast<ChoicePanel2D*>(cell) != nullptr;
      clues += qobject_cast<NumberPanel2D*>(cell) != nullptr;
    }
    // Each blank of the puzzle is shown as one candidate cell and each digit as one clue, with
    // nothing left from the first game.
    EXPECT_EQ(candidates, c.next.count(' '));
    EXPECT_EQ(clues, 81 - c.next.count(' '));
    for (int r = 0; r < 9; ++r)
      for (int col = 0; col < 9; ++col) {
        QWidget* shown = view->cell(r, col);
        EXPECT_TRUE(shown->isVisible());
        // Cells have to sit in the box of their position, as on a new board.
        EXPECT_EQ(shown->parentWidget(), view->box(r / 3, col / 3));
        EXPECT_EQ(background(shown), Qt::white) << r << "," << col;
        if (auto* clue = qobject_cast<NumberPanel2D*>(shown)) {
          EXPECT_EQ(clue->value(), c.next.mid(9 * r + col, 1));
          // The checks below concern the state of play, which a clue does not have.
          continue;
        }
        ASSERT_EQ(c.next[9 * r + col], QChar(' ')) << r << "," << col;
        const ChoicePanel2D* cell = candidate(r, col);
        // From here on each value is that of an untouched cell: what was removed, placed, refused
        // or outlined in the first game must be gone.
        EXPECT_EQ(present(*cell), QStringLiteral("123456789"));
        EXPECT_EQ(cell->cellActive, 9);
        EXPECT_EQ(cell->value, -1);
        EXPECT_FALSE(cell->solved());
        EXPECT_FALSE(cell->cell_error);
        EXPECT_EQ(cell->clickCount, 0);
        EXPECT_FALSE(cell->hover.has_value());
        // The candidates are back in the colour used before the first click.
        EXPECT_EQ(cell->textColor(), Constants::choice_text_inactive);
      }

    // A board made for the game, its cells made at its level.
    QWidget other;
    auto* fresh = new Board9x9(&other, std::make_shared<Board>(c.next), c.nextLevel);
    // Building the board does not start a game; this call does. The board gets a model of its own,
    // so the two share nothing.
    fresh->refreshBoxedCells(std::make_shared<Board>(c.next), c.nextLevel);
    auto* layout = new QVBoxLayout(&other);
    // The margins are those of the fixture's window, so both boards lie at the same place in their
    // windows.
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(fresh);
    // Beside the played board: a window on top of it would hide it from the
    // screen grab. A real pointer stays off both.
    other.move(window.frameGeometry().topRight() + QPoint(10, 0));
    QCursor::setPos(window.screen()->geometry().bottomRight());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::qWait(20);
    // Compares both a new rendering and the pixels on screen. A cell with the right state that was
    // never repainted would fail only the second.
    EXPECT_TRUE(picture(view) == picture(fresh));
    EXPECT_TRUE(onScreen(view) == onScreen(fresh));
    // Tinted lines show the fresh candidates, in white.
    const int blank = static_cast<int>(c.next.indexOf(' '));
    const auto tinted = [&](Board9x9* board) {
      // From outside the boards, so that each entry is a move.
      pointAway();
      // For blank = 11 the pointer enters cell (1, 2).
      QTest::mouseMove(board->cell(blank / 9, blank % 9), {10, 10});
      QTest::qWait(20);
      // The mirrored column of the same row: for (1, 2) it is (1, 6), which shows that the tint
      // reaches the rest of the line.
      EXPECT_EQ(background(board->cell(blank / 9, 8 - blank % 9)), Constants::choice_cell_highlight);
      // Both pictures are taken while the pointer is still in the cell, since the tint goes when
      // it leaves.
      return std::pair{picture(board), onScreen(board)};
    };
    // The boards are handled one after the other because there is one pointer, and it can tint
    // only one of them at a time.
    const auto [viewPicture, viewShown] = tinted(view);
    const auto [freshPicture, freshShown] = tinted(fresh);
    EXPECT_TRUE(viewPicture == freshPicture);
    EXPECT_TRUE(viewShown == freshShown);
    // The same fonts, measured alike.
    for (int i = 0; i < 81; ++i) {
      if (auto* cell = qobject_cast<ChoicePanel2D*>(view->cell(i / 9, i % 9))) {
        auto* twin = qobject_cast<ChoicePanel2D*>(fresh->cell(i / 9, i % 9));
        // The same place must hold the same kind of cell; the check also guards the uses of twin
        // below.
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(cell->candidateFont(), twin->candidateFont());
        EXPECT_EQ(cell->valueFont(), twin->valueFont());
        // Measured sizes are compared too, since they position the text and could stay behind from
        // the first game.
        EXPECT_EQ(cell->valueWidth(), twin->valueWidth());
        EXPECT_EQ(cell->halfCandidateHeight(), twin->halfCandidateHeight());
      } else {
        auto* clue = qobject_cast<NumberPanel2D*>(view->cell(i / 9, i % 9));
        auto* twin = qobject_cast<NumberPanel2D*>(fresh->cell(i / 9, i % 9));
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(clue->digitFont(), twin->digitFont());
        EXPECT_EQ(clue->textWidth(), twin->textWidth());
      }
    }
  }
}

// The solving digit is drawn before the congratulation box opens, not once
// it is closed.
TEST_F(BoardView, SolvingDigitIsOnScreenWhileTheBoxIsOpen) {
  start(withBlanks({{8, 8}, {0, 0}}), 1);
  // Fills one of the two blanks, so that the next placement is the solving one.
  click(0, 0, Qt::RightButton, 5);
  ChoicePanel2D* cell = candidate(8, 8);
  pointAt(cell);
  // Finishes the repaint for the tint first, so that what appears later comes from the solving
  // click.
  QCoreApplication::processEvents();
  // Stays -1 if no box ever opens, which the check at the end then reports.
  int green = -1;
  QColor corner;
  // Registered before the click, because the click runs the box's own event loop and returns only
  // when the box is closed. The counting therefore happens while it is open.
  DialogDriver::onNextModal([&](QDialog& box) {
    // What the window shows now, not a fresh rendering of the cell.
    const QImage shown = onScreen(cell);
    green = 0;
    // Green is the colour of an accepted value, so its pixels show that the digit has reached the
    // screen.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) green += shown.pixelColor(x, y) == QColor(0, 255, 0);
    // Close to the cell's edge, clear of the digit, so it shows the background.
    corner = shown.pixelColor(1, 1);
    // Closes the box, without which the solving click would not return.
    DialogDriver::click(box, "Close");
  });
  click(8, 8, Qt::RightButton, 9);
  EXPECT_FALSE(view->isGameInProgress());
  // More than a few stray pixels are required, so that a whole digit must have been drawn.
  EXPECT_GT(green, 20);
  // On the tint of the cell's lines.
  EXPECT_EQ(corner, Constants::choice_cell_highlight);
}
