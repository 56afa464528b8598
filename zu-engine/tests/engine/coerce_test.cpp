// Input coercion by declared type, the number reader of list elements, and the texts in which
// messages show given values.
#include "engine/coerce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "engine/value_text.h"
#include "json/value.h"
#include "runtime/repr.h"
#include "text/unicode.h"

namespace zu {
namespace {

// kNaN marks rows that expect a message in the number-element test, and kInf builds an infinite
// float input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A JSON text that fails to parse is recorded against the running test, and an empty JsonValue is
// returned, so the other cases still run.
JsonValue parse(const std::string& text) {
  JsonParseResult r = json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? r.value() : JsonValue();
}

ArgValue T(const std::string& text) { return ArgValue{ArgValue::Text{text}}; }
ArgValue I(std::int64_t i) { return ArgValue{ArgValue::Int{i}}; }
ArgValue F(double d) { return ArgValue{ArgValue::Float{d}}; }
// The JSON value kept whole, as a caller may hand it over (numbers and strings included).
ArgValue J(const std::string& json) { return ArgValue{ArgValue::Json{parse(json)}}; }

// Every option defaults to empty, so a case names only what it needs with designated initializers.
// These must follow this declaration order, as in {.choices, .max_length}.
struct SpecOptions {
  std::vector<std::string> choices = {};
  std::optional<InputBound> min = {};
  std::optional<InputBound> max = {};
  std::optional<std::uint64_t> min_length = {};
  std::optional<std::uint64_t> max_length = {};
};

// The symbol defaults to "x", and every refusal message starts with it, as in "x: ...".
InputSpec spec(const std::string& type, SpecOptions o = {}, const std::string& symbol = "x") {
  InputSpec s;
  s.symbol = symbol;
  s.type = type;
  s.choices = std::move(o.choices);
  s.min = std::move(o.min);
  s.max = std::move(o.max);
  s.min_length = o.min_length;
  s.max_length = o.max_length;
  return s;
}

// Writes each value with float_repr between brackets and ", ", so {1, 2} shows as "[1.0, 2.0]".
std::string floats_text(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ", ";
    out += float_repr(values[i]);
  }
  return out + "]";
}

// A coercion outcome as one comparable line: "int 7", "text 'ct'", "bool True",
// "vec [1.0, 2.0]", "mat [[1.0], [2.0]]", "edges [A-B 4.0, B-C]", "MISMATCH", or the message.
std::string outcome(const CoerceResult& r) {
  // A mismatch and a message are tested before the value is read, since only a successful result
  // holds one.
  if (r.is_mismatch()) return "MISMATCH";
  if (r.is_message()) return r.message();
  const InputValue& v = r.value();
  switch (v.tag()) {
    case InputValue::Tag::Number:
      return "num " + float_repr(std::get<InputValue::Number>(v.data).value);
    case InputValue::Tag::Integer:
      return "int " + int_repr(std::get<InputValue::Integer>(v.data).value);
    case InputValue::Tag::Text:
      return "text " + str_repr(std::get<InputValue::Text>(v.data).value);
    case InputValue::Tag::Boolean:
      return std::get<InputValue::Boolean>(v.data).value ? "bool True" : "bool False";
    case InputValue::Tag::Vector:
      return "vec " + floats_text(std::get<InputValue::Vector>(v.data).values);
    case InputValue::Tag::Matrix: {
      std::string out = "mat [";
      const auto& rows = std::get<InputValue::Matrix>(v.data).rows;
      for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + floats_text(rows[i]);
      return out + "]";
    }
    case InputValue::Tag::Edges: {
      std::string out = "edges [";
      const auto& edges = std::get<InputValue::Edges>(v.data).edges;
      for (std::size_t i = 0; i < edges.size(); ++i) {
        out += (i ? ", " : "") + edges[i].from + "-" + edges[i].to;
        // The weight is optional and shown only when present, giving "B-C" for an unweighted edge.
        if (edges[i].weight) out += " " + float_repr(*edges[i].weight);
      }
      return out + "]";
    }
  }
  // Reached only for a tag the switch does not list.
  return "?";
}

struct Case {
  InputSpec spec;
  ArgValue value;
  std::string expected;
};

// SCOPED_TRACE tags each failure with the declared type and the repr of the given value.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.type + " " + arg_value_repr(c.value));
    EXPECT_EQ(outcome(coerce_input(c.spec, c.value)), c.expected);
  }
}

// The double is used for the comparison and the text for messages, so bound(100, "100.0") is shown
// as "100.0".
InputBound bound(double value, const std::string& text) { return InputBound{value, text}; }

// ---------------------------------------------------------------------------------------------
// Types

TEST(CoerceInput, UndeclaredTypesAreRefusedByName) {
  // Type names are matched exactly, case included, and the message quotes the given name, even
  // when it is empty.
  check({
      {spec("number"), T("3"), "x: unknown input type 'number'"},
      {spec(""), T("3"), "x: unknown input type ''"},
      {spec("Vector"), T("3"), "x: unknown input type 'Vector'"},
  });
}

// Text is returned unchanged, padding included. Length limits count characters, and a JSON string
// is accepted whatever its length. Numbers and lists are refused and shown in repr form.
TEST(CoerceInput, Text) {
  check({
      {spec("text"), T("  a b "), "text '  a b '"},
      // Five characters in six bytes: lengths count characters.
      {spec("text", {.max_length = 5}), T("h\xC3\xA9llo"), "text 'h\xC3\xA9llo'"},
      {spec("text", {.min_length = 5}), T("abc"), "x: needs at least 5 entries, got 3"},
      {spec("text", {.max_length = 5}), T("abcdef"), "x: allows at most 5 entries, got 6"},
      {spec("text", {.max_length = 2}), J(R"("a long JSON string")"), "text 'a long JSON string'"},
      {spec("text"), I(5), "x: expected text, got 5"},
      {spec("text"), F(2.5), "x: expected text, got 2.5"},
      {spec("text"), J(R"([1, "a"])"), "x: expected text, got [1, 'a']"},
  });
}

TEST(CoerceInput, ChoiceIgnoresCaseAndPaddingAndGivesTheDeclaredSpelling) {
  // A text choice is trimmed and compared without case, including non-ASCII letters ("äRGER"
  // matches "Ärger"), and the declared spelling is returned. A JSON string is not trimmed or
  // folded: "N" is refused. An integer matches only a choice that spells it, and an empty choice
  // list makes "one of ;".
  const SpecOptions c_ct_n{.choices = {"c", "ct", "n"}};
  check({
      {spec("choice", c_ct_n), T("CT"), "text 'ct'"},
      {spec("choice", c_ct_n), T(" C\t"), "text 'c'"},
      {spec("choice", c_ct_n), J(R"("N")"), "x: one of c, ct, n; got 'N'"},
      {spec("choice", {.choices = {"Auto", "\xC3\x84rger"}}), T("\xC3\xA4RGER"),
       "text '\xC3\x84rger'"},
      {spec("choice", c_ct_n), T(" "), "x: one of c, ct, n; got ' '"},
      {spec("choice", c_ct_n), I(1), "x: one of c, ct, n; got 1"},
      {spec("choice", {.choices = {"1", "2"}}), I(2), "text '2'"},
      {spec("choice"), T("c"), "x: one of ; got 'c'"},
  });
}

// Yes, true and 1 are accepted in any case or padding, and so are the integers 1 and 0. The floats
// 1.0 and 0.0 are refused, and JSON null shows as None.
TEST(CoerceInput, Boolean) {
  check({
      {spec("boolean"), T("Yes"), "bool True"},
      {spec("boolean"), T("TRUE"), "bool True"},
      {spec("boolean"), T(" 1 "), "bool True"},
      {spec("boolean"), I(1), "bool True"},
      {spec("boolean"), J("true"), "bool True"},
      {spec("boolean"), J("false"), "bool False"},
      {spec("boolean"), T("no"), "bool False"},
      {spec("boolean"), I(0), "bool False"},
      {spec("boolean"), F(1.0), "x: expected true or false, got 1.0"},
      {spec("boolean"), F(0.0), "x: expected true or false, got 0.0"},
      {spec("boolean"), J("null"), "x: expected true or false, got None"},
      {spec("boolean"), T("maybe"), "x: expected true or false, got 'maybe'"},
  });
}

TEST(CoerceInput, IntegerFromDigitsNumbersAndFloatTexts) {
  // Accepted: leading zeros, padding, "+", the minus sign U+2212, thousands commas, underscores, a
  // trailing comma and INT64_MIN. Float texts and floats are accepted only when whole. An Int
  // input above 2^53 is kept exactly; a float of 2^53 is still accepted.
  const InputSpec x = spec("integer");
  check({
      {x, T("007"), "int 7"},
      {x, T(" -3 "), "int -3"},
      {x, T("+5"), "int 5"},
      {x, T("\xE2\x88\x92" "4"), "int -4"},
      {x, T("1,000"), "int 1000"},
      {x, T("1_000"), "int 1000"},
      {x, T("1000,"), "int 1000"},
      {x, T("-9223372036854775808"), "int -9223372036854775808"},
      {x, I(9007199254740993), "int 9007199254740993"},
      {x, J("12"), "int 12"},
      {x, T("2.0"), "int 2"},
      {x, F(2.0), "int 2"},
      {x, F(-0.0), "int 0"},
      {x, T("1e3"), "int 1000"},
      {x, J("2.0"), "int 2"},
      {x, J(R"("1,000")"), "int 1000"},
      {x, F(9007199254740992.0), "int 9007199254740992"},
  });
}

TEST(CoerceInput, IntegerRefusals) {
  // A float above 2^53 (9007199254740994.0) is too large, while the integer form above is not. The
  // text 9223372036854775808 is INT64_MAX + 1. Texts are quoted in messages and floats shown in
  // repr form. A text beyond the doubles (1e999) gets the separate size message, unquoted.
  const InputSpec x = spec("integer");
  check({
      {x, T("2.5"), "x: expected a whole number written exactly, got '2.5'"},
      {x, T("1e20"), "x: '1e20' is too large for a whole number; give a smaller value"},
      {x, F(1e20), "x: 1e+20 is too large for a whole number; give a smaller value"},
      {x, F(9007199254740994.0),
       "x: 9007199254740994.0 is too large for a whole number; give a smaller value"},
      {x, T("9223372036854775808"),
       "x: '9223372036854775808' is too large for a whole number; give a smaller value"},
      {x, T("-1" + std::string(400, '0')),
       "x: '-1" + std::string(400, '0') +
           "' is too large for a whole number; give a smaller value"},
      {x, F(1.5e300), "x: 1.5e+300 is too large for a whole number; give a smaller value"},
      {x, J("true"), "x: expected a whole number, got True"},
      {x, J("false"), "x: expected a whole number, got False"},
      {x, T("abc"), "x: 'abc' is not a number"},
      {x, T(""), "x: '' is not a number"},
      {x, T("inf"), "x: 'inf' is not a finite number"},
      {x, F(kNaN), "x: nan is not a finite number"},
      {x, T("1e999"), "x: 1e999 is too large a number; numbers go up to about 1.8e308 in size"},
      {x, J("null"), "x: None is not a number"},
      {x, J("[3]"), "x: [3] is not a number"},
  });
}

TEST(CoerceInput, IntegerBoundsShowTheDeclaredTextAndSixDigits) {
  // Bounds are inclusive. The message shows the bound's declared text and the given value in six
  // significant digits: 1234567 becomes "1.23457e+06".
  check({
      {spec("integer", {.min = bound(1, "1")}), T("0"), "x: must be at least 1, got 0"},
      {spec("integer", {.min = bound(1, "1")}), T("1"), "int 1"},
      {spec("integer", {.min = bound(0.5, "0.5")}), I(0), "x: must be at least 0.5, got 0"},
      {spec("integer", {.max = bound(10, "10")}), T("10"), "int 10"},
      {spec("integer", {.max = bound(10, "10")}), T("11"), "x: must be at most 10, got 11"},
      {spec("integer", {.max = bound(100, "100.0")}), I(1234567),
       "x: must be at most 100.0, got 1.23457e+06"},
      // Choices and lengths belong to other types.
      {spec("integer", {.choices = {"1"}, .max_length = 0}), T("5"), "int 5"},
  });
}

TEST(CoerceInput, VectorTexts) {
  // Elements are split by blanks, commas, semicolons and brackets, so "1,5" is two elements here,
  // unlike the integer "1,000". Empty text and "[]" give an empty vector. Each element is read as
  // the nearest double: 9007199254740993 gives 9007199254740992.0. A nested bracket is refused by
  // naming its inner text.
  const InputSpec x = spec("vector");
  check({
      {x, T("1 2 3"), "vec [1.0, 2.0, 3.0]"},
      {x, T("1,2,3"), "vec [1.0, 2.0, 3.0]"},
      {x, T("[1; 2; 3]"), "vec [1.0, 2.0, 3.0]"},
      {x, T(" 1, 2,\n3 "), "vec [1.0, 2.0, 3.0]"},
      {x, T("1\xE3\x80\x80" "2"), "vec [1.0, 2.0]"},  // ideographic space
      {x, T("1,5"), "vec [1.0, 5.0]"},
      {x, T("1 \xE2\x88\x92" "2"), "vec [1.0, -2.0]"},
      {x, T("5"), "vec [5.0]"},
      {x, T("[]"), "vec []"},
      {x, T(""), "vec []"},
      {x, T("[[1]]"), "x: '[1]' is not a number"},
      {x, T("1 q 2"), "x: 'q' is not a number"},
      {x, T("1 nan"), "x: 'nan' is not a finite number"},
      // Plain decimals beside the shapes that need the full reader, in one text.
      {x, T("-0 +.5 5. 1e22 1e23 9007199254740993 1_000 \xE2\x88\x92" "0.25"),
       "vec [-0.0, 0.5, 5.0, 1e+22, 1e+23, 9007199254740992.0, 1000.0, -0.25]"},
      {x, T("1\t2\v3\f4\r5\xC2\x85" "6"), "vec [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]"},
      {x, T("1 2\x1c" "3"), "x: '2\\x1c3' is not a number"},
      // A plain decimal that runs on into more of its element is read as the whole element.
      {x, T("1.5\xC2\xA0" "2"), "vec [1.5, 2.0]"},  // no-break space
      {x, T("1 1.5.3"), "x: '1.5.3' is not a number"},
      {x, T("1 2e, 3"), "x: '2e' is not a number"},
      {x, T("1 2e+"), "x: '2e+' is not a number"},
      {x, T("1 2e5e"), "x: '2e5e' is not a number"},
      {x, T("1 -"), "x: '-' is not a number"},
      {x, T("1 2\xE2\x88\x92" "3"), "x: '2\u22123' is not a number"},
      // Beyond the doubles, quoted as written; below them, the nearest double, 0 (as every
      // number with more digits than a double holds is read as the nearest one).
      {x, T("1 1e400"), "x: 1e400 is too large a number; numbers go up to about 1.8e308 in size"},
      {x, T("1, -1e999"), "x: -1e999 is too large a number; numbers go up to about 1.8e308 in size"},
      {x, T("1 1e-400"), "vec [1.0, 0.0]"},
      // A JSON string kept whole is not a written list.
      {x, J(R"("1 2")"), "MISMATCH"},
  });
}

// Every ASCII character between two numbers: a separator exactly when it is "," or ";" or has
// the Unicode White_Space property.
TEST(CoerceInput, VectorTextSeparatorsAmongAscii) {
  // Tries each ASCII code but 0 between "1" and "2"; exactly the separators must read as two
  // elements.
  const InputSpec x = spec("vector");
  for (int c = 1; c < 0x80; ++c) {
    const std::string text = std::string("1") + static_cast<char>(c) + "2";
    // Unicode White_Space among ASCII covers only tab through carriage return and the space. So
    // 0x1C to 0x1F are not separators, as the "1 2\x1c3" case above shows.
    const bool separator = c == ',' || c == ';' || is_white_space(static_cast<char32_t>(c));
    const std::string got = outcome(coerce_input(x, T(text)));
    SCOPED_TRACE(c);
    if (separator) {
      EXPECT_EQ(got, "vec [1.0, 2.0]");
    } else {
      // Any other character must give something else: a refusal, or a different reading such as
      // "1.2" as one number.
      EXPECT_NE(got, "vec [1.0, 2.0]");
    }
  }
}

// A long text is read in stretches of 64 bytes: it reads as its parts read apart, with every
// kind of element and separator at every place in those bytes, and is refused as its first
// refused part is.
TEST(CoerceInput, LongVectorTextsReadAsTheirParts) {
  const InputSpec x = spec("vector");
  // Each rest is a sample of elements, separators, refusals or empty stretches to place after the
  // head.
  const std::string rests[] = {"2.5, -3",   "7",           "1e3;4",         "\xE2\x88\x92" "2 5",
                               "5\xC2\xA0" "6", "\xE3\x80\x80" "8", "2 q 3",         "1\x1c" "2",
                               "1.5.3, 4",  "8\t9\r\n10",   "0.000001 1e-7", "",
                               ", ,",       "1e999"};
  // The head is 18 + digits bytes long, so the rest starts at byte 19 through 148. That carries
  // every rest across the 64- and 128-byte stretch boundaries.
  for (std::size_t digits = 1; digits <= 130; ++digits) {
    const std::string head = "19.8435, -20.125;" + std::string(digits, '3') + ",";
    const CoerceResult head_read = coerce_input(x, T(head));
    // The head ends with a comma, which the reader accepts, so it must read on its own.
    ASSERT_TRUE(head_read.ok());
    for (const std::string& rest : rests) {
      const CoerceResult rest_read = coerce_input(x, T(rest));
      // A refused rest makes the whole text refused with the rest's message. An empty rest, or ",
      // ,", reads as no elements and adds nothing.
      std::string expected = rest_read.is_message() ? rest_read.message() : "";
      if (rest_read.ok()) {
        // A rest that reads adds its values after the head's, in order.
        std::vector<double> both = std::get<InputValue::Vector>(head_read.value().data).values;
        for (const double v : std::get<InputValue::Vector>(rest_read.value().data).values) {
          both.push_back(v);
        }
        expected = "vec " + floats_text(both);
      }
      EXPECT_EQ(outcome(coerce_input(x, T(head + rest))), expected) << head + rest;
    }
  }
}

TEST(CoerceInput, VectorValues) {
  const InputSpec x = spec("vector");
  // A JSON scalar is a mismatch, not a message. List elements may be numbers or number texts,
  // U+2212 included. An object gives its keys read as numbers. A refused element is named in the
  // message.
  check({
      {x, I(5), "MISMATCH"},
      {x, F(1.0), "MISMATCH"},
      {x, J("null"), "MISMATCH"},
      {x, J("true"), "MISMATCH"},
      {x, J("3"), "MISMATCH"},
      {x, J(R"([1, 2.5, "3", "\u22124"])"), "vec [1.0, 2.5, 3.0, -4.0]"},
      {x, J("[]"), "vec []"},
      {x, J(R"({"1": 0, "2.5": 0})"), "vec [1.0, 2.5]"},
      {x, J("[1, true]"), "x: expected a number, got True"},
      {x, J(R"([1, "q"])"), "x: 'q' is not a number"},
      {x, J("[1, null]"), "x: None is not a number"},
      {x, J("[1, [2]]"), "x: [2] is not a number"},
      {x, J("[1e400]"), "x: 1e400 is too large a number; numbers go up to about 1.8e308 in size"},
      {x, J(R"([2, "-1e999"])"), "x: -1e999 is too large a number; numbers go up to about 1.8e308 in size"},
  });
}

TEST(CoerceInput, VectorLengths) {
  // Lengths are checked after every element has been read, so an unreadable element is reported
  // first. min and max are not applied to elements.
  check({
      {spec("vector", {.min_length = 1}), T("[]"), "x: needs at least 1 entries, got 0"},
      {spec("vector", {.min_length = 1}), T("4"), "vec [4.0]"},
      {spec("vector", {.max_length = 2}), T("1 2 3"), "x: allows at most 2 entries, got 3"},
      {spec("vector", {.max_length = 2}), J("[1, 2]"), "vec [1.0, 2.0]"},
      // An unreadable element is reported before the count.
      {spec("vector", {.max_length = 1}), T("1 q"), "x: 'q' is not a number"},
      // Bounds are not checked on elements.
      {spec("vector", {.max = bound(1, "1")}), T("5"), "vec [5.0]"},
  });
}

TEST(CoerceInput, Matrix) {
  // Rows are split by ";" or bracket groups, and empty rows are skipped. A single number gives a
  // 1x1 matrix. Ragged or empty input, text or JSON, gets the one rectangular message. A JSON list
  // of strings is read row by row, "12" and "34" giving [1, 2] and [3, 4].
  const InputSpec m = spec("matrix", {}, "M");
  const std::string two_by_two = "mat [[1.0, 2.0], [3.0, 4.0]]";
  // The message starts with the spec's symbol, "M" here.
  const std::string ragged = "M: expected a rectangular matrix (rows of equal length)";
  // A JSON row that is neither a list nor a string is a mismatch, and this wins over a bad element
  // in an earlier row.
  check({
      {m, T("[[1, 2], [3, 4]]"), two_by_two},
      {m, T("[[1 2][3 4]]"), two_by_two},
      {m, T("[[1, 2] ,\n [3, 4]]"), two_by_two},
      {m, T("1 2; 3 4"), two_by_two},
      {m, T("[1 2]; [3 4]"), two_by_two},
      {m, T("1 2;; 3 4;"), two_by_two},
      {m, T("5"), "mat [[5.0]]"},
      {m, T("1 2; 3"), ragged},
      {m, T("1 2; 3 q"), "M: 'q' is not a number"},
      {m, T(""), ragged},
      {m, T("[[]]"), ragged},
      {m, T(",;1"), ragged},
      {m, J("[[1, 2], [3, 4]]"), two_by_two},
      {m, J(R"(["12", "34"])"), two_by_two},
      {m, J("[[1, 2], [3]]"), ragged},
      {m, J("[]"), ragged},
      {m, J("[[]]"), ragged},
      {m, J(R"([[1, "q"], [3]])"), "M: 'q' is not a number"},
      {m, J("[[1, 2], 5]"), "MISMATCH"},
      {m, J(R"([[1, "q"], null])"), "MISMATCH"},
      {m, I(5), "MISMATCH"},
      // No length checks for matrices.
      {spec("matrix", {.max_length = 1}, "M"), T("1; 2"), "mat [[1.0], [2.0]]"},
  });
}

TEST(CoerceInput, EdgeTexts) {
  const InputSpec x = spec("edges");
  // Edges are split by "," or ";" and their ends by "-", an en dash or a blank, with an optional
  // weight after them. Weights go on all edges or on none. A third name or a second hyphen refuses
  // the edge, and empty pieces are skipped.
  check({
      {x, T("A-B 4, B-C 2.5"), "edges [A-B 4.0, B-C 2.5]"},
      {x, T("A \xE2\x80\x93 B 4"), "edges [A-B 4.0]"},  // en dash
      {x, T("A-B 4"), "edges [A-B 4.0]"},
      {x, T("A B; B C"), "edges [A-B, B-C]"},
      {x, T("Paris Rome 1e3;"), "edges [Paris-Rome 1000.0]"},
      {x, T("A-B \xE2\x88\x92" "1.5"), "edges [A-B -1.5]"},
      {x, T(" ; ;"), "edges []"},
      {x, T(""), "edges []"},
      {x, T("A-B, B C 3"), "x: give a weight for every edge or for none"},
      {x, T("A-B-C"), "x: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'"},
      {x, T("A-B; A B C ;"), "x: cannot read the edge 'A B C'; write 'A-B 4' or 'A B 4'"},
      {x, T("A-B 1.2.3"), "x: '1.2.3' is not a number"},
  });
}

TEST(CoerceInput, EdgeValues) {
  const InputSpec x = spec("edges");
  // Each JSON edge is a list of two or three items, with the names trimmed. A two-character string
  // such as "AB" gives the edge A-B, and numbers serve as names. The weight must be a number.
  // Length limits count edges.
  check({
      {x, J(R"([["A", "B", 1]])"), "edges [A-B 1.0]"},
      {x, J(R"([[" A ", "B"], ["B", "C"]])"), "edges [A-B, B-C]"},
      {x, J(R"(["AB"])"), "edges [A-B]"},
      {x, J("[[1, 2, 0.5]]"), "edges [1-2 0.5]"},
      {x, J(R"([["A", "B", "C", "D"]])"),
       "x: each edge is (u, v) or (u, v, weight); got ['A', 'B', 'C', 'D']"},
      {x, J(R"([["A"]])"), "x: each edge is (u, v) or (u, v, weight); got ['A']"},
      {x, J(R"([[" ", "B"]])"), "x: an edge needs two node names; got [' ', 'B']"},
      {x, J(R"([["A", "B"], ["B", "C", 2]])"), "x: give a weight for every edge or for none"},
      {x, J(R"([["A", "B", true]])"), "x: expected a number, got True"},
      {x, J("[5]"), "MISMATCH"},
      {x, I(3), "MISMATCH"},
      {spec("edges", {.max_length = 1}), T("A-B; B-C"), "x: allows at most 1 entries, got 2"},
      {spec("edges", {.min_length = 1}), T(""), "x: needs at least 1 entries, got 0"},
  });
}

// ---------------------------------------------------------------------------------------------
// Numbers of lists

TEST(ReadNumberElement, NumbersAndMessages) {
  struct Row {
    ArgValue value;
    // The number is NaN when a message is expected; the message uses the symbol "s".
    double number;        // NaN when a message is expected
    std::string message;  // with the symbol s
  };
  const Row rows[] = {
      {I(-3), -3.0, ""},
      {F(2.5), 2.5, ""},
      {T(" 1,234.5 "), 1234.5, ""},
      {T("\xE2\x88\x92" "2e-3"), -0.002, ""},
      {T("1_0.5"), 10.5, ""},
      {J(R"("7")"), 7.0, ""},
      {J("2.50"), 2.5, ""},
      {J("true"), kNaN, "s: expected a number, got True"},
      {J("1e400"), kNaN, "s: 1e400 is too large a number; numbers go up to about 1.8e308 in size"},
      {T(" 1,000e400 "), kNaN, "s: 1,000e400 is too large a number; numbers go up to about 1.8e308 in size"},
      {J(R"({"a": 1})"), kNaN, "s: {'a': 1} is not a number"},
      {T("1__0"), kNaN, "s: '1__0' is not a number"},
      {T("-Infinity"), kNaN, "s: '-Infinity' is not a finite number"},
      {F(kInf), kNaN, "s: inf is not a finite number"},
      {F(kNaN), kNaN, "s: nan is not a finite number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(arg_value_repr(r.value));
    const OrMessage<double> got = read_number_element(r.value, "s");
    // NaN in the row selects the refusal branch, since a NaN input is itself refused.
    if (std::isnan(r.number)) {
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.message(), r.message);
    } else {
      ASSERT_TRUE(got.ok()) << got.message();
      // Exact equality, as each expected value is the double the written text reads to.
      EXPECT_EQ(*got, r.number);
    }
  }
}

TEST(ArgJsonItems, ListsGiveArgumentsObjectsGiveTheirNames) {
  // A list yields one argument per element: integers become Int, strings Text and 2.5 Float. null,
  // a number beyond the doubles and nested lists stay Json, and 1e400 shows as nan in repr form.
  const std::optional<std::vector<ArgValue>> list =
      arg_json_items(J(R"([1, "a", 2.5, null, 1e400, [true]])"));
  ASSERT_TRUE(list);
  EXPECT_EQ(arg_list_repr(*list), "[1, 'a', 2.5, None, nan, [True]]");
  // A number beyond the doubles stays JSON, to be quoted as written.
  const ArgValue::Tag tags[] = {ArgValue::Tag::Int,  ArgValue::Tag::Text, ArgValue::Tag::Float,
                                ArgValue::Tag::Json, ArgValue::Tag::Json, ArgValue::Tag::Json};
  ASSERT_EQ(list->size(), std::size(tags));
  for (std::size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i].tag(), tags[i]) << i;

  // An object yields its keys as Text, in stored order, so "b" comes before "a".
  const std::optional<std::vector<ArgValue>> names = arg_json_items(J(R"({"b": 1, "a": 2})"));
  ASSERT_TRUE(names);
  EXPECT_EQ(arg_list_repr(*names), "['b', 'a']");
  EXPECT_EQ((*names)[0].tag(), ArgValue::Tag::Text);

  // Everything else gives nothing, including the text "[1]", which is not parsed.
  for (const ArgValue& v : {T("[1]"), I(1), F(1.0), J("null"), J("true"), J("3"), J(R"("s")")}) {
    EXPECT_FALSE(arg_json_items(v)) << arg_value_repr(v);
  }
}

// Inserting a name again replaces its value, kind included, and keeps one entry per name.
TEST(ArgsMapInsert, ALaterValueReplacesTheEarlierOne) {
  ArgMap args;
  args_map_insert(args, "n", InputValue{InputValue::Integer{1}});
  args_map_insert(args, "v", InputValue{InputValue::Vector{{1.0}}});
  args_map_insert(args, "n", InputValue{InputValue::Text{"two"}});
  ASSERT_EQ(args.size(), 2u);
  ASSERT_EQ(args.at("n").tag(), InputValue::Tag::Text);
  EXPECT_EQ(std::get<InputValue::Text>(args.at("n").data).value, "two");
  EXPECT_EQ(args.at("v").tag(), InputValue::Tag::Vector);
}

// ---------------------------------------------------------------------------------------------
// Value texts

TEST(JsonValueText, InTheRuntimeNotation) {
  // A number beyond the doubles shows as nan. Integer -0 shows as 0, but -0.0 keeps its sign. An
  // integer above INT64_MAX becomes a float. Floats use exponent forms such as "1e+16" and
  // "1e-05". Strings take single quotes unless they hold one. Duplicate object keys are kept, in
  // order.
  const std::pair<const char*, const char*> cases[] = {
      {"1e400", "nan"},
      {"-1e400", "nan"},
      {"3.0", "3.0"},
      {"7", "7"},
      {"-0", "0"},
      {"-0.0", "-0.0"},
      {"9223372036854775808", "9.223372036854776e+18"},
      {"1e16", "1e+16"},
      {"0.0001", "0.0001"},
      {"1E-5", "1e-05"},
      {"null", "None"},
      {"false", "False"},
      {R"("")", "''"},
      {R"("it's")", R"("it's")"},
      {R"("a\nb")", R"('a\nb')"},
      {"[]", "[]"},
      {"{}", "{}"},
      {R"([1, 2.5, "a", null, true])", "[1, 2.5, 'a', None, True]"},
      {R"({"k": 3})", "{'k': 3}"},
      {R"({"a": [1, {"b": [[]]}], "c": {}, "a": 2})", "{'a': [1, {'b': [[]]}], 'c': {}, 'a': 2}"},
  };
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(json_value_text(parse(json)), text) << json;
  }
}

// Text is quoted only by arg_value_repr; arg_value_text gives it bare. A JSON string is quoted by
// both.
TEST(ArgValueText, QuotedOnlyAsARepr) {
  struct Row {
    ArgValue value;
    const char* repr;
    const char* text;
  };
  const Row rows[] = {
      {T("5"), "'5'", "5"},
      {T("it's"), R"("it's")", "it's"},
      {I(5), "5", "5"},
      {I(INT64_MIN), "-9223372036854775808", "-9223372036854775808"},
      {F(5.0), "5.0", "5.0"},
      {F(kNaN), "nan", "nan"},
      {F(-kInf), "-inf", "-inf"},
      {J("true"), "True", "True"},
      {J(R"("s")"), "'s'", "'s'"},
      {J(R"([1, "a"])"), "[1, 'a']", "[1, 'a']"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(arg_value_repr(r.value), r.repr);
    EXPECT_EQ(arg_value_text(r.value), r.text);
  }
  // An empty list is written as "[]".
  EXPECT_EQ(arg_list_repr({}), "[]");
  const std::vector<ArgValue> mixed = {T("a"), I(1), F(2.5), J("null")};
  // Mixed kinds each appear in repr form inside one list.
  EXPECT_EQ(arg_list_repr(mixed), "['a', 1, 2.5, None]");
}

}  // namespace
}  // namespace zu
