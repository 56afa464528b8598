// Error bounds, reliability, magnitudes and signs of expression trees.
#include "engine/expr_analysis.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/kernels.h"
#include "runtime/portable_math.h"

namespace zu {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = 0x1p-52;
constexpr double kTwoEps = 0x1p-51;
constexpr double kMinNormal = 0x1p-1022;
constexpr double kLn10 = 2.302585092994046;
constexpr double kLog10E = 0.4342944819032518;
// log10 2 split so that the exponent times the leading part is exact.
constexpr double kLog10TwoHi = 0.30102999566361177;
constexpr double kLog10TwoLo = 3.694239077158931e-13;
constexpr double kTwoE = 5.43656365691809;

bool is_finite(ComplexPair z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// The smaller of an error product and its cap; a NaN cap leaves the product.
double capped(double product, double cap) { return cap < product ? cap : product; }

OrMessage<ValueWithError> sum_with_error(const ExprNode& node, const Bindings& bindings) {
  ComplexPair acc{0.0, 0.0};
  double errors = 0.0;
  double moduli = 0.0;
  for (const ExprNode& t : node.children) {
    const ValueWithError v = ZU_TRY_MSG(eval_with_error(t, bindings));
    acc.re += v.value.re;
    acc.im += v.value.im;
    errors += v.error;
    moduli += complex_abs(v.value);
  }
  return ValueWithError{acc, errors + kEps * moduli};
}

OrMessage<ValueWithError> product_with_error(const ExprNode& node, const Bindings& bindings) {
  std::vector<ValueWithError> factors;
  factors.reserve(node.children.size());
  for (const ExprNode& f : node.children) factors.push_back(ZU_TRY_MSG(eval_with_error(f, bindings)));

  ComplexPair acc{1.0, 0.0};
  for (const ValueWithError& f : factors) acc = complex_mul(acc, f.value);
  // Relative errors add over the non-zero factors; a zero (or NaN) factor contributes its
  // absolute error times the moduli of all the others.
  double relative = kEps;
  for (const ValueWithError& f : factors) {
    const double m = complex_abs(f.value);
    if (m > 0) relative += f.error / m;
  }
  double bound = complex_abs(acc) * relative;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (complex_abs(factors[i].value) > 0) continue;
    double term = factors[i].error;
    for (std::size_t k = 0; k < factors.size(); ++k) {
      if (k != i) term *= complex_abs(factors[k].value);
    }
    bound += term;
  }
  return ValueWithError{acc, bound};
}

OrMessage<ValueWithError> power_with_error(const ExprNode& node, const Bindings& bindings) {
  const ValueWithError b = ZU_TRY_MSG(eval_with_error(node.base(), bindings));
  const ValueWithError c = ZU_TRY_MSG(eval_with_error(node.exponent(), bindings));
  const ComplexPair p = complex_pow(b.value, c.value);
  const double mb = complex_abs(b.value);
  // A negative power of a base that may be zero is unbounded.
  if (c.value.re < 0 && mb <= b.error) return ValueWithError{p, kInf};
  const double mp = complex_abs(p);
  double bound = mp * kEps;
  if (mb > 0) {
    bound += mp * (c.error * std::fabs(math_log(mb)) + b.error * complex_abs(c.value) / mb);
  } else if (mb == 0 && b.error > 0) {
    bound += math_pow(b.error, std::fmax(c.value.re, 0.0));
  }
  return ValueWithError{p, bound};
}

OrMessage<ValueWithError> call_with_error(const ExprNode& node, const Bindings& bindings) {
  if (node.children.empty()) {
    // A call without arguments does not evaluate; eval_expr words the failure.
    return Failure{eval_expr(node, bindings).message()};
  }
  const ValueWithError a = ZU_TRY_MSG(eval_with_error(node.children[0], bindings));
  const ComplexPair f = ZU_TRY_MSG(eval_expr(node, bindings));
  const double mf = complex_abs(f);
  const double x = a.value.re;
  const double ea = a.error;
  double propagated;  // ea times the function's condition factor
  switch (node.func) {
    case ExprFunc::Sin:
    case ExprFunc::Cos:
    case ExprFunc::Abs:
    case ExprFunc::Tanh: propagated = ea; break;
    case ExprFunc::Tan: propagated = ea * (mf * mf + 1); break;
    case ExprFunc::Asin:
    case ExprFunc::Acos:
      // Near ±1 the derivative is unbounded; the square-root cap is the error of the value there.
      propagated = capped(ea * (1 / std::fmax(std::sqrt(std::fabs(1 - x * x)), kMinNormal)),
                          std::sqrt(2 * ea));
      break;
    case ExprFunc::Atan: propagated = ea * (1 / (x * x + 1)); break;
    case ExprFunc::Exp: propagated = ea * mf; break;
    case ExprFunc::Expm1: propagated = ea * std::fmax(mf + 1, math_exp(x)); break;
    case ExprFunc::Log: propagated = ea * (1 / complex_abs(a.value)); break;
    case ExprFunc::Log1p: propagated = ea * (1 / std::fmax(std::fabs(x + 1), kMinNormal)); break;
    case ExprFunc::Sinh:
    case ExprFunc::Cosh: propagated = ea * math_cosh(x); break;
    case ExprFunc::LambertW:
    case ExprFunc::LambertWLower: {
      // W' = 1 / ((W + 1) e^W), unbounded at the branch point; capped by sqrt(2e ea) there.
      const double w = f.re;
      const double k = 1 / std::fmax(std::fabs((w + 1) * math_exp(w)), kMinNormal);
      propagated = capped(ea * k, std::sqrt(kTwoE * ea));
      break;
    }
    default: propagated = kInf; break;
  }
  return ValueWithError{f, propagated + kTwoEps * mf};
}

// log10 of a positive finite double, exact in its exponent part and without loss for subnormals.
double log10_positive(double r) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
  int k = 0;
  if ((bits >> 52) == 0) {
    r *= 0x1p54;
    k = -54;
    bits = std::bit_cast<std::uint64_t>(r);
  }
  k += static_cast<int>(bits >> 52) - 1023;
  const double mantissa =
      std::bit_cast<double>((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
  return k * kLog10TwoHi + (k * kLog10TwoLo + math_log(mantissa) * kLog10E);
}

std::optional<double> no_nan(double m) {
  if (std::isnan(m)) return std::nullopt;
  return m;
}

std::optional<double> sum_magnitude(const ExprNode& node, const Bindings& bindings) {
  if (auto whole = log10_of_value(node, bindings)) return whole;
  // The sum does not evaluate finitely: it is told only when one term dominates the others
  // by more than 17 decimal orders, so that the rest cannot change its leading digits.
  std::vector<double> estimates;
  estimates.reserve(node.children.size());
  for (const ExprNode& t : node.children) {
    auto m = log10_magnitude(t, bindings);
    if (!m) return std::nullopt;
    estimates.push_back(*m);
  }
  if (estimates.empty()) return std::nullopt;
  double g = -kInf;
  for (double m : estimates) g = std::fmax(g, m);
  int at_g = 0;
  double below = -kInf;
  for (double m : estimates) {
    if (m == g) ++at_g;
    else if (m > below) below = m;
  }
  if (at_g == 1 && g - below > 17) return g;
  return std::nullopt;
}

// The exponent of a power as a finite real, or nothing.
std::optional<double> real_exponent(const ExprNode& exponent, const Bindings& bindings) {
  auto c = eval_expr(exponent, bindings);
  if (!c || !is_finite(*c) || c->im != 0) return std::nullopt;
  return c->re;
}

std::optional<int> sign_of_finite(const ExprNode& node, const Bindings& bindings) {
  auto v = eval_expr(node, bindings);
  if (!v || !is_finite(*v) || v->re == 0 || v->im != 0) return std::nullopt;
  return v->re > 0 ? 1 : -1;
}

}  // namespace

OrMessage<ValueWithError> eval_with_error(const ExprNode& node, const Bindings& bindings) {
  switch (node.kind) {
    case ExprKind::Number: return ValueWithError{{node.x, 0.0}, std::fabs(node.x) * kEps};
    case ExprKind::Ratio: {
      const double q = node.x / node.y;
      return ValueWithError{{q, 0.0}, std::fabs(q) * kEps};
    }
    case ExprKind::Complex: {
      const ComplexPair z{node.x, node.y};
      return ValueWithError{z, complex_abs(z) * kEps};
    }
    case ExprKind::Symbol: {
      const ComplexPair v = ZU_TRY_MSG(eval_expr(node, bindings));
      return ValueWithError{v, std::fabs(v.re) * kEps};
    }
    case ExprKind::Sum: return sum_with_error(node, bindings);
    case ExprKind::Product: return product_with_error(node, bindings);
    case ExprKind::Power: return power_with_error(node, bindings);
    case ExprKind::Call: return call_with_error(node, bindings);
  }
  return ValueWithError{{0.0, 0.0}, kInf};  // not reached
}

bool sign_is_determined(const ExprNode& node, const Bindings& bindings) {
  auto r = eval_with_error(node, bindings);
  if (!r || !is_finite(r->value) || !std::isfinite(r->error)) return false;
  const double m = complex_abs(r->value);
  if (r->error <= m / 2) return true;
  return m == 0 && r->error == 0;
}

bool is_reliable(const ExprNode& node, const Bindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum:
      if (sign_is_determined(node, bindings)) return true;
      if (!log10_magnitude(node, bindings)) return false;
      for (const ExprNode& t : node.children) {
        if (!is_reliable(t, bindings)) return false;
      }
      return true;
    case ExprKind::Product:
      for (const ExprNode& f : node.children) {
        if (!is_reliable(f, bindings)) return false;
      }
      return true;
    case ExprKind::Power: {
      // The exponent's error scales the base's decimal order: it must move the result by
      // at most half an order, or a negligible part of the result's own order.
      auto c = eval_with_error(node.exponent(), bindings);
      if (!c || c->value.im != 0 || !std::isfinite(c->value.re)) return false;
      const double m = log10_magnitude(node.base(), bindings).value_or(0.0);
      return std::isfinite(c->error) && is_reliable(node.base(), bindings) &&
             c->error * std::fabs(m) <= std::fmax(1e-9 * std::fabs(c->value.re * m), 0.5);
    }
    case ExprKind::Call:
      if (node.func == ExprFunc::Exp) {
        if (node.children.empty()) return false;
        auto a = eval_with_error(node.children[0], bindings);
        if (!a || !std::isfinite(a->value.re) || !std::isfinite(a->error) || a->value.im != 0) {
          return false;
        }
        return a->error / kLn10 <= std::fmax(1e-9 * std::fabs(a->value.re / kLn10), 0.5);
      }
      return sign_is_determined(node, bindings);
    default: return sign_is_determined(node, bindings);
  }
}

std::optional<double> log10_of_value(const ExprNode& node, const Bindings& bindings) {
  auto v = eval_expr(node, bindings);
  if (!v || !is_finite(*v)) return std::nullopt;
  const double r = complex_abs(*v);
  if (r == 0) return -kInf;
  // Finite parts whose modulus overflows: halve them (exactly) and add log10 2 back.
  if (std::isinf(r)) {
    return log10_positive(complex_abs({v->re / 2, v->im / 2})) + (kLog10TwoHi + kLog10TwoLo);
  }
  return log10_positive(r);
}

std::optional<double> log10_magnitude(const ExprNode& node, const Bindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum: return sum_magnitude(node, bindings);
    case ExprKind::Product: {
      double total = 0.0;
      for (const ExprNode& f : node.children) {
        auto m = log10_magnitude(f, bindings);
        if (!m) return std::nullopt;
        total += *m;
      }
      return no_nan(total);
    }
    case ExprKind::Power: {
      auto c = real_exponent(node.exponent(), bindings);
      if (!c) return std::nullopt;
      auto m = log10_magnitude(node.base(), bindings);
      if (!m) return std::nullopt;
      return no_nan(*c * *m);
    }
    case ExprKind::Call:
      if (node.func == ExprFunc::Exp) {
        if (node.children.empty()) return std::nullopt;
        auto x = real_exponent(node.children[0], bindings);
        if (!x) return std::nullopt;
        return *x / kLn10;
      }
      return log10_of_value(node, bindings);
    default: return log10_of_value(node, bindings);
  }
}

std::optional<int> sign_of(const ExprNode& node, const Bindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum: {
      if (auto s = sign_of_finite(node, bindings)) return s;
      // Beyond the double range: the sign of the term that sets the magnitude.
      auto m = log10_magnitude(node, bindings);
      if (!m) return std::nullopt;
      for (const ExprNode& t : node.children) {
        if (log10_magnitude(t, bindings) == m) return sign_of(t, bindings);
      }
      return std::nullopt;
    }
    case ExprKind::Product: {
      int sign = 1;
      for (const ExprNode& f : node.children) {
        auto s = sign_of(f, bindings);
        if (!s) return std::nullopt;
        sign *= *s;
      }
      return sign;
    }
    case ExprKind::Power: {
      auto base = sign_of(node.base(), bindings);
      if (!base) return std::nullopt;
      if (*base > 0) return 1;
      // A negative base: the sign follows the parity of a whole exponent; an infinite
      // exponent counts as odd.
      auto c = eval_expr(node.exponent(), bindings);
      if (!c || c->im != 0 || c->re != trunc_f64(c->re)) return std::nullopt;
      return std::fmod(c->re, 2.0) == 0 ? 1 : -1;
    }
    case ExprKind::Call:
      if (node.func == ExprFunc::Exp) return 1;
      return sign_of_finite(node, bindings);
    default: return sign_of_finite(node, bindings);
  }
}

bool contains_log1p(const ExprNode& node) {
  if (node.kind == ExprKind::Call && node.func == ExprFunc::Log1p) return true;
  for (const ExprNode& child : node.children) {
    if (contains_log1p(child)) return true;
  }
  return false;
}

}  // namespace zu
