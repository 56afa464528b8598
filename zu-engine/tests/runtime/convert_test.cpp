// Conversions of values, exact comparison and == across kinds (against CPython 3.11 where it agrees).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "tables.h"

using namespace zu;
using zu::test::runtime_table;
using zu::test::value_of;

namespace {
// Quiet NaN, used where a test needs a value that compares unordered with everything, itself
// included.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Dereferences the parse result, so callers must pass a well-formed decimal digit string.
PyValue big(const char* digits) { return PyValue::from_bigint(*Integer::from_decimal(digits)); }
// The numerator is signed and the denominator unsigned, so the sign of the fraction comes only
// from n.
PyValue frac(std::int64_t n, std::uint64_t d) { return PyValue::from_fraction(rational_from_ints(n, d)); }
PyValue flt(double x) { return PyValue::from_float(x); }
PyValue num(std::int64_t i) { return PyValue::from_int(i); }
PyValue sym(const char* name) { return PyValue::from_expr(Expr::symbol(name)); }
}  // namespace

// Each row holds two value notations and the expected result text. Any text other than "True"
// counts as False. The size check keeps an empty or cut-short table from passing with no
// comparisons.
TEST(Eq, MatchesCPythonTable) {
  auto rows = runtime_table("eq_cpython311.tsv");
  ASSERT_GT(rows.size(), 2000u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    PyValue a = value_of(row[0]);
    PyValue b = value_of(row[1]);
    EXPECT_EQ(py_eq(a, b), row[2] == "True") << row[0] << " == " << row[1];
  }
}

// 9007199254740993 is 2^53 + 1, which ties between 2^53 and 2^53 + 2 and rounds to even 2^53. 1/10
// rounds to the double 0.1. 2^64 + 1 rounds to 2^64. So each pair is equal once both sides go
// through the nearest double.
TEST(Eq, DeparturesFromCPython) {
  // Small integers meet floats, and complex numbers meet exact numbers, through the nearest double.
  struct Case {
    PyValue a, b;
  } cases[] = {
      {num(9007199254740993), flt(9007199254740992.0)},            // CPython: False
      {frac(1, 10), PyValue::from_complex(0.1, 0.0)},              // CPython: False
      {big("18446744073709551617"), PyValue::from_complex(18446744073709551616.0, 0.0)},
  };
  for (const auto& c : cases) {
    // Both argument orders are checked so that the comparison stays symmetric across kinds.
    EXPECT_TRUE(py_eq(c.a, c.b)) << py_repr(c.a);
    EXPECT_TRUE(py_eq(c.b, c.a)) << py_repr(c.a);
  }
}

// Functions, compiled patterns, match objects and NaN all compare unequal even when both operands
// are the same value.
TEST(Eq, ValuesThatNeverEqualThemselves) {
  PyValue f = py_new_function([](std::span<const PyValue>) -> ProcedureResult { return num(0); });
  PyValue r = PyValue::from_regex(make_ref<PyPattern>());
  auto m = make_ref<PyMatch>();
  PyValue mv = PyValue::from_match(m);
  for (const PyValue* v : {&f, &r, &mv}) EXPECT_FALSE(py_eq(*v, *v));
  PyValue n = flt(kNan);
  EXPECT_FALSE(py_eq(n, n));
  // A list holding NaN is not equal to itself either: no identity shortcut.
  PyValue l = py_new_list({flt(kNan)});
  EXPECT_FALSE(py_eq(l, l));
}

TEST(Eq, SymbolicAndMultiPrecisionValues) {
  PyValue half = PyValue::from_expr(Expr::number(rational_from_ints(1, 2)));
  EXPECT_TRUE(py_eq(half, flt(0.5)));
  EXPECT_TRUE(py_eq(flt(0.5), half));
  EXPECT_TRUE(py_eq(half, frac(1, 2)));
  EXPECT_FALSE(py_eq(half, flt(kNan)));
  EXPECT_TRUE(py_eq(sym("x"), sym("x")));
  EXPECT_FALSE(py_eq(sym("x"), sym("y")));
  EXPECT_FALSE(py_eq(sym("x"), py_new_str("x")));

  // Both coefficients are 1, so the test does not depend on which end of coeffs holds the constant
  // term.
  Poly p;
  p.coeffs = {Rational(1), Rational(1)};
  p.generator = "x";
  Poly q = p;
  PyValue pv = PyValue::from_poly(p);
  EXPECT_TRUE(py_eq(pv, PyValue::from_poly(q)));
  // Only the generator changes, so the generator takes part in polynomial equality.
  q.generator = "y";
  EXPECT_FALSE(py_eq(pv, PyValue::from_poly(q)));
  // A polynomial is not equal to its own expression form, in either argument order.
  EXPECT_FALSE(py_eq(pv, PyValue::from_expr(poly_to_expr(p))));
  EXPECT_FALSE(py_eq(PyValue::from_expr(poly_to_expr(p)), pv));

  PyValue m = PyValue::from_mpf(*mpf_from_value(flt(0.5)));
  EXPECT_TRUE(py_eq(m, flt(0.5)));
  EXPECT_TRUE(py_eq(flt(0.5), m));
  EXPECT_FALSE(py_eq(m, num(1)));
  EXPECT_FALSE(py_eq(m, py_new_str("0.5")));
}

// A true bool reads as 1. 2^63 is one past the largest int64 and is reported as unsupported, not
// as an overflow. An integral float is still a type error.
TEST(Convert, ToI64AndToFloat) {
  EXPECT_EQ(*py_to_i64(PyValue::from_bool(true)), 1);
  EXPECT_EQ(py_to_i64(big("9223372036854775808")).error(),
            PyError::unsupported("an integer beyond 64 bits"));
  EXPECT_EQ(py_to_i64(flt(2.0)).error(), PyError::type("an integer is required"));

  // 2^53 + 1 is exactly halfway between two doubles, and the even one, 2^53, is chosen.
  EXPECT_EQ(*py_to_float(num(9007199254740993)), 9007199254740992.0);  // ties to even
  EXPECT_EQ(*py_to_float(big("90071992547409930001")), 90071992547409930001.0);
  // An integer of 10^400 is an overflow error, while the same magnitude as a fraction saturates to
  // plus or minus infinity.
  PyValue e400 = PyValue::from_bigint(integer_ipow(Integer(10), 400));
  EXPECT_EQ(py_to_float(e400).error(), PyError::overflow());
  EXPECT_EQ(*py_to_float(PyValue::from_fraction(Rational(integer_ipow(Integer(10), 400)))), kInf);
  EXPECT_EQ(*py_to_float(PyValue::from_fraction(Rational(-integer_ipow(Integer(10), 400)))), -kInf);
  EXPECT_EQ(*py_to_float(frac(1, 3)), 1.0 / 3.0);
  EXPECT_EQ(py_to_float(py_new_str("1")).error(), PyError::type("a number is required"));
  EXPECT_EQ(py_to_float(PyValue::from_complex(1, 0)).error(), PyError::type("a number is required"));
  EXPECT_EQ(py_to_float(sym("x")).error(), PyError::type("Cannot convert expression to float"));

  // An mpf negative zero reads as +0.0.
  double z = *py_to_float(PyValue::from_mpf(*mpf_from_value(flt(-0.0))));
  // The signbit check is needed because 0.0 == -0.0 would pass for either sign.
  EXPECT_EQ(z, 0.0);
  EXPECT_FALSE(std::signbit(z));
}

// Bit 10 lies 53 places below bit 63, so the first limb alone is exactly halfway between 1 and the
// next double. The second limb adds a little more and tips the rounding upward.
TEST(Convert, MpfNearestDouble) {
  // 1 + 2^-53 + 2^-120: just above the halfway point between 1 and the next double.
  auto above = PyMpf::finite(false, 1, {std::uint64_t{1} << 63 | std::uint64_t{1} << 10, 1});
  EXPECT_EQ(mpf_to_f64(*above), std::nextafter(1.0, 2.0));
  // Exactly halfway: ties to even gives 1.
  auto tie = PyMpf::finite(false, 1, {std::uint64_t{1} << 63 | std::uint64_t{1} << 10});
  EXPECT_EQ(mpf_to_f64(*tie), 1.0);
  // Exponents far outside the double range saturate to a signed infinity or flush to zero.
  EXPECT_EQ(mpf_to_f64(*PyMpf::finite(true, 5000, {1})), -kInf);
  EXPECT_EQ(mpf_to_f64(*PyMpf::finite(false, -5000, {1})), 0.0);
  EXPECT_TRUE(std::isnan(mpf_to_f64(*PyMpf::nan())));
  // Round trips of an ordinary value, a negative value, the smallest subnormal and the largest
  // finite double.
  for (double x : {0.1, -3.5, 5e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(mpf_to_f64(*PyMpf::from_double(x)), x);
  }
}

TEST(Convert, ComplexAndItems) {
  auto c = py_to_complex(num(3));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->re, 3.0);
  EXPECT_EQ(c->im, 0.0);
  EXPECT_FALSE(py_to_complex(PyValue::from_bigint(integer_ipow(Integer(10), 400))));
  EXPECT_FALSE(py_to_complex(py_new_str("1")));

  // Five characters, one of them two bytes long.
  auto chars = py_to_vec(py_new_str("ab\xc3\xa9" "cd"));
  ASSERT_TRUE(chars.ok());
  std::vector<std::string> texts;
  for (const PyValue& ch : *chars) texts.push_back(std::string(ch.as_str()));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "\xc3\xa9", "c", "d"}));

  // Iterating a dict yields its keys in insertion order.
  auto keys = py_to_vec(value_of(R"({"dict": [["k", 1], [2, 3]]})"));
  ASSERT_TRUE(keys.ok());
  EXPECT_EQ(py_repr(py_new_list(*keys)), "['k', 2]");
  EXPECT_EQ(py_to_vec(num(1)).error(), PyError::type("object is not iterable"));
}

TEST(Convert, ExactRatios) {
  Rational tenth = *float_to_rational(0.1);
  // The denominator is 2^55, so this is the exact binary value of the double 0.1, not 1/10.
  EXPECT_EQ(tenth.to_string(), "3602879701896397/36028797018963968");
  // The smallest subnormal is exactly 2^-1074.
  EXPECT_EQ(float_to_rational(5e-324)->to_string(),
            "1/" + integer_ipow(Integer(2), 1074).to_string());
  EXPECT_EQ(float_to_rational(kNan).error(), PyError::value("cannot convert NaN to integer ratio"));
  EXPECT_EQ(float_to_rational(-kInf).error(), PyError::overflow());

  EXPECT_EQ(rational_to_f64(rational_from_ints(0, 1)), 0.0);
  EXPECT_FALSE(std::signbit(rational_to_f64(rational_from_ints(0, 1))));
  // Below half the smallest subnormal: zero; at 3/4 of it: the subnormal.
  Rational tiny = Rational::from_integers(Integer(1), integer_ipow(Integer(2), 1076));
  EXPECT_EQ(rational_to_f64(tiny), 0.0);
  Rational three_quarters = Rational::from_integers(Integer(3), integer_ipow(Integer(2), 1076));
  EXPECT_EQ(rational_to_f64(three_quarters), 5e-324);

  EXPECT_EQ(bigint_to_i64(*Integer::from_decimal("-9223372036854775808")),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(bigint_to_i64(*Integer::from_decimal("9223372036854775808")));

  // A float is accepted here and turned into an exact number, while py_exact_rational refuses
  // floats and still accepts a bool.
  auto f = py_to_fraction(flt(0.5));
  ASSERT_TRUE(f && f->is_number());
  EXPECT_EQ(f->number_value(), rational_from_ints(1, 2));
  EXPECT_FALSE(py_to_fraction(flt(kInf)));
  EXPECT_FALSE(py_to_fraction(PyValue::from_complex(1, 0)));
  EXPECT_FALSE(py_exact_rational(flt(0.5)));
  EXPECT_EQ(*py_exact_rational(PyValue::from_bool(true)), Rational(1));
}

// A result of nullopt means the operands are unordered, as with NaN. A type mismatch is reported
// as an error instead.
TEST(Convert, ExactCompare) {
  using PO = std::partial_ordering;
  struct Case {
    PyValue a, b;
    std::optional<PO> want;
  } cases[] = {
      {num(5), flt(kInf), PO::less},
      {flt(kNan), flt(-kInf), PO::greater},  // an infinite right side decides first
      {flt(kInf), frac(1, 2), PO::greater},
      {flt(kNan), num(1), std::nullopt},
      {big("18446744073709551616"), flt(18446744073709551616.0), PO::equivalent},
      {big("18446744073709551617"), flt(18446744073709551616.0), PO::greater},
      {frac(1, 10), flt(0.1), PO::less},
      {PyValue::from_bool(true), frac(1, 1), PO::equivalent},
  };
  for (const auto& c : cases) {
    auto r = exact_compare(c.a, c.b);
    ASSERT_TRUE(r.ok()) << py_repr(c.a);
    EXPECT_EQ(*r, c.want) << py_repr(c.a) << " vs " << py_repr(c.b);
  }
  // A non-numeric operand on either side gives the same type error.
  EXPECT_EQ(exact_compare(py_new_str("a"), num(1)).error(), PyError::type("unsupported operand for <"));
  EXPECT_EQ(exact_compare(num(1), PyValue::none()).error(), PyError::type("unsupported operand for <"));
}

// mpf_compare returns nullopt both for NaN and for a non-numeric operand such as a string, rather
// than an error.
TEST(Convert, MpfCompare) {
  using PO = std::partial_ordering;
  auto m = [](double x) { return PyValue::from_mpf(*mpf_from_value(flt(x))); };
  struct Case {
    PyValue a, b;
    std::optional<PO> want;
  } cases[] = {
      {m(-0.0), num(0), PO::equivalent},  {m(-2.0), m(-1.0), PO::less},
      {m(3.0), num(-4), PO::greater},     {m(kInf), m(kInf), PO::equivalent},
      {m(-kInf), num(-5), PO::less},      {m(1.0), m(kNan), std::nullopt},
      {m(1.0), py_new_str("1"), std::nullopt},
      {num(std::numeric_limits<std::int64_t>::min()), m(-9223372036854775808.0), PO::equivalent},
  };
  for (const auto& c : cases) EXPECT_EQ(mpf_compare(c.a, c.b), c.want) << py_repr(c.a);
}
