// The Autocorrelation capabilities: reference outputs through the dispatcher, the worked examples
// exactly, the order of the checks and their messages, and the chi-square tail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../../zu-engine/tests/num/case_table.h"
#include "numbers_near.h"
#include "pack_call.h"
#include "procedures/autocorrelation_core.h"
#include "procedures/bodies.h"
#include "test_values.h"

namespace ts {
namespace {

using test::arg_map;
using test::describe;
using test::integer;
using test::shown;
using test::val;
using test::vector;

// Against statsmodels' acovf, acf, pacf (ldb), acf's Bartlett band and acorr_ljungbox
// (ar_statsmodels.tsv, written by gen_ar_statsmodels.py, which lists the departures).
TEST(AutocorrelationCapabilities, AgreeWithReferenceOutputs) {
  test::expect_reference_rows("procedures/ar_statsmodels.tsv",
                              {"sample_autocovariance", "sample_autocorrelation",
                               "sample_partial_autocorrelation", "bartlett_standard_error",
                               "box_pierce_test", "ljung_box_test"});
}

// The portmanteau worked examples exactly; model_df absent is model_df 0, and each key replays
// with its own statistic.
TEST(PortmanteauTests, WorkedExamplesThroughTheDispatcher) {
  const std::vector<double> x = {4, 6, 5, 8, 7, 9, 8, 10, 9, 12, 11, 13};
  struct Case {
    const char* key;
    zu::ArgMap args;
    const char* want;
  };
  const char* kLjung =
      "outputs {q: 9.319101598068064, p_value: 0.0253357684996, df: 3} residual 0";
  for (const Case& c : {
           Case{"ljung_box_test", arg_map({{"x", vector(x)}, {"h", integer(3)}}), kLjung},
           Case{"ljung_box_test",
                arg_map({{"x", vector(x)}, {"h", integer(3)}, {"model_df", integer(0)}}), kLjung},
           Case{"box_pierce_test", arg_map({{"x", vector(x)}, {"h", integer(3)}}),
                "outputs {q: 6.94389606619248, p_value: 0.0737076577117, df: 3} residual 0"},
           Case{"ljung_box_test",
                arg_map({{"x", vector(x)}, {"h", integer(3)}, {"model_df", integer(2)}}),
                "outputs {q: 9.319101598068064, p_value: 0.00226777158966, df: 1} residual 0"},
       }) {
    zu::NativeOutcome out;
    time_series_model().native(out, c.key, c.args);
    EXPECT_EQ(describe(out), c.want) << c.key;
  }
}

// Refusals in the order the checks run, and the accepted edges next to them.
TEST(AutocorrelationBodies, ChecksAndEdges) {
  struct Case {
    const char* body;
    const char* x;
    const char* k;
    const char* want;
  };
  const char* kEight = "[4.0, 6.0, 5.0, 8.0, 7.0, 9.0, 8.0, 10.0]";
  const char* kTen = "[4.0, 6.0, 5.0, 8.0, 7.0, 9.0, 8.0, 10.0, 9.0, 12.0]";
  const char* kConstant = "Value(\"the series must not be constant\")";
  for (const Case& c : {
           Case{"acov", kEight, "2", "{'acov': 1.60546875, 'gamma0': 3.609375}"},
           Case{"acov", kEight, "0", "{'acov': 3.609375, 'gamma0': 3.609375}"},
           Case{"acov", "[5, 5, 5]", "1", "{'acov': 0.0, 'gamma0': 0.0}"},
           Case{"acov", kEight, "8", "Value(\"the lag k must be at most 7\")"},
           Case{"acov", kEight, "2.5", "Value(\"the lag k must be a whole number\")"},
           Case{"acov", kEight, "-1", "Value(\"the lag k must be at least 0\")"},
           Case{"acov", "[3.0]", "0", "Value(\"the series needs at least 2 values\")"},
           Case{"acov", "[1.0, true]", "0",
                "Value(\"the series must contain finite numbers only\")"},
           Case{"acf", "[1, 2, 3]", "2", "{'acf': -0.5, 'acf_list': [0.0, -0.5]}"},
           Case{"acf", "[1, 2, 3]", "9", "Value(\"the lag k must be at most 2\")"},
           Case{"acf", kEight, "0", "Value(\"the lag k must be at least 1\")"},
           Case{"acf", kEight, "3.0",
                "{'acf': -0.21374458874458874, 'acf_list': [0.2721861471861472, "
                "0.4448051948051948, -0.21374458874458874]}"},
           Case{"acf", "[1, 2]", "1", "Value(\"the series needs at least 3 values\")"},
           Case{"acf", "[4, 4, 4]", "9", kConstant},
           // Tiny values are scaled before their products are formed.
           Case{"acf", "[1e-200, 2e-200, 1e-200]", "1",
                "{'acf': -0.6666666666666669, 'acf_list': [-0.6666666666666669]}"},
           Case{"acf", "[1.0, {\"float\": \"nan\"}, 2.0]", "1",
                "Value(\"the series must contain finite numbers only\")"},
           Case{"pacf", "[1.0, 3.0, 2.0, 5.0]", "1",
                "{'pacf': -0.2642857142857143, 'pacf_list': [-0.2642857142857143]}"},
           Case{"pacf", "[1.0, 3.0, 2.0, 5.0]", "2",
                "Value(\"the lag k must be less than 2 (half the number of values, rounded "
                "down)\")"},
           // An odd n: k = 2 is below n/2 = 2.5 but not below n // 2, and the message says so.
           Case{"pacf", "[1.0, 3.0, 2.0, 5.0, 4.0]", "2",
                "Value(\"the lag k must be less than 2 (half the number of values, rounded "
                "down)\")"},
           Case{"pacf", kTen, "5",
                "Value(\"the lag k must be less than 5 (half the number of values, rounded "
                "down)\")"},
           Case{"pacf", kTen, "0", "Value(\"the lag k must be at least 1\")"},
           Case{"pacf", "[1, 2, 3]", "1", "Value(\"the series needs at least 4 values\")"},
           Case{"pacf", "[2, 2, 2, 2]", "1", kConstant},
           Case{"se", kTen, "0", "Value(\"the lag k must be at least 1\")"},
           Case{"se", "[4, 4, 4]", "1", kConstant},
       }) {
    const std::string body = c.body;
    const PyValue x = val(c.x);
    const PyValue k = val(c.k);
    const ProcedureResult r = body == "acov"   ? bodies::sample_autocovariance(x, k)
                              : body == "acf"  ? bodies::sample_autocorrelation(x, k)
                              : body == "pacf" ? bodies::sample_partial_autocorrelation(x, k)
                                               : bodies::bartlett_standard_error(x, k);
    EXPECT_EQ(shown(r), c.want) << c.body << " " << c.x << " " << c.k;
  }
}

// se_1 = sqrt(1 / n) as the runtime computes it; later lags add the earlier r_j^2; the
// reported acf is the same r_k as sample_autocorrelation's.
TEST(BartlettStandardError, LagOneAndTheWorkedExample) {
  const PyValue x = val("[4.0, 6.0, 5.0, 8.0, 7.0, 9.0, 8.0, 10.0, 9.0, 12.0]");
  EXPECT_EQ(shown(bodies::bartlett_standard_error(x, val("1"))),
            "{'se': 0.31622776601683794, 'half_width_95': 0.6197950323045616, "
            "'acf': 0.3596899224806201}");
  const ProcedureResult r = bodies::bartlett_standard_error(x, val("3"));
  ASSERT_TRUE(r) << shown(r);
  const double r1 = 232.0 / 645, r2 = 103.0 / 215;
  const double se = std::sqrt((1 + 2 * (r1 * r1 + r2 * r2)) / 10);
  test::expect_numbers_near(*r, {se, 1.959963984540054 * se, -53.0 / 1290}, 1e-15, "k = 3");
}

// The portmanteau core's own checks: the lag bound n - 1, h against model_df, and Ljung-Box
// never below Box-Pierce on the same data.
TEST(PortmanteauCore, ChecksAndStatistics) {
  const PyValue x = val("[4, 6, 5, 8, 7, 9, 8, 10, 9, 12, 11, 13]");
  struct Case {
    const char* h;
    const char* model_df;
    const char* want;  // the error, or the df of a result
  };
  for (const Case& c : {
           Case{"11", "0", "11"},
           Case{"12", "0", "Value(\"the number of lags h must be at most 11\")"},
           Case{"0", "0", "Value(\"the number of lags h must be at least 1\")"},
           Case{"2.5", "0", "Value(\"the number of lags h must be a whole number\")"},
           Case{"3", "3",
                "Value(\"the number of lags h must exceed the fitted-model degrees of "
                "freedom\")"},
           Case{"3", "-1", "Value(\"the fitted-model degrees of freedom must be at least 0\")"},
           Case{"3", "0.5",
                "Value(\"the fitted-model degrees of freedom must be a whole number\")"},
           Case{"4", "3", "1"},
       }) {
    const ProcedureResult lb = portmanteau_core(x, val(c.h), val("true"), val(c.model_df));
    const ProcedureResult bp = portmanteau_core(x, val(c.h), val("false"), val(c.model_df));
    if (!lb) {
      EXPECT_EQ(shown(lb), c.want) << c.h << " " << c.model_df;
      EXPECT_EQ(shown(bp), c.want) << c.h << " " << c.model_df;
      continue;
    }
    ASSERT_TRUE(bp) << shown(bp);
    EXPECT_EQ(shown(item(*lb, val("\"df\""))), c.want);
    EXPECT_EQ(shown(item(*bp, val("\"df\""))), c.want);
    EXPECT_GE(*zu::py_to_float(*item(*lb, val("\"q\""))),
              *zu::py_to_float(*item(*bp, val("\"q\""))));
  }
  EXPECT_EQ(shown(portmanteau_core(val("[1, 2]"), val("1"), val("true"), val("0"))),
            "Value(\"the series needs at least 3 values\")");
}

// Against mpmath (40 digits) on both branches of the incomplete gamma function
// (chi2_sf_mpmath.tsv, written by gen_chi2_sf_mpmath.py).
TEST(Chi2Sf, AgreesWithMpmath) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table("procedures/chi2_sf_mpmath.tsv")) {
    ASSERT_EQ(row.size(), 5u);
    const ProcedureResult r = chi2_sf(val(row[0]), val(row[1]));
    ASSERT_TRUE(r) << row[0] << " " << row[1] << ": " << shown(r);
    const double got = *zu::py_to_float(*r);
    const double want = zu::test::table_double(row[2]);
    const double tol = zu::test::table_double(row[3]);
    if (tol == 0) {
      EXPECT_EQ(got, want) << row[0] << " " << row[1];
    } else {
      EXPECT_LE(std::fabs(got - want), tol * want) << row[0] << " " << row[1] << ": " << got;
    }
  }
}

}  // namespace
}  // namespace ts
