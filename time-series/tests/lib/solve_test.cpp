// Whole computations on the built-in pack through the engine's JSON entry, as the desktop makes
// them: request text in, response text out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/solve.h"
#include "json/value.h"
#include "lib/registration.h"

namespace ts {
namespace {

// One request and what its response must show; the detail member is compared against a different
// part of the response depending on the outcome.
struct SolveCase {
  // The whole request as JSON text, inputs written as the strings a user types.
  const char* request;
  // The exact text expected in the response's "outcome" member, such as "SOLVED" or
  // "INVALID_INPUT".
  const char* outcome;
  // The comparison is of exact text, so member order and number formatting, such as 12.0 against
  // 12, must match.
  const char* detail;  // the compact "values" member when SOLVED, else the message
};

// Each case goes through solve_json on the shared pack and its response is parsed back. An ASSERT
// failing here returns from this helper, so the later cases in the same list are not checked.
void expect_requests(std::initializer_list<SolveCase> cases) {
  for (const SolveCase& c : cases) {
    // The cases share one loop, so each failure is tagged with the request it came from.
    SCOPED_TRACE(c.request);
    const zu::JsonParseResult response =
        zu::json_parse(zu::solve_json(time_series_model(), c.request));
    ASSERT_TRUE(response);
    const zu::JsonValue& r = response.value();
    EXPECT_EQ(r.find_first("outcome")->as_string(), c.outcome);
    // Only a SOLVED response is expected to carry values; any other outcome is judged by its
    // message alone.
    if (std::string(c.outcome) == "SOLVED") {
      ASSERT_NE(r.find_first("values"), nullptr);
      // The values are re-serialised compactly as a list of [name, value, unit] triples in output
      // order, with the unit empty in every case here.
      EXPECT_EQ(zu::json_write(*r.find_first("values")), c.detail);
    } else {
      // Refusals read as the capability's title, a colon, then the reason.
      EXPECT_EQ(r.find_first("message")->as_string(), c.detail);
    }
  }
}

// The first answer is 50 + 0.7^3 * (58 - 50) = 52.744. With sigma2 4 the variance is 4 * (1 -
// 0.49^3) / (1 - 0.49) = 6.9204, and the bounds lie 5.1560092729 on either side of the forecast.
// The last request has no target member and still reaches the input checks.
TEST(TimeSeriesSolve, Ar1ForecastRequests) {
  expect_requests({
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})",
       "SOLVED", R"([["forecast",52.744,""]])"},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3","sigma2":"4"},)"
       R"("target":null})",
       "SOLVED",
       R"([["forecast",52.744,""],["variance",6.9204,""],["lower",47.5879907271,""],)"
       R"(["upper",57.9000092729,""]])"},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"1","mu":"50"},"target":null})",
       "INVALID_INPUT",
       "AR(1) forecast towards the mean: |phi| must be less than 1 (stationarity)."},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","sigma2":"0"}})",
       "INVALID_INPUT", "AR(1) forecast towards the mean: the innovation variance must be positive."},
  });
}

// Moving averages, simple exponential smoothing, the scalar Kalman steps, forecast accuracy,
// interpolation, differencing and growth: answers, and refusals with the capability's name in
// front.
TEST(TimeSeriesSolve, SmoothingAccuracyAndGrowthRequests) {
  // For example, the window of 3 over 10, 12, 14, 13, 15 gives 5 - 3 + 1 = 3 means: 12, 13 and 14.
  // The growth rate is 1.5^(1/4) - 1 over the 4 periods from 100 to 150.
  expect_requests({
      {R"({"key":"simple_moving_average","inputs":{"x":"10, 12, 14, 13, 15","k":"3"}})", "SOLVED",
       R"([["sma",[12.0,13.0,14.0],""],["last",14.0,""],["count",3,""]])"},
      {R"({"key":"linearly_weighted_moving_average","inputs":{"x":"[1, 2, 3]","k":"4"}})",
       "INVALID_INPUT",
       "Linearly weighted moving average (LWMA): the window k must not exceed the number of "
       "values."},
      {R"({"key":"centred_moving_average","inputs":{"x":"1, 2, 3, 4","k":"4"}})", "INVALID_INPUT",
       "Centred moving average (CMA): the series is too short for a centred moving "
       "average of this length."},
      {R"({"key":"simple_exponential_smoothing","inputs":{"x":"20, 22, 21, 24, 23","alpha":"0.3"}})",
       "SOLVED", R"([["forecast",22.0928,""],["sse",16.598015999999983,""]])"},
      {R"({"key":"ses_best_alpha","inputs":{"x":"20, 22, 21","alphas":"0.3, 1.2"}})",
       "INVALID_INPUT", "Best smoothing constant among candidates (grid search): alpha must lie in (0, 1]."},
      {R"({"key":"kalman_step","inputs":{"m":"10","p":"0","z":"12","q":"0","r":"2"}})",
       "INVALID_INPUT",
       "One Kalman filter step (KF, random-walk model): the variances must be non-negative and "
       "p + q > 0."},
      {R"({"key":"kalman_steady_state_gain","inputs":{"q":"1","r":"4"}})", "SOLVED",
       R"([["gain",0.3903882032022075,""],["prior_variance",2.5615528128088303,""],)"
       R"(["posterior_variance",1.5615528128088305,""]])"},
      {R"({"key":"mean_forecast_error","inputs":{"y":"102.5, 98.0, 110.2, 105.7, 99.9",)"
       R"("f":"100.0, 101.0, 107.5, 104.0, 103.2"}})",
       "SOLVED", R"([["mean_error",0.1200000000000017,""],["n",5,""]])"},
      {R"({"key":"mean_absolute_percentage_error","inputs":{"y":"0, 4","f":"1, 4"}})",
       "INVALID_INPUT",
       "Mean absolute percentage error (MAPE): MAPE is undefined when an "
       "actual value is 0."},
      {R"({"key":"mean_absolute_scaled_error","inputs":{"y_train":"1, 2, 3","y":"4","f":"5",)"
       R"("sp":"3"}})",
       "INVALID_INPUT",
       "Mean absolute scaled error (MASE): the training data must be longer than the seasonal "
       "period."},
      {R"({"key":"exponential_interpolation","inputs":{"t":"1, 2, 3, 4","y":"100, 120, 150, 170",)"
       R"("t0":"2.5"}})",
       "SOLVED", R"([["value",134.16407865,""]])"},
      {R"({"key":"linear_interpolation","inputs":{"t":"1, 2, 3","y":"4, 6, 5","t0":"7"}})",
       "INVALID_INPUT",
       "Linear interpolation of a missing value: t0 must lie between the "
       "first and last time (no extrapolation)."},
      {R"({"key":"differencing","inputs":{"x":"1, 2, 3, 4, 5","D":"1","s":"60"}})",
       "INVALID_INPUT",
       "Regular and seasonal differencing: the seasonal lag s must be at "
       "most 52."},
      {R"({"key":"compound_average_growth_rate","inputs":{"x":"100, 110, 125, 133, 150"}})",
       "SOLVED",
       R"([["rate",0.1066819197,""],["rate_percent",10.66819197,""],["total_growth",0.5,""],)"
       R"(["periods",4,""]])"},
  });
}

}  // namespace
}  // namespace ts
