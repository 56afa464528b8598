#include <gtest/gtest.h>

#include <string>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::number;

// The single steps of the scalar filter: the hand-worked values (exact doubles of the documented
// order of operations) and the refusals in the order the checks run, which is not the order of
// the inputs: the measurement z is checked before the variance p.
TEST(KalmanSteps, Cases) {
  test::expect_body_cases({
      // (1 - 0.8) * 4 in double arithmetic, not 0.8.
      {"kalman_update", "[10.0, 4.0, 12.0, 1.0]",
       "{'mean': 11.6, 'variance': 0.7999999999999998, 'gain': 0.8}"},
      {"kalman_update", "[10, 4, 12, 4]", "{'mean': 11.0, 'variance': 2.0, 'gain': 0.5}"},
      {"kalman_update", "[10.0, 0.0, 12.0, 1.0]", "Value(\"the prior variance must be positive\")"},
      {"kalman_update", "[10.0, 4.0, 12.0, 0.0]",
       "Value(\"the measurement variance must be positive\")"},
      {"kalman_update", "[10.0, 0.0, {\"float\": \"inf\"}, 1.0]",
       "Value(\"the measurement must be a finite number\")"},
      {"kalman_update", "[true, 4.0, 12.0, 1.0]",
       "Value(\"the prior mean must be a finite number\")"},

      {"kalman_step", "[10.0, 4.0, 12.0, 1.0, 2.0]",
       "{'mean': 11.428571428571429, 'variance': 1.4285714285714284, 'gain': 0.7142857142857143, "
       "'prior_variance': 5.0}"},
      // Either variance alone may be 0.
      {"kalman_step", "[10.0, 0.0, 12.0, 1.0, 1.0]",
       "{'mean': 11.0, 'variance': 0.5, 'gain': 0.5, 'prior_variance': 1.0}"},
      {"kalman_step", "[10.0, 1.0, 12.0, 0.0, 1.0]",
       "{'mean': 11.0, 'variance': 0.5, 'gain': 0.5, 'prior_variance': 1.0}"},
      {"kalman_step", "[10.0, 0.0, 12.0, 0.0, 1.0]",
       "Value(\"the variances must be non-negative and p + q > 0\")"},
      {"kalman_step", "[10.0, -1.0, 12.0, 3.0, 1.0]",
       "Value(\"the variances must be non-negative and p + q > 0\")"},
      {"kalman_step", "[10.0, 3.0, 12.0, -1.0, 1.0]",
       "Value(\"the variances must be non-negative and p + q > 0\")"},
      {"kalman_step", "[10.0, 4.0, 12.0, 1.0, 0.0]",
       "Value(\"the measurement variance must be positive\")"},
      {"kalman_step", "[10.0, {\"float\": \"nan\"}, 12.0, 1.0, 0.0]",
       "Value(\"the previous variance must be a finite number\")"},
      {"kalman_step", "[10.0, -1.0, \"12\", 1.0, 2.0]",
       "Value(\"the measurement must be a finite number\")"},

      {"kalman_steady_state_gain", "[1.0, 4.0]",
       "{'gain': 0.3903882032022075, 'prior_variance': 2.5615528128088303, "
       "'posterior_variance': 1.5615528128088305}"},
      {"kalman_steady_state_gain", "[1, 1]",
       "{'gain': 0.6180339887498949, 'prior_variance': 1.618033988749895, "
       "'posterior_variance': 0.6180339887498948}"},
      // q = 0 would be a fixed state, but the process variance must be positive.
      {"kalman_steady_state_gain", "[0.0, 4.0]",
       "Value(\"the process variance must be positive\")"},
      {"kalman_steady_state_gain", "[1.0, -4.0]",
       "Value(\"the measurement variance must be positive\")"},
  });
}

// Against the closed forms evaluated exactly (kalman_steps_mpmath.tsv).
TEST(KalmanSteps, AgainstClosedForms) {
  test::check_reference_file("procedures/kalman_steps_mpmath.tsv");
}

// The counted operations: r > 0, the four tests of the variances, p + q, then the gain (two), the
// mean (three) and the variance (two).
TEST(KalmanSteps, WorkSteps) {
  EXPECT_EQ(test::steps_of("kalman_step", "[10.0, 4.0, 12.0, 1.0, 2.0]"), 13u);
}

TEST(KalmanSteps, ThroughTheDispatcher) {
  test::expect_dispatch_cases({
      {"kalman_update",
       arg_map({{"m", number(10)}, {"p", number(4)}, {"z", number(12)}, {"r", number(1)}}),
       "outputs {mean: 11.6, variance: 0.7999999999999998, gain: 0.8} residual 0"},
      {"kalman_step",
       arg_map({{"m", number(10)},
                {"p", number(4)},
                {"z", number(12)},
                {"q", number(1)},
                {"r", number(2)}}),
       "outputs {mean: 11.428571428571429, variance: 1.4285714285714284, "
       "gain: 0.7142857142857143, prior_variance: 5.0} residual 0"},
      {"kalman_steady_state_gain", arg_map({{"q", number(1)}, {"r", number(4)}}),
       "outputs {gain: 0.3903882032022075, prior_variance: 2.5615528128088303, "
       "posterior_variance: 1.5615528128088305} residual 0"},
      {"kalman_step",
       arg_map({{"m", number(10)},
                {"p", number(0)},
                {"z", number(12)},
                {"q", number(0)},
                {"r", number(2)}}),
       "rejected: the variances must be non-negative and p + q > 0"},
  });
}

}  // namespace
}  // namespace ts
