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

// The slopes of one scan over all pairs in row order that fall in [lo, hi], with the count of
// those below lo and, for the zeros among them, their signs in row order: +0.0 and -0.0 compare
// equal, so a stable sort keeps them in row order, and the sign of a zero in the middle depends
// on it.
struct SlopeWindow {
  std::vector<double> slopes;
  std::vector<bool> zero_signs;
  std::uint64_t below = 0;
};

Result<SlopeWindow> slopes_between(std::span<const double> x, double lo, double hi) {
  const std::size_t n = x.size();
  SlopeWindow w;
  for (std::size_t i = 0; i < n; ++i) {
    // The two subtractions and the division of each pair.
    ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(n - 1 - i)));
    for (std::size_t j = i + 1; j < n; ++j) {
      const double s = (x[j] - x[i]) / static_cast<double>(j - i);
      if (s < lo) {
        ++w.below;
      } else if (s <= hi) {
        w.slopes.push_back(s);
        if (s == 0.0) w.zero_signs.push_back(std::signbit(s));
      }
    }
  }
  return w;
}

// Every `step`-th slope in row order, sorted: a sample whose quantiles bracket the median's.
std::vector<double> slope_sample(std::span<const double> x, std::uint64_t step) {
  const std::size_t n = x.size();
  std::vector<double> sample;
  std::uint64_t offset = 0;  // row order index of the pair (i, i + 1)
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::uint64_t row = n - 1 - i;
    for (std::uint64_t k = (step - offset % step) % step; k < row; k += step) {
      const std::size_t j = i + 1 + static_cast<std::size_t>(k);
      sample.push_back((x[j] - x[i]) / static_cast<double>(j - i));
    }
    offset += row;
  }
  std::sort(sample.begin(), sample.end());
  return sample;
}

// The slope of rank `rank` (0-based, in the stable ascending order of all slopes) from a window
// that holds it, the window's slopes already partitioned by nth_element at that rank.
double pick(SlopeWindow& w, std::uint64_t rank) {
  const auto k = static_cast<std::size_t>(rank - w.below);
  const auto at = w.slopes.begin() + static_cast<std::ptrdiff_t>(k);
  std::nth_element(w.slopes.begin(), at, w.slopes.end());
  const double s = *at;
  if (s != 0.0) return s;
  // The zeros sit after the window's negative slopes, in row order.
  const auto negative = static_cast<std::size_t>(
      std::count_if(w.slopes.begin(), w.slopes.end(), [](double v) { return v < 0.0; }));
  return w.zero_signs[k - negative] ? -0.0 : 0.0;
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
    const std::vector<double> sample = slope_sample(x, count / (held_slopes / 4 + 1) + 1);
    const auto m = static_cast<std::uint64_t>(sample.size());
    const auto margin = 4 * static_cast<std::uint64_t>(std::sqrt(static_cast<double>(m))) + 4;
    const std::uint64_t at_low = low_rank * m / count;
    const std::uint64_t at_high = high_rank * m / count;
    if (at_low > margin) lo = sample[at_low - margin];
    if (at_high + margin < m) hi = sample[at_high + margin];
  }
  SlopeWindow w = ZU_TRY(slopes_between(x, lo, hi));
  if (w.below > low_rank || w.below + w.slopes.size() <= high_rank) {
    w = ZU_TRY(slopes_between(x, -INFINITY, INFINITY));
  }
  const double high = pick(w, high_rank);
  if (count % 2 == 1) return lit(high);
  const double low = pick(w, low_rank);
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
  return add(list_of({lit(1.0), ZU_TRY(to_float(t))}), dummies);
}

}  // namespace

PyValue seasonal_design_row(const PyValue& m) {
  return zu::py_new_function([m](std::span<const PyValue> args) -> ProcedureResult {
    if (args.empty()) return PyError::type(std::string(text(Text::DesignRowArgument)));
    return design_row(m, args[0]);
  });
}

}  // namespace ts
