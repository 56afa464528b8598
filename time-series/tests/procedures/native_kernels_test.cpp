// The native loops' shared pieces: the fast exact sums and products against math.fsum, bit for
// bit, and the budget charged in bulk.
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
      {0.1, 0.2, 0.3, -0.6}, {1e200, 1.0, -1e200}, {1.0, 1e-200, 1e-300},
      // From four terms on the sums run in two lanes.
      {1.0, 0x1p-53, 0.0, 0.0, 0x1p-105}, {-0.0, -0.0, -0.0, -0.0, -0.0}, {0x1p53, 1.0, 0.0, 0.0},
      {1e308, 1e308, -1e308, 1.0}, {1e200, 1e200, -1e200, 1e200}, {1e16, 1.0, -1e16, 1.0, 1e-16}};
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
  const auto fsum_of = [](const std::vector<double>& terms) {
    std::vector<PyValue> items;
    for (const double x : terms) items.push_back(PyValue::from_float(x));
    return zu::math_fsum(zu::py_new_list(std::move(items)));
  };
  const auto expect_same_bits = [](const ProcedureResult& got, const ProcedureResult& want,
                                   std::size_t size) {
    ASSERT_EQ(got.ok(), want.ok()) << size;
    if (!want.ok()) return;
    EXPECT_EQ(bits(got->as_float()), bits(want->as_float()))
        << size << ": " << got->as_float() << " " << want->as_float();
  };
  for (const std::vector<double>& v : cases) {
    expect_same_bits(exact_sum(v), fsum_of(v), v.size());
    // The products of v with itself reversed: their own cancellations and ties.
    const std::vector<double> w(v.rbegin(), v.rend());
    std::vector<double> products;
    for (std::size_t i = 0; i < v.size(); ++i) products.push_back(v[i] * w[i]);
    expect_same_bits(exact_dot(v, w), fsum_of(products), v.size());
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
