// Rational: arithmetic against CPython's Fraction, the reduced form and the fatal divisions.
#include "num/rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "case_table.h"

namespace zu {
namespace {

// Gives zero for unreadable text, after recording the failure.
Integer big(const std::string& text) {
  std::optional<Integer> v = Integer::from_decimal(text);
  if (!v) ADD_FAILURE() << "unreadable integer " << text;
  return v.value_or(Integer());
}

// "n/d" or "n" as written by the generator (already in lowest terms).
Rational rat(const std::string& text) {
  // With no slash, the text is a whole number. Otherwise the numerator and denominator go through
  // from_integers.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return Rational(big(text));
  return Rational::from_integers(big(text.substr(0, slash)), big(text.substr(slash + 1)));
}

// Each row holds an op name, two operands and the expected result as Fraction prints it. Unary ops
// such as trunc and reciprocal ignore column 2.
TEST(Rational, OperationsMatchCPython) {
  for (const test::CaseRow& row : test::read_case_table("num/rational_ops_cpython311.tsv")) {
    ASSERT_EQ(row.size(), 4u);
    const std::string& op = row[0];
    SCOPED_TRACE(op + " " + row[1] + " " + row[2]);
    const Rational a = rat(row[1]);
    std::string got;
    if (op == "add") got = rational_add(a, rat(row[2])).to_string();
    else if (op == "sub") got = rational_sub(a, rat(row[2])).to_string();
    else if (op == "mul") {
      // rational_mul works in place on its first argument, so the product is built in a clone of
      // a.
      Rational x = rational_clone(a);
      rational_mul(x, rat(row[2]));
      got = x.to_string();
    } else if (op == "div") got = rational_div(a, rat(row[2])).to_string();
    else if (op == "rem") got = rational_rem(a, rat(row[2])).to_string();
    else if (op == "cmp") {
      const auto c = rational_cmp(a, rat(row[2]));
      got = c < 0 ? "-1" : c > 0 ? "1" : "0";
      // operator== must agree with rational_cmp's zero result.
      EXPECT_EQ(a == rat(row[2]), c == 0);
    } else if (op == "trunc") got = rational_trunc(a).to_string();
    else if (op == "floor") got = rational_floor(a).to_string();
    else if (op == "ceil") got = rational_ceil(a).to_string();
    else if (op == "ipow") got = rational_ipow(a, std::stoull(row[2])).to_string();
    else if (op == "reciprocal") got = rational_reciprocal(a).to_string();
    else FAIL() << "unknown op " << op;
    EXPECT_EQ(got, row[3]);
  }
}

// Every construction path must give lowest terms with a positive denominator: 2/4 becomes 1/2,
// 6/-4 becomes -3/2, and 0/-7 becomes 0/1. INT64_MIN over UINT64_MAX is already reduced, since
// 2^63 and an odd number share no factor. INT64_MIN over 2^63 reduces to -1.
TEST(Rational, KeptInLowestTermsWithPositiveDenominator) {
  struct Case { Rational r; const char* num; const char* den; };
  const Case cases[] = {
      {rational_from_ints(2, 4), "1", "2"},
      {rational_from_ints(-1, 2), "-1", "2"},
      {rational_from_ints(0, 5), "0", "1"},
      {rational_from_ints(6, 4), "3", "2"},
      {rational_from_ints(INT64_MIN, UINT64_MAX), "-9223372036854775808", "18446744073709551615"},
      {rational_from_ints(INT64_MIN, 9223372036854775808ull), "-1", "1"},
      {Rational::from_integers(6, -4), "-3", "2"},
      {Rational::from_integers(0, -7), "0", "1"},
      {Rational::from_integers(-5, -10), "1", "2"},
      {rational_from_ints(7, 3) - rational_from_ints(7, 3), "0", "1"},
      {rational_from_ints(1, 6) + rational_from_ints(1, 3), "1", "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.num().to_string(), c.num) << c.r.to_string();
    EXPECT_EQ(c.r.den().to_string(), c.den) << c.r.to_string();
  }
  // is_one depends on the sign as well as the magnitude, so -1/1 is not one.
  EXPECT_TRUE(rational_from_ints(4, 4).is_one());
  EXPECT_TRUE(rational_from_ints(-8, 4).is_integer());
  EXPECT_FALSE(rational_from_ints(-1, 1).is_one());
  EXPECT_EQ(rational_from_ints(2, 4), rational_from_ints(1, 2));
  // Zero to the power zero is 1.
  EXPECT_EQ(rational_ipow(0, 0).to_string(), "1");
}

// Both arguments are the same object, and squaring -2/3 must still give 4/9.
TEST(Rational, MultiplicationInPlaceMayAliasItsOperand) {
  Rational x = rational_from_ints(-2, 3);
  rational_mul(x, x);
  EXPECT_EQ(x.to_string(), "4/9");
}

// Columns 1 and 2 hold the numerator and denominator of the double's exact binary value, and
// to_double must give back the same double.
TEST(Rational, FromDoubleIsTheExactBinaryValue) {
  for (const test::CaseRow& row : test::read_case_table("num/from_double_cpython311.tsv")) {
    const std::optional<Rational> r = Rational::from_double(test::table_double(row[0]));
    ASSERT_TRUE(r.has_value()) << row[0];
    EXPECT_EQ(r->num().to_string(), row[1]) << row[0];
    EXPECT_EQ(r->den().to_string(), row[2]) << row[0];
    // and back, unchanged
    EXPECT_EQ(r->to_double(), test::table_double(row[0])) << row[0];
  }
  EXPECT_FALSE(Rational::from_double(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(Rational::from_double(-std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(Rational::from_double(std::nan("")).has_value());
}

// The default Rational is zero. Dividing by it, taking its reciprocal or its remainder, and any
// zero denominator all throw FatalError.
TEST(Rational, ZeroDivisorsAreFatal) {
  const Rational zero;
  EXPECT_THROW((void)rational_div(1, zero), FatalError);
  EXPECT_THROW((void)rational_reciprocal(zero), FatalError);
  EXPECT_THROW((void)rational_rem(1, zero), FatalError);
  EXPECT_THROW((void)Rational::from_integers(1, 0), FatalError);
  EXPECT_THROW((void)rational_from_ints(1, 0), FatalError);
}

}  // namespace
}  // namespace zu
