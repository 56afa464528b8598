// The exact fraction of a double's shortest decimal text (against CPython 3.11's
// Fraction(repr(x))) and the decimal reader under it.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "num/rational.h"
#include "runtime/fraction.h"
#include "tables.h"

using namespace zu;

namespace {

// Renders an optional result as numerator/denominator, or "none" when absent, matching the table's
// second column and the want strings below.
std::string text_of(const std::optional<Rational>& q) {
  return q ? q->num().to_string() + "/" + q->den().to_string() : "none";
}

// Reads a table's first column to the nearest double. The check that every character was consumed
// makes a malformed row fail the test instead of silently reading a prefix; x stays 0.0 when
// nothing parses.
double double_of(const std::string& text) {
  double x = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
  return x;
}

}  // namespace

TEST(FractionFrom, MatchesCPython) {
  const auto rows = test::runtime_table("fraction_from_cpython311.tsv");
  ASSERT_GT(rows.size(), 400u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(text_of(fraction_from(double_of(row[0]))), row[1]) << row[0];
  }
}

TEST(FractionFrom, ReadsTheShortestTextNotTheBinaryValue) {
  // The binary value of 0.1 is 3602879701896397/2^55; its text is exactly 1/10.
  EXPECT_EQ(text_of(fraction_from(0.1)), "1/10");
  // 5e-324 is the smallest subnormal. Its text reads as 5/10^324, which reduces to 1/(2·10^323),
  // so the denominator is a 2 followed by 323 zeros.
  EXPECT_EQ(text_of(fraction_from(5e-324)), "1/2" + std::string(323, '0'));
  EXPECT_EQ(text_of(fraction_from(-0.0)), "0/1");
}

TEST(DecimalText, ShapesAndRefusals) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"007", "7/1"},        {".5", "1/2"},          {"5.", "5/1"},
      {"+1e-0", "1/1"},      {"-2.50E+2", "-250/1"}, {"1e-3", "1/1000"},
      {"-0.000", "0/1"},     {"12.5e-1", "5/4"},     {"1e100000", nullptr},
      {"1e100001", "none"},  {"1e-100001", "none"},  {"", "none"},
      {"-", "none"},         {".", "none"},          {"e5", "none"},
      {"1e", "none"},        {"1e+", "none"},        {"1e+-5", "none"},
      {"--1", "none"},       {"1.2.3", "none"},      {" 1", "none"},
      {"1 ", "none"},        {"1_0", "none"},        {"0x10", "none"},
      {"inf", "none"},       {"nan", "none"},        {"1e99999999999999999999", "none"},
  };
  for (const auto& c : cases) {
    const auto q = rational_from_decimal(c.text);
    // A null want stands for 1e100000, whose value is too long to spell out: it must be an integer
    // of 100001 digits. The exponents one past it in either direction, and longer ones, are
    // refused.
    if (c.want == nullptr) {
      EXPECT_TRUE(q && q->is_integer() && q->num().to_string().size() == 100001) << c.text;
    } else {
      EXPECT_EQ(text_of(q), c.want) << c.text;
    }
  }
}
