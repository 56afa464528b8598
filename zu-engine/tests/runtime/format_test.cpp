// format() of values against CPython 3.11 tables, the runtime's own departures, the procedures'
// two specifications on hard doubles, and a fuzz loop over generated specifications.
#include "runtime/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

#include "num/integer.h"
#include "num/rational.h"
#include "runtime/repr.h"
#include "tables.h"
#include "text/utf8.h"

using namespace zu;
using zu::test::json_text;
using zu::test::runtime_table;
using zu::test::value_of;

namespace {

// "ok" and the text, or the error's kind name and its message.
std::pair<std::string, std::string> outcome_of(const Result<std::string>& r) {
  // The pair form lets a result be compared directly with the kind and text columns of a table.
  if (r) return {"ok", *r};
  return {err_kind_name(r.error().kind), r.error().message};
}

// Long texts are shown by their length and ends only.
std::string shown(const std::string& s) {
  // Texts up to 200 bytes are shown whole. Longer ones keep their first and last 80 bytes around
  // the byte count.
  if (s.size() <= 200) return s;
  return s.substr(0, 80) + "...(" + std::to_string(s.size()) + " bytes)..." + s.substr(s.size() - 80);
}

double bits_to_double(std::uint64_t b) {
  double x;
  // memcpy reinterprets the bit pattern without breaking the aliasing rules.
  std::memcpy(&x, &b, sizeof x);
  return x;
}

}  // namespace

TEST(Format, MatchesCPythonTable) {
  auto rows = runtime_table("format_cpython311.tsv");
  ASSERT_GT(rows.size(), 5000u);
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    // All four columns are JSON-encoded: value notation, spec, outcome kind and text.
    const std::string notation = json_text(row[0]);
    const std::string spec = json_text(row[1]);
    const std::string kind = json_text(row[2]);
    const std::string text = json_text(row[3]);
    const auto [got_kind, got_text] = outcome_of(format_value(value_of(notation), spec));
    // CPython's OverflowError carries a message; the runtime's Overflow has none.
    const bool same = got_kind == kind && (kind == "Overflow" || got_text == text);
    // Every mismatch is counted, but only the first 20 are reported, so a broken formatter does
    // not flood the log.
    if (!same && ++failures <= 20) {
      ADD_FAILURE() << "format(" << notation << ", '" << spec << "'): " << got_kind << " "
                    << shown(got_text) << ", CPython " << kind << " " << shown(text);
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Format, DeparturesFromCPython) {
  auto rows = runtime_table("format_cpython311_departures.tsv");
  ASSERT_GT(rows.size(), 40u);
  for (const auto& row : rows) {
    // Columns: notation, spec, CPython's kind and text, the runtime's kind and text, and the
    // reason. The inequality check flags rows that no longer differ from CPython.
    ASSERT_EQ(row.size(), 7u);
    const std::string notation = json_text(row[0]);
    const std::string spec = json_text(row[1]);
    const std::pair<std::string, std::string> cpython{json_text(row[2]), json_text(row[3])};
    const std::pair<std::string, std::string> ours{json_text(row[4]), json_text(row[5])};
    SCOPED_TRACE("format(" + notation + ", '" + spec + "'): " + json_text(row[6]));
    EXPECT_FALSE(json_text(row[6]).empty()) << "a departure without a reason";
    EXPECT_NE(ours, cpython) << "no longer a departure";
    EXPECT_EQ(outcome_of(format_value(value_of(notation), spec)), ours);
  }
}

// Each row gives a double with its CPython ".12g" text and its empty-spec text.
TEST(Format, ProcedureSpecsMatchCPythonOnHardDoubles) {
  auto rows = runtime_table("format_g12_cpython311.tsv");
  ASSERT_GT(rows.size(), 3000u);
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    const PyValue x = PyValue::from_float(zu::test::table_double(row[0]));
    const Result<std::string> g12 = format_value(x, ".12g");
    const Result<std::string> plain = format_value(x, "");
    ASSERT_TRUE(g12.ok() && plain.ok());
    if ((*g12 != row[1] || *plain != row[2]) && ++failures <= 20) {
      ADD_FAILURE() << row[0] << ": " << *g12 << " " << *plain << ", CPython " << row[1] << " "
                    << row[2];
    }
  }
  EXPECT_EQ(failures, 0);
}

namespace {

// The exact value of a decimal text ("-1.25e-07", "120.5", "3"), and the decimal exponent of its
// first non-zero digit.
struct DecimalText {
  // The exact value of the text, with its sign.
  Rational value;
  // The power of ten of the first non-zero digit: "120.5" gives 2, "0.0012" gives -3.
  int lead_exp = 0;
};

// Splits off the sign and the exponent, then joins the digits on both sides of the point and
// scales them by 10^(exponent minus fraction digits). For "-1.25e-07": exp10 = -7, digits "125",
// frac = 2, so scale = -9 and value = -125/10^9. lead_exp = -7 + 1 - 0 - 1 = -7. The result is
// nullopt when the exponent does not parse or all digits are zero, so callers handle zero first.
std::optional<DecimalText> read_decimal(std::string_view t) {
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) t.remove_prefix(1);
  int exp10 = 0;
  const std::size_t e = t.find('e');
  if (e != std::string_view::npos) {
    std::string_view ex = t.substr(e + 1);
    if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
    if (std::from_chars(ex.data(), ex.data() + ex.size(), exp10).ec != std::errc()) return {};
    t = t.substr(0, e);
  }
  // With no point, find returns npos and min turns it into t.size(), so every digit is an integer
  // digit.
  const std::size_t point = std::min(t.find('.'), t.size());
  std::string digits(t.substr(0, point));
  if (point < t.size()) digits += t.substr(point + 1);
  // With no point, point + 1 exceeds the size and frac becomes 0.
  const int frac = static_cast<int>(t.size() - std::min(t.size(), point + 1));
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  std::optional<Integer> d = Integer::from_decimal(digits);
  if (!d) return {};
  if (negative) *d = -*d;
  // A negative scale divides by 10^|scale| instead of multiplying.
  const int scale = exp10 - frac;
  const Integer p = integer_ipow(Integer(10), static_cast<std::uint64_t>(std::abs(scale)));
  DecimalText out{scale >= 0 ? Rational(*d * p) : Rational::from_integers(*d, p), 0};
  out.lead_exp = exp10 + static_cast<int>(point) - static_cast<int>(first) - 1;
  return out;
}

// A negative k gives 1/10^|k|.
Rational power_of_ten(int k) {
  const Integer p = integer_ipow(Integer(10), static_cast<std::uint64_t>(std::abs(k)));
  return k >= 0 ? Rational(p) : Rational::from_integers(Integer(1), p);
}

// The text is the twelve-digit rounding of x (ties to even) in format_significant's shape.
void check_g12(double x, const std::string& t) {
  SCOPED_TRACE(float_repr(x) + " -> " + t);
  if (x == 0.0) {
    EXPECT_EQ(t, std::signbit(x) ? "-0" : "0");
    return;
  }
  const std::optional<DecimalText> d = read_decimal(t);
  ASSERT_TRUE(d.has_value());
  const Rational exact = *Rational::from_double(x);
  const Rational unit = power_of_ten(d->lead_exp - 11);
  const Rational err = rational_abs(exact - d->value);
  const std::strong_ordering half = rational_cmp(err + err, unit);
  EXPECT_TRUE(half <= 0) << "not the nearest twelve-digit value";
  const Rational steps = d->value / unit;
  ASSERT_TRUE(steps.is_integer()) << "more than twelve significant digits";
  if (half == 0) {
    EXPECT_FALSE(steps.num().is_odd()) << "a tie not rounded to even";
  }
  const bool exponent_form = t.find('e') != std::string::npos;
  EXPECT_EQ(exponent_form, d->lead_exp < -4 || d->lead_exp >= 12);
  const std::size_t mantissa_end = std::min(t.find('e'), t.size());
  if (t.find('.') != std::string::npos) {
    // mantissa_end is the index of 'e', or the end of the text, so this looks at the last mantissa
    // character.
    EXPECT_NE(t[mantissa_end - 1], '0') << "trailing zero";
  }
  EXPECT_NE(t[mantissa_end - 1], '.');
  // The text read back formats to itself.
  double y = 0;
  ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), y).ec, std::errc());
  EXPECT_EQ(*format_value(PyValue::from_float(y), ".12g"), t);
}

// The text reads back as x, and one significant digit fewer never would.
void check_plain(double x, const std::string& t) {
  SCOPED_TRACE(t);
  double y = 0;
  ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), y).ec, std::errc());
  EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "does not read back";
  if (x == 0.0) return;
  const std::optional<DecimalText> d = read_decimal(t);
  ASSERT_TRUE(d.has_value());
  const bool exponent_form = t.find('e') != std::string::npos;
  EXPECT_EQ(exponent_form, d->lead_exp < -4 || d->lead_exp > 15);
  if (!exponent_form) {
    EXPECT_NE(t.find('.'), std::string::npos);
  }
  std::string digits;
  for (char c : t.substr(0, std::min(t.find('e'), t.size()))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits.size() > 1) {
    const std::string shorter = format_significant(static_cast<int>(digits.size()) - 1, x);
    double z = 0;
    std::from_chars(shorter.data(), shorter.data() + shorter.size(), z);
    EXPECT_NE(z, x) << "not the shortest: " << shorter;
  }
}

}  // namespace

TEST(Format, ProcedureSpecsAreCorrectlyRoundedOnManyDoubles) {
  // A fixed seed makes every run test the same doubles.
  std::mt19937_64 rng(7140611);
  std::vector<double> xs;
  for (int i = 0; i < 20000; ++i) {  // any bit pattern
    // Random bit patterns cover subnormals and extreme exponents. Infinities and NaNs are dropped.
    const double x = bits_to_double(rng());
    if (std::isfinite(x)) xs.push_back(x);
  }
  for (int i = 0; i < 5000; ++i) {  // moderate magnitudes, where the procedures' numbers are
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Magnitudes run from 10^-20 up to 10^19.
    xs.push_back(u(rng) * std::pow(10.0, static_cast<int>(rng() % 40) - 20));
  }
  for (int i = 0; i < 5000; ++i) {  // next to a tie of the twelfth digit: d.ddddddddddd5 * 10^k
    // d has exactly twelve digits, so (2d + 1)/2 × 10^k has a thirteenth digit of 5, exactly
    // halfway between two twelve-digit values. The nearest double and its neighbours on both sides
    // land just around that tie.
    const std::int64_t d = 100000000000 + static_cast<std::int64_t>(rng() % 900000000000);
    const int k = static_cast<int>(rng() % 600) - 320;
    const Rational tie = Rational::from_integers(Integer(2 * d + 1), Integer(2)) * power_of_ten(k);
    const std::optional<double> near = tie.to_double();
    // Ties beyond the double range, or ones that underflow to zero, are skipped.
    if (!near || *near == 0.0) continue;
    xs.push_back(*near);
    xs.push_back(std::nextafter(*near, 0.0));
    xs.push_back(std::nextafter(*near, std::numeric_limits<double>::infinity()));
  }
  ASSERT_GT(xs.size(), 30000u);
  for (double x : xs) {
    const PyValue v = PyValue::from_float(x);
    check_g12(x, *format_value(v, ".12g"));
    check_plain(x, *format_value(v, ""));
    // Stops at the first failing double so one fault does not report thousands of cases.
    if (HasFailure()) break;
  }
}

// Each spec is made of zero to six random pieces. Every thousandth spec also gets one oversized
// number inserted at a random position. A success must be valid UTF-8 and at most 5 MiB. A failure
// must be Value, Overflow or Unsupported, with an empty message exactly when it is Overflow.
TEST(Format, FuzzedSpecsGiveTextOrError) {
  const std::vector<std::string> pieces = {
      "<", ">", "=", "^", "+", "-", " ", "z", "#", "0", "1", "9", "12", "007", ",", "_", ".",
      ".3", ".12", ".+2", "%", "e", "E", "f", "F", "g", "G", "d", "n", "b", "o", "x", "X", "c",
      "s", "?", "j", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff", "\xc3", "{}", "*"};
  // Rare pieces that make texts of up to a mebibyte.
  const std::vector<std::string> huge = {"99999999999999999999", "1048576", "1048577", ".1048577",
                                         ".99999999999999999999", ".70000"};
  std::vector<PyValue> values = {
      PyValue::from_int(0), PyValue::from_int(-5), PyValue::from_int(65), PyValue::from_int(0xD800),
      PyValue::from_int(std::numeric_limits<std::int64_t>::min()),
      PyValue::from_bigint(integer_ipow(Integer(2), 70)),
      PyValue::from_bigint(-integer_ipow(Integer(10), 30)),
      PyValue::from_bigint(integer_ipow(Integer(10), 400)),
      PyValue::from_bigint(integer_ipow(Integer(10), 5000)),
      PyValue::from_float(0.0), PyValue::from_float(-0.0), PyValue::from_float(1.5),
      PyValue::from_float(-2.5e-300), PyValue::from_float(1e300), PyValue::from_float(5e-324),
      PyValue::from_float(std::numeric_limits<double>::quiet_NaN()),
      PyValue::from_float(-std::numeric_limits<double>::infinity()),
      PyValue::from_complex(1.5, -2.0), PyValue::from_complex(-0.0, 1e200),
      PyValue::from_fraction(rational_from_ints(1, 3)),
      PyValue::from_fraction(rational_from_ints(-7, 2)),
      PyValue::from_fraction(Rational::from_integers(integer_ipow(Integer(10), 400), Integer(3))),
      PyValue::from_bool(true), py_new_str("abc"), PyValue::none(),
      py_new_list({PyValue::from_int(1)})};
  // Fixed seed, so the same specs and values are drawn on every run.
  std::mt19937_64 rng(20240611);
  std::map<std::string, int> kinds;
  for (int i = 0; i < 30000; ++i) {
    std::string spec;
    const int n = static_cast<int>(rng() % 7);
    for (int k = 0; k < n; ++k) spec += pieces[rng() % pieces.size()];
    // The insertion position ranges over 0..size, so the end of the spec is included.
    if (i % 1000 == 999) spec.insert(rng() % (spec.size() + 1), huge[rng() % huge.size()]);
    const PyValue& v = values[rng() % values.size()];
    const Result<std::string> r = format_value(v, spec);
    if (r) {
      ++kinds["ok"];
      ASSERT_TRUE(utf8_valid(*r)) << py_repr(v) << " '" << spec << "'";
      ASSERT_LE(r->size(), std::size_t{5} << 20) << py_repr(v) << " '" << spec << "'";
    } else {
      const PyError& e = r.error();
      ++kinds[err_kind_name(e.kind)];
      ASSERT_TRUE(e.kind == ErrKind::Value || e.kind == ErrKind::Overflow ||
                  e.kind == ErrKind::Unsupported)
          << py_repr(v) << " '" << spec << "'";
      ASSERT_EQ(e.message.empty(), e.kind == ErrKind::Overflow);
    }
  }
  // The loop reaches the texts and every kind of failure.
  EXPECT_GT(kinds["ok"], 10000);
  EXPECT_GT(kinds["Value"], 100);
  EXPECT_GT(kinds["Overflow"], 10);
  EXPECT_GT(kinds["Unsupported"], 100);
}

// The defaults are a space fill, align 0 meaning none given, sign '-' and no grouping. "<<" reads
// the first '<' as the fill. A leading '0' sets the zero flag, a '0' fill and '=' alignment. After
// ",", a '_' is read as the type, not as a second grouping. A width of 1048576 is accepted, and a
// precision may reach 2^64 - 1.
TEST(Format, ParsesSpecifications) {
  struct Case {
    const char* spec;
    char32_t fill;
    char align, sign, grouping;
    bool alternate, zero;
    std::uint64_t width;
    bool has_precision;
    std::uint64_t precision;
    const char* type;
  } cases[] = {
      {"", U' ', 0, '-', 0, false, false, 0, false, 0, ""},
      {"*<10", U'*', '<', '-', 0, false, false, 10, false, 0, ""},
      {"^", U' ', '^', '-', 0, false, false, 0, false, 0, ""},
      {"<<", U'<', '<', '-', 0, false, false, 0, false, 0, ""},
      {"\xe2\x82\xac^+z#012,.3f", U'\u20ac', '^', '+', ',', true, true, 12, true, 3, "f"},
      {"0", U'0', '=', '-', 0, false, true, 0, false, 0, ""},
      {" 010_x", U'0', '=', ' ', '_', false, true, 10, false, 0, "x"},
      {"<\xc3\xa9", U' ', '<', '-', 0, false, false, 0, false, 0, "\xc3\xa9"},
      {"\xc3\xa9>", U'\u00e9', '>', '-', 0, false, false, 0, false, 0, ""},
      {",_", U' ', 0, '-', ',', false, false, 0, false, 0, "_"},
      {"1048576", U' ', 0, '-', 0, false, false, 1048576, false, 0, ""},
      {".18446744073709551615", U' ', 0, '-', 0, false, false, 0, true,
       18446744073709551615u, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    const std::optional<FormatSpec> f = parse_format_spec(c.spec);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->fill, c.fill);
    EXPECT_EQ(f->align, c.align);
    EXPECT_EQ(f->sign, c.sign);
    EXPECT_EQ(f->grouping, c.grouping);
    EXPECT_EQ(f->alternate, c.alternate);
    EXPECT_EQ(f->zero, c.zero);
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->has_precision, c.has_precision);
    EXPECT_EQ(f->precision, c.precision);
    EXPECT_EQ(f->type, c.type);
  }
  // Width above 1048576, numbers beyond 64 bits, "." without digits, a type of two characters,
  // ill-formed UTF-8.
  for (const char* spec : {"1048577", "18446744073709551616", ".18446744073709551616", ".", ".f",
                           "ff", "\xff", "<\xc3"}) {
    EXPECT_FALSE(parse_format_spec(spec).has_value()) << spec;
  }
}

TEST(Format, PaddingCountsCodePoints) {
  // The width of 9 counts code points. "-" and two two-byte characters make 3, so 6 fills split 3
  // on each side.
  FormatSpec f = *parse_format_spec("\xe2\x82\xac^9");  // fill U+20AC, three bytes
  EXPECT_EQ(pad_formatted(f, "-", "", "\xc3\xa9\xc3\xa9", '>'),
            "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac-\xc3\xa9\xc3\xa9\xe2\x82\xac\xe2\x82\xac"
            "\xe2\x82\xac");
  struct Case {
    char align;
    const char* text;
  } cases[] = {{'<', "-0xff***"}, {'>', "***-0xff"}, {'=', "-0x***ff"}, {'^', "*-0xff**"}};
  f = *parse_format_spec("*>8");
  for (const auto& c : cases) {
    f.align = c.align;
    EXPECT_EQ(pad_formatted(f, "-", "0x", "ff", '>'), c.text) << c.align;
  }
  // With no alignment in the spec, the last argument decides it.
  f.align = 0;
  EXPECT_EQ(pad_formatted(f, "", "", "A", '<'), "A*******");  // the caller's default
  f.width = 3;
  EXPECT_EQ(pad_formatted(f, "-", "0x", "ff", '<'), "-0xff");  // no room: unchanged
}

// An ok result with no text means the integer formatter declined the spec, including specs that do
// not parse, such as "1048577" or "dd". A range error is a real failure instead. "c" yields the
// UTF-8 encoding of code point 255.
TEST(Format, IntegerFormatterDeclinesWhatIsNotAnIntegerPresentation) {
  const Integer n(255);
  struct Case {
    const char* spec;
    const char* text;  // null: declined
  } cases[] = {
      {"#x", "0xff"}, {"_b", "1111_1111"}, {"c", "\xc3\xbf"}, {"", "255"},
      {"e", nullptr}, {"f", nullptr}, {"%", nullptr}, {"s", nullptr}, {"E", nullptr},
      {".f", nullptr}, {"1048577", nullptr}, {"dd", nullptr},
  };
  for (const auto& c : cases) {
    auto r = format_int(false, n, c.spec);
    ASSERT_TRUE(r.ok()) << c.spec;
    EXPECT_EQ(r->has_value(), c.text != nullptr) << c.spec;
    if (c.text && r->has_value()) {
      EXPECT_EQ(**r, c.text) << c.spec;
    }
  }
  // The first argument makes the value negative, so '-' replaces '+'. The zero padding fills a
  // width of 6 after the "0x" prefix.
  auto neg = format_int(true, n, "+#06x");
  ASSERT_TRUE(neg.ok() && neg->has_value());
  EXPECT_EQ(**neg, "-0x0ff");
  EXPECT_EQ(format_int(false, Integer(0xDFFF), "c").error(),
            PyError::value("%c arg not in range(0x110000)"));
}

TEST(Format, InvalidWidthFallsToTheFloatReader) {
  // A width above 1048576 makes the format spec invalid; the float formatter then finds no
  // precision and no type in it.
  EXPECT_EQ(*format_value(PyValue::from_int(5), "2000000"), "5");
  EXPECT_EQ(*format_value(PyValue::from_float(0.5), "1048577"), "0.5");
  // The largest valid width pads the text to exactly 1048576 bytes.
  EXPECT_EQ(format_value(PyValue::from_float(0.5), "1048576")->size(), 1048576u);
}

TEST(Format, FloatPrecisionsAreCapped) {
  // Beyond 1048576 digits the text stops there; a precision beyond 64 bits is not read at all.
  const std::string capped = format_float(0.5, ".2000000f");
  // The two extra bytes are "0.". The precision is cut down to kMaxFloatPrecision digits.
  EXPECT_EQ(capped.size(), 2 + kMaxFloatPrecision);
  EXPECT_EQ(capped, format_float(0.5, ".1048576f"));
  // The precision overflows 64 bits and is ignored, so 'f' uses its default of six digits.
  EXPECT_EQ(format_float(0.5, ".99999999999999999999f"), "0.500000");
  // Significant digits beyond those a double holds are zeros, which that form drops.
  EXPECT_EQ(format_float(0.1, ".99999999g"), format_significant(60, 0.1));
}

// Only ".Nf" and ".+Nf" are accepted. Rounding is exact, half to even: 1/2 gives 0, 3/2 gives 2,
// and -0.125 gives -0.12. A missing precision, a leading sign, 'F', 'e' or a precision above
// 1048576 makes format_fraction return nullopt.
TEST(Format, FractionFormatter) {
  const Rational third = rational_from_ints(1, 3);
  struct Case {
    Rational q;
    const char* spec;
    const char* text;  // null: declined
  } cases[] = {
      {third, ".2f", "0.33"},
      {rational_from_ints(-2, 3), ".0f", "-1"},
      {rational_from_ints(1, 2), ".0f", "0"},    // tie to even
      {rational_from_ints(3, 2), ".0f", "2"},    // tie to even
      {rational_from_ints(-1, 8), ".2f", "-0.12"},
      {rational_from_ints(-1, 3), ".0f", "-0"},  // a negative fraction keeps its sign at zero
      {third, ".+f", "0"},
      {third, ".+3f", "0.333"},
      {third, ".f", nullptr},
      {third, "f", nullptr},
      {third, ".2e", nullptr},
      {third, "+.2f", nullptr},
      {third, ".2F", nullptr},
      {third, ".1048577f", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> t = format_fraction(c.q, c.spec);
    ASSERT_EQ(t.has_value(), c.text != nullptr) << c.spec;
    if (t) {
      EXPECT_EQ(*t, c.text) << c.spec;
    }
  }
  // Long precisions are read in full; exact far beyond a double.
  EXPECT_EQ(*format_fraction(third, ".100f"), "0." + std::string(100, '3'));
  // 10^30/7 is printed digit by digit from the exact ratio, far beyond the 17 significant digits a
  // double keeps.
  const Rational big = Rational::from_integers(integer_ipow(Integer(10), 30), Integer(7));
  EXPECT_EQ(*format_fraction(big, ".20f"),
            "142857142857142857142857142857.14285714285714285714");
}
