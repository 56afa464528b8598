// The moving averages and the classical decomposition keep their window sums exactly as they move
// along the series; here they meet the window-by-window method they stand for (each window
// summed afresh with math.fsum through the runtime's operations, kept below as the reference) on
// adversarial and random series: the same result, bit for bit, and the same work steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "body_calls.h"
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/texts.h"
#include "runtime/budget.h"

namespace ts {
namespace {

using test::shown;

// ---- The reference: every window summed afresh --------------------------------------------------

ProcedureResult reference_sma(const PyValue& x_in, const PyValue& k_in) {
  // The window must be a whole number of at least 1 with no upper bound; a series shorter than it
  // is refused before any window is formed, so at least one window always exists past this point.
  const PyValue x = ZU_TRY(check_series(x_in, "the series"));
  const PyValue k = ZU_TRY(check_whole(k_in, "the window k", lit(1), none()));
  if (ZU_TRY(lt(ZU_TRY(len(x)), k))) return reject(std::string(text(Text::WindowExceedsValues)));
  // One average per window position: n values and window k give n - k + 1 windows, e.g. 12 values
  // with k = 7 give 6.
  const PyValue count = ZU_TRY(add(ZU_TRY(sub(ZU_TRY(len(x)), k)), lit(1)));
  const std::int64_t k_int = ZU_TRY(to_i64(k));
  // Each window x[i:i+k] is sliced and summed afresh with fsum, so no rounding carries from one
  // window to the next; this is the result the running sums must match bit for bit.
  const PyValue sma =
      ZU_TRY(generate(0, ZU_TRY(to_i64(count)), [&](std::int64_t i) -> ProcedureResult {
        const std::int64_t stop = ZU_TRY(int_add(i, k_int));
        return div(ZU_TRY(fsum(ZU_TRY(slice(x, i, stop)))), k);
      }));
  const PyValue last = ZU_TRY(item(sma, -1));
  const PyValue length = ZU_TRY(len(sma));
  return outputs({{"sma", sma}, {"last", last}, {"count", length}});
}

// Weights run 1 to k from the oldest value in a window to the newest, and d is their total k(k +
// 1) / 2: k = 3 gives weights 1, 2, 3 on x[i], x[i+1], x[i+2] and d = 6.
ProcedureResult reference_lwma(const PyValue& x_in, const PyValue& k_in) {
  const PyValue x = ZU_TRY(check_series(x_in, "the series"));
  const PyValue k = ZU_TRY(check_whole(k_in, "the window k", lit(1), none()));
  if (ZU_TRY(lt(ZU_TRY(len(x)), k))) return reject(std::string(text(Text::WindowExceedsValues)));
  const PyValue d = ZU_TRY(div(ZU_TRY(mul(k, ZU_TRY(add(k, lit(1))))), lit(2)));
  const std::int64_t k_int = ZU_TRY(to_i64(k));
  const PyValue windows = ZU_TRY(add(ZU_TRY(sub(ZU_TRY(len(x)), k)), lit(1)));
  const PyValue lwma =
      ZU_TRY(generate(0, ZU_TRY(to_i64(windows)), [&](std::int64_t i) -> ProcedureResult {
        // The k weighted terms are summed by fsum_range in one correctly rounded sum, rather than
        // added one by one, for each window.
        const PyValue weighted =
            ZU_TRY(fsum_range(0, k_int, [&](std::int64_t j) -> ProcedureResult {
              const PyValue weight = ZU_TRY(add(lit(j), lit(1)));
              const PyValue value = ZU_TRY(item(x, ZU_TRY(int_add(i, j))));
              return mul(weight, value);
            }));
        return div(weighted, d);
      }));
  const PyValue last = ZU_TRY(item(lwma, -1));
  return outputs({{"lwma", lwma}, {"last", last}});
}

// The centred average at t, as the centred moving average (`cma_steps`) and the decomposition's
// trend form it: the same values, with t - h and t + h formed twice by the former.
ProcedureResult reference_centred_at(const PyValue& x, const PyValue& k, std::int64_t t,
                                     std::int64_t h, bool odd, bool cma_steps) {
  // An odd window k = 2h + 1 takes x[t-h] through x[t+h] inclusive with equal weight; e.g. k = 5,
  // t = 2 sums x[0..4] and divides by 5.
  if (odd) {
    const std::int64_t lo = ZU_TRY(int_sub(t, h));
    const std::int64_t hi = ZU_TRY(int_add(ZU_TRY(int_add(t, h)), 1));
    return div(ZU_TRY(fsum(ZU_TRY(slice(x, lo, hi)))), k);
  }
  // An even window k = 2h spans k + 1 values, giving the two end values half weight: k = 4, t = 2
  // forms (0.5 x[0] + x[1] + x[2] + x[3] + 0.5 x[4]) / 4. The tests compare work steps, so each
  // branch keeps its body's own order of operations.
  if (cma_steps) {
    const PyValue older = ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, ZU_TRY(int_sub(t, h))))));
    const std::int64_t lo = ZU_TRY(int_add(ZU_TRY(int_sub(t, h)), 1));
    const std::int64_t hi = ZU_TRY(int_add(t, h));
    const PyValue inner = ZU_TRY(add(older, ZU_TRY(fsum(ZU_TRY(slice(x, lo, hi))))));
    const PyValue newer = ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, ZU_TRY(int_add(t, h))))));
    return div(ZU_TRY(add(inner, newer)), k);
  }
  // Decomposition's form of the even window: t - h and t + h are each computed once and reused,
  // where the branch above forms them again.
  const std::int64_t lo = ZU_TRY(int_sub(t, h));
  const std::int64_t hi = ZU_TRY(int_add(t, h));
  const PyValue left = ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, lo))));
  const std::int64_t inner_lo = ZU_TRY(int_add(lo, 1));
  const PyValue inner = ZU_TRY(fsum(ZU_TRY(slice(x, inner_lo, hi))));
  const PyValue partial = ZU_TRY(add(left, inner));
  return div(ZU_TRY(add(partial, ZU_TRY(mul(lit(0.5), ZU_TRY(item(x, hi)))))), k);
}

ProcedureResult reference_cma(const PyValue& x_in, const PyValue& k_in) {
  const PyValue x = ZU_TRY(check_series(x_in, "the series"));
  // A centred average needs a window of at least 2; the odd flag picks between the two window
  // shapes of reference_centred_at.
  const PyValue k = ZU_TRY(check_whole(k_in, "the window k", lit(2), none()));
  const PyValue h = ZU_TRY(floordiv(k, lit(2)));
  const bool odd = truth(ZU_TRY(mod(k, lit(2))));
  const PyValue n = ZU_TRY(len(x));
  // An even window covers k + 1 values, so it needs one more value than an odd one: k = 4 needs at
  // least 5 values, k = 5 needs 5.
  const bool too_short = odd ? ZU_TRY(lt(n, k)) : ZU_TRY(lt(n, ZU_TRY(add(k, lit(1)))));
  if (too_short) return reject(std::string(text(Text::CentredTooShort)));
  const std::int64_t h_int = ZU_TRY(to_i64(h));
  // Centres run from h up to n - h exclusive; n = 6, k = 4 gives centres 2 and 3, two averages.
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(sub(n, h))));
  const PyValue cma = ZU_TRY(generate(h_int, stop, [&](std::int64_t t) {
    return reference_centred_at(x, k, t, h_int, odd, true);
  }));
  // first_index is h + 1, the one-based position of the first centre: 3 for k = 4.
  const PyValue first_index = ZU_TRY(add(h, lit(1)));
  const PyValue first = ZU_TRY(item(cma, 0));
  return outputs({{"cma", cma}, {"first_index", first_index}, {"first", first}});
}

// Tuple (series, indices, raw season averages), as seasonal_indices_core.
ProcedureResult reference_seasons(const PyValue& x_in, const PyValue& m_in, bool multiplicative) {
  const PyValue x = ZU_TRY(check_series(x_in, "the series"));
  // Season length between 2 and 52, at least two full seasons of values, and strictly positive
  // values when the model divides.
  const PyValue m = ZU_TRY(check_whole(m_in, "the season length m", lit(2), lit(52)));
  ZU_TRY(check_min_count(x, ZU_TRY(mul(lit(2), m)), "the series (two full seasons)"));
  if (multiplicative) ZU_TRY(check_positive_values(x, "the series"));
  const std::int64_t n = ZU_TRY(size(x));
  const std::int64_t season = ZU_TRY(to_i64(m));
  const std::int64_t h = ZU_TRY(to_i64(ZU_TRY(floordiv(m, lit(2)))));
  const bool odd = truth(ZU_TRY(mod(m, lit(2))));
  // The trend starts as None everywhere and is filled only where a full centred window fits; the
  // first h and last h places stay None and drop out of the detrended series below.
  const PyValue trend = ZU_TRY(repeat(none(), n));
  const std::int64_t stop = ZU_TRY(int_sub(n, h));
  for (std::int64_t t = h; t < stop; ++t) {
    ZU_TRY(set_item(trend, t, ZU_TRY(reference_centred_at(x, m, t, h, odd, false))));
  }
  const PyValue detrended = ZU_TRY(generate(0, n, [&](std::int64_t t) -> ProcedureResult {
    const PyValue level = ZU_TRY(item(trend, t));
    if (level.is_none()) return none();
    const PyValue xt = ZU_TRY(item(x, t));
    return multiplicative ? div(xt, level) : sub(xt, level);
  }));
  const PyValue raw = list_of({});
  // Each season position j averages the detrended values at j, j + m, j + 2m and so on, skipping
  // the None ends. With at least 2m values, every position keeps at least one value: m = 2, n = 4
  // keeps t = 2 for j = 0 and t = 1 for j = 1.
  for (std::int64_t j = 0; j < season; ++j) {
    std::vector<PyValue> values;
    for (std::int64_t t = j; t < n; t += season) {
      PyValue v = ZU_TRY(item(detrended, t));
      if (!v.is_none()) values.push_back(std::move(v));
    }
    const PyValue count = lit(static_cast<std::int64_t>(values.size()));
    ZU_TRY(append(raw, ZU_TRY(div(ZU_TRY(fsum(list_of(std::move(values)))), count))));
  }
  // The raw averages are centred on their mean: divided by it in the multiplicative model,
  // subtracted from it in the additive one, so the indices sum to m or to 0 up to rounding.
  const PyValue mean = ZU_TRY(div(ZU_TRY(fsum(raw)), m));
  const PyValue indices = ZU_TRY(generate(0, season, [&](std::int64_t j) -> ProcedureResult {
    const PyValue a = ZU_TRY(item(raw, j));
    return multiplicative ? div(a, mean) : sub(a, mean);
  }));
  // The checked series travels with the indices so the adjusted form can walk it; raw is the third
  // item, which neither output reads.
  return tuple_of({x, indices, raw});
}

ProcedureResult reference_indices(const PyValue& x, const PyValue& m, bool multiplicative) {
  const std::vector<PyValue> parts = ZU_TRY(items(ZU_TRY(reference_seasons(x, m, multiplicative))));
  const PyValue first = ZU_TRY(item(parts[1], lit(0)));
  return outputs({{"indices", parts[1]}, {"first", first}});
}

ProcedureResult reference_adjusted(const PyValue& x, const PyValue& m, bool multiplicative) {
  const std::vector<PyValue> parts = ZU_TRY(items(ZU_TRY(reference_seasons(x, m, multiplicative))));
  const PyValue season = ZU_TRY(len(parts[1]));
  const PyValue adjusted = list_of({});
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zu::py_enumerate(parts[0], 0))))) {
    const std::vector<PyValue> tv = ZU_TRY(items(pair));
    // The index for value t is the one at t mod m: with m = 4, t = 9 takes index 1.
    const PyValue index = ZU_TRY(item(parts[1], ZU_TRY(mod(tv[0], season))));
    ZU_TRY(append(adjusted, ZU_TRY(multiplicative ? div(tv[1], index) : sub(tv[1], index))));
  }
  const PyValue last = ZU_TRY(item(adjusted, -1));
  return outputs({{"adjusted", adjusted}, {"last", last}});
}

// ---- Series -------------------------------------------------------------------------------------

struct Series {
  std::string name;
  std::vector<double> values;
};

// Sums that cancel to almost nothing, 1e16 beside 1, zeros of both signs, exact sums half-way
// between two doubles (with and without a tiny value that decides the tie), subnormals, values
// whose bits span too wide a range for a fixed-point sum, values whose windows overflow, and
// random series of several kinds.
std::vector<Series> series_table() {
  const double big = 9007199254740992.0;  // 2^53
  std::vector<Series> table = {
      {"cancelling", {1e16, 1.0, -1e16, 2.0, 3.0, -1e16, 1e16, 0.5, -3.0, 1e16, -1e16, 7.0}},
      {"1e16 and 1", {1e16, 1.0, 1e16, 1.0, -1e16, 1.0, 1e16, -1.0, 1.0, 1e16, 1.0, 1.0}},
      {"signed zeros", {-0.0, -0.0, 0.0, -0.0, -0.0, 1.0, -1.0, -0.0, -0.0, -0.0, 0.0, -0.0}},
      {"ties", {big, 1.0, 0.0, big + 2.0, 1.0, 0.0, big, 1.0, 1e-300, big + 2.0, 1.0, -1e-300}},
      {"subnormals", {5e-324, 1e-320, -5e-324, 2.5e-322, 5e-324, 5e-324, -1e-321, 3e-323,
                      5e-324, 1e-310, -1e-310, 5e-324}},
      {"wide span", {1e300, 1e-300, 1.0, -1e300, 3.0, 1e-300, 2e300, -1.0, 5e-324, -2e300, 1.0,
                     1e-200}},
      {"near overflow", {1e308, 1e308, -1e308, 1e308, 1.0, -1e308, 1e308, 2.0, 1e308, 3.0,
                         -1e308, 1e308}},
      // Half-way sums and sums just past half-way whose integers need more than 64 bits.
      {"ties beyond 64 bits", {0x1p60, 0x1p7, 0x1p-20, 0x1p60, 0x1p7 + 0x1p-20, -0x1p60, 0x1p7,
                               0x1p60, 0x1p8 + 0x1p7, 0x1p60, -0x1p7, 0x1p-20, 0x1p62,
                               0x1p9 + 0x1p-20}},
  };
  // A fixed seed makes every run test the same random series.
  std::mt19937_64 gen(20240611);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_int_distribution<int> digits(-5000, 5000);
  // r % 5 cycles through the five kinds, so each kind appears in three of the fifteen series, with
  // 30 to 229 values each.
  for (int r = 0; r < 15; ++r) {
    Series s{"random " + std::to_string(r), {}};
    const std::size_t n = 30 + static_cast<std::size_t>(gen() % 200);
    for (std::size_t i = 0; i < n; ++i) {
      double v = 0.0;
      switch (r % 5) {
        case 0: v = normal(gen); break;                                   // plain noise
        case 1: v = 20.0 + digits(gen) / 1000.0; break;                   // measured decimals
        // Normal values scaled by 2^e with e from -40 to 39, so one window mixes magnitudes about
        // 2^80 apart.
        case 2: v = std::ldexp(normal(gen), static_cast<int>(gen() % 80) - 40); break;  // spread
        case 3: v = (i % 2 == 0 ? 1e12 : -1e12) + normal(gen); break;    // large cancellation
        case 4: v = (i % 3 == 0 ? 1e10 : 0.001) * normal(gen); break;    // far apart
      }
      s.values.push_back(v);
    }
    table.push_back(std::move(s));
  }
  return table;
}

PyValue float_list(const std::vector<double>& values) { return zu::py_new_float_list(values); }

// The result's repr (exact for every double) and its work steps, or the error's text.
struct Outcome {
  std::string shown;
  std::uint64_t steps;
};

template <class Call>
Outcome outcome_of(Call&& call) {
  // Work is read as the difference of the current budget's step count before and after the call,
  // so the two calls being compared must run under the same budget.
  const std::uint64_t before = zu::work_budget().steps;
  const ProcedureResult r = call();
  return {shown(r), zu::work_budget().steps - before};
}

// The same result; and for an answer the same steps (a failure may come before or after the
// steps of the windows, which are charged at once).
void expect_same(const Outcome& got, const Outcome& want, const std::string& what) {
  EXPECT_EQ(got.shown, want.shown) << what;
  // A shown answer begins with '{'; an error's text does not, so steps are compared only when an
  // answer is expected.
  if (want.shown.front() == '{') {
    EXPECT_EQ(got.steps, want.steps) << what;
  }
}

TEST(RunningSums, MovingAveragesGiveTheWindowByWindowResults) {
  for (const Series& s : series_table()) {
    const PyValue x = float_list(s.values);
    const auto n = static_cast<std::int64_t>(s.values.size());
    // The window sizes include n - 1 and n, where only two windows or one fit. The fixed series
    // hold 12 or 14 values and the random ones at least 30, so every listed k stays within the
    // series.
    for (const std::int64_t k : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                                 std::int64_t{4}, std::int64_t{7}, n - 1, n}) {
      const std::string what = s.name + " k = " + std::to_string(k);
      const PyValue window = lit(k);
      expect_same(outcome_of([&] { return bodies::simple_moving_average(x, window); }),
                  outcome_of([&] { return reference_sma(x, window); }), "sma " + what);
      expect_same(
          outcome_of([&] { return bodies::linearly_weighted_moving_average(x, window); }),
          outcome_of([&] { return reference_lwma(x, window); }), "lwma " + what);
      // The centred average needs k of at least 2, and k = n would be refused for an even window,
      // so it is compared only on windows strictly inside the series.
      if (k >= 2 && k < n) {
        expect_same(outcome_of([&] { return bodies::centred_moving_average(x, window); }),
                    outcome_of([&] { return reference_cma(x, window); }), "cma " + what);
      }
    }
  }
}

TEST(RunningSums, SeasonalIndicesGiveTheWindowByWindowResults) {
  for (const Series& s : series_table()) {
    const PyValue x = float_list(s.values);
    // Series with zeros or negative values make the multiplicative forms refuse; those refusals
    // are still compared through their shown text.
    for (const std::int64_t m : {2, 3, 4, 5, 6}) {
      for (const bool multiplicative : {false, true}) {
        const std::string what =
            s.name + " m = " + std::to_string(m) + (multiplicative ? " multiplicative" : "");
        const PyValue flag = lit(multiplicative);
        expect_same(outcome_of([&] { return bodies::seasonal_indices(x, lit(m), flag); }),
                    outcome_of([&] { return reference_indices(x, lit(m), multiplicative); }),
                    "indices " + what);
        expect_same(outcome_of([&] { return bodies::seasonally_adjusted(x, lit(m), flag); }),
                    outcome_of([&] { return reference_adjusted(x, lit(m), multiplicative); }),
                    "adjusted " + what);
      }
    }
  }
  // Positive series, where the multiplicative forms answer rather than refuse.
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> level(0.5, 2.0);
  for (int r = 0; r < 6; ++r) {
    std::vector<double> values;
    // Levels between 0.5 and 2 scaled by 2^(9r), up to 2^45, keep every value positive; 40 to 105
    // values leave two full seasons even for m = 12.
    for (int i = 0; i < 40 + r * 13; ++i) values.push_back(level(gen) * std::ldexp(1.0, r * 9));
    const PyValue x = float_list(values);
    for (const std::int64_t m : {2, 4, 7, 12}) {
      const std::string what = "positive " + std::to_string(r) + " m = " + std::to_string(m);
      expect_same(outcome_of([&] { return bodies::seasonal_indices(x, lit(m), lit(true)); }),
                  outcome_of([&] { return reference_indices(x, lit(m), true); }), what);
      expect_same(outcome_of([&] { return bodies::seasonally_adjusted(x, lit(m), lit(true)); }),
                  outcome_of([&] { return reference_adjusted(x, lit(m), true); }), what);
    }
  }
}

}  // namespace
}  // namespace ts
