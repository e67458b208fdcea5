#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Generator.h"

namespace packmaker {

struct PackEntry {
  Puzzle puzzle;
  std::string record;  // 92 bytes
};

using Packs = std::array<std::vector<PackEntry>, LEVELS>;

// Every puzzle comes from its own generator, seeded from the master seed, the
// level and the slot, so the packs do not depend on how many threads made them.
std::uint64_t slotSeed(std::uint64_t seed, int level, int slot, int retry);

// `count` puzzles per level, no puzzle twice across the packs.
Packs makePacks(std::uint64_t seed, int count, int threads);

// gameRAF0..3 and gameState0..3 in `folder`, which is made if need be; false on failure.
bool writePacks(const Packs& packs, const std::string& folder);

// Per level: count, givens (mean and range), and how many puzzles needed each technique.
void printStats(const Packs& packs, std::ostream& out);

}  // namespace packmaker
