// Integer: arithmetic against CPython's int, value semantics, reading, views and comparisons.
#include "num/integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "case_table.h"

namespace zu {
namespace {

// Reads a decimal into an Integer. Unreadable text records a test failure and yields the default
// Integer, which is zero (see the sign() check below), so the caller's loop can continue.
Integer big(const std::string& text) {
  std::optional<Integer> v = Integer::from_decimal(text);
  if (!v) {
    ADD_FAILURE() << "unreadable integer " << text;
    return Integer();
  }
  return *v;
}

// Parses the machine-sized second operand that some ops take: a radix, an exponent, a shift count
// or a root degree. std::stoull throws on text that is not a number.
std::uint64_t small(const std::string& text) { return std::stoull(text); }

// Each row holds an op name, two operands, the first expected result and the second expected
// result. Ops with a single result are compared against "-" in the last column.
TEST(Integer, OperationsMatchCPython) {
  const auto rows = test::read_case_table("num/integer_ops_cpython311.tsv");
  for (const test::CaseRow& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    const std::string& op = row[0];
    SCOPED_TRACE(op + " " + row[1] + " " + row[2]);
    const Integer a = big(row[1]);
    // r2 starts as "-", so every op that sets only r1 must have "-" in column 4 of the table.
    std::string r1, r2 = "-";
    if (op == "add") r1 = integer_add(a, big(row[2])).to_string();
    else if (op == "sub") r1 = integer_sub(a, big(row[2])).to_string();
    else if (op == "mul") r1 = integer_mul(a, big(row[2])).to_string();
    else if (op == "cmp") r1 = std::to_string((a <=> big(row[2])) < 0 ? -1 : (a <=> big(row[2])) > 0 ? 1 : 0);
    else if (op == "gcd") r1 = integer_gcd(a, big(row[2])).to_string();
    else if (op == "lcm") r1 = integer_lcm(a, big(row[2])).to_string();
    else if (op == "floordivmod") {
      // The floor quotient and remainder come as a pair here, and the separate floor_div and
      // floor_mod calls must agree with that pair.
      const IntegerDivRem qr = integer_floor_div_mod(a, big(row[2]));
      r1 = qr.quot.to_string();
      r2 = qr.rem.to_string();
      EXPECT_EQ(integer_floor_div(a, big(row[2])).to_string(), r1);
      EXPECT_EQ(integer_floor_mod(a, big(row[2])).to_string(), r2);
    } else if (op == "divrem") {
      const IntegerDivRem qr = integer_div_rem(a, big(row[2]));
      r1 = qr.quot.to_string();
      r2 = qr.rem.to_string();
    } else if (op == "bitlen") r1 = std::to_string(a.bit_length());
    else if (op == "text") r1 = a.to_string(static_cast<int>(small(row[2])));
    else if (op == "ipow") r1 = integer_ipow(a, small(row[2])).to_string();
    else if (op == "shr") r1 = integer_shr_magnitude(a, small(row[2])).to_string();
    else if (op == "shl") r1 = integer_shl_magnitude(a, small(row[2])).to_string();
    else if (op == "root") r1 = integer_root(a, small(row[2])).to_string();
    else FAIL() << "unknown op " << op;
    // Column 3 holds the first result, as CPython prints it.
    EXPECT_EQ(r1, row[3]);
    EXPECT_EQ(r2, row[4]);
  }
}

// Truncating division rounds the quotient toward zero, and its remainder takes the dividend's
// sign. Floor division rounds down, and its remainder takes the divisor's sign. For -7 by 2 that
// gives -3 rem -1 and -4 rem 1. Both satisfy q*b + r = a.
TEST(Integer, DivisionDirectionsOnSmallValues) {
  struct Case { std::int64_t a, b, tq, tr, fq, fr; };
  const Case cases[] = {
      {-7, 2, -3, -1, -4, 1}, {7, -2, -3, 1, -4, -1}, {7, 2, 3, 1, 3, 1}, {-7, -2, 3, -1, 3, -1},
      {-6, 3, -2, 0, -2, 0},  {0, -5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " by " + std::to_string(c.b));
    // The int64 operands convert to Integer implicitly.
    const IntegerDivRem t = integer_div_rem(c.a, c.b);
    const IntegerDivRem f = integer_floor_div_mod(c.a, c.b);
    EXPECT_EQ(t.quot, c.tq);
    EXPECT_EQ(t.rem, c.tr);
    EXPECT_EQ(f.quot, c.fq);
    EXPECT_EQ(f.rem, c.fr);
  }
}

// Copies must not share storage, a moved-from value must be zero, and self-assignment and aliased
// compound operators must give the mathematically expected value.
TEST(Integer, ValueSemantics) {
  Integer a = big("123456789012345678901234567890");
  Integer b = a;  // an independent copy
  b += 1;
  EXPECT_EQ(a.to_string(), "123456789012345678901234567890");
  EXPECT_EQ(b.to_string(), "123456789012345678901234567891");

  // The move hands the value to c.
  Integer c = std::move(b);
  EXPECT_EQ(c.to_string(), "123456789012345678901234567891");
  EXPECT_TRUE(b.is_zero());  // NOLINT(bugprone-use-after-move): moved-from is zero
  // A copy assignment followed by a move assignment into the same b. The value ends in b and
  // leaves c at zero.
  b = c;
  b = std::move(c);
  EXPECT_TRUE(c.is_zero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.to_string(), "123456789012345678901234567891");

  // Self copy-assignment and self move-assignment through a reference must both leave the value
  // intact, including the move that would otherwise empty its own source.
  Integer& self = a;
  a = self;
  a = std::move(self);
  EXPECT_EQ(a.to_string(), "123456789012345678901234567890");

  // The expected value is 123456789012345678901234567890 squared.
  a *= a;  // aliasing operands
  EXPECT_EQ(a.to_string(), "15241578753238836750495351562536198787501905199875019052100");
  // Subtracting a value from itself must give zero even though both operands are the same object.
  a -= a;
  EXPECT_TRUE(a.is_zero());
}

// INT64_MIN has a magnitude that no int64 can hold, and UINT64_MAX is beyond any signed 64-bit
// value. Both must come out exact.
TEST(Integer, ConstructionFromBuiltinIntegers) {
  EXPECT_EQ(Integer(std::numeric_limits<std::int64_t>::min()).to_string(), "-9223372036854775808");
  EXPECT_EQ(Integer(std::numeric_limits<std::uint64_t>::max()).to_string(), "18446744073709551615");
  EXPECT_EQ(Integer(-1).to_string(), "-1");
  EXPECT_EQ(Integer(static_cast<unsigned char>(200)).to_string(), "200");
  EXPECT_EQ(Integer().sign(), 0);
}

// Accepted text has an optional sign, then ASCII digits, with leading zeros allowed. "-0" reads as
// zero, and the check below confirms that its sign is 0.
TEST(Integer, DecimalReading) {
  const std::pair<const char*, const char*> accepted[] = {
      {"0", "0"}, {"-0", "0"}, {"+007", "7"}, {"-12345678901234567890", "-12345678901234567890"},
  };
  for (const auto& [text, value] : accepted) {
    const std::optional<Integer> v = Integer::from_decimal(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(v->to_string(), value);
  }
  EXPECT_EQ(Integer::from_decimal("-0")->sign(), 0);
  // Rejected text includes empty input, a bare or doubled sign, surrounding whitespace, digit
  // separators, radix prefixes, fractions, exponents and non-ASCII digits.
  for (const char* text : {"", "+", "-", " 1", "1 ", "1_000", "0x10", "+-1", "1.0", "1e3",
                           "\xd9\xa1" /* an Arabic-Indic digit */}) {
    EXPECT_FALSE(Integer::from_decimal(text).has_value()) << '"' << text << '"';
  }
  // No limit on the length here; bounding it is the caller's business.
  const std::string digits = "9" + std::string(5000, '0') + "1";
  // A 5002-digit value must survive the round trip through to_string.
  EXPECT_EQ(Integer::from_decimal(digits)->to_string(), digits);
  // The view is four characters long with a NUL inside. The reader must look at every character up
  // to the view's length, so the NUL makes the text unreadable.
  EXPECT_EQ(Integer::from_decimal(std::string_view("12\0" "3", 4)), std::nullopt);
}

// to_i64 is present only within [INT64_MIN, INT64_MAX], and fits_i64 must agree with it.
// magnitude_u64 gives |v| whenever that fits in 64 unsigned bits. So -2^63 - 1 has a magnitude but
// no i64 view, and 2^64 has neither.
TEST(Integer, SixtyFourBitViews) {
  struct Case { const char* text; std::optional<std::int64_t> i64; std::optional<std::uint64_t> mag; };
  const Case cases[] = {
      {"9223372036854775807", INT64_MAX, 9223372036854775807ull},
      {"9223372036854775808", std::nullopt, 9223372036854775808ull},
      {"-9223372036854775808", INT64_MIN, 9223372036854775808ull},
      {"-9223372036854775809", std::nullopt, 9223372036854775809ull},
      {"-18446744073709551615", std::nullopt, 18446744073709551615ull},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"0", 0, 0},
  };
  for (const Case& c : cases) {
    const Integer v = big(c.text);
    EXPECT_EQ(v.to_i64(), c.i64) << c.text;
    EXPECT_EQ(v.fits_i64(), c.i64.has_value()) << c.text;
    EXPECT_EQ(v.magnitude_u64(), c.mag) << c.text;
  }
}

// The comparison uses exact values, not the Integer rounded to a double. For example, 2^53 + 1 =
// 9007199254740993 would round to 2^53 as a double, yet it must compare greater than 2^53.
TEST(Integer, ComparisonWithDoubleIsExact) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { std::string text; double x; std::partial_ordering want; };
  const Case cases[] = {
      {"9007199254740993", 9007199254740992.0, std::partial_ordering::greater},
      {"9007199254740991", 9007199254740992.0, std::partial_ordering::less},
      {"-5", -5.0, std::partial_ordering::equivalent},
      {"0", -0.0, std::partial_ordering::equivalent},
      {"3", 2.5, std::partial_ordering::greater},
      {"-3", -2.5, std::partial_ordering::less},
      {"-2", -2.5, std::partial_ordering::greater},
      {std::string("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"),
       1.7976931348623157e308, std::partial_ordering::equivalent},
      {"1" + std::string(309, '0'), 1.7976931348623157e308, std::partial_ordering::greater},
      {"-1", -inf, std::partial_ordering::greater},
      {"1", inf, std::partial_ordering::less},
      {"1", std::nan(""), std::partial_ordering::unordered},
  };
  // The longest literal is the exact value of the largest finite double, so it compares
  // equivalent. 10^309 is above it, infinities bound every Integer, and NaN is unordered.
  for (const Case& c : cases) EXPECT_EQ(big(c.text).cmp_double(c.x), c.want) << c.text << " vs " << c.x;
  // 2^63 is one above INT64_MAX, so this comparison must not squeeze the Integer into an int64.
  EXPECT_EQ(big("9223372036854775808").cmp_i64(INT64_MAX), std::strong_ordering::greater);
  EXPECT_EQ(Integer(INT64_MIN).cmp_i64(INT64_MIN), std::strong_ordering::equal);
}

// Uses the table shared with the Rational tests. Column 0 is the double, and column 3 is CPython's
// int() of it, truncated toward zero. Non-finite input gives no value.
TEST(Integer, FromDoubleTruncatesExactly) {
  for (const test::CaseRow& row : test::read_case_table("num/from_double_cpython311.tsv")) {
    const std::optional<Integer> v = Integer::from_double(test::table_double(row[0]));
    ASSERT_TRUE(v.has_value()) << row[0];
    EXPECT_EQ(v->to_string(), row[3]) << row[0];
  }
  EXPECT_FALSE(Integer::from_double(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(Integer::from_double(std::nan("")).has_value());
}

// The expected splits satisfy n = s^q * t, as in 72 = 6^2 * 2 and 48 = 2^3 * 6. For 2 * 100003^2
// the factor 100003^2 stays in t, so t is not always free of q-th powers.
TEST(Integer, SplitPerfectPower) {
  struct Case { std::string n; std::uint64_t q; std::string s, t; };
  const std::string p2 = std::to_string(100003ull * 100003ull);
  const Case cases[] = {
      {"72", 2, "6", "2"}, {"12", 2, "2", "3"}, {"8", 3, "2", "1"}, {"48", 3, "2", "6"},
      {"2", 2, "1", "2"},  {"1", 3, "1", "1"},
      // beyond the trial divisors: only the whole-root test can take it out
      {p2, 2, "100003", "1"},
      {std::to_string(2 * 100003ull * 100003ull), 2, "1", std::to_string(2 * 100003ull * 100003ull)},
      // 2^64 * 3 with q = 32: 4^32 moves out, 3 stays
      {"55340232221128654848", 32, "4", "3"},
      {"8", 4294967295ull, "1", "8"},
      {"1000000000000000000000000000000", 5, "1000000", "1"},
  };
  for (const Case& c : cases) {
    // q is passed as a std::uint64_t, and the case with 4294967295 shows that the top of its
    // accepted range still works.
    const PerfectPowerSplit r = split_perfect_power(big(c.n), c.q);
    EXPECT_EQ(r.s.to_string(), c.s) << c.n << ", " << c.q;
    EXPECT_EQ(r.t.to_string(), c.t) << c.n << ", " << c.q;
  }
}

// These broken preconditions throw FatalError instead of returning a value: a zero divisor, a
// square root of -4, a root of degree 0, splitting zero, and q of 1 or of 2^32.
TEST(Integer, BrokenPreconditionsAreFatal) {
  EXPECT_THROW((void)integer_div_rem(1, 0), FatalError);
  EXPECT_THROW((void)integer_floor_div(1, 0), FatalError);
  EXPECT_THROW((void)integer_floor_mod(big("100000000000000000000000"), 0), FatalError);
  EXPECT_THROW((void)integer_root(-4, 2), FatalError);
  EXPECT_THROW((void)integer_root(4, 0), FatalError);
  EXPECT_THROW((void)split_perfect_power(0, 2), FatalError);
  EXPECT_THROW((void)split_perfect_power(9, 1), FatalError);
  EXPECT_THROW((void)split_perfect_power(9, 4294967296ull), FatalError);
}

}  // namespace
}  // namespace zu
