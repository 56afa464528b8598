// Reading unit texts, dimension exponents and numbers typed with a unit.
#include "engine/units.h"

#include "engine/arg_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

using zu::units::Dim;
using zu::units::Exponent;
using zu::units::UnitDims;

// One dimension with its exponent as the fraction num/den; den defaults to 1 so that integer
// powers can be written as {Dim, n}.
struct DimExp {
  Dim dim;
  std::int64_t num;
  std::int64_t den = 1;
};

// Builds the expected UnitDims for a case: each listed dimension gets num/den, and dimensions not
// listed keep UnitDims' default. The fraction is stored as written, so every case writes it in
// lowest terms with a positive denominator, the form the parser reports (for example, -3/6 is
// written as {-1, 2}).
UnitDims dims(std::initializer_list<DimExp> list) {
  UnitDims d;
  for (const DimExp& e : list) d[e.dim] = {e.num, e.den};
  return d;
}

// The dimensionless value, which both "1" and "%" read to; the two differ only in scale.
const UnitDims kNone{};
const UnitDims kLength = dims({{Dim::Length, 1}});
const UnitDims kTime = dims({{Dim::Time, 1}});
const UnitDims kSpeed = dims({{Dim::Length, 1}, {Dim::Time, -1}});
// kg·m²·s⁻², shared by every energy case (N*m, Nm, kWh, kcal, Cal, eV), which then differ only in
// scale.
const UnitDims kEnergy = dims({{Dim::Mass, 1}, {Dim::Length, 2}, {Dim::Time, -2}});
const UnitDims kTemperature = dims({{Dim::Temperature, 1}});
const UnitDims kAngle = dims({{Dim::Angle, 1}});

// Renders each exponent as "num/den " in Dim order, so a mismatch prints readably. Equal exponents
// written in different forms, such as 2/4 and 1/2, would compare unequal.
std::string dims_text(const UnitDims& d) {
  std::string s;
  for (const Exponent& e : d.exp) s += std::to_string(e.num) + "/" + std::to_string(e.den) + " ";
  return s;
}

// One accepted unit text with its dimensions, its factor to the base units and its offset; both
// numbers are compared exactly.
struct ReadCase {
  const char* text;
  UnitDims dims;
  double scale;
  double offset;
};

TEST(ParseUnit, ReadsUnitTexts) {
  // The scales are the exact doubles the parser yields. For example, km/h is 1000/3600 =
  // 0.2777777777777778, rpm is 2π/60, and cm³ is 1.0000000000000002e-06 rather than 1e-6 because
  // the cube of 0.01 rounds that way. Several spellings of the same unit are accepted: ², ³ and **
  // for powers; ·, ⋅ and juxtaposition for products; µ, μ and u for micro; and an ASCII or
  // typographic minus.
  const ReadCase cases[] = {
      {"km/h", kSpeed, 0.2777777777777778, 0},
      {"m/s/s", dims({{Dim::Length, 1}, {Dim::Time, -2}}), 1, 0},
      {"m^2", dims({{Dim::Length, 2}}), 1, 0},
      {"m²", dims({{Dim::Length, 2}}), 1, 0},
      {"m**2", dims({{Dim::Length, 2}}), 1, 0},
      {"cm³", dims({{Dim::Length, 3}}), 1.0000000000000002e-06, 0},
      {"km^2", dims({{Dim::Length, 2}}), 1e6, 0},
      {"(m/s)^2", dims({{Dim::Length, 2}, {Dim::Time, -2}}), 1, 0},
      {"m^(1/2)", dims({{Dim::Length, 1, 2}}), 1, 0},
      {"m^( -3 / 6 )", dims({{Dim::Length, -1, 2}}), 1, 0},
      {"m^2.5", dims({{Dim::Length, 5, 2}}), 1, 0},
      // Scales of fractional powers: 1000^0.5 and 1000^1.5 correctly rounded (mpmath, 200 bits).
      {"km^(1/2)", dims({{Dim::Length, 1, 2}}), 31.622776601683793, 0},
      {"km^1.5", dims({{Dim::Length, 3, 2}}), 31622.776601683792, 0},
      {"s^-1", dims({{Dim::Time, -1}}), 1, 0},
      {"s^\u22121", dims({{Dim::Time, -1}}), 1, 0},  // typographic minus
      {"1/s", dims({{Dim::Time, -1}}), 1, 0},
      {"ms^-1", dims({{Dim::Time, -1}}), 1000, 0},
      {"1", kNone, 1, 0},
      {"%", kNone, 0.01, 0},
      {"  kg*m^2/s^2 ", kEnergy, 1, 0},
      {"N*m", kEnergy, 1, 0},
      {"N\u00B7m", kEnergy, 1, 0},
      {"N\u22C5m", kEnergy, 1, 0},
      {"Nm", kEnergy, 1, 0},
      {"kWh", kEnergy, 3.6e6, 0},
      {"kcal", kEnergy, 4184, 0},
      {"Cal", kEnergy, 4184, 0},
      {"eV", kEnergy, 1.602176634e-19, 0},
      {"mm", kLength, 1e-3, 0},
      {"mi", kLength, 1609.344, 0},
      {"min", kTime, 60, 0},
      {"µs", kTime, 1e-6, 0},
      {"μs", kTime, 1e-6, 0},
      {"us", kTime, 1e-6, 0},
      {"cd", dims({{Dim::Luminous, 1}}), 1, 0},
      {"Pa", dims({{Dim::Mass, 1}, {Dim::Length, -1}, {Dim::Time, -2}}), 1, 0},
      {"mmHg", dims({{Dim::Mass, 1}, {Dim::Length, -1}, {Dim::Time, -2}}), 133.322387415, 0},
      {"kΩ", dims({{Dim::Mass, 1}, {Dim::Length, 2}, {Dim::Time, -3}, {Dim::Current, -2}}), 1e3,
       0},
      {"rpm", dims({{Dim::Time, -1}, {Dim::Angle, 1}}), 0.10471975511965977, 0},
      {"°", kAngle, 0.017453292519943295, 0},
      {"deg", kAngle, 0.017453292519943295, 0},
      {"rev", kAngle, 6.283185307179586, 0},
      {"°C", kTemperature, 1, 273.15},
      {"degC", kTemperature, 1, 273.15},
      {"(°C)", kTemperature, 1, 273.15},
      {"K", kTemperature, 1, 0},
      {"mol/L", dims({{Dim::Amount, 1}, {Dim::Length, -3}}), 1000, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto u = zu::units::parse_unit(c.text);
    // ASSERT returns from the whole test, so the cases after a failing one go unchecked; the
    // parser's message is printed to show why.
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(dims_text(u->dims), dims_text(c.dims));
    EXPECT_EQ(u->scale, c.scale);
    // Only the °C, degC and (°C) cases carry the offset 273.15; every other unit has 0.
    EXPECT_EQ(u->offset, c.offset);
  }
}

// A rejected text with the exact message it must produce.
struct FailCase {
  std::string text;
  std::string message;
};

TEST(ParseUnit, RejectsWithMessage) {
  // Fifty-seven spaces pad the last two cases past the length limit; for example, "m", 57 spaces
  // and " *s" make 61 characters.
  const std::string pad57(57, ' ');
  // Malformed syntax gives "not a unit" with the whole text. This covers a bare or leading number,
  // a space or '.' or '-' between factors, a dangling operator, a missing or spaced exponent,
  // chained powers, a zero denominator, and exponents too precise or too large. A well-formed name
  // missing from the table gives "unknown unit" naming only that factor: m/xyz gives xyz. °C^(1/0)
  // reports "not a unit", not the offset rule, so the exponent's syntax is judged first.
  const FailCase cases[] = {
      {"m2", "not a unit: m2"},
      {"N.m", "not a unit: N.m"},
      {"kg-m", "not a unit: kg-m"},
      {"10 m", "not a unit: 10 m"},
      {"1m", "not a unit: 1m"},
      {"1.5", "not a unit: 1.5"},
      {"N m", "not a unit: N m"},
      {"m/", "not a unit: m/"},
      {"*m", "not a unit: *m"},
      {"m)", "not a unit: m)"},
      {"()", "not a unit: ()"},
      {"m^", "not a unit: m^"},
      {"m^ 2", "not a unit: m^ 2"},
      {"m^2^3", "not a unit: m^2^3"},
      {"m^(1/2", "not a unit: m^(1/2"},
      {"m^(1/0)", "not a unit: m^(1/0)"},
      {"m^1.0000000000000000001", "not a unit: m^1.0000000000000000001"},
      {"m^99999999999999999999", "not a unit: m^99999999999999999999"},
      {"m\xff", "not a unit: m\xff"},
      {"Mt", "unknown unit: Mt"},
      {"kCal", "unknown unit: kCal"},
      {"kmph", "unknown unit: kmph"},
      {"mdeg", "unknown unit: mdeg"},
      {"k°C", "unknown unit: k°C"},
      {"µ", "unknown unit: µ"},
      {"KG", "unknown unit: KG"},
      {"m/xyz", "unknown unit: xyz"},
      {"°C/xyz", "unknown unit: xyz"},
      {"(m", "unbalanced parenthesis"},
      {"((m)*s", "unbalanced parenthesis"},
      {"°C/s", "an offset unit cannot be combined with another unit"},
      {"degC*m", "an offset unit cannot be combined with another unit"},
      {"m*°C", "an offset unit cannot be combined with another unit"},
      {"degC^2", "an offset unit cannot be raised to a power"},
      {"(°C)^2", "an offset unit cannot be raised to a power"},
      {"°C^(1/0)", "not a unit: °C^(1/0)"},
      {"", "empty or oversized unit"},
      {" \t\u3000 ", "empty or oversized unit"},
      {"m" + pad57 + " *s", "empty or oversized unit"},      // 61 characters
      {"m²" + pad57 + "*s", "empty or oversized unit"},      // 60 typed, 61 once ² is ^2
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto u = zu::units::parse_unit(c.text);
    ASSERT_FALSE(u.ok());
    // Every rejection, whatever its message, has the Value kind.
    EXPECT_EQ(u.error().kind, zu::ErrKind::Value);
    EXPECT_EQ(u.error().message, c.message);
  }
}

// The limit counts characters after normalisation and trimming, not bytes.
TEST(ParseUnit, SixtyCharactersAreRead) {
  // Built to land exactly on the 60-character limit. The last text adds 100 leading spaces and a
  // trailing em space, which are trimmed before counting.
  const std::string pad(57, ' ');
  for (const std::string& text : {"m" + pad + "*s",              // 60 characters
                                  "µs" + pad.substr(1) + "*s",   // 60 characters, 61 bytes
                                  "m**2" + pad.substr(2) + "*s",  // 61 typed, 60 once ** is ^
                                  std::string(100, ' ') + "m" + pad + "*s" + "\u2003"}) {
    SCOPED_TRACE(text);
    const auto u = zu::units::parse_unit(text);
    ASSERT_TRUE(u.ok()) << u.error().message;
  }
}

// A pasted text of any length is turned down in time proportional to its length.
TEST(ParseUnit, LongTextIsTurnedDownQuickly) {
  // With 400000 stars, the oversized check rejects the text instead of the parser reading it.
  const std::string stars(400000, '*');
  EXPECT_EQ(zu::units::parse_unit(stars).error().message, "empty or oversized unit");
  const std::string blanks(400000, ' ');
  // The surrounding blanks are trimmed away, leaving "m", so the limit applies to what remains,
  // not to the raw length.
  EXPECT_TRUE(zu::units::parse_unit(blanks + "m" + blanks).ok());
}

// Exponents that would leave the 64-bit range make the text no unit instead of wrapping.
TEST(ParseUnit, ExponentOverflowIsNoUnit) {
  // The largest int64 value as text, so that one more step in each case leaves the range.
  const std::string max = "9223372036854775807";
  // Each text pushes an exponent past int64. "*m" adds 1, "/m^-1" subtracts -1, "^2" doubles, and
  // "^(1/2)" doubles the denominator of 1/max.
  for (const std::string& text : {"m^" + max + "*m", "m^" + max + "/m^-1",
                                  "(m^" + max + ")^2", "(m^(1/" + max + "))^(1/2)"}) {
    SCOPED_TRACE(text);
    const auto u = zu::units::parse_unit(text);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error().message, "not a unit: " + text);
  }
  // Subtracting 1 from max stays in range, giving 9223372036854775806.
  const auto big = zu::units::parse_unit("m^" + max + "/m");
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big->dims[Dim::Length], (Exponent{9223372036854775806, 1}));
}

TEST(ReadExponent, ReadsIntegersFractionsAndDecimals) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // Results are reduced to lowest terms with the sign on the numerator (3/-6 gives -1/2). Zero is
  // 0/1 whatever its sign or denominator. A decimal becomes a fraction over a power of ten, then
  // reduced: 1.5 is 15/10, which is 3/2. Eighteen decimal places still fit (denominator 10^18).
  // kMin is accepted, and kMin/2 is exact because kMin is even.
  const struct {
    const char* text;
    Exponent want;
  } cases[] = {
      {"1", {1, 1}},
      {"2", {2, 1}},
      {"+4", {4, 1}},
      {"-0", {0, 1}},
      {"1/2", {1, 2}},
      {"-3/6", {-1, 2}},
      {"3/-6", {-1, 2}},
      {" 4 / 2 ", {2, 1}},
      {"0/5", {0, 1}},
      {"-0.5", {-1, 2}},
      {"1.5", {3, 2}},
      {".5", {1, 2}},
      {"1.", {1, 1}},
      {"+0.25", {1, 4}},
      {"0.000000000000000001", {1, 1000000000000000000}},
      {"9223372036854775807", {kMax, 1}},
      {"-9223372036854775808", {kMin, 1}},
      {"-9223372036854775808/2", {kMin / 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto e = zu::units::read_exponent(c.text);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, c.want);
  }
}

// Rejected texts include: division by zero; fractional or nested denominators; e-notation;
// hexadecimal; doubled signs; nineteen decimal places (10^19 exceeds int64); values one past
// either end; and kMin/-1, whose result would be kMax + 1.
TEST(ReadExponent, RejectsOtherTexts) {
  for (const char* text : {"", " ", "x", "-", "+", "1/0", "1/", "/2", "1/2/3", "1/2.5", "1e3",
                           "--1", "+-1.5", "-+1.5", ".", "1.2.3", "1.-5", "0x10",
                           "1.0000000000000000000", "9223372036854775808",
                           "-9223372036854775809", "-9223372036854775808/-1", "99999999999999999999.5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(zu::units::read_exponent(text).has_value());
  }
}

TEST(ReadNumberWithUnit, SplitsNumberAndUnit) {
  // The number may touch its unit. An 'e' with no digits after it is not an exponent, so "3e m"
  // splits as 3 and "e m". A text with no unit takes the default unit. Blanks, including no-break
  // and em spaces, are trimmed. An overflowing literal reads as infinity rather than failing.
  const struct {
    const char* text;
    double number;
    const char* unit;
  } cases[] = {
      {"3 km/h", 3, "km/h"},
      {"3km/h", 3, "km/h"},
      {"+3e0 km/h", 3, "km/h"},
      {"3e m", 3, "e m"},
      {"2.5E-1%", 0.25, "%"},
      {"-.5 s", -0.5, "s"},
      {"5. s", 5, "s"},
      {"20 °C", 20, "°C"},
      {"\u00A0 7 \u2003", 7, "m"},
      {"0.1", 0.1, "m"},
      {"1e400 km", std::numeric_limits<double>::infinity(), "km"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // "m" is the unit given to a bare number.
    const auto r = zu::units::read_number_with_unit(c.text, "m");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->number, c.number);
    EXPECT_EQ(r->unit, c.unit);
  }
  // A sign apart from its digits, the words inf and nan, a lone '.', a leading exponent and a unit
  // before the number are all rejected, as is a blank text.
  for (const char* text : {"", "   ", "- 3 m", "inf", "nan m", ". 5", "e3", "km 3", "+"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(zu::units::read_number_with_unit(text, "m").has_value());
  }
}

// Numbers given as numbers carry the kind's unit; JSON values other than numbers are no number.
TEST(ReadNumberWithUnit, ArgValues) {
  using zu::ArgValue;
  // A text argument is split just like a plain string, so its own unit replaces the default.
  const auto text = zu::units::read_number_with_unit(ArgValue{ArgValue::Text{"3 km/h"}}, "m/s");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->number, 3);
  EXPECT_EQ(text->unit, "km/h");
  // An Int argument becomes a double: 2^53 + 1 is not representable and becomes 2^53. The unit is
  // the default one.
  const auto big = zu::units::read_number_with_unit(
      ArgValue{ArgValue::Int{9007199254740993}}, "m/s");  // 2^53 + 1 rounds to even
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->number, 9007199254740992.0);
  EXPECT_EQ(big->unit, "m/s");
  const auto flt = zu::units::read_number_with_unit(ArgValue{ArgValue::Float{2.5}}, "K");
  ASSERT_TRUE(flt.has_value());
  EXPECT_EQ(flt->number, 2.5);
  EXPECT_EQ(flt->unit, "K");
  // A JSON boolean has no number, so the read gives nothing rather than 1.
  EXPECT_FALSE(zu::units::read_number_with_unit(ArgValue{ArgValue::Json{zu::JsonValue::boolean(true)}},
                                                "K")
                   .has_value());
  EXPECT_FALSE(zu::units::read_number_with_unit(ArgValue{ArgValue::Text{"abc"}}, "K").has_value());
}

// base_unit answers only for symbols in its table. kg is a table entry of scale 1 that cannot take
// a prefix, and bar can. The prefixed form km, the wrong-case KG, the empty text, and °C and deg,
// which parse_unit still accepts, all give nothing here.
TEST(BaseUnit, LooksUpTableSymbolsOnly) {
  const auto kg = zu::units::base_unit("kg");
  ASSERT_TRUE(kg.has_value());
  EXPECT_EQ(kg->scale, 1);
  EXPECT_FALSE(kg->prefixable);
  // The exponent array is indexed by the integer value of Dim.
  EXPECT_EQ(kg->exp[static_cast<int>(Dim::Mass)], 1);
  const auto bar = zu::units::base_unit("bar");
  ASSERT_TRUE(bar.has_value());
  EXPECT_TRUE(bar->prefixable);
  for (const char* symbol : {"°C", "deg", "km", "KG", ""})
    EXPECT_FALSE(zu::units::base_unit(symbol).has_value()) << symbol;
}

}  // namespace
