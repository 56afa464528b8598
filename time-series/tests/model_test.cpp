/*
 * Checks that the model's identifier constant reads time_series.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "lib/model.h"

TEST(Model, Id) { EXPECT_EQ(std::string_view(ts::kModelId), "time_series"); }
