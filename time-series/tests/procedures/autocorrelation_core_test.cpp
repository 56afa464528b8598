#include "procedures/autocorrelation_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numbers_near.h"
#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::expect_numbers_near;
using test::shown;
using test::val;

constexpr const char* kEight = "[4.0, 6.0, 5.0, 8.0, 7.0, 9.0, 8.0, 10.0]";

// Autocovariances with divisor n about the series mean; values that are exact in binary are
// compared exactly through their repr.
TEST(SampleAcov, DivisorNAtEveryLag) {
  struct Case {
    const char* x;
    const char* k;
    const char* xbar;
    const char* want;
  };
  for (const Case& c : {
           Case{kEight, "0", "null", "3.609375"},             // 231/64
           Case{kEight, "2", "null", "1.60546875"},           // 411/256
           Case{kEight, "2", "7.125", "1.60546875"},          // the mean given
           Case{kEight, "2", "0.0", "40.125"},                // a given 0.0 is used, not replaced
           Case{kEight, "8", "null", "0.0"},                  // no terms beyond the series
           Case{kEight, "9", "null", "0.0"},
           Case{"[3.0, 3.0, 3.0]", "1", "null", "0.0"},
           Case{kEight, "2.0", "null", "Type(\"an integer is required\")"},
           // A negative lag runs the sum off the end of the series.
           Case{kEight, "-1", "null", "Index"},
       }) {
    EXPECT_EQ(shown(sample_acov(val(c.x), val(c.k), val(c.xbar))), c.want) << c.x << " " << c.k;
  }
}

TEST(SampleAcf, AutocorrelationsAboutOneMean) {
  const ProcedureResult r = sample_acf(val(kEight), val("3"));
  ASSERT_TRUE(r) << shown(r);
  expect_numbers_near(*r, {1.0, 503.0 / 1848, 137.0 / 308, -395.0 / 1848}, 2e-15, "r");
  EXPECT_EQ(shown(item(*r, 0)), "1.0");
  EXPECT_EQ(shown(sample_acf(val(kEight), val("0"))), "[1.0]");
}

// Equal values have no autocorrelation; values that differ by tiny amounts do, though the squares
// of their deviations underflow.
TEST(SampleAcf, RefusesAZeroVariance) {
  EXPECT_EQ(shown(sample_acf(val("[5.0, 5.0, 5.0]"), val("1"))),
            "Value(\"the series must not be constant\")");
  EXPECT_EQ(shown(sample_acf(val("[1e-200, 2e-200, 1e-200]"), val("1"))),
            "[1.0, -0.6666666666666669]");
}

std::vector<double> ar1_series(std::size_t n, double phi, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> e(0.0, 1.0);
  std::vector<double> x;
  double v = 0.0;
  for (std::size_t t = 0; t < n; ++t) x.push_back(v = phi * v + e(gen));
  return x;
}

PyValue float_list(const std::vector<double>& x) {
  std::vector<PyValue> items;
  for (const double v : x) items.push_back(PyValue::from_float(v));
  return zu::py_new_list(std::move(items));
}

std::vector<double> doubles(const PyValue& list) {
  const std::vector<PyValue> items = zu::py_to_vec(list).value();
  std::vector<double> out;
  for (const PyValue& v : items) out.push_back(zu::py_to_float(v).value());
  return out;
}

// A long series against the straightforward sums in long double, at every lag up to 300.
TEST(SampleAcf, LongSeriesAgainstStraightforwardSums) {
  const std::vector<double> x = ar1_series(3000, 0.6, 5);
  long double mean = 0;
  for (const double v : x) mean += v;
  mean /= x.size();
  const auto c = [&](std::size_t k) {
    long double s = 0;
    for (std::size_t t = 0; t + k < x.size(); ++t) s += (x[t] - mean) * (x[t + k] - mean);
    return s / x.size();
  };
  const ProcedureResult r = sample_acf(float_list(x), lit(300));
  ASSERT_TRUE(r) << shown(r);
  const std::vector<double> got = doubles(*r);
  ASSERT_EQ(got.size(), 301u);
  const long double c0 = c(0);
  for (std::size_t k = 0; k <= 300; ++k) {
    const double want = static_cast<double>(c(k) / c0);
    EXPECT_NEAR(got[k], want, 1e-13) << k;
  }
}

// The series times any power of ten from 1e-150 to 1e150 has the same autocorrelations within
// 1e-9 relative, and its autocovariances scale with the square of the factor.
TEST(SampleAcf, FreeOfTheSeriesScale) {
  const std::vector<double> x = ar1_series(2000, 0.8, 9);
  const std::vector<double> base = doubles(*sample_acf(float_list(x), lit(50)));
  const double acov = zu::py_to_float(*sample_acov(float_list(x), lit(7), none())).value();
  for (int p = -150; p <= 150; p += 25) {
    const double factor = std::pow(10.0L, p);
    std::vector<double> scaled;
    for (const double v : x) scaled.push_back(v * factor);
    const ProcedureResult r = sample_acf(float_list(scaled), lit(50));
    ASSERT_TRUE(r) << p << ": " << shown(r);
    const std::vector<double> got = doubles(*r);
    for (std::size_t k = 0; k < base.size(); ++k) {
      EXPECT_NEAR(got[k], base[k], 1e-9 * std::fabs(base[k])) << p << " lag " << k;
    }
    const double c = zu::py_to_float(*sample_acov(float_list(scaled), lit(7), none())).value();
    EXPECT_NEAR(c / (factor * factor), acov, 1e-9 * std::fabs(acov)) << p;
  }
}

// The lagged sums count their work: a long series at a long lag stops at a small budget.
TEST(SampleAcf, WorkLimitStopsALongSeries) {
  const PyValue x = float_list(ar1_series(10000, 0.5, 2));
  zu::BudgetRun run(100000);
  EXPECT_EQ(shown(sample_acf(x, lit(1000))), "Unsupported(\"work limit\")");
  EXPECT_TRUE(run.finish().exceeded);
}

TEST(DurbinLevinson, CoefficientsPartialsAndVarianceRatio) {
  struct Case {
    const char* rho;
    const char* p;
    std::vector<double> want;  // phi..., pacf..., v
  };
  for (const Case& c : {
           Case{"[1.0, 0.6, 0.2]", "2", {0.75, -0.25, 0.6, -0.25, 0.6}},
           Case{"[1.0, 0.5]", "1", {0.5, 0.5, 0.75}},
           Case{"[1.0, 0.6, 0.3, 0.1]",
                "3",
                {132.0 / 203, -3.0 / 58, -13.0 / 203, 0.6, -3.0 / 32, -13.0 / 203, 513.0 / 812}},
       }) {
    const ProcedureResult r = durbin_levinson(val(c.rho), val(c.p));
    ASSERT_TRUE(r) << c.rho << ": " << shown(r);
    expect_numbers_near(*r, c.want, 2e-15, c.rho);
  }
}

TEST(DurbinLevinson, EdgesAndRefusals) {
  struct Case {
    const char* rho;
    const char* p;
    const char* want;
  };
  const char* kInvalid =
      "Value(\"the autocorrelations are not a valid (positive definite) sequence\")";
  for (const Case& c : {
           Case{"[1.0]", "0", "([], [], 1.0)"},
           Case{"[]", "0", "([], [], 1.0)"},
           Case{"[1.0, 1.0]", "1", kInvalid},
           Case{"[1.0, -1.0]", "1", kInvalid},
           Case{"[1.0, 0.9, 0.1]", "2", kInvalid},  // phi_22 = -0.71 / 0.19
           Case{"[1.0, {\"float\": \"nan\"}]", "1", kInvalid},
           Case{"[1.0, 0.6, 0.2]", "2.0", "Type(\"an integer is required\")"},
           Case{"[1.0, 0.6]", "2", "Index"},
       }) {
    EXPECT_EQ(shown(durbin_levinson(val(c.rho), val(c.p))), c.want) << c.rho << " " << c.p;
  }
}

}  // namespace
}  // namespace ts
