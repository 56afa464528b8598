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

// A series' position with its key at a value v, and whether that key is exact.
struct CountKey {
  double key;
  std::uint32_t at;
  bool exact;
};

// A series' position with the rank of its key among all positions' keys.
struct Ranked {
  std::uint32_t rank, at;
};

// Bound on how far a pair's real slope s may lie from v while the rounded slope sits on the
// other side of v or on it: fl(fl(D) / m) = s (1 + e1)(1 + e2) + h, |e| <= u, |h| <= 2^-1075,
// so |s - v| > 3 u |v| + 2^-1074 settles the side; 4 u covers this formula's rounding.
double rounding_gap(double v) { return 0x1p-51 * std::fabs(v) + 0x1p-1073; }

// The keys x[k] - v k at one value v as doubles, each with an error bound that grows with its
// own size rather than with the largest value's. A key is Z = fl(fl(x[k] 2^-s) - fl(w k)),
// w = fl(v 2^-s), scaled by a power of two that keeps every key and bound below 2^1017 (s = 0
// unless the values or v n pass 2^1014). Against the exact scaled key 2^-s (x[k] - v k) it errs
// by at most e(Z) = u |Z| + E, E = u |w| n + (n + 1) 2^-1075, u = 2^-53: the subtraction's
// rounding relative to its result, the product's relative to |w| n (a product in the subnormal
// range is exact), and half the least subnormal for each scaling that underflows, k of them
// through w.
class KeyScale {
 public:
  KeyScale(double magnitude, std::size_t n, double v) {
    const int values = magnitude > 0.0 ? std::ilogb(magnitude) + 1 : 0;
    const int products = v != 0.0 ? std::ilogb(v) + 1 + std::bit_width(n) : 0;
    const int shift = std::max(0, std::max(values, products) + 1 - 1016);
    scale_ = std::ldexp(1.0, -shift);
    unscale_ = std::ldexp(1.0, shift);
    w_ = v * scale_;
    w_exact_ = w_ * unscale_ == v;
    const double count = static_cast<double>(n);
    // 2 E and more (the product by 2^-51 last, so that its underflow costs 2^-1075 once).
    floor_ = 0x1p-51 * (std::fabs(w_) * count) + (count + 4.0) * 0x1p-1074;
    band_ = count * (0x1p-50 * std::fabs(w_) + 0x1p-1072);
  }

  double key(double x, std::size_t k) const {
    const double scaled = x * scale_;
    const double product = w_ * static_cast<double>(k);
    return scaled - product;
  }

  // Whether v k is exact in the key of position k (the remainder std::fma gives is exact: w k
  // is a multiple of w's last bit, and its remainder fewer than 2^53 of them).
  bool product_exact(std::size_t k) const {
    const double t = static_cast<double>(k);
    return w_exact_ && std::fma(w_, t, -(w_ * t)) == 0.0;
  }
  // Whether key(x, k) is the scaled key itself, v k included.
  bool exact(double x, std::size_t k) const {
    const double scaled = x * scale_;
    const double product = w_ * static_cast<double>(k);
    return product_exact(k) && scaled * unscale_ == x && two_sum(scaled, -product).lo == 0.0;
  }

  // A computed key below under(z, margin) has its exact key more than `margin` (scaled) below
  // that of z, and one above over(z, margin) more than `margin` above: from Z < under(z) follows
  // Z + e(Z) < under + u |under| + E, and the spread of 16 u covers that u |under|, z's own
  // u |z| and the rounding here, floor_ >= 2 E the rest.
  //
  // Both are non-decreasing in z, so that pointers moving along keys in order move along their
  // limits in order too: 2^-49 |z| is exact or, where it underflows, moves by at most one
  // subnormal step while z moves by one.
  double under(double z, double margin) const {
    return (z - 0x1p-49 * std::fabs(z)) - (floor_ + margin);
  }
  double over(double z, double margin) const {
    return (z + 0x1p-49 * std::fabs(z)) + (floor_ + margin);
  }

  // n rounding_gap(v), scaled, with room for its own rounding: a pair (i, j) whose exact scaled
  // keys lie further apart than this has its real slope beyond v by their difference over
  // (j - i) 2^-s, more than the gap, so its rounded slope is on the side of v their order says.
  double band() const { return band_; }

 private:
  double scale_ = 1.0, unscale_ = 1.0, w_ = 0.0, floor_ = 0.0, band_ = 0.0;
  bool w_exact_ = true;
};

// The keys x[k] - v k at a window's end v in their exact order: computed keys decide where
// their bounds part them, and the sign of (x[a] - x[b]) - v (a - b), formed exactly, decides
// within the runs of keys whose bounds meet. Without an end the keys are the positions,
// ascending or descending (the order the keys take as v goes to minus or plus infinity).
class KeyOrder {
 public:
  KeyOrder(std::span<const double> x, double magnitude, double v)
      : x_(x), v_(v), scale_(magnitude, x.size(), v), keys_(x.size()) {
    for (std::size_t k = 0; k < x.size(); ++k) {
      keys_[k] = {scale_.key(x[k], k), static_cast<std::uint32_t>(k)};
      if (exact_) exact_ = scale_.exact(x[k], k);
    }
  }
  KeyOrder(std::span<const double> x, double direction)
      : x_(x), scale_(0.0, x.size(), 0.0), keys_(x.size()) {
    for (std::size_t k = 0; k < x.size(); ++k) {
      keys_[k] = {direction * static_cast<double>(k), static_cast<std::uint32_t>(k)};
    }
  }

  // The positions with their computed keys in the exact order of the keys, equal keys in the
  // order `tie` gives their positions: sorted by computed key, then each run of neighbours
  // whose bounds meet sorted again by the exact keys. Keys in different runs are in order
  // already: every key of an earlier run lies below the under() limit of every later one.
  template <class Tie>
  std::vector<Keyed> sorted(Tie tie) const {
    std::vector<Keyed> items = keys_;
    std::sort(items.begin(), items.end(), [&](const Keyed& a, const Keyed& b) {
      return a.key < b.key || (a.key == b.key && tie(a.at, b.at));
    });
    if (exact_) return items;
    for (std::size_t from = 0; from < items.size();) {
      std::size_t to = from + 1;
      while (to < items.size() && !parted(items[to - 1], items[to])) ++to;
      if (to - from > 1) {
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(from),
                  items.begin() + static_cast<std::ptrdiff_t>(to),
                  [&](const Keyed& a, const Keyed& b) {
                    const int c = exact_sign(a.at, b.at);
                    return c < 0 || (c == 0 && tie(a.at, b.at));
                  });
      }
      from = to;
    }
    return items;
  }

  // Whether a and b, neighbours in sorted(), have equal exact keys.
  bool same(const Keyed& a, const Keyed& b) const {
    if (exact_) return a.key == b.key;
    return !parted(a, b) && exact_sign(a.at, b.at) == 0;
  }

 private:
  // Whether the bounds of a below b keep them apart.
  bool parted(const Keyed& a, const Keyed& b) const { return a.key < scale_.under(b.key, 0.0); }

  // The sign of (x[a] - x[b]) - v (a - b) in exact arithmetic. The difference and the product
  // are each an exact pair of its rounded value and remainder (two_sum; std::fma, exact as in
  // KeyScale::exact). Rounding is monotone, so rounded parts that differ order the exact values
  // and equal ones leave the remainders to do it; a product that overflows lies beyond every
  // difference of values within 2^1022.
  int exact_sign(std::uint32_t a, std::uint32_t b) const {
    const DD d = two_sum(x_[a], -x_[b]);
    const double m = static_cast<double>(a) - static_cast<double>(b);
    const double p = v_ * m;
    if (d.hi != p) return d.hi < p ? -1 : 1;
    const double rest = std::fma(v_, m, -p);
    return d.lo < rest ? -1 : d.lo > rest ? 1 : 0;
  }

  std::span<const double> x_;
  double v_ = 0.0;
  KeyScale scale_;
  std::vector<Keyed> keys_;
  bool exact_ = true;
};

// The slopes of one series, reached through counts, draws and lists instead of a list of them.
//
// Counting uses the keys z_k = x[k] - v k: the real slope of (i, j) is below v exactly when
// z_j < z_i in exact arithmetic. The keys are rounded, and so is each slope, so a pair counts by
// its keys only when they differ by more than both keys' errors and the slopes' rounding around
// v (KeyScale); the pairs left are few for measured data and are computed one by one. Each
// key's error grows with its own size, so a few huge values (fill values for missing data, a
// glitch) leave only their pairs with each other to compute. Exact keys that are equal mean a
// slope exactly v and need no computing either (when v k is exact for every k), so runs of
// equal values cost nothing at v = 0, nor the points of a line at its slope.
class PairwiseSlopes {
 public:
  explicit PairwiseSlopes(std::span<const double> x) : x_(x) {
    for (const double v : x) magnitude_ = std::max(magnitude_, std::fabs(v));
    // Within 2^1022 no difference of values overflows, and every slope lies within 2^1023
    // (bound_); beyond, such series are checked pair by pair.
    keyed_ = magnitude_ <= 0x1p1022 && x.size() <= std::numeric_limits<std::uint32_t>::max();
    bound_ = 2.0 * magnitude_;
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
    // Every slope lies within bound_ of 0: beyond it, all slopes are on one side of v.
    if (std::fabs(v) > bound_) {
      if (v < 0.0) return Counts{};
      if (rows) {
        const std::size_t n = x_.size();
        for (std::size_t i = 0; i < n; ++i) {
          (*rows)[i].less += n - 1 - i;
          (*rows)[i].at_most += n - 1 - i;
        }
      }
      return Counts{pairs(), pairs()};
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
      // The inversions hold every slope of the window; the count checks it, and a pass over
      // every pair takes over should one ever be missed.
      std::vector<double> found = ZU_TRY(list_inversions(w));
      if (found.size() == w.size()) return found;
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

  Result<Counts> count_keyed(double v, std::vector<Counts>* rows) const {
    const std::size_t n = x_.size();
    const KeyScale scale(magnitude_, n, v);
    const double band = scale.band();
    std::vector<CountKey> keys(n), merged(n);
    // v k exact for every k < n makes v m exact for every distance m; then two exact keys that
    // are equal mean x[j] - x[i] = v m exactly, whose rounded slope is v itself. Among equal keys
    // the inexact ones go first, so that the exact ones make a run.
    bool products = true;
    for (std::size_t k = 0; k < n && products; ++k) products = scale.product_exact(k);
    for (std::size_t k = 0; k < n; ++k) {
      keys[k] = {scale.key(x_[k], k), static_cast<std::uint32_t>(k),
                 products && scale.exact(x_[k], k)};
    }
    const auto before = [](const CountKey& a, const CountKey& b) {
      return a.key < b.key || (a.key == b.key && !a.exact && b.exact);
    };

    Counts total;
    // Merge sort by key over positions: a merge joins two neighbouring blocks, the left one's
    // positions all before the right one's, each sorted by key. Against a left key z_i the right
    // block falls in four runs: settled below (under z_i's limit with the band), the keys too
    // close to settle, (equal exact keys when z_i is exact, among them) and settled above (over
    // its limit); all four ends move forward as z_i grows.
    for (std::size_t width = 1; width < n; width *= 2) {
      ZU_TRY(charge_steps(n));
      for (std::size_t lo = 0; lo < n; lo += 2 * width) {
        const std::size_t mid = std::min(lo + width, n);
        const std::size_t hi = std::min(lo + 2 * width, n);
        std::size_t below = mid, above = mid, equal_from = mid, equal_to = mid;
        for (std::size_t i = lo; i < mid; ++i) {
          const double z = keys[i].key;
          const double under = scale.under(z, band), over = scale.over(z, band);
          while (below < hi && keys[below].key < under) ++below;
          while (above < hi && keys[above].key <= over) ++above;
          Counts c{below - mid, below - mid};
          if (below < above) {
            std::size_t skip_from = above, skip_to = above;
            if (products && keys[i].exact) {
              while (equal_from < hi && before(keys[equal_from], keys[i])) ++equal_from;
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
        const auto merge = [&](auto order) {
          std::merge(keys.begin() + static_cast<std::ptrdiff_t>(lo),
                     keys.begin() + static_cast<std::ptrdiff_t>(mid),
                     keys.begin() + static_cast<std::ptrdiff_t>(mid),
                     keys.begin() + static_cast<std::ptrdiff_t>(hi),
                     merged.begin() + static_cast<std::ptrdiff_t>(lo), order);
        };
        if (products) {
          merge(before);
        } else {  // no key is exact
          merge([](const CountKey& a, const CountKey& b) { return a.key < b.key; });
        }
      }
      keys.swap(merged);
    }
    return total;
  }

  // The positions in the exact order of their keys at a little below the window's low end (by
  // position when the window has none), each with the rank of its key at a little above the
  // high end (of minus the position when it has none; equal keys share a rank). A pair (i, j)
  // whose slope lies in the window then has i before j and the rank of i above that of j: an
  // inversion of the ranks. Since both orders are exact, "a little" is only the slopes'
  // rounding gap at each end, and the inversions are the pairs whose real slope lies between
  // the two ends' values: the window's slopes and those within a few ulps of its ends.
  //
  // Where the gap would carry the low end across zero (a window that starts at the least
  // positive slope, as one does after a count at zero), the first key is the value itself: a
  // slope of the window then comes from values in increasing order, and equal values, whose
  // zero slopes the window leaves out, are no inversion (the later one goes first among equal
  // first keys). Likewise a window that ends at zero or below ranks the values themselves, and
  // equal ranks pass nothing. Otherwise every pair of equal values would be an inversion, half
  // of all pairs on a step.
  Result<std::vector<Ranked>> inversion_order(const Window& w) const {
    const std::size_t n = x_.size();
    // No slope lies beyond bound_: an end out there is no end.
    const bool low_end = w.lo > ordinal(-bound_), high_end = w.hi <= ordinal(bound_);
    const double lo = low_end ? from_ordinal(w.lo) : 0.0;
    const double hi = high_end ? from_ordinal(w.hi) : 0.0;
    // Rounded, lo - 2 gap stays below lo - gap (its rounding is below u |lo| + 2 u gap).
    double lo_key = lo - 2.0 * rounding_gap(lo), hi_key = hi + 2.0 * rounding_gap(hi);
    const bool positive = low_end && lo > 0.0 && lo_key <= 0.0;
    if (positive) lo_key = 0.0;
    if (high_end && hi <= 0.0 && hi_key >= 0.0) hi_key = 0.0;

    ZU_TRY(charge_steps(2 * sort_steps(n)));
    std::vector<std::uint32_t> rank(n);
    {
      const KeyOrder second = high_end ? KeyOrder(x_, magnitude_, hi_key) : KeyOrder(x_, -1.0);
      const std::vector<Keyed> by_key =
          second.sorted([](std::uint32_t a, std::uint32_t b) { return a < b; });
      std::uint32_t r = 0;
      for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && !second.same(by_key[k - 1], by_key[k])) ++r;
        rank[by_key[k].at] = r;
      }
    }
    const KeyOrder first = low_end ? KeyOrder(x_, magnitude_, lo_key) : KeyOrder(x_, 1.0);
    const std::vector<Keyed> by_key = first.sorted(
        [positive](std::uint32_t a, std::uint32_t b) { return positive ? a > b : a < b; });
    std::vector<Ranked> out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = {rank[by_key[k].at], by_key[k].at};
    return out;
  }

  // The window's slopes from every inversion of inversion_order, listed as a merge sort by rank
  // meets them (a right item that goes first passes every left item still waiting, each of a
  // strictly greater rank).
  Result<std::vector<double>> list_inversions(const Window& w) const {
    std::vector<Ranked> items = ZU_TRY(inversion_order(w));
    std::vector<double> found;
    ZU_TRY(merge_sort_passing(
        items, [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; },
        [&](std::span<const Ranked> waiting, const Ranked& item) -> Status {
          ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(waiting.size())));
          for (const Ranked& earlier : waiting) {
            const std::uint32_t a = earlier.at, b = item.at;
            const double s = slope(std::min(a, b), std::max(a, b));
            if (w.holds(s)) found.push_back(s);
          }
          return zu::ok_status();
        }));
    return found;
  }

  // `size` inversions of inversion_order drawn uniformly, as slopes: a Fenwick tree over the
  // places of the ranks counts each item's inversions with the items before it, and a second
  // pass picks the drawn ones by order statistics in the same tree.
  Result<std::vector<double>> draw_inversions(const Window& w, std::size_t size,
                                              Draws& draws) const {
    const std::vector<Ranked> keys = ZU_TRY(inversion_order(w));
    const std::size_t n = keys.size();
    // rank: the place (from 1) of an item among all by (rank, place); upto: the last place of
    // its equal ranks, so the items at or below its rank are those of place <= upto. A counting
    // sort: first_of[r] items have a rank below r.
    std::vector<std::uint32_t> first_of(n + 1), placed(n), rank(n), upto(n);
    for (const Ranked& k : keys) ++first_of[k.rank + 1];
    for (std::size_t r = 0; r < n; ++r) first_of[r + 1] += first_of[r];
    for (std::size_t q = 0; q < n; ++q) {
      const std::uint32_t r = keys[q].rank;
      rank[q] = first_of[r] + ++placed[r];
      upto[q] = first_of[r + 1];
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
  double magnitude_ = 0.0, bound_ = 0.0;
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
