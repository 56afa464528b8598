// repr() and str() of values against CPython 3.11, the integer text limit, the runtime's own
// departures, and significant-digit text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "../support/splitmix.h"
#include "num/integer.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "tables.h"

using namespace zu;
using zu::test::json_text;
using zu::test::runtime_table;
using zu::test::value_of;

TEST(Repr, MatchesCPythonTable) {
  auto rows = runtime_table("repr_cpython311.tsv");
  ASSERT_GT(rows.size(), 300u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::string notation = json_text(row[0]);
    PyValue v = value_of(notation);
    EXPECT_EQ(py_repr(v), json_text(row[1])) << notation;
    EXPECT_EQ(py_str(v), json_text(row[2])) << notation;
  }
}

TEST(Repr, SignificantDigitsMatchCPythonTable) {
  auto rows = runtime_table("significant_cpython311.tsv");
  ASSERT_GT(rows.size(), 300u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    const int n = std::stoi(row[0]);
    const double x = zu::test::table_double(row[1]);
    EXPECT_EQ(format_significant(n, x), row[2]) << n << " " << row[1];
  }
}

TEST(Repr, SignificantDigitsTakeLargeCounts) {
  // 0.1 holds 55 significant decimal digits; more are zeros and are dropped.
  EXPECT_EQ(format_significant(60, 0.1), "0.1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(format_significant(65536, 1.0), "1");
}

TEST(Repr, IntegerTextLimitAtFortyThreeHundredDigits) {
  const Integer ten_4300 = integer_ipow(Integer(10), 4300);
  const std::string limit = msg(Msg::IntStrDigitsLimit, "4300");
  EXPECT_EQ(limit,
            "Exceeds the limit (4300 digits) for integer string conversion; use "
            "sys.set_int_max_str_digits() to increase the limit");

  struct Case {
    Integer n;
    bool fits;
  } cases[] = {
      {ten_4300 - 1, true},              // 4300 nines, bit length 14285: counted, fits
      {-(ten_4300 - 1), true},           // the sign is not a digit
      {ten_4300, false},                 // 4301 digits, bit length 14285
      {-ten_4300, false},
      {integer_ipow(Integer(2), 14284), true},   // bit length 14285, 4300 digits
      {integer_ipow(Integer(2), 14288), false},  // decided by the bit length alone
      {integer_ipow(Integer(10), 5000), false},
  };
  for (const auto& c : cases) {
    Result<std::string> r = bigint_repr(c.n);
    ASSERT_EQ(r.ok(), c.fits) << c.n.bit_length();
    if (c.fits) {
      EXPECT_EQ(*r, c.n.to_string());
    } else {
      EXPECT_EQ(r.error(), PyError::value(limit));
    }
  }
  EXPECT_EQ(ten_4300.bit_length(), 14285u);
  // repr and str do not fail: they name the bit length instead.
  EXPECT_EQ(py_repr(PyValue::from_bigint(ten_4300)), "<int of 14285 bits>");
  EXPECT_EQ(py_str(PyValue::from_bigint(-ten_4300)), "<int of 14285 bits>");
  EXPECT_EQ(py_repr(PyValue::from_bigint(ten_4300 - 1)).size(), 4300u);
}

TEST(Repr, DeparturesFromCPython) {
  struct Case {
    std::string text;
    std::string repr;
  } cases[] = {
      // Non-ASCII characters are copied, also those CPython escapes as non-printable.
      {"\xc2\x85", "'\xc2\x85'"},             // U+0085, CPython '\x85'
      {"\xc2\xa0", "'\xc2\xa0'"},             // U+00A0, CPython '\xa0'
      {"a\xe2\x80\x8b", "'a\xe2\x80\x8b'"},   // U+200B, CPython 'a\u200b'
  };
  for (const auto& c : cases) EXPECT_EQ(str_repr(c.text), c.repr);
}

// The float text is written into a buffer of kFloatReprMax bytes: over random doubles of every
// size, and many more about the sizes where repr changes layout, each text fits, reads back as
// the same double and has repr's layout (an exponent exactly outside [1e-4, 1e16), otherwise a
// point).
TEST(Repr, FloatTextFitsItsBufferAndReadsBack) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&state] { return test::splitmix64(state); };
  std::size_t longest = 0;
  for (int i = 0; i < 40000; ++i) {
    std::uint64_t bits = next();
    if (i % 2 == 1) {  // binary exponents -20 to 59: from about 1e-6 to 1e18
      const std::uint64_t exponent = 1023 - 20 + bits % 80;
      bits = (bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52);
    }
    const double x = std::bit_cast<double>(bits);
    if (!std::isfinite(x)) continue;
    char buf[kFloatReprMax];
    const std::string_view text(buf, static_cast<std::size_t>(write_float_repr(buf, x) - buf));
    ASSERT_LE(text.size(), kFloatReprMax) << text;
    longest = std::max(longest, text.size());
    double back = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x)) << text;
    const double size = std::fabs(x);
    const bool exponent_form = x != 0.0 && (size < 1e-4 || size >= 1e16);
    ASSERT_EQ(text.find('e') != std::string_view::npos, exponent_form) << text;
    if (!exponent_form) ASSERT_NE(text.find('.'), std::string_view::npos) << text;
  }
  EXPECT_EQ(longest, kFloatReprMax);
}

TEST(Repr, SmallestIntAndComplexParts) {
  EXPECT_EQ(int_repr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  struct Case {
    double x;
    const char* text;
  } cases[] = {{2.0, "2"}, {2.5, "2.5"}, {1e16, "1e+16"}, {-0.0, "-0"}, {1e15, "1000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(complex_part_text(c.x), c.text);
  EXPECT_EQ(complex_part_text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(Repr, OtherKinds) {
  EXPECT_EQ(py_repr(py_new_function([](std::span<const PyValue>) -> ProcedureResult {
              return PyValue::none();
            })),
            "<function>");

  auto pattern = make_ref<PyPattern>();
  pattern->text = "a'b";
  EXPECT_EQ(py_repr(PyValue::from_regex(pattern)), "re.compile(\"a'b\")");

  // A match of é at the start of "éa": the span counts characters, not bytes.
  PyValue subject = py_new_str("\xc3\xa9" "a");
  auto m = make_ref<PyMatch>();
  m->spans = {{true, 0, 2}};
  m->subject = Ref<const PyStr>(&subject.as_str_payload());
  EXPECT_EQ(py_repr(PyValue::from_match(m)), "<re.Match object; span=(0, 1), match='\xc3\xa9'>");
  auto missed = make_ref<PyMatch>();
  missed->spans = {{false, 0, 0}};
  missed->subject = m->subject;
  EXPECT_EQ(py_repr(PyValue::from_match(missed)), "<re.Match object; span=(0, 0), match=''>");

  EXPECT_EQ(py_repr(PyValue::from_mpf(*mpf_from_value(PyValue::from_float(0.1)))), "mpf('0.1')");
  EXPECT_EQ(py_repr(PyValue::from_expr(Expr::number(rational_from_ints(1, 2)))), "1/2");
  Poly p;
  p.coeffs = {Rational(1), Rational(0), Rational(1)};
  p.generator = "x";
  EXPECT_EQ(py_repr(PyValue::from_poly(p)), "Poly(x**2 + 1, x, domain='QQ')");
}
