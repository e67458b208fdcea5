// Building, laying out and painting the five-page sheet of ten take-out games.
// Goal: under 100 ms for the whole job.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include "gui/Game.h"
#include "gui/GamePrintDialog.h"
#include "gui/util/Constants.h"

namespace {

QString solution(int k) {
  QString cells;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) cells += QChar('1' + (r * 3 + r / 3 + c + k) % 9);
  // Some blanks, as a real puzzle has.
  for (int i = 0; i < 81; ++i)
    if ((i * 37 + k * 11) % 9 < 5) cells[i] = ' ';
  return cells;
}

// A games/ folder with a pack of ten puzzles for every level.
class Packs {
 public:
  Packs() : previous(QDir::currentPath()) {
    QDir(dir.path()).mkpath("games");
    QDir::setCurrent(dir.path());
    for (int level = 0; level < 4; ++level) {
      QByteArray pack;
      for (int k = 0; k < 10; ++k) {
        const QString cells = solution(k + level);
        QByteArray record = "^";
        for (QChar c : cells) record += c == ' ' ? ' ' : static_cast<char>('F' + (c.unicode() - '0'));
        record += '#' + ResourceLoader::zeroPad(ResourceLoader::computeChecksum(cells))->toLatin1() + '$';
        pack += record;
      }
      write(QStringLiteral("games/gameRAF%1").arg(level), pack);
      char state[8];
      qToBigEndian<qint32>(0, state);
      qToBigEndian<qint32>(10, state + 4);
      write(QStringLiteral("games/gameState%1").arg(level), QByteArray(state, 8));
    }
    Game::loader = std::make_unique<ResourceLoader>();
    Game::gameGenerator = std::make_unique<GameGenerator>(*Game::loader);
  }
  ~Packs() {
    Game::gameGenerator.reset();
    Game::loader.reset();
    QDir::setCurrent(previous);
  }
  Packs(const Packs&) = delete;
  Packs& operator=(const Packs&) = delete;

 private:
  static void write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }

  QTemporaryDir dir;
  QString previous;
};

int paintToPdf(const print::PrintJob& job) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  return job.paint(writer);
}

// The whole road of the preview: ten puzzles from the pack, the job, five pages painted.
void BM_TakeOutSheet(benchmark::State& state) {
  const Packs packs;
  for (auto _ : state) {
    const std::shared_ptr<print::PrintJob> job = GamePrintDialog::createJob(Constants::GAME_HARD);
    benchmark::DoNotOptimize(paintToPdf(*job));
  }
}
BENCHMARK(BM_TakeOutSheet)->Unit(benchmark::kMillisecond);

// Laying out and painting an existing job, as the preview does when it repaints.
void BM_PaintSheet(benchmark::State& state) {
  const Packs packs;
  const std::shared_ptr<print::PrintJob> job = GamePrintDialog::createJob(Constants::GAME_HARD);
  for (auto _ : state) benchmark::DoNotOptimize(paintToPdf(*job));
}
BENCHMARK(BM_PaintSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
