// The JSON value: round trips keep order, duplicates and number text; the writer's escapes;
// factories, lookups, equality and building.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "array_checks.h"
#include "json/value.h"

using zu::JsonArray;
using zu::JsonKind;
using zu::JsonValue;

namespace {

// Parses a text the test expects to be valid. A failure is reported as a non-fatal expectation
// with the reader's message and position, and a default JsonValue, which writes as null, is
// returned, so the test goes on and fails at its next comparison. error() is read only when the
// parse failed.
JsonValue parse_ok(std::string_view text) {
  zu::JsonParseResult r = zu::json_parse(text);
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message());
  return r.ok() ? std::move(r).value() : JsonValue();
}

}  // namespace

// The text holds a duplicate key "b", an empty key, and numbers that a double could not keep as
// written: 2.0, -0.0e-0, 1e400 beyond double range, and a 33-digit integer. Writing it back byte
// for byte shows that numbers stay as their text and duplicates stay in order.
TEST(JsonValue, RoundTripKeepsOrderDuplicatesAndNumberText) {
  const std::string text =
      R"({"b":1,"a":[2.0,1e400,-0,1E+2,-0.0e-0,123456789012345678901234567890123],)"
      R"("b":{"z":null,"y":true,"x":false},"":"","nested":[[],{},[{}]]})";
  JsonValue v = parse_ok(text);
  EXPECT_EQ(zu::json_write(v), text);

  ASSERT_TRUE(v.is_object());
  // The five members are b, a, b, "" and nested.
  ASSERT_EQ(v.members().size(), 5u);
  EXPECT_EQ(v.members()[0].key, "b");
  EXPECT_EQ(v.members()[2].key, "b");
  // Member 1 is "a", the array of numbers.
  const JsonArray& nums = v.members()[1].value.items();
  const char* expected[] = {"2.0", "1e400", "-0", "1E+2", "-0.0e-0",
                            "123456789012345678901234567890123"};
  ASSERT_EQ(nums.size(), std::size(expected));
  for (std::size_t i = 0; i < nums.size(); ++i) EXPECT_EQ(nums[i].number_text(), expected[i]);
}

TEST(JsonValue, WhiteSpaceIsDroppedOnWriting) {
  JsonValue v = parse_ok(" \r\n\t{ \"a\" :\t[ 1 , \"x y\" ] ,\n\"b\" : { } }\r\n ");
  EXPECT_EQ(zu::json_write(v), R"({"a":[1,"x y"],"b":{}})");
}

TEST(JsonValue, WriterEscapesOnlyWhatJsonRequires) {
  // In the case list, "a\xff" "b\xc3" is split because a hex escape would otherwise take the
  // following b as one of its digits. The surrogate bytes ED A0 80 become three U+FFFD, one for
  // each byte.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
      {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"é € \u2028 \u2029 😀", "\"é € \u2028 \u2029 😀\""},
      // Bytes that are not UTF-8 cannot be written as JSON: each becomes U+FFFD.
      {"a\xff" "b\xc3", "\"a\uFFFDb\uFFFD\""},
      {"\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zu::json_write(JsonValue::string(c.in)), c.out) << c.in;
    // Keys are strings too.
    JsonValue o = JsonValue::object();
    // A null member keyed by the same string shows that keys get the same escapes as values.
    o.append(c.in, JsonValue());
    EXPECT_EQ(zu::json_write(o), "{" + c.out + ":null}");
  }
}

// Strings are copied eight bytes at a time up to the first byte that needs a look: such a byte
// is written as it must be wherever it stands in and around a block.
TEST(JsonValue, WriterFindsEveryByteThatNeedsALookWhereverItStands) {
  // Each byte is placed at every offset in strings of 0 to 20 filler bytes, so it falls on each of
  // the eight places of a block and on both sides of a block edge. For example, length 20 with at
  // 9 gives nine 'a', the byte, then eleven 'b'.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\"", R"(\")"},
      {"\\", R"(\\)"},
      {"\n", R"(\n)"},
      {std::string(1, '\0'), R"(\u0000)"},
      {"\x1f", R"(\u001f)"},
      {"\x7f", "\x7f"},
      {"~", "~"},
      {"\xc3\xa9", "\xc3\xa9"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xff", "\xef\xbf\xbd"},  // not UTF-8: U+FFFD
  };
  for (const Case& c : cases) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string before(at, 'a'), after(length - at, 'b');
        EXPECT_EQ(zu::json_write(JsonValue::string(before + c.in + after)),
                  "\"" + before + c.out + after + "\"")
            << at << " " << length;
      }
    }
  }
}

// All 128 ASCII bytes, control characters included, are followed by the edges of each UTF-8
// length: U+07FF and U+0800, U+FFFF and U+10000, and U+10FFFF. The writer must escape the controls
// and the reader must undo every escape.
TEST(JsonValue, EveryCharacterSurvivesWriteThenRead) {
  std::string all;
  for (int c = 0; c < 0x80; ++c) all += static_cast<char>(c);
  all += "é\u07ff\u0800\uffff\U00010000\U0010ffff";
  JsonValue back = parse_ok(zu::json_write(JsonValue::string(all)));
  ASSERT_TRUE(back.is_string());
  EXPECT_EQ(back.as_string(), all);
}

TEST(JsonValue, ReaderDecodesEscapes) {
  struct Case {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "Aé€"},
      {R"("\ud83d\ude00")", "😀"},
      {R"("\uDBFF\uDFFF")", "\U0010FFFF"},
      {R"("a\u0000b")", std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_ok(c.json).as_string(), c.text) << c.json;
}

// number() writes exponents with a sign and at least two digits, keeps the sign of -0, and gives
// the largest double in 17 significant digits. integer() writes int64 min exactly, and
// number_text() keeps 1e400 unchanged.
TEST(JsonValue, NumberFactories) {
  struct Case {
    JsonValue v;
    const char* text;
  } cases[] = {
      {JsonValue::number(2.0), "2"},
      {JsonValue::number(0.1), "0.1"},
      {JsonValue::number(-1.5e-7), "-1.5e-07"},
      {JsonValue::number(1e300), "1e+300"},
      {JsonValue::number(-0.0), "-0"},
      {JsonValue::number(5e-324), "5e-324"},
      {JsonValue::number(1.7976931348623157e308), "1.7976931348623157e+308"},
      {JsonValue::integer(0), "0"},
      {JsonValue::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {JsonValue::number_text("1e400"), "1e400"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.v.is_number()) << c.text;
    EXPECT_EQ(c.v.number_text(), c.text);
    // Every produced text must pass the same grammar check that number_text() enforces.
    EXPECT_TRUE(JsonValue::is_number_text(c.v.number_text())) << c.text;
  }
  // JSON has no NaN or infinity.
  EXPECT_TRUE(JsonValue::number(std::nan("")).is_null());
  // Negative infinity becomes null, like NaN.
  EXPECT_TRUE(JsonValue::number(-HUGE_VAL).is_null());
}

// Number texts are kept in the value up to kInlineNumberText bytes and on the heap beyond: texts
// on either side of that length survive copies, moves, assignments between the two kinds of
// storage, comparison and a write-then-read unchanged.
TEST(JsonValue, NumberTextsOfEveryLengthSurviveCopiesAndMoves) {
  // Lengths from 1 to at+2 cross the edge between inline and heap storage. 2*at and 400 lie well
  // inside heap storage.
  const std::size_t at = JsonValue::kInlineNumberText;
  std::vector<std::string> texts = {"0", "-2.2250738585072014e-308", "-9223372036854775808"};
  for (std::size_t n = 1; n <= at + 2; ++n) texts.push_back("1" + std::string(n - 1, '7'));
  for (const std::size_t n : {2 * at, std::size_t{400}})
    texts.push_back("9" + std::string(n - 1, '3'));
  for (const std::string& text : texts) {
    const JsonValue original = JsonValue::number_text(text);
    JsonValue copy = original;
    EXPECT_EQ(copy.number_text(), text);
    EXPECT_EQ(copy, original);
    JsonValue moved = std::move(copy);
    EXPECT_EQ(moved.number_text(), text);
    // Each text is assigned over each other text, so every pairing of inline and heap storage is
    // exercised in both directions.
    for (const std::string& other : texts) {
      JsonValue assigned = JsonValue::number_text(other);
      assigned = original;
      EXPECT_EQ(assigned.number_text(), text) << other;
      JsonValue replaced = JsonValue::number_text(other);
      // The temporary copy is the one moved from, so moved stays intact for the later passes of
      // this loop.
      replaced = JsonValue(moved);
      EXPECT_EQ(replaced.number_text(), text) << other;
      // Values compare equal exactly when their texts are equal.
      EXPECT_EQ(JsonValue::number_text(other) == original, other == text) << other;
    }
    const std::string list = "[" + text + "," + text + "]";
    EXPECT_EQ(zu::json_write(parse_ok(list)), list);
  }
}

// write_number puts the formatter's text into the value itself, whatever the value held before,
// for every length up to kInlineNumberText; the value then copies, compares and writes as one
// made from the same text.
TEST(JsonValue, WrittenNumbersReplaceAnyValue) {
  // Texts stop at length at, the range that write_number covers.
  const std::size_t at = JsonValue::kInlineNumberText;
  std::vector<std::string> texts = {"-2.2250738585072014e-308", "-0", "1e+300"};
  for (std::size_t n = 1; n <= at; ++n) texts.push_back("2" + std::string(n - 1, '5'));
  // The earlier contents cover null, a long string, a nested array and a number text long enough
  // for the heap.
  const std::vector<JsonValue> before = {JsonValue(), JsonValue::string(std::string(100, 's')),
                                         parse_ok("[1,[2],{}]"),
                                         JsonValue::number_text("1" + std::string(80, '0'))};
  for (const std::string& text : texts) {
    // v is taken by value, so each pass starts from a fresh copy.
    for (JsonValue v : before) {
      // The formatter receives the place to write and returns one past the last character written.
      // The value's text is everything between the two.
      v.write_number([&](char* to) {
        std::memcpy(to, text.data(), text.size());
        return to + text.size();
      });
      ASSERT_TRUE(v.is_number()) << text;
      EXPECT_EQ(v.number_text(), text);
      EXPECT_EQ(v, JsonValue::number_text(text));
      const JsonValue list = JsonValue::array({v, JsonValue::string("x"), v});
      EXPECT_EQ(zu::json_write(list), "[" + text + ",\"x\"," + text + "]");
    }
  }
}

// A number array is the array of the numbers its formatter writes, built item by item, also
// when it is longer than the writer's buffer.
TEST(JsonValue, NumberArraysAreTheArraysOfTheirNumbers) {
  // std::to_chars without a format gives the shortest text that reads back to the same double, and
  // 32 bytes hold any such text. It returns the end pointer, as the formatter contract needs.
  const auto shortest = [](char* to, double x) { return std::to_chars(to, to + 32, x).ptr; };
  // 1000 items run past the writer's buffer.
  for (const std::size_t n : {1u, 3u, 1000u}) {
    std::vector<double> xs;
    for (std::size_t i = 0; i < n; ++i) {
      // The items cycle through the smallest normal negative double, multiples of 0.1 and -0.0.
      xs.push_back(i % 3 == 0 ? -2.2250738585072014e-308 : i % 3 == 1 ? 0.1 * i : -0.0);
    }
    JsonArray items;
    for (const double x : xs) items.push_back(JsonValue::number(x));
    SCOPED_TRACE(n);
    // The arrays match only if to_chars writes the same text that number() gives for each value.
    zu::test::expect_same_array([&] { return JsonValue::number_array(xs, shortest); },
                                JsonValue::array(items));
  }
}

// The bad texts cover an empty text, a lone sign, leading zeros, a missing fraction or exponent
// digit, hex, named values, surrounding whitespace, a decimal comma and a non-ASCII digit.
// number_text() throws FatalError on any of them.
TEST(JsonValue, NumberTextMustFollowTheGrammar) {
  for (const char* bad : {"", "-", "01", "-01", "1.", ".5", "+1", "1e", "1e+", "0x10", "NaN",
                          "Infinity", " 1", "1 ", "1,0", "١"}) {
    EXPECT_FALSE(JsonValue::is_number_text(bad)) << bad;
    EXPECT_THROW(JsonValue::number_text(bad), zu::FatalError) << bad;
  }
  // Leading zeros are allowed in an exponent, as "1E-05" shows.
  for (const char* good : {"0", "-0", "10", "0.5", "-12.50", "1e5", "1E-05", "2e+0"})
    EXPECT_TRUE(JsonValue::is_number_text(good)) << good;
}

TEST(JsonValue, LookupsSayWhichDuplicateTheyTake) {
  JsonValue v = parse_ok(R"({"k":1,"other":2,"k":3,"a\u0062":4})");
  ASSERT_NE(v.find_first("k"), nullptr);
  EXPECT_EQ(v.find_first("k")->number_text(), "1");
  EXPECT_EQ(v.find_last("k")->number_text(), "3");
  // With a single occurrence, both lookups return the same pointer.
  EXPECT_EQ(v.find_first("other"), v.find_last("other"));
  EXPECT_EQ(v.find_first("ab")->number_text(), "4");  // keys compare after unescaping
  EXPECT_EQ(v.find_first("K"), nullptr);
  EXPECT_EQ(v.find_last("missing"), nullptr);
  // A value that is not an object has no members.
  EXPECT_EQ(parse_ok(R"([["k",1]])").find_first("k"), nullptr);
  EXPECT_EQ(JsonValue::string("k").find_last("k"), nullptr);

  // The readers' lookup takes the last, as reading the members in order would leave it.
  EXPECT_EQ(v.member("k"), v.find_last("k"));
  EXPECT_EQ(v.member("ab")->number_text(), "4");
  EXPECT_EQ(v.member("missing"), nullptr);
  EXPECT_EQ(JsonValue::string("k").member("k"), nullptr);

  *v.find_last("k") = JsonValue::string("changed");
  EXPECT_EQ(zu::json_write(v), R"({"k":1,"other":2,"k":"changed","ab":4})");
}

TEST(JsonValue, BuildingKeepsInsertionOrder) {
  JsonValue req = JsonValue::object();
  req.append("key", JsonValue::string("ar1_forecast"));
  JsonValue& inputs = req.append("inputs", JsonValue::object());
  inputs.append("phi", JsonValue::string("0.5"));
  inputs.append("n", JsonValue::integer(3));
  req.append("target", JsonValue::null());
  JsonValue& list = req.append("list", JsonValue::array());
  list.push(JsonValue::boolean(true));
  list.push(JsonValue::number(0.25));
  list.push(JsonValue::array()).push(JsonValue::string("inner"));
  EXPECT_EQ(zu::json_write(req),
            R"({"key":"ar1_forecast","inputs":{"phi":"0.5","n":3},"target":null,)"
            R"("list":[true,0.25,["inner"]]})");
}

// Equality compares kinds, number texts and member order, so 2.0 differs from 2, and reordered
// members differ.
TEST(JsonValue, EqualityIsStructural) {
  const char* text = R"({"a":[1,"x",null,true],"b":{"c":2.0}})";
  JsonValue a = parse_ok(text), b = parse_ok(text);
  EXPECT_EQ(a, b);
  JsonValue copy = a;
  EXPECT_EQ(copy, a);
  copy.find_first("a")->push(JsonValue());
  EXPECT_NE(copy, a);  // copies are deep
  EXPECT_NE(parse_ok("2.0"), parse_ok("2"));
  EXPECT_NE(parse_ok(R"({"a":1,"b":2})"), parse_ok(R"({"b":2,"a":1})"));
  EXPECT_NE(parse_ok(R"("1")"), parse_ok("1"));
  EXPECT_NE(parse_ok("[]"), parse_ok("{}"));
  EXPECT_NE(parse_ok("false"), parse_ok("null"));
}

// Wrong-kind access throws FatalError, while kind() still answers.
TEST(JsonValue, WrongKindAccessIsABrokenInvariant) {
  JsonValue n = JsonValue::number_text("1");
  EXPECT_THROW(n.as_string(), zu::FatalError);
  EXPECT_THROW(n.as_bool(), zu::FatalError);
  EXPECT_THROW(n.items(), zu::FatalError);
  EXPECT_THROW(n.push(JsonValue()), zu::FatalError);
  EXPECT_THROW(JsonValue::array().append("k", JsonValue()), zu::FatalError);
  EXPECT_THROW(JsonValue::string("1").number_text(), zu::FatalError);
  EXPECT_EQ(n.kind(), JsonKind::Number);
}
