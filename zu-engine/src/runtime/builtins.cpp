// Python's builtin functions on runtime values (see builtins.h).
#include "runtime/builtins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "engine/float_literal.h"
#include "num/integer.h"
#include "num/rational.h"
#include "runtime/convert.h"
#include "runtime/kernels.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/ops_internal.h"
#include "runtime/order.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

using ops::is_float_operand;
using ops::is_integer;

namespace {

constexpr std::int64_t kMinI64 = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PyError not_callable() { return PyError::type(msg(Msg::NotCallable)); }

PyValue size_value(std::size_t n) { return PyValue::from_int(static_cast<std::int64_t>(n)); }

// Builds a two-item Tuple, moving both values in.
PyValue pair_tuple(PyValue first, PyValue second) {
  std::vector<PyValue> items;
  items.reserve(2);
  items.push_back(std::move(first));
  items.push_back(std::move(second));
  return py_new_tuple(std::move(items));
}

// int() of a Str: base 10 only, blanks around, one sign, single underscores between digits.
ProcedureResult int_from_text(const PyValue& s) {
  // Blanks go first, so that " -12 " still finds its sign at the front.
  std::string_view text = strip_white_space(s.as_str());
  // The sign is noted before it is cut off, because the digit string is rebuilt below with the '-'
  // put back.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  const auto invalid = [&s] { return PyError::value(msg(Msg::IntInvalidLiteral, py_repr(s))); };
  // Underscore rules are checked on the unsigned text, so the loop only has to reject non-digits:
  // "1_000" passes, while "_1", "1_", "1__0" and "-_1" are invalid.
  if (text.empty() || text.front() == '_' || text.back() == '_' ||
      text.find("__") != std::string_view::npos) {
    return invalid();
  }
  // from_chars and from_decimal get the digits without underscores, with the '-' restored, so both
  // read the sign themselves.
  std::string digits;
  digits.reserve(text.size() + 1);
  if (negative) digits.push_back('-');
  for (char c : text) {
    if (c == '_') continue;
    if (c < '0' || c > '9') return invalid();
    digits.push_back(c);
  }
  // The sign is not a digit: "-1_000" becomes "-1000", a count of 4.
  const std::size_t count = digits.size() - (negative ? 1 : 0);
  if (count > static_cast<std::size_t>(kMaxStrDigits)) {
    return PyError::value(msg(Msg::IntTextDigitsLimit, int_repr(kMaxStrDigits),
                              int_repr(static_cast<std::int64_t>(count))));
  }
  // Fast path: from_chars fills small only when the whole text fits in 64 bits;
  // "9223372036854775808" reports out of range and falls through to the BigInt reading.
  std::int64_t small = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), small);
  if (ec == std::errc() && end == digits.data() + digits.size()) return PyValue::from_int(small);
  // Every character was already checked to be a sign or a digit, so a failed read here is a broken
  // invariant, not a user error.
  std::optional<Integer> big = Integer::from_decimal(digits);
  if (!big) fatal("int(): checked digits did not read as an integer");
  return check_bigint_size(std::move(*big));
}

// Uses the numerator of the truncated rational, which is its integer value; -7/2 gives -3.
PyValue truncated(const Rational& q) { return bigint_to_value(rational_trunc(q).num()); }

// NaN and infinity are turned into errors here, before float_to_int, which treats both as fatal.
ProcedureResult int_from_float(double x) {
  if (std::isnan(x)) return PyError::value(msg(Msg::FloatNanToInt));
  if (std::isinf(x)) return PyError::overflow();
  return float_to_int(x);
}

// |re + im j| by the norm kernel. An infinite part wins over a NaN one; the parts are sorted out
// here, since the larger of a NaN and an infinity is no number to hand the kernel.
ProcedureResult complex_modulus(PyComplex c) {
  const double u = std::fabs(c.re);
  const double v = std::fabs(c.im);
  // Infinity is tested before NaN, so (inf, nan) gives inf rather than nan.
  if (std::isinf(u) || std::isinf(v)) return PyValue::from_float(kInf);
  if (std::isnan(u) || std::isnan(v)) return PyValue::from_float(kNaN);
  const double r = math_hypot(u, v, std::max(u, v), false);
  if (std::isinf(r)) return PyError::overflow();  // finite parts, infinite modulus
  return PyValue::from_float(r);
}

// Neumaier's compensated sum of the total and the items, each through py_to_float; calls no
// operator, so it counts no work steps.
ProcedureResult compensated_float_sum(const PyValue& total, std::span<const PyValue> items) {
  double s = ZU_TRY(py_to_float(total));
  double c = 0.0;
  for (const PyValue& item : items) {
    const double x = ZU_TRY(py_to_float(item));
    // The rounding error of each addition is collected in c, taken from the side of the larger
    // magnitude. With s = 1e16 and items 1.0, 1.0: each t stays 1e16, c reaches 2, and the result
    // is 1e16 + 2 exactly.
    const double t = s + x;
    if (std::fabs(s) >= std::fabs(x)) c += (s - t) + x;
    else c += (x - t) + s;
    s = t;
  }
  // A NaN or infinite compensation comes from an overflowed sum; adding it would turn +-inf
  // into a NaN.
  return PyValue::from_float(c != 0.0 && std::isfinite(c) ? s + c : s);
}

// Calls f on each item and collects (result, item); f must be a Function.
Result<std::vector<SortPair>> keyed_items(const PyValue& f, std::vector<PyValue> items) {
  std::vector<SortPair> pairs;
  pairs.reserve(items.size());
  for (PyValue& item : items) {
    // Each item is passed as a one-element span. The first failing call returns its error, and the
    // pairs built so far are dropped.
    PyValue key = ZU_TRY(py_call(f, std::span<const PyValue>(&item, 1)));
    pairs.push_back({std::move(key), std::move(item)});
  }
  return pairs;
}

}  // namespace

ProcedureResult py_call(const PyValue& f, std::span<const PyValue> args) {
  if (!f.is(Tag::Function)) return not_callable();
  return f.as_function().call(args);
}

ProcedureResult py_len(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Str: return size_value(utf8_count(v.as_str()));
    case Tag::List:
    // A Set's items are read through as_list, the same as a List's.
    case Tag::Set: return size_value(v.as_list().size());
    case Tag::Tuple: return size_value(v.as_tuple().size());
    case Tag::Dict: return size_value(v.as_dict().size());
    default: return PyError::type(msg(Msg::NoLen));
  }
}

ProcedureResult py_abs(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return PyValue::from_int(v.as_bool() ? 1 : 0);
    case Tag::Int: {
      const std::int64_t i = v.as_int();
      // -2^63 has no 64-bit negation, so it is negated as an Integer and gives the BigInt 2^63.
      if (i == kMinI64) return bigint_to_value(integer_neg(Integer(i)));
      return PyValue::from_int(i < 0 ? -i : i);
    }
    case Tag::BigInt: return bigint_to_value(integer_abs(v.as_bigint()));
    case Tag::Float: return PyValue::from_float(std::fabs(v.as_float()));
    case Tag::Complex: return complex_modulus(v.as_complex());
    case Tag::Fraction: return new_fraction_value(rational_abs(v.as_fraction()));
    // The Mpf is first converted to a double, so the result is a Float and not an Mpf.
    case Tag::Mpf: return PyValue::from_float(std::fabs(mpf_to_f64(v.as_mpf())));
    default: return ops::unsupported_operand("abs");
  }
}

ProcedureResult py_int(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return PyValue::from_int(v.as_bool() ? 1 : 0);
    case Tag::Int:
    case Tag::BigInt: return v;
    case Tag::Float: return int_from_float(v.as_float());
    case Tag::Fraction: return truncated(v.as_fraction());
    case Tag::Expr:
      // An Expr holding an exact number truncates like a Fraction; any other Expr is converted to
      // a float first and then gets the NaN and infinity checks.
      if (v.as_expr().is_number()) return truncated(v.as_expr().number_value());
      return int_from_float(ZU_TRY(py_to_float(v)));
    case Tag::Mpf: return int_from_float(ZU_TRY(py_to_float(v)));
    case Tag::Str: return int_from_text(v);
    default: return ops::unsupported_operand("int");
  }
}

ProcedureResult py_float(const PyValue& v) {
  if (v.is(Tag::Str)) {
    if (std::optional<double> x = parse_py_float(v.as_str())) return PyValue::from_float(*x);
    return PyError::value(msg(Msg::FloatInvalidText, py_repr(v)));
  }
  return PyValue::from_float(ZU_TRY(py_to_float(v)));
}

ProcedureResult py_sum(const PyValue& iterable, const PyValue& start) {
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(iterable));
  PyValue total = start.is_no_value() ? PyValue::from_int(0) : start;
  std::size_t i = 0;
  // Integers add exactly. A Bool start takes part too (True + 1 is the Int 2), so that a sum of
  // integers stays an exact integer whatever its start.
  while (i < items.size() && is_integer(total) && is_integer(items[i])) {
    total = ZU_TRY(py_add(total, items[i]));
    ++i;
  }
  // rest begins at the first item that broke the integer run. For sum([1, 2, 0.5]) the total is 3
  // and rest is [0.5].
  const std::span<const PyValue> rest(items.data() + i, items.size() - i);
  // The compensated path needs the total and every remaining item to be float operands. Any other
  // mix, and an empty rest, goes through the py_add chain below.
  if (!rest.empty() && is_float_operand(total) &&
      std::all_of(rest.begin(), rest.end(), is_float_operand)) {
    return compensated_float_sum(total, rest);
  }
  for (const PyValue& item : rest) total = ZU_TRY(py_add(total, item));
  return total;
}

ProcedureResult py_min_max(std::span<const PyValue> args, bool want_max) {
  // Two or more arguments are the candidates themselves; one is an iterable of them.
  std::vector<PyValue> items;
  // items owns the values read from an iterable argument, and candidates points into it, so items
  // must outlive candidates.
  std::span<const PyValue> candidates = args;
  if (args.size() == 1) {
    items = ZU_TRY(py_to_vec(args[0]));
    candidates = items;
  }
  if (candidates.empty()) return PyError::value(msg(Msg::MinMaxEmpty, want_max ? "max" : "min"));
  std::size_t best = 0;
  // Only a strict py_lt replaces best, so among equal candidates the earliest is kept. For max(1,
  // 3, 3), best moves from 0 to 1 and stays there when k is 2.
  for (std::size_t k = 1; k < candidates.size(); ++k) {
    const bool better = want_max ? ZU_TRY(py_lt(candidates[best], candidates[k]))
                                 : ZU_TRY(py_lt(candidates[k], candidates[best]));
    if (better) best = k;
  }
  return candidates[best];
}

ProcedureResult py_zip2(const PyValue& a, const PyValue& b) {
  std::vector<PyValue> first = ZU_TRY(py_to_vec(a));
  std::vector<PyValue> second = ZU_TRY(py_to_vec(b));
  // Items beyond the shorter length are dropped without being looked at.
  const std::size_t n = std::min(first.size(), second.size());
  std::vector<PyValue> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // first and second are local copies, so their items can be moved into the tuples.
    out.push_back(pair_tuple(std::move(first[i]), std::move(second[i])));
  }
  return py_new_list(std::move(out));
}

ProcedureResult py_enumerate(const PyValue& iterable, std::int64_t start) {
  std::vector<PyValue> items = ZU_TRY(py_to_vec(iterable));
  std::vector<PyValue> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // start + i leaves the 64-bit range near its top: count exactly there.
    std::int64_t n = 0;
    // The builtin computes start + i exactly and reports whether the result fits in n. With start
    // 2^63 - 1 and i 1 it does not fit, and the count is the BigInt 2^63.
    PyValue count = __builtin_add_overflow(start, i, &n)
                        ? bigint_to_value(Integer(start) + Integer(i))
                        : PyValue::from_int(n);
    out.push_back(pair_tuple(std::move(count), std::move(items[i])));
  }
  return py_new_list(std::move(out));
}

ProcedureResult py_list_map(const PyValue& f, const PyValue& iterable) {
  std::vector<PyValue> items = ZU_TRY(py_to_vec(iterable));
  std::vector<PyValue> out;
  out.reserve(items.size());
  for (const PyValue& item : items) {
    // f is called once per item, in order, and the first error ends the map.
    out.push_back(ZU_TRY(py_call(f, std::span<const PyValue>(&item, 1))));
  }
  return py_new_list(std::move(out));
}

ProcedureResult py_sorted_by_key(const PyValue& iterable, const PyValue& key, bool reverse) {
  // Every key is computed once, before sorting begins, so key calls never repeat during
  // comparisons.
  std::vector<SortPair> pairs = ZU_TRY(keyed_items(key, ZU_TRY(py_to_vec(iterable))));
  SortErrorSlot slot;
  // Comparison errors are written into slot rather than stopping the sort. When one is set, it is
  // returned and the sorted pairs are discarded.
  sort_pairs(pairs, reverse, slot);
  if (slot) return std::move(*slot);
  std::vector<PyValue> out;
  out.reserve(pairs.size());
  // Only the items are kept; the keys are dropped.
  for (SortPair& p : pairs) out.push_back(std::move(p.item));
  return py_new_list(std::move(out));
}

bool py_is(const PyValue& a, const PyValue& b) {
  switch (a.tag()) {
    case Tag::None: return b.is_none();
    case Tag::Bool: return b.is(Tag::Bool) && a.as_bool() == b.as_bool();
    case Tag::Int:
      // Only the small integers are shared objects in Python.
      return b.is(Tag::Int) && a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
    case Tag::Str:
    case Tag::List:
    case Tag::Tuple:
    case Tag::Dict:
    // Identity means sharing the same payload: two equal lists built separately are not `is`.
    case Tag::Set: return a.same_payload(b);
    // Floats, BigInts, Complexes and every other kind are never `is`, not even when compared with
    // themselves.
    default: return false;
  }
}

Result<bool> py_contains(const PyValue& container, const PyValue& item) {
  if (container.is(Tag::Str)) {
    if (!item.is(Tag::Str)) return PyError::type(msg(Msg::StrRequired));
    // Byte search on the UTF-8 text; an empty item is found at position 0, so it is always in.
    return container.as_str().find(item.as_str()) != std::string_view::npos;
  }
  if (container.is(Tag::Dict)) {
    // A linear scan that compares each key by py_eq, not a hashed lookup.
    auto entries = container.as_dict().read();
    return std::any_of(entries.begin(), entries.end(),
                       [&item](const DictEntry& e) { return py_eq(e.key, item); });
  }
  // Any other container is read into a vector first, so a non-iterable fails with py_to_vec's
  // error.
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(container));
  return std::any_of(items.begin(), items.end(),
                     [&item](const PyValue& e) { return py_eq(e, item); });
}

PyValue kwargs_pop(KeywordList& kwargs, std::string_view name) {
  // Keys that are not Strs are skipped, and only the first match is taken.
  const auto hit = std::find_if(kwargs.begin(), kwargs.end(), [name](const DictEntry& e) {
    return e.key.is(Tag::Str) && e.key.as_str() == name;
  });
  if (hit == kwargs.end()) return PyValue::no_value();
  // The value is moved out before erase, which destroys the entry and shifts the later entries up.
  PyValue value = std::move(hit->value);
  kwargs.erase(hit);
  return value;
}

PyValue float_to_int(double x) {
  if (!std::isfinite(x)) fatal("float_to_int of a NaN or an infinity");
  // [-2^63, 2^63) holds exactly the doubles whose truncation fits in 64 bits; the test is made
  // on the double, so the conversion below is always defined.
  if (x >= -0x1p63 && x < 0x1p63) return PyValue::from_int(static_cast<std::int64_t>(x));
  // Here |x| is at least 2^63, and doubles that large have no fractional part, so from_double
  // reads the value exactly: 1e20 gives 10^20. -2^63 itself passes the test above and becomes an
  // Int.
  return PyValue::from_bigint(*Integer::from_double(x));
}

}  // namespace zu
