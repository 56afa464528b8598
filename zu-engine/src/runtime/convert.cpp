// Conversions of values, exact comparison of real numbers, and Python's == (py_eq).
#include "runtime/convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "text/utf8.h"

namespace zu {

// The slow path behind py_to_i64. A Bool gives 0 or 1. A BigInt is refused whatever its value, and
// a Float is a Type error even when it holds a whole number such as 2.0.
Result<std::int64_t> detail::py_to_i64_any(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return std::int64_t{v.as_bool()};
    case Tag::Int: return v.as_int();
    case Tag::BigInt: return PyError::unsupported(msg(Msg::BeyondInt64));
    default: return PyError::type(msg(Msg::IntegerRequired));
  }
}

double rational_to_f64(const Rational& q) {
  // Zero is answered before to_double. When to_double gives none, the result is the infinity of
  // q's sign rather than an error.
  if (q.is_zero()) return 0.0;
  if (auto d = q.to_double()) return *d;
  return q.sign() < 0 ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
}

Result<double> detail::py_to_float_any(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Tag::Int: return static_cast<double>(v.as_int());  // round to nearest, ties to even
    case Tag::BigInt: {
      // Unlike a Fraction, a BigInt with no double gives Overflow instead of an infinity.
      if (auto d = v.as_bigint().to_double()) return *d;
      return PyError::overflow();
    }
    case Tag::Float: return v.as_float();
    case Tag::Fraction: return rational_to_f64(v.as_fraction());
    case Tag::Mpf: return mpf_to_f64(v.as_mpf());
    case Tag::Expr: {
      // The lookup knows no symbol, so an expression that still holds a free symbol has no value
      // and gives the Type error.
      ExprFloat r = expr_eval_float(v.as_expr(), [](std::string_view) { return std::nullopt; });
      if (r.ok) return r.value;
      return PyError::type(msg(Msg::ExprNotFloat));
    }
    default: return PyError::type(msg(Msg::NumberRequired));
  }
}

// The real kinds go through py_to_float, so any of its errors (a BigInt past the double range, an
// Expr with no value) becomes none here instead of an error.
std::optional<PyComplex> py_to_complex(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Complex: return v.as_complex();
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    case Tag::Float:
    case Tag::Fraction:
    case Tag::Mpf:
    case Tag::Expr: {
      Result<double> d = py_to_float(v);
      if (!d) return std::nullopt;
      return PyComplex{*d, 0.0};
    }
    default: return std::nullopt;
  }
}

Result<std::vector<PyValue>> py_to_vec(const PyValue& v) {
  std::vector<PyValue> out;
  switch (v.tag()) {
    case Tag::Str: {
      std::string_view s = v.as_str();
      // Each code point becomes its own Str. A valid sequence is copied as its bytes, and an
      // invalid one is re-encoded from the code point the iterator yields for it.
      for (auto it = code_points(s).begin(); it != code_points(s).end(); ++it) {
        if (it.step().valid) {
          out.push_back(py_new_str(s.substr(it.offset(), it.step().len)));
        } else {
          std::string one;
          utf8_append(one, *it);
          out.push_back(py_take_str(std::move(one)));
        }
      }
      return out;
    }
    case Tag::Tuple: {
      auto items = v.as_tuple().items();
      return std::vector<PyValue>(items.begin(), items.end());
    }
    case Tag::List:
    case Tag::Set: {
      auto items = v.as_list().read();
      return std::vector<PyValue>(items.begin(), items.end());
    }
    // A Dict yields its keys only, in entry order.
    case Tag::Dict: {
      auto entries = v.as_dict().read();
      out.reserve(entries.size());
      for (const DictEntry& e : entries) out.push_back(e.key);
      return out;
    }
    default: return PyError::type(msg(Msg::NotIterable));
  }
}

Result<Rational> float_to_rational(double x) {
  // NaN and the infinities are turned away first, so from_double always has a value to dereference
  // below.
  if (std::isnan(x)) return PyError::value(msg(Msg::NanIntegerRatio));
  if (std::isinf(x)) return PyError::overflow();
  return *Rational::from_double(x);
}

// Float is left out on purpose: exact_side converts it through float_to_rational, which has its
// own errors.
std::optional<Rational> py_exact_rational(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return Rational(std::int64_t{v.as_bool()});
    case Tag::Int: return Rational(v.as_int());
    case Tag::BigInt: return Rational(v.as_bigint());
    case Tag::Fraction: return v.as_fraction();
    default: return std::nullopt;
  }
}

std::optional<Expr> py_to_fraction(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    // The dereference holds because py_exact_rational answers for exactly these four kinds.
    case Tag::Fraction: return Expr::number(*py_exact_rational(v));
    case Tag::Float: {
      auto q = Rational::from_double(v.as_float());  // none for NaN and the infinities
      if (!q) return std::nullopt;
      return Expr::number(std::move(*q));
    }
    case Tag::Expr: return v.as_expr();
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> bigint_to_i64(const Integer& n) { return n.to_i64(); }

namespace {

// One side of exact_compare: an exact value, unordered (NaN), or the Type error.
struct ExactSide {
  std::optional<Rational> q;  // empty: unordered
};

// A NaN becomes an empty side (unordered) rather than an error. Any kind that is not a real number
// gives the Type error that names "<", even when the caller is ==.
Result<ExactSide> exact_side(const PyValue& v) {
  if (v.is(Tag::Float)) {
    double x = v.as_float();
    if (std::isnan(x)) return ExactSide{};
    return ExactSide{ZU_TRY(float_to_rational(x))};
  }
  if (auto q = py_exact_rational(v)) return ExactSide{std::move(*q)};
  return PyError::type(msg(Msg::UnsupportedOperandFor, "<"));
}

// positive is written only when the answer is true.
bool is_float_inf(const PyValue& v, bool& positive) {
  if (!v.is(Tag::Float) || !std::isinf(v.as_float())) return false;
  positive = v.as_float() > 0;
  return true;
}

}  // namespace

Result<std::optional<std::partial_ordering>> exact_compare(const PyValue& a, const PyValue& b) {
  using PO = std::partial_ordering;
  bool positive = false;
  // An infinite Float has no Rational, so it decides the order before any conversion. For example,
  // a BigInt 10**400 against +inf on the right is less.
  if (is_float_inf(b, positive)) return std::optional<PO>(positive ? PO::less : PO::greater);
  if (is_float_inf(a, positive)) return std::optional<PO>(positive ? PO::greater : PO::less);
  ExactSide x = ZU_TRY(exact_side(a));
  ExactSide y = ZU_TRY(exact_side(b));
  // A NaN on either side gives a successful Result holding no ordering.
  if (!x.q || !y.q) return std::optional<PO>();
  return std::optional<PO>(rational_cmp(*x.q, *y.q));
}

// ---- Equality ----------------------------------------------------------------------------------

namespace {

// Containers nested deeper than this compare to an error instead of exhausting the stack: a
// list that holds itself (l.append(l)) would otherwise recurse without end. CPython's limit.
constexpr int kMaxCompareDepth = 1000;
// A counter per thread keeps one thread's nesting from counting against another's.
thread_local int tls_compare_depth = 0;

// One level of container comparison on this thread, for as long as it lives.
class CompareLevel {
 public:
  // The counter goes up even when the limit is passed, and the destructor always takes it down
  // again, so it stays balanced on every return path. The 1001st nested level sees 1001 > 1000 and
  // reports too deep.
  CompareLevel() : deep_(++tls_compare_depth > kMaxCompareDepth) {}
  ~CompareLevel() { --tls_compare_depth; }
  CompareLevel(const CompareLevel&) = delete;
  CompareLevel& operator=(const CompareLevel&) = delete;
  bool too_deep() const { return deep_; }

 private:
  bool deep_;
};

Result<bool> items_equal(std::span<const PyValue> a, std::span<const PyValue> b) {
  // The lengths are checked first. The items are then compared in order, stopping at the first
  // unequal pair; an error from a deeper level comes straight back up.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!ZU_TRY(py_equal(a[i], b[i]))) return false;
  }
  return true;
}

// Same length, and every item of a is the same as some item of b (quadratic, no hashing).
template <class Array, class Same>
Result<bool> every_item_found(const Array& a, const Array& b, Same same) {
  auto x = a.read();
  auto y = b.read();
  // Equal sizes are required, so b having extra items cannot make the two equal.
  if (x.size() != y.size()) return false;
  for (const auto& item : x) {
    bool found = false;
    for (const auto& other : y) {
      if ((found = ZU_TRY(same(item, other)))) break;
    }
    if (!found) return false;
  }
  return true;
}

bool is_container(Tag t) {
  return t == Tag::List || t == Tag::Tuple || t == Tag::Set || t == Tag::Dict;
}

// Two containers of the same kind.
Result<bool> containers_equal(const PyValue& a, const PyValue& b) {
  // The level is taken before any items are read, so each nested call through py_equal adds one
  // level.
  const CompareLevel level;
  if (level.too_deep()) return PyError::other(msg(Msg::CompareTooDeep));
  switch (a.tag()) {
    case Tag::List: {
      auto x = a.as_list().read();
      auto y = b.as_list().read();
      return items_equal(*x, *y);
    }
    case Tag::Tuple: return items_equal(a.as_tuple().items(), b.as_tuple().items());
    // Sets ignore order: each item of a only needs an equal item somewhere in b.
    case Tag::Set: return every_item_found(a.as_list(), b.as_list(), py_equal);
    default:
      // Dict entries match only when both the key and the value are equal, so the entry order does
      // not matter.
      return every_item_found(a.as_dict(), b.as_dict(),
                              [](const DictEntry& e, const DictEntry& f) -> Result<bool> {
                                return ZU_TRY(py_equal(e.key, f.key)) &&
                                       ZU_TRY(py_equal(e.value, f.value));
                              });
  }
}

// py_eq of two containers: a comparison too deep to finish counts as unequal there.
bool containers_eq(const PyValue& a, const PyValue& b) {
  const Result<bool> r = containers_equal(a, b);
  // A failed comparison (too deep) counts as unequal.
  return r && *r;
}

bool polys_eq(const Poly& a, const Poly& b) {
  // The generators and the coefficient counts must match, and the rational coefficients are
  // compared exactly. The symbolic coefficients must be either present on both sides or absent on
  // both.
  if (a.generator != b.generator || a.coeffs.size() != b.coeffs.size()) return false;
  for (std::size_t i = 0; i < a.coeffs.size(); ++i) {
    if (rational_cmp(a.coeffs[i], b.coeffs[i]) != 0) return false;
  }
  if (a.sym_coeffs.has_value() != b.sym_coeffs.has_value()) return false;
  if (!a.sym_coeffs) return true;
  const auto& x = *a.sym_coeffs;
  const auto& y = *b.sym_coeffs;
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!expr_eq(x[i], y[i])) return false;
  }
  return true;
}

bool mpf_eq(const PyValue& a, const PyValue& b) {
  // When mpf_compare gives no order, the two values are unequal.
  auto o = mpf_compare(a, b);
  return o && *o == std::partial_ordering::equivalent;
}

bool is_small_real(Tag t) { return t == Tag::Bool || t == Tag::Int || t == Tag::Float; }

// The caller must pass a Bool or an Int.
std::int64_t small_int(const PyValue& v) {
  return v.is(Tag::Bool) ? std::int64_t{v.as_bool()} : v.as_int();
}

// A failed conversion becomes NaN, and NaN is unequal to everything, itself included.
double float_or_nan(const PyValue& v) {
  Result<double> d = py_to_float(v);
  return d ? *d : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

bool py_eq(const PyValue& a, const PyValue& b) {
  const Tag ta = a.tag();
  const Tag tb = b.tag();

  // Same kind, for the kinds compared by their own rule.
  if (ta == tb) {
    switch (ta) {
      case Tag::None: return true;
      case Tag::Str: {
        // Two Strs sharing one payload are equal without reading their bytes.
        if (a.same_payload(b)) return true;
        std::string_view x = a.as_str(), y = b.as_str();
        return x.size() == y.size() && x == y;
      }
      case Tag::List:
      case Tag::Tuple:
      case Tag::Set:
      case Tag::Dict: return containers_eq(a, b);
      case Tag::Poly: return polys_eq(a.as_poly(), b.as_poly());
      default: break;
    }
  }
  // An Mpf on either side is always decided by mpf_compare, before any other numeric rule.
  if (ta == Tag::Mpf) return mpf_eq(a, b);

  if (tb == Tag::Mpf) return mpf_eq(a, b);
  // A Poly is never equal to a value of another kind.
  if (ta == Tag::Poly || tb == Tag::Poly) return false;
  // Both sides are made into exact Exprs, so a Float 0.5 equals the number 1/2. A side that cannot
  // be converted (a NaN or infinite Float, a Str) makes the pair unequal.
  if (ta == Tag::Expr || tb == Tag::Expr) {
    auto x = py_to_fraction(a);
    if (!x) return false;
    auto y = py_to_fraction(b);
    if (!y) return false;
    return expr_eq(*x, *y);
  }
  if (ta == Tag::Complex || tb == Tag::Complex) {
    auto x = py_to_complex(a);
    auto y = py_to_complex(b);
    // 1 == 1+0j holds through (1.0, 0.0). When either side cannot be converted, the checks below
    // still run.
    if (x && y) return x->re == y->re && x->im == y->im;
  }
  if (ta == Tag::BigInt || ta == Tag::Fraction || tb == Tag::BigInt || tb == Tag::Fraction) {
    // The comparison is exact, so Fraction 1/3 differs from the Float nearest to it. A NaN, which
    // gives no ordering, and a Type error both count as unequal.
    auto o = exact_compare(a, b);
    return o && *o && **o == std::partial_ordering::equivalent;
  }
  if (is_small_real(ta) && is_small_real(tb)) {
    // Two integers compare as int64 with no rounding. With a Float on either side both go through
    // double, so True == 1.0 holds.
    if (ta != Tag::Float && tb != Tag::Float) return small_int(a) == small_int(b);
    return float_or_nan(a) == float_or_nan(b);
  }
  // Pairs such as a Str and an Int, or None and 0, end here.
  return false;
}

Result<bool> py_equal(const PyValue& a, const PyValue& b) {
  // Only two containers of the same kind take the path that can fail. Everything else goes through
  // py_eq.
  if (a.tag() == b.tag() && is_container(a.tag())) return containers_equal(a, b);
  return py_eq(a, b);
}

}  // namespace zu
