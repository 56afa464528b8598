// The native loops' shared pieces: the fast exact sums and products against math.fsum, bit for
// bit, and the budget charged in bulk.
#include "procedures/native_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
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

// Every window's sum against math.fsum of the window, bit for bit: sums that need more than 64
// bits of the data's unit (read through their leading 64 bits), with a tie to even in either
// direction, a tie broken by a bit below the leading 64, negative sums, and data so small that
// the sums fall below the normal range.
TEST(WindowSums, SameBitsAsFsumOfEachWindow) {
  struct Case {
    std::vector<double> x;
    std::size_t k;
  };
  std::vector<Case> cases = {
      {{0x1p64, 0x1p11, 0x1p-10}, 2},               // 2^64 + 2^11: down to the even 2^64
      {{0x1p64, 0x1p11, 0x1p-10}, 3},               // the bit of 2^-10 lifts the tie
      {{0x1p64 + 0x1p12, 0x1p11, 0x1p-10}, 2},      // up to the even 2^64 + 2^13
      {{-0x1p64 - 0x1p12, -0x1p11, 0x1p-10}, 2},    // the same, negative
      {{-0x1p64, -0x1p11, -0x1p-10, 3.0}, 3},
      {{0x1p-1000, 0x1p-1070, 0x1p-1074, -0x1p-1001, 0x1p-1074}, 2},
      {{0x1p-1020, 0x1p-1074, 0x1p-1020, 0x1p-1073}, 3},
  };
  std::mt19937_64 gen(29);
  std::uniform_real_distribution<double> uniform(16.0, 32.0);
  for (const std::size_t k : {std::size_t{1}, std::size_t{12}, std::size_t{300}}) {
    std::vector<double> x;
    for (int i = 0; i < 1000; ++i) x.push_back(uniform(gen) * (i % 7 == 3 ? -1.0 : 1.0));
    x[500] = 0x1p-20;  // a lower unit: the long sums need more than 64 bits
    cases.push_back({x, k});
  }
  for (const Case& c : cases) {
    const Result<std::vector<double>> sums = window_sums(c.x, c.k);
    ASSERT_TRUE(sums.ok());
    ASSERT_EQ(sums->size(), c.x.size() - c.k + 1);
    for (std::size_t i = 0; i < sums->size(); ++i) {
      std::vector<PyValue> items;
      for (std::size_t j = i; j < i + c.k; ++j) items.push_back(PyValue::from_float(c.x[j]));
      const ProcedureResult want = zu::math_fsum(zu::py_new_list(std::move(items)));
      ASSERT_TRUE(want.ok());
      EXPECT_EQ(bits((*sums)[i]), bits(want->as_float()))
          << "window " << i << " of " << c.k << ": " << (*sums)[i] << " " << want->as_float();
    }
  }
}

// The integers of the fixed-point sums take the unit of the lowest set bit among the values and
// as many bits as the highest set bit and the number of terms need: none for values that are
// not finite or whose bits span too wide a range, 63-bit integers where they fit, for the sums
// or for the values alone.
TEST(FixedPointSums, UnitAndWidthFollowTheValuesBits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> x;
    std::uint64_t terms;
    bool fits;
    bool narrow;
    bool narrow_items;  // the values alone
    double unit;        // a value that is one unit
  };
  const Case cases[] = {
      {{1.0, inf}, 1, false, false, false, 0},
      {{std::nan(""), 1.0}, 1, false, false, false, 0},
      {{0.0, -0.0}, 5, true, true, true, 1.0},
      {{0x1p60, -1.0}, 1, true, true, true, 1.0},  // bits 0 to 60, a sign: 62 bits
      {{0x1p61, 1.0}, 1, true, false, false, 1.0},  // 63 bits
      {{0x1p60, 1.0, 0.0}, 2, true, false, true, 1.0},  // two terms, a bit more
      {{0x1p-1070, -0x1p-1050}, 1, true, false, false, 0x1p-1070},  // subnormal units
      {{0x1.8p-1000, 0x1p-990}, 1, true, true, true, 0x1p-1001},
      {{0x1p-1074, 1.0}, 1, false, false, false, 0},  // 1075 bits apart
  };
  for (const Case& c : cases) {
    const std::optional<FixedPointSums> fixed = FixedPointSums::for_values(c.x, c.terms);
    ASSERT_EQ(fixed.has_value(), c.fits) << c.x[0];
    if (!fixed) continue;
    EXPECT_EQ(fixed->narrow(), c.narrow) << c.x[0];
    EXPECT_EQ(fixed->narrow_items(1), c.narrow_items) << c.x[0];
    EXPECT_EQ(fixed->units(c.unit), 1) << c.x[0];
    if (c.narrow_items) EXPECT_EQ(fixed->narrow_units(-c.unit), -1) << c.x[0];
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
