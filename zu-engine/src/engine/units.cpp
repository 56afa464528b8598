// The unit table and the readers of unit texts, dimension exponents and numbers with units.
#include "engine/units.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "engine/arg_value.h"
#include "engine/float_literal.h"
#include "runtime/kernels.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu::units {
namespace {

// ---- Messages ----

constexpr std::string_view kEmptyOrOversized = "empty or oversized unit";
constexpr std::string_view kNotAUnit = "not a unit: ";
constexpr std::string_view kUnknownUnit = "unknown unit: ";
constexpr std::string_view kUnbalanced = "unbalanced parenthesis";
constexpr std::string_view kOffsetCombined = "an offset unit cannot be combined with another unit";
constexpr std::string_view kOffsetPower = "an offset unit cannot be raised to a power";

// Longest unit text read, in characters, after normalisation and trimming.
constexpr std::size_t kMaxUnitChars = 60;

PyError with_text(std::string_view message, std::string_view text) {
  std::string s(message);
  s += text;
  return PyError::value(std::move(s));
}

// ---- The unit table ----

struct TableEntry {
  std::string_view symbol;
  BaseUnit unit;
};

// Exponents in Dim order:            kg  m   s   A  K mol cd rad
constexpr std::array<TableEntry, 49> kTable = {{
    {"%", {{0, 0, 0, 0, 0, 0, 0, 0}, 0.01, false}},
    {"A", {{0, 0, 0, 1, 0, 0, 0, 0}, 1, true}},
    {"C", {{0, 0, 1, 1, 0, 0, 0, 0}, 1, true}},
    {"F", {{-1, -2, 4, 2, 0, 0, 0, 0}, 1, true}},
    {"H", {{1, 2, -2, -2, 0, 0, 0, 0}, 1, true}},
    {"J", {{1, 2, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"K", {{0, 0, 0, 0, 1, 0, 0, 0}, 1, true}},
    {"L", {{0, 3, 0, 0, 0, 0, 0, 0}, 0.001, true}},
    {"N", {{1, 1, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"S", {{-1, -2, 3, 2, 0, 0, 0, 0}, 1, true}},
    {"T", {{1, 0, -2, -1, 0, 0, 0, 0}, 1, true}},
    {"V", {{1, 2, -3, -1, 0, 0, 0, 0}, 1, true}},
    {"W", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"g", {{1, 0, 0, 0, 0, 0, 0, 0}, 0.001, true}},
    {"h", {{0, 0, 1, 0, 0, 0, 0, 0}, 3600, false}},
    {"m", {{0, 1, 0, 0, 0, 0, 0, 0}, 1, true}},
    {"s", {{0, 0, 1, 0, 0, 0, 0, 0}, 1, true}},
    {"t", {{1, 0, 0, 0, 0, 0, 0, 0}, 1000, false}},
    {"kg", {{1, 0, 0, 0, 0, 0, 0, 0}, 1, false}},
    {"cd", {{0, 0, 0, 0, 0, 0, 1, 0}, 1, false}},
    {"hr", {{0, 0, 1, 0, 0, 0, 0, 0}, 3600, false}},
    {"Pa", {{1, -1, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"Hz", {{0, 0, -1, 0, 0, 0, 0, 0}, 1, true}},
    {"Ω", {{1, 2, -3, -2, 0, 0, 0, 0}, 1, true}},
    {"Wb", {{1, 2, -2, -1, 0, 0, 0, 0}, 1, true}},
    {"eV", {{1, 2, -2, 0, 0, 0, 0, 0}, 1.602176634e-19, true}},
    {"Wh", {{1, 2, -2, 0, 0, 0, 0, 0}, 3600, true}},
    {"Nm", {{1, 2, -2, 0, 0, 0, 0, 0}, 1, false}},
    {"ft", {{0, 1, 0, 0, 0, 0, 0, 0}, 0.3048, false}},
    {"mi", {{0, 1, 0, 0, 0, 0, 0, 0}, 1609.344, false}},
    {"yd", {{0, 1, 0, 0, 0, 0, 0, 0}, 0.9144, false}},
    {"hp", {{1, 2, -3, 0, 0, 0, 0, 0}, 745.6998715822702, false}},
    {"yr", {{0, 0, 1, 0, 0, 0, 0, 0}, 31557600, false}},
    {"VA", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"mol", {{0, 0, 0, 0, 0, 1, 0, 0}, 1, true}},
    {"rad", {{0, 0, 0, 0, 0, 0, 0, 1}, 1, true}},
    {"min", {{0, 0, 1, 0, 0, 0, 0, 0}, 60, false}},
    {"day", {{0, 0, 1, 0, 0, 0, 0, 0}, 86400, false}},
    {"atm", {{1, -1, -2, 0, 0, 0, 0, 0}, 101325, false}},
    {"bar", {{1, -1, -2, 0, 0, 0, 0, 0}, 100000, true}},
    {"ohm", {{1, 2, -3, -2, 0, 0, 0, 0}, 1, true}},
    {"mph", {{0, 1, -1, 0, 0, 0, 0, 0}, 0.44704, false}},
    {"cal", {{1, 2, -2, 0, 0, 0, 0, 0}, 4.184, true}},
    {"Cal", {{1, 2, -2, 0, 0, 0, 0, 0}, 4184, false}},
    {"rpm", {{0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977, false}},  // 2π/60
    {"var", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"VAr", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"mho", {{-1, -2, 3, 2, 0, 0, 0, 0}, 1, false}},
    {"mmHg", {{1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415, false}},
}};

// Every row filled (a missing row would be value-initialised silently) and no symbol twice.
constexpr bool table_is_sound() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i].symbol.empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kTable[j].symbol == kTable[i].symbol) return false;
  }
  return true;
}
static_assert(table_is_sound());

// Symbols read besides the table; they take no prefix.
struct ExtraSymbol {
  std::string_view symbol;
  Dim dim;
  double scale;
  double offset;
};
constexpr double kDegree = 0.017453292519943295;  // π/180
constexpr std::array<ExtraSymbol, 5> kExtraSymbols = {{
    {"°", Dim::Angle, kDegree, 0},
    {"deg", Dim::Angle, kDegree, 0},
    {"°C", Dim::Temperature, 1, 273.15},
    {"degC", Dim::Temperature, 1, 273.15},
    {"rev", Dim::Angle, 6.283185307179586, 0},  // 2π
}};

// The factor of a one-character prefix, or nothing.
std::optional<double> prefix_factor(char32_t c) {
  switch (c) {
    case U'G': return 1e9;
    case U'M': return 1e6;
    case U'k': return 1e3;
    case U'c': return 1e-2;
    case U'm': return 1e-3;
    case U'u':
    case U'\u00B5':  // micro sign
    case U'\u03BC':  // Greek small mu
      return 1e-6;
    case U'n': return 1e-9;
    case U'p': return 1e-12;
    case U'f': return 1e-15;
    default: return std::nullopt;
  }
}

// ---- Characters ----

// Decodes the character at byte i and moves i past it; an ill-formed sequence reads as U+FFFD.
char32_t next_char(std::string_view s, std::size_t& i) {
  const Utf8Char step = utf8_decode(s, i);
  i += step.len;
  return step.cp;
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool all_ascii_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional sign and one or more ASCII digits, within the signed 64-bit range.
std::optional<std::int64_t> read_int64(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !all_ascii_digits(s)) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (negative) return static_cast<std::int64_t>(0 - magnitude);  // wraps to -2^63 exactly
  return static_cast<std::int64_t>(magnitude);
}

// ---- Exact exponents ----

using Wide = __int128;

// num/den reduced with the sign on the numerator; nothing when it leaves the 64-bit range.
// Callers pass products of two 64-bit values, or sums of two such, which fit in 128 bits.
std::optional<Exponent> make_exponent(Wide num, Wide den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  Wide a = num < 0 ? -num : num, b = den;
  while (b != 0) {
    const Wide r = a % b;
    a = b;
    b = r;
  }
  if (a > 1) {
    num /= a;
    den /= a;
  }
  if (num < std::numeric_limits<std::int64_t>::min() ||
      num > std::numeric_limits<std::int64_t>::max() ||
      den > std::numeric_limits<std::int64_t>::max())
    return std::nullopt;
  return Exponent{static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
}

// a + sign·b, exactly.
std::optional<Exponent> add_exponents(Exponent a, Exponent b, int sign) {
  return make_exponent(Wide(a.num) * b.den + sign * (Wide(b.num) * a.den), Wide(a.den) * b.den);
}

// Every exponent multiplied by p; nothing when one leaves the 64-bit range.
std::optional<UnitDims> scale_dims(const UnitDims& dims, Exponent p) {
  UnitDims out;
  for (int k = 0; k < kDimCount; ++k) {
    auto e = make_exponent(Wide(dims.exp[k].num) * p.num, Wide(dims.exp[k].den) * p.den);
    if (!e) return std::nullopt;
    out.exp[k] = *e;
  }
  return out;
}

// ---- Tokens of a unit text ----

enum class Tok { One, Open, Close, Times, Over, Percent, Power, Symbol };

struct Token {
  Tok kind;
  std::string text;  // a symbol's UTF-8 text; for Power the exponent without blanks and parentheses
};

// Reads the exponent token that starts at the "^" at cs[i]: "^" [-] digits [. digits], or
// "^(" [-] digits [/ digits] ")" with blanks allowed around the numbers. Moves i past it.
std::optional<Token> read_power(std::u32string_view cs, std::size_t& i) {
  std::size_t j = i + 1;
  const auto at = [&](std::size_t k) { return k < cs.size() ? cs[k] : U'\0'; };
  const auto digits = [&]() {
    const std::size_t from = j;
    while (is_ascii_digit(at(j))) ++j;
    return j > from;
  };
  const auto blanks = [&]() {
    while (j < cs.size() && is_white_space(cs[j])) ++j;
  };
  if (at(j) == U'(') {
    ++j;
    blanks();
    if (at(j) == U'-') ++j;
    if (!digits()) return std::nullopt;
    blanks();
    if (at(j) == U'/') {
      ++j;
      blanks();
      if (!digits()) return std::nullopt;
      blanks();
    }
    if (at(j) != U')') return std::nullopt;
    ++j;
  } else {
    if (at(j) == U'-') ++j;
    if (!digits()) return std::nullopt;
    if (at(j) == U'.' && is_ascii_digit(at(j + 1))) {
      ++j;
      digits();
    }
  }
  Token t{Tok::Power, {}};
  for (std::size_t k = i + 1; k < j; ++k)
    if (!is_white_space(cs[k]) && cs[k] != U'(' && cs[k] != U')') utf8_append(t.text, cs[k]);
  i = j;
  return t;
}

bool is_symbol_char(char32_t c) {
  return is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03A9' ||
         c == U'\u03BC';
}

// Splits a normalised unit text into tokens; nothing when a character breaks the token rules.
std::optional<std::vector<Token>> tokenize(std::u32string_view cs) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < cs.size()) {
    const char32_t c = cs[i];
    if (is_white_space(c)) {
      ++i;
      continue;
    }
    switch (c) {
      case U'(': out.push_back({Tok::Open, {}}); ++i; continue;
      case U')': out.push_back({Tok::Close, {}}); ++i; continue;
      case U'*': out.push_back({Tok::Times, {}}); ++i; continue;
      case U'/': out.push_back({Tok::Over, {}}); ++i; continue;
      case U'%': out.push_back({Tok::Percent, "%"}); ++i; continue;
      default: break;
    }
    if (c == U'1') {
      // "1" is a unit of its own only when no name or number goes on after it ("1m", "10", "1.5").
      if (i + 1 < cs.size()) {
        const char32_t n = cs[i + 1];
        if (is_letter(n) || py_isdecimal(n) || n == U'.' || n == U'_') return std::nullopt;
      }
      out.push_back({Tok::One, {}});
      ++i;
    } else if (c == U'^') {
      auto t = read_power(cs, i);
      if (!t) return std::nullopt;
      out.push_back(std::move(*t));
    } else if (is_symbol_char(c)) {
      Token t{Tok::Symbol, {}};
      while (i < cs.size() && is_symbol_char(cs[i])) utf8_append(t.text, cs[i++]);
      out.push_back(std::move(t));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// ---- The reader ----

struct Reader {
  const std::vector<Token>& tokens;
  std::string_view input;  // the text as the caller passed it, for messages
  std::size_t pos = 0;

  const Token* peek() const { return pos < tokens.size() ? &tokens[pos] : nullptr; }
  bool next_is(Tok kind) const { return pos < tokens.size() && tokens[pos].kind == kind; }
  PyError not_a_unit() const { return with_text(kNotAUnit, input); }
};

Unit from_table(const BaseUnit& b, double prefix) {
  Unit u;
  for (int k = 0; k < kDimCount; ++k) u.dims.exp[k] = {b.exp[k], 1};
  u.scale = prefix * b.scale;
  return u;
}

// A symbol: a table entry, else one of the extra symbols, else a prefix on a prefixable entry.
Result<Unit> symbol_unit(const std::string& symbol) {
  if (auto b = base_unit(symbol)) return from_table(*b, 1.0);
  for (const ExtraSymbol& x : kExtraSymbols) {
    if (x.symbol == symbol) {
      Unit u;
      u.dims[x.dim] = {1, 1};
      u.scale = x.scale;
      u.offset = x.offset;
      return u;
    }
  }
  std::size_t rest = 0;
  const char32_t first = next_char(symbol, rest);
  if (rest < symbol.size()) {
    const auto factor = prefix_factor(first);
    const auto b = base_unit(std::string_view(symbol).substr(rest));
    if (factor && b && b->prefixable) return from_table(*b, *factor);
  }
  return with_text(kUnknownUnit, symbol);
}

Result<Unit> parse_unit_expr(Reader& r);

Result<Unit> parse_unit_factor(Reader& r) {
  const Token* t = r.peek();
  if (t == nullptr) return r.not_a_unit();
  ++r.pos;
  Unit u;
  switch (t->kind) {
    case Tok::One:
      break;
    case Tok::Open:
      u = ZU_TRY(parse_unit_expr(r));
      if (!r.next_is(Tok::Close)) return PyError::value(std::string(kUnbalanced));
      ++r.pos;
      break;
    case Tok::Close:
    case Tok::Times:
    case Tok::Over:
    case Tok::Power:
      return r.not_a_unit();
    case Tok::Percent:
    case Tok::Symbol:
      u = ZU_TRY(symbol_unit(t->text));
      break;
  }
  if (r.next_is(Tok::Power)) {
    const std::optional<Exponent> p = read_exponent(r.peek()->text);
    ++r.pos;
    if (!p) return r.not_a_unit();
    if (u.offset != 0) return PyError::value(std::string(kOffsetPower));
    auto dims = scale_dims(u.dims, *p);
    if (!dims) return r.not_a_unit();
    u.dims = *dims;
    u.scale = math_pow(u.scale, static_cast<double>(p->num) / static_cast<double>(p->den));
  }
  return u;
}

Result<Unit> parse_unit_expr(Reader& r) {
  Unit acc = ZU_TRY(parse_unit_factor(r));
  while (r.next_is(Tok::Times) || r.next_is(Tok::Over)) {
    const int sign = r.peek()->kind == Tok::Times ? 1 : -1;
    ++r.pos;
    const Unit rhs = ZU_TRY(parse_unit_factor(r));
    if (acc.offset != 0 || rhs.offset != 0) return PyError::value(std::string(kOffsetCombined));
    for (int k = 0; k < kDimCount; ++k) {
      // An exponent beyond 64 bits cannot be written, so such a text is no unit.
      auto e = add_exponents(acc.dims.exp[k], rhs.dims.exp[k], sign);
      if (!e) return r.not_a_unit();
      acc.dims.exp[k] = *e;
    }
    acc.scale = sign > 0 ? acc.scale * rhs.scale : acc.scale / rhs.scale;
  }
  return acc;
}

// Normal forms of the typographic characters people type in units.
void normalize_unit_char(std::u32string& out, char32_t c) {
  switch (c) {
    case U'\u00B2': out += U"^2"; break;  // superscript two
    case U'\u00B3': out += U"^3"; break;  // superscript three
    case U'\u00B7':                       // middle dot
    case U'\u22C5':                       // dot operator
      out += U'*';
      break;
    case U'\u2212': out += U'-'; break;  // minus sign
    default: out += c;
  }
}

}  // namespace

std::optional<BaseUnit> base_unit(std::string_view symbol) {
  for (const TableEntry& e : kTable)
    if (e.symbol == symbol) return e.unit;
  return std::nullopt;
}

std::optional<Exponent> read_exponent(std::string_view text) {
  const std::string_view t = strip_white_space(text);
  if (const std::size_t slash = t.find('/'); slash != std::string_view::npos) {
    const auto num = read_int64(strip_white_space(t.substr(0, slash)));
    const auto den = read_int64(strip_white_space(t.substr(slash + 1)));
    if (!num || !den || *den == 0) return std::nullopt;
    return make_exponent(*num, *den);
  }
  if (const std::size_t dot = t.find('.'); dot != std::string_view::npos) {
    // One optional sign, then digits around the point: n/10^k for k digits after it.
    const bool negative = t[0] == '-';
    const std::size_t start = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const std::string_view whole = t.substr(start, dot - start);
    const std::string_view fraction = t.substr(dot + 1);
    if (fraction.size() > 18 || !all_ascii_digits(whole) || !all_ascii_digits(fraction))
      return std::nullopt;
    const auto n = read_int64(std::string(whole) + std::string(fraction));
    if (!n) return std::nullopt;
    Wide den = 1;
    for (std::size_t k = 0; k < fraction.size(); ++k) den *= 10;
    return make_exponent(negative ? -Wide(*n) : Wide(*n), den);
  }
  const auto n = read_int64(t);
  if (!n) return std::nullopt;
  return Exponent{*n, 1};
}

Result<Unit> parse_unit(std::string_view text) {
  std::u32string typed;
  for (std::size_t i = 0; i < text.size();) normalize_unit_char(typed, next_char(text, i));
  // "**" becomes "^", pairing stars from the left in one pass ("***" is "^*").
  std::u32string norm;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == U'*' && i + 1 < typed.size() && typed[i + 1] == U'*') {
      norm += U'^';
      ++i;
    } else {
      norm += typed[i];
    }
  }

  std::u32string_view cs = norm;
  while (!cs.empty() && is_white_space(cs.front())) cs.remove_prefix(1);
  while (!cs.empty() && is_white_space(cs.back())) cs.remove_suffix(1);
  if (cs.empty() || cs.size() > kMaxUnitChars) return PyError::value(std::string(kEmptyOrOversized));

  const auto tokens = tokenize(cs);
  if (!tokens) return with_text(kNotAUnit, text);
  Reader r{*tokens, text};
  Unit u = ZU_TRY(parse_unit_expr(r));
  if (r.pos != tokens->size()) return r.not_a_unit();
  return u;
}

std::optional<NumberWithUnit> read_number_with_unit(std::string_view text,
                                                    std::string_view kind_unit) {
  std::size_t i = 0;
  for (;;) {
    if (i >= text.size()) return std::nullopt;
    std::size_t after = i;
    if (!is_white_space(next_char(text, after))) break;
    i = after;
  }
  const std::size_t start = i;
  const auto digit_at = [&](std::size_t k) { return k < text.size() && is_ascii_digit(text[k]); };
  const auto skip_digits = [&]() {
    while (digit_at(i)) ++i;
  };
  if (text[i] == '+' || text[i] == '-') ++i;
  if (digit_at(i)) {
    skip_digits();
    if (i < text.size() && text[i] == '.') {
      ++i;
      skip_digits();
    }
  } else if (i < text.size() && text[i] == '.' && digit_at(i + 1)) {
    ++i;
    skip_digits();
  } else {
    return std::nullopt;
  }
  // An exponent belongs to the number only when digits follow it: "3e m" is 3 in the unit "e m".
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (digit_at(j)) {
      i = j;
      skip_digits();
    }
  }
  const std::optional<double> x = zu::parse_py_float(text.substr(start, i - start));
  if (!x) return std::nullopt;
  const std::string_view rest = strip_white_space(text.substr(i));
  return NumberWithUnit{*x, std::string(rest.empty() ? kind_unit : rest)};
}

std::optional<NumberWithUnit> read_number_with_unit(const ArgValue& value,
                                                    std::string_view kind_unit) {
  switch (value.tag()) {
    case ArgValue::Tag::Text:
      return read_number_with_unit(std::get<ArgValue::Text>(value.data).value, kind_unit);
    case ArgValue::Tag::Int:
      return NumberWithUnit{static_cast<double>(std::get<ArgValue::Int>(value.data).value),
                            std::string(kind_unit)};
    case ArgValue::Tag::Float:
      return NumberWithUnit{std::get<ArgValue::Float>(value.data).value, std::string(kind_unit)};
    case ArgValue::Tag::Json:
      break;
  }
  return std::nullopt;
}

}  // namespace zu::units
