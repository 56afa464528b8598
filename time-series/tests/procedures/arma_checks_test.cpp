#include "procedures/arma_checks.h"

#include <gtest/gtest.h>

#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

// Roots on the unit circle count as not outside it.
TEST(LagPolyStationary, StepDownReflectionCoefficients) {
  struct Case {
    const char* coeffs;
    const char* want;
  };
  for (const Case& c : {
           Case{"[]", "True"},
           Case{"[0.5]", "True"},
           Case{"[1.0]", "False"},
           Case{"[-1.0]", "False"},
           Case{"[1.5]", "False"},
           Case{"[0.5, 0.5]", "False"},   // unit root at z = 1: reflections 0.5, then 1.0
           Case{"[0.5, 0.3]", "True"},    // 0.3, then 5/7
           Case{"[1.2, -0.5]", "True"},   // -0.5, then 0.8
           Case{"[0.5, 0.6]", "False"},
           Case{"[0.5, -0.2]", "True"},
           Case{"[1.8, -0.81]", "True"},  // double root at 1/0.9
           Case{"[0.0, 0.0, 0.9]", "True"},
           Case{"[0.0, 0.0, 1.0]", "False"},
           Case{"[0.5, 0.0]", "True"},    // a zero last coefficient only lowers the order
           Case{"[2, -1]", "False"},      // Ints are read as numbers: double unit root
           Case{"{\"tuple\": [0.5]}", "True"},
           Case{"[0.2, {\"float\": \"nan\"}]", "False"},
           Case{"[\"a\"]", "Type(\"unsupported operand for abs\")"},
       }) {
    EXPECT_EQ(shown(lag_poly_stationary(val(c.coeffs))), c.want) << c.coeffs;
  }
}

TEST(CheckArma, TrimsTrailingZerosAndTestsBothParts) {
  struct Case {
    const char* phi;
    const char* theta;
    const char* invertible;
    const char* want;
  };
  const char* kAr = "Value(\"the AR part must be stationary (every root outside the unit circle)\")";
  const char* kMa = "Value(\"the MA part must be invertible (every root outside the unit circle)\")";
  for (const Case& c : {
           Case{"[]", "[]", "false", "([], [])"},
           Case{"[0.5, 0.0]", "[0.0, -0.0]", "false", "([0.5], [])"},
           Case{"[1, 0]", "[]", "false", kAr},
           Case{"[0, 0.5]", "[2]", "false", "([0.0, 0.5], [2.0])"},
           Case{"[]", "[2.0]", "false", "([], [2.0])"},
           Case{"[]", "[2.0]", "true", kMa},   // root -0.5 inside the circle
           Case{"[]", "[1.0]", "true", kMa},   // root -1 on the circle
           Case{"[]", "[-0.5]", "true", "([], [-0.5])"},
           Case{"[0.5]", "[0.4, 0.0]", "true", "([0.5], [0.4])"},
           Case{"[1.5]", "[2.0]", "true", kAr},  // the AR part is tested first
           Case{"[true]", "[]", "false",
                "Value(\"the AR coefficients must contain finite numbers only\")"},
           // Both finiteness checks come before the stationarity test.
           Case{"[1.5]", "[{\"float\": \"inf\"}]", "false",
                "Value(\"the MA coefficients must contain finite numbers only\")"},
       }) {
    EXPECT_EQ(shown(check_arma(val(c.phi), val(c.theta), val(c.invertible))), c.want)
        << c.phi << " " << c.theta << " " << c.invertible;
  }
}

}  // namespace
}  // namespace ts
