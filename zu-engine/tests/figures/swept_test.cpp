// Swept inputs: reading a plotted quantity back, and the argument text of one sample point.
#include "figures/swept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "json/value.h"

namespace zu {
namespace {

// Parses a JSON literal into an output value; every literal passed in this file is well-formed.
JsonValue json(const char* text) { return json_parse(text).value(); }

TEST(FigureSwept, QuantityValues) {
  // The first output with a matching name is the one read, so "a" gives 2.5, not 7. The first
  // "twice" is text, so it gives no number even though a later "twice" is numeric.
  const std::vector<OutputEntry> outputs = {
      {"a", "", "", json("2.5")},
      {"big", "", "", json("1e999")},
      {"s", "", "", json("\"3\"")},
      {"list", "", "", json("[1, \"x\", 3]")},
      {"a", "", "", json("7")},
      {"twice", "", "", json("\"no\"")},
      {"twice", "", "", json("4")},
  };
  struct Case {
    QuantityRef q;
    std::optional<double> v;
  };
  // Only a finite JSON number yields a value. 1e999 does not, and neither does the text "3". An
  // index past the list end, a list read without an index, or a scalar read with an index all give
  // none.
  const Case cases[] = {
      {{"a", std::nullopt}, 2.5},       {{"big", std::nullopt}, std::nullopt},
      {{"s", std::nullopt}, std::nullopt}, {{"list", 0}, 1.0},
      {{"list", 1}, std::nullopt},      {{"list", 3}, std::nullopt},
      {{"list", std::nullopt}, std::nullopt}, {{"a", 0}, std::nullopt},
      {{"twice", std::nullopt}, std::nullopt}, {{"none", std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quantity_value(outputs, c.q), c.v) << c.q.output;
  }
}

// std::get throws if the argument is not text, which fails the test.
std::string text_of(const std::vector<EngineArg>& args, std::size_t i) {
  return std::get<ArgValue::Text>(args[i].value.data).value;
}

TEST(FigureSwept, PointArgumentTexts) {
  // Only "m" is rewritten at each point; the integer k must come back as 4 every time.
  const std::vector<EngineArg> given = {{"m", ArgValue{ArgValue::Text{"1 kg"}}},
                                        {"k", ArgValue{ArgValue::Int{4}}}};
  struct Case {
    SweptInput input;
    double x;
    const char* text;
  };
  SweptInput number;
  number.name = "m";
  number.argument_unit = "kg";
  SweptInput bare = number;
  bare.argument_unit.clear();
  SweptInput integer;
  integer.name = "m";
  integer.integer = true;
  SweptInput embedded = integer;
  // Offsets 6 to 8 span "12" in "order 12 of 3", so 7.4 rounds to 7 and replaces it.
  embedded.embedded = EmbeddedNumber{"order 12 of 3", 6, 8};
  SweptInput list;
  list.name = "m";
  list.entry_index = 1;
  list.entries = {1, 2, 3};
  SweptInput matrix;
  matrix.name = "m";
  matrix.entry_index = 3;
  matrix.entries = {1, 2, 3, 4};
  matrix.matrix = true;
  matrix.row_length = 2;
  // Integers round half away from zero, clamp 1e30 to the int64 maximum, and turn NaN into 0.
  // Matrix entry 3 with row length 2 is row 2, column 2.
  const Case cases[] = {
      {number, 2.5, "2.5 kg"},
      {bare, 2.5, "2.5"},
      {bare, 3, "3.0"},
      {bare, 1e-5, "1e-05"},
      {integer, 2.5, "3"},
      {integer, -2.5, "-3"},
      {integer, 1e30, "9223372036854775807"},
      {integer, std::nan(""), "0"},
      {embedded, 7.4, "order 7 of 3"},
      {list, 5, "1.0, 5.0, 3.0"},
      {matrix, 0.5, "1.0 2.0; 3.0 0.5"},
  };
  for (const Case& c : cases) {
    const std::vector<EngineArg> args = point_arguments(given, c.input, c.x);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].name, "m");
    EXPECT_EQ(text_of(args, 0), c.text);
    EXPECT_EQ(std::get<ArgValue::Int>(args[1].value.data).value, 4);
  }
}

TEST(FigureSwept, ArgumentsWithoutTheSweptNameAreCopied) {
  // When no argument is named "m", nothing is added and "k" passes through unchanged.
  const std::vector<EngineArg> given = {{"k", ArgValue{ArgValue::Int{4}}}};
  SweptInput input;
  input.name = "m";
  const std::vector<EngineArg> args = point_arguments(given, input, 1);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0].name, "k");
  EXPECT_EQ(std::get<ArgValue::Int>(args[0].value.data).value, 4);
}

}  // namespace
}  // namespace zu
