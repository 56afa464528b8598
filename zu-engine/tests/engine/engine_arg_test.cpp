// JSON values become engine arguments: strings as texts, numbers as integers or floats.
#include "engine/engine_arg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "json/value.h"

namespace zu {
namespace {

// Parses one test input. A parse failure is recorded as a non-fatal failure naming the text, and a
// default JsonValue is returned so the case still runs and fails on its own checks.
JsonValue parse(const std::string& text) {
  JsonParseResult r = json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? r.value() : JsonValue();
}

// One number case: the JSON text, the tag it must map to, and the expected integer or float.
// Fields the tag does not use stay zero. Json cases compare against the text in json itself.
struct NumberCase {
  const char* json;
  ArgValue::Tag tag;
  std::int64_t i = 0;
  double f = 0.0;
};

TEST(JsonToArgValue, NumbersByTheirText) {
  // The integer limits decide the tag. "9223372036854775807" fits int64 and stays Int, while one
  // more, "9223372036854775808", becomes a Float. A fraction or exponent such as "58.0" or "1e3"
  // gives Float even when the value is whole.
  const NumberCase cases[] = {
      {"58", ArgValue::Tag::Int, 58},
      {"-0", ArgValue::Tag::Int, 0},
      {"9223372036854775807", ArgValue::Tag::Int, INT64_MAX},
      {"-9223372036854775808", ArgValue::Tag::Int, INT64_MIN},
      {"58.0", ArgValue::Tag::Float, 0, 58.0},
      {"1e3", ArgValue::Tag::Float, 0, 1000.0},
      {"9223372036854775808", ArgValue::Tag::Float, 0, 9223372036854775808.0},
      {"-9223372036854775809", ArgValue::Tag::Float, 0, -9223372036854775808.0},
      {"0.1", ArgValue::Tag::Float, 0, 0.1},
      {"1e-400", ArgValue::Tag::Float, 0, 0.0},
      // Beyond the doubles a number stays JSON, its text as written.
      {"1e400", ArgValue::Tag::Json},
      {"-1e400", ArgValue::Tag::Json},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.json);
    const ArgValue v = json_to_arg_value(parse(c.json));
    // ASSERT_EQ returns from the whole test on a tag mismatch, so std::get below never reads an
    // alternative the variant does not hold.
    ASSERT_EQ(v.tag(), c.tag);
    if (c.tag == ArgValue::Tag::Int) {
      EXPECT_EQ(std::get<ArgValue::Int>(v.data).value, c.i);
    } else if (c.tag == ArgValue::Tag::Json) {
      EXPECT_EQ(std::get<ArgValue::Json>(v.data).value.number_text(), c.json);
    } else {
      EXPECT_EQ(std::get<ArgValue::Float>(v.data).value, c.f);
    }
  }
}

TEST(JsonToArgValue, StringsAreTextsEvenWhenNumeric) {
  const ArgValue v = json_to_arg_value(parse(R"("58")"));
  ASSERT_EQ(v.tag(), ArgValue::Tag::Text);
  EXPECT_EQ(std::get<ArgValue::Text>(v.data).value, "58");
}

TEST(JsonToArgValue, OtherValuesAreKeptWhole) {
  // The nested 1.50 checks that arrays and objects are compared as parsed, not rebuilt from number
  // values.
  for (const char* text : {"null", "true", "false", "[1, 2]", R"({"a": [1.50, "x"]})"}) {
    SCOPED_TRACE(text);
    const JsonValue json = parse(text);
    const ArgValue v = json_to_arg_value(json);
    ASSERT_EQ(v.tag(), ArgValue::Tag::Json);
    EXPECT_EQ(std::get<ArgValue::Json>(v.data).value, json);
  }
}

}  // namespace
}  // namespace zu
