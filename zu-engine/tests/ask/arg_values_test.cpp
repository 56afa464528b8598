// Argument values written as JSON, and deep copies of argument lists.
#include "ask/arg_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zu {
namespace {

TEST(ArgValueToJson, EachVariant) {
  EXPECT_EQ(json_write(arg_value_to_json(ArgValue{ArgValue::Float{2.0}})), "2.0");
  EXPECT_EQ(json_write(arg_value_to_json(ArgValue{ArgValue::Float{0.1}})), "0.1");
  EXPECT_EQ(json_write(arg_value_to_json(ArgValue{ArgValue::Float{1e16}})), "1e+16");
  EXPECT_EQ(json_write(arg_value_to_json(ArgValue{ArgValue::Float{-0.0}})), "-0.0");
  EXPECT_TRUE(arg_value_to_json(ArgValue{ArgValue::Float{std::nan("")}}).is_null());
  EXPECT_TRUE(
      arg_value_to_json(ArgValue{ArgValue::Float{std::numeric_limits<double>::infinity()}})
          .is_null());
  EXPECT_EQ(json_write(arg_value_to_json(ArgValue{ArgValue::Int{-3}})), "-3");
  EXPECT_EQ(arg_value_to_json(ArgValue{ArgValue::Text{"5 m/s"}}), JsonValue::string("5 m/s"));
  const JsonValue list = json_parse("[1, [2.50, 3]]").value();
  EXPECT_EQ(arg_value_to_json(ArgValue{ArgValue::Json{list}}), list);
}

TEST(ArgValueToJson, IntAndWholeFloatStayApart) {
  EXPECT_NE(arg_value_to_json(ArgValue{ArgValue::Int{2}}),
            arg_value_to_json(ArgValue{ArgValue::Float{2.0}}));
}

TEST(CloneEngineArgs, CopySharesNothing) {
  std::vector<EngineArg> original;
  original.push_back({"x", ArgValue{ArgValue::Json{json_parse("[1, 2]").value()}}});
  original.push_back({"unit", ArgValue{ArgValue::Text{"5 kg"}}});
  original.push_back({"n", ArgValue{ArgValue::Int{7}}});
  std::vector<EngineArg> copy = clone_engine_args(original);
  original[0].value = ArgValue{ArgValue::Float{1.5}};
  original[1].name = "changed";
  original.clear();
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[0].name, "x");
  EXPECT_EQ(std::get<ArgValue::Json>(copy[0].value.data).value, json_parse("[1, 2]").value());
  EXPECT_EQ(copy[1].name, "unit");
  EXPECT_EQ(std::get<ArgValue::Text>(copy[1].value.data).value, "5 kg");
  EXPECT_EQ(std::get<ArgValue::Int>(copy[2].value.data).value, 7);
}

}  // namespace
}  // namespace zu
