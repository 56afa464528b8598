// Bodies of the topic Cross-correlation: the sample cross-correlation at one lag, and the lag
// in -K .. K where it is largest in absolute value.
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/cross_correlation_core.h"
#include "procedures/numerics.h"

namespace ts::bodies {

ProcedureResult cross_correlation_at_lag(PyValue x, PyValue y, PyValue k) {
  const std::vector<PyValue> xy = ZU_TRY(items(ZU_TRY(check_xy(x, y))));
  const PyValue last = ZU_TRY(sub(ZU_TRY(len(xy[0])), lit(1)));
  k = ZU_TRY(check_whole(k, "the lag k", lit(0), last));
  return outputs({{"ccf", ZU_TRY(cross_corr(xy[0], xy[1], k))}});
}

// The lags are visited in the order 0, 1, -1, 2, -2, ..., K, -K and only a strictly larger |r|
// replaces the best, so a tie goes to the smaller |k| and then to the positive lag.
ProcedureResult cross_correlation_best_lag(PyValue x, PyValue y, PyValue K) {
  const std::vector<PyValue> xy = ZU_TRY(items(ZU_TRY(check_xy(x, y))));
  const PyValue last = ZU_TRY(sub(ZU_TRY(len(xy[0])), lit(1)));
  K = ZU_TRY(check_whole(K, "the largest lag K", lit(0), last));
  const std::int64_t widest = ZU_TRY(to_i64(K));
  const std::int64_t stop = ZU_TRY(int_add(widest, 1));
  const PyValue candidates = list_of(range_list(-widest, stop, 1));
  const PyValue order = ZU_TRY(zu::py_sorted_by_key(candidates, best_lag_key(), false));

  PyValue best = none();
  for (const PyValue& k : ZU_TRY(items(order))) {
    const PyValue r = ZU_TRY(cross_corr(xy[0], xy[1], k));
    if (best.is_none() || ZU_TRY(lt(ZU_TRY(abs(ZU_TRY(item(best, 1)))), ZU_TRY(abs(r))))) {
      best = tuple_of({k, r});
    }
  }
  const PyValue lag = ZU_TRY(item(best, 0));
  const PyValue ccf = ZU_TRY(item(best, 1));
  return outputs({{"lag", lag}, {"ccf", ccf}});
}

}  // namespace ts::bodies
