// Message holes fill in order and leave surplus holes alone.
#include <gtest/gtest.h>

#include "runtime/messages.h"

TEST(Messages, HolesFillInOrder) {
  EXPECT_EQ(zu::fill_holes("{} and {}", {"a", "b"}), "a and b");
  EXPECT_EQ(zu::fill_holes("{} and {}", {"a"}), "a and {}");
  EXPECT_EQ(zu::fill_holes("no holes", {"a"}), "no holes");
  EXPECT_EQ(zu::msg(zu::Msg::WorkLimit), "work limit");
}
