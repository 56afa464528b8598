// The comparison that decides whether the reader read a stated value right.
#include "measure.h"

#include <gtest/gtest.h>

#include <string>

namespace ask_measure {
namespace {

zu::JsonValue parse(const std::string& text) { return zu::json_parse(text).value(); }

TEST(AskMeasure, ValuesAgreeAsNumbersListsOrChoices) {
  struct Case {
    const char* got;
    const char* expected;
    bool agree;
  };
  const Case cases[] = {
      {"3", "3", true},
      {"3.0", "3", true},                    // an integer read as a float
      {"\"0.25\"", "0.25", true},            // a number read as text
      {"0.30000000000000004", "0.3", true},  // within the relative tolerance
      {"0.3001", "0.3", false},
      {"0", "0", true},
      {"1e-13", "0", false},  // relative: nothing is close to 0 but 0
      {"-2", "2", false},
      {"[1, 2.5, 3]", "[1, 2.5, 3]", true},
      {"\"1, 2.5, 3\"", "[1, 2.5, 3]", true},  // a list read as text
      {"\"[1, 2.5, 3]\"", "[1, 2.5, 3]", true},
      {"[1, 2.5]", "[1, 2.5, 3]", false},     // an item short
      {"[1, 3, 2.5]", "[1, 2.5, 3]", false},  // order matters
      {"0.4", "[0.4]", false},                // a number is no list to the engine
      {"\"ct\"", "\"ct\"", true},
      {"\"c\"", "\"ct\"", false},
      {"null", "1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(agrees(parse(c.got), parse(c.expected)), c.agree) << c.got << " vs " << c.expected;
  }
}

TEST(AskMeasure, InputsFaultNamesMissingWrongAndExtraInputs) {
  const zu::JsonValue expected = parse(R"({"x": [1, 2], "h": 3})");
  EXPECT_EQ(inputs_fault(parse(R"({"h": 3.0, "x": "1, 2"})"), expected), "");
  EXPECT_EQ(inputs_fault(parse(R"({"x": [1, 2]})"), expected), " h missing;");
  EXPECT_EQ(inputs_fault(parse(R"({"x": [1, 2], "h": 4})"), expected), " h = 4;");
  EXPECT_EQ(inputs_fault(parse(R"({"x": [1, 2], "h": 3, "k": 2})"), expected), " extra k;");
  EXPECT_EQ(inputs_fault(parse("{}"), parse("{}")), "");
}

}  // namespace
}  // namespace ask_measure
