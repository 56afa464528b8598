#include <gtest/gtest.h>

#include <string>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::number;
using test::vector;

// The bracket of t0, the two formulas and the refusals in the order the checks run.
TEST(Interpolation, Cases) {
  test::expect_body_cases({
      {"linear_interpolation", "[[1, 2, 3, 4], [10, 14, 13, 18], 2.5]", "{'value': 13.5}"},
      // 120 sqrt(1.25) = 134.164078649987..., rounded to 12 significant digits.
      {"exponential_interpolation", "[[1, 2, 3, 4], [100, 120, 150, 170], 2.5]",
       "{'value': 134.16407865}"},
      // At the ends and at an inner time: the observed value (the interval right of an inner
      // time with weight 0; the last interval with weight 1).
      {"linear_interpolation", "[[1.0, 2.0, 3.0, 4.0], [10.0, 14.0, 13.0, 18.0], 1]",
       "{'value': 10.0}"},
      {"linear_interpolation", "[[1.0, 2.0, 3.0, 4.0], [10.0, 14.0, 13.0, 18.0], 3.0]",
       "{'value': 13.0}"},
      {"linear_interpolation", "[[1.0, 2.0, 3.0, 4.0], [10.0, 14.0, 13.0, 18.0], 4.0]",
       "{'value': 18.0}"},
      {"exponential_interpolation", "[[1.0, 2.0, 3.0], [0.1, 0.7, 0.3], 2.0]", "{'value': 0.7}"},
      {"exponential_interpolation", "[[1.0, 2.0, 3.0], [0.1, 0.7, 0.3], 3.0]", "{'value': 0.3}"},
      // Two observations, uneven times; zero and negative values are fine for the linear body.
      {"linear_interpolation", "[[0.0, 8.0], [-4.0, 0.0], 6.0]", "{'value': -1.0}"},
      {"exponential_interpolation", "[[0.0, 8.0], [2.0, 32.0], 6.0]", "{'value': 16.0}"},

      {"linear_interpolation", "[[1.0, 2.0, 2.0, 3.0], [1.0, 2.0, 3.0, 4.0], 2.5]",
       "Value(\"the times must be strictly increasing\")"},
      {"linear_interpolation", "[[3.0, 2.0, 1.0], [1.0, 2.0, 3.0], 2.5]",
       "Value(\"the times must be strictly increasing\")"},
      {"linear_interpolation", "[[1.0, 2.0, 3.0], [1.0, 2.0, 3.0], 0.999]",
       "Value(\"t0 must lie between the first and last time (no extrapolation)\")"},
      {"linear_interpolation", "[[1.0, 2.0, 3.0], [1.0, 2.0, 3.0], 3.001]",
       "Value(\"t0 must lie between the first and last time (no extrapolation)\")"},
      {"linear_interpolation", "[[1.0, 2.0, 3.0], [1.0, 2.0, 3.0], {\"float\": \"nan\"}]",
       "Value(\"the time t0 must be a finite number\")"},
      // Lengths before order, the count after the lengths.
      {"linear_interpolation", "[[3.0, 2.0, 1.0], [1.0, 2.0], 2.5]",
       "Value(\"the times and the values must have the same length\")"},
      {"linear_interpolation", "[[1.0], [1.0], 1.0]",
       "Value(\"the times needs at least 2 values\")"},
      {"exponential_interpolation", "[[1.0, {\"float\": \"inf\"}], [1.0, 2.0], 1.0]",
       "Value(\"the times must contain finite numbers only\")"},
      {"exponential_interpolation", "[[1.0, 2.0], [1.0, true], 1.0]",
       "Value(\"the values must contain finite numbers only\")"},
      // The values' sign is checked only after the core: the range refusal comes first.
      {"exponential_interpolation", "[[1.0, 2.0, 3.0], [4.0, 0.0, 2.0], 2.5]",
       "Value(\"the values must contain positive values only\")"},
      {"exponential_interpolation", "[[1.0, 2.0, 3.0], [4.0, 0.0, 2.0], 5.0]",
       "Value(\"t0 must lie between the first and last time (no extrapolation)\")"},
      // A value about t0 below the normal range: its ratio would overflow (refused as too large)
      // or vanish (an answer of 0 where 120 (5e-324 / 120)^0.5 is about 2.4e-160). A value
      // outside the interval does not enter.
      {"exponential_interpolation", "[[1, 2, 3, 4], [100, 5e-324, 150, 170], 2.5]",
       "Value(\"the values must not contain values too small to compute with (nearer to 0 than "
       "about 2.2e-308): rescale them (for example, change the units to thousandths or "
       "millionths) or check the smallest ones\")"},
      {"exponential_interpolation", "[[1, 2, 3, 4], [100, 120, 5e-324, 170], 2.5]",
       "Value(\"the values must not contain values too small to compute with (nearer to 0 than "
       "about 2.2e-308): rescale them (for example, change the units to thousandths or "
       "millionths) or check the smallest ones\")"},
      {"exponential_interpolation", "[[1, 2, 3, 4], [5e-324, 120, 150, 170], 2.5]",
       "{'value': 134.16407865}"},
  });
}

// Against scipy's interp1d (interpolation_scipy.tsv).
TEST(Interpolation, AgainstScipy) {
  test::check_reference_file("procedures/interpolation_scipy.tsv");
}

// The counted operations at t0 = 2.5 of four times: the count, three order tests, the two range
// tests, n - 1, three bracket tests, the one comparison of max, then the weight (four) and the
// value (four).
TEST(Interpolation, WorkSteps) {
  EXPECT_EQ(test::steps_of("linear_interpolation",
                           "[[1.0, 2.0, 3.0, 4.0], [10.0, 14.0, 13.0, 18.0], 2.5]"),
            19u);
}

TEST(Interpolation, ThroughTheDispatcher) {
  test::expect_dispatch_cases({
      {"linear_interpolation",
       arg_map({{"t", vector({1, 2, 3, 4})}, {"y", vector({10, 14, 13, 18})}, {"t0", number(2.5)}}),
       "outputs {value: 13.5} residual 0"},
      {"exponential_interpolation",
       arg_map(
           {{"t", vector({1, 2, 3, 4})}, {"y", vector({100, 120, 150, 170})}, {"t0", number(2.5)}}),
       "outputs {value: 134.16407865} residual 0"},
      {"exponential_interpolation",
       arg_map({{"t", vector({1, 2})}, {"y", vector({-1, 2})}, {"t0", number(1.5)}}),
       "rejected: the values must contain positive values only"},
  });
}

}  // namespace
}  // namespace ts
