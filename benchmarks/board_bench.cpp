// Cost of the board view in the main window on the offscreen platform: a new
// game (rebuild of the 81 cells, layout and paint), one click with its
// repaint, and the memory that new games and quit prompts take.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>

#include "gui/Board9x9.h"
#include "gui/ChoicePanel2D.h"
#include "gui/Game.h"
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
  // turn that polishes, lays out and paints what changed, and frees the old cells.
  void newGame() {
    main.game->newGame(1, kPuzzle);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  WorkDir work;
  Game::MainWindow main;
};

// Counts the paint events, to show what each new game paints.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  long paints = 0;
};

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

void BM_NewGame(benchmark::State& state) {
  Window window;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (auto _ : state) window.newGame();
  qApp->removeEventFilter(&counter);
  state.counters["paints_per_game"] = static_cast<double>(counter.paints) / state.iterations();
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMillisecond);

// The same, then the whole window rendered once more into a picture.
void BM_NewGameAndGrab(benchmark::State& state) {
  Window window;
  for (auto _ : state) {
    window.newGame();
    benchmark::DoNotOptimize(window.main.shell->grab());
  }
}
BENCHMARK(BM_NewGameAndGrab)->Unit(benchmark::kMillisecond);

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
  // every dialog it raises; the
  // writes to stderr would be timed with it.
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
