// The operators against CPython 3.11 tables (edge pool and random pairs), the runtime's own
// departures from CPython, the exactness limits, aliasing of repetition and +=, and the hooks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "num/integer.h"
#include "runtime/kernels.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/op_hooks.h"
#include "runtime/ops.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "operator_table.h"
#include "outcome.h"
#include "tables.h"

using namespace zu;
using zu::test::outcome_text;
using zu::test::runtime_table;
using zu::test::value_of;

namespace {

PyValue big_pow(std::int64_t base, std::uint64_t e) {
  return bigint_to_value(integer_ipow(Integer(base), e));
}

const std::string kBeyond64 = "Unsupported: an integer beyond 64 bits";

}  // namespace

TEST(Operators, EdgePoolMatchesCPython) { test::check_operator_table("ops_cpython311.tsv", 8000); }

TEST(Operators, RandomPairsMatchCPython) {
  test::check_operator_table("ops_random_cpython311.tsv", 6000);
}

// Where the runtime departs from CPython on purpose (the same names as in gen_ops_cpython311.py).
TEST(Operators, DeliberateDepartures) {
  struct Case {
    const char* op;
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      // Only Strs and Lists repeat, and only an Int counts.
      {"mul", R"({"tuple": [1, 2]})", "2", "Type: unsupported operand for *"},
      {"mul", "true", R"("ab")", "Type: unsupported operand for *"},
      {"mul", "[1]", "true", "Type: unsupported operand for *"},
      {"mul", R"("ab")", "18446744073709551616", "Type: unsupported operand for *"},
      // Differences of Lists and Sets are Sets, the first of equal items kept.
      {"sub", "[1, 2, 2, 3]", "[3]", "{1, 2}"},
      {"sub", "[1]", "[1.0]", "set()"},
      {"sub", R"({"set": [3, 1, 2]})", "[2]", "{3, 1}"},
      {"sub", "[2, 1.0, 1, 2]", R"({"set": [5]})", "{2, 1.0}"},
      // Int / Int divides the nearest doubles.
      {"truediv", "9007199254740993", "3", "3002399751580330.5"},
      // A Str on the left of % is not formatted.
      {"mod", R"("a%s")", "1", "Type: unsupported operand for %"},
      // < and <= take an Int against a Float through the nearest double.
      {"le", "9007199254740993", "9007199254740992.0", "True"},
      {"lt", "9007199254740992.0", "9007199254740993", "False"},
      // A NaN that reaches the general ordering has no order.
      {"lt", "18446744073709551616", R"({"float": "nan"})", "Unsupported: nan"},
      {"le", R"({"fraction": [1, 2]})", R"({"float": "nan"})", "Unsupported: nan"},
      {"lt", R"([{"float": "nan"}])", "[1]", "Unsupported: nan"},
      // += extends a List by a List or a Tuple only.
      {"iadd", "[1]", R"("ab")", "Type: unsupported operand for +"},
      // Exact powers are bounded.
      {"pow", "2", "4294967296", kBeyond64.c_str()},
      {"pow", "3", "18446744073709551616", kBeyond64.c_str()},
      {"pow", R"({"fraction": [2, 1]})", "100001", "Unsupported: an exact power beyond 100000"},
      {"pow", R"({"fraction": [2, 1]})", "-100001", "Unsupported: an exact power beyond 100000"},
      {"pow", R"({"fraction": [0, 1]})", "-100001", "Unsupported: an exact power beyond 100000"},
      {"pow", "2", R"({"fraction": [-100001, 1]})", "Unsupported: an exact power beyond 100000"},
      {"pow", "2", R"({"fraction": [18446744073709551616, 1]})", kBeyond64.c_str()},
      // A Fraction to a BigInt power takes the float rule.
      {"pow", R"({"fraction": [1, 2]})", "18446744073709551616", "0.0"},
      // Complex powers fail with Overflow only for finite operands; an infinite exponent gives
      // NaN parts.
      {"pow", R"({"complex": [{"float": "inf"}, 0.0]})", "1", "(inf+nanj)"},
      {"pow", R"({"complex": [1.0, 2.0]})", R"({"float": "inf"})", "(nan+nanj)"},
      // The exact quotient 0 has no sign.
      {"truediv", "0", "-18446744073709551616", "0.0"},
      // (-inf) to a fractional power takes the complex rule.
      {"pow", R"({"float": "-inf"})", "0.5", "(inf+infj)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::apply_operator(c.op, value_of(c.a), value_of(c.b)), c.expected)
        << c.op << " " << c.a << " " << c.b;
  }
  // A Fraction beyond the double range converts to an infinity; an integer beyond it has no
  // complex value.
  const PyValue huge = big_pow(10, 400);
  const PyValue huge_fraction = new_fraction_value(Rational(huge.as_bigint()));
  EXPECT_EQ(outcome_text(py_add(huge_fraction, PyValue::from_float(1.5))), "inf");
  EXPECT_EQ(outcome_text(py_add(PyValue::from_complex(1, 2), huge)),
            "Type: unsupported operand for +");
}

TEST(Operators, BigIntegersBeyondTheDoubleRange) {
  const PyValue huge = big_pow(10, 400);
  EXPECT_EQ(outcome_text(py_truediv(huge, PyValue::from_int(3))), "Overflow");
  EXPECT_EQ(outcome_text(py_add(huge, PyValue::from_float(1.5))), "Overflow");
  EXPECT_EQ(outcome_text(py_pow(huge, PyValue::from_int(-1))), "Overflow");
  EXPECT_EQ(outcome_text(py_mod(huge, PyValue::from_float(7.0))), "Overflow");
  // Exact rules need no double.
  EXPECT_EQ(outcome_text(py_truediv(huge, py_mul(huge, PyValue::from_int(4)).value())), "0.25");
  EXPECT_EQ(outcome_text(py_mod(huge, PyValue::from_int(7))), "4");
  EXPECT_EQ(outcome_text(py_floordiv(huge, big_pow(10, 399))), "10");
  EXPECT_EQ(outcome_text(py_lt(huge, PyValue::from_float(INFINITY))), "True");
  const ProcedureResult square = py_mul(huge, huge);
  ASSERT_TRUE(square.ok());
  EXPECT_EQ(square->as_bigint(), integer_ipow(Integer(10), 800));
  // The BigInt 2**63 - 1 back to an Int.
  const ProcedureResult back = py_sub(big_pow(2, 63), PyValue::from_int(1));
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->is(Tag::Int));
}

TEST(Operators, IntegerSizeLimit) {
  const std::uint64_t limit = kMaxIntegerBits;
  // A product of exactly the limit's length succeeds, one bit more fails; sums are not checked.
  const PyValue top = big_pow(2, limit - 1);  // bit length == limit
  ASSERT_TRUE(py_mul(top, PyValue::from_int(1)).ok());
  EXPECT_EQ(outcome_text(py_mul(top, PyValue::from_int(2))), kBeyond64);
  EXPECT_EQ(outcome_text(py_mul(PyValue::from_int(-2), top)), kBeyond64);
  const ProcedureResult sum = py_add(top, top);
  ASSERT_TRUE(sum.ok());
  EXPECT_EQ(sum->as_bigint().bit_length(), limit + 1);
  EXPECT_EQ(check_bigint_size(integer_ipow(Integer(2), limit - 1)).ok(), true);
  EXPECT_EQ(outcome_text(check_bigint_size(integer_ipow(Integer(2), limit))), kBeyond64);

  // Powers are refused by their estimated length, before any digit is computed.
  struct Case {
    std::int64_t base;
    std::int64_t e;
    bool ok;
  } powers[] = {
      {2, 4194304, true},  {2, 4194305, false}, {10, 1398101, true}, {10, 1398102, false},
      {-2, 4194304, true}, {-1, 10000000001, true}, {0, 10000000001, true},
      {1, 4294967296, true}, {3, 4294967296, false},
  };
  for (const auto& c : powers) {
    const ProcedureResult r = py_pow(PyValue::from_int(c.base), PyValue::from_int(c.e));
    EXPECT_EQ(r.ok(), c.ok) << c.base << " ** " << c.e;
    if (!c.ok) EXPECT_EQ(outcome_text(r), kBeyond64);
  }
  EXPECT_EQ(outcome_text(py_pow(PyValue::from_int(-1), PyValue::from_int(10000000001))), "-1");
  EXPECT_EQ(outcome_text(py_pow(big_pow(10, 30), PyValue::from_int(1000000000))), kBeyond64);
  EXPECT_EQ(outcome_text(integer_pow(Integer(7), std::numeric_limits<std::uint64_t>::max())),
            kBeyond64);
  EXPECT_EQ(outcome_text(integer_pow(Integer(0), std::numeric_limits<std::uint64_t>::max())), "0");
}

TEST(Operators, ExactPowers) {
  struct Case {
    std::int64_t n, d, e;
    const char* expected;
  } cases[] = {
      {1, 2, 3, "1/8"},     {1, 2, -2, "4"},  {-2, 3, -3, "-27/8"}, {0, 1, 0, "1"},
      {5, 7, 0, "1"},       {0, 1, 5, "0"},   {-1, 1, 100000, "1"},
  };
  for (const auto& c : cases) {
    Result<Rational> r = exact_power(rational_from_ints(c.n, c.d), c.e);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->to_string(), c.expected) << c.n << "/" << c.d << " ** " << c.e;
  }
  EXPECT_EQ(exact_power(Rational(0), -1).error(), PyError::zero_division());
  // The limit test comes first, also for a zero base.
  EXPECT_EQ(exact_power(Rational(0), -100001).error().kind, ErrKind::Unsupported);
  // Long parts are held to the integer length bound: 2**100 has 101 bits, and 100 * 41943
  // stays within 4,194,304 bits while 100 * 41944 does not; denominators alike.
  const Rational long_part = Rational::from_integers(integer_ipow(Integer(2), 100), Integer(3));
  EXPECT_TRUE(exact_power(long_part, 41943).ok());
  EXPECT_EQ(exact_power(long_part, 41944).error(), PyError::unsupported(msg(Msg::BeyondInt64)));
  EXPECT_EQ(exact_power(rational_reciprocal(long_part), -41944).error().kind,
            ErrKind::Unsupported);
  EXPECT_TRUE(exact_power(rational_from_ints(2, 3), 100000).ok());
  // An integral result of the exact rule stays a Fraction.
  EXPECT_EQ(outcome_text(py_pow(value_of(R"({"fraction": [1, 2]})"), PyValue::from_int(-2))),
            "Fraction(4, 1)");
}

TEST(Operators, ComplexPowerSpecialCases) {
  struct Case {
    PyComplex a, b;
    const char* expected;
  } cases[] = {
      {{1, 1}, {2, 0}, "2j"},          // repeated multiplication, exact
      {{0, 1}, {-1, 0}, "-1j"},        // 1 / p by Smith's method
      {{0, 0}, {0, 0}, "(1+0j)"},
      {{0, 0}, {-1, 0}, "ZeroDivision"},
      {{0, 0}, {0, 1}, "ZeroDivision"},
      {{0, 0}, {0.5, 0}, "0j"},
      {{1e200, 0}, {2, 0}, "Overflow"},
      {{2, 0}, {1e6, 0}, "Overflow"},  // polar formula, infinite modulus
  };
  for (const auto& c : cases) {
    Result<PyComplex> r = complex_pow(c.a, c.b);
    const std::string got =
        r ? py_repr(PyValue::from_complex(r->re, r->im)) : zu::test::error_text(r.error());
    EXPECT_EQ(got, c.expected) << c.a.re << "," << c.a.im << " ** " << c.b.re << "," << c.b.im;
  }
}

TEST(Operators, RepetitionSharesItems) {
  const PyValue inner = py_new_list({PyValue::from_int(0)});
  const ProcedureResult rows = py_mul(py_new_list({inner}), PyValue::from_int(3));
  ASSERT_TRUE(rows.ok());
  inner.as_list().write()->push_back(PyValue::from_int(1));
  EXPECT_EQ(py_repr(*rows), "[[0, 1], [0, 1], [0, 1]]");
  // A repetition too large for memory is a broken request, not a crash.
  EXPECT_THROW((void)py_mul(py_new_str("ab"), PyValue::from_int(std::int64_t{1} << 62)),
               FatalError);
  EXPECT_THROW((void)py_mul(PyValue::from_int(std::int64_t{1} << 62), py_new_list({inner})),
               FatalError);
}

TEST(Operators, ListOperandsMayBeTheSameList) {
  const PyValue a = value_of("[1, 2]");
  EXPECT_EQ(outcome_text(py_add(a, a)), "[1, 2, 1, 2]");
  EXPECT_EQ(outcome_text(py_sub(a, a)), "set()");
  EXPECT_EQ(outcome_text(py_le(value_of(R"({"set": [1, 2]})"), value_of(R"({"set": [2, 1]})"))),
            "True");
  const PyValue s = value_of(R"({"set": [1, 2]})");
  EXPECT_EQ(outcome_text(py_lt(s, s)), "False");
  EXPECT_EQ(outcome_text(py_le(s, s)), "True");
  EXPECT_EQ(outcome_text(py_lt(s, value_of(R"({"set": [3, 2, 1]})"))), "True");
}

TEST(Operators, AugmentedAdditionExtendsTheSharedList) {
  const PyValue a = value_of("[1]");
  const PyValue alias = a;
  const ProcedureResult r = py_iadd(a, value_of(R"({"tuple": [2, 3]})"));
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->same_payload(a));
  EXPECT_EQ(py_repr(alias), "[1, 2, 3]");
  ASSERT_TRUE(py_iadd(a, a).ok());  // doubles once
  EXPECT_EQ(py_repr(alias), "[1, 2, 3, 1, 2, 3]");
  const PyValue t = value_of(R"({"tuple": [1]})");
  const ProcedureResult t2 = py_iadd(t, value_of(R"({"tuple": [2]})"));
  ASSERT_TRUE(t2.ok());
  EXPECT_FALSE(t2->same_payload(t));
  EXPECT_EQ(py_repr(t), "(1,)");
  EXPECT_EQ(py_repr(*t2), "(1, 2)");
}

TEST(Operators, FloatDivmod) {
  struct Case {
    double x, y, quot, rem;
  } cases[] = {
      {5.5, 2, 2, 1.5},     {-5.5, 2, -3, 0.5},  {0.0, -2.0, -0.0, -0.0},
      {-0.5, 1, -1, 0.5},   {7.0, 2, 3, 1},      {1, 0.1, 9, 0.09999999999999995},
  };
  for (const auto& c : cases) {
    Result<FloatDivMod> r = float_divmod(c.x, c.y);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(float_repr(r->quot), float_repr(c.quot)) << c.x << " // " << c.y;
    EXPECT_EQ(float_repr(r->rem), float_repr(c.rem)) << c.x << " % " << c.y;
  }
  EXPECT_EQ(float_divmod(1.0, -0.0).error(), PyError::zero_division());
  Result<FloatDivMod> inf = float_divmod(INFINITY, 2.0);
  ASSERT_TRUE(inf.ok());
  EXPECT_TRUE(std::isnan(inf->rem));
}

TEST(Operators, SmallestIntegerEdges) {
  const PyValue min = PyValue::from_int(std::numeric_limits<std::int64_t>::min());
  const PyValue minus_one = PyValue::from_int(-1);
  EXPECT_EQ(outcome_text(py_mod(min, minus_one)), "0");
  EXPECT_EQ(outcome_text(py_floordiv(min, minus_one)), "9223372036854775808");
  EXPECT_EQ(outcome_text(py_neg(min)), "9223372036854775808");
  EXPECT_TRUE(py_neg(py_neg(min).value()).value().is(Tag::Int));
  EXPECT_EQ(outcome_text(py_mul(min, minus_one)), "9223372036854775808");
  EXPECT_EQ(outcome_text(py_pow(PyValue::from_int(-2), PyValue::from_int(63))),
            "-9223372036854775808");
  EXPECT_TRUE(py_pow(PyValue::from_int(-2), PyValue::from_int(63)).value().is(Tag::Int));
}

// Results on either side of the 64-bit range: the value, and Int inside the range, BigInt
// beyond it (the short integer path must hand over exactly at the edge).
TEST(Operators, SixtyFourBitEdgesGiveTheRightKind) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  using Op = ProcedureResult (*)(const PyValue&, const PyValue&);
  const struct {
    Op op;
    std::int64_t a, b;
    const char* text;
    bool big;
  } cases[] = {
      {py_mul, 3037000499, 3037000499, "9223372030926249001", false},
      {py_mul, 3037000500, 3037000500, "9223372037000250000", true},
      {py_mul, -3037000500, 3037000500, "-9223372037000250000", true},
      {py_mul, 4294967296, -2147483648, "-9223372036854775808", false},
      {py_mul, 4294967296, 2147483648, "9223372036854775808", true},
      {py_add, kMax, 1, "9223372036854775808", true},
      {py_add, kMin, -1, "-9223372036854775809", true},
      {py_add, kMax, kMin, "-1", false},
      {py_sub, kMin, 1, "-9223372036854775809", true},
      {py_sub, -1, kMax, "-9223372036854775808", false},
      {py_sub, 0, kMin, "9223372036854775808", true},
  };
  for (const auto& c : cases) {
    const ProcedureResult r = c.op(PyValue::from_int(c.a), PyValue::from_int(c.b));
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(outcome_text(r), c.text);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->is(Tag::BigInt), c.big);
  }
  // A Bool counts as 0 or 1 there too.
  const ProcedureResult past = py_add(PyValue::from_bool(true), PyValue::from_int(kMax));
  EXPECT_EQ(outcome_text(past), "9223372036854775808");
  EXPECT_TRUE(past->is(Tag::BigInt));
}

// x ** 2.0 may be formed as x * x only where that is the kernel's own result: the exact
// midpoints (27-bit mantissas such as 2^27 - 1), their neighbours, squares just below a power
// of two, tiny and huge values and a thousand random doubles must all give math_pow's bits.
TEST(Operators, FloatSquaresAreTheKernelsPower) {
  std::vector<double> xs = {3.0, -3.0, 0.1, 1.0000000000000002, 0.9999999999999999, 1e-160,
                            1e154, 1.3407807929942596e154, 1e-170, 5e-324, 0.0, -0.0};
  for (int k = -40; k <= 40; k += 7) {
    const double mid = std::ldexp(134217727.0, k);  // (2^27 - 1)^2 is a midpoint
    xs.insert(xs.end(), {mid, std::nextafter(mid, 0.0), std::nextafter(mid, INFINITY), -mid,
                         std::ldexp(94906265.0, k)});
    const double root = std::ldexp(1.4142135623730951, k);  // squares about 2^(2k+1)
    xs.insert(xs.end(), {root, std::nextafter(root, 0.0), std::nextafter(root, 2.0 * root)});
  }
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 1000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(state >> 11) * 0x1p-53;  // [0, 1)
    xs.push_back(std::ldexp(1.0 + unit, static_cast<int>(state % 400) - 200) * (i % 2 ? -1 : 1));
  }
  for (const double x : xs) {
    const ProcedureResult r = float_pow(x, 2.0);
    ASSERT_TRUE(r.ok()) << x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r->as_float()),
              std::bit_cast<std::uint64_t>(math_pow(x, 2.0)))
        << float_repr(x);
  }
  EXPECT_EQ(outcome_text(float_pow(1e200, 2.0)), "Overflow");
  EXPECT_EQ(outcome_text(float_pow(NAN, 2.0)), "nan");
}

// ---- Multi-precision and symbolic operands ----------------------------------------------------

namespace {

PyValue mpf(double x) { return PyValue::from_mpf(PyMpf::from_double(x)); }

// Stand-ins for the multi-precision and symbolic modules: each answers for its own kinds with a
// Str naming itself and the operator text (the multi-precision one fails every division).
HookAnswer mpf_hook(const PyValue& a, const PyValue& b, std::string_view op) {
  if (!a.is(Tag::Mpf) && !b.is(Tag::Mpf)) return std::nullopt;
  if (op == "/") return ProcedureResult(PyError::zero_division());
  return ProcedureResult(py_new_str(std::string("mpf ") + std::string(op)));
}
HookAnswer sym_hook(const PyValue& a, const PyValue& b, std::string_view op) {
  if (!a.is(Tag::Expr) && !b.is(Tag::Expr)) return std::nullopt;
  return ProcedureResult(py_new_str(std::string("sym ") + std::string(op)));
}
HookAnswer sym_neg_hook(const PyValue& a) {
  return ProcedureResult(py_new_str(a.is(Tag::Expr) ? "-expr" : "-poly"));
}

}  // namespace

TEST(OperatorHooks, MultiPrecisionFirstThenSymbolic) {
  const ScopedOperatorHooks hooks({mpf_hook, sym_hook, sym_neg_hook});
  const PyValue x = PyValue::from_expr(Expr::symbol("x"));
  const PyValue one = PyValue::from_int(1);
  EXPECT_EQ(outcome_text(py_add(mpf(2), one)), "'mpf +'");
  EXPECT_EQ(outcome_text(py_truediv(one, mpf(2))), "ZeroDivision");  // errors pass unchanged
  EXPECT_EQ(outcome_text(py_pow(mpf(2), one)), "'mpf **'");
  EXPECT_EQ(outcome_text(py_sub(x, one)), "'sym -'");
  EXPECT_EQ(outcome_text(py_mul(one, x)), "'sym *'");
  EXPECT_EQ(outcome_text(py_pow(one, x)), "'sym **'");
  EXPECT_EQ(outcome_text(py_neg(x)), "'-expr'");
  // Modulo and floor division offer nothing to the hooks.
  EXPECT_EQ(outcome_text(py_mod(x, one)), "Type: unsupported operand for %");
  EXPECT_EQ(outcome_text(py_floordiv(mpf(7), PyValue::from_int(2))), "3.0");
}

TEST(OperatorHooks, EmptySlotsDecline) {
  const ScopedOperatorHooks hooks(OperatorHooks{});
  const PyValue x = PyValue::from_expr(Expr::symbol("x"));
  const PyValue one = PyValue::from_int(1);
  EXPECT_EQ(outcome_text(py_add(x, one)), "Type: unsupported operand for +");
  EXPECT_EQ(outcome_text(py_pow(x, one)), "Type: unsupported operand for **");
  EXPECT_EQ(outcome_text(py_neg(x)), "Type: unsupported operand for unary -");
  // Without its module, an Mpf takes the float rules through its nearest double.
  EXPECT_EQ(outcome_text(py_add(mpf(0.5), one)), "1.5");
  EXPECT_EQ(outcome_text(py_truediv(mpf(1), PyValue::from_bool(false))), "ZeroDivision");
  EXPECT_EQ(outcome_text(py_mul(mpf(2), PyValue::from_complex(1, 1))), "(2+2j)");
}

TEST(OperatorHooks, MultiPrecisionNegationAndOrder) {
  EXPECT_EQ(outcome_text(py_neg(mpf(0.0))), "0.0");  // a multi-precision zero has no sign
  EXPECT_EQ(outcome_text(py_neg(mpf(-0.0))), "0.0");
  EXPECT_EQ(outcome_text(py_neg(mpf(2.5))), "-2.5");
  EXPECT_EQ(outcome_text(py_neg(mpf(NAN))), "nan");
  // < compares multi-precision values (a NaN is false), <= their nearest doubles.
  EXPECT_EQ(outcome_text(py_lt(mpf(1.5), PyValue::from_int(2))), "True");
  EXPECT_EQ(outcome_text(py_lt(mpf(NAN), PyValue::from_int(2))), "False");
  EXPECT_EQ(outcome_text(py_lt(mpf(1.0), py_new_str("a"))), "False");
  EXPECT_EQ(outcome_text(py_le(PyValue::from_int(2), mpf(2.0))), "True");
  EXPECT_EQ(outcome_text(py_le(mpf(NAN), mpf(NAN))), "False");
  EXPECT_EQ(outcome_text(py_le(mpf(1.0), py_new_str("a"))), "Unsupported: nan or not a number");
}
