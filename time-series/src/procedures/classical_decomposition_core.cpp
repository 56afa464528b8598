// Method core of classical decomposition (Makridakis, Wheelwright and Hyndman, Forecasting:
// Methods and Applications, sec. 3/4): centred moving average, detrending, season averages.
#include "procedures/classical_decomposition_core.h"

#include "procedures/checks.h"

namespace ts {

ProcedureResult seasonal_indices_core(const PyValue& x_in, const PyValue& m_in,
                                      bool multiplicative) {
  const PyValue x = ZU_TRY(check_series(x_in, "the series"));
  const PyValue m = ZU_TRY(check_whole(m_in, "the season length m", lit(2), lit(52)));
  ZU_TRY(check_min_count(x, ZU_TRY(mul(lit(2), m)), "the series (two full seasons)"));
  if (multiplicative) ZU_TRY(check_positive_values(x, "the series"));

  const std::int64_t n = ZU_TRY(size(x));
  const std::int64_t season = ZU_TRY(to_i64(m));
  const std::int64_t h = ZU_TRY(to_i64(ZU_TRY(floordiv(m, lit(2)))));
  const bool odd = truth(ZU_TRY(mod(m, lit(2))));

  // The trend at t from h to n - h - 1; the first and last h positions have none.
  const PyValue trend = ZU_TRY(repeat(none(), n));
  const std::int64_t stop = ZU_TRY(int_sub(n, h));
  for (std::int64_t t = h; t < stop; ++t) {
    const std::int64_t lo = ZU_TRY(int_sub(t, h));
    const std::int64_t hi = ZU_TRY(int_add(t, h));
    PyValue total;
    if (odd) {
      const std::int64_t end = ZU_TRY(int_add(hi, 1));
      total = ZU_TRY(fsum(ZU_TRY(slice(x, lo, end))));
    } else {
      // The 2 x m average: half weights on the two ends, full weights on the m - 1 inside.
      const PyValue left = ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, lo))));
      const std::int64_t inner_lo = ZU_TRY(int_add(lo, 1));
      const PyValue inner = ZU_TRY(fsum(ZU_TRY(slice(x, inner_lo, hi))));
      const PyValue partial = ZU_TRY(add(left, inner));
      total = ZU_TRY(add(partial, ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, hi))))));
    }
    ZU_TRY(set_item(trend, t, ZU_TRY(div(total, m))));
  }

  const PyValue detrended = ZU_TRY(generate(0, n, [&](std::int64_t t) -> ProcedureResult {
    const PyValue level = ZU_TRY(item(trend, t));
    if (level.is_none()) return none();
    const PyValue xt = ZU_TRY(item(x, t));
    return multiplicative ? div(xt, level) : sub(xt, level);
  }));

  // Every available detrended value of a season counts, equally weighted.
  const PyValue raw = list_of({});
  for (std::int64_t j = 0; j < season; ++j) {
    std::vector<PyValue> values;
    for (std::int64_t t = j; t < n; t += season) {
      PyValue v = ZU_TRY(item(detrended, t));
      if (!v.is_none()) values.push_back(std::move(v));
    }
    const PyValue count = lit(static_cast<std::int64_t>(values.size()));
    ZU_TRY(append(raw, ZU_TRY(div(ZU_TRY(fsum(list_of(std::move(values)))), count))));
  }

  const PyValue mean = ZU_TRY(div(ZU_TRY(fsum(raw)), m));
  const PyValue indices = ZU_TRY(generate(0, season, [&](std::int64_t j) -> ProcedureResult {
    const PyValue a = ZU_TRY(item(raw, j));
    return multiplicative ? div(a, mean) : sub(a, mean);
  }));
  return tuple_of({x, indices, raw});
}

}  // namespace ts
