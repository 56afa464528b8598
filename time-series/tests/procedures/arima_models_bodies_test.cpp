#include <gtest/gtest.h>

#include <cstdint>

#include "../../../zu-engine/tests/num/case_table.h"
#include "numbers_near.h"
#include "pack_call.h"
#include "procedures/bodies.h"
#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

// Forecasts, variances, intervals and rejections against CPython 3.11 on the closed forms
// (ar1_forecast_cpython311.tsv; exact after the rounding to 12 significant digits).
TEST(Ar1Forecast, AgainstCPython) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table(
           "procedures/ar1_forecast_cpython311.tsv")) {
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(shown(bodies::ar1_forecast(val(row[0]), val(row[1]), val(row[2]), val(row[3]),
                                         val(row[4]))),
              row[5])
        << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << " " << row[4];
  }
}

// The counted operations of one call: the stationarity and horizon comparisons, the forecast's
// difference, product and sum and its rounding; with sigma2 the positivity test, the seven
// operations of the variance, its rounding and three per bound. The figure builder's budgets
// rest on these counts.
TEST(Ar1Forecast, WorkSteps) {
  struct Case {
    const char* sigma2;
    std::uint64_t steps;
  };
  for (const Case& c : {Case{"null", 7}, Case{"4.0", 21}}) {
    const std::uint64_t before = zu::work_budget().steps;
    ASSERT_TRUE(bodies::ar1_forecast(val("58.0"), val("0.7"), val("50.0"), val("3"),
                                     val(c.sigma2))
                    .ok());
    EXPECT_EQ(zu::work_budget().steps - before, c.steps) << c.sigma2;
  }
}

// Against statsmodels' yule_walker, levinson_durbin and AutoReg, and exact rational recursions
// for the forecasts (ar_statsmodels.tsv, written by gen_ar_statsmodels.py, which lists the
// departures).
TEST(ArimaModelCapabilities, AgreeWithReferenceOutputs) {
  test::expect_reference_rows("procedures/ar_statsmodels.tsv",
                              {"ar_yule_walker", "yule_walker_from_autocorrelations",
                               "partial_autocorrelations_from_autocorrelations",
                               "ar_least_squares", "ar_forecast", "arima_p10_forecast"});
}

// The least-squares worked example: const 57/16, phi_1 61/96 and sigma2 2173/864 (the residual
// sum of squares over the 9 rows), to within the rounding of the QR solve.
TEST(ArimaModelCapabilities, LeastSquaresWorkedExample) {
  zu::JsonParseResult inputs = zu::json_parse(R"({"x": [4, 6, 5, 8, 7, 9, 8, 10, 9, 12], "p": 1})");
  zu::JsonParseResult want = zu::json_parse(
      R"({"const": 3.5625, "phi": [0.6354166666666666], "phi1": 0.6354166666666666,
          "sigma2": 2.5150462962962963})");
  ASSERT_TRUE(inputs.ok() && want.ok());
  test::expect_solved_near(test::call_capability("ar_least_squares", inputs.value()), want.value(),
                           1e-15, "ar_least_squares");
}

// Worked examples through the dispatcher, exactly; ar_forecast's absent c is the Float 0.0 and
// its absent h the Int 1 in both runs.
TEST(ArimaModelCapabilities, WorkedExamplesThroughTheDispatcher) {
  struct Case {
    const char* key;
    zu::ArgMap args;
    const char* want;
  };
  for (const Case& c : {
           Case{"ar_forecast",
                test::arg_map({{"x", test::vector({10, 11, 12})}, {"phi", test::vector({0.5, 0.2})}}),
                "outputs {forecasts: [8.2], forecast: 8.2} residual 0"},
           Case{"yule_walker_from_autocorrelations",
                test::arg_map({{"rho", test::vector({0.5})}}),
                "outputs {phi: [0.5], phi1: 0.5, variance_ratio: 0.75} residual 0"},
           Case{"partial_autocorrelations_from_autocorrelations",
                test::arg_map({{"rho", test::vector({0.5})}}),
                "outputs {pacf: [0.5], last: 0.5} residual 0"},
       }) {
    zu::NativeOutcome out;
    time_series_model().native(out, c.key, c.args);
    EXPECT_EQ(test::describe(out), c.want) << c.key;
  }
}

// The refusals of the Yule-Walker bodies in their order, and the edges beside them.
TEST(YuleWalkerBodies, ChecksAndEdges) {
  const char* kInvalid =
      "Value(\"the autocorrelations are not a valid (positive definite) sequence\")";
  struct Case {
    const char* body;
    const char* x;
    const char* p;
    const char* want;
  };
  for (const Case& c : {
           Case{"yw", "[0.9, 0.1]", "", kInvalid},
           Case{"yw", "[1.0]", "", kInvalid},
           Case{"yw", "[{\"float\": \"nan\"}]", "",
                "Value(\"the autocorrelations must contain finite numbers only\")"},
           Case{"yw", "[]", "", "Index"},
           Case{"pacf", "[0.9, 0.1]", "", kInvalid},
           Case{"pacf", "[-1.0]", "", kInvalid},
           Case{"pacf", "[]", "", "Index"},
           Case{"fit", "[1.0, 3.0, 2.0, 5.0]", "3",
                "Value(\"the order p must be less than n - 1\")"},
           Case{"fit", "[1.0, 3.0, 2.0, 5.0]", "11", "Value(\"the order p must be at most 10\")"},
           Case{"fit", "[1.0, 3.0, 2.0, 5.0]", "0", "Value(\"the order p must be at least 1\")"},
           Case{"fit", "[1.0, 3.0, 2.0]", "1", "Value(\"the series needs at least 4 values\")"},
           Case{"fit", "[2.0, 2.0, 2.0, 2.0]", "1", "Value(\"the series must not be constant\")"},
           Case{"fit", "[1.0, 3.0, 2.0, 5.0]", "2",
                "{'phi': [-0.2232461192474357, 0.155284954198892], "
                "'phi1': -0.2232461192474357, 'sigma2': 1.9856460150293456}"},
       }) {
    const std::string body = c.body;
    const ProcedureResult r =
        body == "yw"     ? bodies::yule_walker_from_autocorrelations(val(c.x))
        : body == "pacf" ? bodies::partial_autocorrelations_from_autocorrelations(val(c.x))
                         : bodies::ar_yule_walker(val(c.x), val(c.p));
    EXPECT_EQ(shown(r), c.want) << c.body << " " << c.x << " " << c.p;
  }
  const ProcedureResult two = bodies::yule_walker_from_autocorrelations(val("[0.6, 0.2]"));
  ASSERT_TRUE(two) << shown(two);
  test::expect_numbers_near(*two, {0.75, -0.25, 0.75, 0.6}, 1e-15, "rho 0.6, 0.2");
}

// The refusals of the two recursive forecasts in their order, and the edges beside them.
TEST(RecursiveForecasts, ChecksAndEdges) {
  struct Case {
    const char* body;
    const char* x;
    const char* phi;
    const char* h;
    const char* want;
  };
  const char* kStationary =
      "Value(\"the AR part must be stationary (every root outside the unit circle)\")";
  const char* kLong = "[100.0, 102.0, 105.0, 104.0, 108.0]";
  for (const Case& c : {
           Case{"ar", "[10.0, 11.0, 12.0]", "[0.5, 0.2]", "3",
                "{'forecasts': [9.2, 8.0, 6.84], 'forecast': 6.84}"},
           Case{"ar", "[11.0, 12.0]", "[0.5, 0.2]", "1", "{'forecasts': [9.2], 'forecast': 9.2}"},
           Case{"ar", "[12.0]", "[0.5, 0.2]", "1",
                "Value(\"the series needs at least p values\")"},
           Case{"ar", "[12.0]", "[0.5]", "501", "Value(\"the horizon h must be at most 500\")"},
           Case{"ar", "[12.0, {\"float\": \"inf\"}]", "[0.5]", "1",
                "Value(\"the series must contain finite numbers only\")"},
           Case{"ar", "[12.0]", "[false]", "1",
                "Value(\"the coefficients must contain finite numbers only\")"},
           Case{"arima", "[1.0, 2.0]", "[1.2]", "1",
                "Value(\"the series needs at least p + 2 values\")"},
           Case{"arima", kLong, "[1.2]", "1", kStationary},
           Case{"arima", kLong, "[0.5, 0.6]", "1", kStationary},
           Case{"arima", kLong, "[0.5, -0.2]", "1", "{'forecasts': [110.2], 'forecast': 110.2}"},
           Case{"arima", kLong, "[0.4]", "0", "Value(\"the horizon h must be at least 1\")"},
       }) {
    const std::string body = c.body;
    const ProcedureResult r =
        body == "ar" ? bodies::ar_forecast(val(c.x), val(c.phi), val("1.0"), val(c.h))
                     : bodies::arima_p10_forecast(val(c.x), val(c.phi), val(c.h));
    EXPECT_EQ(shown(r), c.want) << c.body << " " << c.x << " " << c.phi << " " << c.h;
  }
  EXPECT_EQ(shown(bodies::ar_forecast(val("[12.0]"), val("[0.5]"), val("{\"float\": \"nan\"}"),
                                      val("1"))),
            "Value(\"the constant must be a finite number\")");
}

// The refusals of the least-squares fit in their order; exactly collinear lags end at the
// regression's own check.
TEST(ArLeastSquares, ChecksAndEdges) {
  const char* kTooFew = "Value(\"too few observations: need n - p > p + 2\")";
  const char* kCollinear = "Value(\"the regressors are collinear\")";
  struct Case {
    const char* x;
    const char* p;
    const char* want;  // an error, or the number of coefficients
  };
  const std::string x22 = "[" + [] {
    std::string s;
    for (int t = 0; t < 22; ++t) s += (t ? ", " : "") + std::to_string((t * 7) % 11) + ".0";
    return s;
  }() + "]";
  const std::string x23 = x22.substr(0, x22.size() - 1) + ", 3.0]";
  for (const Case& c : {
           Case{"[1.0, 3.0, 2.0, 5.0, 4.0]", "1", "1"},
           Case{"[1.0, 3.0, 2.0, 5.0]", "1", kTooFew},
           Case{x22.c_str(), "10", kTooFew},
           Case{x23.c_str(), "10", "10"},
           Case{"[1.0, 3.0, 2.0, 5.0, 4.0]", "0", "Value(\"the order p must be at least 1\")"},
           Case{"[1.0, 3.0, 2.0, 5.0, 4.0]", "11", "Value(\"the order p must be at most 10\")"},
           Case{"[1.0, 3.0, 2.0, 5.0, 4.0]", "1.5",
                "Value(\"the order p must be a whole number\")"},
           Case{"[1.0, {\"float\": \"nan\"}]", "1",
                "Value(\"the series must contain finite numbers only\")"},
           Case{"[5.0, 5.0, 5.0, 5.0, 5.0]", "1", kCollinear},
           Case{"[1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0]", "2", kCollinear},
       }) {
    const ProcedureResult r = bodies::ar_least_squares(val(c.x), val(c.p));
    const std::string got = r ? std::to_string(*zu::py_to_i64(*zu::py_len(*item(*r, val("\"phi\"")))))
                              : shown(r);
    EXPECT_EQ(got, c.want) << c.x << " p " << c.p;
  }
  // A straight line with p = 1: x_t = 1 + x_{t-1} exactly.
  const ProcedureResult line = bodies::ar_least_squares(val("[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]"),
                                                        val("1"));
  ASSERT_TRUE(line) << shown(line);
  test::expect_numbers_near(*line, {1.0, 1.0, 1.0, 0.0}, 1e-13, "line");
}

}  // namespace
}  // namespace ts
