// The JSON reader: faults with their descriptions and positions, UTF-8 checking, nesting limit
// and large inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_checks.h"
#include "json/value.h"

using zu::JsonValue;

namespace {

struct Malformed {
  std::string text;
  const char* description;
  std::size_t line, column;
};

}  // namespace

TEST(JsonReader, MalformedTextsSayWhatAndWhere) {
  const Malformed cases[] = {
      {"", "EOF while parsing a value", 1, 1},
      {"  \n\t ", "EOF while parsing a value", 2, 3},
      {"[1,2", "EOF while parsing a list", 1, 5},
      {"[[1],", "EOF while parsing a list", 1, 6},
      {R"({"a":1)", "EOF while parsing an object", 1, 7},
      {R"({"a")", "EOF while parsing an object", 1, 5},
      {R"({"a":)", "EOF while parsing an object", 1, 6},
      {R"("abc)", "EOF while parsing a string", 1, 5},
      {R"("ab\)", "EOF while parsing a string", 1, 5},
      {R"("\u12)", "EOF while parsing a string", 1, 6},
      {"[1,]", "trailing comma", 1, 4},
      {R"({"a":1, })", "trailing comma", 1, 9},
      {"[1 2]", "expected ',' or ']' after a list item", 1, 4},
      {R"({"a":1 "b":2})", "expected ',' or '}' after an object member", 1, 8},
      {R"({"a" 1})", "expected ':' after the key of an object member", 1, 6},
      {"{1:2}", "expected a string as the key of an object member", 1, 2},
      {"{'a':2}", "expected a string as the key of an object member", 1, 2},
      {"[1]x", "trailing characters after the JSON value", 1, 4},
      {"{}\n\n  }", "trailing characters after the JSON value", 3, 3},
      {"1 2", "trailing characters after the JSON value", 1, 3},
      {std::string("[1]\0", 4), "trailing characters after the JSON value", 1, 4},
      {"[01]", "invalid number: leading zeros are not allowed", 1, 3},
      // Faults after numbers that a compact list runs together.
      {"[1,2,01]", "invalid number: leading zeros are not allowed", 1, 7},
      {"[1,2.5,3.]", "invalid number: expected a digit after the decimal point", 1, 10},
      {"-", "EOF while parsing a number", 1, 2},
      {"[-x]", "invalid number: expected a digit after the minus sign", 1, 3},
      {"[1.]", "invalid number: expected a digit after the decimal point", 1, 4},
      {"1e+", "EOF while parsing a number", 1, 4},
      {"[1ex]", "invalid number: expected a digit in the exponent", 1, 4},
      {"[.5]", "expected value", 1, 2},
      {"+1", "expected value", 1, 1},
      {"tru", "EOF while parsing a value", 1, 4},
      {"[nul]", "expected value", 1, 2},
      {"[True]", "expected value", 1, 2},
      {"NaN", "expected value", 1, 1},
      {"[1,\f2]", "expected value", 1, 4},
      {"\xEF\xBB\xBF{}", "expected value", 1, 1},
      {"[\xff]", "expected value", 1, 2},
      {"\"a\tb\"", "control character in a string (it must be written as an escape)", 1, 3},
      {"[\"a\nb\"]", "control character in a string (it must be written as an escape)", 1, 4},
      {R"("\x")", "invalid escape in a string", 1, 2},
      {R"("\U0041")", "invalid escape in a string", 1, 2},
      {R"("\u12G4")", "invalid \\u escape: expected four hexadecimal digits", 1, 6},
      {R"(["\ud800"])", "invalid \\u escape: a high surrogate without a low surrogate after it", 1, 3},
      {R"("\ud800\u0041")", "invalid \\u escape: a high surrogate without a low surrogate after it", 1, 2},
      {R"("x\udc00")", "invalid \\u escape: a low surrogate without a high surrogate before it", 1, 3},
      // Columns count characters, not bytes.
      {"[\"é€😀\", x]", "expected value", 1, 9},
      {"{\n  \"a\": [1,\n   2,,\n]}", "expected value", 3, 6},
      {"[1,\r\n2,]", "trailing comma", 2, 3},
      // Faults inside and right after a run of numbers in a list.
      {"[1, 2, 3, 01]", "invalid number: leading zeros are not allowed", 1, 12},
      {"[1,2,-]", "invalid number: expected a digit after the minus sign", 1, 7},
      {"[1,2,3 4]", "expected ',' or ']' after a list item", 1, 8},
      {"[1, 2,\n 3,, 4]", "expected value", 2, 4},
      {"[1,2,3 ,  ]", "trailing comma", 1, 11},
      {"[1,2,3", "EOF while parsing a list", 1, 7},
      {"[1,2,3, ", "EOF while parsing a list", 1, 9},
      {"[[1,2],3}", "expected ',' or ']' after a list item", 1, 9},
      {"[1.5,2.,3]", "invalid number: expected a digit after the decimal point", 1, 8},
      {"[0.5,-01,2]", "invalid number: leading zeros are not allowed", 1, 8},
      {"[1,2e,3]", "invalid number: expected a digit in the exponent", 1, 6},
      {"[1,-2.5],", "trailing characters after the JSON value", 1, 9},
  };
  // Both readings fault alike: the compact one holds lists of numbers otherwise.
  for (const auto parse : {zu::json_parse, zu::json_parse_compact}) {
    for (const Malformed& c : cases) {
      zu::JsonParseResult r = parse(c.text);
      ASSERT_FALSE(r.ok()) << c.text;
      const zu::JsonParseError& e = r.error();
      EXPECT_EQ(e.description, c.description) << c.text;
      EXPECT_TRUE(e.has_position);
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_EQ(e.column, c.column) << c.text;
    }
  }
}

TEST(JsonReader, ErrorMessageCarriesThePosition) {
  zu::JsonParseResult r = zu::json_parse("{\"a\":\n  [1,,2]}");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "expected value at line 2 column 6");
  zu::JsonParseError bare{"missing field `key`", 0, 0, false};
  EXPECT_EQ(bare.message(), "missing field `key`");
}

TEST(JsonReader, InvalidUtf8IsRejected) {
  const std::string bad[] = {
      "\xff",              // never in UTF-8
      "\x80",              // continuation byte without a lead byte
      "\xc3",              // sequence cut short by the closing quote
      "\xc0\xaf",          // overlong '/'
      "\xe0\x80\xaf",      // overlong, three bytes
      "\xf0\x80\x80\xaf",  // overlong, four bytes
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // beyond U+10FFFF
      "\xe2\x82",          // cut short
  };
  for (const std::string& b : bad) {
    zu::JsonParseResult r = zu::json_parse("[\"ok" + b + "\"]");
    ASSERT_FALSE(r.ok()) << b;
    EXPECT_EQ(r.error().description, "invalid UTF-8 in a string");
    EXPECT_EQ(r.error().column, 5u);
  }
  for (const std::string good : {"\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf",
                                 "\xee\x80\x80", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf"}) {
    zu::JsonParseResult r = zu::json_parse("\"" + good + "\"");
    ASSERT_TRUE(r.ok()) << good;
    EXPECT_EQ(r.value().as_string(), good);
  }
  // Also in keys.
  EXPECT_FALSE(zu::json_parse("{\"\xff\":1}").ok());
}

// Strings are read eight bytes at a time up to the first byte that needs a look: such a byte is
// found at every place in and around a block, in strings of every length about two blocks.
TEST(JsonReader, EveryByteThatStopsAStringIsFoundWhereverItStands) {
  struct Case {
    std::string json;   // as written in the string
    std::string value;  // as read; empty with a fault
    const char* fault;
  } cases[] = {
      {R"(\")", "\"", nullptr},
      {R"(\\)", "\\", nullptr},
      {R"(\n)", "\n", nullptr},
      {R"(\u00e9)", "\xc3\xa9", nullptr},
      {"\xc3\xa9", "\xc3\xa9", nullptr},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", nullptr},
      {"\x7f", "\x7f", nullptr},
      {"~", "~", nullptr},
      {" ", " ", nullptr},
      {"\t", "", "control character in a string (it must be written as an escape)"},
      {std::string(1, '\0'), "", "control character in a string (it must be written as an escape)"},
      {"\x1f", "", "control character in a string (it must be written as an escape)"},
      {"\xff", "", "invalid UTF-8 in a string"},
      {"\xc3(", "", "invalid UTF-8 in a string"},
  };
  for (const Case& c : cases) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string before(at, 'a'), after(length - at, 'b');
        const std::string text = "\"" + before + c.json + after + "\"";
        const zu::JsonParseResult r = zu::json_parse(text);
        if (c.fault == nullptr) {
          ASSERT_TRUE(r.ok()) << text;
          EXPECT_EQ(r.value().as_string(), before + c.value + after) << text;
        } else {
          ASSERT_FALSE(r.ok()) << text;
          EXPECT_EQ(r.error().description, c.fault) << text;
          EXPECT_EQ(r.error().column, at + 2) << text;
        }
      }
    }
  }
}

TEST(JsonReader, NestingIsLimited) {
  const std::size_t limit = zu::kJsonMaxDepth;
  const std::string depth_fault = "arrays and objects nested more than 1000 levels deep";
  // At the limit: reads and writes back.
  std::string deepest = std::string(limit, '[') + std::string(limit, ']');
  zu::JsonParseResult ok = zu::json_parse(deepest);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(zu::json_write(ok.value()), deepest);

  struct Case {
    std::string text;
    std::size_t column;
  } cases[] = {
      {std::string(limit + 1, '[') + std::string(limit + 1, ']'), limit + 1},
      {std::string(100000, '['), limit + 1},
      {[] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "{\"a\":";
         return s;
       }(),
       5 * limit + 1},
      {[] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += i % 2 ? "{\"k\":" : "[";
         return s;
       }(),
       3 * limit + 1},
  };
  for (const Case& c : cases) {
    zu::JsonParseResult r = zu::json_parse(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().description, depth_fault);
    EXPECT_EQ(r.error().line, 1u);
    EXPECT_EQ(r.error().column, c.column);
  }
}

// Numbers that follow one another in a list are read as a run; the items around and between
// runs (strings, literals, lists, objects, numbers of objects) keep their places.
TEST(JsonReader, RunsOfNumbersAmongOtherItemsKeepTheirOrder) {
  const struct {
    const char* text;
    const char* compact;
  } cases[] = {
      {"[1, 2 ,3,\n-4.5e-3 ,\t0]", "[1,2,3,-4.5e-3,0]"},
      {"[\"a\", 1, 2, true, -0, null, 3E+2]", "[\"a\",1,2,true,-0,null,3E+2]"},
      {"[[1, 2], 3, [4, [5, 6]], 7]", "[[1,2],3,[4,[5,6]],7]"},
      {"[1, {\"a\": 2, \"b\": [3, 4]}, 5]", "[1,{\"a\":2,\"b\":[3,4]},5]"},
      {"{\"x\": [ 1.5 , 2.25 ], \"n\": 3}", "{\"x\":[1.5,2.25],\"n\":3}"},
      {" 42 ", "42"},
      {"[-0.5,0,10.25,-7,0.0]", "[-0.5,0,10.25,-7,0.0]"},
      {"[1,2,\"b\",3.5, 4,-0]", "[1,2,\"b\",3.5,4,-0]"},
  };
  for (const auto& c : cases) {
    zu::JsonParseResult r = zu::json_parse(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(zu::json_write(r.value()), c.compact) << c.text;
  }
  // A list longer than any buffer the writer fills: numbers of every inline length, a number too
  // long to be kept inline and a string in the middle, written back as they were read.
  std::string long_list = "[";
  for (int i = 0; i < 3000; ++i) {
    if (i > 0) long_list += ',';
    if (i == 1500) long_list += "\"mid\"," + std::string(60, '9') + ",";
    long_list += "-1" + std::string(static_cast<std::size_t>(i % 23), '0');
  }
  long_list += "]";
  const zu::JsonParseResult long_read = zu::json_parse(long_list);
  ASSERT_TRUE(long_read.ok());
  EXPECT_EQ(long_read.value().items().size(), 3002u);
  EXPECT_EQ(zu::json_write(long_read.value()), long_list);

  const zu::JsonParseResult r = zu::json_parse("[1, \"a\", 2, 3]");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().items().size(), 4u);
  EXPECT_EQ(r.value().items()[2].number_text(), "2");
  EXPECT_EQ(r.value().items()[3].number_text(), "3");
}

// An array read with only numbers in it is the array of those numbers as written, built item by
// item, by either reading.
TEST(JsonReader, ArraysOfNumbersKeepEveryNumberAsWritten) {
  const std::vector<std::string> numbers = {"1",     "-0",   "2.50", "1e400", "-4.5E-3",
                                            "1" + std::string(80, '0'), "0.1", "7"};
  std::string text = "[";
  zu::JsonArray built;
  for (std::size_t i = 0; i < 2000; ++i) {
    const std::string& n = numbers[i % numbers.size()];
    text += (i > 0 ? (i % 7 == 0 ? " ,\n" : ",") : "") + n;
    built.push_back(JsonValue::number_text(n));
  }
  text += "]";
  for (const auto parse : {zu::json_parse, zu::json_parse_compact}) {
    zu::test::expect_same_array(
        [&] {
          zu::JsonParseResult r = parse(text);
          EXPECT_TRUE(r.ok()) << r.error().message();
          return r.ok() ? std::move(r).value() : JsonValue();
        },
        JsonValue::array(built));
    // Nested, and beside arrays that hold other items too.
    const zu::JsonParseResult nested = parse(R"({"a":[[1,2],[3,"x",4],[]],"b":[5]})");
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ(zu::json_write(nested.value()), R"({"a":[[1,2],[3,"x",4],[]],"b":[5]})");
    EXPECT_EQ(nested.value().find_first("a")->items()[1].items()[2].number_text(), "4");
    EXPECT_EQ(nested.value().find_first("b")->items().size(), 1u);
  }
}

// The compact reading checks long runs of numbers many bytes at a time: whatever stands in a
// run, at whatever place, or ends it, the text reads (or faults, with the same description and
// place) as the plain reading has it.
TEST(JsonReader, CompactReadingOfLongListsAgreesWithThePlainOne) {
  const char* const items[] = {
      // Read.
      "-0.5", "0", "1e5", "123456789012345678901234.5", "0.1234567890123456789", "\"x\"",
      // Faults.
      "01", "-", "1.", ".5", "--1", "1..2", "1.2.3", "-01", "1-2", "+1", "1e", "-.5", "1.-2",
      "0.1.5", "00", "1.5.", "2.5x", "", "-0.25.5", "12.5-", "0.12345678901234.5"};
  const char* const ends[] = {"]", ",7]", ",7,8.25,-9,10.5,11]", " ,7]", ",7", ",7,"};
  // The item at every place in 64 bytes, by a number of as many digits before it.
  for (std::size_t digits = 1; digits <= 130; ++digits) {
    const std::string head = "[19.8435,-20.123083333333334,0," + std::string(digits, '3') + ",";
    for (const char* item : items) {
      for (const char* end : ends) {
        const std::string t = head + item + end;
        const zu::JsonParseResult plain = zu::json_parse(t);
        const zu::JsonParseResult compact = zu::json_parse_compact(t);
        ASSERT_EQ(compact.ok(), plain.ok()) << t;
        if (plain.ok()) {
          EXPECT_EQ(compact.value(), plain.value()) << t;
          EXPECT_EQ(zu::json_write(compact.value()), zu::json_write(plain.value())) << t;
        } else {
          EXPECT_EQ(compact.error().message(), plain.error().message()) << t;
        }
      }
    }
  }
}

TEST(JsonReader, LargeInputsReadWhole) {
  // About 6 MB: many records, one long string and one very long number.
  std::string text = "{\"rows\":[";
  const int rows = 60000;
  for (int i = 0; i < rows; ++i) {
    if (i) text += ',';
    text += "{\"id\":" + std::to_string(i) + ",\"name\":\"row " + std::to_string(i) +
            " é\",\"x\":" + std::to_string(i) + ".25e-3,\"ok\":true}";
  }
  const std::string long_string(2'000'000, 'a');
  const std::string long_number = "-" + std::string(1'000'000, '7') + ".5E+99999";
  text += "],\"text\":\"" + long_string + "\",\"number\":" + long_number + "}";

  zu::JsonParseResult r = zu::json_parse(text);
  ASSERT_TRUE(r.ok()) << r.error().message();
  const JsonValue& v = r.value();
  ASSERT_EQ(v.find_first("rows")->items().size(), static_cast<std::size_t>(rows));
  EXPECT_EQ(v.find_first("rows")->items().back().find_first("name")->as_string(), "row 59999 é");
  EXPECT_EQ(v.find_first("text")->as_string(), long_string);
  EXPECT_EQ(v.find_first("number")->number_text(), long_number);
  EXPECT_EQ(zu::json_write(v), text);
}

TEST(JsonReader, FaultAtTheEndOfALargeInputIsPlaced) {
  std::string text = "[\n";
  for (int i = 0; i < 200000; ++i) text += "  \"line\",\n";
  text += "  x]";
  zu::JsonParseResult r = zu::json_parse(text);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "expected value at line 200002 column 3");
}
