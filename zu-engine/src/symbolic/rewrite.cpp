// Substitution, derivative and expansion of canonical expressions.
#include "symbolic/rewrite.h"

#include <algorithm>

#include "symbolic/canonical.h"

namespace zu {

namespace {

template <class F>
std::vector<Expr> map_items(std::span<const Expr> items, F f) {
  std::vector<Expr> out;
  out.reserve(items.size());
  for (const Expr& x : items) out.push_back(f(x));
  return out;
}

Expr num(std::int64_t n) { return Expr::integer(n); }
Expr rational(std::int64_t n, std::uint64_t d) { return Expr::number(rational_from_ints(n, d)); }

// f'(a) of a named function.
Expr func_derivative(FuncId f, const Expr& a) {
  auto call = [&](FuncId id) { return expr_func(id, a); };
  auto square = [](Expr x) { return expr_pow(std::move(x), num(2)); };
  auto one_minus_a2 = [&] { return expr_sub(num(1), square(a)); };
  switch (f) {
    case FuncId::Sin: return call(FuncId::Cos);
    case FuncId::Cos: return expr_neg(call(FuncId::Sin));
    case FuncId::Tan: return expr_add(num(1), square(call(FuncId::Tan)));
    case FuncId::Sec: return expr_mul(call(FuncId::Sec), call(FuncId::Tan));
    case FuncId::Csc: return expr_neg(expr_mul(call(FuncId::Cot), call(FuncId::Csc)));
    case FuncId::Cot: return expr_neg(expr_add(num(1), square(call(FuncId::Cot))));
    case FuncId::Asin: return expr_pow(one_minus_a2(), rational(-1, 2));
    case FuncId::Acos: return expr_neg(expr_pow(one_minus_a2(), rational(-1, 2)));
    case FuncId::Atan: return expr_pow(expr_add(num(1), square(a)), num(-1));
    case FuncId::Sinh: return call(FuncId::Cosh);
    case FuncId::Cosh: return call(FuncId::Sinh);
    case FuncId::Tanh: return expr_sub(num(1), square(call(FuncId::Tanh)));
    case FuncId::Exp: return call(FuncId::Exp);
    case FuncId::Log: return expr_pow(a, num(-1));
    // d/da Abs(a) is written a/Abs(a), undefined at a = 0 as the power -1 makes it.
    case FuncId::Abs: return expr_mul(a, expr_pow(call(FuncId::Abs), num(-1)));
  }
  return num(0);
}

// The terms of a sum, or the expression alone.
std::span<const Expr> terms_of(const Expr& x) {
  // The one-element span points at x, so x must outlive the returned span.
  return x.is_add() ? x.args() : std::span<const Expr>(&x, 1);
}

}  // namespace

Expr expr_subs(const Expr& e, const SubsList& subs) {
  switch (e.kind()) {
    case Expr::Kind::Symbol: {
      auto hit = std::find_if(subs.begin(), subs.end(),
                              [&](const SubsEntry& s) { return s.name == e.name(); });
      // find_if takes the first entry with the name. The replacement is returned without being
      // walked again, which keeps substitution simultaneous.
      return hit == subs.end() ? e : hit->replacement;
    }
    case Expr::Kind::Add:
      return expr_sum(map_items(e.args(), [&](const Expr& t) { return expr_subs(t, subs); }));
    case Expr::Kind::Mul:
      return expr_product(map_items(e.args(), [&](const Expr& f) { return expr_subs(f, subs); }));
    case Expr::Kind::Pow: return expr_pow(expr_subs(e.base(), subs), expr_subs(e.exponent(), subs));
    case Expr::Kind::Func: return expr_func(e.func(), expr_subs(e.arg(), subs));
    // Numbers, pi, E, zoo and nan contain no symbols and come back unchanged.
    default: return e;
  }
}

Expr expr_diff(const Expr& e, std::string_view name) {
  switch (e.kind()) {
    // Any symbol other than `name` is a constant for this derivative.
    case Expr::Kind::Symbol: return num(e.name() == name ? 1 : 0);
    case Expr::Kind::Number:
    case Expr::Kind::Pi:
    case Expr::Kind::E: return num(0);
    case Expr::Kind::ComplexInfinity:
    case Expr::Kind::NaN: return Expr::nan();
    case Expr::Kind::Add:
      return expr_sum(map_items(e.args(), [&](const Expr& t) { return expr_diff(t, name); }));
    // Product rule: for each factor j, the other factors times the derivative of j. Factors with a
    // zero derivative add no term, so d/dx of 3*x*y yields the single term 3*y*1.
    case Expr::Kind::Mul: {
      std::span<const Expr> f = e.args();
      std::vector<Expr> terms;
      for (std::size_t j = 0; j < f.size(); ++j) {
        Expr d = expr_diff(f[j], name);
        if (expr_is_zero(d)) continue;
        std::vector<Expr> product;
        product.reserve(f.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
          if (i != j) product.push_back(f[i]);
        }
        product.push_back(std::move(d));
        terms.push_back(expr_product(std::move(product)));
      }
      return expr_sum(std::move(terms));
    }
    case Expr::Kind::Pow: {
      const Expr& b = e.base();
      const Expr& x = e.exponent();
      Expr db = expr_diff(b, name);
      Expr dx = expr_diff(x, name);
      // An exponent that depends on `name` needs the general formula. For x**x it gives x**x *
      // (log(x) + x*1/x).
      if (!expr_is_zero(dx)) {
        // b**x * (x' * log(b) + x * b' / b)
        Expr inner = expr_add(expr_mul(std::move(dx), expr_func(FuncId::Log, b)),
                              expr_div(expr_mul(x, std::move(db)), b));
        return expr_mul(e, std::move(inner));
      }
      // x * b**(x - 1) * b'
      return expr_product({x, expr_pow(b, expr_add(x, num(-1))), std::move(db)});
    }
    case Expr::Kind::Func: {
      Expr da = expr_diff(e.arg(), name);
      // An argument free of `name` gives 0 at once, skipping func_derivative.
      if (expr_is_zero(da)) return num(0);
      return expr_mul(func_derivative(e.func(), e.arg()), std::move(da));
    }
  }
  return num(0);
}

// Each of the n*m cross terms goes through expr_mul, and expr_sum collects like terms. (x + 1)*(x
// - 1) yields x**2 - x + x - 1, summed by expr_sum.
Expr expand_product(const Expr& a, const Expr& b) {
  std::vector<Expr> terms;
  for (const Expr& ta : terms_of(a)) {
    for (const Expr& tb : terms_of(b)) terms.push_back(expr_mul(ta, tb));
  }
  return expr_sum(std::move(terms));
}

Expr expr_expand(const Expr& e) {
  switch (e.kind()) {
    case Expr::Kind::Add:
      return expr_sum(map_items(e.args(), [](const Expr& t) { return expr_expand(t); }));
    case Expr::Kind::Mul: {
      Expr acc = num(1);
      // Starting from 1, each expanded factor is distributed into the running product.
      for (const Expr& f : e.args()) acc = expand_product(acc, expr_expand(f));
      return acc;
    }
    case Expr::Kind::Pow: {
      Expr b = expr_expand(e.base());
      const Expr& x = e.exponent();
      if (b.is_add() && x.is_number() && x.number_value().is_integer()) {
        const std::optional<std::int64_t> n = x.number_value().num().to_i64();
        // Only exponents 1..kMaxExpandExponent are multiplied out; (x+1)**2 takes two steps from
        // 1. Negative and larger exponents stay powers.
        if (n && *n >= 1 && *n <= kMaxExpandExponent) {
          Expr acc = num(1);
          for (std::int64_t i = 0; i < *n; ++i) acc = expand_product(acc, b);
          return acc;
        }
      }
      // An unexpanded power still gets its expanded base.
      return expr_pow(std::move(b), x);
    }
    case Expr::Kind::Func: return expr_func(e.func(), expr_expand(e.arg()));
    default: return e;
  }
}

bool expr_is_undefined(const Expr& e) {
  switch (e.kind()) {
    case Expr::Kind::ComplexInfinity:
    case Expr::Kind::NaN: return true;
    case Expr::Kind::Add:
    case Expr::Kind::Mul: return std::any_of(e.args().begin(), e.args().end(), expr_is_undefined);
    case Expr::Kind::Pow: return expr_is_undefined(e.base()) || expr_is_undefined(e.exponent());
    case Expr::Kind::Func: return expr_is_undefined(e.arg());
    default: return false;
  }
}

}  // namespace zu
