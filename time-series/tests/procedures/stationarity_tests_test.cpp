// The Stationarity tests capabilities: reference outputs through the dispatcher, the order of the
// checks and their messages, and the refusal of a series that its regression fits exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pack_call.h"
#include "procedures/bodies.h"
#include "procedures/stationarity_tests_core.h"
#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

constexpr const char* kExactTrend =
    "Value(\"the series is an exact trend (its regression leaves no residual beyond rounding), "
    "so the test is undefined\")";

// Against statsmodels' adfuller regression (fixed lag) and kpss (fixed lags)
// (ar_statsmodels.tsv, written by gen_ar_statsmodels.py, which lists the departures).
TEST(StationarityTestCapabilities, AgreeWithReferenceOutputs) {
  test::expect_reference_rows("procedures/ar_statsmodels.tsv",
                              {"dickey_fuller_test", "augmented_dickey_fuller_test", "kpss_test"});
}

// The Dickey-Fuller worked example through the dispatcher, with regression absent and given.
TEST(DickeyFullerTest, WorkedExampleThroughTheDispatcher) {
  const std::vector<double> x = {10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4, 12.0, 12.9};
  for (const zu::ArgMap& args :
       {test::arg_map({{"x", test::vector(x)}}),
        test::arg_map({{"x", test::vector(x)}, {"regression", test::text_input("c")}})}) {
    zu::NativeOutcome out;
    time_series_model().native(out, "dickey_fuller_test", args);
    // The exact values of the doubles' regression are tau = -0.92785785055171025, gamma =
    // -0.26958525345622199 and se = 0.29054585602301567.
    EXPECT_EQ(test::describe(out),
              "outputs {tau: -0.9278578505517104, gamma: -0.269585253456222, "
              "se: 0.2905458560230156, nobs: 9} residual 0");
  }
}

// df_core's checks in their order, its edges, and the exact-trend refusal: an exactly linear
// series of integers used to divide by a zero standard error, and a linear series of decimals
// gave a statistic made of rounding noise.
TEST(DfCore, ChecksEdgesAndExactTrends) {
  struct Case {
    const char* x;
    const char* p;
    const char* regression;
    const char* want;  // an error, or the nobs of a result
  };
  const char* kEight = "[10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4]";
  for (const Case& c : {
           Case{"[3, 3, 3, 3, 3, 3, 3, 3]", "0", "\"c\"",
                "Value(\"the series must not be constant\")"},
           Case{"[3, 3, 3, 3, 3, 3, 3, 3]", "0", "\"x\"",
                "Value(\"the regression must be n, c or ct\")"},
           Case{kEight, "0", "\"C\"", "Value(\"the regression must be n, c or ct\")"},
           Case{kEight, "0", "\"t\"", "Value(\"the regression must be n, c or ct\")"},
           Case{kEight, "0", "\"\"", "7"},
           Case{kEight, "0", "null", "7"},
           Case{kEight, "13", "\"c\"",
                "Value(\"the number of lagged differences must be at most 12\")"},
           Case{kEight, "0.5", "\"c\"",
                "Value(\"the number of lagged differences must be a whole number\")"},
           Case{kEight, "6", "\"c\"",
                "Value(\"too many lags for the series length (p <= n/2 - deterministic terms "
                "- 1)\")"},
           Case{kEight, "2", "\"c\"", "5"},
           Case{kEight, "3", "\"n\"", "Value(\"the series is too short for this regression\")"},
           Case{"[1, 1, 1, 1, 1, 1, 1, 2]", "0", "\"c\"",
                "Value(\"the regressors are collinear\")"},
           Case{"[1.0, {\"float\": \"inf\"}]", "0", "\"c\"",
                "Value(\"the series must contain finite numbers only\")"},
           // Exact trends: integers, decimals (whose differences are only nearly equal), a
           // level far from 0, and a geometric series that the regression without terms fits
           // exactly. With a trend term the lagged level of a line is a line in t itself.
           Case{"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]", "0", "\"c\"", kExactTrend},
           Case{"[0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]", "0", "\"c\"", kExactTrend},
           Case{"[100.1, 100.2, 100.3, 100.4, 100.5, 100.6, 100.7, 100.8]", "0", "\"c\"",
                kExactTrend},
           Case{"[0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]", "0", "\"ct\"",
                "Value(\"the regressors are collinear\")"},
           Case{"[1, 2, 4, 8, 16, 32, 64, 128]", "0", "\"n\"", kExactTrend},
           // A trend with small but real deviations keeps its statistic.
           Case{"[0.1, 0.2000001, 0.3, 0.4000001, 0.5, 0.6000001, 0.7, 0.8000001, 0.9, "
                "1.0000001]",
                "0", "\"c\"", "9"},
       }) {
    const ProcedureResult r = df_core(val(c.x), val(c.p), val(c.regression), val("false"));
    const std::string got = r ? shown(item(*r, val("\"nobs\""))) : shown(r);
    EXPECT_EQ(got, c.want) << c.x << " p " << c.p << " " << c.regression;
  }
}

// The augmented test without lagged differences is the plain test.
TEST(DickeyFullerBodies, NoLagsIsThePlainTest) {
  const PyValue x = val("[5.0, 4.1, 4.6, 3.8, 4.4, 4.0, 4.7, 4.2, 4.5, 3.9, 4.3, 4.1]");
  for (const char* regression : {"\"c\"", "\"ct\"", "\"n\""}) {
    EXPECT_EQ(shown(bodies::augmented_dickey_fuller_test(x, val("0"), val(regression))),
              shown(bodies::dickey_fuller_test(x, val(regression))))
        << regression;
  }
}

// The counted operations, which the figure builder's budgets rest on. Dickey-Fuller on ten
// values with a constant: the series scaled (a comparison and a division per value, 20), the
// bounds of p (2), max() and min() (18), the lag test (3), 1 <= k and the deviations (1 + 11),
// the differences (9), per row the joined lists and 1 <= k (18), rows <= columns (1), the
// solve of 9 rows by 2 columns (249), the squared residuals (9), the exact-fit test (11 + 10 +
// 2), and the divisor, s2, s2 * d and tau (4). KPSS on eight values with two lags: the series
// scaled (16), its count and max() and min() (1 + 14), the bound of the lags and n <= nlags
// (2), the deviations (9), the partial sums (24), eta (2), the squared residuals and the
// exact-fit test (8 + 9 + 8 + 2), per lag its weight, its products and 2 w g (3 + 7 + 3,
// 3 + 6 + 3), then lrv, its test, the statistic and the scale back (6).
TEST(StationarityCores, WorkSteps) {
  const auto steps_of = [](const ProcedureResult& r, std::uint64_t before) {
    EXPECT_TRUE(r) << shown(r);
    return zu::work_budget().steps - before;
  };
  std::uint64_t before = zu::work_budget().steps;
  EXPECT_EQ(steps_of(df_core(val("[10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4, 12.0, 12.9]"),
                             val("0"), val("\"c\""), val("false")),
                     before),
            368u);
  before = zu::work_budget().steps;
  EXPECT_EQ(steps_of(kpss_core(val("[10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4]"), val("2"),
                               val("\"c\""), val("false")),
                     before),
            126u);
}

TEST(KpssCore, ChecksEdgesAndExactTrends) {
  struct Case {
    const char* x;
    const char* nlags;
    const char* regression;
    const char* want;  // an error, or the long-run variance
  };
  const char* kEight = "[10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4]";
  for (const Case& c : {
           Case{kEight, "7", "\"c\"", "0.6511523437500002"},
           Case{kEight, "8", "\"c\"", "Value(\"the number of lags must be less than n\")"},
           Case{kEight, "0", "\"n\"",
                "Value(\"the KPSS regression must be c (level) or ct (trend)\")"},
           Case{kEight, "0", "\"\"", "0.47359375000000026"},
           Case{kEight, "0", "null", "0.47359375000000026"},
           Case{kEight, "-1", "\"c\"", "Value(\"the number of lags must be at least 0\")"},
           Case{"[1.0, 2.0, 3.0]", "0", "\"c\"", "Value(\"the series needs at least 4 values\")"},
           Case{"[2.0, 2.0, 2.0, 2.0]", "0", "\"c\"",
                "Value(\"the series must not be constant\")"},
           // A line is no level: "c" measures the trend; "ct" would test rounding noise.
           Case{"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]", "1", "\"c\"", "14.025"},
           Case{"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]", "1", "\"ct\"", kExactTrend},
           Case{"[0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]", "2", "\"ct\"", kExactTrend},
       }) {
    const ProcedureResult r = kpss_core(val(c.x), val(c.nlags), val(c.regression), val("false"));
    const std::string got = r ? shown(item(*r, val("\"long_run_variance\""))) : shown(r);
    EXPECT_EQ(got, c.want) << c.x << " nlags " << c.nlags << " " << c.regression;
  }
}

}  // namespace
}  // namespace ts
