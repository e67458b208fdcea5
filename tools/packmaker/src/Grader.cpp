/*
 * Grades a Sudoku by solving it with human techniques on a board of values and candidate masks.
 * grade() builds a Position from the givens, then runs apply() over the allowed techniques,
 * simplest first, and goes back to the simplest after each success. Techniques read the board
 * through cand() and places() and change it only through place() and eliminate(), which also log
 * the change in the Step. A technique must return true exactly when it changed the board, because
 * that result drives the loop and makes sure it ends.
 */
#include "Grader.h"

#include <bit>
#include <initializer_list>

namespace packmaker {
namespace {

constexpr std::uint16_t bitOf(int digit) {
  return digitBit(digit);
}
// Undoes bitOf for a mask with exactly one bit: digit 5 is 0x10, whose four trailing zeros give 4
// + 1 = 5. An empty mask would give 17, so callers make sure a bit is set.
constexpr int digitOf(std::uint16_t singleBit) {
  return std::countr_zero(singleBit) + 1;
}
// m & (m - 1) clears the lowest set bit, so nothing remains if there was just one; the first test
// rules out the empty mask.
constexpr bool isSingle(std::uint16_t m) {
  return m && !(m & (m - 1));
}

// Calls f(indices) for every way of choosing k of the first n items, in
// lexicographic order, until f returns true.
template <typename F>
bool forEachCombination(int n, int k, F&& f) {
  // With fewer than k items f is not called at all, so callers can pass whatever count they
  // collected.
  if (k > n || k < 1) return false;
  int idx[9];
  for (int i = 0; i < k; ++i) idx[i] = i;
  for (;;) {
    if (f(idx)) return true;
    // Finds the rightmost index that can still move; position i goes no higher than n - k + i.
    // With n = 4 and k = 2, {0,3} has its last index at the limit, so the first moves to 1 and the
    // next restarts after it: {1,2}.
    int i = k - 1;
    while (i >= 0 && idx[i] == n - k + i) --i;
    if (i < 0) return false;
    ++idx[i];
    for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
  }
}

// The board while it is being solved. A filled cell has a value and an empty candidate mask; an
// open cell has value 0 and a mask without the digits of its filled peers. Techniques rely on
// this: filled cells drop out of candidate scans by themselves.
class Position {
 public:
  explicit Position(const Grid& puzzle) {
    for (auto& m : cand_) m = ALL_DIGITS;
    value_.fill(0);
    for (int c = 0; c < CELLS; ++c) {
      if (!puzzle[c]) continue;
      // A given whose digit a peer already holds.
      if (!(cand_[c] & bitOf(puzzle[c]))) clash_ = true;
      // Written even on a clash; the flag stays set and makes broken() reject the board.
      setValue(c, puzzle[c]);
    }
  }

  std::uint16_t cand(int c) const { return cand_[c]; }
  bool open(int c) const { return value_[c] == 0; }

  bool solved() const {
    for (int c = 0; c < CELLS; ++c)
      if (!value_[c]) return false;
    return true;
  }

  // An open cell without candidates, or a unit with nowhere left for a digit.
  bool broken() const {
    if (clash_) return true;
    for (int c = 0; c < CELLS; ++c)
      if (!value_[c] && !cand_[c]) return true;
    for (const auto& unit : TABLES.unit) {
      std::uint16_t seen = 0;
      for (int c : unit) seen |= value_[c] ? bitOf(value_[c]) : cand_[c];
      // A union of 0x1EF, for example, lacks bit 4, so digit 5 has no place in this unit.
      if (seen != ALL_DIGITS) return true;
    }
    return false;
  }

  void place(int c, int d, Step& step) {
    // Refusing a digit that is no longer a candidate keeps two peers from getting the same digit
    // and keeps step.placed a list of real changes.
    if (!open(c) || !(cand_[c] & bitOf(d))) return;
    setValue(c, d);
    step.placed.emplace_back(c, d);
  }

  bool eliminate(int c, int d, Step& step) {
    // Reports true only for a candidate that was really there, so a pattern found again with
    // nothing left to remove does not count as progress.
    if (!open(c) || !(cand_[c] & bitOf(d))) return false;
    cand_[c] &= static_cast<std::uint16_t>(~bitOf(d));
    step.eliminated.emplace_back(c, d);
    return true;
  }

  // Where digit d may still go in a unit, as a mask over the unit's nine cells.
  std::uint16_t places(int unit, int d) const {
    // Bit i is the column within a row, the row within a column, and the cell counted row by row
    // within a box. A digit already placed in the unit gives 0.
    std::uint16_t m = 0;
    const auto& cells = TABLES.unit[unit];
    for (int i = 0; i < 9; ++i)
      if (cand_[cells[i]] & bitOf(d)) m |= static_cast<std::uint16_t>(1u << i);
    return m;
  }

 private:
  void setValue(int c, int d) {
    value_[c] = static_cast<std::uint8_t>(d);
    cand_[c] = 0;
    for (int p : TABLES.peer[c]) cand_[p] &= static_cast<std::uint16_t>(~bitOf(d));
  }

  std::array<std::uint16_t, CELLS> cand_;
  Grid value_;
  bool clash_ = false;
};

// --- Singles -----------------------------------------------------------------

bool nakedSingles(Position& p, Step& step) {
  // Masks are read live, so a placement that leaves a later cell with one candidate lets the same
  // sweep fill that cell too. One step can therefore hold many placements.
  for (int c = 0; c < CELLS; ++c)
    if (p.open(c) && isSingle(p.cand(c))) p.place(c, digitOf(p.cand(c)), step);
  return !step.placed.empty();
}

bool hiddenSingles(Position& p, Step& step) {
  for (int u = 0; u < UNITS; ++u)
    for (int d = 1; d <= 9; ++d) {
      // Taken anew for each digit, so placements made earlier in the sweep count. The bit number
      // picks the cell: 0b000100000 is cell 5 of the unit.
      const std::uint16_t m = p.places(u, d);
      if (isSingle(m)) p.place(TABLES.unit[u][std::countr_zero(m)], d, step);
    }
  return !step.placed.empty();
}

// --- Intersections -----------------------------------------------------------

// A digit confined within a box to one row or column leaves the rest of that line.
bool pointing(Position& p, Step& step) {
  for (int b = 0; b < 9; ++b) {
    const int box = 18 + b;
    for (int d = 1; d <= 9; ++d) {
      const std::uint16_t m = p.places(box, d);
      // No place means the digit is already in the box, and one place is a hidden single. Two or
      // more places cannot share both a row and a column.
      if (std::popcount(m) < 2) continue;
      const int first = TABLES.unit[box][std::countr_zero(m)];
      int line = -1;
      // Box cells run row by row, so octal 0007, 0070 and 0700 are the box's rows and 0111, 0222
      // and 0444 its columns. A mask of 0005 lies within 0007: the digit is confined to the top
      // row.
      if (!(m & ~0007u) || !(m & ~0070u) || !(m & ~0700u)) line = rowOf(first);
      bool changed = false;
      if (line >= 0) {
        for (int c : TABLES.unit[line])
          if (boxOf(c) != b) changed |= p.eliminate(c, d, step);
      } else if (!(m & ~0111u) || !(m & ~0222u) || !(m & ~0444u)) {
        for (int c : TABLES.unit[9 + colOf(first)])
          if (boxOf(c) != b) changed |= p.eliminate(c, d, step);
      }
      if (changed) return true;
    }
  }
  return false;
}

// A digit confined within a row or column to one box leaves the rest of that box.
bool claiming(Position& p, Step& step) {
  for (int u = 0; u < 18; ++u)
    for (int d = 1; d <= 9; ++d) {
      const std::uint16_t m = p.places(u, d);
      if (std::popcount(m) < 2) continue;
      // Cells 0-2, 3-5 and 6-8 of a row or column each lie in one box, so the digit is confined
      // when its places fall within one third. Any of those cells then names the box.
      if ((m & ~0007u) && (m & ~0070u) && (m & ~0700u)) continue;
      const int box = boxOf(TABLES.unit[u][std::countr_zero(m)]);
      bool changed = false;
      for (int c : TABLES.unit[18 + box]) {
        const bool onLine = u < 9 ? rowOf(c) == u : colOf(c) == u - 9;
        if (!onLine) changed |= p.eliminate(c, d, step);
      }
      if (changed) return true;
    }
  return false;
}

// --- Subsets -----------------------------------------------------------------

// n cells of a unit that hold only n digits between them.
bool nakedSubset(Position& p, Step& step, int n) {
  for (int u = 0; u < UNITS; ++u) {
    int cells[9];
    int count = 0;
    for (int c : TABLES.unit[u]) {
      const int k = std::popcount(p.cand(c));
      // A member may hold fewer than n digits: {1,2}, {2,3} and {1,3} together form a triple.
      // Cells with one candidate are left to the singles.
      if (p.open(c) && k >= 2 && k <= n) cells[count++] = c;
    }
    const bool found = forEachCombination(count, n, [&](const int* idx) {
      std::uint16_t digits = 0;
      for (int i = 0; i < n; ++i) digits |= p.cand(cells[idx[i]]);
      if (std::popcount(digits) != n) return false;
      bool changed = false;
      for (int c : TABLES.unit[u]) {
        bool inSubset = false;
        for (int i = 0; i < n; ++i) inSubset |= cells[idx[i]] == c;
        if (inSubset || !p.open(c)) continue;
        // m is a copy, so eliminate() can change the cell's own mask during the walk; each turn
        // handles the lowest digit and clears its bit.
        for (std::uint16_t m = p.cand(c) & digits; m; m &= static_cast<std::uint16_t>(m - 1))
          changed |= p.eliminate(c, std::countr_zero(m) + 1, step);
      }
      // Returning this rather than true lets the search go on past subsets that have nothing left
      // to remove.
      return changed;
    });
    if (found) return true;
  }
  return false;
}

// n digits of a unit that fit only in n cells between them.
bool hiddenSubset(Position& p, Step& step, int n) {
  // Works like nakedSubset with the roles swapped: digits are combined and their places united. If
  // 4 and 7 both have the places 0b000010010, cells 1 and 4 of the unit must take them and lose
  // every other candidate.
  for (int u = 0; u < UNITS; ++u) {
    int digits[9];
    std::uint16_t where[9];
    int count = 0;
    for (int d = 1; d <= 9; ++d) {
      const std::uint16_t m = p.places(u, d);
      const int k = std::popcount(m);
      if (k >= 2 && k <= n) {
        digits[count] = d;
        where[count++] = m;
      }
    }
    const bool found = forEachCombination(count, n, [&](const int* idx) {
      std::uint16_t cells = 0, keep = 0;
      for (int i = 0; i < n; ++i) {
        cells |= where[idx[i]];
        keep |= bitOf(digits[idx[i]]);
      }
      if (std::popcount(cells) != n) return false;
      bool changed = false;
      for (int i = 0; i < 9; ++i) {
        if (!(cells & (1u << i))) continue;
        const int c = TABLES.unit[u][i];
        for (std::uint16_t m = p.cand(c) & static_cast<std::uint16_t>(~keep); m;
             m &= static_cast<std::uint16_t>(m - 1))
          changed |= p.eliminate(c, std::countr_zero(m) + 1, step);
      }
      return changed;
    });
    if (found) return true;
  }
  return false;
}

// --- Fish --------------------------------------------------------------------

// n rows (or columns) in which a digit fits only within the same n columns
// (or rows): those columns lose the digit everywhere else.
bool fish(Position& p, Step& step, int n) {
  for (int d = 1; d <= 9; ++d)
    for (int byColumn = 0; byColumn < 2; ++byColumn) {
      int lines[9];
      std::uint16_t where[9];
      int count = 0;
      for (int i = 0; i < 9; ++i) {
        // For a row the bits are columns and for a column they are rows, so the code below serves
        // both directions: base collects the chosen lines, cover the lines crossing them.
        const std::uint16_t m = p.places(byColumn * 9 + i, d);
        const int k = std::popcount(m);
        if (k >= 2 && k <= n) {
          lines[count] = i;
          where[count++] = m;
        }
      }
      const bool found = forEachCombination(count, n, [&](const int* idx) {
        std::uint16_t cover = 0, base = 0;
        for (int i = 0; i < n; ++i) {
          cover |= where[idx[i]];
          base |= static_cast<std::uint16_t>(1u << lines[idx[i]]);
        }
        // If the digit fits only at columns 2 and 7 in rows 1 and 5, cover is 0b010000100 and base
        // is 0b000100010. Each of the two rows needs its own column, which uses up both columns
        // for the other rows.
        if (std::popcount(cover) != n) return false;
        bool changed = false;
        for (int x = 0; x < 9; ++x) {
          if (!(cover & (1u << x))) continue;
          for (int y = 0; y < 9; ++y) {
            if (base & (1u << y)) continue;
            const int c = byColumn ? x * 9 + y : y * 9 + x;
            changed |= p.eliminate(c, d, step);
          }
        }
        return changed;
      });
      if (found) return true;
    }
  return false;
}

// --- Wings -------------------------------------------------------------------

bool eliminateSeenByAll(Position& p, Step& step, int d, std::initializer_list<int> cells) {
  // Callers have shown that at least one of the given cells holds d, so a cell seeing all of them
  // cannot. No cell sees itself, which spares the given cells.
  bool changed = false;
  for (int c = 0; c < CELLS; ++c) {
    if (!p.open(c) || !(p.cand(c) & bitOf(d))) continue;
    bool all = true;
    for (int o : cells) all = all && o != c && sees(o, c);
    if (all) changed |= p.eliminate(c, d, step);
  }
  return changed;
}

// Pivot {x,y} with pincers {x,z} and {y,z}: whatever the pivot is, one pincer is z.
bool xyWing(Position& p, Step& step) {
  // With pivot {1,2} and pincers {1,3} and {2,3}, each pincer shares a different digit with the
  // pivot and z is 3. The pincers need not see each other.
  for (int pivot = 0; pivot < CELLS; ++pivot) {
    const std::uint16_t pm = p.cand(pivot);
    if (std::popcount(pm) != 2) continue;
    for (int i = 0; i < PEERS; ++i) {
      const int a = TABLES.peer[pivot][i];
      const std::uint16_t am = p.cand(a);
      if (std::popcount(am) != 2 || !isSingle(am & pm)) continue;
      for (int j = i + 1; j < PEERS; ++j) {
        const int b = TABLES.peer[pivot][j];
        const std::uint16_t bm = p.cand(b);
        if (std::popcount(bm) != 2 || !isSingle(bm & pm) || (bm & pm) == (am & pm)) continue;
        const std::uint16_t z = am & bm & static_cast<std::uint16_t>(~pm);
        if (!isSingle(z)) continue;
        if (eliminateSeenByAll(p, step, digitOf(z), {a, b})) return true;
      }
    }
  }
  return false;
}

// Pivot {x,y,z} with pincers {x,z} and {y,z}: one of the three is z.
bool xyzWing(Position& p, Step& step) {
  for (int pivot = 0; pivot < CELLS; ++pivot) {
    const std::uint16_t pm = p.cand(pivot);
    if (std::popcount(pm) != 3) continue;
    for (int i = 0; i < PEERS; ++i) {
      const int a = TABLES.peer[pivot][i];
      const std::uint16_t am = p.cand(a);
      if (std::popcount(am) != 2 || (am & ~pm)) continue;
      for (int j = i + 1; j < PEERS; ++j) {
        const int b = TABLES.peer[pivot][j];
        const std::uint16_t bm = p.cand(b);
        if (std::popcount(bm) != 2 || (bm & ~pm) || bm == am) continue;
        // Two different pairs out of the pivot's three digits share exactly one, so am & bm is a
        // single bit. The pivot may itself be z, so a cell must see it too.
        if (eliminateSeenByAll(p, step, digitOf(am & bm), {pivot, a, b})) return true;
      }
    }
  }
  return false;
}

// --- Single-digit chains -----------------------------------------------------

// For digit d, the cells of every unit in which d has exactly two places.
struct StrongLinks {
  // Three slots are enough: a cell lies in three units, and each adds at most one partner.
  std::array<std::array<std::uint8_t, 3>, CELLS> partner{};
  std::array<std::uint8_t, CELLS> count{};
};

// The result is a snapshot that holds only until d loses a candidate, so callers return as soon as
// they have eliminated something.
StrongLinks strongLinks(const Position& p, int d) {
  StrongLinks links;
  for (int u = 0; u < UNITS; ++u) {
    const std::uint16_t m = p.places(u, d);
    if (std::popcount(m) != 2) continue;
    const int a = TABLES.unit[u][std::countr_zero(m)];
    // The highest set bit: 0b000100010 has 10 leading zeros in 16 bits, and 15 - 10 = 5.
    const int b = TABLES.unit[u][15 - std::countl_zero(static_cast<std::uint16_t>(m))];
    auto link = [&](int from, int to) {
      // Two cells sharing both a box and a line can be linked by both units; the pair is stored
      // once.
      for (int i = 0; i < links.count[from]; ++i)
        if (links.partner[from][i] == to) return;
      links.partner[from][links.count[from]++] = static_cast<std::uint8_t>(to);
    };
    link(a, b);
    link(b, a);
  }
  return links;
}

// Colours each cluster of strong links in two alternating colours: one of the
// two colours is the digit.
bool simpleColouring(Position& p, Step& step) {
  for (int d = 1; d <= 9; ++d) {
    const StrongLinks links = strongLinks(p, d);
    std::array<std::int8_t, CELLS> colour;
    colour.fill(-1);
    for (int root = 0; root < CELLS; ++root) {
      // Colours persist across the roots of one digit, so each cluster is walked once.
      if (!links.count[root] || colour[root] >= 0) continue;
      int cluster[CELLS];
      int size = 0;
      std::array<bool, CELLS> inCluster{};
      colour[root] = 0;
      cluster[size++] = root;
      // A breadth-first walk in which cluster doubles as the queue. Linked cells get opposite
      // colours because exactly one of them holds the digit.
      for (int head = 0; head < size; ++head) {
        const int c = cluster[head];
        for (int i = 0; i < links.count[c]; ++i) {
          const int o = links.partner[c][i];
          if (colour[o] >= 0) continue;
          colour[o] = static_cast<std::int8_t>(1 - colour[c]);
          cluster[size++] = o;
        }
      }
      for (int k = 0; k < size; ++k) inCluster[cluster[k]] = true;
      // Two cells of one colour in one unit: that colour cannot be the digit.
      for (int i = 0; i < size; ++i)
        for (int j = i + 1; j < size; ++j) {
          const int a = cluster[i], b = cluster[j];
          if (colour[a] != colour[b] || !sees(a, b)) continue;
          bool changed = false;
          // The whole colour falls, not just these two cells, since its cells are all the digit or
          // all not.
          for (int k = 0; k < size; ++k)
            if (colour[cluster[k]] == colour[a]) changed |= p.eliminate(cluster[k], d, step);
          if (changed) return true;
        }
      // A cell outside the cluster that sees both colours cannot be the digit.
      bool changed = false;
      for (int c = 0; c < CELLS; ++c) {
        if (!(p.cand(c) & bitOf(d)) || inCluster[c]) continue;
        bool seesColour[2] = {false, false};
        for (int k = 0; k < size; ++k)
          if (sees(c, cluster[k])) seesColour[colour[cluster[k]]] = true;
        if (seesColour[0] && seesColour[1]) changed |= p.eliminate(c, d, step);
      }
      if (changed) return true;
    }
  }
  return false;
}

// Alternating strong and weak links on one digit, starting and ending with a
// strong link: one end or the other is the digit.
bool xChain(Position& p, Step& step) {
  for (int d = 1; d <= 9; ++d) {
    const StrongLinks links = strongLinks(p, d);
    int cells[CELLS];
    int count = 0;
    for (int c = 0; c < CELLS; ++c)
      if (p.cand(c) & bitOf(d)) cells[count++] = c;
    for (int s = 0; s < CELLS; ++s) {
      if (!links.count[s]) continue;
      // on[c]: if s is not the digit, c is. off[c]: if s is not the digit, neither is c.
      std::array<bool, CELLS> on{}, off{};
      // Entry c means cell c is off and CELLS + c means it is on. Each state is queued at most
      // once, so the array cannot overflow.
      int queue[2 * CELLS];
      int head = 0, tail = 0;
      off[s] = true;
      queue[tail++] = s;
      while (head < tail) {
        const int item = queue[head++];
        const int c = item % CELLS;
        if (item < CELLS) {
          // Going from off to on needs a strong link, where the other place must take the digit.
          // Going from on to off works for any peer that still has the candidate.
          for (int i = 0; i < links.count[c]; ++i) {
            const int o = links.partner[c][i];
            if (!on[o]) {
              on[o] = true;
              queue[tail++] = CELLS + o;
            }
          }
        } else {
          for (int o : TABLES.peer[c])
            if ((p.cand(o) & bitOf(d)) && !off[o]) {
              off[o] = true;
              queue[tail++] = o;
            }
        }
      }
      for (int e = 0; e < CELLS; ++e) {
        if (!on[e] || e == s) continue;
        bool changed = false;
        for (int i = 0; i < count; ++i) {
          const int x = cells[i];
          if (x != s && x != e && sees(x, s) && sees(x, e)) changed |= p.eliminate(x, d, step);
        }
        if (changed) return true;
      }
    }
  }
  return false;
}

// --- Bivalue chains ----------------------------------------------------------

// Two-candidate cells linked through shared digits, from a cell holding z back
// to another holding z: one of the two ends is z.
bool xyChain(Position& p, Step& step) {
  for (int s = 0; s < CELLS; ++s) {
    const std::uint16_t sm = p.cand(s);
    if (std::popcount(sm) != 2) continue;
    for (std::uint16_t zb = sm; zb; zb &= static_cast<std::uint16_t>(zb - 1)) {
      // Isolates the lowest set bit: {2,5} is 0b10010 and gives 0b00010, then the outer loop
      // clears it to reach 5.
      const std::uint16_t z = zb & static_cast<std::uint16_t>(-zb);
      // reached[c] holds the digits c must be, if s is not z.
      std::array<std::uint16_t, CELLS> reached{};
      // reached lets each digit of a cell enter once, which bounds the queue.
      int queue[CELLS * 9][2];
      int head = 0, tail = 0;
      reached[s] = sm & static_cast<std::uint16_t>(~z);
      queue[tail][0] = s;
      queue[tail++][1] = reached[s];
      while (head < tail) {
        const int c = queue[head][0];
        const std::uint16_t x = static_cast<std::uint16_t>(queue[head++][1]);
        for (int o : TABLES.peer[c]) {
          const std::uint16_t om = p.cand(o);
          if (std::popcount(om) != 2 || !(om & x)) continue;
          // Since c is x, o must be its other digit. With z = 1, s {1,2} must be 2, then {2,5}
          // must be 5, then {5,1} must be 1: either s or that last cell holds 1.
          const std::uint16_t y = om & static_cast<std::uint16_t>(~x);
          if (reached[o] & y) continue;
          reached[o] |= y;
          if (y == z && o != s && eliminateSeenByAll(p, step, digitOf(z), {s, o})) return true;
          queue[tail][0] = o;
          queue[tail++][1] = y;
        }
      }
    }
  }
  return false;
}

// Singles fill all that one sweep finds; the other techniques stop at the first pattern that
// removes a candidate. The number passed on is the size of the subset or fish.
bool apply(Technique t, Position& p, Step& step) {
  switch (t) {
    case Technique::NakedSingle:
      return nakedSingles(p, step);
    case Technique::HiddenSingle:
      return hiddenSingles(p, step);
    case Technique::Pointing:
      return pointing(p, step);
    case Technique::Claiming:
      return claiming(p, step);
    case Technique::NakedPair:
      return nakedSubset(p, step, 2);
    case Technique::HiddenPair:
      return hiddenSubset(p, step, 2);
    case Technique::NakedTriple:
      return nakedSubset(p, step, 3);
    case Technique::HiddenTriple:
      return hiddenSubset(p, step, 3);
    case Technique::XWing:
      return fish(p, step, 2);
    case Technique::NakedQuad:
      return nakedSubset(p, step, 4);
    case Technique::HiddenQuad:
      return hiddenSubset(p, step, 4);
    case Technique::Swordfish:
      return fish(p, step, 3);
    case Technique::XYWing:
      return xyWing(p, step);
    case Technique::XYZWing:
      return xyzWing(p, step);
    case Technique::SimpleColouring:
      return simpleColouring(p, step);
    case Technique::XChain:
      return xChain(p, step);
    case Technique::Jellyfish:
      return fish(p, step, 4);
    case Technique::XYChain:
      return xyChain(p, step);
  }
  return false;
}

}  // namespace

// Compares enum positions, so the order of Technique decides the levels: Claiming is 3, above
// HiddenSingle at 1 and within HiddenPair at 5, hence level 1.
int levelOf(Technique technique) {
  const int t = static_cast<int>(technique);
  if (t <= static_cast<int>(Technique::HiddenSingle)) return 0;
  if (t <= static_cast<int>(Technique::HiddenPair)) return 1;
  if (t <= static_cast<int>(Technique::XYWing)) return 2;
  return 3;
}

std::string_view nameOf(Technique technique) {
  // Indexed by enum value, so the entries must keep the order of Technique.
  static constexpr std::string_view names[TECHNIQUES] = {
      "naked single", "hidden single", "pointing",         "claiming",   "naked pair",  "hidden pair",
      "naked triple", "hidden triple", "X-Wing",           "naked quad", "hidden quad", "Swordfish",
      "XY-Wing",      "XYZ-Wing",      "simple colouring", "X-chain",    "Jellyfish",   "XY-chain"};
  return names[static_cast<int>(technique)];
}

TechniqueSet Grader::upToLevel(int level) {
  TechniqueSet set;
  for (int t = 0; t < TECHNIQUES; ++t)
    if (levelOf(static_cast<Technique>(t)) <= level) set.set(t);
  return set;
}

Grade Grader::grade(const Grid& puzzle, std::vector<Step>* steps) const {
  Grade grade;
  Position position(puzzle);
  // A board that is contradictory from the start gets the default grade: unsolved, level -1, no
  // uses.
  if (position.broken()) return grade;
  int hardest = 0;
  while (!position.solved()) {
    bool progress = false;
    for (int t = 0; t < TECHNIQUES && !progress; ++t) {
      if (!allowed_.test(t)) continue;
      // Fresh for each attempt, because the singles judge success by whether step.placed is empty.
      Step step{static_cast<Technique>(t), {}, {}};
      if (!apply(step.technique, position, step)) continue;
      progress = true;
      ++grade.uses[t];
      if (levelOf(step.technique) > hardest) hardest = levelOf(step.technique);
      if (steps) steps->push_back(std::move(step));
    }
    // When stuck or contradictory, uses keeps the steps taken so far while solved and level stay
    // at their defaults. The techniques remove only candidates that no solution has, so a puzzle
    // with several solutions ends here.
    if (!progress || position.broken()) return grade;
  }
  grade.solved = true;
  grade.level = hardest;
  return grade;
}

}  // namespace packmaker
