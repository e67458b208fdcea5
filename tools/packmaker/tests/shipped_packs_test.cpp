// The packs in data/games, graded again: each puzzle belongs to the level of its pack.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Grader.h"

namespace packmaker {
namespace {

std::vector<Grid> shippedPack(int level) {
  std::ifstream file(std::string(PIPWICK_SOURCE_DIR) + "/data/games/gameRAF" + std::to_string(level),
                     std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<Grid> puzzles;
  for (std::size_t at = 0; at + 92 <= bytes.size(); at += 92) {
    Grid grid{};
    for (int i = 0; i < CELLS; ++i) {
      const auto c = static_cast<unsigned char>(bytes[at + 1 + i]);
      grid[i] = c == ' ' ? 0 : static_cast<std::uint8_t>(c % 10);
    }
    puzzles.push_back(grid);
  }
  return puzzles;
}

TEST(ShippedPacksGrade, EveryPuzzleGradesIntoItsOwnLevel) {
  const Grader grader;
  for (int level = 0; level < LEVELS; ++level) {
    const std::vector<Grid> pack = shippedPack(level);
    ASSERT_GE(pack.size(), 1000u) << "level " << level;
    int wrong = 0;
    for (std::size_t i = 0; i < pack.size(); ++i) {
      const Grade grade = grader.grade(pack[i]);
      if (!grade.solved || grade.level != level) {
        if (++wrong <= 5)
          ADD_FAILURE() << "level " << level << " record " << i << " grades " << grade.level << ": "
                        << toPuzzleString(pack[i]);
      }
    }
    EXPECT_EQ(wrong, 0) << "level " << level;
  }
}

}  // namespace
}  // namespace packmaker
