// Bodies of the topic Moving averages: simple, linearly weighted, exponential and centred.
//
// Every window is summed afresh with math.fsum rather than by a running total, so each average
// is the exactly rounded window sum divided once; the work grows with n·k, which the short
// series these capabilities take can afford.
#include <cstdint>
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The series and a window length of at least `lo` (an Int); the labels are the user's words.
struct SeriesAndWindow {
  PyValue x;
  PyValue k;
};

Result<SeriesAndWindow> checked_window(const PyValue& x, const PyValue& k, std::string_view what,
                                       std::int64_t lo) {
  SeriesAndWindow out{ZU_TRY(check_series(x, "the series")), {}};
  out.k = ZU_TRY(check_whole(k, what, lit(lo), none()));
  return out;
}

// len(x) < k refuses a window longer than the series; one as long as the series is accepted.
Status check_window_fits(const SeriesAndWindow& w) {
  if (ZU_TRY(lt(ZU_TRY(len(w.x)), w.k))) {
    return reject(std::string(text(Text::WindowExceedsValues)));
  }
  return zu::ok_status();
}

}  // namespace

// The mean of each window of k consecutive values, oldest window first.
ProcedureResult simple_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the window k", 1));
  ZU_TRY(check_window_fits(w));
  const PyValue count = ZU_TRY(add(ZU_TRY(sub(ZU_TRY(len(w.x)), w.k)), lit(1)));
  const std::int64_t k_int = ZU_TRY(to_i64(w.k));
  const PyValue sma =
      ZU_TRY(generate(0, ZU_TRY(to_i64(count)), [&](std::int64_t i) -> ProcedureResult {
        const std::int64_t stop = ZU_TRY(int_add(i, k_int));
        return div(ZU_TRY(fsum(ZU_TRY(slice(w.x, i, stop)))), w.k);
      }));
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
  const PyValue windows = ZU_TRY(add(ZU_TRY(sub(ZU_TRY(len(w.x)), w.k)), lit(1)));
  const PyValue lwma =
      ZU_TRY(generate(0, ZU_TRY(to_i64(windows)), [&](std::int64_t i) -> ProcedureResult {
        const PyValue weighted =
            ZU_TRY(fsum_range(0, k_int, [&](std::int64_t j) -> ProcedureResult {
              const PyValue weight = ZU_TRY(add(lit(j), lit(1)));
              const PyValue value = ZU_TRY(item(w.x, ZU_TRY(int_add(i, j))));
              return mul(weight, value);
            }));
        return div(weighted, d);
      }));
  const PyValue last = ZU_TRY(item(lwma, -1));
  return outputs({{"lwma", lwma}, {"last", last}});
}

// EMA_1 = x_1, then EMA_t = alpha x_t + (1 - alpha) EMA_{t-1} with alpha = 2/(k+1). The span may
// exceed the series. An empty series (never passed by the engine) fails on x[0].
ProcedureResult exponential_moving_average(PyValue x, PyValue k) {
  const SeriesAndWindow w = ZU_TRY(checked_window(x, k, "the span k", 1));
  const PyValue alpha = ZU_TRY(div(lit(2.0), ZU_TRY(add(w.k, lit(1)))));
  PyValue prev = ZU_TRY(item(w.x, 0));
  const PyValue ema = list_of({prev});
  for (const PyValue& v : ZU_TRY(items(ZU_TRY(slice(w.x, 1, std::nullopt))))) {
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
  const PyValue n = ZU_TRY(len(w.x));
  const bool too_short = odd ? ZU_TRY(lt(n, w.k)) : ZU_TRY(lt(n, ZU_TRY(add(w.k, lit(1)))));
  if (too_short) return reject(std::string(text(Text::CentredTooShort)));

  const std::int64_t h_int = ZU_TRY(to_i64(h));
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(sub(n, h))));
  const PyValue cma = ZU_TRY(generate(h_int, stop, [&](std::int64_t t) -> ProcedureResult {
    if (odd) {
      const std::int64_t lo = ZU_TRY(int_sub(t, h_int));
      const std::int64_t hi = ZU_TRY(int_add(ZU_TRY(int_add(t, h_int)), 1));
      return div(ZU_TRY(fsum(ZU_TRY(slice(w.x, lo, hi)))), w.k);
    }
    const PyValue older = ZU_TRY(mul(lit(0.5), ZU_TRY(item(w.x, ZU_TRY(int_sub(t, h_int))))));
    const std::int64_t lo = ZU_TRY(int_add(ZU_TRY(int_sub(t, h_int)), 1));
    const std::int64_t hi = ZU_TRY(int_add(t, h_int));
    const PyValue inner = ZU_TRY(add(older, ZU_TRY(fsum(ZU_TRY(slice(w.x, lo, hi))))));
    const PyValue newer = ZU_TRY(mul(lit(0.5), ZU_TRY(item(w.x, ZU_TRY(int_add(t, h_int))))));
    return div(ZU_TRY(add(inner, newer)), w.k);
  }));
  const PyValue first_index = ZU_TRY(add(h, lit(1)));
  const PyValue first = ZU_TRY(item(cma, 0));
  return outputs({{"cma", cma}, {"first_index", first_index}, {"first", first}});
}

}  // namespace ts::bodies
