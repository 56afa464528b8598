// Every test executable builds figures with a long wall clock: which sample points a build
// completes within 250 ms depends on how loaded the machine is, and the tests check the points.
// Tests of the clock itself hold the real limit with ScopedFigureTimeLimit.
#include <gtest/gtest.h>

#include "figures/point_eval.h"

namespace {

class UnhurriedFigures : public ::testing::Environment {
 public:
  void SetUp() override { zu::set_figure_time_limit_micros(60'000'000); }
};

[[maybe_unused]] ::testing::Environment* const kUnhurried =
    ::testing::AddGlobalTestEnvironment(new UnhurriedFigures);

}  // namespace
