// Method core of classical decomposition (Makridakis, Wheelwright and Hyndman, Forecasting:
// Methods and Applications, sec. 3/4): centred moving average, detrending, season averages.
// The loops run on the series' doubles with the values of the runtime's operations and charge
// the operations they stand for.
#include "procedures/classical_decomposition_core.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "procedures/checks.h"
#include "procedures/moving_averages_core.h"
#include "procedures/native_kernels.h"

namespace ts {

Result<SeasonalIndices> seasonal_indices_core(const PyValue& x_in, const PyValue& m_in,
                                              bool multiplicative) {
  std::vector<double> xs = ZU_TRY(check_series_values(x_in, "the series"));
  const PyValue m = ZU_TRY(check_whole(m_in, "the season length m", lit(2), lit(52)));
  ZU_TRY(check_min_count(xs, ZU_TRY(mul(lit(2), m)), "the series (two full seasons)"));
  if (multiplicative) ZU_TRY(check_positive_values(xs, "the series"));

  const auto n = static_cast<std::int64_t>(xs.size());
  const std::int64_t season = ZU_TRY(to_i64(m));
  const std::int64_t h = ZU_TRY(to_i64(ZU_TRY(floordiv(m, lit(2)))));
  const bool odd = truth(ZU_TRY(mod(m, lit(2))));

  // The trend at t from h to n - h - 1; the first and last h positions have none. Steps: the
  // list of n places, its end n - h, and per place t - h, t + h, then t + h + 1 for an odd m, or
  // the two halves, t - h + 1 and the two sums for an even one, and the division.
  const std::int64_t stop = ZU_TRY(int_sub(n, h));
  const auto places = static_cast<std::uint64_t>(stop - h);
  ZU_TRY(charge_steps(1 + (odd ? 4 : 8) * places));
  const std::vector<double> trend = ZU_TRY(centred_averages(xs, season));

  // The detrended values at the places with a trend, one operation each.
  ZU_TRY(charge_steps(places));
  std::vector<double> detrended(trend.size());
  const auto first = static_cast<std::size_t>(h);
  for (std::size_t i = 0; i < trend.size(); ++i) {
    const double xt = xs[first + i];
    detrended[i] = multiplicative ? ZU_TRY(quotient(xt, trend[i])) : xt - trend[i];
  }

  // Every available detrended value of a season counts, equally weighted: math.fsum over their
  // count, a division per season; then the mean of the m averages and the m indices.
  ZU_TRY(charge_steps(2 * static_cast<std::uint64_t>(season) + 1));
  const auto seasons = static_cast<std::size_t>(season);
  std::vector<double> raw;
  std::vector<double> values;
  for (std::size_t j = 0; j < seasons; ++j) {
    values.clear();
    // The season's places with a trend: from its first position at or after h, every m-th.
    for (std::size_t t = j < first ? j + seasons : j; t - first < trend.size(); t += seasons) {
      values.push_back(detrended[t - first]);
    }
    const double total = ZU_TRY(exact_sum(values)).as_float();
    raw.push_back(total / static_cast<double>(values.size()));
  }
  const double mean = ZU_TRY(exact_sum(raw)).as_float() / static_cast<double>(season);
  std::vector<double> indices;
  indices.reserve(seasons);
  for (const double a : raw) indices.push_back(multiplicative ? ZU_TRY(quotient(a, mean)) : a - mean);
  return SeasonalIndices{std::move(xs), std::move(indices), std::move(raw)};
}

}  // namespace ts
