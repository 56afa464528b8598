// Python's math module on runtime values: the functions by name with their domains and errors,
// exact ceil/floor/trunc, logarithms of integers beyond the double range, and fsum.
#include "runtime/math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/fatal.h"
#include "num/integer.h"
#include "num/rational.h"
#include "runtime/builtins.h"
#include "runtime/convert.h"
#include "runtime/kernels.h"
#include "runtime/messages.h"
#include "runtime/ops.h"
#include "runtime/portable_math.h"

namespace zu {
namespace {

enum class Fn : std::uint8_t {
  Ceil, Floor, Trunc, Sqrt, Exp, Expm1, Log, Log2, Log10, Log1p, Sin, Cos, Tan, Asin, Acos,
  Atan, Sinh, Cosh, Tanh, Asinh, Acosh, Atanh, Erf, Erfc, Gamma, Lgamma, Fabs, Radians, Degrees,
  Isnan, Isinf, Isfinite, Unknown,
};

// A name of at most eight bytes as one integer, so that a lookup compares integers rather than
// texts (the procedures call these functions once per value).
constexpr std::uint64_t packed_name(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  }
  return key;
}

// The function of a name: by length first, then the few names of that length.
Fn find_function(std::string_view name) {
  struct Named {
    std::string_view name;
    Fn fn;
    std::uint64_t key = packed_name(name);
  };
  static constexpr Named k3[] = {{"exp", Fn::Exp}, {"log", Fn::Log}, {"sin", Fn::Sin},
                                 {"cos", Fn::Cos}, {"tan", Fn::Tan}, {"erf", Fn::Erf}};
  static constexpr Named k4[] = {{"ceil", Fn::Ceil}, {"sqrt", Fn::Sqrt}, {"log2", Fn::Log2},
                                 {"asin", Fn::Asin}, {"acos", Fn::Acos}, {"atan", Fn::Atan},
                                 {"sinh", Fn::Sinh}, {"cosh", Fn::Cosh}, {"tanh", Fn::Tanh},
                                 {"erfc", Fn::Erfc}, {"fabs", Fn::Fabs}};
  static constexpr Named k5[] = {{"floor", Fn::Floor}, {"trunc", Fn::Trunc},
                                 {"expm1", Fn::Expm1}, {"log10", Fn::Log10},
                                 {"log1p", Fn::Log1p}, {"asinh", Fn::Asinh},
                                 {"acosh", Fn::Acosh}, {"atanh", Fn::Atanh},
                                 {"gamma", Fn::Gamma}, {"isnan", Fn::Isnan},
                                 {"isinf", Fn::Isinf}};
  static constexpr Named k6[] = {{"lgamma", Fn::Lgamma}};
  static constexpr Named k7[] = {{"radians", Fn::Radians}, {"degrees", Fn::Degrees}};
  static constexpr Named k8[] = {{"isfinite", Fn::Isfinite}};
  static_assert(std::size(k3) + std::size(k4) + std::size(k5) + std::size(k6) + std::size(k7) +
                        std::size(k8) ==
                    static_cast<std::size_t>(Fn::Unknown),
                "every function has its name");
  std::span<const Named> names;
  switch (name.size()) {
    case 3: names = k3; break;
    case 4: names = k4; break;
    case 5: names = k5; break;
    case 6: names = k6; break;
    case 7: names = k7; break;
    case 8: names = k8; break;
    default: return Fn::Unknown;
  }
  const std::uint64_t key = packed_name(name);  // every name here has at most eight bytes
  for (const Named& n : names) {
    if (n.key == key) return n.fn;
  }
  return Fn::Unknown;
}

PyError domain_error() { return PyError::value(msg(Msg::MathDomainError)); }

ProcedureResult float_value(double x) { return PyValue::from_float(x); }

// exp, expm1, sinh and cosh: a NaN from a finite argument is a domain error, an infinity an
// overflow; infinite and NaN arguments pass their result through.
ProcedureResult checked_growth(double v, double r) {
  if (std::isfinite(v)) {
    if (std::isnan(r)) return domain_error();
    if (std::isinf(r)) return PyError::overflow();
  }
  return float_value(r);
}

ProcedureResult from_outcome(MathOutcome o) {
  switch (o.fault) {
    case MathFault::Domain: return domain_error();
    case MathFault::Range: return PyError::overflow();
    case MathFault::None: break;
  }
  return float_value(o.value);
}

// log, log2 or log10 of an integer whose nearest double is infinite: n = m * 2^e with m rounded
// to a double in [0.5, 1), so f(n) = f(m) + e * f(2).
ProcedureResult huge_integer_log(Fn fn, const Integer& n) {
  if (n.is_negative()) return domain_error();
  std::uint64_t e = n.bit_length();
  double m = rational_to_f64(Rational::from_integers(n, integer_shl_magnitude(Integer(1), e)));
  if (m == 1.0) {
    // Rounded up to the next binade.
    m = 0.5;
    ++e;
  }
  const double scale = static_cast<double>(e);
  switch (fn) {
    case Fn::Log: return float_value(math_log(m) + scale * math_log(2.0));
    case Fn::Log2: return float_value(math_log2(m) + scale);
    default: return float_value(log10_f64(m) + scale * 0.3010299956639812);  // log10(2)
  }
}

// ceil, floor and trunc of a double: the exact integer of the rounded value.
ProcedureResult integral_part(Fn fn, double v) {
  if (std::isnan(v)) return PyError::value(msg(Msg::FloatNanToInt));
  if (std::isinf(v)) return PyError::overflow();
  const double r = fn == Fn::Ceil ? std::ceil(v) : fn == Fn::Floor ? std::floor(v) : std::trunc(v);
  return float_to_int(r);
}

ProcedureResult exact_fraction_part(Fn fn, const Rational& q) {
  switch (fn) {
    case Fn::Ceil: return bigint_to_value(rational_ceil(q));
    case Fn::Floor: return bigint_to_value(rational_floor(q));
    default: return bigint_to_value(rational_trunc(q).num());
  }
}

bool is_rounding(Fn fn) { return fn == Fn::Ceil || fn == Fn::Floor || fn == Fn::Trunc; }
bool is_log(Fn fn) { return fn == Fn::Log || fn == Fn::Log2 || fn == Fn::Log10; }

ProcedureResult apply(Fn fn, double v) {
  switch (fn) {
    case Fn::Sqrt: return v < 0.0 ? domain_error() : float_value(std::sqrt(v));
    case Fn::Exp: return checked_growth(v, math_exp(v));
    case Fn::Expm1: return checked_growth(v, math_expm1(v));
    case Fn::Log: return v <= 0.0 ? domain_error() : float_value(math_log(v));
    case Fn::Log2: return v <= 0.0 ? domain_error() : float_value(math_log2(v));
    case Fn::Log10: return v <= 0.0 ? domain_error() : float_value(log10_f64(v));
    case Fn::Log1p: return v <= -1.0 ? domain_error() : float_value(log1p_f64(v));
    case Fn::Sin: return std::isinf(v) ? domain_error() : float_value(sin_f64(v));
    case Fn::Cos: return std::isinf(v) ? domain_error() : float_value(cos_f64(v));
    case Fn::Tan: return std::isinf(v) ? domain_error() : float_value(tan_f64(v));
    case Fn::Asin: return !(std::fabs(v) <= 1.0) ? domain_error() : float_value(asin_f64(v));
    case Fn::Acos: return !(std::fabs(v) <= 1.0) ? domain_error() : float_value(acos_f64(v));
    case Fn::Atan: return float_value(atan_f64(v));
    case Fn::Sinh: return checked_growth(v, math_sinh(v));
    case Fn::Cosh: return checked_growth(v, math_cosh(v));
    case Fn::Tanh: return float_value(math_tanh(v));
    case Fn::Asinh: return float_value(asinh_f64(v));
    case Fn::Acosh: return v < 1.0 ? domain_error() : float_value(acosh_f64(v));
    case Fn::Atanh: return std::fabs(v) >= 1.0 ? domain_error() : float_value(atanh_f64(v));
    case Fn::Erf: return float_value(erf_f64(v));
    case Fn::Erfc: return float_value(erfc_f64(v));
    case Fn::Gamma: return from_outcome(math_gamma(v));
    case Fn::Lgamma: return from_outcome(math_lgamma(v));
    case Fn::Fabs: return float_value(std::fabs(v));
    case Fn::Radians: return float_value(v * 0.017453292519943295);
    case Fn::Degrees: return float_value(v * 57.29577951308232);
    case Fn::Isnan: return PyValue::from_bool(std::isnan(v));
    case Fn::Isinf: return PyValue::from_bool(std::isinf(v));
    case Fn::Isfinite: return PyValue::from_bool(std::isfinite(v));
    case Fn::Ceil:
    case Fn::Floor:
    case Fn::Trunc: return integral_part(fn, v);
    case Fn::Unknown: break;
  }
  fatal("a math function without a body");
}

}  // namespace

ProcedureResult call_math(std::string_view name, const PyValue& arg) {
  const Fn fn = find_function(name);
  if (arg.is(Tag::BigInt)) {
    if (is_rounding(fn)) return arg;
    if (is_log(fn) && !arg.as_bigint().to_double()) return huge_integer_log(fn, arg.as_bigint());
  }
  if (arg.is(Tag::Fraction) && is_rounding(fn)) return exact_fraction_part(fn, arg.as_fraction());
  const double v = ZU_TRY(py_to_float(arg));
  if (fn == Fn::Unknown) return PyError::unsupported(msg(Msg::MathFunction, name));
  if (arg.is(Tag::Int) && is_rounding(fn)) return arg;
  return apply(fn, v);
}

namespace {

// The exact sum of finite doubles below 2^970 in magnitude, for long lists: every such double is
// an integer multiple of 2^-1074, added in 32-bit pieces to signed counters of the bits at
// 2^(32 i - 1074), so an item costs three additions whatever the spread of the sum. A counter
// takes less than 2^32 per item, so fewer than 2^31 items cannot overflow it. The sum is rounded
// once at the end, from the exact integer, to the nearest double, ties to even: the value
// Shewchuk's partials give, which cannot overflow on such items either.
class ExactCounters {
 public:
  static constexpr double kLargest = 0x1p970;
  static constexpr std::size_t kMaxItems = std::size_t{1} << 31;

  // x finite with |x| < kLargest.
  void add(double x) {
    const auto u = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<unsigned>((u >> 52) & 0x7ff);
    std::uint64_t m = u & ((std::uint64_t{1} << 52) - 1);
    unsigned p = 0;  // the weight of m's lowest bit is 2^(p - 1074)
    if (biased != 0) {
      m |= std::uint64_t{1} << 52;
      p = biased - 1;
    }
    const unsigned __int128 w = static_cast<unsigned __int128>(m) << (p & 31);
    const auto lo = static_cast<std::int64_t>(static_cast<std::uint64_t>(w) & 0xffffffffu);
    const auto mid = static_cast<std::int64_t>(static_cast<std::uint64_t>(w >> 32) & 0xffffffffu);
    const auto hi = static_cast<std::int64_t>(static_cast<std::uint64_t>(w >> 64));
    std::int64_t* c = counters_ + (p >> 5);
    if (u >> 63) {
      c[0] -= lo;
      c[1] -= mid;
      c[2] -= hi;
    } else {
      c[0] += lo;
      c[1] += mid;
      c[2] += hi;
    }
  }

  // The nearest double of the sum; +0.0 for an exact zero.
  double rounded() const {
    Integer n(0);
    for (std::size_t i = kCounters; i-- > 0;) {
      n = integer_add(integer_shl_magnitude(n, 32), Integer(counters_[i]));
    }
    return rational_to_f64(Rational::from_integers(n, integer_shl_magnitude(Integer(1), 1074)));
  }

 private:
  // Weights up to 2^969 have p <= 1992: counters 0 to 62, and two above for the carried pieces.
  static constexpr std::size_t kCounters = 65;
  std::int64_t counters_[kCounters] = {};
};

// Lists at least this long are summed by the counters first; shorter ones go straight to the
// partials, for which the final rounding of the counters costs more than it saves.
constexpr std::size_t kCountedSumFrom = 64;

// An item's double: a runtime value's by the number conversion, a double as it is.
Result<double> item_double(const PyValue& item) { return py_to_float(item); }
Result<double> item_double(double item) { return item; }

// The counted sum, or none when an item is not finite or too large for the counters (the
// partials then decide, overflow and the special values included). A conversion error is the
// result, as at the same item in the partials.
template <class Item>
std::optional<ProcedureResult> counted_sum(std::span<const Item> items) {
  if (items.size() >= ExactCounters::kMaxItems) return std::nullopt;
  ExactCounters counters;
  for (const Item& item : items) {
    const Result<double> x = item_double(item);
    if (!x) return ProcedureResult(x.error());
    if (!(std::fabs(*x) < ExactCounters::kLargest)) return std::nullopt;  // also a NaN
    counters.add(*x);
  }
  return ProcedureResult(float_value(counters.rounded()));
}

template <class Item>
ProcedureResult exact_sum(std::span<const Item> items) {
  if (items.size() >= kCountedSumFrom) {
    if (std::optional<ProcedureResult> r = counted_sum(items)) return std::move(*r);
  }
  // Shewchuk, "Adaptive precision floating-point arithmetic and fast robust geometric
  // predicates" (1997): the partials are non-overlapping, increasing in magnitude, and sum
  // exactly to the items seen so far.
  std::vector<double> partials;
  partials.reserve(32);  // sums of measured data rarely need more than a handful
  double special_sum = 0.0;  // the infinities and NaNs among the items
  double inf_sum = 0.0;      // the infinities alone: NaN when both signs occur
  for (const Item& item : items) {
    double x = ZU_TRY(item_double(item));
    const double item_value = x;
    std::size_t kept = 0;
    for (const double partial : partials) {
      double y = partial;
      if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
      const double hi = x + y;
      const double lo = y - (hi - x);
      if (lo != 0.0) partials[kept++] = lo;
      x = hi;
    }
    partials.resize(kept);
    if (std::isfinite(x)) {
      // Only non-zero partials are kept, so a sum of zeros is +0.0 whatever their signs.
      if (x != 0.0) partials.push_back(x);
      continue;
    }
    // Finite items whose sum left the double range overflow; the special items are summed
    // apart, and the finite partials so far are dropped (the result will be the special sum).
    if (std::isfinite(item_value)) return PyError::overflow();
    if (std::isinf(item_value)) inf_sum += item_value;
    special_sum += item_value;
    partials.clear();
  }
  if (special_sum != 0.0) {
    if (std::isnan(inf_sum)) return PyError::value(msg(Msg::FsumInfMinusInf));
    return float_value(special_sum);
  }

  // Add the partials from the top down until a rounding error appears: the exact sum is then
  // hi + lo + (smaller partials), and hi is correctly rounded unless lo sits exactly half an ulp
  // away and the smaller partials push the sum past the half-way point.
  std::size_t n = partials.size();
  if (n == 0) return float_value(0.0);
  double hi = partials[--n];
  double lo = 0.0;
  while (n > 0) {
    const double x = hi;
    const double y = partials[--n];
    hi = x + y;
    lo = y - (hi - x);
    if (lo != 0.0) break;
  }
  if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
    const double y = lo * 2.0;
    const double x = hi + y;
    if (x - hi == y) hi = x;
  }
  return float_value(hi);
}

}  // namespace

ProcedureResult math_fsum(const PyValue& iterable) {
  // A List, Set or Tuple is summed in place: reading its items as doubles cannot change it.
  if (iterable.is(Tag::List) || iterable.is(Tag::Set)) {
    const auto items = iterable.as_list().read();
    return exact_sum(std::span<const PyValue>(*items));
  }
  if (iterable.is(Tag::Tuple)) return exact_sum(iterable.as_tuple().items());
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(iterable));
  return exact_sum(std::span<const PyValue>(items));
}

ProcedureResult math_fsum(std::span<const double> values) { return exact_sum(values); }

}  // namespace zu
