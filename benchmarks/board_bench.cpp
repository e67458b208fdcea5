// Cost of the board view in the main window, on the offscreen platform unless
// QT_QPA_PLATFORM names another: a new game (the cells set to the puzzle,
// layout and paint), the same through the event loop from a click on the bar,
// one click with its repaint, and the memory that new games and quit
// prompts take.
#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>

#include "gui/Board9x9.h"
#include "gui/ChoicePanel2D.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/util/Constants.h"
#include "logic/Board.h"

namespace {

const QString kPuzzle = QStringLiteral(
    "53  7    "
    "6  195   "
    " 98    6 "
    "8   6   3"
    "4  8 3  1"
    "7   2   6"
    " 6    28 "
    "   419  5"
    "    8  79");

// The same puzzle mirrored on its diagonal: a new game that changes most cells.
QString transposed(const QString& puzzle) {
  QString out(81, QChar(' '));
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) out[9 * c + r] = puzzle[9 * r + c];
  return out;
}
const QString kOtherPuzzle = transposed(kPuzzle);

// A kilobyte figure of /proc/self/status, such as VmHWM or VmRSS.
long statusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
  return -1;
}

// The shipped packs and images in a working folder of their own, as the
// program finds them beside itself.
class WorkDir {
 public:
  WorkDir() : previous(QDir::currentPath()) {
    const QString data = QStringLiteral(PIPWICK_SOURCE_DIR "/data");
    for (const QString& sub : {QStringLiteral("games"), QStringLiteral("images")}) {
      QDirIterator it(data + '/' + sub, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dir.filePath(QDir(data).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
      }
    }
    QDir::setCurrent(dir.path());
  }
  ~WorkDir() { QDir::setCurrent(previous); }

 private:
  QTemporaryDir dir;
  QString previous;
};

struct Window {
  Window() : main(Game::openMainWindow()) { QCoreApplication::processEvents(); }

  // A new game as the player waits for it: the rebuild, then the event loop's
  // turn that polishes, lays out and paints what changed, and frees what is
  // left over. The two puzzles take turns, so every game changes the board.
  // With `levels`, Medium and Fiendish take turns too, and every game changes fonts.
  void newGame(bool levels = false) {
    const bool other = games++ % 2;
    main.game->newGame(levels && other ? Constants::GAME_FIENDISH : Constants::GAME_MEDIUM,
                       other ? kOtherPuzzle : kPuzzle);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  WorkDir work;
  Game::MainWindow main;
  long games = 0;
};

// Counts the paint events, to show what each new game paints.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  long paints = 0;
};

// Watches the paints of the board and of the bar, to time the whole path a
// player waits for, through the event loop: from a click posted to a new-game
// button of the bar to the end of the board's last paint. Paints of the
// board's widgets and of the bar's are counted apart.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget& board, QWidget& bar) : board(board), bar(bar) { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool onBoard = widget == &board || board.isAncestorOf(widget);
    if (!onBoard) {
      if (widget == &bar || bar.isAncestorOf(widget)) ++barPaints;
      return false;
    }
    // The paint runs here, so that its end can be timed.
    static_cast<QObject*>(widget)->event(event);
    ++boardPaints;
    lastBoardPaintEnd = clock.nsecsElapsed();
    return true;
  }

  // Runs the event loop until the board has not painted for `quietMs`.
  void waitForQuiet(int quietMs) {
    QElapsedTimer since;
    since.start();
    qint64 seen = lastBoardPaintEnd;
    while (since.elapsed() < quietMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (lastBoardPaintEnd != seen) {
        seen = lastBoardPaintEnd;
        since.restart();
      }
    }
  }

  QWidget& board;
  QWidget& bar;
  QElapsedTimer clock;
  qint64 lastBoardPaintEnd = 0;
  long boardPaints = 0;
  long barPaints = 0;
};

// A left click on the bar's button for a new game of `level`, posted as the
// window system would deliver it.
void postNewGameClick(Game& game, int level) {
  QToolBar* bar = game.ctrlPanel->toolbar;
  const QString tooltip = QStringLiteral("New Game, Difficulty: ") + Constants::GAME_DIFFICULTY[level];
  for (QAction* action : bar->actions()) {
    if (action->toolTip() != tooltip) continue;
    QWidget* button = bar->widgetForAction(action);
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    return;
  }
}

constexpr int kQuietMs = 60;

void reportPaints(benchmark::State& state, long boardPaints, long barPaints) {
  state.counters["board_paints_per_game"] = static_cast<double>(boardPaints) / state.iterations();
  state.counters["bar_paints_per_game"] = static_cast<double>(barPaints) / state.iterations();
}

// A click on the bar's button for a new game of `level` during a game, and
// "Yes" on the quit prompt; the watch starts at the answer. False when no
// prompt came up.
bool newGameThroughPrompt(Game& game, int level, PaintWatch& watch) {
  bool answered = false;
  std::function<void()> answer = [&] {
    auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!prompt || !prompt->isVisible()) {
      QTimer::singleShot(1, answer);
      return;
    }
    for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
      if (button->text() != QLatin1String("Yes")) continue;
      watch.boardPaints = watch.barPaints = 0;
      watch.clock.start();
      answered = true;
      button->click();
      return;
    }
  };
  QTimer::singleShot(0, answer);
  postNewGameClick(game, level);
  watch.waitForQuiet(kQuietMs);
  return answered;
}

void BM_Memory(benchmark::State& state) {
  for (auto _ : state) {
    Window window;
    for (int i = 0; i < 10; ++i) window.newGame();
    const long peakAt10 = statusKb("VmHWM:");
    const long rssAt10 = statusKb("VmRSS:");
    for (int i = 10; i < 100; ++i) window.newGame();
    state.counters["peak_MB_after_10"] = peakAt10 / 1024.0;
    state.counters["peak_growth_kB_10_to_100"] = static_cast<double>(statusKb("VmHWM:") - peakAt10);
    state.counters["rss_growth_kB_10_to_100"] = static_cast<double>(statusKb("VmRSS:") - rssAt10);
  }
}
// First, before the timed runs raise the peak.
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

// At one level (0), and with Medium and Fiendish taking turns (1).
void BM_NewGame(benchmark::State& state) {
  Window window;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (auto _ : state) window.newGame(state.range(0) != 0);
  qApp->removeEventFilter(&counter);
  state.counters["paints_per_game"] = static_cast<double>(counter.paints) / state.iterations();
}
BENCHMARK(BM_NewGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, then the whole window rendered once more into a picture.
void BM_NewGameAndGrab(benchmark::State& state) {
  Window window;
  for (auto _ : state) {
    window.newGame();
    benchmark::DoNotOptimize(window.main.shell->grab());
  }
}
BENCHMARK(BM_NewGameAndGrab)->Unit(benchmark::kMillisecond);

// A click on a new-game button with no game in progress, as at start-up: a
// window of its own for every run.
void BM_ClickToBoard(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  WorkDir work;
  long boardPaints = 0, barPaints = 0;
  for (auto _ : state) {
    Game::MainWindow main = Game::openMainWindow();
    PaintWatch watch(*main.game->boardPanel, *main.game->ctrlPanel);
    watch.waitForQuiet(kQuietMs);
    watch.boardPaints = watch.barPaints = 0;
    watch.clock.start();
    postNewGameClick(*main.game, level);
    watch.waitForQuiet(kQuietMs);
    state.SetIterationTime(static_cast<double>(watch.lastBoardPaintEnd) / 1e9);
    boardPaints += watch.boardPaints;
    barPaints += watch.barPaints;
  }
  reportPaints(state, boardPaints, barPaints);
}
BENCHMARK(BM_ClickToBoard)
    ->Arg(Constants::GAME_EASY)
    ->Arg(Constants::GAME_FIENDISH)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// A click on a new-game button during a game: from the "Yes" on the quit
// prompt to the end of the board's last paint.
void BM_YesToBoard(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Window window;
  Game& game = *window.main.game;
  PaintWatch watch(*game.boardPanel, *game.ctrlPanel);
  postNewGameClick(game, level);
  watch.waitForQuiet(kQuietMs);
  long boardPaints = 0, barPaints = 0;
  for (auto _ : state) {
    if (!newGameThroughPrompt(game, level, watch)) state.SkipWithError("no quit prompt");
    state.SetIterationTime(static_cast<double>(watch.lastBoardPaintEnd) / 1e9);
    boardPaints += watch.boardPaints;
    barPaints += watch.barPaints;
  }
  reportPaints(state, boardPaints, barPaints);
}
BENCHMARK(BM_YesToBoard)
    ->Arg(Constants::GAME_EASY)
    ->Arg(Constants::GAME_FIENDISH)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

void BM_ClickAndRepaint(benchmark::State& state) {
  Window window;
  window.newGame();
  auto* cell = qobject_cast<ChoicePanel2D*>(window.main.game->boardPanel->cell(0, 2));
  const QPointF at(10, 10);
  for (auto _ : state) {
    // Each click removes or restores candidate 1.
    QMouseEvent press(QEvent::MouseButtonPress, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(cell, &press);
    QApplication::sendEvent(cell, &release);
    cell->repaint();
  }
}
BENCHMARK(BM_ClickAndRepaint)->Unit(benchmark::kMicrosecond);

// Memory of the quit prompt and of new games asked for through it: once the
// first few have warmed Qt's caches, every answer should leave nothing behind.
// RSS is read after 10, 50 and 300 of them.

// Answers the next modal dialog with `answer` once it is up, the way a
// player's click comes a little after the box shows.
void answerNextModal(const QString& answer) {
  QTimer::singleShot(5, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      answerNextModal(answer);
      return;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == answer) {
        button->click();
        return;
      }
    dialog->done(QDialog::Rejected);
  });
}

// The event loop's turn after an answer: paints, and frees what was closed.
void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void promptMemory(benchmark::State& state, const QString& answer) {
  constexpr int CHECKPOINTS[] = {10, 50, 300};
  for (auto _ : state) {
    WorkDir work;
    Game::MainWindow main = Game::openMainWindow();
    // A game in progress, so that every new game asks first.
    main.game->newGame(1, kPuzzle);
    settle();
    int done = 0;
    for (int checkpoint : CHECKPOINTS) {
      for (; done < checkpoint; ++done) {
        answerNextModal(answer);
        main.game->requestNewGame(1);
        settle();
      }
      state.counters["rss_kB_after_" + std::to_string(checkpoint)] = static_cast<double>(statusKb("VmRSS:"));
    }
  }
}

// Quit prompts answered "No": the game in progress goes on.
void BM_PromptMemory(benchmark::State& state) {
  promptMemory(state, QStringLiteral("No"));
}
BENCHMARK(BM_PromptMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// New games, each through the quit prompt answered "Yes".
void BM_NewGameThroughPromptMemory(benchmark::State& state) {
  promptMemory(state, QStringLiteral("Yes"));
}
BENCHMARK(BM_NewGameThroughPromptMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform warns on every relayout of a fixed-size widget and
  // every dialog it raises; the writes to stderr would be timed with it.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints")) && !message.contains(QLatin1String("raise()")))
      previous(type, context, message);
  });
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
