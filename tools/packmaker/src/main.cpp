// packmaker: makes the game packs gameRAF0..3 (Easy, Medium, Hard, Fiendish)
// and their fresh level state files gameState0..3.
//
// The shipped packs in data/games come from, at the repository root:
//   build/tools/packmaker/packmaker --seed 2007 --count 1000 --out data/games --stats
// The same seed and count give the same files byte for byte, whatever --threads says.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "PackMaker.h"

namespace {

constexpr std::string_view USAGE =
    "usage: packmaker [--seed N] [--count N] [--threads N] [--out DIR] [--stats]\n"
    "  --seed N     master seed (default 2007)\n"
    "  --count N    puzzles per level (default 1000)\n"
    "  --threads N  worker threads (default: every core)\n"
    "  --out DIR    folder for gameRAF0..3 and gameState0..3 (default data/games)\n"
    "  --stats      print givens and techniques per level\n";

template <typename T>
bool parseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 2007;
  int count = 1000;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string out = "data/games";
  bool stats = false;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--stats") {
      stats = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    } else if (arg == "--seed" && hasValue) {
      ok = parseNumber(argv[++i], seed);
    } else if (arg == "--count" && hasValue) {
      ok = parseNumber(argv[++i], count) && count >= 1;
    } else if (arg == "--threads" && hasValue) {
      ok = parseNumber(argv[++i], threads) && threads >= 1;
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "packmaker: bad argument " << arg << "\n" << USAGE;
      return 2;
    }
  }

  const packmaker::Packs packs = packmaker::makePacks(seed, count, threads);
  if (!packmaker::writePacks(packs, out)) return 1;
  if (stats) packmaker::printStats(packs, std::cout);
  return 0;
}
