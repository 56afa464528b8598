// Multi-precision floats: the operator hook against mpmath (edge pool and random pairs), the
// rules at the edges, conversions from the other kinds, comparison, decimal reading, display and
// the thread's constants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "base/fatal.h"
#include "num/integer.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/order.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "operator_table.h"
#include "outcome.h"
#include "tables.h"

using namespace zu;
using zu::test::outcome_text;
using zu::test::value_of;

namespace {

// The payload of an Mpf value written in the notation.
const PyMpf& payload(const PyValue& v) { return v.as_mpf(); }

// Equal only when kind, sign, exponent and mantissa words all match, so it checks the exact
// representation rather than numeric equality as py_eq does.
bool same_payload(const PyMpf& a, const PyMpf& b) {
  return a.kind() == b.kind() && a.is_negative() == b.is_negative() &&
         a.exponent() == b.exponent() && a.words() == b.words();
}

// The optional from mpf_from_value is dereferenced unchecked, so this is only for kinds that
// convert: Bool, Int, BigInt, Float and Fraction in these tests.
PyValue mpf_of(const PyValue& v) { return PyValue::from_mpf(*mpf_from_value(v)); }

// Bare digits in the value notation; numbers beyond 64 bits come back as BigInts, which these
// tests use to reach the rounding rules.
PyValue big(const char* digits) { return value_of(digits); }

}  // namespace

// The mpmath table must hold more than 5000 rows; each row's outcome text must match, and at most
// 40 differences are reported.
TEST(MpfOperators, MatchMpmath) { test::check_operator_table("mpf_ops_mpmath.tsv", 5000); }

TEST(MpfOperators, RulesAtTheEdges) {
  const PyValue x = PyValue::from_expr(Expr::symbol("x"));
  const struct {
    const char* op;
    PyValue a, b;
    const char* want;
  } cases[] = {
      {"add", value_of(R"({"mpf": "2.5"})"), PyValue::from_int(1), "3.5"},
      // A Complex operand leaves the pair to the complex rules, which read the Mpf's double.
      {"mul", value_of(R"({"mpf": "2"})"), PyValue::from_complex(1, 1), "(2+2j)"},
      {"pow", value_of(R"({"mpf": "4"})"), PyValue::from_complex(0.5, 0), "(2+0j)"},
      // The hook answers for any other partner, before the symbolic hook would see it.
      {"add", value_of(R"({"mpf": "1"})"), py_new_str("a"),
       "Type: unsupported operand type(s) for +"},
      {"sub", x, value_of(R"({"mpf": "1"})"), "Type: unsupported operand type(s) for -"},
      {"truediv", value_of(R"({"mpf": "1"})"), PyValue::from_int(0), "ZeroDivision"},
      {"truediv", value_of(R"({"mpf": "1"})"), PyValue::from_float(-0.0), "ZeroDivision"},
      {"truediv", value_of(R"({"mpf": "1"})"), PyValue::from_bool(false), "ZeroDivision"},
      {"truediv", value_of(R"({"mpf": "nan"})"), PyValue::from_int(0), "ZeroDivision"},
      {"truediv", value_of(R"({"mpf": "1"})"), value_of(R"({"float": "nan"})"), "nan"},
      {"truediv", value_of(R"({"mpf": "1"})"), value_of(R"({"mpf": "-inf"})"), "0.0"},
      {"pow", value_of(R"({"mpf": "2"})"), PyValue::from_int(-2), "0.25"},
      {"pow", value_of(R"({"mpf": "0"})"), PyValue::from_int(-1), "ZeroDivision"},
      {"pow", value_of(R"({"mpf": "0"})"), PyValue::from_float(0.5), "0.0"},
      {"pow", value_of(R"({"mpf": "0"})"), PyValue::from_int(0), "1.0"},
      {"pow", value_of(R"({"mpf": "0"})"), value_of(R"({"float": "-inf"})"), "ZeroDivision"},
      {"pow", value_of(R"({"mpf": "0"})"), value_of(R"({"float": "nan"})"), "0.0"},
      {"pow", value_of(R"({"mpf": "nan"})"), PyValue::from_int(0), "1.0"},
      {"pow", value_of(R"({"mpf": "-8"})"), PyValue::from_int(3), "-512.0"},
      {"pow", value_of(R"({"mpf": "-8"})"), PyValue::from_float(0.5),
       "Unsupported: a complex power (mpc) of a negative mpf"},
      {"pow", value_of(R"({"mpf": "-1"})"), PyValue::from_int(2000000000),
       "Unsupported: a complex power (mpc) of a negative mpf"},
      {"pow", value_of(R"({"mpf": "-inf"})"), PyValue::from_float(0.5),
       "Unsupported: a complex power (mpc) of a negative mpf"},
      {"pow", value_of(R"({"mpf": "-inf"})"), PyValue::from_int(3), "-inf"},
      // A BigInt operand is first rounded to 64 significant bits: 2^64 + 1 becomes 2^64.
      {"sub", big("18446744073709551617"), value_of(R"({"mpf": [1, 64]})"), "0.0"},
      // The working precision keeps bits that a double would lose: (1 + 2^-100) - 1 is 2^-100.
      {"sub", value_of(R"({"mpf": [1267650600228229401496703205377, -100]})"),
       PyValue::from_int(1), "7.888609052210118e-31"},
      // The nearest double: overflow is an infinity, not an error.
      {"mul", value_of(R"({"mpf": "1e300"})"), PyValue::from_float(1e300), "inf"},
  };
  // The operator name and both operands' reprs are streamed so a failure names its case.
  for (const auto& c : cases) {
    EXPECT_EQ(test::apply_operator(c.op, c.a, c.b), c.want)
        << c.op << " " << py_repr(c.a) << " " << py_repr(c.b);
  }
}

// The pool has 17 values, 4 of them Mpf, so the loops make 4 × 17 × 8 × 2 = 1088 checks.
TEST(MpfOperators, EveryKindPairGivesAnAnswer) {
  // Every kind against Mpf operands, in both orders: a value or an error, never a crash.
  const PyValue pool[] = {
      PyValue::none(), PyValue::from_bool(true), PyValue::from_int(-3),
      big("-36893488147419103233"), PyValue::from_float(0.5), PyValue::from_complex(1, -1), value_of(R"({"fraction": [7, 3]})"),
      py_new_str("s"), value_of("[1, 2]"), value_of(R"({"tuple": [1]})"),
      value_of(R"({"set": [1]})"), value_of(R"({"dict": [[1, 2]]})"),
      PyValue::from_expr(Expr::symbol("x")), value_of(R"({"mpf": "nan"})"),
      value_of(R"({"mpf": "-inf"})"), value_of(R"({"mpf": "0"})"), value_of(R"({"mpf": "-2.5"})")};
  for (const PyValue& m : pool) {
    // Only Mpf values serve as the fixed operand; the inner loop pairs each with every pool value,
    // including the other Mpf values and itself.
    if (!m.is(Tag::Mpf)) continue;
    for (const PyValue& v : pool) {
      for (const char* op : {"add", "sub", "mul", "truediv", "pow", "floordiv", "mod", "lt"}) {
        // An empty outcome text counts as no answer; any value or error text passes.
        EXPECT_FALSE(test::apply_operator(op, m, v).empty());
        EXPECT_FALSE(test::apply_operator(op, v, m).empty());
      }
    }
  }
}

TEST(MpfConversion, FromTheOtherKinds) {
  // Bool, Int and Float exactly; -2^63 fits the 64-bit mantissa.
  EXPECT_TRUE(same_payload(payload(mpf_of(PyValue::from_int(INT64_MIN))),
                           payload(value_of(R"({"mpf": [-1, 63]})"))));
  EXPECT_TRUE(same_payload(payload(mpf_of(PyValue::from_bool(true))),
                           payload(value_of(R"({"mpf": [1, 0]})"))));
  // 0.1's double is exactly 3602879701896397 × 2^-55, so the conversion keeps every bit.
  EXPECT_TRUE(same_payload(payload(mpf_of(PyValue::from_float(0.1))),
                           payload(value_of(R"({"mpf": [3602879701896397, -55]})"))));
  // A BigInt rounds to 64 significant bits, ties to even: 2^64 + 1 -> 2^64, 2^64 + 3 -> 2^64 + 4.
  EXPECT_TRUE(same_payload(payload(mpf_of(big("18446744073709551617"))),
                           payload(value_of(R"({"mpf": [1, 64]})"))));
  // 2^64 + 3 needs 65 bits and lies midway between 2^64 + 2 and 2^64 + 4. Ties to even picks 2^64
  // + 4, which is (2^62 + 1) × 2^2.
  EXPECT_TRUE(same_payload(payload(mpf_of(big("18446744073709551619"))),
                           payload(value_of(R"({"mpf": [4611686018427387905, 2]})"))));
  // A Fraction rounds numerator and denominator first: (2^64 + 1) / (2^64 + 3) is read as
  // 2^64 / (2^64 + 4), which is 2^62 / (2^62 + 1).
  EXPECT_TRUE(same_payload(
      payload(mpf_of(value_of(R"({"fraction": [18446744073709551617, 18446744073709551619]})"))),
      payload(mpf_of(value_of(R"({"fraction": [4611686018427387904, 4611686018427387905]})")))));
  // None of these converts, not even a Complex with a zero imaginary part or a Str of digits.
  for (const PyValue& v : {PyValue::none(), py_new_str("1"), PyValue::from_complex(1, 0),
                           value_of("[1]"), PyValue::from_expr(Expr::symbol("x"))}) {
    EXPECT_FALSE(mpf_from_value(v).has_value()) << py_repr(v);
  }
}

TEST(MpfConversion, CompareWithExactNumbers) {
  // Comparison goes through the same 64-bit conversion.
  const PyValue two64 = value_of(R"({"mpf": [1, 64]})");
  // 2^64 + 1 rounds to 2^64 on the way in, so it equals the Mpf 2^64 in either order.
  EXPECT_TRUE(py_eq(two64, big("18446744073709551617")));
  EXPECT_TRUE(py_eq(big("18446744073709551617"), two64));
  // 2^64 + 3 rounds to 2^64 + 4, not to 2^64.
  EXPECT_FALSE(py_eq(two64, big("18446744073709551619")));
  const PyValue third = value_of(R"({"fraction": [1, 3]})");
  // Both sides of the comparison take the same conversion of 1/3, so they agree.
  EXPECT_TRUE(py_eq(mpf_of(third), third));
  // The double nearest 1/3 is not the exact third.
  EXPECT_FALSE(py_eq(PyValue::from_float(1.0 / 3.0), third));
  EXPECT_EQ(outcome_text(py_lt(value_of(R"({"mpf": "0.5"})"), value_of(R"({"fraction": [2, 3]})"))),
            "True");
  // Any finite BigInt, however far below the 64-bit range, orders above -inf.
  EXPECT_EQ(*py_compare(big("-36893488147419103233"), value_of(R"({"mpf": "-inf"})")),
            Ordering::Greater);
}

TEST(MpfDecimal, MatchesMpmath) {
  const auto rows = test::runtime_table("mpf_decimal_mpmath.tsv");
  // Each row holds the JSON-quoted decimal text, the precision in bits and the expected payload in
  // the value notation.
  ASSERT_GT(rows.size(), 200u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::string text = test::json_text(row[0]);
    // The second column is the precision passed to the parser.
    const auto got = mpf_parse_decimal(text, std::stoi(row[1]));
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_TRUE(same_payload(**got, payload(value_of(row[2]))))
        << text << " at " << row[1] << ": " << py_repr(PyValue::from_mpf(*got));
  }
  // Rejected: empty text, no digits, an exponent without digits, hexadecimal, nan, a leading space
  // and an exponent of 100001.
  for (const char* bad : {"", "abc", "1e", "0x1p3", "nan", " 1", "1e100001"}) {
    EXPECT_FALSE(mpf_parse_decimal(bad, 64).has_value()) << bad;
  }
}

// Both repr and str show the nearest double, not the full precision.
TEST(MpfDisplay, ShowsTheNearestDouble) {
  const struct {
    const char* notation;
    const char* repr;
  } cases[] = {
      {R"({"mpf": [170141183460469231731687303715884105729, -127]})", "mpf('1.0')"},
      {R"({"mpf": "0.1"})", "mpf('0.1')"},
      {R"({"mpf": [-1, -2000]})", "mpf('-0.0')"},
      {R"({"mpf": [1, 2000]})", "mpf('inf')"},
      {R"({"mpf": "-inf"})", "mpf('-inf')"},
      {R"({"mpf": "nan"})", "mpf('nan')"},
  };
  // The first case is 1 + 2^-127, which rounds to 1.0. -2^-2000 underflows to -0.0, and 2^2000
  // overflows to inf.
  for (const auto& c : cases) {
    const PyValue v = value_of(c.notation);
    EXPECT_EQ(py_repr(v), c.repr) << c.notation;
    EXPECT_EQ(py_str(v), c.repr) << c.notation;
  }
}

TEST(MpfNotation, RefusesWhatItCannotRead) {
  // Refused: a one-item list, a non-integral mantissa, a non-numeric string, an exponent of 2^40 +
  // 1 and a bare number.
  for (const char* bad : {R"({"mpf": [1]})", R"({"mpf": [1.5, 0]})", R"({"mpf": "x"})",
                          R"({"mpf": [1, 1099511627777]})", R"({"mpf": 1})"}) {
    EXPECT_FALSE(parse_value_notation(bad).ok()) << bad;
  }
}

// A fresh thread is used so its constants start uncreated whatever other tests did on the main
// thread.
TEST(MpfConstants, CreatedByTheFirstGeneralPowerOfAThread) {
  // The flags start at the opposite of the expected results, so the expectations fail if the
  // worker's lines never run.
  bool before = true, after_sum = true, after_power = false, reentry_fatal = false;
  std::string power;
  std::thread worker([&] {
    before = mpf_constants_created();
    (void)py_add(value_of(R"({"mpf": "2"})"), PyValue::from_int(1));
    // Addition alone does not create the constants.
    after_sum = mpf_constants_created();
    // A power with a Float exponent does create them; √2 shows as its nearest double.
    power = outcome_text(py_pow(value_of(R"({"mpf": "2"})"), PyValue::from_float(0.5)));
    after_power = mpf_constants_created();
    const MpfConstantsLease held;
    try {
      // A second lease while the first is still held on the same thread raises FatalError.
      const MpfConstantsLease again;
    } catch (const FatalError&) {
      reentry_fatal = true;
    }
  });
  // The lambda writes the flags by reference, so they are read only after the join.
  worker.join();
  EXPECT_FALSE(before);
  EXPECT_FALSE(after_sum);
  EXPECT_EQ(power, "1.4142135623730951");
  EXPECT_TRUE(after_power);
  EXPECT_TRUE(reentry_fatal);
}
