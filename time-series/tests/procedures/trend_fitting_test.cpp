// The trend-fitting bodies: drift, linear, quadratic, exponential and seasonal-dummy trends,
// Sen's slope and the Mann-Kendall test; called directly, through the engine's dispatcher, and
// against numpy, statsmodels and scipy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "all_slopes.h"
#include "engine_call.h"
#include "procedures/bodies.h"
#include "procedures/capability.h"
#include "procedures/trend_fitting_core.h"
#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::engine_call;
using test::shown;
using test::val;

// Exact results and rejections, in the order the checks run.
TEST(TrendFittingBodies, ResultsAndRejections) {
  const test::BodyCase cases[] = {
      // The drift method: (x_n - x_1) / (n - 1) carried on from x_n.
      {"drift_forecast", {"[100, 104, 103, 109, 112]", "3"}, "{'drift': 3.0, 'forecast': 121.0}"},
      {"drift_forecast", {"[2.0, 5.5]", "4"}, "{'drift': 3.5, 'forecast': 19.5}"},
      {"drift_forecast", {"[7, 7, 7]", "1"}, "{'drift': 0.0, 'forecast': 7.0}"},
      {"drift_forecast", {"[1.0, 2.0]", "100000"}, "{'drift': 1.0, 'forecast': 100002.0}"},
      {"drift_forecast", {"[1.0, 2.0]", "100001"},
       "Value(\"the horizon h must be at most 100000\")"},
      {"drift_forecast", {"[1.0]", "1"}, "Value(\"the series needs at least 2 values\")"},
      {"drift_forecast", {"[1.0, {\"float\": \"nan\"}]", "0"},
       "Value(\"the series must contain finite numbers only\")"},
      {"drift_forecast", {"[1.0, 2.0]", "true"}, "Value(\"the horizon h must be a whole number\")"},
      {"drift_forecast", {"[1.0, 2.0]", "2.5"}, "Value(\"the horizon h must be a whole number\")"},
      // The linear trend refuses a constant series before it looks at h.
      {"linear_trend_forecast", {"[4, 4, 4, 4]", "0"},
       "Value(\"the series must not be constant\")"},
      {"linear_trend_forecast", {"[1.0, 3.0]", "1"},
       "Value(\"the series needs at least 3 values\")"},
      {"linear_trend_forecast", {"[1.0, 3.0, 2.0]", "10001"},
       "Value(\"the horizon h must be at most 10000\")"},
      {"linear_trend_forecast", {"[1.0, 3.0, 2.0]", "0"},
       "Value(\"the horizon h must be at least 1\")"},
      {"quadratic_trend_forecast", {"[1.0, 3.0, 2.0]", "1"},
       "Value(\"the series needs at least 4 values\")"},
      {"quadratic_trend_forecast", {"[true, 3.0, 2.0, 1.0]", "1"},
       "Value(\"the series must contain finite numbers only\")"},
      // The exponential trend: every output rounded to 12 significant digits.
      {"exponential_trend_forecast", {"[100, 112, 124, 140, 155]", "1"},
       "{'a': 89.6494987216, 'b': 0.109965341318, 'growth_rate': 0.116239382402, "
       "'forecast': 173.417096711}"},
      {"exponential_trend_forecast", {"[5, -1, 3]", "0"},
       "Value(\"the series must contain positive values only\")"},
      {"exponential_trend_forecast", {"[5, 0, 3]", "1"},
       "Value(\"the series must contain positive values only\")"},
      // exp(beta0) beyond the float range is an internal failure, not a rejection.
      {"exponential_trend_forecast", {"[1e300, 1e200, 1e100]", "1"}, "Overflow"},
      // The seasonal regression: bounds of m and h, then the length m + 3.
      {"trend_seasonal_regression", {"[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]", "4", "1"},
       "Value(\"the series needs at least m + 3 values\")"},
      {"trend_seasonal_regression", {"[1.0, 2.0]", "53", "1"},
       "Value(\"the season length m must be at most 52\")"},
      {"trend_seasonal_regression", {"[1.0, 2.0]", "1", "1"},
       "Value(\"the season length m must be at least 2\")"},
      {"trend_seasonal_regression", {"[1.0, 2.0]", "2", "0"},
       "Value(\"the horizon h must be at least 1\")"},
      {"trend_seasonal_regression", {"[1.0, 2.0]", "2.5", "0"},
       "Value(\"the season length m must be a whole number\")"},
      // Sen's slope: the median of the pairwise slopes and the line through the medians.
      {"sens_slope", {"[12, 14, 13, 17, 16, 19, 25]"},
       "{'slope': 1.6666666666666667, 'intercept': 9.333333333333332}"},
      {"sens_slope", {"[1, 2, 4, 8]"},
       "{'slope': 2.166666666666667, 'intercept': -2.416666666666668}"},
      {"sens_slope", {"[1, 3, 2]"}, "{'slope': 0.5, 'intercept': 1.0}"},
      {"sens_slope", {"[5, 5, 5]"}, "{'slope': 0.0, 'intercept': 5.0}"},
      {"sens_slope", {"[5, 5]"}, "Value(\"the series needs at least 3 values\")"},
      {"sens_slope", {"[1, {\"float\": \"inf\"}, 3]"},
       "Value(\"the series must contain finite numbers only\")"},
      // Mann-Kendall: S, the tie-corrected variance, the corrected score and its p-value.
      {"mann_kendall_test", {"[12, 14, 13, 17, 16, 19, 25, 21, 24]"},
       "{'s': 28, 'var_s': 92.0, 'z': 2.8149445897705094, 'p_value': 0.00487856447503}"},
      {"mann_kendall_test", {"[5, 3, 5, 6, 4, 7, 7, 8, 6, 9]"},
       "{'s': 28, 'var_s': 122.0, 'z': 2.4444651431480002, 'p_value': 0.0145067098145}"},
      {"mann_kendall_test", {"[1, 2, 2, 1]"},
       "{'s': 0, 'var_s': 6.666666666666667, 'z': 0.0, 'p_value': 1.0}"},
      {"mann_kendall_test", {"[4, 3, 2, 1]"},
       "{'s': -6, 'var_s': 8.666666666666666, 'z': -1.6984155512168937, "
       "'p_value': 0.089429359029}"},
      // 0.0 and -0.0 are one tie group.
      {"mann_kendall_test", {"[0.0, -0.0, 1.0, 2.0]"},
       "{'s': 5, 'var_s': 7.666666666666667, 'z': 1.4446302370292303, 'p_value': 0.148561774892}"},
      {"mann_kendall_test", {"[3, 3, 3, 3, 3]"}, "Value(\"the series must not be constant\")"},
      {"mann_kendall_test", {"[3, 1, 2]"}, "Value(\"the series needs at least 4 values\")"},
      {"mann_kendall_test", {"[3, 1, 2, {\"float\": \"-inf\"}, 3, 3]"},
       "Value(\"the series must contain finite numbers only\")"},
  };
  test::check_body_cases(cases);
}

// The worked examples whose values are rationals: the fitted coefficients agree with them to
// rounding (the least squares are solved in floating point).
TEST(TrendFittingBodies, WorkedExamplesAgainstExactFractions) {
  struct Fit {
    const char* key;
    std::vector<std::string> args;
    std::vector<std::pair<const char*, double>> outputs;
  };
  const Fit fits[] = {
      {"linear_trend_forecast", {"[12, 15, 17, 20, 22, 25]", "2"},
       {{"slope", 89.0 / 35}, {"intercept", 9.6}, {"forecast", 9.6 + 8 * 89.0 / 35},
        {"r_squared", 7921.0 / 7945}}},
      {"quadratic_trend_forecast", {"[3, 5, 9, 15, 22, 32]", "1"},
       {{"b0", 2.8}, {"b1", -51.0 / 70}, {"b2", 13.0 / 14}, {"forecast", 43.2}}},
      {"trend_seasonal_regression",
       {"[30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51]", "4", "1"},
       {{"forecast", 59.25}, {"intercept", 895.0 / 32}, {"slope", 77.0 / 32}}},
      // h = 2 reaches t = 14, in season 2: the trend there plus the effect of season 2.
      {"trend_seasonal_regression",
       {"[30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51]", "4", "2"},
       {{"forecast", 895.0 / 32 + 14 * 77.0 / 32 - 12.40625}}},
  };
  for (const Fit& f : fits) {
    const ProcedureResult r = test::call_body(f.key, f.args);
    ASSERT_TRUE(r.ok()) << shown(r);
    for (const auto& [name, expected] : f.outputs) {
      const double got = *to_f64(*item(*r, lit(name)));
      EXPECT_NEAR(got, expected, 1e-13 * std::fabs(expected)) << f.key << " " << name;
    }
  }
  // The season effects: season 1 is the baseline, exactly 0.0, and there is one per season.
  const ProcedureResult r = test::call_body("trend_seasonal_regression",
                                 {"[30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51]", "4", "1"});
  ASSERT_TRUE(r.ok());
  const PyValue effects = *item(*r, lit("season_effects"));
  const double expected[] = {0.0, -12.40625, -295.0 / 48, -6.21875};
  ASSERT_EQ(*size(effects), 4);
  EXPECT_EQ(shown(item(effects, 0)), "0.0");
  for (std::int64_t s = 1; s < 4; ++s) {
    EXPECT_NEAR(*to_f64(*item(effects, s)), expected[s], 1e-13 * std::fabs(expected[s])) << s;
  }
}

// The worked examples through the engine: inputs as typed, coerced by their declared types, the
// body run and replayed with residual 0. An absent h is h = 1 in both runs.
TEST(TrendFittingBodies, ThroughTheEngine) {
  const test::EngineCase calls[] = {
      {"drift_forecast", {{"x", "100, 104, 103, 109, 112"}, {"h", "3"}},
       "outputs {drift: 3.0, forecast: 121.0} residual 0"},
      {"drift_forecast", {{"x", "100, 104, 103, 109, 112"}},
       "outputs {drift: 3.0, forecast: 115.0} residual 0"},
      {"exponential_trend_forecast", {{"x", "100, 112, 124, 140, 155"}},
       "outputs {a: 89.6494987216, b: 0.109965341318, growth_rate: 0.116239382402, "
       "forecast: 173.417096711} residual 0"},
      {"sens_slope", {{"x", "12, 14, 13, 17, 16, 19, 25"}},
       "outputs {slope: 1.6666666666666667, intercept: 9.333333333333332} residual 0"},
      {"mann_kendall_test", {{"x", "12, 14, 13, 17, 16, 19, 25, 21, 24"}},
       "outputs {s: 28, var_s: 92.0, z: 2.8149445897705094, p_value: 0.00487856447503} "
       "residual 0"},
      {"linear_trend_forecast", {{"x", "4, 4, 4, 4"}}, "rejected: the series must not be constant"},
      {"trend_seasonal_regression", {{"x", "1, 2, 3, 4, 5, 6"}, {"m", "4"}},
       "rejected: the series needs at least m + 3 values"},
      {"trend_seasonal_regression", {{"x", "1, 2, 3, 4, 5, 6"}, {"m", "53"}},
       "rejected: the season length m must be at most 52"},
      {"mann_kendall_test", {{"x", "3, 3, 3, 3, 3"}}, "rejected: the series must not be constant"},
      // A value below the normal range has lost the digits its logarithm would carry; a scale a
      // below it (a steep rise from far below 1) cannot be shown.
      {"exponential_trend_forecast", {{"x", "100, 5e-324, 124, 140, 155"}},
       "rejected: the series must not contain values too small to compute with (nearer to 0 than "
       "about 2.2e-308): rescale them (for example, change the units to thousandths or "
       "millionths) or check the smallest ones"},
      {"exponential_trend_forecast", {{"x", "1e-300, 1e-200, 1e-100"}},
       "rejected: the values are too small to compute with: rescale them (for example, change the "
       "units to thousandths or millionths) and try again"},
  };
  test::check_engine_cases(calls);

  for (const char* key : {"linear_trend_forecast", "quadratic_trend_forecast",
                          "exponential_trend_forecast", "drift_forecast"}) {
    const std::string x = "3, 5, 9, 15, 22, 32";
    const std::string absent = test::describe(engine_call(key, {{"x", x}}));
    EXPECT_EQ(absent, test::describe(engine_call(key, {{"x", x}, {"h", "1"}}))) << key;
    EXPECT_NE(absent.find("residual 0"), std::string::npos) << absent;
  }
  // The longest horizon of the regression trends is 10000 (the drift method's 100000).
  for (const char* key : {"linear_trend_forecast", "quadratic_trend_forecast",
                          "exponential_trend_forecast", "trend_seasonal_regression"}) {
    const auto with_h = [&](const char* h) {
      std::vector<std::pair<std::string, std::string>> inputs = {
          {"x", "100, 101, 103, 104, 106, 107"}, {"h", h}};
      if (std::string(key) == "trend_seasonal_regression") inputs.emplace_back("m", "2");
      return test::describe(engine_call(key, inputs));
    };
    EXPECT_NE(with_h("10000").find("residual 0"), std::string::npos) << key;
    EXPECT_EQ(with_h("10001"), "rejected: the horizon h must be at most 10000") << key;
  }
  const std::string seasonal = "30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51";
  EXPECT_EQ(test::describe(engine_call("trend_seasonal_regression", {{"x", seasonal}, {"m", "4"}})),
            test::describe(engine_call("trend_seasonal_regression",
                                       {{"x", seasonal}, {"m", "4"}, {"h", "1"}})));
}

// A steep rise from a small scale: e^(b T) alone is beyond the doubles while the forecast
// a e^(b T) is not, and the forecast is answered. With five values and h = 1 the fitted curve at
// T = 6 is exp(mean of ln x + 3 b), b being the least-squares slope sum (t - 3)(ln x_t) / 10.
TEST(TrendFittingBodies, ExponentialForecastOfASteepRise) {
  const double x[] = {1e-300, 112, 124, 140, 155};
  double mean = 0, slope = 0;
  for (int t = 1; t <= 5; ++t) {
    mean += std::log(x[t - 1]) / 5;
    slope += (t - 3) * std::log(x[t - 1]) / 10;
  }
  const zu::NativeOutcome out =
      engine_call("exponential_trend_forecast", {{"x", "1e-300, 112, 124, 140, 155"}});
  const auto* outputs = std::get_if<zu::NativeOutcome::Outputs>(&out.data);
  ASSERT_NE(outputs, nullptr) << test::describe(out);
  ASSERT_EQ(outputs->outputs.at(3).name, "forecast");
  const double forecast = std::stod(zu::json_write(outputs->outputs.at(3).value));
  EXPECT_NEAR(std::log(forecast), mean + 3 * slope, 1e-9 * (mean + 3 * slope));
}

// Through the JSON entry a rejection reaches the user after the capability's name; the engine's
// own bounds (minimum lengths) refuse before the body runs.
TEST(TrendFittingBodies, MessagesThroughTheJsonEntry) {
  const std::pair<test::EngineCase, const char*> cases[] = {
      {{"linear_trend_forecast", {{"x", "4, 4, 4, 4"}}, ""},
       "INVALID_INPUT: Linear trend fit and forecast: the series must not be constant."},
      {{"exponential_trend_forecast", {{"x", "5, -1, 3"}}, ""},
       "INVALID_INPUT: Exponential trend fit and forecast: the series must contain positive "
       "values only."},
      {{"trend_seasonal_regression", {{"x", "5, 7, 6, 8, 6, 8"}, {"m", "4"}}, ""},
       "INVALID_INPUT: Linear trend with seasonal dummy variables: the series needs "
       "at least m + 3 values."},
      {{"mann_kendall_test", {{"x", "12, 14, 13, 17, 16, 19, 25, 21, 24"}}, ""}, "SOLVED"},
  };
  for (const auto& [c, expected] : cases) EXPECT_EQ(test::solve_text(c.key, c.inputs), expected);
}

// Least-squares trends against numpy's polyfit and statsmodels' OLS, the drift against its
// closed form (trend_fitting_statsmodels.tsv).
TEST(TrendFittingBodies, AgainstNumpyAndStatsmodels) {
  test::check_reference_table("procedures/trend_fitting_statsmodels.tsv");
}

// Sen's slope against scipy's theilslopes, Mann-Kendall against kendalltau and the variance
// formula with ties (mann_kendall_scipy.tsv).
TEST(TrendFittingBodies, AgainstScipy) {
  test::check_reference_table("procedures/mann_kendall_scipy.tsv");
}

// The median returns an item itself for an odd count (of equal items, the one that came first)
// and leaves its argument alone; a failed comparison, met while the sort still runs to its end,
// is the result.
TEST(ListMedian, ItemsOrderAndFailures) {
  const std::pair<const char*, const char*> cases[] = {
      {"[3.0, 1.0, 2.0]", "2.0"},
      {"[4, 1, 3, 2]", "2.5"},
      {"[7]", "7"},
      {"[0.0, -0.0, 5.0]", "-0.0"},
      {"[-0.0, 0.0, 5.0]", "0.0"},
      {"[2.0, {\"float\": \"nan\"}, 1.0]", "Unsupported(\"nan\")"},
  };
  for (const auto& [values, median] : cases) {
    const PyValue list = val(values);
    const std::string before = shown(list);
    EXPECT_EQ(shown(list_median(list)), median) << values;
    EXPECT_EQ(shown(list), before);
  }
}

// A random walk rounded to one decimal: long runs of ties, both signs of difference.
std::vector<double> rounded_walk(std::size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_int_distribution<int> step(-3, 3);
  std::vector<double> x;
  int level = 0;
  for (std::size_t t = 0; t < n; ++t) x.push_back((level += step(gen)) / 10.0);
  return x;
}

// Kendall's S and the tie groups by merge counting against the pairwise count, on long series
// full of ties (and on one with both zeros, which are equal).
TEST(KendallCounts, AgainstThePairwiseCount) {
  std::vector<std::vector<double>> series = {rounded_walk(1500, 1), rounded_walk(777, 2),
                                             {0.0, -0.0, 1.0, 0.0, -1.0, -0.0, 2.0}};
  for (const std::vector<double>& x : series) {
    std::int64_t s = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      for (std::size_t j = i + 1; j < x.size(); ++j) s += (x[i] < x[j]) - (x[j] < x[i]);
    }
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int64_t> groups;
    for (std::size_t i = 0; i < sorted.size();) {
      std::size_t j = i;
      while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
      if (j - i > 1) groups.push_back(static_cast<std::int64_t>(j - i));
      i = j;
    }
    const Result<KendallCounts> got = kendall_counts(x);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got->s, s) << x.size();
    EXPECT_EQ(got->tie_groups, groups) << x.size();
  }
}

// The median of the pairwise slopes against a stable sort of all of them, for odd and even
// counts of slopes, and with +0.0 and -0.0 in the middle, where the sort's order decides; both
// with every slope held and with a few hundred held (rounds of draws and counts, then a window).
TEST(MedianPairwiseSlope, AgainstAStableSortOfAllSlopes) {
  std::vector<std::vector<double>> series = {rounded_walk(400, 3), rounded_walk(401, 4),
                                             rounded_walk(402, 5)};
  // Slopes between 0.0 and -0.0 are -0.0 or 0.0, and most slopes here are zeros.
  series.push_back({-0.0, 0.0, -0.0, 0.0, 0.0, 1.0, -0.0});
  series.push_back({0.0, -0.0, 0.0, -0.0, -1.0, 0.0});
  // A trend with noise: few equal slopes, the median far from zero.
  std::vector<double> trend;
  std::mt19937_64 gen(8);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int t = 0; t < 300; ++t) trend.push_back(0.25 * t + 5.0 * u(gen));
  series.push_back(trend);
  // Every slope equal (a straight line), and zeros of both signs nearly everywhere.
  std::vector<double> line, flat;
  for (int t = 0; t < 200; ++t) {
    line.push_back(0.5 * t);
    flat.push_back(gen() % 3 == 0 ? -0.0 : gen() % 17 == 0 ? 1.0 : 0.0);
  }
  series.push_back(line);
  series.push_back(flat);
  for (const std::vector<double>& x : series) {
    const double want = test::all_slopes_median(x);
    for (const std::uint64_t held : {std::uint64_t{1} << 23, std::uint64_t{300}}) {
      const ProcedureResult got = median_pairwise_slope(x, held);
      ASSERT_TRUE(got.ok());
      const double value = zu::py_to_float(*got).value();
      EXPECT_EQ(value, want) << x.size() << " " << held;
      EXPECT_EQ(std::signbit(value), std::signbit(want)) << x.size() << " " << held;
    }
  }
}

// Both bodies still count their work: under a small budget a long series stops with the work
// limit.
TEST(TrendFittingBodies, WorkLimitStopsLongSeries) {
  std::vector<PyValue> items;
  for (const double v : rounded_walk(20000, 6)) items.push_back(PyValue::from_float(v));
  const PyValue x = zu::py_new_list(std::move(items));
  for (const bool sen : {false, true}) {
    zu::BudgetRun run(100000);
    const ProcedureResult r = sen ? bodies::sens_slope(x) : bodies::mann_kendall_test(x);
    EXPECT_TRUE(run.finish().exceeded);
    EXPECT_EQ(shown(r), "Unsupported(\"work limit\")") << sen;
  }
}

// The design row: constant, time, and the dummy of the time's season, season 1 having none.
TEST(SeasonalDesignRow, RowsOfEachSeason) {
  const PyValue row_of = seasonal_design_row(lit(4));
  const std::pair<std::int64_t, const char*> rows[] = {
      {1, "[1.0, 1.0, 0.0, 0.0, 0.0]"},
      {2, "[1.0, 2.0, 1.0, 0.0, 0.0]"},
      {5, "[1.0, 5.0, 0.0, 0.0, 0.0]"},
      {8, "[1.0, 8.0, 0.0, 0.0, 1.0]"},
  };
  for (const auto& [t, row] : rows) {
    const PyValue args[] = {lit(t)};
    EXPECT_EQ(shown(zu::py_call(row_of, args)), row) << t;
  }
}

}  // namespace
}  // namespace ts
