// Holt's trend methods and Holt-Winters seasonal smoothing: worked values through the
// dispatcher (first run, replay, residual 0), the order of the checks, the equalities the
// methods promise, and statsmodels' smoothing with fixed parameters (holt_statsmodels.tsv).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"
#include "procedures/holt_core.h"

namespace ts {
namespace {

using test::arg_map;
using test::call_capability_body;
using test::integer;
using test::number;
using test::shown;
using test::val;
using test::vector;

const std::vector<double> kTrend6 = {10, 12, 15, 16, 19, 21};
const std::vector<double> kTrend7 = {100, 104, 109, 111, 118, 121, 127};
const std::vector<double> kSeasonal = {30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51};
const std::vector<double> kSeasonal2 = {12, 18, 25, 15, 14, 20, 28, 17, 16, 23, 31, 19};

zu::ArgMap holt_winters_inputs(const std::vector<double>& x, double alpha, double beta,
                               double gamma, std::int64_t h) {
  std::vector<std::pair<std::string, zu::InputValue>> in = {{"x", vector(x)},
                                                            {"m", integer(4)},
                                                            {"alpha", number(alpha)},
                                                            {"beta", number(beta)},
                                                            {"gamma", number(gamma)}};
  if (h) in.push_back({"h", integer(h)});
  return arg_map(in);
}

ProcedureResult call(const std::string& key, const std::string& args) {
  return call_capability_body(key, val(args));
}

TEST(HoltMethods, WorkedValuesThroughTheDispatcher) {
  test::expect_dispatch_cases({
      // The unrounded double sum 52.9 + 2.09, not 54.99.
      {"holt_update",
       arg_map({{"l", number(50)},
                {"b", number(2)},
                {"y", number(55)},
                {"alpha", number(0.3)},
                {"beta", number(0.1)}}),
       "outputs {level: 52.9, trend: 2.09, forecast: 54.989999999999995} residual 0"},
      {"holt_update",
       arg_map({{"l", number(120.5)},
                {"b", number(-1.5)},
                {"y", number(116)},
                {"alpha", number(0.5)},
                {"beta", number(0.2)},
                {"h", integer(3)}}),
       "outputs {level: 117.5, trend: -1.8000000000000003, forecast: 112.1} residual 0"},
      {"holt_linear_trend",
       arg_map({{"x", vector(kTrend6)}, {"alpha", number(0.5)}, {"beta", number(0.3)}}),
       "outputs {forecast: 22.653285906249998, level: 20.6553396875, trend: 1.9979462187499992, "
       "sse: 7.492761855456635} residual 0"},
      {"holt_linear_trend",
       arg_map({{"x", vector(kTrend7)},
                {"alpha", number(0.4)},
                {"beta", number(0.2)},
                {"h", integer(3)}}),
       "outputs {forecast: 137.12712914108417, level: 125.2708525735936, "
       "trend: 3.952092189163521, sse: 39.164753318391035} residual 0"},
      // Given initial states: the first one-step error is 30 - (29 + 2) = -1.
      {"holt_linear_trend",
       arg_map({{"x", vector({30, 33, 35, 39})},
                {"alpha", number(0.6)},
                {"beta", number(0.1)},
                {"l0", number(29)},
                {"b0", number(2)}}),
       "outputs {forecast: 40.27685136, level: 38.153161600000004, trend: 2.1236897600000004, "
       "sse: 5.998578833215989} residual 0"},
      // The shortest series: errors -2 and 2.
      {"holt_linear_trend",
       arg_map({{"x", vector({1, 3})}, {"alpha", number(1)}, {"beta", number(1)}}),
       "outputs {forecast: 5.0, level: 3.0, trend: 2.0, sse: 8.0} residual 0"},
      {"holt_damped_trend",
       arg_map({{"x", vector(kTrend6)},
                {"alpha", number(0.5)},
                {"beta", number(0.3)},
                {"phi", number(0.9)}}),
       "outputs {forecast: 21.664851431058, level: 20.19273160951156, trend: 1.635688690607156, "
       "sse: 13.016947586639187} residual 0"},
      {"holt_damped_trend",
       arg_map({{"x", vector(kTrend7)},
                {"alpha", number(0.4)},
                {"beta", number(0.2)},
                {"phi", number(0.85)},
                {"h", integer(5)}}),
       "outputs {forecast: 130.88834377629232, level: 122.92105299961437, "
       "trend: 2.5274239024653475, sse: 123.25228403918166} residual 0"},
      {"holt_winters_additive", holt_winters_inputs(kSeasonal, 0.5, 0.3, 0.2, 0),
       "outputs {forecast: 56.158830455392, level: 49.59834898572623, "
       "trend: 2.0483820865402778, sse: 146.55342793396275} residual 0"},
      // h = 5 takes the component of h = 1 and four more trend steps; h = 2 the next season's.
      {"holt_winters_additive", holt_winters_inputs(kSeasonal, 0.5, 0.3, 0.2, 5),
       "outputs {forecast: 64.35235880155311, level: 49.59834898572623, "
       "trend: 2.0483820865402778, sse: 146.55342793396275} residual 0"},
      {"holt_winters_additive", holt_winters_inputs(kSeasonal, 0.5, 0.3, 0.2, 2),
       "outputs {forecast: 46.51300694222249, level: 49.59834898572623, "
       "trend: 2.0483820865402778, sse: 146.55342793396275} residual 0"},
      {"holt_winters_multiplicative", holt_winters_inputs(kSeasonal, 0.5, 0.3, 0.2, 0),
       "outputs {forecast: 58.65652262458018, level: 49.64619786477735, "
       "trend: 1.8509796874841002, sse: 219.27011746188077} residual 0"},
      {"holt_winters_multiplicative", holt_winters_inputs(kSeasonal, 0.5, 0.3, 0.2, 5),
       "outputs {forecast: 67.08976398475889, level: 49.64619786477735, "
       "trend: 1.8509796874841002, sse: 219.27011746188077} residual 0"},
      {"holt_winters_additive", holt_winters_inputs(kSeasonal2, 0.3, 0.1, 0.4, 4),
       "outputs {forecast: 21.38710550629047, level: 23.095465275777535, "
       "trend: 0.5193365951472549, sse: 10.13814644754396} residual 0"},
  });
}

// A one-step error beyond about 1.34e154 has no finite square: the call is refused as too
// large, not answered with an infinite sum of squares.
TEST(HoltMethods, ErrorWhoseSquareOverflowsIsRefused) {
  test::expect_dispatch_cases(
      {{"holt_linear_trend",
        arg_map({{"x", vector({0, 1e155})}, {"alpha", number(1)}, {"beta", number(1)}}),
        "rejected: the values are too large to compute with: rescale them (for example, change "
        "the units to thousands or millions) and try again"}});
}

// The multiplicative season divides by its seasonal factors and by l + b. A factor below the
// normal range (from a value that much smaller than the level, in the first season or, with
// gamma = 1, in a later one) and an l + b of exactly 0 are refused for what they are, not
// declined or blamed on values too large; a tiny value whose factor stays in range is answered.
TEST(HoltMethods, MultiplicativeSeasonRefusesWhatItCannotDivideBy) {
  std::vector<double> tiny_first = kSeasonal, tiny_later = kSeasonal;
  tiny_first[0] = 5e-324;
  tiny_later[4] = 1e-307;
  const std::string too_small =
      "rejected: a value is too small next to the level of the series for a multiplicative "
      "season (their ratio is beyond the range of numbers): check the smallest values";
  const zu::ArgMap falling = arg_map({{"x", vector({100, 20, 20, 50, 20, 8, 4, 1, 2})},
                                      {"m", integer(4)},
                                      {"alpha", number(1)},
                                      {"beta", number(1)},
                                      {"gamma", number(0.25)},
                                      {"h", integer(4)}});
  test::expect_dispatch_cases({
      {"holt_winters_multiplicative", holt_winters_inputs(tiny_first, 0.5, 0.3, 0.2, 0),
       too_small.c_str()},
      {"holt_winters_multiplicative", holt_winters_inputs(tiny_later, 0.5, 0.3, 1.0, 0),
       too_small.c_str()},
      {"holt_winters_multiplicative", falling,
       "rejected: the level plus the trend falls to exactly 0 at a step, where a multiplicative "
       "season is undefined (an additive one is not)"},
  });
  const ProcedureResult last = call_capability_body(
      "holt_winters_multiplicative",
      val("[[30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 5e-324], 4, 0.5, 0.3, 0.2, 1, true]"));
  ASSERT_TRUE(last) << shown(last);
}

// Exactly two seasons is the shortest series Holt-Winters accepts.
TEST(HoltMethods, HoltWintersOnTwoSeasons) {
  const zu::ArgMap in = arg_map({{"x", vector({1, 2, 3, 4})},
                                 {"m", integer(2)},
                                 {"alpha", number(0.5)},
                                 {"beta", number(0.5)},
                                 {"gamma", number(0.5)}});
  test::expect_dispatch_cases({
      {"holt_winters_additive", in,
       "outputs {forecast: 4.62890625, level: 4.1015625, trend: 0.80859375, "
       "sse: 4.631103515625} residual 0"},
      {"holt_winters_multiplicative", in,
       "outputs {forecast: 4.634297285987566, level: 4.5896139705882355, "
       "trend: 0.8494944852941178, sse: 8.013975012913221} residual 0"},
  });
}

// The initial states of the worked example: the first season's mean, the change of the season
// means per period, and the first season less or divided by its mean.
TEST(HoltMethods, HoltWintersInitialStates) {
  const PyValue x = val("[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0]");
  EXPECT_EQ(shown(hw_initial(x, val("4"), false)), "(27.75, 2.4375, [2.25, -6.75, 1.25, 3.25])");
  EXPECT_EQ(shown(hw_initial(x, val("4"), true)),
            "(27.75, 2.4375, [1.0810810810810811, 0.7567567567567568, 1.045045045045045, "
            "1.117117117117117])");
}

// The first failing check decides the message; the checks run in the documented order, which
// is not always the order of the inputs.
TEST(HoltMethods, ChecksAndTheirOrder) {
  test::expect_body_cases({
      {"holt_update", "[{\"float\": \"inf\"}, 2.0, 55.0, 0.0, 0.1, 1]",
       "Value(\"the previous level must be a finite number\")"},
      {"holt_update", "[50.0, 2.0, true, 0.3, 0.1, 1]",
       "Value(\"the new observation must be a finite number\")"},
      {"holt_update", "[50.0, 2.0, 55.0, 0.0, 0.1, 1]", "Value(\"alpha must lie in (0, 1]\")"},
      {"holt_update", "[50.0, 2.0, 55.0, 0.3, 1.5, 1]", "Value(\"beta must lie in (0, 1]\")"},
      {"holt_update", "[50.0, 2.0, 55.0, 0.3, 0.1, 1001]",
       "Value(\"the horizon h must be at most 1000\")"},
      {"holt_linear_trend", "[[5.0], 0.5, 0.3, null, null, 1]",
       "Value(\"the series needs at least 2 values\")"},
      {"holt_linear_trend", "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, \"a\", null, 1]",
       "Value(\"the initial level must be a finite number\")"},
      {"holt_linear_trend",
       "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, null, {\"float\": \"nan\"}, 1]",
       "Value(\"the initial trend must be a finite number\")"},
      {"holt_linear_trend", "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, null, null, 2.5]",
       "Value(\"the horizon h must be a whole number\")"},
      {"holt_damped_trend", "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, 0.0, null, null, 1]",
       "Value(\"the damping parameter phi must lie in (0, 1]\")"},
      // The series is checked before phi, and phi after the horizon.
      {"holt_damped_trend", "[[1.0, \"x\"], 0.5, 0.3, 0.0, null, null, 1]",
       "Value(\"the series must contain finite numbers only\")"},
      {"holt_damped_trend",
       "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, 2.0, null, null, 1001]",
       "Value(\"the horizon h must be at most 1000\")"},
      {"holt_winters_additive", "[[30.0, 21.0, 29.0, 31.0, 40.0], 4, 0.5, 0.3, 0.2, 1, false]",
       "Value(\"the series (two full seasons) needs at least 8 values\")"},
      {"holt_winters_multiplicative", "[[30.0, 21.0, 29.0, 31.0, 40.0], 4, 0.5, 0.3, 0.2, 1, true]",
       "Value(\"the series (two full seasons) needs at least 8 values\")"},
      {"holt_winters_additive",
       "[[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 53, 0.5, 0.3, 0.2, 1, false]",
       "Value(\"the season length m must be at most 52\")"},
      {"holt_winters_additive",
       "[[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 1, 0.5, 0.3, 0.2, 1, false]",
       "Value(\"the season length m must be at least 2\")"},
      {"holt_winters_additive",
       "[[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.0, 1, false]",
       "Value(\"gamma must lie in (0, 1]\")"},
      {"holt_winters_additive",
       "[[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.2, 0, false]",
       "Value(\"the horizon h must be at least 1\")"},
      {"holt_winters_additive",
       "[[30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.2, 1001, false]",
       "Value(\"the horizon h must be at most 1000\")"},
      // Positivity is checked last, after the horizon.
      {"holt_winters_multiplicative",
       "[[30.0, 21.0, 0.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.2, 1, true]",
       "Value(\"the series must contain positive values only\")"},
      {"holt_winters_multiplicative",
       "[[30.0, 21.0, -1.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.2, 1001, true]",
       "Value(\"the horizon h must be at most 1000\")"},
  });
}

// Zeros and negative values are fine for the additive season, and the longest season of 52
// periods is accepted with two seasons of data.
TEST(HoltMethods, HoltWintersAcceptedEdges) {
  EXPECT_TRUE(call("holt_winters_additive",
                   "[[30.0, 0.0, -29.0, 31.0, 40.0, 30.0, 39.0, 41.0], 4, 0.5, 0.3, 0.2, 1, false]")
                  .ok());
  std::string long_series = "[";
  for (int i = 0; i < 104; ++i) long_series += (i ? ", " : "") + std::to_string(10 + i % 7) + ".0";
  long_series += "]";
  for (const char* flag : {"false", "true"}) {
    const std::string key =
        flag[0] == 't' ? "holt_winters_multiplicative" : "holt_winters_additive";
    EXPECT_TRUE(call(key, "[" + long_series + ", 52, 0.5, 0.3, 0.2, 1000, " + flag + "]").ok())
        << key;
  }
}

// phi = 1 is the undamped method bit for bit; the longest horizon adds the exact sum of the
// first 1000 powers of phi.
TEST(HoltMethods, DampingOneIsTheLinearMethod) {
  const char* inputs[] = {"[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3",
                          "[100.0, 104.0, 109.0, 111.0, 118.0, 121.0, 127.0], 0.4, 0.2"};
  for (const char* in : inputs) {
    for (const char* rest : {"null, null, 1", "99.0, 3.0, 7"}) {
      EXPECT_EQ(shown(call("holt_damped_trend", std::string("[") + in + ", 1.0, " + rest + "]")),
                shown(call("holt_linear_trend", std::string("[") + in + ", " + rest + "]")))
          << in << " " << rest;
    }
  }
  const ProcedureResult far =
      call("holt_damped_trend",
           "[[10.0, 12.0, 15.0, 16.0, 19.0, 21.0], 0.5, 0.3, 0.9, null, null, 1000]");
  ASSERT_TRUE(far.ok()) << shown(far);
  // sum_{k=1}^{1000} 0.9^k = 9 (1 - 0.9^1000), so the forecast is level + 9 trend to rounding.
  const double level =
      zu::py_to_float(zu::py_getitem(*far, zu::py_new_str("level")).value()).value();
  const double trend =
      zu::py_to_float(zu::py_getitem(*far, zu::py_new_str("trend")).value()).value();
  const double forecast =
      zu::py_to_float(zu::py_getitem(*far, zu::py_new_str("forecast")).value()).value();
  EXPECT_NEAR(forecast, level + 9 * trend, 1e-12);
}

// The counted operations of one update: two comparisons for each smoothing constant and for the
// horizon, five operations for the level, five for the trend and two for the forecast.
TEST(HoltMethods, UpdateWorkSteps) {
  EXPECT_EQ(test::steps_of("holt_update", "[50.0, 2.0, 55.0, 0.3, 0.1, 1]"), 18u);
}

// statsmodels' Holt and ExponentialSmoothing with fixed parameters and the same initial states.
TEST(HoltMethods, AgainstStatsmodels) {
  test::check_reference_file("procedures/holt_statsmodels.tsv");
}

}  // namespace
}  // namespace ts
