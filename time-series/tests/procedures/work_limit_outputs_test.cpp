// A body stopped by the work limit at any of its steps, the last outputs included, declines the
// call and leaves nothing behind: the leak checker of the sanitizer build sees every early return.
#include <gtest/gtest.h>

#include <cstdint>

#include "body_calls.h"

namespace ts {
namespace {

using test::steps_of;

TEST(WorkLimitOutputs, EveryStepCanEndTheCall) {
  const struct {
    const char* key;
    const char* args;
  } cases[] = {
      {"kalman_filter_local_level", "[[1.0, 2.5, 2.0], 0.5, 2.0, 0.0, 1.0]"},
      {"centred_moving_average", "[[1.0, 2.0, 4.0, 8.0, 16.0], 3]"},
      {"sample_autocovariance", "[[1.0, 3.0, 2.0, 5.0, 4.0], 2]"},
      {"penalised_change_points", "[[1.0, 1.1, 0.9, 5.0, 5.2, 4.9], 1.0]"},
      // Loops over the series' doubles that charge their steps at once.
      {"simple_moving_average", "[[1.0, 2.0, 4.0, 8.0, 16.0], 3]"},
      {"linearly_weighted_moving_average", "[[1.0, 2.0, 4.0, 8.0, 16.0], 3]"},
      {"seasonally_adjusted_multiplicative", "[[3.0, 1.0, 4.0, 1.5, 5.0, 9.0, 2.0, 6.0], 3, true]"},
      {"dickey_fuller_test", "[[10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4, 12.0], \"c\"]"},
      {"augmented_dickey_fuller_test",
       "[[5.0, 4.1, 4.6, 3.8, 4.4, 4.0, 4.7, 4.2, 4.5, 3.9, 4.3, 4.1], 1, \"ct\"]"},
      {"kpss_test", "[[5.0, 4.1, 4.6, 3.8, 4.4, 4.0, 4.7, 4.2, 4.5, 3.9], 2, \"ct\"]"},
  };
  for (const auto& c : cases) {
    const std::uint64_t steps = steps_of(c.key, c.args);
    ASSERT_GT(steps, 0u) << c.key;
    for (std::uint64_t budget = 0; budget < steps; ++budget) {
      test::expect_work_limit(c.key, c.args, budget);
    }
  }
}

}  // namespace
}  // namespace ts
