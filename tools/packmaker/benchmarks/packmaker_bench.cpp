// Exact-solver and grader throughput on the shipped Fiendish pack, how fast
// packmaker makes one puzzle of each level on one core, and a run on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ExactSolver.h"
#include "Generator.h"
#include "PackMaker.h"

namespace {

using namespace packmaker;

// The givens of every record of a shipped pack (stored characters translated).
std::vector<Grid> shippedPuzzles(int level) {
  std::ifstream file(std::string(PIPWICK_SOURCE_DIR) + "/data/games/gameRAF" + std::to_string(level),
                     std::ios::binary);
  return decodePack(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

// Proving a puzzle has one solution and no other: what the generator asks for
// every pair of givens it takes away.
void BM_ExactSolverFiendish(benchmark::State& state) {
  const std::vector<Grid> puzzles = shippedPuzzles(3);
  if (puzzles.empty()) {
    state.SkipWithError("no Fiendish pack in data/games");
    return;
  }
  std::size_t i = 0;
  int solutions = 0;
  for (auto _ : state) {
    solutions += ExactSolver::countSolutions(puzzles[i], 2);
    if (++i == puzzles.size()) i = 0;
  }
  benchmark::DoNotOptimize(solutions);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["puzzles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExactSolverFiendish);

void BM_GradeFiendish(benchmark::State& state) {
  const std::vector<Grid> puzzles = shippedPuzzles(3);
  if (puzzles.empty()) {
    state.SkipWithError("no Fiendish pack in data/games");
    return;
  }
  const Grader grader;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(grader.grade(puzzles[i]));
    if (++i == puzzles.size()) i = 0;
  }
  state.counters["puzzles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GradeFiendish);

// One finished pack puzzle of the level, record included, on one core.
void BM_MakePuzzle(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  int slot = 0;
  for (auto _ : state) {
    Rng rng(slotSeed(2007, level, slot++, 0));
    const Puzzle puzzle = Generator::make(level, rng);
    benchmark::DoNotOptimize(encodeRecord(puzzle.givens, rng));
  }
  static const char* const names[LEVELS] = {"Easy", "Medium", "Hard", "Fiendish"};
  state.SetLabel(names[level]);
  state.counters["puzzles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakePuzzle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A whole run of 100 puzzles per level on every core, as the tool makes them.
void BM_MakePacksAllCores(benchmark::State& state) {
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(makePacks(seed++, 100, threads));
  state.counters["threads"] = threads;
  state.counters["puzzles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 100 * LEVELS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakePacksAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
