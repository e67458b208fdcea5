// Cost of the board view in the main window on the offscreen platform: a new
// game (rebuild of the 81 cells, layout and paint), one click with its
// repaint, and the memory that new games take.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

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

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform warns on every relayout of a fixed-size widget; the
  // writes to stderr would be timed with it.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) previous(type, context, message);
  });
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Memory of the quit prompt: every answer should leave nothing behind once
// the first few prompts have warmed Qt's caches. Self-contained: it shares
// nothing with the benchmarks above.
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace prompt_memory {

long rssKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// Answers the next modal dialog with `answer` once it has been shown and
// painted, the way a player's click comes a little after the box is up.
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

// The shipped packs in a folder of their own, then the main window with a
// game in progress, so that every new game asks first.
struct Session {
  struct Folder {
    Folder() : previous(QDir::currentPath()) {
      const QString data = QStringLiteral(PIPWICK_SOURCE_DIR "/data");
      QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dir.filePath(QDir(data).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
      }
      QDir::setCurrent(dir.path());
    }
    ~Folder() { QDir::setCurrent(previous); }
    QTemporaryDir dir;
    QString previous;
  };

  Session() : main(Game::openMainWindow()) {
    main.game->newGame(0, QStringLiteral("5") + QString(80, QChar(' ')));
    settle();
  }
  // The event loop's turn after an answer: paints, and frees what was closed.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Folder folder;
  Game::MainWindow main;
};

constexpr int WARM_UP = 10;

// Runs `step` range(0) times; reports RSS after the warm-up and what it grew
// by over the remaining steps.
template <typename Step>
void measure(benchmark::State& state, Step step) {
  const int count = static_cast<int>(state.range(0));
  long afterWarmUp = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      if (i == WARM_UP) afterWarmUp = rssKb();
      step();
      Session::settle();
    }
  }
  const long atEnd = rssKb();
  state.counters["rss_MiB_after_10"] = afterWarmUp / 1024.0;
  state.counters["rss_MiB_at_end"] = atEnd / 1024.0;
  state.counters["rss_growth_kB_after_10"] = static_cast<double>(atEnd - afterWarmUp);
}

// Quit prompts answered "No": the game in progress goes on.
void BM_PromptMemory(benchmark::State& state) {
  Session session;
  measure(state, [&session] {
    answerNextModal(QStringLiteral("No"));
    session.main.game->requestNewGame(1);
  });
}
BENCHMARK(BM_PromptMemory)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

// New games, each through the quit prompt answered "Yes".
void BM_NewGameThroughPromptMemory(benchmark::State& state) {
  Session session;
  measure(state, [&session] {
    answerNextModal(QStringLiteral("Yes"));
    session.main.game->requestNewGame(1);
  });
}
BENCHMARK(BM_NewGameThroughPromptMemory)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace prompt_memory
