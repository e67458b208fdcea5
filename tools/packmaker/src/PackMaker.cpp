/*
 * Builds the puzzle packs for all levels, writes them to disk and prints their statistics.
 * makePacks() lets several threads fill preallocated slots, then looks for repeated puzzles on one
 * thread. Each slot has its own seed, so the result does not depend on which thread handled it or
 * when. writePacks() and printStats() only read the finished packs.
 */
#include "PackMaker.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "util/Trace.h"

namespace packmaker {
namespace {

const char* const LEVEL_NAMES[LEVELS] = {"Easy", "Medium", "Hard", "Fiendish"};

// One generator serves both calls, so their order is part of the result: encodeRecord() continues
// from the state that make() left behind.
PackEntry makeEntry(std::uint64_t seed, int level, int slot, int retry) {
  Rng rng(slotSeed(seed, level, slot, retry));
  PackEntry entry;
  entry.puzzle = Generator::make(level, rng);
  entry.record = encodeRecord(entry.puzzle.givens, rng);
  return entry;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so that an error in flushing the last buffered bytes is noticed too.
  file.close();
  if (!file) {
    trace::failure("packmaker: " + path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

// Mixing after each value makes the order count: level 1, slot 2 gets another seed than level 2,
// slot 1, which a plain XOR of the two would not tell apart.
std::uint64_t slotSeed(std::uint64_t seed, int level, int slot, int retry) {
  std::uint64_t x = splitMix64(seed);
  x = splitMix64(x ^ static_cast<std::uint64_t>(level));
  x = splitMix64(x ^ static_cast<std::uint64_t>(slot));
  return splitMix64(x ^ static_cast<std::uint64_t>(retry));
}

Packs makePacks(std::uint64_t seed, int count, int threads) {
  Packs packs;
  // Sized before any thread starts; each job then writes only its own element, so no lock is
  // needed.
  for (auto& pack : packs) pack.resize(static_cast<std::size_t>(std::max(count, 0)));
  // The hardest levels take longest; handing them out first keeps the cores busy to the end.
  const int jobs = LEVELS * std::max(count, 0);
  std::atomic<int> next{0};
  auto work = [&] {
    for (int job; (job = next.fetch_add(1)) < jobs;) {
      // With count 100, job 250 gives level 3 - 2 = 1 and slot 50. A count of 0 makes jobs 0, so
      // the division is not reached.
      const int level = LEVELS - 1 - job / count;
      const int slot = job % count;
      packs[level][slot] = makeEntry(seed, level, slot, 0);
    }
  };
  {
    // The calling thread works too, hence one thread fewer in the pool. The jthreads join at the
    // end of this block, so the packs are complete before the search for repeats.
    std::vector<std::jthread> pool;
    for (int i = 1; i < std::max(threads, 1); ++i) pool.emplace_back(work);
    work();
  }
  // A repeat is all but impossible; should one come, its slot is drawn again.
  std::unordered_set<std::string> seen;
  for (int level = 0; level < LEVELS; ++level)
    for (int slot = 0; slot < count; ++slot) {
      PackEntry& entry = packs[level][slot];
      // Retry 0 was the first draw. The fixed order of levels and slots keeps the replacements
      // reproducible.
      for (int retry = 1; !seen.insert(toPuzzleString(entry.puzzle.givens)).second; ++retry)
        entry = makeEntry(seed, level, slot, retry);
    }
  return packs;
}

bool writePacks(const Packs& packs, const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    trace::failure("packmaker: " + folder, error.message());
    return false;
  }
  for (int level = 0; level < LEVELS; ++level) {
    std::string bytes;
    for (const PackEntry& entry : packs[level]) bytes += entry.record;
    const std::filesystem::path dir(folder);
    if (!writeFile(dir / ("gameRAF" + std::to_string(level)), bytes) ||
        !writeFile(dir / ("gameState" + std::to_string(level)),
                   stateFile(static_cast<int>(packs[level].size()))))
      return false;
  }
  return true;
}

void printStats(const Packs& packs, std::ostream& out) {
  out << std::left << std::setw(10) << "level" << std::right << std::setw(7) << "count" << std::setw(14)
      << "mean givens" << std::setw(8) << "range" << '\n';
  for (int level = 0; level < LEVELS; ++level) {
    const auto& pack = packs[level];
    // Start values beyond the other extreme, so the first puzzle sets both.
    int least = CELLS, most = 0;
    long total = 0;
    for (const PackEntry& entry : pack) {
      const int n = givenCount(entry.puzzle.givens);
      least = std::min(least, n);
      most = std::max(most, n);
      total += n;
    }
    std::ostringstream range;
    if (!pack.empty()) range << least << "-" << most;
    out << std::left << std::setw(10) << LEVEL_NAMES[level] << std::right << std::setw(7) << pack.size()
        << std::setw(14) << std::fixed << std::setprecision(2)
        << (pack.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(pack.size()))
        << std::setw(8) << range.str() << '\n';
  }
  out << '\n' << std::left << std::setw(18) << "puzzles needing" << std::right;
  for (const char* name : LEVEL_NAMES) out << std::setw(10) << name;
  out << '\n';
  for (int t = 0; t < TECHNIQUES; ++t) {
    out << std::left << std::setw(18) << nameOf(static_cast<Technique>(t)) << std::right;
    for (const auto& pack : packs)
      out << std::setw(10) << std::count_if(pack.begin(), pack.end(), [t](const PackEntry& e) {
        // Counts puzzles, not steps: one that used the technique five times adds one.
        return e.puzzle.grade.uses[t] > 0;
      });
    out << '\n';
  }
}

}  // namespace packmaker
