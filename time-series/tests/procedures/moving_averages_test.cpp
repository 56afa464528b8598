#include <gtest/gtest.h>

#include <string>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::integer;
using test::vector;

// The hand-worked cases: exact doubles, the kinds of the outputs (count and first_index are Ints),
// the window bounds and the start of each recursion.
TEST(MovingAverages, WorkedCases) {
  test::expect_body_cases({
      {"simple_moving_average", "[[10.0, 12.0, 14.0, 13.0, 15.0], 3]",
       "{'sma': [12.0, 13.0, 14.0], 'last': 14.0, 'count': 3}"},
      {"simple_moving_average", "[[5.0, 7.0, 6.0, 8.0, 9.0, 10.0], 4]",
       "{'sma': [6.5, 7.5, 8.25], 'last': 8.25, 'count': 3}"},
      {"simple_moving_average", "[[3, 4, 8], 1]",
       "{'sma': [3.0, 4.0, 8.0], 'last': 8.0, 'count': 3}"},
      {"simple_moving_average", "[[3.0, 4.0, 8.0], 3]", "{'sma': [5.0], 'last': 5.0, 'count': 1}"},
      // Each window summed exactly: adding 1e16 + 1.0 - 1e16 in turn would give 0.0.
      {"simple_moving_average", "[[1e16, 1.0, -1e16, 2.0], 3]",
       "{'sma': [0.3333333333333333, -3333333333333332.0], 'last': -3333333333333332.0, "
       "'count': 2}"},
      {"linearly_weighted_moving_average", "[[10.0, 12.0, 14.0, 13.0, 15.0], 3]",
       "{'lwma': [12.666666666666666, 13.166666666666666, 14.166666666666666], "
       "'last': 14.166666666666666}"},
      {"linearly_weighted_moving_average", "[[20.0, 22.0, 21.0, 25.0], 4]",
       "{'lwma': [22.7], 'last': 22.7}"},
      {"linearly_weighted_moving_average", "[[20.0, 22.0, 21.0], 1]",
       "{'lwma': [20.0, 22.0, 21.0], 'last': 21.0}"},
      {"exponential_moving_average", "[[10.0, 12.0, 14.0, 13.0, 15.0], 3]",
       "{'ema': [10.0, 11.0, 12.5, 12.75, 13.875], 'last': 13.875, 'alpha': 0.5}"},
      {"exponential_moving_average", "[[100.0, 102.0, 101.0, 105.0, 107.0, 106.0], 5]",
       "{'ema': [100.0, 100.66666666666667, 100.7777777777778, 102.1851851851852, "
       "103.79012345679016, 104.52674897119344], 'last': 104.52674897119344, "
       "'alpha': 0.3333333333333333}"},
      {"exponential_moving_average", "[[4.0, 9.0, 2.0], 1]",
       "{'ema': [4.0, 9.0, 2.0], 'last': 2.0, 'alpha': 1.0}"},
      {"exponential_moving_average", "[[11.0, 0.0, 0.0], 10]",
       "{'ema': [11.0, 9.0, 7.363636363636363], 'last': 7.363636363636363, "
       "'alpha': 0.18181818181818182}"},
      {"centred_moving_average", "[[12.0, 15.0, 14.0, 18.0, 20.0, 19.0, 23.0, 25.0], 4]",
       "{'cma': [15.75, 17.25, 18.875, 20.875], 'first_index': 3, 'first': 15.75}"},
      {"centred_moving_average", "[[5.0, 8.0, 6.0, 9.0, 7.0], 3]",
       "{'cma': [6.333333333333333, 7.666666666666667, 7.333333333333333], 'first_index': 2, "
       "'first': 6.333333333333333}"},
      {"centred_moving_average", "[[1.0, 2.0, 6.0], 3]",
       "{'cma': [3.0], 'first_index': 2, 'first': 3.0}"},
      {"centred_moving_average", "[[1.0, 2.0, 6.0, 3.0, 8.0], 4]",
       "{'cma': [3.875], 'first_index': 3, 'first': 3.875}"},
      // k = 2: (x[t-1]/2 + x[t] + x[t+1]/2) / 2.
      {"centred_moving_average", "[[2.0, 6.0, 4.0, 10.0], 2]",
       "{'cma': [4.5, 6.0], 'first_index': 2, 'first': 4.5}"},
  });
}

// Refusals, in the order the checks run: the series before k, then k, then the fit of k.
TEST(MovingAverages, Refusals) {
  const std::string finite = "Value(\"the series must contain finite numbers only\")";
  test::expect_body_cases({
      {"simple_moving_average", "[[1.0, 2.0, 3.0], 6]",
       "Value(\"the window k must not exceed the number of values\")"},
      {"linearly_weighted_moving_average", "[[1.0, 2.0, 3.0], 4]",
       "Value(\"the window k must not exceed the number of values\")"},
      {"simple_moving_average", "[[1.0, 2.0, 3.0], 0]",
       "Value(\"the window k must be at least 1\")"},
      {"simple_moving_average", "[[1.0, 2.0, 3.0], 1.5]",
       "Value(\"the window k must be a whole number\")"},
      {"linearly_weighted_moving_average", "[[1.0, 2.0], true]",
       "Value(\"the window k must be a whole number\")"},
      {"exponential_moving_average", "[[1.0, 2.0], 0]", "Value(\"the span k must be at least 1\")"},
      {"exponential_moving_average", "[[1.0, 2.0], 2.5]",
       "Value(\"the span k must be a whole number\")"},
      {"centred_moving_average", "[[1.0, 2.0, 3.0], 1]",
       "Value(\"the window k must be at least 2\")"},
      {"centred_moving_average", "[[1.0, 2.0, 3.0, 4.0], 4]",
       "Value(\"the series is too short for a centred moving average of this length\")"},
      {"centred_moving_average", "[[1.0, 2.0, 3.0, 4.0], 5]",
       "Value(\"the series is too short for a centred moving average of this length\")"},
      // An empty series reaches x[0] and fails there: the call declines.
      {"exponential_moving_average", "[[], 3]", "Index"},
  });
  for (const char* key : {"simple_moving_average", "linearly_weighted_moving_average",
                          "exponential_moving_average", "centred_moving_average"}) {
    test::expect_body_cases({{key, "[[1.0, {\"float\": \"nan\"}, 3.0], 0]", finite.c_str()},
                             {key, "[[1.0, true, 3.0], 2]", finite.c_str()}});
  }
}

// Against pandas rolling means and ewm, and statsmodels' centred filter
// (moving_averages_pandas.tsv).
TEST(MovingAverages, AgainstPandas) {
  test::check_reference_file("procedures/moving_averages_pandas.tsv");
}

// The counted operations, which the figure builder's budgets rest on. Simple, five values, k = 3:
// the bound of k, len(x) < k, n - k + 1 (two), then per window i + k and the division. The
// exponential one: the bound of k, k + 1 and 2.0 / (k + 1), then four operations per later value.
// Centred, k = 4 on eight values: the bound, n < k + 1 (two), n - h, then per centre t - h, the
// half, t - h + 1 (two), t + h twice, the half, two sums and the division; last h + 1.
TEST(MovingAverages, WorkSteps) {
  EXPECT_EQ(test::steps_of("simple_moving_average", "[[10.0, 12.0, 14.0, 13.0, 15.0], 3]"), 10u);
  EXPECT_EQ(test::steps_of("exponential_moving_average", "[[10.0, 12.0, 14.0, 13.0, 15.0], 3]"),
            19u);
  EXPECT_EQ(test::steps_of("centred_moving_average",
                           "[[12.0, 15.0, 14.0, 18.0, 20.0, 19.0, 23.0, 25.0], 4]"),
            4u + 4u * 10u + 1u);
}

// Through the dispatcher and the checked-call wrapper: the replay agrees exactly.
TEST(MovingAverages, ThroughTheDispatcher) {
  const auto args = [](std::int64_t k) {
    return arg_map({{"x", vector({12, 15, 14, 18, 20, 19, 23, 25})}, {"k", integer(k)}});
  };
  test::expect_dispatch_cases({
      {"simple_moving_average", args(3),
       "outputs {sma: [13.666666666666666,15.666666666666666,17.333333333333332,19.0,"
       "20.666666666666668,22.333333333333332], last: 22.333333333333332, count: 6} residual 0"},
      {"linearly_weighted_moving_average", args(2),
       "outputs {lwma: [14.0,14.333333333333334,16.666666666666668,19.333333333333332,"
       "19.333333333333332,21.666666666666668,24.333333333333332], last: 24.333333333333332} "
       "residual 0"},
      {"exponential_moving_average", args(3),
       "outputs {ema: [12.0,13.5,13.75,15.875,17.9375,18.46875,20.734375,22.8671875], "
       "last: 22.8671875, alpha: 0.5} residual 0"},
      {"centred_moving_average", args(4),
       "outputs {cma: [15.75,17.25,18.875,20.875], first_index: 3, first: 15.75} residual 0"},
      {"simple_moving_average", args(9),
       "rejected: the window k must not exceed the number of values"},
  });
}

}  // namespace
}  // namespace ts
