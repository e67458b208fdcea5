#pragma once

#include "Grid.h"
#include "Random.h"

namespace packmaker {

// Exhaustive solver: candidate bitmasks per cell, naked and hidden singles
// propagated after every placement, and branching on the cell with the fewest
// candidates. It answers "how many solutions" exactly, up to a limit.
class ExactSolver {
 public:
  // The number of solutions, counting no further than `limit`. The first one
  // found is written to *solution when that is given.
  static int countSolutions(const Grid& puzzle, int limit = 2, Grid* solution = nullptr);
  static bool hasUniqueSolution(const Grid& puzzle, Grid* solution = nullptr) {
    return countSolutions(puzzle, 2, solution) == 1;
  }
  // A complete, valid grid; which one depends only on the generator's state.
  static Grid randomSolution(Rng& rng);
};

}  // namespace packmaker
