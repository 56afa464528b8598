// The median of a list, the median of pairwise slopes, Kendall's S by merge counting and the
// design row of the seasonal-dummy regression.
#include "procedures/trend_fitting_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "procedures/native_kernels.h"
#include "procedures/texts.h"
#include "runtime/order.h"

namespace ts {

ProcedureResult list_median(const PyValue& values) {
  std::vector<PyValue> ordered = ZU_TRY(items(values));
  zu::SortErrorSlot failure;
  zu::sort_values(ordered, failure);
  if (failure) return std::move(*failure);
  const PyValue sorted = list_of(std::move(ordered));

  const PyValue n = ZU_TRY(len(sorted));
  const PyValue half = ZU_TRY(floordiv(n, lit(2)));
  if (truth(ZU_TRY(mod(n, lit(2))))) return item(sorted, half);
  const PyValue low = ZU_TRY(item(sorted, ZU_TRY(sub(half, lit(1)))));
  const PyValue high = ZU_TRY(item(sorted, half));
  return div(ZU_TRY(add(low, high)), lit(2.0));
}

namespace {

// The slope of the pair (i, j), i < j, as the runtime forms it: a Float difference over the
// Int distance.
double slope_of(std::span<const double> x, std::size_t i, std::size_t j) {
  return (x[j] - x[i]) / static_cast<double>(j - i);
}

// Visits the slopes of all pairs in row order (i, then j) until visit returns true; charges the
// budget each row's two subtractions and division per pair.
template <class Visit>
Status for_each_slope(std::span<const double> x, Visit&& visit) {
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) {
    ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(n - 1 - i)));
    for (std::size_t j = i + 1; j < n; ++j) {
      if (visit(slope_of(x, i, j))) return zu::ok_status();
    }
  }
  return zu::ok_status();
}

// One scan's view of the slopes in ascending order, around the bounds lo <= hi: `below` slopes
// under lo, `at_lo` equal to lo, the slopes strictly between (the negative and positive ones held,
// the zeros counted), `at_hi` equal to hi (when hi is not lo), and the rest above. Equal slopes
// are interchangeable in a stable sort except the zeros, +0.0 and -0.0, which keep their row
// order; holding no zeros and no slopes equal to a bound keeps memory to the slopes near the
// median however many slopes are equal there.
struct SlopeWindow {
  double lo = 0.0, hi = 0.0;
  std::uint64_t below = 0, at_lo = 0, zeros = 0, at_hi = 0;
  std::vector<double> negative, positive;

  // One past the rank of the last slope the window places.
  std::uint64_t end() const {
    return below + at_lo + negative.size() + zeros + positive.size() + at_hi;
  }
};

Result<SlopeWindow> scan_slopes(std::span<const double> x, double lo, double hi) {
  SlopeWindow w;
  w.lo = lo;
  w.hi = hi;
  ZU_TRY(for_each_slope(x, [&](double s) {
    if (s < lo) {
      ++w.below;
    } else if (s == lo) {
      ++w.at_lo;
    } else if (s == hi) {
      ++w.at_hi;
    } else if (s < hi) {
      if (s < 0.0) {
        w.negative.push_back(s);
      } else if (s > 0.0) {
        w.positive.push_back(s);
      } else {
        ++w.zeros;
      }
    }
    return false;
  }));
  return w;
}

// Every `step`-th slope in row order, sorted: a sample whose quantiles bracket the median's.
Result<std::vector<double>> slope_sample(std::span<const double> x, std::uint64_t step) {
  const std::size_t n = x.size();
  std::vector<double> sample;
  std::uint64_t offset = 0;  // row order index of the pair (i, i + 1)
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::uint64_t row = n - 1 - i;
    for (std::uint64_t k = (step - offset % step) % step; k < row; k += step) {
      sample.push_back(slope_of(x, i, i + 1 + static_cast<std::size_t>(k)));
    }
    offset += row;
  }
  ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(sample.size())));
  std::sort(sample.begin(), sample.end());
  return sample;
}

// The zero that comes `index`-th (from 0) among the zero slopes in row order: its sign is the one
// the stable sort shows.
Result<double> zero_in_row_order(std::span<const double> x, std::uint64_t index) {
  double found = 0.0;
  ZU_TRY(for_each_slope(x, [&](double s) {
    if (s != 0.0 || index-- > 0) return false;
    found = s;
    return true;
  }));
  return found;
}

// The slope of rank `rank` (from 0, in the stable ascending order of all slopes), which the
// window must cover: below <= rank < end().
Result<double> pick(std::span<const double> x, SlopeWindow& w, std::uint64_t rank) {
  std::uint64_t k = rank - w.below;
  // All the zeros fall in one block (on a bound or counted inside), so a zero's place in its
  // block is its place among all zeros in row order.
  if (k < w.at_lo) return w.lo == 0.0 ? zero_in_row_order(x, k) : Result<double>(w.lo);
  k -= w.at_lo;
  const auto select = [](std::vector<double>& v, std::uint64_t at) {
    const auto it = v.begin() + static_cast<std::ptrdiff_t>(at);
    std::nth_element(v.begin(), it, v.end());
    return *it;
  };
  if (k < w.negative.size()) return select(w.negative, k);
  k -= w.negative.size();
  if (k < w.zeros) return zero_in_row_order(x, k);
  k -= w.zeros;
  if (k < w.positive.size()) return select(w.positive, k);
  k -= w.positive.size();
  return w.hi == 0.0 ? zero_in_row_order(x, k) : Result<double>(w.hi);
}

}  // namespace

ProcedureResult median_pairwise_slope(std::span<const double> x, std::uint64_t held_slopes) {
  const auto n = static_cast<std::uint64_t>(x.size());
  const std::uint64_t count = n * (n - 1) / 2;
  const std::uint64_t high_rank = count / 2;
  const std::uint64_t low_rank = count % 2 == 1 ? high_rank : high_rank - 1;

  double lo = -INFINITY, hi = INFINITY;
  if (count > held_slopes) {
    // Bounds from a sample of a quarter of that many slopes, with a margin of eight standard
    // deviations of a sample quantile of a random sample; a window that misses the median
    // widens to everything.
    const std::vector<double> sample =
        ZU_TRY(slope_sample(x, count / (held_slopes / 4 + 1) + 1));
    const auto m = static_cast<std::uint64_t>(sample.size());
    const auto margin = 4 * static_cast<std::uint64_t>(std::sqrt(static_cast<double>(m))) + 4;
    const std::uint64_t at_low = low_rank * m / count;
    const std::uint64_t at_high = high_rank * m / count;
    if (at_low > margin) lo = sample[at_low - margin];
    if (at_high + margin < m) hi = sample[at_high + margin];
  }
  SlopeWindow w = ZU_TRY(scan_slopes(x, lo, hi));
  if (w.below > low_rank || w.end() <= high_rank) {
    w = ZU_TRY(scan_slopes(x, -INFINITY, INFINITY));
  }
  const double high = ZU_TRY(pick(x, w, high_rank));
  if (count % 2 == 1) return lit(high);
  const double low = ZU_TRY(pick(x, w, low_rank));
  return div(ZU_TRY(add(lit(low), lit(high))), lit(2.0));
}

Result<KendallCounts> kendall_counts(std::span<const double> x) {
  const std::size_t n = x.size();
  std::vector<double> v(x.begin(), x.end());
  std::vector<double> merged(n);
  // Discordant pairs are the strict inversions: a later value below an earlier one. The merge
  // takes the left item on equality, so every left item still waiting is strictly greater.
  std::int64_t discordant = 0;
  for (std::size_t width = 1; width < n; width *= 2) {
    ZU_TRY(charge_steps(n));
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (v[j] < v[i]) {
          discordant += static_cast<std::int64_t>(mid - i);
          merged[k++] = v[j++];
        } else {
          merged[k++] = v[i++];
        }
      }
      while (i < mid) merged[k++] = v[i++];
      while (j < hi) merged[k++] = v[j++];
    }
    v.swap(merged);
  }
  KendallCounts out;
  std::int64_t tied_pairs = 0;
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && v[j] == v[i]) ++j;
    const auto t = static_cast<std::int64_t>(j - i);
    if (t > 1) out.tie_groups.push_back(t);
    tied_pairs += t * (t - 1) / 2;
    i = j;
  }
  const auto count = static_cast<std::int64_t>(n);
  const std::int64_t pairs = count * (count - 1) / 2;
  out.s = (pairs - tied_pairs - discordant) - discordant;
  return out;
}

namespace {

ProcedureResult design_row(const PyValue& m, const PyValue& t) {
  const PyValue s = ZU_TRY(mod(ZU_TRY(sub(t, lit(1))), m));
  const std::int64_t seasons = ZU_TRY(to_i64(m));
  const PyValue dummies = ZU_TRY(generate(1, seasons, [&](std::int64_t j) -> ProcedureResult {
    return eq(s, lit(j)) ? lit(1.0) : lit(0.0);
  }));
  const PyValue t_float = ZU_TRY(to_float(t));
  return add(list_of({lit(1.0), t_float}), dummies);
}

}  // namespace

PyValue seasonal_design_row(const PyValue& m) {
  return zu::py_new_function([m](std::span<const PyValue> args) -> ProcedureResult {
    if (args.empty()) return PyError::type(std::string(text(Text::DesignRowArgument)));
    return design_row(m, args[0]);
  });
}

}  // namespace ts
