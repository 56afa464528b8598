// Label and number texts: shortening by characters, casing, parentheticals, output and swept
// input labels, complex numbers, answer lists, row bits and computed titles.
#include "figures/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zu {
namespace {

TEST(FigureLabels, Shortening) {
  struct Case {
    std::string text;
    std::size_t n;
    const char* shortened;
  };
  // A 22-character text fits whole, and a 23-character one keeps 22 - 3 = 19 characters before the
  // dots. The cut counts characters, not bytes, so eight Greek letters with n = 7 keep 7 - 3 = 4
  // letters and the dots.
  const Case cases[] = {
      // 30 characters whose 19th is a blank: 18 characters and the dots.
      {"forecast values o" "f the series ab", 22, "forecast values of..."},
      {"abcdefghijklmnopqrstuv", 22, "abcdefghijklmnopqrstuv"},
      {"abcdefghijklmnopqrstuvw", 22, "abcdefghijklmnopqrs..."},
      // Characters, not bytes: seven Greek letters fit in 7.
      {"αβγδεζη", 7, "αβγδεζη"},
      {"αβγδεζηθ", 7, "αβγδ..."},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shorten_label(c.text, c.n), c.shortened) << c.text;
  // The tail form puts two dots in front and keeps the last n - 2 characters. For example,
  // "abcdefghij" with n = 6 keeps "ghij", and six Greek letters with n = 4 keep the last two.
  EXPECT_EQ(shorten_label_tail("abcdefghij", 6), "..ghij");
  EXPECT_EQ(shorten_label_tail("abcdef", 6), "abcdef");
  EXPECT_EQ(shorten_label_tail("αβγδεζ", 4), "..εζ");
}

TEST(FigureLabels, Casing) {
  struct Case {
    const char* text;
    const char* capitalized;
    const char* lowered;
  };
  // As these cases expect, capitalize_first uppercases only the first character, by full case
  // mapping, so ß becomes SS. lowercase_initial lowers it only when the first word is longer than
  // one letter and has no further capital or digit. A leading blank leaves both unchanged.
  const Case cases[] = {
      {"", "", ""},
      {"mean", "Mean", "mean"},
      {"Forecast value", "Forecast value", "forecast value"},
      {"MEAN", "MEAN", "MEAN"},
      {"Mean2 level", "Mean2 level", "Mean2 level"},
      {"AR coefficient", "AR coefficient", "AR coefficient"},
      {"M", "M", "M"},
      {" Forecast", " Forecast", " Forecast"},
      {"ßeta", "SSeta", "ßeta"},
      {"Éta level", "Éta level", "éta level"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capitalize_first(c.text), c.capitalized) << c.text;
    EXPECT_EQ(lowercase_initial(c.text), c.lowered) << c.text;
  }
}

// Only a parenthetical that ends the text and follows a blank is dropped, together with that
// blank. Of two parentheticals only the last goes, one in mid-text stays, and " (a)" leaves
// nothing.
TEST(FigureLabels, StripParenthetical) {
  EXPECT_EQ(strip_parenthetical("Level (smoothed)"), "Level");
  EXPECT_EQ(strip_parenthetical("Level (a) and (b)"), "Level (a) and");
  EXPECT_EQ(strip_parenthetical("Level (a) x"), "Level (a) x");
  EXPECT_EQ(strip_parenthetical(" (a)"), "");
  EXPECT_EQ(strip_parenthetical("Level(a)"), "Level(a)");
}

// A label that starts with the word "the" is capitalized and gets ", as computed". Any other
// label, including the bare "the" with no following word, becomes "The computed " plus the label
// with lowercase_initial applied, so "AR" keeps its capitals.
TEST(FigureLabels, ComputedTitles) {
  EXPECT_EQ(computed_title("The level"), "The level, as computed");
  EXPECT_EQ(computed_title("the mean level"), "The mean level, as computed");
  EXPECT_EQ(computed_title("Forecast"), "The computed forecast");
  EXPECT_EQ(computed_title("the"), "The computed the");
  EXPECT_EQ(computed_title("AR coefficient"), "The computed AR coefficient");
}

TEST(FigureLabels, OutputLabels) {
  const std::vector<OutputEntry> outputs = {
      {"forecast", "1", "forecast values", JsonValue::null()},
      {"level", "m", "", JsonValue::null()},
      {"long", "", std::string(60, 'x'), JsonValue::null()},
  };
  // Entry index 2 is shown one-based as "entry 3", and the unit "1" is not shown. An empty label
  // falls back to the capitalized name with its unit in parentheses, an unknown output shows its
  // own name, and the 60-character label is cut to 45 characters plus the dots.
  EXPECT_EQ(output_label(outputs, {"forecast", 2}), "Forecast values, entry 3");
  EXPECT_EQ(output_label(outputs, {"level", std::nullopt}), "Level (m)");
  EXPECT_EQ(output_label(outputs, {"missing", std::nullopt}), "Missing");
  EXPECT_EQ(output_label(outputs, {"long", std::nullopt}), "X" + std::string(44, 'x') + "...");
  // output_label_base returns the raw label, or the name when the label is empty, with no casing
  // or unit.
  EXPECT_EQ(output_label_base(outputs, "forecast"), "forecast values");
  EXPECT_EQ(output_label_base(outputs, "level"), "level");
}

TEST(FigureLabels, OutputValueTexts) {
  const std::vector<OutputEntry> outputs = {
      {"ok", "", "", JsonValue::boolean(false)},
      {"form", "", "", JsonValue::string("stationary")},
      {"long", "", "", JsonValue::string(std::string(49, 'a'))},
      {"n", "", "", JsonValue::integer(3)},
  };
  // Only booleans, shown as "yes" or "no", and short strings give a text. A 49-character string, a
  // number, an unknown name or no name at all give nullopt.
  EXPECT_EQ(output_value_text(outputs, "ok"), "no");
  EXPECT_EQ(output_value_text(outputs, "form"), "stationary");
  EXPECT_EQ(output_value_text(outputs, "long"), std::nullopt);
  EXPECT_EQ(output_value_text(outputs, "n"), std::nullopt);
  EXPECT_EQ(output_value_text(outputs, "missing"), std::nullopt);
  EXPECT_EQ(output_value_text(outputs, std::nullopt), std::nullopt);
}

TEST(FigureLabels, SweptInputTexts) {
  SweptInput in;
  in.name = "m";
  in.label = "the weights";
  in.display_unit = "kg";
  // The label is capitalized and the display unit added in parentheses, except for the unit "1",
  // which is left out.
  EXPECT_EQ(swept_input_axis_label(in), "The weights (kg)");
  EXPECT_EQ(swept_input_ref(in), "m");
  in.display_unit = "1";
  EXPECT_EQ(swept_input_axis_label(in), "The weights");

  in.entry_index = 5;
  in.entries = {1, 2, 3, 4, 5, 6};
  // Entry index 5 is shown one-based. In a matrix with rows of 3 it becomes row 5 / 3 + 1 = 2 and
  // column 5 % 3 + 1 = 3, and a row length of 0 gives row 6, column 1.
  EXPECT_EQ(swept_input_ref(in), "m[6]");
  in.matrix = true;
  in.row_length = 3;
  EXPECT_EQ(swept_input_ref(in), "m[2,3]");
  in.row_length = 0;  // counts as 1
  EXPECT_EQ(swept_input_ref(in), "m[6,1]");
  // An embedded number takes precedence over any entry or matrix position.
  in.embedded = EmbeddedNumber{"order 12", 6, 8};
  EXPECT_EQ(swept_input_ref(in), "the number in m");
}

TEST(FigureLabels, ComplexNumbers) {
  // A complex value is an object whose "re" and "im" are both finite numbers, or a plain number
  // with zero imaginary part. A text "im", a missing "im", an "im" of 1e999 that overflows a
  // double, or a string are all refused.
  const JsonValue z = json_parse(R"({"re": 1.5, "im": 2})").value();
  EXPECT_EQ(json_complex(z), (std::pair{1.5, 2.0}));
  EXPECT_EQ(json_complex(JsonValue::number(2.5)), (std::pair{2.5, 0.0}));
  EXPECT_EQ(json_complex(json_parse(R"({"re": 1, "im": "2"})").value()), std::nullopt);
  EXPECT_EQ(json_complex(json_parse(R"({"re": 1})").value()), std::nullopt);
  EXPECT_EQ(json_complex(json_parse(R"({"re": 1, "im": 1e999})").value()), std::nullopt);
  EXPECT_EQ(json_complex(JsonValue::string("1")), std::nullopt);

  // Parts show with four significant digits, and a negative imaginary part gives " - " with its
  // magnitude. A zero imaginary part is dropped entirely, while NaN still prints as "nan" followed
  // by i.
  EXPECT_EQ(complex_text(1.5, 2), "1.5 + 2i");
  EXPECT_EQ(complex_text(0, -1), "0 - 1i");
  EXPECT_EQ(complex_text(3.14159, 0), "3.142");
  EXPECT_EQ(complex_text(1, std::nan("")), "1 + nani");
}

TEST(FigureLabels, AnswerLinesAndRowBits) {
  const std::vector<std::string> names = {"a", "b", "c"};
  const std::vector<std::optional<double>> values = {1.23456, std::nullopt, 3};
  // Lines cover the index range from begin up to but not including end. A missing value reads "no
  // answer", and numbers keep four significant digits.
  EXPECT_EQ(answer_lines(names, values, 0, 3),
            (std::vector<std::string>{"a: 1.235", "b: no answer", "c: 3"}));
  EXPECT_EQ(answer_lines(names, values, 1, 2), (std::vector<std::string>{"b: no answer"}));
  EXPECT_EQ(row_bits_text(5, 0, 3), "101");
  EXPECT_EQ(row_bits_text(5, 1, 3), "10");
  // An empty range gives an empty text.
  EXPECT_EQ(row_bits_text(5, 2, 2), "");
}

TEST(FigureLabels, ArgumentsWithOneTextReplaced) {
  const std::vector<EngineArg> args = {{"x", ArgValue{ArgValue::Int{3}}},
                                       {"p", ArgValue{ArgValue::Text{"a=1"}}},
                                       {"x", ArgValue{ArgValue::Float{2.5}}}};
  // Every argument named x is replaced by the text "7", whatever its former kind, and order and
  // other arguments are kept. An unknown name returns the arguments unchanged.
  const std::vector<EngineArg> out = args_with_text(args, "x", "7");
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(out[i].name, "x");
    EXPECT_EQ(std::get<ArgValue::Text>(out[i].value.data).value, "7");
  }
  EXPECT_EQ(std::get<ArgValue::Text>(out[1].value.data).value, "a=1");
  const std::vector<EngineArg> same = args_with_text(args, "q", "7");
  ASSERT_EQ(same.size(), 3u);
  EXPECT_EQ(std::get<ArgValue::Int>(same[0].value.data).value, 3);

  const std::vector<std::string> vars = {"a", "b"};
  const bool bits[] = {false, true};
  // A variable's value is the bit at its position in vars, and a name not listed reads as false.
  EXPECT_TRUE(row_variable_value(vars, bits, "b"));
  EXPECT_FALSE(row_variable_value(vars, bits, "a"));
  EXPECT_FALSE(row_variable_value(vars, bits, "c"));
}

}  // namespace
}  // namespace zu
