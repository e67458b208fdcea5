#include "ExactSolver.h"

#include <bit>

namespace packmaker {
namespace {

// The grid is kept digit by digit, one 27-bit word per band of three rows and
// digit (bit 9 * row + column), so that one word operation settles a whole band.
constexpr int BANDS = 3;
constexpr int WORDS = 9 * BANDS;
constexpr std::uint32_t ROW = 0x1FF;

struct Masks {
  // For each cell: its peers in each band.
  std::uint32_t peer[CELLS][BANDS];
  // For each digit's band word, by which of the nine row-box segments still
  // hold a candidate: the segments that some arrangement can use, each row and
  // box of the band taking the digit once. Zero when none can.
  std::uint32_t arrangement[512];
  // Which of the three segments of a row are occupied.
  std::uint8_t segments[512];
};

constexpr Masks makeMasks() {
  Masks m{};
  for (int c = 0; c < CELLS; ++c)
    for (int o = 0; o < CELLS; ++o)
      if (o != c && (rowOf(o) == rowOf(c) || colOf(o) == colOf(c) || boxOf(o) == boxOf(c)))
        m.peer[c][o / 27] |= 1u << (o % 27);
  for (int row = 0; row < 512; ++row)
    m.segments[row] =
        static_cast<std::uint8_t>(((row & 0007) ? 1 : 0) | ((row & 0070) ? 2 : 0) | ((row & 0700) ? 4 : 0));
  constexpr int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int occupied = 0; occupied < 512; ++occupied) {
    std::uint32_t allowed = 0;
    for (const auto& order : orders) {
      bool fits = true;
      for (int r = 0; r < 3; ++r) fits = fits && ((occupied >> (3 * r + order[r])) & 1);
      if (!fits) continue;
      for (int r = 0; r < 3; ++r) allowed |= 7u << (9 * r + 3 * order[r]);
    }
    m.arrangement[occupied] = allowed;
  }
  return m;
}

constexpr Masks MASKS = makeMasks();

struct State {
  std::uint32_t cand[WORDS];  // cand[9 * band + digit]; a solved cell stays set for its own digit
  std::uint32_t seen[WORDS];  // each word as last settled, to skip words that did not change
  std::uint32_t unsolved[BANDS];
};

bool assign(State& s, int cell, int digit) {
  const int band = cell / 27;
  const std::uint32_t bit = 1u << (cell % 27);
  const int d = digit - 1;
  std::uint32_t* words = s.cand + 9 * band;
  if (!(words[d] & bit)) return false;
#pragma GCC unroll 9
  for (int e = 0; e < 9; ++e) words[e] &= ~bit;
  words[d] |= bit;
#pragma GCC unroll 3
  for (int b = 0; b < BANDS; ++b) s.cand[9 * b + d] &= ~MASKS.peer[cell][b];
  s.unsolved[band] &= ~bit;
  return true;
}

bool propagate(State& s) {
  for (;;) {
    bool again = false;
    for (int w = 0; w < WORDS; ++w) {
      std::uint32_t a = s.cand[w];
      if (a == s.seen[w]) continue;
      const std::uint32_t occupied =
          MASKS.segments[a & ROW] | MASKS.segments[(a >> 9) & ROW] << 3 | MASKS.segments[a >> 18] << 6;
      a &= MASKS.arrangement[occupied];
      if (!a) return false;
      s.cand[w] = a;
      s.seen[w] = a;
      again = true;
      // A row of the band with one place left for the digit.
      const int band = w / 9, digit = w % 9 + 1;
#pragma GCC unroll 3
      for (int r = 0; r < 3; ++r) {
        const std::uint32_t row = (a >> (9 * r)) & ROW;
        if (row & (row - 1)) continue;
        const int at = std::countr_zero(row) + 9 * r;
        if ((s.unsolved[band] >> at) & 1)
          if (!assign(s, 27 * band + at, digit)) return false;
      }
    }
    // Cells with one digit left, and cells with none.
    for (int band = 0; band < BANDS; ++band) {
      const std::uint32_t* words = s.cand + 9 * band;
      std::uint32_t once = 0, twice = 0;
#pragma GCC unroll 9
      for (int d = 0; d < 9; ++d) {
        twice |= once & words[d];
        once |= words[d];
      }
      if (s.unsolved[band] & ~once) return false;
      for (std::uint32_t single = once & ~twice & s.unsolved[band]; single; single &= single - 1) {
        const int at = std::countr_zero(single);
        const std::uint32_t bit = 1u << at;
        int digit = 0;
        for (int d = 0; d < 9 && !digit; ++d)
          if (words[d] & bit) digit = d + 1;
        if (!digit || !assign(s, 27 * band + at, digit)) return false;
        again = true;
      }
    }
    // Only once the rest is settled, being dearer: a column with one place left for a digit.
    if (again) continue;
    for (int d = 0; d < 9; ++d) {
      std::uint32_t once = 0, twice = 0, solved = 0;
      for (int band = 0; band < BANDS; ++band) {
        const std::uint32_t a = s.cand[9 * band + d];
        const std::uint32_t done = a & ~s.unsolved[band];
#pragma GCC unroll 3
        for (int r = 0; r < 3; ++r) {
          const std::uint32_t row = (a >> (9 * r)) & ROW;
          twice |= once & row;
          once |= row;
          solved |= (done >> (9 * r)) & ROW;
        }
      }
      if (once != ROW) return false;
      for (std::uint32_t single = once & ~twice & ~solved; single; single &= single - 1) {
        const int col = std::countr_zero(single);
        for (int band = 0; band < BANDS; ++band) {
          const std::uint32_t a = s.cand[9 * band + d];
          for (int r = 0; r < 3; ++r)
            if ((a >> (9 * r + col)) & 1) {
              if (!assign(s, 27 * band + 9 * r + col, d + 1)) return false;
              again = true;
            }
        }
      }
    }
    if (!again) return true;
  }
}

class Search {
 public:
  Search(int limit, Grid* solution, Rng* rng) : limit_(limit), solution_(solution), rng_(rng) {}

  void run(State& s) {
    if (!propagate(s)) return;
    // Branch on a cell with as few digits as possible: two, else three, else any.
    int cell = -1;
    std::uint32_t fallback = 0;
    int fallbackBand = 0;
    for (int band = 0; band < BANDS && cell < 0; ++band) {
      if (!s.unsolved[band]) continue;
      std::uint32_t one = 0, two = 0, three = 0;
      for (int d = 0; d < 9; ++d) {
        const std::uint32_t a = s.cand[9 * band + d];
        three |= two & a;
        two |= one & a;
        one |= a;
      }
      const std::uint32_t pairs = two & ~three & s.unsolved[band];
      if (pairs)
        cell = 27 * band + std::countr_zero(pairs);
      else if (!fallback)
        fallback = s.unsolved[band], fallbackBand = band;
    }
    if (cell < 0) {
      if (!fallback) {
        found(s);
        return;
      }
      cell = 27 * fallbackBand + std::countr_zero(fallback);
    }
    const int band = cell / 27;
    const std::uint32_t bit = 1u << (cell % 27);
    int digits[9];
    int n = 0;
    for (int d = 0; d < 9; ++d)
      if (s.cand[9 * band + d] & bit) digits[n++] = d + 1;
    if (rng_) rng_->shuffle(digits, static_cast<std::size_t>(n));
    for (int i = 0; i < n && found_ < limit_; ++i) {
      if (i == n - 1) {
        // The last branch needs no copy of its own.
        if (assign(s, cell, digits[i])) run(s);
        return;
      }
      State next = s;
      if (assign(next, cell, digits[i])) run(next);
    }
  }

  int count() const { return found_; }

 private:
  void found(const State& s) {
    if (found_++ == 0 && solution_)
      for (int c = 0; c < CELLS; ++c)
        for (int d = 0; d < 9; ++d)
          if ((s.cand[9 * (c / 27) + d] >> (c % 27)) & 1) (*solution_)[c] = static_cast<std::uint8_t>(d + 1);
  }

  int limit_;
  Grid* solution_;
  Rng* rng_;
  int found_ = 0;
};

// Sets up the givens; false when two of them clash.
bool start(const Grid& puzzle, State& s) {
  for (int w = 0; w < WORDS; ++w) {
    s.cand[w] = (1u << 27) - 1;
    s.seen[w] = 0;
  }
  for (auto& u : s.unsolved) u = (1u << 27) - 1;
  for (int c = 0; c < CELLS; ++c) {
    const int d = puzzle[c];
    if (d >= 1 && d <= 9 && !assign(s, c, d)) return false;
  }
  return true;
}

}  // namespace

int ExactSolver::countSolutions(const Grid& puzzle, int limit, Grid* solution) {
  if (limit < 1) return 0;
  State s;
  if (!start(puzzle, s)) return 0;
  Search search(limit, solution, nullptr);
  search.run(s);
  return search.count();
}

Grid ExactSolver::randomSolution(Rng& rng) {
  State s;
  start(Grid{}, s);
  Grid solution{};
  Search search(1, &solution, &rng);
  search.run(s);
  return solution;
}

}  // namespace packmaker
