// Sample values of a swept input: the range around the user's value, the samples in it, and the
// evaluation order.
#include "figures/samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace zu {
namespace {

struct Spec {
  double x0 = 0;
  bool integer = false;
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<double> step;
  bool symmetric = false;
  bool log_scale = false;
  std::optional<std::vector<double>> explicit_values;
};

SweptInput input_of(const Spec& s) {
  SweptInput in;
  in.name = "x";
  in.x0 = s.x0;
  in.integer = s.integer;
  in.minimum = s.minimum;
  in.maximum = s.maximum;
  in.step = s.step;
  in.symmetric = s.symmetric;
  in.log_scale = s.log_scale;
  in.explicit_values = s.explicit_values;
  return in;
}

TEST(SweepRange, ByKindOfInput) {
  struct Case {
    Spec spec;
    double lo, hi;
  };
  const Case cases[] = {
      {{.x0 = 2}, 0.5, 3.5},
      {{.x0 = -2}, -3.5, -0.5},
      {{.x0 = 0}, -1, 1},
      {{.x0 = 3, .integer = true}, 0, 7},
      {{.x0 = -3, .integer = true}, -7, 1},
      {{.x0 = 12, .integer = true, .maximum = 15}, -8, 15},
      {{.x0 = 1, .step = 0.1}, 1 - 8 * 0.1, 1 + 8 * 0.1},
      {{.x0 = 5, .log_scale = true}, 0.5, 50},
      {{.x0 = -5, .symmetric = true, .log_scale = true}, -15, 5},  // log only above 0
      {{.x0 = 0, .symmetric = true}, -3, 3},
      // A declared minimum above the range: the range starts there, one (four) wide.
      {{.x0 = 2, .minimum = 10}, 10, 11},
      {{.x0 = 2, .integer = true, .minimum = 10}, 10, 14},
      // A NaN bound is no bound.
      {{.x0 = 2, .minimum = std::nan(""), .maximum = std::nan("")}, 0.5, 3.5},
  };
  for (const Case& c : cases) {
    const auto [lo, hi] = sweep_range(input_of(c.spec));
    EXPECT_EQ(lo, c.lo) << c.spec.x0;
    EXPECT_EQ(hi, c.hi) << c.spec.x0;
  }
}

TEST(SweepSamples, ValuesAndTheUsersOwn) {
  using V = std::vector<double>;
  struct Case {
    Spec spec;
    std::size_t n;
    V samples;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // x0 is not among the linear samples: added and sorted in.
      {{.x0 = 2}, 4, V{0.5, 1.5, 2, 2.5, 3.5}},
      {{.x0 = 0}, 3, V{-1, 0, 1}},
      {{.x0 = 3, .integer = true}, 4, V{0, 2, 3, 4, 6}},
      {{.x0 = 5, .log_scale = true}, 3, V{0.5, 5, 50}},
      {{.x0 = 1, .step = 0.1}, 6, V{1 - 3 * 0.1, 1 - 2 * 0.1, 1 - 0.1, 1, 1 + 0.1, 1 + 2 * 0.1, 1 + 3 * 0.1}},
      // Steps beyond the clamped range are left out.
      {{.x0 = 1, .maximum = 1.15, .step = 0.1}, 6, V{1 - 3 * 0.1, 1 - 2 * 0.1, 1 - 0.1, 1, 1 + 0.1}},
      // Explicit values keep their order when x0 is among them; NaN is dropped.
      {{.x0 = 3, .explicit_values = V{5, nan, 1, 3}}, 9, V{5, 1, 3}},
      {{.x0 = 2, .explicit_values = V{5, nan, 1, 3}}, 9, V{1, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sweep_samples(input_of(c.spec), c.n), c.samples) << c.spec.x0;
  }
}

TEST(SweepSamples, ACloseValueStandsForTheUsersOwn) {
  // 1/3 is not exactly among the samples 0..2/3.., but within the closeness of x0.
  const double x0 = 1.0 / 3.0;
  SweptInput in = input_of({.x0 = x0, .explicit_values = std::vector<double>{0.1, x0 * (1 + 1e-13)}});
  EXPECT_EQ(sweep_samples(in, 3).size(), 2u);
  in.explicit_values = std::vector<double>{0.1, x0 * (1 + 1e-11)};
  EXPECT_EQ(sweep_samples(in, 3).size(), 3u);
}

TEST(SweepSamples, AtMost64ExplicitValues) {
  std::vector<double> many;
  for (int i = 0; i < 100; ++i) many.push_back(i);
  const std::vector<double> samples = sweep_samples(input_of({.x0 = 3, .explicit_values = many}), 9);
  ASSERT_EQ(samples.size(), 64u);
  EXPECT_EQ(samples.back(), 63);
}

TEST(SweepSamples, HugeIntegerRangeStaysNearTheCount) {
  const std::vector<double> samples =
      sweep_samples(input_of({.x0 = 1e15, .integer = true, .minimum = 0}), 9);
  EXPECT_LE(samples.size(), 11u);
  EXPECT_EQ(samples.front(), 1e15 - 20);
}

TEST(BisectionOrder, EndsThenMidpointsLevelByLevel) {
  using I = std::vector<std::size_t>;
  EXPECT_EQ(bisection_order(0), I{});
  EXPECT_EQ(bisection_order(1), I{0});
  EXPECT_EQ(bisection_order(2), (I{0, 1}));
  EXPECT_EQ(bisection_order(3), (I{0, 2, 1}));
  EXPECT_EQ(bisection_order(5), (I{0, 4, 2, 1, 3}));
  EXPECT_EQ(bisection_order(9), (I{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  // Every index exactly once for an awkward length.
  I order = bisection_order(41);
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(order.size(), 41u);
}

}  // namespace
}  // namespace zu
