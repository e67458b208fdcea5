// Cost of the board view on the offscreen platform: a new game (rebuild of the
// 81 cells, layout and first paint of the window), one click with its repaint,
// and the memory that new games take.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

#include "gui/Board9x9.h"
#include "gui/ChoicePanel2D.h"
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

struct Window {
  Window() {
    view = new Board9x9(&shell, std::make_shared<Board>(QString(81, QChar(' '))), 0);
    auto* layout = new QVBoxLayout(&shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    shell.show();
  }
  // A new game as the player waits for it: the rebuild, then the event loop's
  // turn that polishes, lays out and paints the window, and frees the old cells.
  void newGame() {
    view->refreshBoxedCells(std::make_shared<Board>(kPuzzle), 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QWidget shell;
  Board9x9* view = nullptr;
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

// Counts the paint events, to show that every new game is painted.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  long paints = 0;
};

void BM_NewGame(benchmark::State& state) {
  Window window;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (auto _ : state) window.newGame();
  qApp->removeEventFilter(&counter);
  state.counters["paints_per_game"] = static_cast<double>(counter.paints) / state.iterations();
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMillisecond);

void BM_ClickAndRepaint(benchmark::State& state) {
  Window window;
  window.newGame();
  auto* cell = qobject_cast<ChoicePanel2D*>(window.view->cell(0, 2));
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
  // The offscreen platform warns on every relayout of a fixed-size window; the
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
