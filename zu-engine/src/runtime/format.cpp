// Format specifications: parsing, padding, the integer, float and fraction formatters, and
// format_value's dispatch by kind.
#include "runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "num/integer.h"
#include "num/rational.h"
#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr bool is_align(char32_t c) { return c == '<' || c == '=' || c == '>' || c == '^'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A run of ASCII digits starting at pos (pos moves past it); none when it does not fit 64 bits.
std::optional<std::uint64_t> read_number(std::string_view s, std::size_t& pos) {
  std::uint64_t v = 0;
  bool fits = true;
  for (; pos < s.size() && is_digit(s[pos]); ++pos) {
    const auto d = static_cast<std::uint64_t>(s[pos] - '0');
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) fits = false;
    else v = v * 10 + d;
  }
  if (!fits) return std::nullopt;
  return v;
}

// Puts sep between the characters of s[from, to) every `every` characters counted from `to`.
void insert_separators(std::string& s, std::size_t from, std::size_t to, std::size_t every,
                       char sep) {
  if (to - from <= every) return;
  std::string out;
  out.reserve(s.size() + (to - from) / every);
  out.append(s, 0, from);
  for (std::size_t i = from; i < to; ++i) {
    if (i > from && (to - i) % every == 0) out += sep;
    out += s[i];
  }
  out.append(s, to, std::string::npos);
  s = std::move(out);
}

// Separators every three digits in the run of digits that starts the text, after a leading "-":
// the integer part of a float text, or the whole of an integer text.
void group_leading_digits(std::string& s, char sep) {
  const std::size_t from = !s.empty() && s[0] == '-' ? 1 : 0;
  std::size_t to = from;
  while (to < s.size() && is_digit(s[to])) ++to;
  insert_separators(s, from, to, 3, sep);
}

// ---- Floats ------------------------------------------------------------------------------------

// A double has at most 767 significant decimal digits; significant-digit texts of larger counts
// only add zeros, which that form drops, so they equal the text of this count.
constexpr std::uint64_t kSignificantCap = 1000;

std::string significant_text(double x, std::uint64_t digits) {
  return format_significant(static_cast<int>(std::min(digits, kSignificantCap)), x);
}

// Exactly p digits after the point (none and no point for 0), correctly rounded, ties to even.
std::string fixed_text(double x, std::uint64_t p) {
  if (!std::isfinite(x)) return format_significant(6, x);
  p = std::min(p, kMaxFloatPrecision);
  std::string buf(static_cast<std::size_t>(p) + 330, '\0');  // 309 integer digits, sign, point
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed,
                               static_cast<int>(p));
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

// One digit, the point and p digits (correctly rounded, ties to even), "e", the exponent's sign and
// at least two of its digits.
std::string exponent_text(double x, std::uint64_t p) {
  if (!std::isfinite(x)) return format_significant(6, x);
  p = std::min(p, kMaxFloatPrecision);
  std::string buf(static_cast<std::size_t>(p) + 32, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x,
                               std::chars_format::scientific, static_cast<int>(p));
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

// The alternate form ("#") always writes the decimal point: after the run of digits that starts
// the number, before any exponent. Texts without digits (nan, inf) stay as they are.
void keep_point(std::string& text) {
  std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t digits_from = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  if (at == digits_from || (at < text.size() && text[at] == '.')) return;
  text.insert(at, 1, '.');
}

// p significant digits (0 reads as 1) in the alternate form: the choice between the fixed and
// the exponent form is that of "g", but trailing zeros stay and the point is always written.
std::string alternate_significant_text(double x, std::uint64_t p) {
  if (!std::isfinite(x)) return format_significant(6, x);
  p = std::clamp<std::uint64_t>(p, 1, kMaxFloatPrecision);
  std::string text = exponent_text(x, p - 1);
  const std::size_t e_at = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e_at + (text[e_at + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  if (exponent >= -4 && static_cast<std::int64_t>(exponent) < static_cast<std::int64_t>(p))
    text = fixed_text(x, static_cast<std::uint64_t>(static_cast<std::int64_t>(p) - 1 - exponent));
  keep_point(text);
  return text;
}

// "." followed by an optional "+" and at least one digit, the number fitting 64 bits.
std::optional<std::uint64_t> read_precision_part(std::string_view part) {
  if (part.size() < 2 || part[0] != '.') return std::nullopt;
  std::size_t pos = part[1] == '+' ? 2 : 1;
  if (pos == part.size()) return std::nullopt;
  const std::optional<std::uint64_t> p = read_number(part, pos);
  if (pos != part.size()) return std::nullopt;
  return p;
}

// The float formatter's own reading of a specification text, used for every specification without
// width, alignment or the blank sign, valid or not: it takes what it can and otherwise gives
// float_repr. Flags that change nothing here ("-", "z") are passed over so that the precision,
// grouping and type after them still apply; "#" asks for the alternate form, which keeps the
// decimal point (and, for "g" and no type, the trailing zeros).
std::string float_text(double x, std::string_view spec) {
  if (spec.empty()) return float_repr(x);
  std::size_t pos = 0;
  bool plus = false;
  if (spec[pos] == '+') {
    plus = true;
    ++pos;
  } else if (spec[pos] == '-') {
    ++pos;
  }
  if (pos < spec.size() && spec[pos] == 'z') ++pos;
  bool alternate = false;
  if (pos < spec.size() && spec[pos] == '#') {
    alternate = true;
    ++pos;
  }
  char sep = 0;
  if (pos < spec.size() && (spec[pos] == ',' || spec[pos] == '_')) sep = spec[pos++];

  const std::string_view rest = spec.substr(pos);
  std::size_t split = 0;
  while (split < rest.size() && !is_ascii_letter(rest[split]) && rest[split] != '%') ++split;
  const std::optional<std::uint64_t> p = read_precision_part(rest.substr(0, split));
  const std::string_view type = rest.substr(split);

  std::string text;
  bool grouped = true;
  const auto significant = [&](std::uint64_t digits) {
    return alternate ? alternate_significant_text(x, digits) : significant_text(x, digits);
  };
  if (type.empty()) {
    text = significant(p.value_or(12));
  } else if (type.size() > 1) {
    text = float_repr(x);
    grouped = false;
  } else {
    switch (type[0]) {
      case 'e':
      case 'E':
        text = exponent_text(x, p.value_or(6));
        if (alternate) keep_point(text);
        grouped = false;
        break;
      case 'f':
      case 'F':
      case '%':
        text = fixed_text(type[0] == '%' ? x * 100.0 : x, p.value_or(6));
        if (alternate) keep_point(text);
        break;
      case 'g':
      case 'G': text = significant(p.value_or(6)); break;
      default:
        text = float_repr(x);
        grouped = false;
        break;
    }
  }
  if (grouped && sep) group_leading_digits(text, sep);
  if (type == "%") text += '%';
  if (plus && text[0] != '-') text.insert(text.begin(), '+');
  return text;
}

// Width, alignment and the blank sign: the number is formatted under the rest of the
// specification first, and its sign and body are padded afterwards.
std::string float_padded(double x, const FormatSpec& f) {
  std::string inner;
  if (f.sign == '+') inner += '+';
  if (f.alternate) inner += '#';
  if (f.grouping) inner += f.grouping;
  if (f.has_precision) {
    inner += '.';
    inner += std::to_string(f.precision);
  }
  inner += f.type;
  const std::string text = float_text(x, inner);
  std::string_view body = text;
  std::string_view sign;
  if (body[0] == '-' || body[0] == '+') {
    sign = body.substr(0, 1);
    body.remove_prefix(1);
  } else if (f.sign == ' ') {
    sign = " ";
  }
  return pad_formatted(f, sign, "", body, '>');
}

std::string float_with_spec(double x, std::string_view text, const std::optional<FormatSpec>& f) {
  if (f && (f->width > 0 || f->align || f->sign == ' ')) return float_padded(x, *f);
  return float_text(x, text);
}

// ---- Integers ----------------------------------------------------------------------------------

// An integer as sign and magnitude; the magnitude is `small` unless `big` is set.
struct IntOperand {
  bool negative = false;
  std::uint64_t small = 0;
  const Integer* big = nullptr;

  static IntOperand of(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return {v < 0, v < 0 ? 0 - u : u, nullptr};
  }
  static IntOperand of(bool negative, const Integer& magnitude) {
    if (auto m = magnitude.magnitude_u64()) return {negative, *m, nullptr};
    return {negative, 0, &magnitude};
  }

  // The nearest double, or none beyond the double range.
  std::optional<double> to_double() const {
    double d = 0;
    if (big) {
      const std::optional<double> m = big->to_double();
      if (!m) return std::nullopt;
      d = std::fabs(*m);
    } else {
      d = static_cast<double>(small);  // round to nearest, ties to even
    }
    return negative ? -d : d;
  }

  // Digits of the magnitude in the base (2, 8, 10 or 16), lowercase letters.
  std::string digits(int base) const {
    if (!big) {
      char buf[65];
      const auto r = std::to_chars(buf, buf + sizeof buf, small, base);
      return std::string(buf, r.ptr);
    }
    std::string s = big->to_string(base);
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    return s;
  }
};

// The text, a Value error, or none (declined: invalid specification or no integer type).
Result<std::optional<std::string>> int_with_spec(const IntOperand& n,
                                                 const std::optional<FormatSpec>& parsed) {
  if (!parsed) return std::optional<std::string>();
  const FormatSpec& f = *parsed;
  int base = 10;
  const char type = f.type.size() == 1 ? f.type[0] : (f.type.empty() ? 'd' : '?');
  switch (type) {
    case 'd':
    case 'n': base = 10; break;
    case 'b': base = 2; break;
    case 'o': base = 8; break;
    case 'x':
    case 'X': base = 16; break;
    case 'c': {
      const bool scalar = !n.negative && !n.big && n.small <= kMaxCodePoint &&
                          is_scalar_value(static_cast<char32_t>(n.small));
      if (!scalar) return PyError::value(msg(Msg::FormatCharRange));
      std::string body;
      utf8_append(body, static_cast<char32_t>(n.small));
      return std::optional<std::string>(pad_formatted(f, "", "", body, '<'));
    }
    default: return std::optional<std::string>();
  }
  if (f.has_precision) return PyError::value(msg(Msg::FormatIntPrecision));
  if (f.grouping == ',' && base != 10) {
    return PyError::value(msg(Msg::FormatCommaWithType, f.type));
  }

  std::string digits;
  if (base == 10 && n.big) {
    // CPython's limit on integer text; bigint_repr applies it without making the digits when
    // the bit length decides.
    Result<std::string> text = bigint_repr(*n.big);
    if (!text) return PyError::value(msg(Msg::FormatIntDigitsLimit, int_repr(4300)));
    digits = std::move(*text);
    if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  } else {
    digits = n.digits(base);
  }
  if (type == 'X') {
    for (char& c : digits) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (f.grouping) insert_separators(digits, 0, digits.size(), base == 10 ? 3 : 4, f.grouping);

  const std::string_view sign = n.negative      ? "-"
                                : f.sign == '+' ? "+"
                                : f.sign == ' ' ? " "
                                                : "";
  std::string_view prefix;
  if (f.alternate && base != 10) {
    prefix = type == 'b' ? "0b" : type == 'o' ? "0o" : type == 'x' ? "0x" : "0X";
  }
  return std::optional<std::string>(pad_formatted(f, sign, prefix, digits, '>'));
}

// An integer value under a non-empty specification: the integer formatter, or the float formatter
// with the nearest double when it declines.
Result<std::string> integer_value_text(const IntOperand& n, std::string_view spec) {
  const std::optional<FormatSpec> f = parse_format_spec(spec);
  std::optional<std::string> text = ZU_TRY(int_with_spec(n, f));
  if (text) return std::move(*text);
  const std::optional<double> d = n.to_double();
  if (!d) return PyError::overflow();
  return float_with_spec(*d, spec, f);
}

// A BigInt under "", "d", "," or ",d": its decimal text, commas inserted for the last two.
std::optional<Result<std::string>> bigint_shortcut(const Integer& n, std::string_view spec) {
  const bool plain = spec.empty() || spec == "d";
  if (!plain && spec != "," && spec != ",d") return std::nullopt;
  Result<std::string> text = bigint_repr(n);
  if (text && !plain) group_leading_digits(*text, ',');
  return text;
}

Result<std::string> complex_text(PyComplex c, std::string_view spec) {
  const std::optional<FormatSpec> f = parse_format_spec(spec);
  std::string text = float_with_spec(c.re, spec, f);
  const std::string im = float_with_spec(c.im, spec, f);
  // A sign of its own ("-", or "+" under the "+" option) joins the parts; otherwise "+" does.
  if (im[0] != '-' && im[0] != '+') text += '+';
  text += im;
  text += 'j';
  return text;
}

}  // namespace

std::optional<FormatSpec> parse_format_spec(std::string_view spec) {
  if (!utf8_valid(spec)) return std::nullopt;
  FormatSpec f;
  std::size_t pos = 0;
  const Utf8Char first = utf8_decode(spec, 0);
  const Utf8Char second = utf8_decode(spec, first.len);
  if (second.len > 0 && is_align(second.cp)) {
    f.fill = first.cp;
    f.align = static_cast<char>(second.cp);
    pos = first.len + second.len;
  } else if (first.len > 0 && is_align(first.cp)) {
    f.align = static_cast<char>(first.cp);
    pos = 1;
  }
  const auto at = [&](char c) { return pos < spec.size() && spec[pos] == c; };
  if (at('+') || at('-') || at(' ')) f.sign = spec[pos++];
  if (at('z')) ++pos;
  if (at('#')) {
    f.alternate = true;
    ++pos;
  }
  if (at('0')) {
    f.zero = true;
    ++pos;
    if (!f.align) {
      f.fill = U'0';
      f.align = '=';
    }
  }
  if (pos < spec.size() && is_digit(spec[pos])) {
    const std::optional<std::uint64_t> w = read_number(spec, pos);
    if (!w || *w > kMaxFormatWidth) return std::nullopt;
    f.width = *w;
  }
  if (at(',') || at('_')) f.grouping = spec[pos++];
  if (at('.')) {
    ++pos;
    if (!(pos < spec.size() && is_digit(spec[pos]))) return std::nullopt;
    const std::optional<std::uint64_t> p = read_number(spec, pos);
    if (!p) return std::nullopt;
    f.has_precision = true;
    f.precision = *p;
  }
  if (pos < spec.size()) {
    if (utf8_decode(spec, pos).len != spec.size() - pos) return std::nullopt;
    f.type = std::string(spec.substr(pos));
  }
  return f;
}

std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align) {
  const std::size_t n = utf8_count(sign) + utf8_count(prefix) + utf8_count(body);
  std::string out;
  if (n >= spec.width) {
    out.reserve(sign.size() + prefix.size() + body.size());
    out.append(sign).append(prefix).append(body);
    return out;
  }
  const std::size_t pad = static_cast<std::size_t>(spec.width) - n;
  char fill[4];
  const std::string_view fill_text(fill, utf8_encode(spec.fill, fill));
  const auto pad_with = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.append(fill_text);
  };
  out.reserve(sign.size() + prefix.size() + body.size() + pad * fill_text.size());
  switch (spec.align ? spec.align : default_align) {
    case '<':
      out.append(sign).append(prefix).append(body);
      pad_with(pad);
      break;
    case '=':
      out.append(sign).append(prefix);
      pad_with(pad);
      out.append(body);
      break;
    case '^':
      pad_with(pad / 2);
      out.append(sign).append(prefix).append(body);
      pad_with(pad - pad / 2);
      break;
    default:
      pad_with(pad);
      out.append(sign).append(prefix).append(body);
      break;
  }
  return out;
}

Result<std::optional<std::string>> format_int(bool negative, const Integer& magnitude,
                                              std::string_view spec) {
  return int_with_spec(IntOperand::of(negative, magnitude), parse_format_spec(spec));
}

std::string format_float(double x, std::string_view spec) {
  if (spec.empty()) return float_repr(x);
  // The procedures round every result through ".12g".
  if (spec == ".12g") return format_significant(12, x);
  return float_with_spec(x, spec, parse_format_spec(spec));
}

std::optional<std::string> format_fraction(const Rational& q, std::string_view spec) {
  // ".", an optional "+", the digits of N, "f".
  if (spec.size() < 3 || spec.front() != '.' || spec.back() != 'f') return std::nullopt;
  std::string_view digits = spec.substr(1, spec.size() - 2);
  if (digits[0] == '+') digits.remove_prefix(1);  // ".+f" is N = 0, ".f" is declined above
  std::size_t pos = 0;
  const std::optional<std::uint64_t> n = read_number(digits, pos);
  if (pos != digits.size() || !n || *n > kMaxFloatPrecision) return std::nullopt;

  // q * 10^N rounded to an integer, ties to even.
  const Integer scaled = q.num() * integer_ipow(Integer(10), *n);
  IntegerDivRem qr = integer_floor_div_mod(scaled, q.den());
  const std::strong_ordering half = integer_cmp(qr.rem + qr.rem, q.den());
  if (half > 0 || (half == 0 && qr.quot.is_odd())) qr.quot += Integer(1);

  std::string text = integer_abs(qr.quot).to_string();
  const auto len = static_cast<std::size_t>(*n) + 1;
  if (text.size() < len) text.insert(0, len - text.size(), '0');
  if (*n > 0) text.insert(text.size() - static_cast<std::size_t>(*n), 1, '.');
  if (qr.quot.is_negative() || (qr.quot.is_zero() && q.sign() < 0)) text.insert(0, 1, '-');
  return text;
}

Result<std::string> format_value(const PyValue& v, std::string_view spec) {
  switch (v.tag()) {
    case Tag::Bool:
      if (spec.empty()) return std::string(v.as_bool() ? "True" : "False");
      return integer_value_text(IntOperand::of(std::int64_t{v.as_bool()}), spec);
    case Tag::Int:
      if (spec.empty()) return int_repr(v.as_int());
      return integer_value_text(IntOperand::of(v.as_int()), spec);
    case Tag::BigInt: {
      const Integer& n = v.as_bigint();
      if (auto shortcut = bigint_shortcut(n, spec)) return std::move(*shortcut);
      const Integer magnitude = integer_abs(n);
      return integer_value_text(IntOperand::of(n.is_negative(), magnitude), spec);
    }
    case Tag::Float: return format_float(v.as_float(), spec);
    case Tag::Complex:
      if (spec.empty()) return py_str(v);
      return complex_text(v.as_complex(), spec);
    case Tag::Fraction: {
      if (spec.empty()) return py_str(v);
      if (auto text = format_fraction(v.as_fraction(), spec)) return std::move(*text);
      return format_float(rational_to_f64(v.as_fraction()), spec);
    }
    case Tag::Str:
      if (spec.empty()) return std::string(v.as_str());
      return PyError::unsupported(msg(Msg::FormatSpecForValue, spec));
    default:
      if (spec.empty()) return py_str(v);
      return PyError::unsupported(msg(Msg::FormatSpecForValue, spec));
  }
}

}  // namespace zu
