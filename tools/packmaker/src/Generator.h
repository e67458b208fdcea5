#pragma once

#include <string>
#include <vector>

#include "Grader.h"
#include "Grid.h"
#include "Random.h"

namespace packmaker {

struct Puzzle {
  Grid givens{};
  Grid solution{};
  Grade grade;
};

class Generator {
 public:
  static constexpr int EASY_MIN_GIVENS = 32;

  // A random solution with givens taken away in half-turn pairs, in random
  // order, for as long as the puzzle keeps exactly one solution.
  static Puzzle minimalPuzzle(Rng& rng);
  // Draws puzzles until one grades into `level` (0 Easy .. 3 Fiendish). An Easy
  // puzzle only loses givens while singles alone still solve it, and keeps at
  // least EASY_MIN_GIVENS of them.
  static Puzzle make(int level, Rng& rng);
};

// The 92-byte pack record of a puzzle: "^", the 81 cells with every given d
// stored as a random printable character whose code is d modulo 10, "#", the
// checksum of the digits and blanks, "$".
std::string encodeRecord(const Grid& givens, Rng& rng);
// The givens of every whole record of a pack's bytes, stored characters
// translated back to digits; frames and checksums are not checked.
std::vector<Grid> decodePack(const std::string& bytes);
// A level state file for a fresh pack: next index 0 and the record count, big-endian.
std::string stateFile(int count);

}  // namespace packmaker
