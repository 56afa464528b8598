#include "procedures/autocorrelation_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers_near.h"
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

// Values that differ but whose squared deviations underflow have c_0 == 0.0.
TEST(SampleAcf, RefusesAZeroVariance) {
  for (const char* x : {"[5.0, 5.0, 5.0]", "[1e-200, 2e-200, 1e-200]"}) {
    EXPECT_EQ(shown(sample_acf(val(x), val("1"))),
              "Value(\"the series must not be constant\")") << x;
  }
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
