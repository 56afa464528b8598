// The median of a list, Kendall's S by merge counting and the design row of the seasonal-dummy
// regression.
#include "procedures/trend_fitting_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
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
  // On a failed comparison the sort has already run to its end; the slot's error is returned
  // instead of a median.
  if (failure) return std::move(*failure);
  const PyValue sorted = list_of(std::move(ordered));

  const PyValue n = ZU_TRY(len(sorted));
  const PyValue half = ZU_TRY(floordiv(n, lit(2)));
  // For an odd count this is the middle item; for example, n = 5 gives half = 2, which is the
  // third item.
  if (truth(ZU_TRY(mod(n, lit(2))))) return item(sorted, half);
  // For an even count, for example n = 4, half = 2, so items 1 and 2 are averaged; dividing by 2.0
  // keeps the result a float.
  const PyValue low = ZU_TRY(item(sorted, ZU_TRY(sub(half, lit(1)))));
  const PyValue high = ZU_TRY(item(sorted, half));
  return div(ZU_TRY(add(low, high)), lit(2.0));
}

Result<KendallCounts> kendall_counts(std::span<const double> x) {
  const std::size_t n = x.size();
  std::vector<double> v(x.begin(), x.end());
  // Discordant pairs are the strict inversions: a later value below an earlier one.
  std::int64_t discordant = 0;
  ZU_TRY(merge_sort_passing(v, std::less<double>(), [&](std::span<const double> waiting, double) {
    discordant += static_cast<std::int64_t>(waiting.size());
    return zu::ok_status();
  }));
  KendallCounts out;
  std::int64_t tied_pairs = 0;
  // v is sorted at this point, so equal values sit in adjacent runs; each run of length t adds
  // t(t-1)/2 tied pairs.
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
  // Concordant pairs are all pairs minus the tied and discordant ones, and S is concordant minus
  // discordant. For example, [1, 2, 2] has 3 pairs, 1 tied and 0 discordant, so S = 2.
  out.s = (pairs - tied_pairs - discordant) - discordant;
  return out;
}

namespace {

ProcedureResult design_row(const PyValue& m, const PyValue& t) {
  // Season index 0 is the season of t = 1; for example, m = 4 and t = 6 give s = 1, so only dummy
  // j = 1 is 1.0.
  const PyValue s = ZU_TRY(mod(ZU_TRY(sub(t, lit(1))), m));
  const std::int64_t seasons = ZU_TRY(to_i64(m));
  const PyValue dummies = ZU_TRY(generate(1, seasons, [&](std::int64_t j) -> ProcedureResult {
    return eq(s, lit(j)) ? lit(1.0) : lit(0.0);
  }));
  const PyValue t_float = ZU_TRY(to_float(t));
  // List addition joins the intercept and the time ahead of the dummies.
  return add(list_of({lit(1.0), t_float}), dummies);
}

}  // namespace

PyValue seasonal_design_row(const PyValue& m) {
  // m is captured by value; only args[0] is read, and a call with no arguments is a type error.
  return zu::py_new_function([m](std::span<const PyValue> args) -> ProcedureResult {
    if (args.empty()) return PyError::type(std::string(text(Text::DesignRowArgument)));
    return design_row(m, args[0]);
  });
}

}  // namespace ts
