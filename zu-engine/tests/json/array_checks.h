// A check shared by the JSON tests: an array, however the value holds it, behaves as the same
// array built item by item.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "json/value.h"

namespace zu::test {

// Each value make() gives is the array `built`: written alone and nested, compared either way,
// copied and written after its items are looked at, and grown by one more item.
inline void expect_same_array(const std::function<JsonValue()>& make, const JsonValue& built) {
  const std::string text = json_write(built);
  EXPECT_EQ(make().kind(), JsonKind::Array);
  EXPECT_EQ(json_write(make()), text);
  JsonValue outer = JsonValue::object();
  outer.append("a", make());
  outer.append("b", JsonValue::array({make(), JsonValue::string("x")}));
  EXPECT_EQ(json_write(outer), R"({"a":)" + text + R"(,"b":[)" + text + R"(,"x"]})");
  EXPECT_EQ(make(), built);
  EXPECT_EQ(built, make());
  const JsonValue original = make();
  const JsonValue copy = original;
  EXPECT_EQ(original.items(), built.items());
  EXPECT_EQ(json_write(original), text);
  EXPECT_EQ(json_write(copy), text);
  EXPECT_EQ(copy, original);
  JsonValue grown = make();
  grown.push(JsonValue::string("y"));
  EXPECT_EQ(json_write(grown), text.substr(0, text.size() - 1) + R"(,"y"])");
  EXPECT_NE(grown, built);
}

}  // namespace zu::test
