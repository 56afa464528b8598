// The median of a list, the median of pairwise slopes, Kendall's S by merge counting and the
// design row of the seasonal-dummy regression.
#include "procedures/trend_fitting_core.h"

#include <algorithm>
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

// The slope at position `rank` of a stable ascending sort of `slopes` (in row order), where
// `selected` is the value there. Equal slopes are interchangeable except +0.0 and -0.0, which
// compare equal but keep their row order in the sort: the zero at that position is the
// (rank - number of negative slopes)-th zero in row order.
double stable_pick(const std::vector<double>& slopes, std::size_t rank, double selected) {
  if (selected != 0.0) return selected;
  std::size_t below = 0;
  for (const double s : slopes) below += s < 0.0 ? 1 : 0;
  std::size_t zero = rank - below;
  for (const double s : slopes) {
    if (s == 0.0 && zero-- == 0) return s;
  }
  return selected;
}

}  // namespace

ProcedureResult median_pairwise_slope(std::span<const double> x) {
  const std::size_t n = x.size();
  std::vector<double> slopes;
  slopes.reserve(n * (n - 1) / 2);
  for (std::size_t i = 0; i < n; ++i) {
    ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(n - 1 - i)));
    for (std::size_t j = i + 1; j < n; ++j) {
      slopes.push_back((x[j] - x[i]) / static_cast<double>(j - i));
    }
  }
  // A copy keeps the row order for the choice between the two zeros.
  std::vector<double> work = slopes;
  const std::size_t half = work.size() / 2;
  const auto at = [&](std::size_t k) { return work.begin() + static_cast<std::ptrdiff_t>(k); };
  std::nth_element(work.begin(), at(half), work.end());
  const double high = stable_pick(slopes, half, work[half]);
  if (work.size() % 2 == 1) return lit(high);
  // The largest of the lower half is the item just below the middle.
  const double low = stable_pick(slopes, half - 1, *std::max_element(work.begin(), at(half)));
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
