// The math module: CPython 3.11's answers (bit for bit, or within the ulps each row states) and
// the runtime's listed departures, the exactness of fsum against exact rational sums, the
// logarithms of huge powers of two, sin(pi x), and the kinds CPython has no counterpart for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "num/integer.h"
#include "num/rational.h"
#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/math.h"
#include "runtime/mpf.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "tables.h"

using namespace zu;
using zu::test::json_text;
using zu::test::runtime_table;
using zu::test::table_double;
using zu::test::value_of;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

PyValue flt(double x) { return PyValue::from_float(x); }

ProcedureResult run_row(const std::string& fn, const PyValue& arg) {
  return fn == "fsum" ? math_fsum(arg) : call_math(fn, arg);
}

// "value" and the repr, or "error" and "Kind: message" ("Kind" for the kinds without one).
std::pair<std::string, std::string> answer(const ProcedureResult& r) {
  if (r) return {"value", py_repr(*r)};
  std::string text = err_kind_name(r.error().kind);
  if (r.error().has_message()) text += ": " + r.error().message;
  return {"error", text};
}

// Doubles in one increasing integer order, so that the distance counts the doubles between.
std::int64_t ordered(double x) {
  const auto i = std::bit_cast<std::int64_t>(x);
  return i >= 0 ? i : -(i & std::numeric_limits<std::int64_t>::max());
}

std::uint64_t ulp_distance(double a, double b) {
  return static_cast<std::uint64_t>(std::llabs(ordered(a) - ordered(b)));
}

double float_result(const ProcedureResult& r) {
  return r && r->is(Tag::Float) ? r->as_float() : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// Rows with a tolerance of 0 match CPython's repr exactly; the others are floats from kernels
// that may round apart from CPython's platform library, by at most the row's ulps (the generator
// derives each bound and writes its reason).
TEST(Math, MatchCPythonTable) {
  auto rows = runtime_table("math_cpython311.tsv");
  ASSERT_GE(rows.size(), 1000u);
  std::size_t exact = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 5u);
    const ProcedureResult r = run_row(row[0], value_of(row[1]));
    const auto [kind, text] = answer(r);
    const std::string expected = json_text(row[3]);
    EXPECT_EQ(kind, row[2]) << row[0] << " " << row[1] << ": " << text;
    const std::uint64_t ulps = std::stoull(row[4]);
    if (ulps == 0) {
      EXPECT_EQ(text, expected) << row[0] << " " << row[1];
      continue;
    }
    const double want = table_double(expected);
    const double got = float_result(r);
    EXPECT_LE(ulp_distance(got, want), ulps)
        << row[0] << " " << row[1] << ": " << text << " against " << expected << " (" << row[5]
        << ")";
    exact += text == expected;
  }
  std::cout << "[ info ] rows with a tolerance that match exactly anyway: " << exact << "\n";
}

// Each row names CPython's other answer and the reason; the runtime's answer is the design.
TEST(Math, DeparturesFromCPython) {
  auto rows = runtime_table("math_cpython311_departures.tsv");
  ASSERT_GE(rows.size(), 25u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 4u);
    const auto [kind, text] = answer(run_row(row[0], value_of(row[1])));
    EXPECT_EQ(kind, row[2]) << row[0] << " " << row[1];
    EXPECT_EQ(text, json_text(row[3])) << row[0] << " " << row[1];
  }
}

// fsum is the exact sum rounded once: compare with the exact rational sum of the same doubles,
// on sums built to cancel (large terms and their negations) and on wide spreads of exponents.
TEST(Math, FsumIsTheCorrectlyRoundedExactSum) {
  std::mt19937_64 rng(1113);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<double> xs;
    const int n = 2 + trial % 25;
    for (int i = 0; i < n; ++i) xs.push_back(std::ldexp(unit(rng), exponent(rng)));
    if (trial % 2 == 0) {
      // Cancel all but a few ulps' worth: the correction steps decide the last bit here.
      for (int i = 0; i < n - 1; ++i) xs.push_back(-xs[static_cast<std::size_t>(i)]);
      xs.push_back(std::ldexp(unit(rng), -100));
      xs.push_back(std::ldexp(1.0, exponent(rng)));
    }
    Rational exact;
    for (double x : xs) exact = exact + *Rational::from_double(x);
    const ProcedureResult r = math_fsum(py_new_float_list(xs));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r->as_float()),
              std::bit_cast<std::uint64_t>(rational_to_f64(exact)))
        << "trial " << trial << ": " << py_repr(*r);
    // The same doubles without a list.
    EXPECT_EQ(answer(math_fsum(std::span<const double>(xs))), answer(r)) << "trial " << trial;
  }
}

// Long lists are summed by exact counters of the bits: the same exactly rounded sum, over the
// whole exponent range (subnormals included), on sums that cancel to a few ulps and on exact
// halfway cases padded with pairs that cancel (ties go to even).
TEST(Math, FsumOfLongListsIsTheCorrectlyRoundedExactSum) {
  std::mt19937_64 rng(2020);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> narrow(-60, 60);
  std::uniform_int_distribution<int> wide(-1080, 968);
  const auto pad = [&](std::vector<double> xs, std::size_t n) {
    while (xs.size() < n) {
      const double y = std::ldexp(unit(rng), narrow(rng));
      xs.insert(xs.end(), {y, -y});
    }
    return xs;
  };
  std::vector<std::vector<double>> lists = {
      pad({1.0, 0x1p-53}, 100),                   // halfway, down to even
      pad({1.0, 0x1p-53, 0x1p-1074}, 100),        // just above halfway
      pad({0x1.0000000000001p0, 0x1p-53}, 100),   // halfway, up to even
      pad({-0x1p-1074, 0x1p-1074}, 64),           // an exact zero
      pad({0x1p-1074, 0x1p-1073, -0x1p-1070}, 64),
      pad({0x1.fffffffffffffp969, 0x1.fffffffffffffp969}, 80),
  };
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<double> xs;
    const int n = 64 + trial * 7;
    for (int i = 0; i < n; ++i) {
      xs.push_back(std::ldexp(unit(rng), trial % 2 ? wide(rng) : narrow(rng)));
    }
    if (trial % 3 == 0) {
      for (int i = 0; i < n - 1; ++i) xs.push_back(-xs[static_cast<std::size_t>(i)]);
      xs.push_back(std::ldexp(unit(rng), -100));
    }
    lists.push_back(std::move(xs));
  }
  for (std::size_t k = 0; k < lists.size(); ++k) {
    Rational exact;
    for (double x : lists[k]) exact = exact + *Rational::from_double(x);
    const ProcedureResult r = math_fsum(py_new_float_list(lists[k]));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r->as_float()),
              std::bit_cast<std::uint64_t>(rational_to_f64(exact)))
        << "list " << k << ": " << py_repr(*r);
    EXPECT_EQ(answer(math_fsum(std::span<const double>(lists[k]))), answer(r)) << "list " << k;
  }
}

// A long list whose items leave the counters' range goes to the partials: overflow, the special
// values and a conversion error come out as they do for a short list.
TEST(Math, FsumOfLongListsKeepsItsFailures) {
  std::vector<double> ones(100, 1.0);
  const auto with = [&](std::vector<double> head) {
    head.insert(head.end(), ones.begin(), ones.end());
    return py_new_float_list(head);
  };
  EXPECT_EQ(answer(math_fsum(with({1e308, 1e308}))).second, "Overflow");
  std::vector<double> doubles = {1e308, 1e308};
  doubles.insert(doubles.end(), ones.begin(), ones.end());
  EXPECT_EQ(answer(math_fsum(std::span<const double>(doubles))).second, "Overflow");
  EXPECT_EQ(answer(math_fsum(with({kInf}))).second, "inf");
  EXPECT_EQ(answer(math_fsum(with({kInf, -kInf}))).second, "Value: " + msg(Msg::FsumInfMinusInf));
  EXPECT_EQ(answer(math_fsum(with({0x1p1000, -0x1p1000, 0.5}))).second, "100.5");
  std::vector<PyValue> mixed(100, flt(0.25));
  mixed.push_back(py_new_str("a"));
  mixed.push_back(flt(kInf));
  EXPECT_EQ(answer(math_fsum(py_new_list(mixed))).second, "Type: a number is required");
}

// Infinities and NaNs are summed apart from the finite items: an infinity beside finite items
// stays itself, and only opposite infinities or a NaN give NaN (or the error).
TEST(Math, FsumSumsInfinitiesApart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> xs;
    const char* kind;
    std::string text;
  } cases[] = {
      {{kInf, 1.0}, "value", "inf"},
      {{1.0, -kInf, 1e308}, "value", "-inf"},
      {{kInf, kInf, -3.0}, "value", "inf"},
      {{1.0, nan}, "value", "nan"},
      {{kInf, 2.0, -kInf}, "error", "Value: " + msg(Msg::FsumInfMinusInf)},
      {{1e308, 1e308}, "error", "Overflow"},
      {{1e308, 1e308, -1e308}, "error", "Overflow"},
  };
  for (const auto& c : cases) {
    const auto [kind, text] = answer(math_fsum(py_new_float_list(c.xs)));
    EXPECT_EQ(kind, c.kind) << text;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(answer(math_fsum(std::span<const double>(c.xs))), std::make_pair(kind, text));
  }
}

// Beyond the double range the logarithms work on the bit length: log2 of a power of two is the
// exponent exactly, and one below it rounds up into the next binade.
TEST(Math, LogarithmsOfHugePowersOfTwo) {
  for (std::uint64_t k : {1024u, 1025u, 2000u, 65536u, 1000000u}) {
    const Integer p = integer_shl_magnitude(Integer(1), k);
    ProcedureResult r = call_math("log2", PyValue::from_bigint(p));
    ASSERT_TRUE(r.ok()) << k;
    EXPECT_EQ(r->as_float(), static_cast<double>(k));
    r = call_math("log2", PyValue::from_bigint(p - Integer(1)));
    ASSERT_TRUE(r.ok()) << k;
    EXPECT_EQ(r->as_float(), static_cast<double>(k)) << "2^" << k << " - 1";
    r = call_math("log", PyValue::from_bigint(p));
    ASSERT_TRUE(r.ok()) << k;
    EXPECT_NEAR(r->as_float(), static_cast<double>(k) * 0.6931471805599453, 1e-9 * k);
  }
}

// The zeros of sin(pi x) at the integers are exact, the extremes at the half-integers are +-1,
// and the function is odd.
TEST(Math, SinPiIsExactAtIntegersAndHalves) {
  struct Case {
    double x;
    double want;
  } cases[] = {
      {0.0, 0.0},   {1.0, 0.0},    {2.0, 0.0},      {-3.0, -0.0},     {1e300, 0.0},
      {0.5, 1.0},   {1.5, -1.0},   {-0.5, -1.0},    {2.5, 1.0},       {-7.5, 1.0},
      {0.25, std::sqrt(0.5)}, {1e15 + 0.5, 1.0},
  };
  for (const auto& c : cases) {
    const double got = sinpi(c.x);
    EXPECT_NEAR(got, c.want, 2e-16) << c.x;
    if (c.want == 0.0 || std::fabs(c.want) == 1.0) {
      EXPECT_EQ(got, c.want) << c.x;
      EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.x;
    }
  }
  for (double x : {0.1, 0.3, 0.7, 1.2, 1.9, 3.3, 123.456}) {
    EXPECT_EQ(sinpi(-x), -sinpi(x)) << x;
  }
}

// The two evaluation orders of the Lanczos sum meet at 5 without a jump.
TEST(Math, LanczosSumIsContinuousAtItsSwitch) {
  const double below = lanczos_sum(std::nextafter(5.0, 0.0));
  const double at = lanczos_sum(5.0);
  EXPECT_LE(ulp_distance(below, at), 8u) << below << " " << at;
}

// gamma near zero is 1/x: the double nearest the true Gamma(1e-30) is 9.999999999999999e29,
// not 1e30.
TEST(Math, GammaNearZero) {
  ProcedureResult r = call_math("gamma", flt(1e-30));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->as_float(), 9.999999999999999e29);
  EXPECT_NE(r->as_float(), 1e30);
  r = call_math("gamma", flt(-1e-30));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->as_float(), -9.999999999999999e29);
}

// Multi-precision floats and symbolic numbers go through their double; ceil, floor and trunc of
// them are exact integers of that double.
TEST(Math, KindsWithoutACPythonCounterpart) {
  const PyValue mpf = PyValue::from_mpf(PyMpf::from_double(-2.5));
  const PyValue symbol = PyValue::from_expr(Expr::symbol("x"));
  const PyValue seven_halves = PyValue::from_expr(Expr::number(rational_from_ints(-7, 2)));
  const std::string no_float = "Type: " + msg(Msg::ExprNotFloat);
  struct Case {
    const char* fn;
    PyValue arg;
    const char* kind;
    std::string text;
  } cases[] = {
      {"floor", mpf, "value", "-3"},
      {"ceil", mpf, "value", "-2"},
      {"fabs", mpf, "value", "2.5"},
      {"floor", PyValue::from_mpf(PyMpf::nan()), "error", "Value: " + msg(Msg::FloatNanToInt)},
      {"trunc", PyValue::from_mpf(PyMpf::infinity(false)), "error", "Overflow"},
      {"sqrt", mpf, "error", "Value: " + msg(Msg::MathDomainError)},
      {"floor", seven_halves, "value", "-4"},
      {"trunc", seven_halves, "value", "-3"},
      {"exp", seven_halves, "value", py_repr(call_math("exp", flt(-3.5)).value())},
      {"sqrt", symbol, "error", no_float},
      {"nosuch", symbol, "error", no_float},
      {"nosuch", mpf, "error", "Unsupported: " + msg(Msg::MathFunction, "nosuch")},
  };
  for (const auto& c : cases) {
    const auto [kind, text] = answer(call_math(c.fn, c.arg));
    EXPECT_EQ(kind, c.kind) << c.fn << " " << c.text;
    EXPECT_EQ(text, c.text) << c.fn;
  }
}
