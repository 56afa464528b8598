// Selection among the pairwise slopes (x[j] - x[i]) / (j - i) of a series: exact counts of the
// slopes below a value, random draws and lists of the slopes inside a window, and the randomised
// narrowing that finds the slopes of the middle ranks with them.
#include "procedures/pairwise_slopes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "procedures/native_kernels.h"

namespace ts {
namespace {

// The slope of the pair (i, j), i < j, as the runtime forms it: a Float difference over the
// Int distance.
double slope_of(std::span<const double> x, std::size_t i, std::size_t j) {
  return (x[j] - x[i]) / static_cast<double>(j - i);
}

// Doubles as integers in the same order, -0.0 and 0.0 both 0: windows of slopes are ranges of
// these, and a window from v to the next integer holds only slopes equal to v.
std::int64_t ordinal(double v) {
  const auto bits = std::bit_cast<std::int64_t>(v);
  return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}

double from_ordinal(std::int64_t o) {
  return o >= 0 ? std::bit_cast<double>(o) : -std::bit_cast<double>(-o);
}

const std::int64_t kLowest = ordinal(-INFINITY);
const std::int64_t kBeyond = ordinal(INFINITY) + 1;  // an upper end that leaves out no slope

// Steps for sorting or merging n items: one per item and level.
std::uint64_t sort_steps(std::size_t n) {
  return static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(std::bit_width(n));
}

// splitmix64 (Steele, Lea and Flood 2014) from a fixed seed: the same draws on every run and in
// the replay.
class Draws {
 public:
  // Uniform in [0, m), m > 0 (Lemire's multiply; the bias of at most m / 2^64 does no harm here).
  std::uint64_t below(std::uint64_t m) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(z) * m) >> 64);
  }

 private:
  std::uint64_t state_ = 0x5EED5A3F1E5C0DE5ULL;
};

// Slopes below a value and not above it.
struct Counts {
  std::uint64_t less = 0, at_most = 0;
};

// Slopes whose ordinal lies in [lo, hi): `below` slopes lie under it and `upto` under hi.
struct Window {
  std::int64_t lo = kLowest, hi = kBeyond;
  std::uint64_t below = 0, upto = 0;

  std::uint64_t size() const { return upto - below; }
  bool holds(double s) const {
    const std::int64_t o = ordinal(s);
    return lo <= o && o < hi;
  }
};

// A series' position with a key computed from it.
struct Keyed {
  double key;
  std::uint32_t at;
};

// The slopes of one series, reached through counts, draws and lists instead of a list of them.
//
// Counting uses the keys z_k = x[k] - v k: the real slope of (i, j) is below v exactly when
// z_j < z_i in exact arithmetic. The keys are rounded, and so is each slope, so a pair counts by
// its keys only when they differ by more than `band` (the keys' error and the slopes' rounding
// around v, both bounded below); the pairs within the band are few for measured data and are
// computed one by one. When every key is exact (v = 0 always), equal keys mean a slope exactly v
// and need no computing either, so runs of equal values cost nothing at v = 0.
class PairwiseSlopes {
 public:
  explicit PairwiseSlopes(std::span<const double> x) : x_(x) {
    for (const double v : x) magnitude_ = std::max(magnitude_, std::fabs(v));
    // Beyond 2^960 a difference might overflow or a key lose its error bound; such series are
    // checked pair by pair.
    keyed_ = magnitude_ <= 0x1p960 && x.size() <= std::numeric_limits<std::uint32_t>::max();
  }

  std::uint64_t pairs() const {
    const auto n = static_cast<std::uint64_t>(x_.size());
    return n * (n - 1) / 2;
  }
  std::size_t values() const { return x_.size(); }
  double slope(std::size_t i, std::size_t j) const { return slope_of(x_, i, j); }

  // The slopes below v and not above v, exactly; with `rows`, each row's (pairs (i, j) for one
  // i) counts added in.
  Result<Counts> count(double v, std::vector<Counts>* rows = nullptr) const {
    if (!keyed_) return count_each(v, rows);
    // Every slope lies within 2^962 of 0 here.
    if (!rows && std::fabs(v) > 0x1p962) {
      return v > 0 ? Counts{pairs(), pairs()} : Counts{};
    }
    return count_keyed(v, rows);
  }

  // Up to `size` slopes drawn at random from the window's slopes, ascending (fewer when a draw
  // falls just outside the window).
  Result<std::vector<double>> draw(const Window& w, std::size_t size, Draws& draws) const {
    std::vector<double> drawn;
    if (w.lo == kLowest && w.hi == kBeyond) {
      // Any pair: a uniform ordered pair of distinct positions.
      ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(size)));
      const std::uint64_t n = x_.size();
      for (std::size_t k = 0; k < size; ++k) {
        const std::uint64_t i = draws.below(n);
        std::uint64_t j = draws.below(n - 1);
        if (j >= i) ++j;
        drawn.push_back(slope(std::min(i, j), std::max(i, j)));
      }
    } else if (keyed_) {
      drawn = ZU_TRY(draw_inversions(w, size, draws));
    } else {
      drawn = ZU_TRY(draw_each(w, size, draws));
    }
    std::erase_if(drawn, [&](double s) { return !w.holds(s); });
    ZU_TRY(charge_steps(sort_steps(drawn.size())));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  }

  // Every slope of the window (w.size() of them), in no particular order.
  Result<std::vector<double>> list(const Window& w) const {
    if (keyed_) {
      // The keys' margins are set to miss no slope of the window; the count checks it, and wider
      // margins, then a pass over every pair, take over should one ever be missed.
      for (double stretch = 1.0; stretch <= 256.0; stretch *= 16.0) {
        std::vector<double> found = ZU_TRY(list_inversions(w, stretch));
        if (found.size() == w.size()) return found;
      }
    }
    std::vector<double> found;
    ZU_TRY(each_slope([&](std::size_t, double s) {
      if (w.holds(s)) found.push_back(s);
    }));
    return found;
  }

 private:
  // Visits every pair in row order with its row and slope; charges each row's pairs.
  template <class Visit>
  Status each_slope(Visit&& visit) const {
    const std::size_t n = x_.size();
    for (std::size_t i = 0; i < n; ++i) {
      ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(n - 1 - i)));
      for (std::size_t j = i + 1; j < n; ++j) visit(i, slope(i, j));
    }
    return zu::ok_status();
  }

  Result<Counts> count_each(double v, std::vector<Counts>* rows) const {
    Counts total;
    ZU_TRY(each_slope([&](std::size_t i, double s) {
      const Counts c{s < v ? 1u : 0u, s <= v ? 1u : 0u};
      total.less += c.less;
      total.at_most += c.at_most;
      if (rows) {
        (*rows)[i].less += c.less;
        (*rows)[i].at_most += c.at_most;
      }
    }));
    return total;
  }

  // A reservoir of the window's slopes (Vitter's algorithm R) over every pair.
  Result<std::vector<double>> draw_each(const Window& w, std::size_t size, Draws& draws) const {
    std::vector<double> kept;
    std::uint64_t seen = 0;
    ZU_TRY(each_slope([&](std::size_t, double s) {
      if (!w.holds(s)) return;
      ++seen;
      if (kept.size() < size) {
        kept.push_back(s);
      } else if (const std::uint64_t at = draws.below(seen); at < size) {
        kept[at] = s;
      }
    }));
    return kept;
  }

  // Bound on the error of a rounded key x[k] - v k against the exact one:
  // |fl(v k) - v k| <= u |v| n + 2^-1075 and |fl(x - p) - (x - p)| <= u (X + (1 + u) |v| n),
  // u = 2^-53, X the largest |x|; twice that, which also covers the rounding of this formula.
  double key_error(double v) const {
    const double n = static_cast<double>(x_.size());
    return 0x1p-52 * (magnitude_ + 2.0 * std::fabs(v) * n) + 0x1p-1074;
  }

  // Bound on how far a pair's real slope s may lie from v while the rounded slope sits on the
  // other side of v or on it: fl(fl(D) / m) = s (1 + e1)(1 + e2) + h, |e| <= u, |h| <= 2^-1075,
  // so |s - v| > 3 u |v| + 2^-1074 settles the side; 4 u covers this formula's rounding.
  static double rounding_gap(double v) { return 0x1p-51 * std::fabs(v) + 0x1p-1073; }

  Result<Counts> count_keyed(double v, std::vector<Counts>* rows) const {
    const std::size_t n = x_.size();
    const double error = key_error(v);
    // Keys more than `band` apart settle a pair: their exact difference is then beyond
    // band - 2 error = n rounding_gap(v) >= (j - i) rounding_gap(v).
    const double band = 2.0 * error + static_cast<double>(n) * rounding_gap(v);
    // z + reach, rounded, lies above z + band: its rounding is at most u (|z| + reach) and
    // u |z| <= error / 2 <= band / 4. So reach(z_j) < z_i means z_i - z_j > band, and
    // z_j > reach(z_i) means z_j - z_i > band.
    const double reach = 2.0 * band;
    std::vector<Keyed> keys(n), merged(n);
    bool exact = v == 0.0 || std::fabs(v) >= 0x1p-960;
    for (std::size_t k = 0; k < n; ++k) {
      const double p = v * static_cast<double>(k);
      keys[k] = {x_[k] - p, static_cast<std::uint32_t>(k)};
      // v k exact for every k < n makes v m exact for every distance m; with x[k] - v k exact as
      // well, equal keys mean x[j] - x[i] = v m exactly, whose rounded slope is v itself. (From
      // 2^-960 up the remainder that std::fma gives is exact.)
      if (exact && v != 0.0) {
        exact = std::fma(v, static_cast<double>(k), -p) == 0.0 && two_sum(x_[k], -p).lo == 0.0;
      }
    }

    Counts total;
    // Merge sort by key over positions: a merge joins two neighbouring blocks, the left one's
    // positions all before the right one's, each sorted by key. Against a left key z_i the right
    // block falls in four runs: settled below, the band, (equal keys when exact, inside the
    // band) and settled above; all four ends move forward as z_i grows.
    for (std::size_t width = 1; width < n; width *= 2) {
      ZU_TRY(charge_steps(n));
      for (std::size_t lo = 0; lo < n; lo += 2 * width) {
        const std::size_t mid = std::min(lo + width, n);
        const std::size_t hi = std::min(lo + 2 * width, n);
        std::size_t below = mid, above = mid, equal_from = mid, equal_to = mid;
        for (std::size_t i = lo; i < mid; ++i) {
          const double z = keys[i].key;
          const double z_reach = z + reach;
          while (below < hi && keys[below].key + reach < z) ++below;
          while (above < hi && keys[above].key <= z_reach) ++above;
          Counts c{below - mid, below - mid};
          if (below < above) {
            std::size_t skip_from = above, skip_to = above;
            if (exact) {
              while (equal_from < hi && keys[equal_from].key < z) ++equal_from;
              while (equal_to < hi && keys[equal_to].key <= z) ++equal_to;
              skip_from = equal_from;
              skip_to = equal_to;
              c.at_most += skip_to - skip_from;
            }
            const std::uint64_t more = (skip_from - below) + (above - skip_to);
            if (more > 0) ZU_TRY(charge_steps(3 * more));
            const auto check = [&](std::size_t from, std::size_t to) {
              for (std::size_t j = from; j < to; ++j) {
                const double s = slope(keys[i].at, keys[j].at);
                c.less += s < v ? 1 : 0;
                c.at_most += s <= v ? 1 : 0;
              }
            };
            check(below, skip_from);
            check(skip_to, above);
          }
          total.less += c.less;
          total.at_most += c.at_most;
          if (rows) {
            (*rows)[keys[i].at].less += c.less;
            (*rows)[keys[i].at].at_most += c.at_most;
          }
        }
        std::merge(keys.begin() + static_cast<std::ptrdiff_t>(lo),
                   keys.begin() + static_cast<std::ptrdiff_t>(mid),
                   keys.begin() + static_cast<std::ptrdiff_t>(mid),
                   keys.begin() + static_cast<std::ptrdiff_t>(hi),
                   merged.begin() + static_cast<std::ptrdiff_t>(lo),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
      }
      keys.swap(merged);
    }
    return total;
  }

  // A margin around a window end v such that every slope on the window's side of v, rounded as
  // it is, has keys at v -/+ margin in the strict order of its real slope (the end's rounding
  // gap plus the keys' error, with room to spare).
  double margin(double v, double stretch) const {
    const double a = std::fabs(v);
    const double first = rounding_gap(a) + 2.0 * key_error(a);
    const double second = rounding_gap(a) + 2.0 * key_error(a + 4.0 * stretch * first);
    return 4.0 * stretch * second;
  }

  // The positions in the order of their keys at a little below the window's low end (by
  // position when the window has none), each with its key at a little above the high end (minus
  // the position when it has none). A pair (i, j) whose slope lies in the window then has
  // i before j and the first key of i above that of j: an inversion of the second keys. Pairs
  // with a slope just outside the window may be inversions too; never one far from it.
  //
  // Where the margin would carry an end across zero (a window that starts at the least positive
  // slope or ends at zero, as one does after a count at zero), the key at that end is the value
  // itself, exact: a slope of the window is then of the sign its values' difference has, and
  // equal values, whose zero slopes the window leaves out, are no inversion (the later one goes
  // first among equal first keys, and equal second keys pass nothing). Otherwise every pair of
  // equal values would be an inversion, half of all pairs on a step.
  Result<std::vector<Keyed>> inversion_order(const Window& w, double stretch) const {
    const std::size_t n = x_.size();
    // No slope lies beyond 2^962 (the values are within 2^960): an end out there is no end.
    const bool low_end = w.lo > ordinal(-0x1p962), high_end = w.hi < ordinal(0x1p962);
    const double lo = low_end ? from_ordinal(w.lo) : 0.0;
    const double hi = high_end ? from_ordinal(w.hi) : 0.0;
    double lo_key = lo - margin(lo, stretch), hi_key = hi + margin(hi, stretch);
    const bool positive = low_end && lo > 0.0 && lo_key <= 0.0;
    if (positive) lo_key = 0.0;
    if (high_end && hi <= 0.0 && hi_key >= 0.0) hi_key = 0.0;
    std::vector<std::pair<double, Keyed>> order(n);
    for (std::size_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k);
      order[k] = {low_end ? x_[k] - lo_key * t : t,
                  {high_end ? x_[k] - hi_key * t : -t, static_cast<std::uint32_t>(k)}};
    }
    ZU_TRY(charge_steps(sort_steps(n)));
    std::sort(order.begin(), order.end(), [positive](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return positive ? a.second.at > b.second.at : a.second.at < b.second.at;
    });
    std::vector<Keyed> out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = order[k].second;
    return out;
  }

  // The window's slopes from every inversion of inversion_order, listed as a merge sort by the
  // second key meets them (a right item that goes first passes every left item still waiting,
  // each strictly greater).
  Result<std::vector<double>> list_inversions(const Window& w, double stretch) const {
    std::vector<Keyed> keys = ZU_TRY(inversion_order(w, stretch));
    std::vector<double> found;
    ZU_TRY(merge_sort_passing(
        keys, [](const Keyed& a, const Keyed& b) { return a.key < b.key; },
        [&](std::span<const Keyed> waiting, const Keyed& item) -> Status {
          ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(waiting.size())));
          for (const Keyed& earlier : waiting) {
            const std::uint32_t a = earlier.at, b = item.at;
            const double s = slope(std::min(a, b), std::max(a, b));
            if (w.holds(s)) found.push_back(s);
          }
          return zu::ok_status();
        }));
    return found;
  }

  // `size` inversions of inversion_order drawn uniformly, as slopes: a Fenwick tree over the
  // ranks of the second keys counts each item's inversions with the items before it, and a
  // second pass picks the drawn ones by order statistics in the same tree.
  Result<std::vector<double>> draw_inversions(const Window& w, std::size_t size,
                                              Draws& draws) const {
    const std::vector<Keyed> keys = ZU_TRY(inversion_order(w, 1.0));
    const std::size_t n = keys.size();
    // rank: the place of an item among all by (second key, place); upto: the last rank of its
    // equal keys, so the items at or below its key are those of rank <= upto.
    std::vector<std::uint32_t> by_key(n), rank(n), upto(n);
    for (std::size_t q = 0; q < n; ++q) by_key[q] = static_cast<std::uint32_t>(q);
    ZU_TRY(charge_steps(sort_steps(n)));
    std::sort(by_key.begin(), by_key.end(), [&](std::uint32_t a, std::uint32_t b) {
      return keys[a].key < keys[b].key || (keys[a].key == keys[b].key && a < b);
    });
    for (std::size_t r = 0; r < n;) {
      std::size_t end = r + 1;
      while (end < n && keys[by_key[end]].key == keys[by_key[r]].key) ++end;
      for (std::size_t s = r; s < end; ++s) {
        rank[by_key[s]] = static_cast<std::uint32_t>(s + 1);
        upto[by_key[s]] = static_cast<std::uint32_t>(end);
      }
      r = end;
    }
    std::vector<std::uint32_t> tree(n + 1);
    const auto add = [&](std::uint32_t r) {
      for (; r <= n; r += r & (~r + 1)) ++tree[r];
    };
    const auto prefix = [&](std::uint32_t r) {
      std::uint64_t sum = 0;
      for (; r > 0; r &= r - 1) sum += tree[r];
      return sum;
    };
    // The rank of the k-th smallest (from 1) item in the tree.
    const auto kth = [&](std::uint64_t k) {
      std::uint32_t r = 0;
      for (std::uint32_t step = std::bit_floor(static_cast<std::uint32_t>(n)); step > 0;
           step >>= 1) {
        if (r + step <= n && tree[r + step] < k) {
          r += step;
          k -= tree[r];
        }
      }
      return r + 1;
    };

    std::vector<std::uint64_t> inversions(n);
    std::uint64_t total = 0;
    ZU_TRY(charge_steps(2 * sort_steps(n)));
    for (std::size_t q = 0; q < n; ++q) {
      inversions[q] = q - prefix(upto[q]);
      total += inversions[q];
      add(rank[q]);
    }
    if (total == 0) return std::vector<double>{};
    std::vector<std::uint64_t> picks(size);
    for (std::uint64_t& t : picks) t = draws.below(total);
    ZU_TRY(charge_steps(sort_steps(size) + 3 * static_cast<std::uint64_t>(size)));
    std::sort(picks.begin(), picks.end());

    std::vector<std::uint32_t> at_rank(n + 1);
    for (std::size_t q = 0; q < n; ++q) at_rank[rank[q]] = static_cast<std::uint32_t>(q);
    std::fill(tree.begin(), tree.end(), 0u);
    std::vector<double> drawn;
    drawn.reserve(size);
    std::size_t next = 0;
    std::uint64_t start = 0;  // inversions of the items before q
    for (std::size_t q = 0; q < n && next < size; ++q) {
      const std::uint64_t at_or_below = prefix(upto[q]);
      while (next < size && picks[next] < start + inversions[q]) {
        // The (offset + 1)-th item before q with a greater key.
        const std::uint64_t offset = picks[next++] - start;
        const std::uint32_t p = at_rank[kth(at_or_below + offset + 1)];
        const std::uint32_t a = keys[p].at, b = keys[q].at;
        drawn.push_back(slope(std::min(a, b), std::max(a, b)));
      }
      start += inversions[q];
      add(rank[q]);
    }
    return drawn;
  }

  std::span<const double> x_;
  double magnitude_ = 0.0;
  bool keyed_ = true;
};

// The slopes of ranks first and last (from 0, in the stable ascending order of all slopes; last
// is first or first + 1), both inside the window. A zero comes back as +0.0 whatever its sign.
//
// Each round draws slopes from the window and counts exactly at two of them, a few standard
// deviations of a sample quantile outside the wanted ranks; each count moves one end of the
// window, whichever side the ranks turn out to be on, so every round narrows it. A window of one
// value, or one that fits `held`, ends the search; so does a value whose equal slopes cover both
// ranks. With no draw inside the window, the middle of its ordinals is counted instead.
Result<std::pair<double, double>> select_ranks(const PairwiseSlopes& slopes, Window w,
                                               std::uint64_t first, std::uint64_t last,
                                               std::uint64_t held, Draws& draws) {
  const std::size_t sample_size = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(held, 1, 2 * static_cast<std::uint64_t>(slopes.values())));
  for (;;) {
    if (w.hi == w.lo + 1) {
      const double only = from_ordinal(w.lo);
      return std::pair{only, only};
    }
    if (w.size() <= held) {
      std::vector<double> found = ZU_TRY(slopes.list(w));
      ZU_TRY(charge_steps(2 * found.size()));
      const auto nth = [&](std::uint64_t rank) {
        const auto it = found.begin() + static_cast<std::ptrdiff_t>(rank - w.below);
        std::nth_element(found.begin(), it, found.end());
        return *it;
      };
      const double low = nth(first);
      return std::pair{low, nth(last)};
    }

    const std::vector<double> drawn = ZU_TRY(slopes.draw(w, sample_size, draws));
    std::vector<double> candidates;
    if (drawn.empty()) {
      const auto span = static_cast<std::uint64_t>(w.hi) - static_cast<std::uint64_t>(w.lo);
      candidates.push_back(from_ordinal(w.lo + static_cast<std::int64_t>(span / 2)));
    } else {
      const auto m = static_cast<double>(drawn.size());
      const double size = static_cast<double>(w.size());
      const double at_first = (static_cast<double>(first - w.below) + 0.5) / size * m;
      const double at_last = (static_cast<double>(last - w.below) + 0.5) / size * m;
      // Three standard deviations of the sample's count below a rank, sqrt(m p (1 - p)).
      const double p = std::clamp(at_first / m, 0.0, 1.0);
      const double spread = 3.0 * std::sqrt(m * p * (1.0 - p)) + 1.0;
      const double low = std::floor(at_first - spread), high = std::ceil(at_last + spread);
      if (low >= 0.0) candidates.push_back(drawn[static_cast<std::size_t>(low)]);
      if (high < m) candidates.push_back(drawn[static_cast<std::size_t>(high)]);
      if (candidates.empty()) {
        const double middle = std::floor((at_first + at_last) / 2);
        candidates.push_back(drawn[static_cast<std::size_t>(std::clamp(middle, 0.0, m - 1))]);
      }
    }

    for (const double c : candidates) {
      if (!w.holds(c)) continue;  // an earlier count of this round moved the end past it
      const Counts k = ZU_TRY(slopes.count(c));
      const std::int64_t at = ordinal(c);
      if (k.at_most <= first) {
        w.lo = at + 1;
        w.below = k.at_most;
      } else if (k.less > last) {
        w.hi = at;
        w.upto = k.less;
      } else if (k.less <= first && k.at_most > last) {
        return std::pair{c, c};
      } else {
        // first < last here, and c parts them: one of them may be c itself, and the other is
        // then the next slope on its side.
        if (k.less <= first) {
          const Window above{at + 1, w.hi, k.at_most, w.upto};
          return std::pair{c, ZU_TRY(select_ranks(slopes, above, last, last, held, draws)).first};
        }
        const Window under{w.lo, at, w.below, k.less};
        const double low = ZU_TRY(select_ranks(slopes, under, first, first, held, draws)).first;
        if (k.at_most > last) return std::pair{low, c};
        const Window from{at, w.hi, k.less, w.upto};
        return std::pair{low, ZU_TRY(select_ranks(slopes, from, last, last, held, draws)).first};
      }
    }
  }
}

// The zero slope of rank `rank`: the zeros come in row order in a stable sort, so it is the
// (rank - slopes below zero)-th zero of the rows; its sign is the one that zero has.
Result<double> zero_of_rank(const PairwiseSlopes& slopes, std::uint64_t rank,
                            const std::vector<Counts>& rows, std::uint64_t below) {
  std::uint64_t k = rank - below;
  const std::size_t n = slopes.values();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t zeros = rows[i].at_most - rows[i].less;
    if (k >= zeros) {
      k -= zeros;
      continue;
    }
    ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(n - 1 - i)));
    for (std::size_t j = i + 1; j < n; ++j) {
      const double s = slopes.slope(i, j);
      if (s == 0.0 && k-- == 0) return s;
    }
    break;
  }
  return 0.0;  // not reached: the counts place the zero in a row
}

}  // namespace

ProcedureResult median_pairwise_slope(std::span<const double> x, std::uint64_t held_slopes) {
  const PairwiseSlopes slopes(x);
  const std::uint64_t count = slopes.pairs();
  const std::uint64_t high_rank = count / 2;
  const std::uint64_t low_rank = count % 2 == 1 ? high_rank : high_rank - 1;
  const std::uint64_t held =
      held_slopes > 0 ? held_slopes : std::max<std::uint64_t>(8 * x.size(), 4096);

  Draws draws;
  const Window all{kLowest, kBeyond, 0, count};
  auto [low, high] = ZU_TRY(select_ranks(slopes, all, low_rank, high_rank, held, draws));
  if (low == 0.0 || high == 0.0) {
    std::vector<Counts> rows(x.size());
    const Counts zero = ZU_TRY(slopes.count(0.0, &rows));
    if (low == 0.0) low = ZU_TRY(zero_of_rank(slopes, low_rank, rows, zero.less));
    if (high == 0.0) high = ZU_TRY(zero_of_rank(slopes, high_rank, rows, zero.less));
  }
  if (count % 2 == 1) return lit(high);
  return div(ZU_TRY(add(lit(low), lit(high))), lit(2.0));
}

}  // namespace ts
