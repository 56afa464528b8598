// Expression trees: construction, the JSON reader, the complex kernels, Lambert W and eval_expr.
#include "engine/expr.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/float_literal.h"
#include "json/value.h"
#include "runtime/kernels.h"
#include "runtime/messages.h"
#include "runtime/portable_math.h"

namespace zu {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// π/2, used by complex_acos.
constexpr double kHalfPi = 1.5707963267948966;

// Indexed by the numeric value of ExprFunc, so the order must match the enumerators. Both Lambert
// entries read "LambertW". func_from_name returns the first match, so reading a name never yields
// the lower branch; read_call chooses that branch.
constexpr std::array<std::string_view, kExprFuncCount> kFuncNames = {
    "sin",  "cos",   "tan", "asin", "acos", "atan", "exp",      "expm1",
    "log",  "log1p", "Abs", "sinh", "cosh", "tanh", "LambertW", "LambertW",
};

// ---------------------------------------------------------------------------------------------
// Number texts

// A JSON value that is a number whose text reads as a finite double.
std::optional<double> finite_number(const JsonValue& v) {
  // Only JSON numbers count. A string "1" or a text beyond the double range gives none.
  if (!v.is_number()) return std::nullopt;
  // A JSON number text is also a float literal; beyond the double range it reads as an infinity.
  auto d = parse_py_float(v.number_text());
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

// A number in plain decimal notation: 1, 0.5, -2.
std::string plain_decimal(double d) {
  // Fixed notation of the largest finite double is 309 digits plus a sign, so 400 bytes holds any
  // finite value. Shortest round-trip fixed form gives "-2" for -2.0 and "0.5" for 0.5.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::optional<ExprFunc> func_from_name(std::string_view name) {
  // Names run from 3 bytes ("sin", "Abs") to 8 ("LambertW"), so other lengths are rejected before
  // the scan. Matching is case-sensitive, so "abs" is rejected.
  if (name.size() < 3 || name.size() > 8) return std::nullopt;
  for (int i = 0; i < kExprFuncCount; ++i) {
    if (kFuncNames[i] == name) return static_cast<ExprFunc>(i);
  }
  return std::nullopt;
}

// The first two elements of a "q" or "c" array, each read as a finite number or else replaced.
std::optional<std::array<double, 2>> read_pair(const JsonValue& v, double fallback0,
                                               double fallback1) {
  // Elements past the second are ignored. A non-number or non-finite element takes its fallback,
  // for example {"q": [3, "x"]} reads as 3/1.
  const JsonArray& items = v.items();
  if (items.size() < 2) return std::nullopt;
  return std::array<double, 2>{finite_number(items[0]).value_or(fallback0),
                               finite_number(items[1]).value_or(fallback1)};
}

// The function of an "f"/"a" node; for LambertW the branch is read from the arguments.
OrMessage<ExprNode> read_call(const JsonValue& fv, const JsonValue& av) {
  if (!fv.is_string()) return Failure{msg(Msg::ExprUnsupportedFunction, "")};
  auto func = func_from_name(fv.as_string());
  if (!func) return Failure{msg(Msg::ExprUnsupportedFunction, fv.as_string())};
  if (*func == ExprFunc::LambertW) {
    // LambertW takes one or two arguments. The second must be {"n": branch}, where -1 selects the
    // lower branch, 0 keeps the principal branch, and any other value, for example 2, is refused
    // with the text "2".
    if (!av.is_array() || av.items().empty() || av.items().size() > 2) {
      return Failure{msg(Msg::ExprBadLambertWArgs)};
    }
    if (av.items().size() == 2) {
      const JsonValue& branch_node = av.items()[1];
      const JsonValue* n = branch_node.is_object() ? branch_node.member("n") : nullptr;
      auto branch = n ? finite_number(*n) : std::nullopt;
      if (!branch) return Failure{msg(Msg::ExprBadLambertWBranch)};
      if (*branch == -1.0) {
        func = ExprFunc::LambertWLower;
      } else if (*branch != 0.0) {
        return Failure{msg(Msg::ExprUnsupportedLambertWBranch, plain_decimal(*branch))};
      }
    }
  }
  // Every argument is read as a node, the branch object included (it reads as a Number).
  // Evaluation uses only the first child.
  auto args = ZU_TRY_MSG(read_expr_array(av));
  return ExprNode::call(*func, std::move(args));
}

}  // namespace

// LambertWLower also prints as "LambertW".
std::string_view expr_func_name(ExprFunc f) { return kFuncNames[static_cast<int>(f)]; }

// ---------------------------------------------------------------------------------------------
// Construction

namespace {

ExprNode make_node(ExprKind kind, double x, double y, std::vector<ExprNode> children) {
  ExprNode n;
  n.kind = kind;
  n.x = x;
  n.y = y;
  n.children = std::move(children);
  return n;
}

}  // namespace

ExprNode ExprNode::number(double v) { return make_node(ExprKind::Number, v, 0, {}); }
ExprNode ExprNode::ratio(double num, double den) { return make_node(ExprKind::Ratio, num, den, {}); }
ExprNode ExprNode::complex(double re, double im) { return make_node(ExprKind::Complex, re, im, {}); }
ExprNode ExprNode::symbol(std::string name) {
  ExprNode n = make_node(ExprKind::Symbol, 0, 0, {});
  n.name = std::move(name);
  return n;
}
ExprNode ExprNode::sum(std::vector<ExprNode> terms) {
  return make_node(ExprKind::Sum, 0, 0, std::move(terms));
}
ExprNode ExprNode::product(std::vector<ExprNode> factors) {
  return make_node(ExprKind::Product, 0, 0, std::move(factors));
}
// The children are stored in the order base, exponent.
ExprNode ExprNode::power(ExprNode base, ExprNode exponent) {
  std::vector<ExprNode> pair;
  pair.reserve(2);
  pair.push_back(std::move(base));
  pair.push_back(std::move(exponent));
  return make_node(ExprKind::Power, 0, 0, std::move(pair));
}
ExprNode ExprNode::call(ExprFunc f, std::vector<ExprNode> args) {
  ExprNode n = make_node(ExprKind::Call, 0, 0, std::move(args));
  n.func = f;
  return n;
}

// A name bound earlier gets its value replaced.
void bindings_insert(Bindings& b, std::string_view name, double value) {
  b.insert_or_assign(std::string(name), value);
}

// ---------------------------------------------------------------------------------------------
// Reading

OrMessage<ExprNode> read_expr_node(const JsonValue& v) {
  // Keys are tried in the order n, k, q, c, s, +, *, ^ and then f with a, so an object holding
  // both "n" and "s" is a number. "k" and "q" of the wrong type fall through to later keys, while
  // "n", "c" and "s" of the wrong type fail.
  if (!v.is_object()) return Failure{msg(Msg::ExprNotObject)};
  // Where a key appears twice the last member counts, as in most JSON readers.
  if (const JsonValue* n = v.member("n")) {
    auto d = finite_number(*n);
    if (!d) return Failure{msg(Msg::ExprBadNumber)};
    return ExprNode::number(*d);
  }
  if (const JsonValue* k = v.member("k"); k && k->is_string()) {
    const std::string& name = k->as_string();
    if (name == "e") return ExprNode::number(2.718281828459045);
    if (name == "pi") return ExprNode::number(3.141592653589793);
    return Failure{msg(Msg::ExprUnknownConstant, name)};
  }
  if (const JsonValue* q = v.member("q"); q && q->is_array()) {
    // A ratio's missing parts fall back to 0 over 1, so a bad denominator becomes 1.
    auto pair = read_pair(*q, 0.0, 1.0);
    if (!pair) return Failure{msg(Msg::ExprBadRatio)};
    return ExprNode::ratio((*pair)[0], (*pair)[1]);
  }
  if (const JsonValue* c = v.member("c")) {
    auto pair = c->is_array() ? read_pair(*c, 0.0, 0.0) : std::nullopt;
    if (!pair) return Failure{msg(Msg::ExprBadComplex)};
    return ExprNode::complex((*pair)[0], (*pair)[1]);
  }
  if (const JsonValue* s = v.member("s")) {
    if (!s->is_string()) return Failure{msg(Msg::ExprBadSymbol)};
    return ExprNode::symbol(s->as_string());
  }
  if (const JsonValue* terms = v.member("+")) {
    return ExprNode::sum(ZU_TRY_MSG(read_expr_array(*terms)));
  }
  if (const JsonValue* factors = v.member("*")) {
    return ExprNode::product(ZU_TRY_MSG(read_expr_array(*factors)));
  }
  // Only the last two items are used, with the last one as the exponent. For example, [a, b, c]
  // reads as b^c.
  if (const JsonValue* p = v.member("^")) {
    auto nodes = ZU_TRY_MSG(read_expr_array(*p));
    if (nodes.size() < 2) return Failure{msg(Msg::ExprBadPower)};
    ExprNode exponent = std::move(nodes.back());
    nodes.pop_back();
    return ExprNode::power(std::move(nodes.back()), std::move(exponent));
  }
  const JsonValue* f = v.member("f");
  const JsonValue* a = v.member("a");
  if (f && a) return read_call(*f, *a);
  return Failure{msg(Msg::ExprUnknownNode)};
}

OrMessage<std::vector<ExprNode>> read_expr_array(const JsonValue& v) {
  if (!v.is_array()) return Failure{msg(Msg::ExprBadList)};
  return read_expr_items(v.items());
}

// The first item that fails stops the read, and its message is returned.
OrMessage<std::vector<ExprNode>> read_expr_items(std::span<const JsonValue> items) {
  std::vector<ExprNode> nodes;
  nodes.reserve(items.size());
  for (const JsonValue& item : items) nodes.push_back(ZU_TRY_MSG(read_expr_node(item)));
  return nodes;
}

// ---------------------------------------------------------------------------------------------
// Complex kernels

ComplexPair complex_mul(ComplexPair a, ComplexPair b) {
  // The all-real shortcut keeps infinities from making NaN. For example, (inf, 0)·(2, 0) is (inf,
  // 0), whereas the general formula's imaginary part would be inf·0 + 0·2 = NaN.
  if (a.im == 0 && b.im == 0) return {a.re * b.re, 0.0};
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// With the sign bits cleared, unsigned comparison of the bit patterns orders the magnitudes, so
// the swap leaves |x| ≥ |y|.
double complex_abs(ComplexPair z) {
  // Sum of exact squares (Dekker's split), scaled away from overflow and underflow.
  std::uint64_t ux = std::bit_cast<std::uint64_t>(z.re) & ~(std::uint64_t{1} << 63);
  std::uint64_t uy = std::bit_cast<std::uint64_t>(z.im) & ~(std::uint64_t{1} << 63);
  if (ux < uy) std::swap(ux, uy);  // |x| >= |y|, NaNs above infinities
  // These are the biased exponent fields, where 0x7ff marks an infinity or a NaN.
  const int ex = static_cast<int>(ux >> 52);
  const int ey = static_cast<int>(uy >> 52);
  double x = std::bit_cast<double>(ux);
  double y = std::bit_cast<double>(uy);
  if (ey == 0x7ff) return y;              // the smaller is inf or NaN: then both are, y is inf
  if (ex == 0x7ff || uy == 0) return x;   // x inf or NaN, or y zero
  // When the exponents differ by more than 64, y² lies far below the rounding of x², so the sum
  // stands in for the root.
  if (ex - ey > 64) return x + y;
  double scale = 1.0;
  // An exponent above bias + 510 means |x| ≥ 2^511, whose square could overflow. One below bias −
  // 450 means y² could underflow. Scaling by 2^±700 is exact and is undone by `scale`.
  if (ex > 0x3ff + 510) {
    scale = 0x1p700;
    x *= 0x1p-700;
    y *= 0x1p-700;
  } else if (ey < 0x3ff - 450) {
    scale = 0x1p-700;
    x *= 0x1p700;
    y *= 0x1p700;
  }
  // Dekker's split: vh keeps the upper half of the significand and vl the rest, so hi + lo equals
  // v² exactly.
  auto square = [](double v, double& hi, double& lo) {
    const double split = 134217729.0;  // 2^27 + 1
    const double c = v * split;
    const double vh = v - c + c;
    const double vl = v - vh;
    hi = v * v;
    lo = vh * vh - hi + 2 * vh * vl + vl * vl;
  };
  double hx, lx, hy, ly;
  square(x, hx, lx);
  square(y, hy, ly);
  // The low parts are added first, smallest to largest, before the square root.
  return scale * std::sqrt(ly + lx + hy + hx);
}

// The positive real shortcut keeps the imaginary part exactly 0. Otherwise the result is log|z| +
// i·atan2(im, re), so -1 gives (0, π).
ComplexPair complex_log(ComplexPair z) {
  if (z.re > 0 && z.im == 0) return {math_log(z.re), 0.0};
  return {math_log(complex_abs(z)), atan2_f64(z.im, z.re)};
}

// With z = (inf, 0), the general formula would give inf·sin 0 = NaN; the real shortcut gives (inf,
// 0).
ComplexPair complex_exp(ComplexPair z) {
  if (z.im == 0) return {math_exp(z.re), 0.0};
  const double m = math_exp(z.re);
  return {m * cos_f64(z.im), m * sin_f64(z.im)};
}

ComplexPair complex_sin(ComplexPair z) {
  if (z.im == 0) return {sin_f64(z.re), 0.0};
  return {sin_f64(z.re) * math_cosh(z.im), cos_f64(z.re) * math_sinh(z.im)};
}

ComplexPair complex_cos(ComplexPair z) {
  if (z.im == 0) return {cos_f64(z.re), 0.0};
  return {cos_f64(z.re) * math_cosh(z.im), -sin_f64(z.re) * math_sinh(z.im)};
}

namespace {

// log(sqrt(1 - z²) + i z), shared by asin and acos off the real interval [-1, 1].
ComplexPair asin_log(ComplexPair z) {
  const double a = z.re;
  const double b = z.im;
  const ComplexPair u = b == 0 ? ComplexPair{1 - a * a, 0.0}
                               : ComplexPair{1 - (a * a - b * b), -2 * a * b};
  const ComplexPair s = complex_pow(u, {0.5, 0.0});
  return complex_log({s.re - b, s.im + a});
}

}  // namespace

// asin z = −i·g, which is (g.im, −g.re).
ComplexPair complex_asin(ComplexPair z) {
  if (z.im == 0 && std::fabs(z.re) <= 1) return {asin_f64(z.re), 0.0};
  const ComplexPair g = asin_log(z);
  return {g.im, -g.re};
}

// acos z = π/2 − asin z, which is (π/2 − g.im, g.re).
ComplexPair complex_acos(ComplexPair z) {
  if (z.im == 0 && std::fabs(z.re) <= 1) return {acos_f64(z.re), 0.0};
  const ComplexPair g = asin_log(z);
  return {kHalfPi - g.im, g.re};
}

// Real bases with real exponents stay real when the base is positive or the exponent is whole, so
// (-8)^3 = -512. Negative bases with fractional exponents go through the log. For example,
// (-4)^0.5 has L = (log 4, π), r = log 2 and t = π/2, giving about (1.2e-16, 2).
ComplexPair complex_pow(ComplexPair z, ComplexPair w) {
  const double a = z.re, b = z.im, c = w.re, d = w.im;
  if (b == 0 && d == 0) {
    if (a > 0 || c == trunc_f64(c)) return {math_pow(a, c), 0.0};
    // Zero to a real fractional power gives 0 for a positive exponent, otherwise inf.
    if (a == 0) return c > 0 ? ComplexPair{0.0, 0.0} : ComplexPair{kInf, 0.0};
  } else if (b == 0 && a == 0) {
    // d != 0 here: zero to a complex power.
    return c > 0 ? ComplexPair{0.0, 0.0} : ComplexPair{kNaN, 0.0};
  }
  const ComplexPair L = complex_log(z);
  // The result stays exactly real when the exponent is real and log z came out real. The t == 0
  // check does the same when the angle cancels.
  if (d == 0 && L.im == 0) return {math_exp(c * L.re), 0.0};
  const double r = c * L.re - d * L.im;
  const double t = c * L.im + d * L.re;
  const double m = math_exp(r);
  if (t == 0) return {m, 0.0};
  return {m * cos_f64(t), m * sin_f64(t)};
}

// ---------------------------------------------------------------------------------------------
// Lambert W: series at the branch point -1/e, otherwise asymptotic start, then Halley steps.

OrMessage<double> lambert_w(double x, bool lower) {
  // t = 1 + e·x is 0 at the branch point x = −1/e. The trailing part of e keeps t accurate there.
  if (std::isnan(x)) return Failure{msg(Msg::ExprLambertWNaN)};
  // t = 1 + e x, with e split into a leading and a trailing part.
  const double t = (2.718281828459045 * x + 1) + 1.4456468917292502e-16 * x;
  if (t < 0) {
    // A t below 0 by at most 2^-49 is taken as the branch point, where both branches give -1.
    if (t >= -0x1p-49) return -1.0;
    return Failure{msg(Msg::ExprLambertWBelow)};
  }
  // The lower branch covers only −1/e ≤ x < 0.
  if (lower && x >= 0) return Failure{msg(Msg::ExprLambertWLowerDomain)};
  if (x == 0) return 0.0;
  if (x == kInf) return kInf;

  // p = ±√(2t) is the series variable at the branch point, negative on the lower branch. Within
  // 0.001 of the branch point the series alone is returned, and up to 0.5 it is used to start the
  // iteration.
  double p = std::sqrt(2 * t);
  if (lower) p = -p;
  double w;
  if (std::fabs(p) < 0.5) {
    const double p2 = p * p;
    const double series =
        -1 + p - p2 / 3 + 0.1527777777777778 * (p2 * p) - 0.07962962962962963 * (p2 * p2);
    if (std::fabs(p) < 0.001) return series;
    w = series;
  } else if (!lower) {
    // Principal start: log(1 + x) below 3, otherwise L1 − L2 + L2/L1 with L1 = log x. For example,
    // x = 1 starts at log 2 ≈ 0.693 and converges to about 0.567143.
    if (x < 3) {
      w = math_log(1 + x);
    } else {
      const double l1 = math_log(x);
      const double l2 = math_log(l1);
      w = l1 - l2 + l2 / l1;
    }
  } else {
    const double l1 = math_log(-x);
    const double l2 = math_log(-l1);
    w = l1 - l2 + l2 / l1;
  }

  // Halley steps on f = w·e^w − x, at most 64 of them. The loop stops once a step is below 2^-50
  // of |w| + 1.
  for (int step = 0; step < 64; ++step) {
    const double e = math_exp(w);
    const double f = w * e - x;
    const double den = e * (w + 1) - (w + 2) * f / (2 * (w + 1));
    // At w = -1 the correction divides by zero, so a zero or non-finite denominator ends the loop.
    if (den == 0 || !std::isfinite(den)) break;
    const double delta = f / den;
    w -= delta;
    if ((std::fabs(w) + 1) * 0x1p-50 >= std::fabs(delta)) return w;
  }
  // Without convergence, the last w is still accepted when its residual is within 1e-13 of
  // max(|x|, 1e-300).
  if (std::isfinite(w) && std::fabs(w * math_exp(w) - x) <= std::fmax(std::fabs(x), 1e-300) * 1e-13) {
    return w;
  }
  return Failure{msg(Msg::ExprLambertWNoConvergence)};
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {

ComplexPair complex_tan(ComplexPair z) {
  const ComplexPair s = complex_sin(z);
  const ComplexPair c = complex_cos(z);
  const double norm = c.re * c.re + c.im * c.im;
  // s·conj(c) / |c|² gives the quotient s/c.
  return {(s.re * c.re + s.im * c.im) / norm, (s.im * c.re - s.re * c.im) / norm};
}

OrMessage<ComplexPair> eval_call(const ExprNode& node, const Bindings& bindings) {
  // Only the first child is evaluated, so the extra LambertW branch node is ignored.
  if (node.children.empty()) {
    return Failure{msg(Msg::ExprNoArgument, expr_func_name(node.func))};
  }
  const ExprNode& arg = node.children[0];
  // For example, log(10^400) gives 400·log 10 ≈ 921.03, whereas forming 10^400 first would give an
  // infinity.
  if (node.func == ExprFunc::Log && arg.kind == ExprKind::Power) {
    // log of a power without forming the power, so that log(10^400) does not overflow.
    const ComplexPair b = ZU_TRY_MSG(eval_expr(arg.base(), bindings));
    const ComplexPair c = ZU_TRY_MSG(eval_expr(arg.exponent(), bindings));
    if (b.re > 0 && b.im == 0 && c.im == 0) return ComplexPair{c.re * math_log(b.re), 0.0};
    return complex_log(complex_pow(b, c));
  }
  const ComplexPair z = ZU_TRY_MSG(eval_expr(arg, bindings));
  const double x = z.re;
  const double y = z.im;
  switch (node.func) {
    case ExprFunc::Sin: return complex_sin(z);
    case ExprFunc::Cos: return complex_cos(z);
    case ExprFunc::Tan: return complex_tan(z);
    case ExprFunc::Asin: return complex_asin(z);
    case ExprFunc::Acos: return complex_acos(z);
    // A complex argument to atan is refused rather than computed.
    case ExprFunc::Atan:
      if (y == 0) return ComplexPair{atan_f64(x), 0.0};
      return Failure{msg(Msg::ExprComplexAtan)};
    case ExprFunc::Exp: return complex_exp(z);
    case ExprFunc::Expm1:
      if (y == 0) return ComplexPair{math_expm1(x), 0.0};
      {
        const ComplexPair e = complex_exp(z);
        return ComplexPair{e.re - 1, e.im};
      }
    case ExprFunc::Log: return complex_log(z);
    case ExprFunc::Log1p:
      if (x > -1 && y == 0) return ComplexPair{log1p_f64(x), 0.0};
      return complex_log({1 + x, y});
    case ExprFunc::Abs: return ComplexPair{complex_abs(z), 0.0};
    // The hyperbolic functions use the real part x alone.
    case ExprFunc::Sinh: return ComplexPair{math_sinh(x), 0.0};
    case ExprFunc::Cosh: return ComplexPair{math_cosh(x), 0.0};
    case ExprFunc::Tanh: return ComplexPair{math_tanh(x), 0.0};
    case ExprFunc::LambertW:
    case ExprFunc::LambertWLower: {
      // An imaginary part up to 1e-12·max(|x|, 1) is taken as rounding noise and dropped.
      if (std::fabs(y) > 1e-12 * std::fmax(std::fabs(x), 1.0)) {
        return Failure{msg(Msg::ExprComplexLambertW)};
      }
      const double w = ZU_TRY_MSG(lambert_w(x, node.func == ExprFunc::LambertWLower));
      return ComplexPair{w, 0.0};
    }
  }
  return Failure{msg(Msg::ExprNoArgument, expr_func_name(node.func))};  // not reached
}

OrMessage<ComplexPair> eval_power(const ExprNode& node, const Bindings& bindings) {
  const ExprNode& e = node.exponent();
  // Only an exponent written exactly as a Ratio of ±1 over 3 takes this path. 8^(1/3) comes from
  // cbrt as 2, and 8^(-1/3) as 0.5. A base of 0 with −1/3 gives 1/0 = inf. A negative base such as
  // -8 takes the principal root, about (1, 1.732).
  if (e.kind == ExprKind::Ratio && e.y == 3 && (e.x == 1 || e.x == -1)) {
    // Cube roots of non-negative reals stay real; other bases take the principal root.
    const ComplexPair b = ZU_TRY_MSG(eval_expr(node.base(), bindings));
    if (b.im == 0 && b.re >= 0) {
      const double r = cbrt_f64(b.re);
      return ComplexPair{e.x == 1 ? r : 1 / r, 0.0};
    }
    return complex_pow(b, {e.x / 3, 0.0});
  }
  // The base is evaluated before the exponent, so the base's failure is the one reported.
  const ComplexPair b = ZU_TRY_MSG(eval_expr(node.base(), bindings));
  const ComplexPair c = ZU_TRY_MSG(eval_expr(e, bindings));
  return complex_pow(b, c);
}

}  // namespace

OrMessage<ComplexPair> eval_expr(const ExprNode& node, const Bindings& bindings) {
  switch (node.kind) {
    case ExprKind::Number: return ComplexPair{node.x, 0.0};
    // A Ratio is divided only here, so [1, 3] becomes 0.333…. A zero denominator gives inf or NaN
    // by IEEE division.
    case ExprKind::Ratio: return ComplexPair{node.x / node.y, 0.0};
    case ExprKind::Complex: return ComplexPair{node.x, node.y};
    case ExprKind::Symbol: {
      auto it = bindings.find(node.name);
      if (it == bindings.end()) return Failure{msg(Msg::ExprNoValue, node.name)};
      // Symbols are bound only to reals, so their imaginary part is 0.
      return ComplexPair{it->second, 0.0};
    }
    case ExprKind::Sum: {
      // An empty sum is 0 and an empty product is 1.
      ComplexPair acc{0.0, 0.0};
      for (const ExprNode& t : node.children) {
        const ComplexPair v = ZU_TRY_MSG(eval_expr(t, bindings));
        acc.re += v.re;
        acc.im += v.im;
      }
      return acc;
    }
    case ExprKind::Product: {
      ComplexPair acc{1.0, 0.0};
      for (const ExprNode& f : node.children) {
        acc = complex_mul(acc, ZU_TRY_MSG(eval_expr(f, bindings)));
      }
      return acc;
    }
    case ExprKind::Power: return eval_power(node, bindings);
    case ExprKind::Call: return eval_call(node, bindings);
  }
  // Every ExprKind is handled above, so this line is not reached.
  return ComplexPair{kNaN, 0.0};  // not reached
}

}  // namespace zu
