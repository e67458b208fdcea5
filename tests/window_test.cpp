/*
 * Drives the main window and the splash screen with synthetic mouse, key and timer events, then
 * compares geometry, painted pixels, button texts, clock and board with fixed expectations. Tests
 * that need packs, state files or pictures write them under relative paths before the window
 * opens, and the fixture's accessors work on the window that open() stored. Clicks go to the real
 * tool button widgets, so the drag handling of the button bar lies in their path. Where a dialog
 * would be wrong, the action runs inside DialogDriver::expectNoModal; where one is expected, its
 * handler is registered before the call that shows it. The placement and splash tests need no
 * fixture and use static functions or a dialog of their own.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "gui/Board9x9.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/SplashDialog.h"
#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"
#include "logic/Board.h"
#include "support/DialogDriver.h"
#include "support/Records.h"
#include "support/TempWorkDir.h"
#include "support/UrlCatcher.h"

namespace {

// Joins the cells row by row into one string, the same layout as the puzzle strings, so a board
// can be compared directly with puzzleA(). A board without a game gives 81 spaces, not an empty
// string.
QString boardText(const Board& board) {
  QString text;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) text += board.strAt(r, c);
  }
  return text;
}

// A solid picture at the size of the shipped ones.
void writePicture(const QString& file, QColor colour, QSize size = {100, 56}) {
  // QImage::save does not create directories, so the folder has to exist first. The path is
  // relative to the working directory, which is why this belongs inside a temporary one.
  QDir().mkpath("images/buttons");
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  // A failed ASSERT leaves just this helper. The failure is recorded, but the calling test runs
  // on.
  ASSERT_TRUE(picture.save("images/buttons/" + file));
}

// What the window shows of `widget`.
QImage shownOf(QWidget& shell, QWidget& widget) {
  // Grabs through the shell instead of the widget itself, so the result includes the backgrounds
  // of the parents behind a transparent widget. mapTo turns the widget's corner into shell
  // coordinates.
  return shell.grab(QRect(widget.mapTo(&shell, QPoint(0, 0)), widget.size())).toImage();
}

// How many pixels of `image` are of each colour; the rest is everything else.
struct Colours {
  int white = 0, red = 0, green = 0, rest = 0;
};
// Compares exact colours, so the blended edge pixels of smoothed text count as `rest`. That makes
// `rest` the sign of a text, while a solid test picture on white leaves it at 0.
Colours coloursOf(const QImage& image) {
  Colours count;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == Qt::white)
        ++count.white;
      else if (c == Qt::red)
        ++count.red;
      else if (c == Qt::green)
        ++count.green;
      else
        ++count.rest;
    }
  }
  return count;
}

// Puts the pointer on `widget`, through the platform, and waits until the
// widgets know where it is.
void pointAt(QWidget& widget, QWidget& watched, bool over) {
  // underMouse() changes when the enter or leave event is handled, not when the pointer is moved,
  // hence the wait. It ends as soon as the state fits and gives up after 2 seconds with a failure
  // that does not stop the test.
  QTest::mouseMove(&widget, widget.rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.underMouse() == over; }, 2000));
}

// Holds the window under test and short ways to its parts. The accessors dereference without
// checking, so open() must come first. The clock is reached through a static pointer of
// ControlPanel, not through `window`.
class WindowTest : public InTempDir {
 protected:
  void open() { window = Game::openMainWindow(); }
  QWidget& shell() { return *window.shell; }
  Game& game() { return *window.game; }
  QToolBar* toolbar() { return game().ctrlPanel->toolbar; }
  TimerLabel& clock() { return *ControlPanel::timer; }
  // The time is the second label among the clock's children, so adding or reordering labels there
  // changes what this reads. With fewer than two labels value(1) is null and the call to text() is
  // invalid.
  QString clockText() { return clock().findChildren<QLabel*>().value(1)->text(); }
  bool clockRunning() { return clock().findChild<QTimer*>()->isActive(); }
  // Fires the clock's pending tick now, as the event loop would a second later.
  void tick(int times = 1) {
    for (int i = 0; i < times; ++i) {
      // The event carries the timer's own id, because QTimer ignores events with another one.
      // sendEvent delivers it synchronously, so tick(2) takes a fresh clock from "00:00:00" to
      // "00:00:02" without waiting.
      QTimerEvent event(clock().findChild<QTimer*>()->timerId());
      QCoreApplication::sendEvent(clock().findChild<QTimer*>(), &event);
    }
  }

  QAction* action(const QString& tooltip) {
    // The tooltip must match in full, and the first match wins. The result is null when the bar
    // has no such button, so callers that use it unchecked rely on the button being there.
    for (QAction* a : toolbar()->actions()) {
      if (a->toolTip() == tooltip) return a;
    }
    return nullptr;
  }
  void click(const QString& tooltip) {
    QAction* a = action(tooltip);
    // Stops here before a null action reaches widgetForAction, and names the tooltip in the
    // failure. As in any helper, the test itself continues after the return.
    ASSERT_NE(a, nullptr) << tooltip.toStdString();
    QTest::mouseClick(toolbar()->widgetForAction(a), Qt::LeftButton);
  }

  Game::MainWindow window;
};

// Functions, not globals: the solution lives in another file, whose globals may not be made yet.
QString puzzleA() {
  return records::puzzleFrom(records::kSolution, 1, 40);
}
// Made from the same solution as puzzleA() but with other arguments, so that a test can tell from
// the board text which of the two was loaded.
QString puzzleB() {
  return records::puzzleFrom(records::kSolution, 2, 45);
}

TEST(WindowPlacement, CentresOnTheScreenWithIntegerDivision) {
  // With a 660 by 740 window: (1024 - 660) / 2 = 182 and (768 - 740) / 2 = 14. A screen that is
  // too small gives a negative corner, (600 - 740) / 2 = -70, which is not clamped. In the last
  // case (739 - 740) / 2 has to be 0, as integer division truncates towards zero; rounding down
  // would give -1.
  EXPECT_EQ(Game::centredOnScreen({1024, 768}, Game::WINDOW_SIZE), QPoint(182, 14));
  EXPECT_EQ(Game::centredOnScreen({800, 600}, Game::WINDOW_SIZE), QPoint(70, -70));
  EXPECT_EQ(Game::centredOnScreen({661, 739}, Game::WINDOW_SIZE), QPoint(0, 0));
}

TEST(WindowPlacement, ShellStartsBorderless660By740AndCentred) {
  const std::unique_ptr<QWidget> shell = Game::makeShell({1024, 768});
  EXPECT_TRUE(shell->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(shell->size(), QSize(660, 740));
  EXPECT_EQ(shell->pos(), QPoint(182, 14));
  EXPECT_EQ(shell->palette().color(QPalette::Window), Constants::board9x9_background);
  auto* grid = qobject_cast<QGridLayout*>(shell->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->contentsMargins(), QMargins(2, 2, 2, 2));
  EXPECT_EQ(grid->horizontalSpacing(), 2);
  EXPECT_EQ(grid->verticalSpacing(), 2);
}

TEST_F(WindowTest, OpensPackedAtTheCentredCornerWithAnIdleEmptyBoard) {
  open();
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // The corner is worked out from the fixed WINDOW_SIZE, while the shell is then packed to its
  // size hint. The packed window itself is therefore not necessarily centred, and this line must
  // not be changed to use shell().size().
  EXPECT_EQ(shell().pos(), Game::centredOnScreen(screen, Game::WINDOW_SIZE));
  EXPECT_EQ(shell().size(), shell().sizeHint());
  EXPECT_TRUE(shell().isVisible());
  EXPECT_EQ(Game::getShell(), &shell());
  // Board on the left, the button bar and clock on the right.
  EXPECT_LT(game().boardPanel->x(), game().ctrlPanel->x());
  EXPECT_EQ(game().boardPanel->parentWidget(), &shell());
  EXPECT_EQ(boardText(*game().gameBoard), QString(81, ' '));
  EXPECT_FALSE(game().boardPanel->isGameInProgress());
  EXPECT_EQ(clockText(), "00:00:00");
  EXPECT_FALSE(clockRunning());
  // The clock sits under the bar, at the right.
  EXPECT_GT(clock().y(), toolbar()->y());
  // QRect::right() is the last column inside the rectangle. In a panel 100 wide the columns are 0
  // to 99 and the clock ends at 98, which leaves one column free.
  EXPECT_EQ(clock().geometry().right(), game().ctrlPanel->width() - 2);
}

TEST_F(WindowTest, EscapeMinimisesOnlyWhenItWasTheLastKeyPressed) {
  open();
  // Escape is held while A is pressed and released, so A is the last key pressed when Escape comes
  // up, and nothing may happen. The plain click afterwards has no other key in between and
  // minimises. A minimised window still counts as visible in Qt, so isVisible() tells this apart
  // from closing.
  QTest::keyPress(&shell(), Qt::Key_Escape);
  QTest::keyPress(&shell(), Qt::Key_A);
  QTest::keyRelease(&shell(), Qt::Key_A);
  QTest::keyRelease(&shell(), Qt::Key_Escape);
  EXPECT_FALSE(shell().isMinimized());
  QTest::keyClick(&shell(), Qt::Key_Escape);
  EXPECT_TRUE(shell().isMinimized());
  EXPECT_TRUE(shell().isVisible());
}

TEST_F(WindowTest, DraggingTheBarMovesTheWindowWithThePointer) {
  open();
  // Room under the buttons, where the bar itself takes the mouse.
  shell().resize(shell().width(), shell().height() + 200);
  // Lets the layout hand the extra height to the bar before the geometry below is read.
  QCoreApplication::processEvents();
  const QList<QAction*> items = toolbar()->actions();
  const int below = toolbar()->widgetForAction(items.last())->geometry().bottom() + 10;
  // The grab point must lie on the bar, below its last button, or the presses would not test the
  // bar's own mouse handling.
  ASSERT_LT(below, toolbar()->height());
  const QPoint grab(toolbar()->width() / 2, below);
  const QPoint start = shell().pos();

  QTest::mouseMove(toolbar(), grab + QPoint(7, 7));  // no press yet: nothing
  EXPECT_EQ(shell().pos(), start);

  QTest::mousePress(toolbar(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(toolbar(), grab + QPoint(30, 20));
  EXPECT_EQ(shell().pos(), start + QPoint(30, 20));
  // The bar moved with the window, so the same local point means no further move.
  QTest::mouseMove(toolbar(), grab + QPoint(-5, 4));
  // Mouse positions are local to the bar, which has already moved by (30, 20). A point 5 to the
  // left and 4 below the grabbed one adds (-5, 4), which makes (25, 24) from the start.
  EXPECT_EQ(shell().pos(), start + QPoint(25, 24));
  QTest::mouseRelease(toolbar(), Qt::LeftButton, {}, grab + QPoint(-5, 4));
  const QPoint dropped = shell().pos();

  QTest::mouseMove(toolbar(), grab + QPoint(40, 40));  // after the release: nothing
  EXPECT_EQ(shell().pos(), dropped);
}

TEST_F(WindowTest, AButtonIsADragHandleOnceThePointerGoesTheDragDistance) {
  // One button and a check of whether its command ran, judged by its outward effect: the window is
  // hidden, an address was caught, or the clock is running.
  struct Case {
    QString tooltip;
    std::function<bool(const Game::MainWindow&, const UrlCatcher&)> ran;
  };
  const Case cases[] = {
      {"Exit", [](const Game::MainWindow& w, const UrlCatcher&) { return !w.shell->isVisible(); }},
      {"Help. (Launches a browser window)",
       [](const Game::MainWindow&, const UrlCatcher& catcher) { return !catcher.urls.isEmpty(); }},
      {"New Game, Difficulty: Easy",
       [](const Game::MainWindow&, const UrlCatcher&) {
         return ControlPanel::timer->findChild<QTimer*>()->isActive();
       }},
  };
  records::writePack(0, {puzzleA(), puzzleB()});
  // Asked from Qt instead of written as a number, so that `distance - 1` stays just short of a
  // drag if the platform's setting differs.
  const int distance = QApplication::startDragDistance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tooltip.toStdString());
    for (const bool drag : {true, false}) {
      SCOPED_TRACE(drag ? "dragged" : "clicked");
      // Starting a game moves the state file on, so it is put back before each run. The catcher
      // and the window are also new each time, which keeps an effect of the previous run from
      // satisfying `ran`.
      records::writeState(0, 0, 2);
      UrlCatcher catcher;
      const Game::MainWindow w = Game::openMainWindow();
      QToolBar* bar = w.game->ctrlPanel->toolbar;
      QWidget* button = nullptr;
      for (QAction* a : bar->actions()) {
        if (a->toolTip() == c.tooltip) button = bar->widgetForAction(a);
      }
      ASSERT_NE(button, nullptr);
      const QPoint grab(20, 15);
      const QPoint start = w.shell->pos();

      QTest::mousePress(button, Qt::LeftButton, {}, grab);
      // Short of the drag distance the window stays.
      QTest::mouseMove(button, grab + QPoint(distance - 1, 0));
      EXPECT_EQ(w.shell->pos(), start);
      // A release short of the drag distance is still a click, so the command must run although
      // the pointer moved a little.
      if (!drag) {
        DialogDriver::expectNoModal(
            [&] { QTest::mouseRelease(button, Qt::LeftButton, {}, grab + QPoint(distance - 1, 0)); });
        EXPECT_EQ(w.shell->pos(), start);
        EXPECT_TRUE(c.ran(w, catcher));
        continue;
      }
      QTest::mouseMove(button, grab + QPoint(30, 20));
      EXPECT_EQ(w.shell->pos(), start + QPoint(30, 20));
      // The button moved with the window, as the grabbed point did.
      QTest::mouseMove(button, grab + QPoint(-5, 4));
      EXPECT_EQ(w.shell->pos(), start + QPoint(25, 24));
      DialogDriver::expectNoModal(
          [&] { QTest::mouseRelease(button, Qt::LeftButton, {}, grab + QPoint(-5, 4)); });
      EXPECT_EQ(w.shell->pos(), start + QPoint(25, 24));
      EXPECT_FALSE(c.ran(w, catcher));
      // The release that ends a drag must also let go of the button. Otherwise it would stay drawn
      // as pressed, and the click that follows would not start from a normal state.
      EXPECT_FALSE(qobject_cast<QToolButton*>(button)->isDown());
      // The next click is a click again.
      DialogDriver::expectNoModal([&] { QTest::mouseClick(button, Qt::LeftButton, {}, grab); });
      EXPECT_TRUE(c.ran(w, catcher));
    }
  }
}

TEST_F(WindowTest, ButtonsFollowTheInstalledPacks) {
  struct Case {
    QList<int> packs;
    QStringList tooltips;
    QStringList data;
  };
  const QString easy = "New Game, Difficulty: Easy", medium = "New Game, Difficulty: Medium",
                hard = "New Game, Difficulty: Hard", fiendish = "New Game, Difficulty: Fiendish",
                challenge = "Play a Challenge game", print = "Print Games to Go",
                help = "Help. (Launches a browser window)", exit = "Exit";
  // The lists are compared in order, so they fix the sequence of the buttons too. Difficulty
  // buttons appear for installed packs alone, and the print button needs at least one pack: with
  // none, just challenge, help and exit remain.
  const Case cases[] = {
      {{0, 2}, {easy, hard, challenge, print, help, exit}, {"0", "2", "30", "50", "", "110"}},
      {{}, {challenge, help, exit}, {"30", "", "110"}},
      {{3}, {fiendish, challenge, print, help, exit}, {"3", "30", "50", "", "110"}},
      {{0, 1, 2, 3},
       {easy, medium, hard, fiendish, challenge, print, help, exit},
       {"0", "1", "2", "3", "30", "50", "", "110"}},
  };
  for (const Case& c : cases) {
    // Gives each case a directory of its own, so packs of an earlier case do not add buttons. It
    // is declared before the window and so outlives it.
    TempWorkDir dir;
    for (int level : c.packs) records::writePack(level, {puzzleA()});
    const Game::MainWindow w = Game::openMainWindow();
    QStringList tooltips, data;
    for (QAction* a : w.game->ctrlPanel->toolbar->actions()) {
      tooltips << a->toolTip();
      data << a->data().toString();
    }
    EXPECT_EQ(tooltips, c.tooltips);
    EXPECT_EQ(data, c.data);
  }
}

TEST_F(WindowTest, ButtonsShowTheirImageAndTheHotImageUnderThePointer) {
  QDir().mkpath("images/buttons");
  QImage normal(40, 30, QImage::Format_RGB32), hot(40, 30, QImage::Format_RGB32);
  normal.fill(Qt::red);
  hot.fill(Qt::green);
  ASSERT_TRUE(normal.save("images/buttons/Exit.png"));
  ASSERT_TRUE(hot.save("images/buttons/ExitOver.png"));
  ASSERT_TRUE(normal.save("images/buttons/Help.png"));  // no hot image for Help
  open();

  const QIcon exitIcon = action("Exit")->icon();
  // Normal and Active are the icon modes a tool button uses away from and under the pointer.
  // Reading one pixel is enough because both pictures are a single colour.
  EXPECT_EQ(exitIcon.pixmap(QSize(40, 30), QIcon::Normal).toImage().pixel(5, 5), QColor(Qt::red).rgb());
  EXPECT_EQ(exitIcon.pixmap(QSize(40, 30), QIcon::Active).toImage().pixel(5, 5), QColor(Qt::green).rgb());
  EXPECT_EQ(toolbar()->iconSize(), QSize(40, 30));
  auto* exitButton = qobject_cast<QToolButton*>(toolbar()->widgetForAction(action("Exit")));
  ASSERT_NE(exitButton, nullptr);
  EXPECT_TRUE(exitButton->autoRaise());
  // A missing picture leaves the button there, with its name in the picture's
  // place; a button with its picture has no text.
  EXPECT_EQ(action("Play a Challenge game")->text(), "Challenge");
  // The icon of a button without a picture still claims the size of the others, 40 by 30 here, so
  // the bar keeps its layout.
  EXPECT_EQ(action("Play a Challenge game")->icon().actualSize(QSize(40, 30)), QSize(40, 30));
  EXPECT_FALSE(action("Help. (Launches a browser window)")->icon().isNull());
  EXPECT_TRUE(action("Exit")->text().isEmpty());
  EXPECT_TRUE(action("Help. (Launches a browser window)")->text().isEmpty());
}

// What a button shows: its picture (red), its hot picture (green) or its name.
enum class Shown { Picture, Hot, Name };

TEST_F(WindowTest, AButtonShowsItsPictureOrItsNameAndOnlyThePictureChangesUnderThePointer) {
  const QStringList files = {
      "Easy",      "EasyOver",      "Medium",  "MediumOver",  "Hard", "HardOver", "Fiendish", "FiendishOver",
      "Challenge", "ChallengeOver", "Takeout", "TakeoutOver", "Help", "HelpOver", "Exit",     "ExitOver"};
  // `away` and `over` are what the button should show without and with the pointer on it. The two
  // pictures are independent: with just "Easy" missing, the name gives way to the green picture
  // under the pointer.
  struct Case {
    const char* what;
    QStringList missing;  // "*": the whole images/ folder
    QString tooltip;
    Shown away, over;
  };
  const QString easy = "New Game, Difficulty: Easy";
  const Case cases[] = {
      {"every picture", {}, "Exit", Shown::Picture, Shown::Hot},
      {"every picture", {}, easy, Shown::Picture, Shown::Hot},
      {"no picture", {"Easy"}, easy, Shown::Name, Shown::Hot},
      {"no hot picture", {"EasyOver"}, easy, Shown::Picture, Shown::Picture},
      {"neither", {"Easy", "EasyOver"}, easy, Shown::Name, Shown::Name},
      {"no images folder", {"*"}, easy, Shown::Name, Shown::Name},
      {"no images folder", {"*"}, "Print Games to Go", Shown::Name, Shown::Name},
  };
  // Filled by the first case, which has all its pictures, and compared with in the later ones.
  // Keep a complete case at the top of the table, or the reference layout is one with pictures
  // missing.
  QSize packedSize;
  QList<QRect> packedButtons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + (" " + c.tooltip).toStdString());
    TempWorkDir dir;
    // Installs all four packs, so that the bar has the same buttons in each case and the
    // rectangles can be compared one by one.
    for (int level = 0; level < 4; ++level) records::writePack(level, {puzzleA()});
    if (!c.missing.contains("*")) {
      for (const QString& file : files) {
        if (!c.missing.contains(file))
          writePicture(file + ".png", file.endsWith("Over") ? Qt::green : Qt::red);
      }
    }
    const Game::MainWindow w = Game::openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.shell.get()));
    // On X the window is mapped at its first size and packed after; under load
    // the server's report of the first size can still be on its way.
    (void)QTest::qWaitFor(
        [&] { return w.shell->size() == w.shell->sizeHint().expandedTo(w.shell->minimumSizeHint()); }, 2000);
    QToolBar* bar = w.game->ctrlPanel->toolbar;
    QAction* item = nullptr;
    QList<QRect> buttons;
    for (QAction* a : bar->actions()) {
      if (a->toolTip() == c.tooltip) item = a;
      buttons << bar->widgetForAction(a)->geometry();
    }
    ASSERT_NE(item, nullptr);
    // Missing pictures change nothing of the layout.
    if (packedSize.isEmpty()) {
      packedSize = w.shell->size();
      packedButtons = buttons;
    }
    EXPECT_EQ(w.shell->size(), packedSize);
    EXPECT_EQ(buttons, packedButtons);

    QWidget& button = *bar->widgetForAction(item);
    const QString name = qobject_cast<QToolButton*>(&button)->text();
    // The second `false` checks that the button goes back to its first look once the pointer has
    // left.
    for (const bool over : {false, true, false}) {
      SCOPED_TRACE(over ? "under the pointer" : "pointer elsewhere");
      pointAt(over ? button : *w.game->boardPanel, button, over);
      const Shown expected = over ? c.over : c.away;
      const Colours shown = coloursOf(shownOf(*w.shell, button));
      // The picture alone, on white: no frame around it.
      const int picture = 100 * 56;
      // The count must be exactly 100 * 56 = 5600, so a scaled or clipped picture, or anything
      // painted over it, fails here.
      EXPECT_EQ(shown.red, expected == Shown::Picture ? picture : 0);
      EXPECT_EQ(shown.green, expected == Shown::Hot ? picture : 0);
      if (expected == Shown::Name) {
        EXPECT_GT(shown.rest, 0) << "no text";
      } else {
        EXPECT_EQ(shown.rest, 0);
      }
    }
    // The text depends on the normal picture alone. With "Easy" missing but "EasyOver" present it
    // stays set, even while the green picture hides it.
    EXPECT_EQ(name.isEmpty(), c.away != Shown::Name);
  }
}

TEST_F(WindowTest, AButtonWithoutItsPictureShowsItsName) {
  for (int level = 0; level < 4; ++level) records::writePack(level, {puzzleA()});
  open();  // no images/ at all
  QStringList names;
  for (QAction* a : toolbar()->actions())
    names << qobject_cast<QToolButton*>(toolbar()->widgetForAction(a))->text();
  EXPECT_EQ(names,
            QStringList({"Easy", "Medium", "Hard", "Fiendish", "Challenge", "Take-out", "Help", "Exit"}));
  // Still the size of the pictures it stands in for.
  EXPECT_EQ(toolbar()->iconSize(), QSize(100, 56));
}

TEST_F(WindowTest, HelpOpensTheHelpPageAndNothingElse) {
  UrlCatcher catcher;
  open();
  DialogDriver::expectNoModal([&] { click("Help. (Launches a browser window)"); });
  // Has to stop the test when it fails, because the next line reads the first entry of the list.
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0].toString(), Constants::gameWebHelpURL());
  EXPECT_TRUE(shell().isVisible());
  EXPECT_FALSE(clockRunning());
}

TEST_F(WindowTest, CommandsWithoutAButtonDoNothing) {
  records::writePack(0, {puzzleA()});
  open();
  // None of these ids is among the data of the buttons listed in ButtonsFollowTheInstalledPacks.
  // The listener is therefore called directly with a made-up action. A pack is installed so that a
  // game started by mistake would show on the board and the clock.
  for (const char* id : {"10", "40", "100"}) {
    QAction item;
    item.setData(QString(id));
    DialogDriver::expectNoModal([&] { game().toolbarListener->widgetSelected(&item); });
    EXPECT_TRUE(shell().isVisible());
    EXPECT_FALSE(clockRunning());
    EXPECT_EQ(boardText(*game().gameBoard), QString(81, ' '));
  }
}

TEST_F(WindowTest, ExitClosesTheWindowAtOnceEvenDuringAGame) {
  open();
  game().newGame(0, puzzleA());
  DialogDriver::expectNoModal([&] { click("Exit"); });
  EXPECT_FALSE(shell().isVisible());
}

TEST_F(WindowTest, NewGameButtonStartsTheNextPuzzleAndTheClock) {
  records::writePack(0, {puzzleA(), puzzleB()});
  records::writeState(0, 0, 2);
  open();
  DialogDriver::expectNoModal([&] { click("New Game, Difficulty: Easy"); });
  EXPECT_EQ(boardText(*game().gameBoard), puzzleA());
  EXPECT_TRUE(clockRunning());
  EXPECT_EQ(clockText(), "00:00:00");
  // The state written before was (0, 2). Taking the first puzzle moves the position from 0 to 1,
  // while the 2 stays.
  EXPECT_EQ(work.read("games/gameState0"), records::state(1, 2));
}

TEST_F(WindowTest, UnreadablePackReportsAndLeavesTheGameAlone) {
  records::writePack(0, {puzzleA()});
  records::writeState(0, 0, 1);
  // Makes a pack for level 1 that exists but holds no puzzle. Its state file is written as usual,
  // so the pack is the one thing wrong.
  work.write("games/gameRAF1", QByteArray(92, 'x'));
  records::writeState(1, 0, 1);
  open();
  game().newGame(0, puzzleB());
  tick(2);
  // Keeping a shared pointer holds the old board alive, so a replacement could not reuse its
  // address and pass the comparison below.
  const std::shared_ptr<Board> before = game().gameBoard;

  QStringList shown;
  DialogDriver::onNextModal([&shown](QDialog& dialog) {
    shown = DialogDriver::labelTexts(dialog);
    DialogDriver::click(dialog, "Close");
  });
  EXPECT_FALSE(game().newGame(1));
  EXPECT_EQ(shown, QStringList({"    Houston, We Have a Problem!    ",
                                "Your game pack is corrupted! Please reinstall."}));
  EXPECT_EQ(game().gameBoard, before);
  EXPECT_EQ(boardText(*game().gameBoard), puzzleB());
  // The two ticks from before the failed start are still counted, which shows that the clock was
  // neither reset nor stopped.
  EXPECT_EQ(clockText(), "00:00:02");
  EXPECT_TRUE(clockRunning());
}

TEST(Splash, ShowsThePictureWithTheNoticeAcrossItsBottom) {
  SplashDialog splash;
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  const QPixmap picture(":/SplashScreen.png");
  if (!picture.isNull()) {
    EXPECT_EQ(splash.size(), picture.deviceIndependentSize().toSize());
  }

  const QRect notice = splash.noticeArea();
  EXPECT_EQ(notice.left(), 5);
  // right() is the last column inside the area: in a window 480 wide a right() of 474 leaves 480 -
  // 1 - 474 = 5 columns.
  EXPECT_EQ(splash.width() - 1 - notice.right(), 5);
  EXPECT_EQ(splash.height() - 1 - notice.bottom(), 5);

  // White behind the text, which starts one tab stop in.
  const QImage shown = splash.grab().toImage();
  // Scans column by column from the left, so the first pixel that differs gives the leftmost edge
  // of the text. If there is none, -1 remains and the comparison at the end fails.
  int firstInk = -1;
  for (int x = notice.left(); x <= notice.right() && firstInk < 0; ++x) {
    for (int y = notice.top(); y <= notice.bottom(); ++y) {
      if (shown.pixelColor(x, y) != Constants::cell_background) {
        firstInk = x;
        break;
      }
    }
  }
  EXPECT_EQ(shown.pixelColor(notice.left(), notice.top()), Constants::cell_background);
  EXPECT_GT(firstInk, notice.left() + splash.fontMetrics().averageCharWidth() * 2);
}

TEST(Splash, StaysUpFourSecondsOnAPreciseTimerThenCloses) {
  // Becomes null when the dialog is destroyed, which is how the last check can tell that it is
  // gone and not merely hidden.
  QPointer<SplashDialog> seen;
  bool found = false, precise = false, singleShot = false;
  int interval = 0;
  // Looks for the splash and its running timer from inside the wait, then
  // ends the wait at once. The looks stop with the test.
  QObject context;
  // open() blocks until the splash closes, so this runs from timers inside that wait. It tries
  // again after 1 ms until a visible splash with an active timer turns up.
  std::function<void()> look = [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* splash = qobject_cast<SplashDialog*>(window); splash && splash->isVisible()) seen = splash;
    auto* closer = seen ? seen->findChild<QTimer*>() : nullptr;
    if (!closer || !closer->isActive()) {
      QTimer::singleShot(1, &context, look);
      return;
    }
    found = true;
    precise = closer->timerType() == Qt::PreciseTimer;
    singleShot = closer->isSingleShot();
    interval = closer->interval();
    // Restarting with 0 overwrites the interval, so the values above must be read first. The
    // splash still closes through its own timer, just without the four seconds.
    closer->start(0);
  };
  QTimer::singleShot(0, &context, look);
  QElapsedTimer clock;
  clock.start();
  SplashDialog::open(QString());
  EXPECT_LT(clock.elapsed(), SplashDialog::SHOW_MS);
  ASSERT_TRUE(found);
  EXPECT_TRUE(precise);
  EXPECT_TRUE(singleShot);
  EXPECT_EQ(interval, 4000);
  // Closed and gone once open() returns.
  EXPECT_TRUE(seen.isNull());
}

TEST_F(WindowTest, FiendishFontFamilyComesFromTheFontFile) {
  Game::loadFonts();  // no fonts/ here: nothing happens
  const QString font = QStringLiteral(PIPWICK_STAGE_DIR "/fonts/Japanese.ttf");
  if (!QFile::exists(font)) GTEST_SKIP() << "no font staged";
  QDir().mkpath("fonts");
  ASSERT_TRUE(QFile::copy(font, "fonts/Japanese.ttf"));
  Game::loadFonts();
  const QStringList families = QFontDatabase::families();
  // QFontInfo tells the family really used, not the one asked for. An unknown name falls back to
  // some default, so differing from Arial and being an installed family together show that
  // "Japanese" leads to a real font.
  EXPECT_NE(QFontInfo(QFont("Japanese")).family(), QFontInfo(QFont("Arial")).family());
  EXPECT_TRUE(families.contains(QFontInfo(QFont("Japanese")).family()));
}

}  // namespace
