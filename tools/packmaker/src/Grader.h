#pragma once

#include <array>
#include <bitset>
#include <string_view>
#include <utility>
#include <vector>

#include "Grid.h"

namespace packmaker {

// In the order the grader tries them: every technique of a level comes before
// those of the next.
enum class Technique : int {
  NakedSingle,
  HiddenSingle,
  Pointing,
  Claiming,
  NakedPair,
  HiddenPair,
  NakedTriple,
  HiddenTriple,
  XWing,
  NakedQuad,
  HiddenQuad,
  Swordfish,
  XYWing,
  XYZWing,
  SimpleColouring,
  XChain,
  Jellyfish,
  XYChain,
};
constexpr int TECHNIQUES = 18;
constexpr int LEVELS = 4;

// 0 Easy .. 3 Fiendish: the level of a puzzle whose hardest technique this is.
int levelOf(Technique technique);
std::string_view nameOf(Technique technique);

using TechniqueSet = std::bitset<TECHNIQUES>;

struct Step {
  Technique technique;
  std::vector<std::pair<int, int>> placed;      // (cell, digit)
  std::vector<std::pair<int, int>> eliminated;  // (cell, digit)
};

struct Grade {
  bool solved = false;
  int level = -1;                      // the level of the hardest technique used; -1 unless solved
  std::array<int, TECHNIQUES> uses{};  // steps taken with each technique
  bool used(Technique t) const { return uses[static_cast<int>(t)] > 0; }
};

// Solves the way a person would, always with the simplest technique that makes
// progress, and never guesses.
class Grader {
 public:
  explicit Grader(TechniqueSet allowed = all()) : allowed_(allowed) {}

  static TechniqueSet all() { return TechniqueSet().set(); }
  static TechniqueSet upToLevel(int level);
  static TechniqueSet allBut(Technique technique) { return all().reset(static_cast<int>(technique)); }

  // `steps`, when given, receives every step in the order taken.
  Grade grade(const Grid& puzzle, std::vector<Step>* steps = nullptr) const;

 private:
  TechniqueSet allowed_;
};

}  // namespace packmaker
