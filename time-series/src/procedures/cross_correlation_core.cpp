// Method cores of the cross-correlation procedures (Box, Jenkins and Reinsel, Time Series
// Analysis, sec. 12.1.3: the sample cross-correlation with divisor n).
#include "procedures/cross_correlation_core.h"

#include "procedures/checks.h"
#include "procedures/numerics.h"

namespace ts {

namespace {

// sqrt(fsum((v - mean)^2 for v in x) / n): the standard deviation with divisor n.
ProcedureResult spread(const PyValue& x, const PyValue& mean, const PyValue& n) {
  std::vector<PyValue> squares;
  for (const PyValue& v : ZU_TRY(items(x))) {
    squares.push_back(ZU_TRY(pow(ZU_TRY(sub(v, mean)), lit(2))));
  }
  return sqrt(ZU_TRY(div(ZU_TRY(fsum(list_of(std::move(squares)))), n)));
}

ProcedureResult lag_key(std::span<const PyValue> args) {
  const PyValue& k = args[0];
  const PyValue size = ZU_TRY(abs(k));
  const PyValue negated = ZU_TRY(neg(k));
  return tuple_of({size, negated});
}

}  // namespace

ProcedureResult check_xy(const PyValue& x_in, const PyValue& y_in) {
  const PyValue x = ZU_TRY(check_series(x_in, "x"));
  const PyValue y = ZU_TRY(check_series(y_in, "y"));
  ZU_TRY(check_same_length(x, y, "x", "y"));
  ZU_TRY(check_min_count(x, lit(3), "x"));
  ZU_TRY(check_not_constant(x, "x"));
  ZU_TRY(check_not_constant(y, "y"));
  return tuple_of({x, y});
}

ProcedureResult cross_corr(const PyValue& x_in, const PyValue& y_in, const PyValue& k) {
  // Each series divided by the power of two of its own size: the correlation is free of both
  // scales, and on values near 1 no square or product leaves the range of doubles.
  const PyValue x = ZU_TRY(scaled_down(x_in)).values;
  const PyValue y = ZU_TRY(scaled_down(y_in)).values;
  const PyValue n = ZU_TRY(len(x));
  const PyValue mx = ZU_TRY(series_mean(x));
  const PyValue my = ZU_TRY(series_mean(y));
  const PyValue sx = ZU_TRY(spread(x, mx, n));
  const PyValue sy = ZU_TRY(spread(y, my, n));

  // Positive k: x at t + k against y at t; negative k: x at t against y at t - k.
  const bool ahead = ZU_TRY(le(lit(0), k));
  const std::int64_t count = ZU_TRY(to_i64(ahead ? ZU_TRY(sub(n, k)) : ZU_TRY(add(n, k))));
  const std::int64_t lag = ZU_TRY(to_i64(k));
  const PyValue num = ZU_TRY(fsum_range(0, count, [&](std::int64_t t) -> ProcedureResult {
    const std::int64_t tx = ahead ? ZU_TRY(int_add(t, lag)) : t;
    const std::int64_t ty = ahead ? t : ZU_TRY(int_sub(t, lag));
    const PyValue dx = ZU_TRY(sub(ZU_TRY(item(x, tx)), mx));
    return mul(dx, ZU_TRY(sub(ZU_TRY(item(y, ty)), my)));
  }));
  const PyValue per_value = ZU_TRY(div(num, n));
  return div(per_value, ZU_TRY(mul(sx, sy)));
}

PyValue best_lag_key() { return zu::py_new_function(lag_key); }

}  // namespace ts
