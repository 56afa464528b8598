// Method cores of Holt's trend methods and of Holt-Winters seasonal smoothing.
//
// The recursions run over every observation, the first included: the initial states stand
// before the first value, so its one-step error counts in the sum of squared errors. The trend
// update is the error-correction form b = beta (l_new - l) + (1 - beta) phi b (Hyndman and
// Athanasopoulos, Forecasting: Principles and Practice, ch. 8).
#include "procedures/holt_core.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts {

namespace {

// alpha * a + (1 - alpha) * b, in that order of operations.
ProcedureResult blend(const PyValue& alpha, const PyValue& a, const PyValue& b) {
  const PyValue left = ZU_TRY(mul(alpha, a));
  const PyValue kept = ZU_TRY(sub(lit(1), alpha));
  return add(left, ZU_TRY(mul(kept, b)));
}

// The additive Holt-Winters loop of holt_winters_core on doubles: the same operations in the same
// order (blend as alpha * a, 1 - alpha, that times b, the sum), 19 counted operations per
// observation charged at the end, the new seasonal components appended to s afterwards. Nothing
// (and nothing changed) when a value is no Float or a square would overflow: the runtime loop
// then runs and fails where it fails.
std::optional<Status> additive_pass_on_doubles(const PyValue& x, const PyValue& s, PyValue& l_value,
                                               PyValue& b_value, PyValue& sse_value,
                                               const PyValue& alpha_value,
                                               const PyValue& beta_value,
                                               const PyValue& gamma_value) {
  const PyValue* const scalars[] = {&l_value,     &b_value,    &sse_value,
                                    &alpha_value, &beta_value, &gamma_value};
  for (const PyValue* v : scalars) {
    if (!v->is(Tag::Float)) return std::nullopt;
  }
  if (!all_floats(x) || !all_floats(s) || s.as_list().size() == 0) return std::nullopt;
  const auto xs = x.as_list().read();
  std::vector<double> season;
  season.reserve(s.as_list().size() + xs.size());
  for (const PyValue& v : s.as_list().read()) season.push_back(v.as_float());
  const std::size_t first_new = season.size();
  const double alpha = alpha_value.as_float(), beta = beta_value.as_float();
  const double gamma = gamma_value.as_float();
  double l = l_value.as_float(), b = b_value.as_float(), sse = sse_value.as_float();
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double xt = xs[i].as_float();
    const double si = season[i];
    const double base = l + b;
    const double e = xt - (base + si);
    const std::optional<double> square = runtime_square(e);
    if (!square) return std::nullopt;
    sse = sse + *square;
    const double l_new = alpha * (xt - si) + (1.0 - alpha) * base;
    season.push_back(gamma * (xt - base) + (1.0 - gamma) * si);
    b = beta * (l_new - l) + (1.0 - beta) * b;
    l = l_new;
  }
  if (Status st = charge_steps(19 * static_cast<std::uint64_t>(xs.size())); !st) return st;
  {
    auto out = s.as_list().write();
    for (std::size_t j = first_new; j < season.size(); ++j) out->push_back(lit(season[j]));
  }
  l_value = lit(l);
  b_value = lit(b);
  sse_value = lit(sse);
  return zu::ok_status();
}

}  // namespace

Result<HoltArgs> check_holt_args(const PyValue& x, const PyValue& alpha, const PyValue& beta,
                                 const PyValue& l0, const PyValue& b0, const PyValue& h) {
  HoltArgs a;
  a.x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(a.x, lit(2), "the series"));
  a.alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  a.beta = ZU_TRY(check_unit_interval(beta, "beta"));
  a.l0 = l0.is_none() ? ZU_TRY(item(a.x, 0)) : ZU_TRY(check_finite(l0, "the initial level"));
  if (b0.is_none()) {
    const PyValue second = ZU_TRY(item(a.x, 1));
    a.b0 = ZU_TRY(sub(second, ZU_TRY(item(a.x, 0))));
  } else {
    a.b0 = ZU_TRY(check_finite(b0, "the initial trend"));
  }
  a.h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(1000)));
  return a;
}

ProcedureResult holt_core(const HoltArgs& args, const PyValue& phi) {
  PyValue l = args.l0;
  PyValue b = args.b0;
  PyValue sse = lit(0.0);
  for (const PyValue& xt : ZU_TRY(items(args.x))) {
    const PyValue f = ZU_TRY(add(l, ZU_TRY(mul(phi, b))));
    const PyValue e = ZU_TRY(sub(xt, f));
    sse = ZU_TRY(add(sse, ZU_TRY(pow(e, lit(2)))));
    const PyValue l_new = ZU_TRY(blend(args.alpha, xt, f));
    // beta (l_new - l) + ((1 - beta) phi) b: the damped share of the old trend is formed first.
    const PyValue moved = ZU_TRY(mul(args.beta, ZU_TRY(sub(l_new, l))));
    const PyValue damped = ZU_TRY(mul(ZU_TRY(sub(lit(1), args.beta)), phi));
    b = ZU_TRY(add(moved, ZU_TRY(mul(damped, b))));
    l = l_new;
  }
  const std::int64_t stop = ZU_TRY(int_add(ZU_TRY(to_i64(args.h)), 1));
  const PyValue powers =
      ZU_TRY(generate(1, stop, [&](std::int64_t k) { return pow(phi, lit(k)); }));
  const PyValue damp = ZU_TRY(fsum(powers));
  const PyValue forecast = ZU_TRY(add(l, ZU_TRY(mul(damp, b))));
  return outputs({{"forecast", forecast}, {"level", l}, {"trend", b}, {"sse", sse}});
}

ProcedureResult hw_initial(const PyValue& x, const PyValue& m, bool multiplicative) {
  const std::int64_t season = ZU_TRY(to_i64(m));
  const PyValue l0 = ZU_TRY(div(ZU_TRY(fsum(ZU_TRY(slice(x, 0, season)))), m));
  const std::int64_t two_seasons = ZU_TRY(to_i64(ZU_TRY(mul(lit(2), m))));
  const PyValue mean_2 = ZU_TRY(div(ZU_TRY(fsum(ZU_TRY(slice(x, season, two_seasons)))), m));
  const PyValue b0 = ZU_TRY(div(ZU_TRY(sub(mean_2, l0)), m));
  const PyValue s = ZU_TRY(generate(0, season, [&](std::int64_t j) -> ProcedureResult {
    const PyValue xj = ZU_TRY(item(x, j));
    return multiplicative ? div(xj, l0) : sub(xj, l0);
  }));
  return tuple_of({l0, b0, s});
}

ProcedureResult holt_winters_core(PyValue x, PyValue m, PyValue alpha, PyValue beta, PyValue gamma,
                                  PyValue h, bool multiplicative) {
  x = ZU_TRY(check_series(x, "the series"));
  m = ZU_TRY(check_whole(m, "the season length m", lit(2), lit(52)));
  ZU_TRY(check_min_count(x, ZU_TRY(mul(lit(2), m)), "the series (two full seasons)"));
  alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  beta = ZU_TRY(check_unit_interval(beta, "beta"));
  gamma = ZU_TRY(check_unit_interval(gamma, "gamma"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(1000)));
  if (multiplicative) ZU_TRY(check_positive_values(x, "the series"));

  const std::vector<PyValue> initial = ZU_TRY(items(ZU_TRY(hw_initial(x, m, multiplicative))));
  PyValue l = initial[0];
  PyValue b = initial[1];
  const PyValue s = initial[2];
  if (multiplicative && ZU_TRY(le(l, lit(0)))) {
    return reject(std::string(text(Text::FirstSeasonMeanPositive)));
  }

  // s works as a queue that is never shortened: at observation i, s[i] is the component of the
  // same season one season earlier, and the new component goes to position m + i.
  PyValue sse = lit(0.0);
  std::optional<Status> native;
  if (!multiplicative) native = additive_pass_on_doubles(x, s, l, b, sse, alpha, beta, gamma);
  if (native) ZU_TRY(std::move(*native));
  const std::vector<PyValue> xs = native ? std::vector<PyValue>{} : ZU_TRY(items(x));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const PyValue& xt = xs[i];
    const PyValue si = ZU_TRY(item(s, static_cast<std::int64_t>(i)));
    // A seasonal factor below the normal range comes from a value that much smaller than the
    // level (5e-324 among values near 30): dividing by it would fail at 0 or send the level
    // beyond the range of doubles, and neither is the data being too large.
    if (multiplicative && std::fabs(ZU_TRY(to_f64(si))) < kSmallestNormal) {
      return reject(std::string(text(Text::SeasonalFactorTooSmall)));
    }
    const PyValue base = ZU_TRY(add(l, b));
    // A steep fall can bring l + b to exactly 0, which the season's update divides by: a
    // property of the data and the constants, not a fault to report as one.
    if (multiplicative && eq(base, lit(0))) {
      return reject(std::string(text(Text::LevelAndTrendCancel)));
    }
    const PyValue f = ZU_TRY(multiplicative ? mul(base, si) : add(base, si));
    const PyValue e = ZU_TRY(sub(xt, f));
    sse = ZU_TRY(add(sse, ZU_TRY(pow(e, lit(2)))));
    const PyValue adjusted = ZU_TRY(multiplicative ? div(xt, si) : sub(xt, si));
    const PyValue l_new = ZU_TRY(blend(alpha, adjusted, base));
    const PyValue z = ZU_TRY(multiplicative ? div(xt, base) : sub(xt, base));
    ZU_TRY(append(s, ZU_TRY(blend(gamma, z, si))));
    b = ZU_TRY(blend(beta, ZU_TRY(sub(l_new, l)), b));
    l = l_new;
  }

  const PyValue n = ZU_TRY(len(x));
  const PyValue phase = ZU_TRY(mod(ZU_TRY(sub(h, lit(1))), m));
  const PyValue s_h = ZU_TRY(item(s, ZU_TRY(add(n, phase))));
  const PyValue trend_path = ZU_TRY(add(l, ZU_TRY(mul(h, b))));
  const PyValue forecast = ZU_TRY(multiplicative ? mul(trend_path, s_h) : add(trend_path, s_h));
  return outputs({{"forecast", forecast}, {"level", l}, {"trend", b}, {"sse", sse}});
}

}  // namespace ts
