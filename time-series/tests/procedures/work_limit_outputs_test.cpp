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
