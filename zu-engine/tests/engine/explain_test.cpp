// Explanation templates: filling placeholders from inputs and outputs, the texts of values, and
// the templates that cannot be filled.
#include "engine/explain.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zu {
namespace {

JsonValue parse(const std::string& text) {
  JsonParseResult r = json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r ? r.value() : JsonValue();
}

// {out:} reads outputs and {in:} reads inputs. {val:} reads either, so {val:h} finds h only among
// the inputs and gives 3.
constexpr const char* kAr1Short =
    "The {out:forecast} forecast for horizon {val:h} is pulled toward the mean {in:mu}, with a "
    "prediction interval of [{out:lower}, {out:upper}].";

// Every unit is the empty string, so values render bare, for example 52.744 with no trailing
// space.
constexpr const char* kAr1Context = R"({
  "inputs": {"mu": {"value": 50, "unit": ""}, "h": {"value": 3, "unit": ""}},
  "outputs": {"forecast": {"value": 52.744, "unit": ""}, "lower": {"value": 49.1, "unit": ""},
              "upper": {"value": 56.388, "unit": ""}}})";

TEST(Explain, FillsTheShortTemplate) {
  EXPECT_EQ(render_explanation(kAr1Short, parse(kAr1Context)),
            "The 52.744 forecast for horizon 3 is pulled toward the mean 50, with a prediction "
            "interval of [49.1, 56.388].");
}

TEST(Explain, OneUnfilledPlaceholderGivesNothing) {
  JsonValue context = parse(kAr1Context);
  // find_last assumes the key is present. pop_back drops the last member, which is upper here.
  JsonObject& outputs = context.find_last("outputs")->members();
  outputs.pop_back();  // upper
  // One missing value gives nullopt for the whole text, not a partly filled one.
  EXPECT_EQ(render_explanation(kAr1Short, context), std::nullopt);
}

// Each template against one context: x is an input with unit m, y an output and an input,
// p an input with unit "1", n an output holding null.
TEST(Explain, PlaceholderLookupsAndUnits) {
  // When y is both an input and an output, {val:y} takes the output "out". The unit "1" and a null
  // unit add nothing to the value text, yet {unit:} on them gives nullopt. bad is not an object
  // and cannot be filled.
  const JsonValue context = parse(R"({
    "inputs": {"x": {"value": 3, "unit": "m"}, "y": {"value": "in"}, "p": {"value": 2, "unit": "1"},
               "q": {"value": 1, "unit": 5}, "bad": 7},
    "outputs": {"y": {"value": "out", "unit": null}, "n": {"value": null},
                "l": {"value": [1, null]}}})");
  struct Case {
    const char* tmpl;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"{in:x}", "3 m"},
      {"{val:x}", "3 m"},
      {"{unit:x}", "m"},
      {"{out:x}", std::nullopt},  // outputs only
      {"{val:y} {in:y}", "out in"},
      {"{in:p}", "2"},
      {"{unit:p}", std::nullopt},
      {"{unit:y}", std::nullopt},
      {"{in:q}", "1 5"},  // a unit that is not a string is shown as its JSON text
      {"{in:bad}", std::nullopt},
      {"{out:n}", std::nullopt},
      {"{out:l}", std::nullopt},
      {"{in:nowhere} and {in:x}", std::nullopt},
      {"no placeholders", "no placeholders"},
      {"", ""},
      // Not placeholders: copied unchanged.
      {"{In:x} {in:} {in:2x} {in:x y} {in:x", "{In:x} {in:} {in:2x} {in:x y} {in:x"},
      {"{{in:x}}", "{3 m}"},
      {"a {b} {in:x} c", "a {b} 3 m c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render_explanation(c.tmpl, context), c.expected) << c.tmpl;
}

// Sections that are not objects act as empty. A null context still renders a text without
// placeholders.
TEST(Explain, MissingSectionsCountAsEmpty) {
  EXPECT_EQ(render_explanation("{val:x}", parse(R"({"inputs": [1], "outputs": "x"})")),
            std::nullopt);
  EXPECT_EQ(render_explanation("{val:x}", parse(R"({"inputs": {"x": {"value": 1}}})")), "1");
  EXPECT_EQ(render_explanation("plain", parse("null")), "plain");
}

TEST(Explain, ParsePlaceholder) {
  // The text starts just after the opening brace. The span 12 covers "unit:flow_2}" up to and
  // including the closing brace, but not " rest".
  const std::optional<Placeholder> p = parse_placeholder("unit:flow_2} rest");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->kind, "unit");
  EXPECT_EQ(p->name, "flow_2");
  EXPECT_EQ(p->span, 12u);
  // Only "in:_}" parses. An underscore name is allowed, but a missing brace, an uppercase kind, an
  // empty or hyphenated name, a missing kind or a leading brace all fail.
  for (const char* text : {"in:x", "IN:x}", "in:}", "in:_}", "in:x-y}", "x}", "{in:x}"}) {
    const bool expected = std::string(text) == "in:_}";
    EXPECT_EQ(parse_placeholder(text).has_value(), expected) << text;
  }
}

TEST(Explain, ValueTexts) {
  struct Case {
    const char* json;
    std::optional<std::string> text;
  };
  // A null anywhere inside gives nullopt, and booleans read yes or no. Non-integer numbers keep
  // six significant digits: 0.123456789 gives 0.123457. Integers keep every digit, and "-0" gives
  // 0 while "-0.0" gives -0. Only an object with exactly re and im numbers reads as complex,
  // taking the sign of im even for -0.0.
  const Case cases[] = {
      {"null", std::nullopt},
      {"true", "yes"},
      {"false", "no"},
      {"0.123456789", "0.123457"},
      {"2.50", "2.5"},
      {"1e21", "1e+21"},
      {"1E-7", "1e-07"},
      {"1e400", "inf"},
      {"-0.0", "-0"},
      {"123456789012345678901", "123456789012345678901"},
      {"-0", "0"},
      {"-17", "-17"},
      {R"("yes")", "yes"},
      {R"("")", ""},
      {"[1, 2.5]", "[1, 2.5]"},
      {"[]", "[]"},
      {"[[1], [true]]", "[[1], [yes]]"},
      {"[1, null]", std::nullopt},
      {R"({"re": 1.5, "im": -2.0})", "1.5 - 2i"},
      {R"({"im": 2, "re": 0})", "0 + 2i"},
      {R"({"re": 1, "im": -0.0})", "1 - 0i"},
      {R"({"re": 1, "im": "2"})", std::nullopt},
      {R"({"re": 1})", "{re: 1}"},
      {R"({"re": 1, "im": 2, "k": 3})", "{re: 1, im: 2, k: 3}"},
      {R"({"a": "x", "b": [false]})", "{a: x, b: [no]}"},
      {"{}", "{}"},
      {R"({"a": null})", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(value_text(parse(c.json)), c.text) << c.json;
}

}  // namespace
}  // namespace zu
