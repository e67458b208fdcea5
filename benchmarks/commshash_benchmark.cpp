/*
 * Times CommsHash on its own, as throughput over three input sizes and as the two chained hashes
 * of one login, with no Qt application object.
 */
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "util/CommsHash.h"

namespace {

// Whole blocks are compressed straight from the caller's bytes.
void BM_DigestOfBytes(benchmark::State& state) {
  const QByteArray input(static_cast<qsizetype>(state.range(0)), 'x');
  for (auto _ : state) {
    // Setup and Final are timed too, so they weigh more at 64 bytes than at 1 MiB.
    CommsHash hash;
    hash.Update(input);
    benchmark::DoNotOptimize(hash.Final());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DigestOfBytes)->Arg(64)->Arg(4096)->Arg(1 << 20);

// What one challenge request costs in hashing.
void BM_ChallengeRequestHash(benchmark::State& state) {
  const QString key = QStringLiteral("0123456789abcdef");
  for (auto _ : state) {
    // Built inside the loop so that the password's own hash is timed along with the keyed one.
    const QString login =
        QStringLiteral("player@example.com|2|") + CommsHash::runPassword(QStringLiteral("secret"));
    benchmark::DoNotOptimize(CommsHash::run(login, key));
  }
}
BENCHMARK(BM_ChallengeRequestHash);

}  // namespace

BENCHMARK_MAIN();
