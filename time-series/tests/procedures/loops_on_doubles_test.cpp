// The recursions that run on doubles count the work steps of the runtime operations they stand
// for, one value's worth per extra value, and stop with "work limit" inside a tight budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "body_calls.h"

namespace ts {
namespace {

using test::call_capability_body;
using test::shown;
using test::steps_of;
using test::val;

struct LoopCase {
  const char* key;
  const char* shorter;  // arguments
  const char* longer;   // the same with one more value
  std::uint64_t per_value;
};

TEST(LoopsOnDoubles, StepsPerValueAndWorkLimit) {
  const LoopCase cases[] = {
      {"simple_exponential_smoothing", "[[20.0, 22.0, 21.0, 24.0], 0.3, null]",
       "[[20.0, 22.0, 21.0, 24.0, 23.0], 0.3, null]", 5},
      {"kalman_filter_local_level", "[[1.0, 2.5, 2.0], 0.5, 2.0, 0.0, 1.0]",
       "[[1.0, 2.5, 2.0, 3.5], 0.5, 2.0, 0.0, 1.0]", 15},
      {"holt_winters_additive",
       "[[1.0, 3.0, 2.0, 4.0, 2.0, 5.0, 3.0, 6.0], 4, 0.5, 0.3, 0.2, 1, false]",
       "[[1.0, 3.0, 2.0, 4.0, 2.0, 5.0, 3.0, 6.0, 4.0], 4, 0.5, 0.3, 0.2, 1, false]", 19},
  };
  for (const LoopCase& c : cases) {
    const std::uint64_t shorter = steps_of(c.key, c.shorter);
    const std::uint64_t longer = steps_of(c.key, c.longer);
    EXPECT_EQ(longer - shorter, c.per_value) << c.key;
    test::expect_work_limit(c.key, c.longer, longer - 1);
  }
}

// A square beyond the double range leaves the loop to the runtime, which declines the call.
TEST(LoopsOnDoubles, OverflowingSquareIsTheRuntimesError) {
  EXPECT_EQ(shown(call_capability_body("simple_exponential_smoothing",
                                       val("[[1e200, -1e200], 0.5, null]"))),
            "Overflow");
  EXPECT_EQ(shown(call_capability_body(
                "holt_winters_additive",
                val("[[1.0, 3.0, 2.0, 4.0, 1e200, 5.0, 3.0, 6.0], 2, 0.5, 0.3, 0.2, 1, false]"))),
            "Overflow");
}

}  // namespace
}  // namespace ts
