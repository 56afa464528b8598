// The unit after a number, lists written as text, numbers as JSON, and closeness of numbers and
// lists.
#include "ask/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/float_literal.h"

namespace zu {
namespace {

// Each case tokenizes the question and asks for a unit starting just after the number at token 0.
// The expected count is how many tokens the unit spans: "m/s" covers "m", "/" and "s" (3), while
// "5kg" gives one word token.
TEST(UnitAfterNumber, LongestRunThatReads) {
  struct Case {
    std::string question;
    std::string unit;  // empty: no unit
    // Token count of the found unit; it is checked only when a unit is expected.
    std::size_t tokens;
  };
  const std::vector<Case> cases = {
      {"5 m/s", "m/s", 3},
      {"5 m / s", "m", 1},          // a spaced "/" ends the search
      {"2 m^2", "m^2", 3},          // "m^" is incomplete and not tried
      {"5kg", "kg", 1},
      {"5 km/h and more", "km/h", 3},
      {"20 \u00B0C", "\u00B0C", 2},
      {"5 %", "%", 1},
      {"5 kg*m^2/s^2", "kg*m^2/s", 7},  // seven tokens at most
      {"5 = 3", "", 0},
      {"5 6", "", 0},
      {"5 [1]", "", 0},
      {"5 apples", "", 0},
      {"5 /s", "", 0},               // the first token may not be "/"
      {"5", "", 0},
  };
  for (const Case& c : cases) {
    const std::vector<Token> t = tokenize_question(c.question);
    const std::optional<FoundUnit> u = unit_after_number(t, 0);
    if (c.unit.empty()) {
      // The unexpected unit's text is printed, so a failure shows what was read.
      EXPECT_FALSE(u.has_value()) << c.question << " gave " << (u ? u->text : "");
      continue;
    }
    // ASSERT ends this case before u is dereferenced on the lines below.
    ASSERT_TRUE(u.has_value()) << c.question;
    EXPECT_EQ(u->text, c.unit) << c.question;
    EXPECT_EQ(u->tokens, c.tokens) << c.question;
  }
}

// "36 km/h or 20 °C" puts the "20" at token 5, after 36, km, /, h and or. That index is what the
// second lookup uses.
TEST(UnitAfterNumber, CarriesTheParsedUnit) {
  const std::vector<Token> t = tokenize_question("36 km/h or 20 \u00B0C");
  const std::optional<FoundUnit> speed = unit_after_number(t, 0);
  ASSERT_TRUE(speed.has_value());
  // The scale turns km/h into metres per second: 36 km/h times 1000/3600 is 10. EXPECT_DOUBLE_EQ
  // allows for the rounding in that quotient.
  EXPECT_DOUBLE_EQ(speed->unit.scale, 1000.0 / 3600.0);
  const std::optional<FoundUnit> temp = unit_after_number(t, 5);
  ASSERT_TRUE(temp.has_value());
  // The degree-Celsius unit carries the 273.15 offset, compared exactly.
  EXPECT_EQ(temp->unit.offset, 273.15);
}

// value_unit refuses a word that is followed by "=" or by another number, as in "75 A=69" and "75
// A 69". A comma after the word, or the end of the question, lets it stand as the unit.
TEST(ValueUnit, AWordThatNamesTheNextValueIsNoUnit) {
  struct Case {
    const char* question;
    const char* unit;  // empty: no unit
  };
  const Case cases[] = {
      {"75 A=69", ""}, {"75 A 69", ""}, {"75 A, 69", "A"}, {"75 A", "A"}, {"0.25 s, q = 0.8", "s"}};
  for (const Case& c : cases) {
    const std::vector<Token> t = tokenize_question(c.question);
    const std::optional<FoundUnit> u = value_unit(t, 0);
    // An empty string stands for no unit, so one comparison covers both outcomes.
    EXPECT_EQ(u ? u->text : std::string(), c.unit) << c.question;
  }
}

TEST(ReadListValue, AcceptedAndRefusedTexts) {
  struct Case {
    std::string text;
    std::string json;  // empty: nothing
  };
  // full is 2000 ones and must be accepted with 2000 items. over appends one more (2001) and must
  // be refused, so the limit sits exactly between them.
  std::string full = "[";
  for (int i = 0; i < 2000; ++i) full += (i ? ",1" : "1");
  const std::string over = full + ",1]";
  full += "]";
  const std::vector<Case> cases = {
      {"(1, 2, 3)", "[1,2,3]"},
      {"  (1,2) ", "[1,2]"},
      {"[1, 2,]", "[1,2]"},
      {"[ ]", "[]"},
      {"[]", "[]"},
      {"[ \u00A0]", "[]"},
      {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]"},
      {"[[[1]]]", "[[[1]]]"},
      {"[.5, 1., +2]", "[0.5,1,2]"},
      {"[[.5], [1,]]", "[[0.5],[1]]"},
      {"[2.50, 3]", "[2.50,3]"},  // strict JSON keeps the number's text
      {"[1, 2] x", ""},
      {"[1,,2]", ""},
      {"[,1]", ""},
      {"[a]", ""},
      {"[\"a\"]", ""},
      {"[true]", ""},
      {"[[[[1]]]]", ""},
      {"[[[[.5]]]]", ""},
      {"[1, 2", ""},
      {"[1 2]", ""},
      {"[1e999, .5]", "[1e999,0.5]"},  // beyond the doubles, kept as written
      {"[-1.e999]", "[-1e999]"},
      {"5", ""},
      {"()", "[]"},
      {full, "x"},
      {over, ""},
  };
  for (const Case& c : cases) {
    const std::optional<JsonValue> v = read_list_value(c.text);
    if (c.json.empty()) {
      EXPECT_FALSE(v.has_value()) << c.text;
    } else if (c.json == "x") {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(v->items().size(), 2000u);
    } else {
      ASSERT_TRUE(v.has_value()) << c.text;
      // json_write shows that numbers keep their text: "[2.50, 3]" stays "2.50", while ".5" and
      // "+2" become "0.5" and "2".
      EXPECT_EQ(json_write(*v), c.json) << c.text;
    }
  }
}

// A number beyond the doubles keeps its text, made a JSON number; within them its value.
TEST(NumberJson, BeyondTheDoublesAsWritten) {
  // Beyond the doubles, the text is tidied but kept: a leading "+" and leading zeros go, ".5"
  // gains its 0 and a bare trailing dot goes. Within them, the value is written ("2.50" gives
  // "2.5"), and 1e-999 underflows to 0.
  const std::pair<const char*, const char*> cases[] = {
      {"1e999", "1e999"},   {"-2.5E400", "-2.5E400"}, {"+1e999", "1e999"},
      {"-.5e999", "-0.5e999"}, {"007e999", "7e999"},   {"1.e999", "1e999"},
      {"2.50", "2.5"},      {"1e-999", "0"},
  };
  for (const auto& [written, json] : cases) {
    // parse_py_float's result is dereferenced unchecked, so every written text here must parse.
    // number_json gets both the value and the original text.
    EXPECT_EQ(json_write(number_json(*parse_py_float(written), written)), json) << written;
  }
}

TEST(ValuesClose, NumbersAndLists) {
  auto j = [](const char* text) { return json_parse(text).value(); };
  // 0.1 + 0.2 is not exactly 0.3 as a double, yet the two are close; lists are compared element by
  // element, nested ones included.
  EXPECT_TRUE(values_close(JsonValue::number(0.1 + 0.2), j("0.3")));
  EXPECT_TRUE(values_close(j("[1, [2, 3e0]]"), j("[1.0, [2, 3]]")));
  EXPECT_TRUE(values_close(j("0"), j("-0.0")));
  EXPECT_FALSE(values_close(j("[1, 2]"), j("[1, 2, 3]")));
  // A relative gap of 1e-5 is outside the default tolerance.
  EXPECT_FALSE(values_close(j("1"), j("1.00001")));
  // A number beyond the doubles is not close even to itself. Strings are never close, nor is a
  // list to a number.
  EXPECT_FALSE(values_close(j("1e999"), j("1e999")));
  EXPECT_FALSE(values_close(j("\"a\""), j("\"a\"")));
  EXPECT_FALSE(values_close(j("[1]"), j("1")));
}

TEST(NumbersClose, RelativeToleranceWithAFloor) {
  // The relative gaps are 5e-10 and 2e-9, so the default tolerance lies between them;
  // kCheckTolerance admits the 5e-7 gap.
  EXPECT_TRUE(numbers_close(1e20, 1e20 + 5e10));
  EXPECT_FALSE(numbers_close(1e20, 1e20 + 2e11));
  EXPECT_TRUE(numbers_close(1.0, 1.0000005, kCheckTolerance));
  EXPECT_TRUE(numbers_close(0.0, 1e-310));  // the 1e-300 floor
  EXPECT_FALSE(numbers_close(0.0, 1e-200));
  // NaN is never close, not even to NaN.
  EXPECT_FALSE(numbers_close(std::nan(""), std::nan("")));
}

}  // namespace
}  // namespace zu
