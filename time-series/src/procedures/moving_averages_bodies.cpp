// Bodies of the topic Moving averages: simple, linearly weighted, exponential and centred.
//
// Every window sum is the exactly rounded one (math.fsum), so each average is the window's exact
// sum rounded once and divided once. The windows' averages come from the core on the series'
// doubles (moving_averages_core.h), which keeps the sums exactly as it moves along; the bodies
// charge the operations of the window-by-window method.
#include <cstdint>
#include <string>
#include <vector>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/moving_averages_core.h"
#include "procedures/native_kernels.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The series' doubles and a window length of at least `lo` (an Int); the labels are the user's
// words. len(x) is the count of the doubles: the checked series is a new List of them.
struct SeriesAndWindow {
  std::vector<double> xs;
  PyValue n;
  PyValue k;
};

Result<SeriesAndWindow> checked_window(const PyValue& x, const PyValue& k, std::string_view what,
                                       std::int64_t lo) {
  SeriesAndWindow out{ZU_TRY(check_series_values(x, "the series")), {}, {}};
  out.n = lit(static_cast<std::int64_t>(out.xs.size()));
  out.k = ZU_TRY(check_whole(k, what, lit(lo), none()));
  return out;
}

// len(x) < k refuses a window longer than the series; one as long as the series is accepted.
Status check_window_fits(const SeriesAndWindow& w) {
  if (ZU_TRY(lt(w.n, w.k))) {
    return reject(std::string(text(Text::WindowExceedsValues)));
  }
  return zu::ok_status();
}

}  // namespace

// The mean of each window of k consecutive values, oldest window first.
ProcedureResult simple_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the window k", 1));
  ZU_TRY(check_window_fits(w));
  const PyValue count = ZU_TRY(add(ZU_TRY(sub(w.n, w.k)), lit(1)));
  // Per window: its stop i + k and the division.
  ZU_TRY(charge_steps(2 * static_cast<std::uint64_t>(ZU_TRY(to_i64(count)))));
  const PyValue sma = zu::py_new_float_list(ZU_TRY(simple_averages(w.xs, ZU_TRY(to_i64(w.k)))));
  const PyValue last = ZU_TRY(item(sma, -1));
  const PyValue length = ZU_TRY(len(sma));
  return outputs({{"sma", sma}, {"last", last}, {"count", length}});
}

// Each window weighted 1, 2, ..., k from its oldest to its newest value, divided by the sum of
// the weights k(k+1)/2.
ProcedureResult linearly_weighted_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the window k", 1));
  ZU_TRY(check_window_fits(w));
  const PyValue d = ZU_TRY(div(ZU_TRY(mul(w.k, ZU_TRY(add(w.k, lit(1))))), lit(2)));
  const std::int64_t k_int = ZU_TRY(to_i64(w.k));
  const PyValue windows = ZU_TRY(add(ZU_TRY(sub(w.n, w.k)), lit(1)));
  // Per window: per term the weight j + 1, the position i + j and the product; the division.
  const auto terms = static_cast<std::uint64_t>(k_int);
  ZU_TRY(charge_steps((3 * terms + 1) * static_cast<std::uint64_t>(ZU_TRY(to_i64(windows)))));
  const PyValue lwma =
      zu::py_new_float_list(ZU_TRY(weighted_averages(w.xs, k_int, ZU_TRY(to_f64(d)))));
  const PyValue last = ZU_TRY(item(lwma, -1));
  return outputs({{"lwma", lwma}, {"last", last}});
}

// EMA_1 = x_1, then EMA_t = alpha x_t + (1 - alpha) EMA_{t-1} with alpha = 2/(k+1). The span may
// exceed the series. An empty series (never passed by the engine) fails on x[0].
ProcedureResult exponential_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the span k", 1));
  const PyValue alpha = ZU_TRY(div(lit(2.0), ZU_TRY(add(w.k, lit(1)))));
  const PyValue series = zu::py_new_float_list(w.xs);
  PyValue prev = ZU_TRY(item(series, 0));
  const PyValue ema = list_of({prev});
  for (const PyValue& v : ZU_TRY(items(ZU_TRY(slice(series, 1, std::nullopt))))) {
    const PyValue fresh = ZU_TRY(mul(alpha, v));
    const PyValue kept = ZU_TRY(mul(ZU_TRY(sub(lit(1), alpha)), prev));
    prev = ZU_TRY(add(fresh, kept));
    ZU_TRY(append(ema, prev));
  }
  const PyValue last = ZU_TRY(item(ema, -1));
  return outputs({{"ema", ema}, {"last", last}, {"alpha", alpha}});
}

// The average centred on each time that has h = k//2 values on either side. An odd k averages
// the k values x[t-h..t+h]; an even k takes the k + 1 values x[t-h..t+h] with half weight on the
// two ends (the 2 x k moving average), so that it too is centred on a time.
ProcedureResult centred_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the window k", 2));
  const PyValue h = ZU_TRY(floordiv(w.k, lit(2)));
  const bool odd = truth(ZU_TRY(mod(w.k, lit(2))));
  const PyValue& n = w.n;
  const bool too_short = odd ? ZU_TRY(lt(n, w.k)) : ZU_TRY(lt(n, ZU_TRY(add(w.k, lit(1)))));
  if (too_short) return reject(std::string(text(Text::CentredTooShort)));

  const std::int64_t h_int = ZU_TRY(to_i64(h));
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(sub(n, h))));
  // Per centre, odd k: the bounds t - h and t + h + 1 (two) and the division; even k: t - h, the
  // older half, t - h + 1 (two), t + h, the sum, t + h again, the newer half, the sum and the
  // division.
  ZU_TRY(charge_steps((odd ? 4 : 10) * static_cast<std::uint64_t>(stop - h_int)));
  const PyValue cma = zu::py_new_float_list(ZU_TRY(centred_averages(w.xs, ZU_TRY(to_i64(w.k)))));
  const PyValue first_index = ZU_TRY(add(h, lit(1)));
  const PyValue first = ZU_TRY(item(cma, 0));
  return outputs({{"cma", cma}, {"first_index", first_index}, {"first", first}});
}

}  // namespace ts::bodies
