#include <gtest/gtest.h>

#include <cstdint>

#include "../../../zu-engine/tests/num/case_table.h"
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

}  // namespace
}  // namespace ts
