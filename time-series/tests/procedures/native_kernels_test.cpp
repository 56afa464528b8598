// The native loops' shared pieces: the fast exact sum against math.fsum, bit for bit, and the
// budget charged in bulk.
#include "procedures/native_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/budget.h"
#include "runtime/math.h"
#include "test_values.h"

namespace ts {
namespace {

std::uint64_t bits(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Sums that round plainly, sums that cancel to a few ulps or to nothing, sums of zeros of both
// signs, values far apart in size and sums that sit on a half-way point.
TEST(ExactSum, SameBitsAsFsum) {
  std::mt19937_64 gen(17);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<std::vector<double>> cases = {
      {}, {0.0, -0.0}, {-0.0}, {1.0, 0x1p-53}, {1.0, 0x1p-53, 0x1p-105}, {1e308, 1e308, -1e308},
      {0.1, 0.2, 0.3, -0.6}, {1e200, 1.0, -1e200}, {1.0, 1e-200, 1e-300}};
  for (int k = 0; k < 200; ++k) {
    std::vector<double> v;
    const std::size_t n = 1 + static_cast<std::size_t>(gen() % 3000);
    for (std::size_t i = 0; i < n; ++i) v.push_back(normal(gen) * std::ldexp(1.0, k % 40 - 20));
    if (k % 3 == 1) {
      // Cancel the sum down to a few values' worth.
      const std::size_t m = v.size();
      for (std::size_t i = 0; i < m; ++i) v.push_back(-v[i] * (1.0 + 0x1p-50 * (k % 5)));
    }
    cases.push_back(v);
  }
  for (const std::vector<double>& v : cases) {
    std::vector<PyValue> items;
    for (const double x : v) items.push_back(PyValue::from_float(x));
    const ProcedureResult want = zu::math_fsum(zu::py_new_list(std::move(items)));
    const ProcedureResult got = exact_sum(v);
    ASSERT_EQ(got.ok(), want.ok()) << v.size();
    if (!want.ok()) continue;
    EXPECT_EQ(bits(got->as_float()), bits(want->as_float()))
        << v.size() << ": " << got->as_float() << " " << want->as_float();
  }
}

TEST(ChargeSteps, CountsInBulkAndStopsPastTheLimit) {
  const std::uint64_t before = zu::work_budget().steps;
  ASSERT_TRUE(charge_steps(1000).ok());
  EXPECT_EQ(zu::work_budget().steps - before, 1000u);
  zu::BudgetRun run(50);
  EXPECT_TRUE(charge_steps(50).ok());
  EXPECT_EQ(test::shown(ProcedureResult(charge_steps(1).error())), "Unsupported(\"work limit\")");
  EXPECT_TRUE(run.finish().exceeded);
}

}  // namespace
}  // namespace ts
