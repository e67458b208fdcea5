// The packs in data/games: graded again, and made again from their seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Grader.h"
#include "PackMaker.h"

namespace packmaker {
namespace {

// Reads raw bytes: the stream iterator used here does not skip whitespace, which matters because
// records store empty cells as spaces. A file that cannot be opened gives an empty string.
std::string shippedFile(const std::string& name) {
  std::ifstream file(std::string(PIPWICK_SOURCE_DIR) + "/data/games/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<Grid> shippedPack(int level) {
  return decodePack(shippedFile("gameRAF" + std::to_string(level)));
}

TEST(ShippedPackFiles, EveryPuzzleGradesIntoItsOwnLevel) {
  const Grader grader;
  for (int level = 0; level < LEVELS; ++level) {
    const std::vector<Grid> pack = shippedPack(level);
    // A larger pack passes here, but the test below demands exactly 1000 records.
    ASSERT_GE(pack.size(), 1000u) << "level " << level;
    int wrong = 0;
    for (std::size_t i = 0; i < pack.size(); ++i) {
      const Grade grade = grader.grade(pack[i]);
      if (!grade.solved || grade.level != level) {
        // Prints the first five misgraded records of a level; the rest are still counted for the
        // check after the loop.
        if (++wrong <= 5)
          ADD_FAILURE() << "level " << level << " record " << i << " grades " << grade.level << ": "
                        << toPuzzleString(pack[i]);
      }
    }
    EXPECT_EQ(wrong, 0) << "level " << level;
  }
}

// The command written in tools/packmaker/README.md makes exactly these files.
TEST(ShippedPackFiles, SeedInTheReadmeReproducesThePacks) {
  // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one. The
  // thread count does not affect the bytes.
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const Packs packs = makePacks(2007, 1000, threads);
  for (int level = 0; level < LEVELS; ++level) {
    std::string bytes;
    for (const PackEntry& entry : packs[level]) bytes += entry.record;
    // Comparing inside EXPECT_TRUE makes a mismatch report just the level, not two strings of
    // 92,000 bytes.
    EXPECT_TRUE(bytes == shippedFile("gameRAF" + std::to_string(level))) << "level " << level;
    EXPECT_EQ(stateFile(1000), shippedFile("gameState" + std::to_string(level))) << "level " << level;
  }
}

}  // namespace
}  // namespace packmaker
