// Whole games played with the mouse in the real main window, on the packs the
// game ships with.

// Mouse events travel through the window, as the pointer's do.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QtEndian>
#include <optional>
#include <vector>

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

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kShipped = QStringLiteral(PIPWICK_SOURCE_DIR "/data");

QString boardText(const Board& board) {
  QString text;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) text += board.strAt(r, c);
  return text;
}

void copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + QDir(from).relativeFilePath(file).prepend('/');
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(file, target);
  }
}

// The middle of candidate k's zone in a cell.
QPoint zoneOf(int k) {
  return {((k - 1) % 3) * 21 + 10, ((k - 1) / 3) * 21 + 10};
}

class Play : public InTempDir {
 protected:
  Play() {
    TestServer::forGame().reset();
    copyTree(kShipped + "/games", work.file("games"));
    copyTree(kShipped + "/images", work.file("images"));
  }

  void open() { window = Game::openMainWindow(); }
  Game& game() { return *window.game; }
  Board9x9& view() { return *game().boardPanel; }
  TimerLabel& clock() { return *ControlPanel::timer; }

  void pressNewGame(int level) {
    const QString tooltip = "New Game, Difficulty: " + Constants::GAME_DIFFICULTY[level];
    QToolBar* bar = game().ctrlPanel->toolbar;
    for (QAction* a : bar->actions()) {
      if (a->toolTip() == tooltip) {
        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no button " << tooltip.toStdString();
  }

  ChoicePanel2D* cell(int row, int col) { return qobject_cast<ChoicePanel2D*>(view().cell(row, col)); }
  void click(int row, int col, Qt::MouseButton button, int k) {
    ASSERT_NE(cell(row, col), nullptr);
    QTest::mouseClick(cell(row, col), button, {}, zoneOf(k));
  }

  // Ticks the clock as if `seconds` had passed.
  void letTimePass(int seconds) {
    for (int i = 0; i < seconds; ++i) clock().run();
  }

  QByteArray state(int level) { return work.read("games/gameState" + QString::number(level)); }

  // Moves the real pointer, as the player's hand would, and lets the window
  // system report it.
  static void movePointer(QWidget* widget, QPoint at) {
    QCursor::setPos(widget->mapToGlobal(at));
    // Not every platform reports every move to a widget.
    (void)QTest::qWaitFor([&] { return widget->underMouse(); }, 500);
    QTest::qWait(20);
  }

  // The cells whose background is not white, as "row,col".
  QStringList tinted() {
    QStringList cells;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (view().cell(r, c)->palette().color(QPalette::Window) != Constants::choice_cell_background)
          cells << QString::number(r) + ',' + QString::number(c);
    return cells;
  }
  // The cells of the row and column of the candidate cell at `row`, `col`.
  static QStringList lines(int row, int col) {
    QStringList cells;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (r == row || c == col) cells << QString::number(r) + ',' + QString::number(c);
    return cells;
  }

  Game::MainWindow window;
};

TEST_F(Play, EveryShippedLevelIsSolvedWithTheMouseOnly) {
  open();
  EXPECT_FALSE(view().isGameInProgress());
  for (int level = Constants::GAME_EASY; level <= Constants::GAME_FIENDISH; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const QByteArray before = state(level);
    ASSERT_EQ(before.size(), 8);
    const qint32 next = qFromBigEndian<qint32>(before.constData());
    const qint32 count = qFromBigEndian<qint32>(before.constData() + 4);

    pressNewGame(level);
    ASSERT_TRUE(view().isGameInProgress());
    EXPECT_EQ(view().level(), level);
    EXPECT_EQ(state(level), records::state(next + 1, count));
    const QString puzzle = boardText(*game().gameBoard);
    QString solution = puzzle;
    ASSERT_TRUE(records::solve(solution)) << puzzle.toStdString();

    std::vector<int> blanks;
    for (int i = 0; i < 81; ++i)
      if (puzzle[i] == ' ') blanks.push_back(i);
    ASSERT_FALSE(blanks.empty());

    // A wrong value first: one that stands in the cell's row is refused, and a
    // right click clears it again.
    {
      const int first = blanks.front();
      const int r = first / 9;
      int wrong = 0;
      for (int c = 0; c < 9 && !wrong; ++c)
        if (puzzle[9 * r + c] != ' ') wrong = puzzle[9 * r + c].digitValue();
      click(r, first % 9, Qt::RightButton, wrong);
      EXPECT_TRUE(cell(r, first % 9)->cell_error);
      EXPECT_EQ(game().gameBoard->strAt(r, first % 9), Board::BLANK_CELL);
      click(r, first % 9, Qt::RightButton, wrong);
      EXPECT_FALSE(cell(r, first % 9)->cell_error);
      EXPECT_EQ(cell(r, first % 9)->cellActive, 9);
    }

    std::optional<QStringList> congratulation;
    for (std::size_t n = 0; n < blanks.size(); ++n) {
      const int r = blanks[n] / 9, c = blanks[n] % 9;
      const int value = solution[blanks[n]].digitValue();
      if (n + 1 == blanks.size()) {
        letTimePass(3);
        DialogDriver::onNextModal([&congratulation](QDialog& dialog) {
          congratulation = DialogDriver::labelTexts(dialog);
          DialogDriver::click(dialog, "Close");
        });
      }
      if (n % 3 == 0) {
        // Left clicks take away every other candidate; the last one left is placed.
        for (int k = 1; k <= 9; ++k)
          if (k != value) click(r, c, Qt::LeftButton, k);
      } else {
        click(r, c, Qt::RightButton, value);
      }
      ASSERT_TRUE(cell(r, c)->solved()) << r << "," << c;
      if (n + 1 < blanks.size()) {
        ASSERT_TRUE(view().isGameInProgress());
      }
    }

    EXPECT_EQ(boardText(*game().gameBoard), solution);
    EXPECT_TRUE(game().gameBoard->solved());
    EXPECT_FALSE(view().isGameInProgress());
    const int seconds = clock().getTime();
    EXPECT_GE(seconds, 3);
    ASSERT_TRUE(congratulation.has_value());
    ASSERT_EQ(congratulation->size(), 3);
    EXPECT_EQ((*congratulation)[0], MessageDialog::CONGRATULATION_TITLE);
    EXPECT_EQ((*congratulation)[1], MessageDialog::congratulationText(level, clock().getTextTimePrint()));
    EXPECT_TRUE((*congratulation)[2].contains("/scoreboard/?game_level=" + QString::number(level)));

    // The clock has stopped, and the finished board takes no more moves.
    letTimePass(5);
    EXPECT_EQ(clock().getTime(), seconds);
    {
      ModalWatcher watcher;
      click(blanks.back() / 9, blanks.back() % 9, Qt::RightButton, 1);
      click(blanks.front() / 9, blanks.front() % 9, Qt::LeftButton, 1);
      click(blanks.front() / 9, blanks.front() % 9, Qt::RightButton, 2);
      QCoreApplication::processEvents();
      EXPECT_TRUE(watcher.shown.empty());
    }
    EXPECT_EQ(boardText(*game().gameBoard), solution);
    EXPECT_EQ(state(level), records::state(next + 1, count));
  }
  // Pack games upload nothing.
  EXPECT_TRUE(TestServer::forGame().requests().empty());
}

TEST_F(Play, QuitGamePromptKeepsTheGameOnNoAndStartsTheNextOnYes) {
  open();
  pressNewGame(Constants::GAME_EASY);
  const std::shared_ptr<Board> first = game().gameBoard;
  const QByteArray stateAfterFirst = state(Constants::GAME_EASY);
  const QString puzzle = boardText(*first);
  const int blank = static_cast<int>(puzzle.indexOf(' '));
  click(blank / 9, blank % 9, Qt::LeftButton, 1);
  letTimePass(7);

  QStringList asked;
  DialogDriver::onNextModal([&asked](QDialog& dialog) {
    asked = DialogDriver::labelTexts(dialog);
    DialogDriver::click(dialog, "No");
  });
  pressNewGame(Constants::GAME_EASY);
  EXPECT_EQ(asked, QStringList({"    Quit Game    ", "Are you sure you want to quit this game?"}));
  EXPECT_EQ(game().gameBoard, first);
  EXPECT_TRUE(view().isGameInProgress());
  EXPECT_EQ(cell(blank / 9, blank % 9)->options[0], -1);
  EXPECT_EQ(clock().getTime(), 7);
  letTimePass(1);
  EXPECT_EQ(clock().getTime(), 8);
  EXPECT_EQ(state(Constants::GAME_EASY), stateAfterFirst);

  DialogDriver::onNextModal(DialogDriver::clicking("Yes"));
  pressNewGame(Constants::GAME_EASY);
  EXPECT_NE(game().gameBoard, first);
  EXPECT_NE(boardText(*game().gameBoard), puzzle);
  EXPECT_TRUE(view().isGameInProgress());
  EXPECT_EQ(clock().getTime(), 0);
  const qint32 next = qFromBigEndian<qint32>(stateAfterFirst.constData());
  const qint32 count = qFromBigEndian<qint32>(stateAfterFirst.constData() + 4);
  EXPECT_EQ(state(Constants::GAME_EASY), records::state(next + 1, count));
}

// The prompt's "Yes" lies over the middle of the board, so the new board
// comes up under the pointer: only the lines of the candidate cell really
// under it may be tinted, and leaving the board clears every tint.
TEST_F(Play, YesOverTheBoardLeavesNoStrayTintOnTheNewGame) {
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.shell.get()));
  pressNewGame(Constants::GAME_MEDIUM);
  const QString puzzle = boardText(*game().gameBoard);
  const int blank = static_cast<int>(puzzle.indexOf(' '));
  movePointer(cell(blank / 9, blank % 9), {10, 10});
  EXPECT_EQ(tinted(), lines(blank / 9, blank % 9));

  DialogDriver::onNextModal([this](QDialog& prompt) {
    QPushButton* yes = DialogDriver::button(prompt, "Yes");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(view().geometry().contains(
        view().parentWidget()->mapFromGlobal(yes->mapToGlobal(yes->rect().center()))));
    movePointer(yes, yes->rect().center());
    DialogDriver::click(prompt, "Yes");
    // The pointer is over the old board as the prompt goes; the window system
    // may report that before the new game is set up.
    (void)QTest::qWaitFor([this] { return view().underMouse(); }, 500);
  });
  pressNewGame(Constants::GAME_MEDIUM);
  ASSERT_NE(boardText(*game().gameBoard), puzzle);
  QTest::qWait(50);
  // Whether the pointer counts as entering the cell it already rests on
  // depends on when the window system reported it; any tint is that cell's.
  auto* pointed = qobject_cast<ChoicePanel2D*>(QApplication::widgetAt(QCursor::pos()));
  const QStringList tint = tinted();
  if (!tint.isEmpty()) {
    ASSERT_NE(pointed, nullptr) << tint.join(' ').toStdString();
    EXPECT_EQ(tint, lines(pointed->row(), pointed->col()));
  }
  // Into the next cell of the row and back: the lines follow the pointer.
  if (pointed && pointed->col() < 8) {
    const int row = pointed->row(), col = pointed->col();
    movePointer(view().cell(row, col + 1), {10, 10});
    EXPECT_EQ(tinted(),
              qobject_cast<ChoicePanel2D*>(view().cell(row, col + 1)) ? lines(row, col + 1) : QStringList());
    movePointer(pointed, {10, 10});
    EXPECT_EQ(tinted(), lines(row, col));
  }

  // Off the board and out of the window.
  movePointer(window.shell.get(), {-20, -20});
  EXPECT_EQ(tinted(), QStringList());
}

// After many games of every level, played on, solved or given up through the
// prompt, a Fiendish game looks exactly as it does in a window just started
// with it: cells, fonts and the tint of the lines under the pointer, as drawn
// on the screen.
TEST_F(Play, NewGameAfterManyLooksAsInAFreshWindow) {
  // The Fiendish font that the game ships, when the build staged it.
  const QString font = QStringLiteral(PIPWICK_STAGE_DIR "/fonts/Japanese.ttf");
  if (QFile::exists(font) && QDir().mkpath(work.file("fonts")) &&
      QFile::copy(font, work.file("fonts/Japanese.ttf")))
    Game::loadFonts();
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.shell.get()));
  // Easy last, so that the Fiendish game changes every font.
  for (int game = 0; game < 13; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    if (view().isGameInProgress()) DialogDriver::onNextModal(DialogDriver::clicking("Yes"));
    pressNewGame(game % 4);
    ASSERT_EQ(view().level(), game % 4);
    const QString puzzle = boardText(*this->game().gameBoard);
    QString solution = puzzle;
    ASSERT_TRUE(records::solve(solution));
    std::vector<int> blanks;
    for (int i = 0; i < 81; ++i)
      if (puzzle[i] == ' ') blanks.push_back(i);
    ASSERT_GE(blanks.size(), 4u);
    const auto at = [&](std::size_t n) { return std::pair{blanks[n] / 9, blanks[n] % 9}; };
    const auto right = [&](std::size_t n) { return solution[blanks[n]].digitValue(); };

    // A refused value, candidates taken away, a placed value, a tint.
    click(at(0).first, at(0).second, Qt::RightButton, right(0) % 9 + 1);
    click(at(1).first, at(1).second, Qt::LeftButton, right(1) % 9 + 1);
    click(at(1).first, at(1).second, Qt::LeftButton, (right(1) + 1) % 9 + 1);
    click(at(2).first, at(2).second, Qt::RightButton, right(2));
    QTest::mouseMove(cell(at(3).first, at(3).second), zoneOf(5));
    if (game % 3 != 1) continue;
    // Every third game is played to the end.
    click(at(0).first, at(0).second, Qt::RightButton, 1);
    for (std::size_t n = 0; n < blanks.size(); ++n) {
      if (n == 2) continue;
      if (n + 1 == blanks.size()) DialogDriver::onNextModal(DialogDriver::clicking("Close"));
      click(at(n).first, at(n).second, Qt::RightButton, right(n));
    }
    ASSERT_FALSE(view().isGameInProgress());
  }

  // The pointer rests in a candidate cell, here and in the fresh window.
  const auto shown = [this](int level, int blank) {
    // From the window's margin, since a move to where the pointer was counts for nothing.
    QTest::mouseMove(window.shell.get(), {1, 1});
    QTest::mouseMove(view().cell(blank / 9, blank % 9), zoneOf(5));
    QTest::qWait(20);
    EXPECT_EQ(view().level(), level);
    EXPECT_EQ(tinted(), lines(blank / 9, blank % 9));
    for (int i = 0; i < 81; ++i) {
      const QWidget* shown = view().cell(i / 9, i % 9);
      if (const auto* candidate = qobject_cast<const ChoicePanel2D*>(shown)) {
        EXPECT_EQ(candidate->candidateFont().family(), Constants::fiendish_family);
        EXPECT_EQ(candidate->valueFont().family(), Constants::fiendish_family);
      } else {
        EXPECT_EQ(qobject_cast<const NumberPanel2D*>(shown)->digitFont().family(),
                  Constants::fiendish_family);
      }
    }
    QWidget* shell = window.shell.get();
    const QPoint corner = view().mapTo(shell, QPoint(0, 0));
    return shell->screen()
        ->grabWindow(shell->winId(), corner.x(), corner.y(), view().width(), view().height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  DialogDriver::onNextModal(DialogDriver::clicking("Yes"));
  pressNewGame(Constants::GAME_FIENDISH);
  const QString puzzle = boardText(*game().gameBoard);
  const int blank = static_cast<int>(puzzle.indexOf(' ', 30));
  ASSERT_GE(blank, 0);
  const QImage afterMany = shown(Constants::GAME_FIENDISH, blank);

  window = {};
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.shell.get()));
  game().newGame(Constants::GAME_FIENDISH, puzzle);
  const QImage fresh = shown(Constants::GAME_FIENDISH, blank);
  EXPECT_TRUE(afterMany == fresh);
}

TEST_F(Play, CorruptPackReportsAndLeavesBoardAndClockAlone) {
  // Spoil the checksum of the Medium record that would be played next.
  const QByteArray mediumState = state(Constants::GAME_MEDIUM);
  const qint32 next = qFromBigEndian<qint32>(mediumState.constData());
  QByteArray pack = work.read("games/gameRAF1");
  pack[next * 92 + 83] = pack[next * 92 + 83] == '0' ? '1' : '0';
  work.write("games/gameRAF1", pack);

  open();
  pressNewGame(Constants::GAME_EASY);
  const std::shared_ptr<Board> board = game().gameBoard;
  const QString puzzle = boardText(*board);
  const int blank = static_cast<int>(puzzle.indexOf(' '));
  click(blank / 9, blank % 9, Qt::LeftButton, 4);
  letTimePass(12);

  QStringList reported;
  DialogDriver::onNextModals({DialogDriver::clicking("Yes"), [&reported](QDialog& dialog) {
                                reported = DialogDriver::labelTexts(dialog);
                                DialogDriver::click(dialog, "Close");
                              }});
  pressNewGame(Constants::GAME_MEDIUM);
  EXPECT_EQ(reported, QStringList({"    Houston, We Have a Problem!    ",
                                   "Your game pack is corrupted! Please reinstall."}));
  EXPECT_EQ(game().gameBoard, board);
  EXPECT_EQ(boardText(*board), puzzle);
  EXPECT_TRUE(view().isGameInProgress());
  EXPECT_EQ(view().level(), Constants::GAME_EASY);
  EXPECT_EQ(cell(blank / 9, blank % 9)->options[3], -1);
  EXPECT_EQ(clock().getTime(), 12);
  letTimePass(1);
  EXPECT_EQ(clock().getTime(), 13);
}

}  // namespace
