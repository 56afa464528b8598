// str() and repr() of values; the texts of integers, floats and strings; significant-digit text.
#include "runtime/repr.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/short_copy.h"
#include "num/integer.h"
#include "num/rational.h"
#include "num/shortest_decimal.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Bit lengths that decide the limit without converting: below 2^14284 a magnitude has at most
// 4300 digits, from 2^14288 on it has more.
constexpr std::uint64_t kBitsAlwaysFit = 14285;
constexpr std::uint64_t kBitsNeverFit = 14288;

// Decimal digits d1 d2 ... dk (no leading zero) and the exponent e of d1: value = d1.d2...dk * 10^e.
struct Digits {
  std::string digits;
  int exp = 0;
};

// The scientific text of std::to_chars ("1.2345e+02" or "5e-07") read in place: the first
// digit, the digits after the point and the exponent.
struct ScientificText {
  std::string_view first;
  std::string_view rest;
  int exp = 0;
};

ScientificText read_scientific(std::string_view s) {
  const std::size_t e = s.find('e');
  ScientificText t{s.substr(0, 1), e > 2 ? s.substr(2, e - 2) : std::string_view(), 0};
  std::string_view ex = s.substr(e + 1);
  if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), t.exp);
  return t;
}

// Reads the scientific text of std::to_chars into digits and exponent.
Digits split_scientific(std::string_view s) {
  const ScientificText t = read_scientific(s);
  Digits d;
  d.digits.reserve(1 + t.rest.size());
  d.digits.append(t.first).append(t.rest);
  d.exp = t.exp;
  return d;
}

// The n correctly rounded significant digits of x (x finite, positive), 1 <= n <= 65536.
Digits rounded_digits(double x, int n) {
  std::string buf(static_cast<std::size_t>(n) + 32, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, n - 1);
  return split_scientific(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())));
}

// "e", the sign and at least two digits of the exponent.
void append_exponent(std::string& out, int e) {
  out += 'e';
  out += e < 0 ? '-' : '+';
  const int a = e < 0 ? -e : e;
  if (a < 10) out += '0';
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, a);
  out.append(buf, r.ptr);
}

std::string_view strip_trailing_zeros(std::string_view s) {
  while (!s.empty() && s.back() == '0') s.remove_suffix(1);
  return s;
}

void repr_into(std::string& out, const PyValue& v);

// The containers whose repr is being written on this thread, innermost last: a container met
// again inside itself is written as CPython writes it ("[...]", "{...}"), not recursed into.
thread_local std::vector<const HeapObject*> tls_repr_in_progress;

// Marks a container as being written for as long as it lives; `again` when it already was.
class ReprEntry {
 public:
  explicit ReprEntry(const PyValue& v) : object_(v.heap()) {
    again_ = std::find(tls_repr_in_progress.begin(), tls_repr_in_progress.end(), object_) !=
             tls_repr_in_progress.end();
    if (!again_) tls_repr_in_progress.push_back(object_);
  }
  ~ReprEntry() {
    if (!again_) tls_repr_in_progress.pop_back();
  }
  ReprEntry(const ReprEntry&) = delete;
  ReprEntry& operator=(const ReprEntry&) = delete;
  bool again() const { return again_; }

 private:
  const HeapObject* object_;
  bool again_ = false;
};

void join_reprs(std::string& out, std::span<const PyValue> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    repr_into(out, items[i]);
  }
}

void complex_repr(std::string& out, PyComplex c) {
  const std::string im = complex_part_text(c.im);
  if (c.re == 0.0 && !std::signbit(c.re)) {
    out += im;
    out += 'j';
    return;
  }
  out += '(';
  out += complex_part_text(c.re);
  if (im[0] != '-') out += '+';
  out += im;
  out += "j)";
}

void match_repr(std::string& out, const PyMatch& m) {
  std::size_t start = 0, end = 0;
  std::string_view matched;
  if (!m.spans.empty() && m.spans[0].took_part && m.subject) {
    const std::string_view subject = m.subject->view();
    const std::size_t from = std::min<std::size_t>(m.spans[0].start, subject.size());
    const std::size_t to = std::clamp<std::size_t>(m.spans[0].end, from, subject.size());
    start = utf8_index(subject, from);
    end = utf8_index(subject, to);
    matched = subject.substr(from, to - from);
  }
  out += "<re.Match object; span=(";
  out += int_repr(static_cast<std::int64_t>(start));
  out += ", ";
  out += int_repr(static_cast<std::int64_t>(end));
  out += "), match=";
  out += str_repr(matched);
  out += '>';
}

void repr_into(std::string& out, const PyValue& v) {
  switch (v.tag()) {
    case Tag::None: out += "None"; return;
    case Tag::Bool: out += v.as_bool() ? "True" : "False"; return;
    case Tag::Int: out += int_repr(v.as_int()); return;
    case Tag::BigInt: {
      Result<std::string> text = bigint_repr(v.as_bigint());
      if (text) {
        out += *text;
      } else {
        out += "<int of ";
        out += Integer(v.as_bigint().bit_length()).to_string();
        out += " bits>";
      }
      return;
    }
    case Tag::Float: out += float_repr(v.as_float()); return;
    case Tag::Complex: complex_repr(out, v.as_complex()); return;
    case Tag::Fraction: {
      const Rational& q = v.as_fraction();
      out += "Fraction(";
      out += q.num().to_string();
      out += ", ";
      out += q.den().to_string();
      out += ')';
      return;
    }
    case Tag::Str: out += str_repr(v.as_str()); return;
    case Tag::List: {
      const ReprEntry entry(v);
      if (entry.again()) {
        out += "[...]";
        return;
      }
      auto items = v.as_list().read();
      out += '[';
      join_reprs(out, *items);
      out += ']';
      return;
    }
    case Tag::Tuple: {
      const ReprEntry entry(v);
      if (entry.again()) {
        out += "(...)";
        return;
      }
      auto items = v.as_tuple().items();
      out += '(';
      join_reprs(out, items);
      out += items.size() == 1 ? ",)" : ")";
      return;
    }
    case Tag::Dict: {
      const ReprEntry entry(v);
      if (entry.again()) {
        out += "{...}";
        return;
      }
      auto entries = v.as_dict().read();
      out += '{';
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ", ";
        repr_into(out, entries[i].key);
        out += ": ";
        repr_into(out, entries[i].value);
      }
      out += '}';
      return;
    }
    case Tag::Set: {
      const ReprEntry entry(v);
      if (entry.again()) {
        out += "set(...)";
        return;
      }
      auto items = v.as_list().read();
      if (items.empty()) {
        out += "set()";
        return;
      }
      out += '{';
      join_reprs(out, *items);
      out += '}';
      return;
    }
    case Tag::Function: out += "<function>"; return;
    case Tag::Regex:
      out += "re.compile(";
      out += str_repr(v.as_regex().text);
      out += ')';
      return;
    case Tag::Match: match_repr(out, v.as_match()); return;
    case Tag::Expr: out += expr_to_string(v.as_expr()); return;
    case Tag::Poly: {
      const Poly& p = v.as_poly();
      out += "Poly(";
      out += expr_to_string(poly_to_expr(p));
      out += ", ";
      out += p.generator;
      out += ", domain='QQ')";
      return;
    }
    case Tag::Mpf:
      out += "mpf('";
      out += float_repr(mpf_to_f64(v.as_mpf()));
      out += "')";
      return;
    case Tag::NoValue: break;
  }
  fatal("repr of no value");
}

}  // namespace

std::string int_repr(std::int64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

Result<std::string> bigint_repr(const Integer& n) {
  const std::uint64_t bits = n.bit_length();
  if (bits > kBitsNeverFit) {
    return PyError::value(msg(Msg::IntStrDigitsLimit, int_repr(kMaxStrDigits)));
  }
  std::string text = n.to_string();
  if (bits >= kBitsAlwaysFit) {
    const std::size_t digits = text.size() - (n.is_negative() ? 1 : 0);
    if (digits > static_cast<std::size_t>(kMaxStrDigits)) {
      return PyError::value(msg(Msg::IntStrDigitsLimit, int_repr(kMaxStrDigits)));
    }
  }
  return text;
}

namespace {

// Every piece of a float's text is at most kFloatReprMax bytes, within what copy_short copies.
char* copy_text(char* out, std::string_view text) {
  copy_short(out, text.data(), text.size());
  return out + text.size();
}

// The eight decimal digits of x < 10^8, leading zeros included, at `out`: two halves of four
// digits in 32-bit lanes, four pairs in 16-bit lanes, eight digits in bytes, each step one
// product for all the lanes (n / 100 is n * 5243 >> 19 below 43699, n / 10 is n * 103 >> 10
// below 179).
void write_eight_digits(char* out, std::uint32_t x) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t lanes = x / 10000 | std::uint64_t{x % 10000} << 32;
    const std::uint64_t hundreds = (lanes * 5243 >> 19) & 0x0000007F0000007FULL;
    lanes = hundreds | (lanes - hundreds * 100) << 16;
    const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000FULL;
    lanes = (tens | (lanes - tens * 10) << 8) + 0x3030303030303030ULL;
    std::memcpy(out, &lanes, 8);  // the first digit in the lowest byte
  } else {
    for (int i = 7; i >= 0; --i, x /= 10) out[i] = static_cast<char>('0' + x % 10);
  }
}

// The number of decimal digits of 0 < d < 10^17.
int decimal_length(std::uint64_t d) {
  static constexpr std::uint64_t kPowers[] = {1,
                                              10,
                                              100,
                                              1'000,
                                              10'000,
                                              100'000,
                                              1'000'000,
                                              10'000'000,
                                              100'000'000,
                                              1'000'000'000,
                                              10'000'000'000,
                                              100'000'000'000,
                                              1'000'000'000'000,
                                              10'000'000'000'000,
                                              100'000'000'000'000,
                                              1'000'000'000'000'000,
                                              10'000'000'000'000'000,
                                              100'000'000'000'000'000};
  // floor(log10(2^w)) for the bit width w, then one more when d reaches the next power of ten.
  const int guess = std::bit_width(d) * 1233 >> 12;
  return guess + (d >= kPowers[guess] ? 1 : 0);
}

}  // namespace

char* write_float_repr(char* out, double x) {
  if (std::isnan(x)) return copy_text(out, "nan");
  if (std::isinf(x)) return copy_text(out, x > 0 ? "inf" : "-inf");
  if (x == 0.0) return copy_text(out, std::signbit(x) ? "-0.0" : "0.0");
  // The shortest digits that read back as x: all seventeen places are written, and the digits
  // start past the leading zeros; e is the exponent of the first digit.
  const ShortestDecimal decimal = shortest_decimal(std::fabs(x));
  char places[48] = {};
  places[0] = static_cast<char>('0' + decimal.digits / 10'000'000'000'000'000);
  write_eight_digits(places + 1, static_cast<std::uint32_t>(decimal.digits / 100'000'000 % 100'000'000));
  write_eight_digits(places + 9, static_cast<std::uint32_t>(decimal.digits % 100'000'000));
  const int n = decimal_length(decimal.digits);
  const char* const digits = places + 17 - n;
  const int e = decimal.exponent + n - 1;
  // The text is made in `text` by copies of fixed lengths, whatever the number of digits, and
  // then copied whole: lengths that change from number to number would mislead the branches
  // of copies made to measure.
  char text[64];
  char* at = text;
  if (x < 0) *at++ = '-';
  if (e < -4 || e > 15) {
    // Python's exponent form is to_chars' scientific text: "d.ddde+XX", "de-XXX".
    at[0] = digits[0];
    at[1] = '.';
    std::memcpy(at + 2, digits + 1, 16);
    at += n == 1 ? 1 : n + 1;
    *at++ = 'e';
    *at++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) *at++ = '0';
    at = std::to_chars(at, at + 3, magnitude).ptr;
  } else if (e < 0) {  // 0.000ddd
    std::memcpy(at, "0.000", 5);
    std::memcpy(at + 1 - e, digits, 17);
    at += 1 - e + n;
  } else if (e + 1 < n) {  // dd.ddd
    std::memcpy(at, digits, 16);
    at[e + 1] = '.';
    std::memcpy(at + e + 2, digits + e + 1, 16);
    at += n + 1;
  } else {  // ddd000.0
    std::memcpy(at, digits, 16);
    std::memset(at + n, '0', 16);
    std::memcpy(at + e + 1, ".0", 2);
    at += e + 3;
  }
  static_assert(sizeof text >= kFloatReprMax);
  std::memcpy(out, text, kFloatReprMax);
  return out + (at - text);
}

std::string float_repr(double x) {
  char buf[kFloatReprMax];
  return std::string(buf, write_float_repr(buf, x));
}

std::string str_repr(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c == static_cast<unsigned char>(quote)) {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;  // every other byte, those of non-ASCII characters included, as it is
    }
  }
  out += quote;
  return out;
}

std::string complex_part_text(double x) {
  std::string t = float_repr(x);  // nan, inf and -inf come out as they should
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t;
}

std::vector<std::string> py_value_list_repr(std::span<const PyValue> values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const PyValue& v : values) out.push_back(py_repr(v));
  return out;
}

std::string py_repr(const PyValue& v) {
  std::string out;
  repr_into(out, v);
  return out;
}

std::string py_str(const PyValue& v) {
  if (v.is(Tag::Str)) return std::string(v.as_str());
  if (v.is(Tag::Fraction)) return v.as_fraction().to_string();
  return py_repr(v);
}

std::string format_significant(int n, double x) {
  if (n <= 0) n = 1;
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0.0) return std::signbit(x) ? "-0" : "0";
  const Digits d = rounded_digits(std::fabs(x), n);
  const int e = d.exp;
  std::string out = x < 0 ? "-" : "";
  if (e < -4 || e >= n) {
    out += d.digits[0];
    const std::string_view rest = strip_trailing_zeros(std::string_view(d.digits).substr(1));
    if (!rest.empty()) {
      out += '.';
      out += rest;
    }
    append_exponent(out, e);
  } else if (e < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += strip_trailing_zeros(d.digits);
  } else {
    const std::string_view all(d.digits);
    out += all.substr(0, static_cast<std::size_t>(e + 1));
    const std::string_view rest = strip_trailing_zeros(all.substr(static_cast<std::size_t>(e + 1)));
    if (!rest.empty()) {
      out += '.';
      out += rest;
    }
  }
  return out;
}

}  // namespace zu
