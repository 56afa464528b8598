#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::call_capability_body;
using test::integer;
using test::shown;
using test::val;
using test::vector;

// The six measures of (actual, forecast) on one pair of lists: the result of each, in the order
// MSE, MAE, mean error, RMSE, MAPE, sMAPE.
struct PairCase {
  const char* args;
  const char* want[6];
};

constexpr const char* kPairKeys[6] = {"mean_squared_error",
                                      "mean_absolute_error",
                                      "mean_forecast_error",
                                      "root_mean_squared_error",
                                      "mean_absolute_percentage_error",
                                      "symmetric_mape"};

TEST(ForecastAccuracy, MeasuresOfOnePair) {
  const std::string same_length =
      "Value(\"the actual values and the forecasts must have the same length\")";
  const std::string actual_finite = "Value(\"the actual values must contain finite numbers only\")";
  const std::string forecasts_finite = "Value(\"the forecasts must contain finite numbers only\")";
  const PairCase cases[] = {
      // Errors -1, 0, 1, -2: the forecasts are too high on average.
      {"[[10.0, 12.0, 14.0, 13.0], [11.0, 12.0, 13.0, 15.0]]",
       {"{'mse': 1.5, 'n': 4}", "{'mae': 1.0, 'n': 4}", "{'mean_error': -0.5, 'n': 4}",
        "{'rmse': 1.224744871391589, 'n': 4}", "{'mape': 8.131868131868131, 'n': 4}",
        "{'smape': 7.804232804232804, 'n': 4}"}},
      // The mean of the errors, 0.1200000000000017; the difference of the two means would be
      // 0.11999999999997613.
      {"[[102.5, 98.0, 110.2, 105.7, 99.9], [100.0, 101.0, 107.5, 104.0, 103.2]]",
       {"{'mse': 7.264000000000001, 'n': 5}", "{'mae': 2.6400000000000006, 'n': 5}",
        "{'mean_error': 0.1200000000000017, 'n': 5}", "{'rmse': 2.695180884467683, 'n': 5}",
        "{'mape': 2.572393675365962, 'n': 5}", "{'smape': 2.567136695578747, 'n': 5}"}},
      {"[[4], [5]]",
       {"{'mse': 1.0, 'n': 1}", "{'mae': 1.0, 'n': 1}", "{'mean_error': -1.0, 'n': 1}",
        "{'rmse': 1.0, 'n': 1}", "{'mape': 25.0, 'n': 1}", "{'smape': 22.22222222222222, 'n': 1}"}},
      // Perfect forecasts score 0 everywhere.
      {"[[3.0, -1.5], [3.0, -1.5]]",
       {"{'mse': 0.0, 'n': 2}", "{'mae': 0.0, 'n': 2}", "{'mean_error': 0.0, 'n': 2}",
        "{'rmse': 0.0, 'n': 2}", "{'mape': 0.0, 'n': 2}", "{'smape': 0.0, 'n': 2}"}},
      // An actual 0 (of either sign): MAPE is undefined; sMAPE scores that pair 2 (200 %).
      {"[[-0.0, 4.0], [1.0, 4.0]]",
       {"{'mse': 0.5, 'n': 2}", "{'mae': 0.5, 'n': 2}", "{'mean_error': -0.5, 'n': 2}",
        "{'rmse': 0.7071067811865476, 'n': 2}",
        "Value(\"MAPE is undefined when an actual value is 0\")", "{'smape': 100.0, 'n': 2}"}},
      {"[[0.0, 4.0], [0.0, 5.0]]",
       {"{'mse': 0.5, 'n': 2}", "{'mae': 0.5, 'n': 2}", "{'mean_error': -0.5, 'n': 2}",
        "{'rmse': 0.7071067811865476, 'n': 2}",
        "Value(\"MAPE is undefined when an actual value is 0\")",
        "Value(\"sMAPE is undefined when an actual value and its forecast are both 0\")"}},
      {"[[1.0, 2.0, 3.0], [1.0, 2.0]]",
       {same_length.c_str(), same_length.c_str(), same_length.c_str(), same_length.c_str(),
        same_length.c_str(), same_length.c_str()}},
      // The actual values are checked first, then the forecasts, then the lengths.
      {"[[1.0, {\"float\": \"nan\"}], [true]]",
       {actual_finite.c_str(), actual_finite.c_str(), actual_finite.c_str(), actual_finite.c_str(),
        actual_finite.c_str(), actual_finite.c_str()}},
      {"[[1.0, 2.0, 3.0], [{\"float\": \"-inf\"}]]",
       {forecasts_finite.c_str(), forecasts_finite.c_str(), forecasts_finite.c_str(),
        forecasts_finite.c_str(), forecasts_finite.c_str(), forecasts_finite.c_str()}},
      // Two empty lists (the engine refuses them first) divide by a count of 0: declined.
      {"[[], []]",
       {"ZeroDivision", "ZeroDivision", "ZeroDivision", "ZeroDivision", "ZeroDivision",
        "ZeroDivision"}},
  };
  for (const PairCase& c : cases) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(shown(call_capability_body(kPairKeys[i], val(c.args))), c.want[i])
          << kPairKeys[i] << " " << c.args;
    }
  }
}

TEST(ForecastAccuracy, MeanAbsoluteScaledError) {
  test::expect_body_cases({
      // Changes 2, 1, 3, 1 give the scale 1.75; the errors 1, -1, 1 the MAE 1.
      {"mean_absolute_scaled_error",
       "[[10.0, 12.0, 11.0, 14.0, 13.0], [15.0, 14.0, 16.0], [14.0, 15.0, 15.0], 1]",
       "{'mase': 0.5714285714285714, 'mae': 1.0, 'scale': 1.75}"},
      {"mean_absolute_scaled_error",
       "[[20.0, 30.0, 25.0, 22.0, 31.0, 27.0], [24.0, 33.0], [23.0, 30.0], 3]",
       "{'mase': 1.2, 'mae': 2.0, 'scale': 1.6666666666666667}"},
      // Four values at sp = 3: the one change from the first to the last.
      {"mean_absolute_scaled_error", "[[5.0, 1.0, 2.0, 9.0], [3.0], [3.5], 3]",
       "{'mase': 0.125, 'mae': 0.5, 'scale': 4.0}"},
      {"mean_absolute_scaled_error", "[[5.0, 1.0, 2.0], [3.0], [3.5], 3]",
       "Value(\"the training data must be longer than the seasonal period\")"},
      {"mean_absolute_scaled_error", "[[4.0, 4.0, 4.0], [3.0], [3.5], 1]",
       "Value(\"the naive in-sample error is 0 (constant training data): MASE is undefined\")"},
      {"mean_absolute_scaled_error", "[[1.0, 2.0, 1.0, 2.0], [3.0], [3.5], 2]",
       "Value(\"the naive in-sample error is 0 (constant training data): MASE is undefined\")"},
      // The training data first, then the actual values and forecasts, then sp.
      {"mean_absolute_scaled_error", "[[1.0, {\"float\": \"inf\"}], [3.0], [3.5, 1.0], 0]",
       "Value(\"the training data must contain finite numbers only\")"},
      {"mean_absolute_scaled_error", "[[1.0, 2.0], [3.0], [3.5, 1.0], 0]",
       "Value(\"the actual values and the forecasts must have the same length\")"},
      {"mean_absolute_scaled_error", "[[1.0, 2.0], [3.0], [3.5], 0]",
       "Value(\"the seasonal period sp must be at least 1\")"},
      {"mean_absolute_scaled_error", "[[1.0, 2.0], [3.0], [3.5], 1.5]",
       "Value(\"the seasonal period sp must be a whole number\")"},
  });
}

// Against the textbook formulas in numpy (forecast_accuracy_numpy.tsv).
TEST(ForecastAccuracy, AgainstTextbookFormulas) {
  test::check_reference_file("procedures/forecast_accuracy_numpy.tsv");
}

// The counted operations of four pairs: the scale of the eight values (a magnitude each) and
// their eight quotients, the four errors, the four squares and the one division, and the two
// multiplications and one magnitude of scaling the result back.
TEST(ForecastAccuracy, WorkSteps) {
  EXPECT_EQ(
      test::steps_of("mean_squared_error", "[[10.0, 12.0, 14.0, 13.0], [11.0, 12.0, 13.0, 15.0]]"),
      28u);
}

// Through the dispatcher; without sp both runs of MASE receive Int 1.
TEST(ForecastAccuracy, ThroughTheDispatcher) {
  const std::vector<double> y{10, 12, 14, 13}, f{11, 12, 13, 15};
  test::expect_dispatch_cases({
      {"mean_squared_error", arg_map({{"y", vector(y)}, {"f", vector(f)}}),
       "outputs {mse: 1.5, n: 4} residual 0"},
      {"root_mean_squared_error", arg_map({{"y", vector(y)}, {"f", vector(f)}}),
       "outputs {rmse: 1.224744871391589, n: 4} residual 0"},
      {"mean_forecast_error", arg_map({{"y", vector(y)}, {"f", vector(f)}}),
       "outputs {mean_error: -0.5, n: 4} residual 0"},
      {"mean_absolute_scaled_error",
       arg_map({{"y_train", vector({10, 12, 11, 14, 13})},
                {"y", vector({15, 14, 16})},
                {"f", vector({14, 15, 15})}}),
       "outputs {mase: 0.5714285714285714, mae: 1.0, scale: 1.75} residual 0"},
      {"mean_absolute_scaled_error",
       arg_map({{"y_train", vector({20, 30, 25, 22, 31, 27})},
                {"y", vector({24, 33})},
                {"f", vector({23, 30})},
                {"sp", integer(3)}}),
       "outputs {mase: 1.2, mae: 2.0, scale: 1.6666666666666667} residual 0"},
      {"mean_absolute_percentage_error", arg_map({{"y", vector({0, 1})}, {"f", vector({1, 1})}}),
       "rejected: MAPE is undefined when an actual value is 0"},
      // An actual value too small to survive the division by the data's scale is no 0. Its
      // percentage error is formed from the values as given: beyond the doubles next to an
      // error of 11, 0 for a forecast equal to it (the mean is then (1/14 + 2/13) x 25).
      {"mean_absolute_percentage_error",
       arg_map({{"y", vector({5e-324, 12, 14, 13})}, {"f", vector(f)}}),
       "rejected: MAPE is too large to compute: an actual value is too close to 0 next to its "
       "forecast error"},
      {"mean_absolute_percentage_error",
       arg_map({{"y", vector({-5e-324, 12, 14, 13})}, {"f", vector({-5e-324, 12, 13, 15})}}),
       "outputs {mape: 5.631868131868132, n: 4} residual 0"},
      // Two terms of 1e308, whose sum is beyond the doubles; one term of 1e308 before the
      // percent is taken (an error of 1e308 next to an actual value of 10).
      {"mean_absolute_percentage_error",
       arg_map({{"y", vector({1e-300, 1e-300})}, {"f", vector({1e8, 1e8})}}),
       "rejected: MAPE is too large to compute: an actual value is too close to 0 next to its "
       "forecast error"},
      {"mean_absolute_percentage_error",
       arg_map({{"y", vector({10, 12})}, {"f", vector({1e308, 12})}}),
       "rejected: MAPE is too large to compute: an actual value is too close to 0 next to its "
       "forecast error"},
  });
}

}  // namespace
}  // namespace ts
