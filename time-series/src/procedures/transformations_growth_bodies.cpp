// Bodies of the topic Transformations and growth: regular and seasonal differencing, and the
// compound average growth rate.
#include <cstdint>
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// [y[t] - y[t - lag] for t in range(lag, len(y))]; empty when y has at most lag values.
ProcedureResult lag_differences(const PyValue& y, std::int64_t lag) {
  return generate(lag, ZU_TRY(size(y)), [&](std::int64_t t) -> ProcedureResult {
    const PyValue now = ZU_TRY(item(y, t));
    return sub(now, ZU_TRY(item(y, ZU_TRY(int_sub(t, lag)))));
  });
}

}  // namespace

// All D seasonal differences (lag s) first, then d regular ones (lag 1). s is looked at only
// when D > 0. A pass over a list that is already too short leaves it empty, and an empty result
// is refused once at the end.
ProcedureResult differencing(PyValue x, PyValue d, PyValue D, PyValue s) {
  x = ZU_TRY(check_series(x, "the series"));
  d = ZU_TRY(check_whole(d, "the differencing order d", lit(0), lit(3)));
  D = ZU_TRY(check_whole(D, "the seasonal differencing order D", lit(0), lit(2)));
  if (eq(ZU_TRY(add(d, D)), lit(0))) return reject(std::string(text(Text::NoDifference)));
  if (truth(D)) {
    if (s.is_none()) return reject(std::string(text(Text::SeasonalLagNeeded)));
    s = ZU_TRY(check_whole(s, "the seasonal lag s", lit(2), lit(52)));
  }

  PyValue y = ZU_TRY(slice(x, std::nullopt, std::nullopt));
  const std::int64_t seasonal = ZU_TRY(to_i64(D));
  const std::int64_t regular = ZU_TRY(to_i64(d));
  for (std::int64_t pass = 0; pass < seasonal; ++pass) {
    y = ZU_TRY(lag_differences(y, ZU_TRY(to_i64(s))));
  }
  for (std::int64_t pass = 0; pass < regular; ++pass) y = ZU_TRY(lag_differences(y, 1));
  if (ZU_TRY(lt(ZU_TRY(len(y)), lit(1)))) {
    return reject(std::string(text(Text::TooShortForDifferences)));
  }
  const PyValue last = ZU_TRY(item(y, -1));
  const PyValue length = ZU_TRY(len(y));
  return outputs({{"differenced", y}, {"last", last}, {"length", length}});
}

// (x_n / x_1)^(1/(n-1)) - 1: the constant rate per period that turns the first value into the
// last. Only the two ends enter, but every value must be a positive finite number. The three
// rates are rounded to 12 significant digits, each from the unrounded growth factor or ratio.
ProcedureResult compound_average_growth_rate(PyValue x) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  ZU_TRY(check_positive_values(x, "the series"));
  // The first value divides the last: below the normal range it has lost its digits, and the
  // ratio to it overflows, which says nothing of the values being too large.
  ZU_TRY(check_normal_values(list_of({ZU_TRY(item(x, 0))}), "the series"));
  const PyValue periods = ZU_TRY(sub(ZU_TRY(len(x)), lit(1)));

  const auto ends_ratio = [&]() -> ProcedureResult {
    const PyValue last = ZU_TRY(item(x, -1));
    return div(last, ZU_TRY(item(x, 0)));
  };
  const PyValue ratio = ZU_TRY(ends_ratio());
  const PyValue g = ZU_TRY(pow(ratio, ZU_TRY(div(lit(1.0), periods))));
  const PyValue rate = ZU_TRY(round12(ZU_TRY(sub(g, lit(1)))));
  const PyValue rate_percent = ZU_TRY(round12(ZU_TRY(mul(lit(100), ZU_TRY(sub(g, lit(1)))))));
  const PyValue total_growth = ZU_TRY(round12(ZU_TRY(sub(ZU_TRY(ends_ratio()), lit(1)))));
  return outputs({{"rate", rate},
                  {"rate_percent", rate_percent},
                  {"total_growth", total_growth},
                  {"periods", periods}});
}

}  // namespace ts::bodies
