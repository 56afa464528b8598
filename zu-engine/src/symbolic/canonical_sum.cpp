// Canonical sums and products: like terms collected through a TermMap, equal bases merged
// through a BaseMap, numbers folded, complex infinity and nan absorbing.
#include <algorithm>

#include "symbolic/canonical.h"

namespace zu {

namespace {

// One level of flattening: the items of a nested node of `kind` take its place, in order.
std::vector<Expr> flatten(std::vector<Expr> items, Expr::Kind kind) {
  // The fast path hands the vector back untouched when no item has the kind. Only one level is
  // opened, because canonical Add terms are never Adds and canonical Mul factors are never Muls,
  // so the items spliced in need no second pass.
  if (std::none_of(items.begin(), items.end(), [&](const Expr& x) { return x.is(kind); })) {
    return items;
  }
  std::vector<Expr> out;
  out.reserve(items.size());
  for (Expr& x : items) {
    if (x.is(kind)) out.insert(out.end(), x.args().begin(), x.args().end());
    else out.push_back(std::move(x));
  }
  return out;
}

std::vector<Expr> two(Expr a, Expr b) {
  std::vector<Expr> out;
  out.reserve(2);
  out.push_back(std::move(a));
  out.push_back(std::move(b));
  return out;
}

void sort_stable(std::vector<Expr>& items) {
  std::stable_sort(items.begin(), items.end(), ExprLess{});
}

// c * t for every term t of the sum s, in its order, summed again.
Expr distribute(const Rational& c, const Expr& s) {
  std::vector<Expr> terms;
  terms.reserve(s.args().size());
  // Each term goes through expr_product, so c meets a term's own number: 2 over (3*x + 1) gives
  // 6*x and 2, which expr_sum then collects and sorts again.
  for (const Expr& t : s.args()) terms.push_back(expr_product({Expr::number(c), t}));
  return expr_sum(std::move(terms));
}

}  // namespace

CoefficientSplit split_coefficient(const Expr& t) {
  if (t.is_number()) return {t.number_value(), Expr::integer(1)};
  // A Mul whose first factor is not a Number has coefficient 1 and is its own rest, which lets x*y
  // and 3*x*y fall under the same key.
  if (t.is_mul() && t.args().front().is_number()) {
    std::span<const Expr> f = t.args();
    if (f.size() == 2) return {f[0].number_value(), f[1]};
    // With three or more factors the rest is rebuilt raw in the same order: 3*x*y gives (3, x*y),
    // the same rest that the term x*y gives, so the two collect.
    return {f[0].number_value(), Expr::raw_mul(std::vector<Expr>(f.begin() + 1, f.end()))};
  }
  return {Rational(1), t};
}

Expr make_term(const Rational& c, const Expr& r) {
  if (c.is_zero()) return Expr::integer(0);
  if (expr_is_one(r)) return Expr::number(c);
  if (c.is_one()) return r;
  // The coefficient is spread over a sum, so 2 and x + 1 give 2 + 2*x and never a Mul that holds
  // an Add.
  if (r.is_add()) return distribute(c, r);
  std::vector<Expr> factors;
  factors.push_back(Expr::number(c));
  if (r.is_mul()) factors.insert(factors.end(), r.args().begin(), r.args().end());
  else factors.push_back(r);
  // The factors are not sorted again, so the result is only canonical when r was already sorted.
  return Expr::raw_mul(std::move(factors));
}

Expr expr_sum(std::vector<Expr> terms) {
  terms = flatten(std::move(terms), Expr::Kind::Add);

  // nan absorbs at once. Otherwise one zoo makes the sum zoo, and two or more make it nan, since
  // zoo + zoo has no defined value.
  std::size_t infinities = 0;
  for (const Expr& t : terms) {
    if (t.is_nan()) return Expr::nan();
    if (t.is_zoo()) ++infinities;
  }
  if (infinities >= 2) return Expr::nan();
  if (infinities == 1) return Expr::zoo();

  Rational constant;
  TermMap like;
  // Numbers fold into one constant. Every other term is keyed by its rest, so 2*x and 3*x meet
  // under x with coefficient 5.
  for (const Expr& t : terms) {
    if (t.is_number()) {
      constant = constant + t.number_value();
      continue;
    }
    CoefficientSplit s = split_coefficient(t);
    // The first term with a given rest inserts it; later ones only add their coefficient.
    auto [at, fresh] = like.try_emplace(std::move(s.rest), s.coefficient);
    if (!fresh) at->second = at->second + s.coefficient;
  }

  std::vector<Expr> out;
  out.reserve(like.size() + 1);
  if (!constant.is_zero()) out.push_back(Expr::number(std::move(constant)));
  for (const auto& [rest, c] : like) {
    // Coefficients that cancel drop the term, so x - x leaves nothing and the sum is 0.
    if (!c.is_zero()) out.push_back(make_term(c, rest));
  }
  if (out.empty()) return Expr::integer(0);
  if (out.size() == 1) return std::move(out.front());
  // The Number sorts first because the Number kind ranks lowest in expr_cmp.
  sort_stable(out);
  return Expr::raw_add(std::move(out));
}

Expr expr_product(std::vector<Expr> factors) {
  factors = flatten(std::move(factors), Expr::Kind::Mul);

  // nan wins outright, and zoo times 0 is nan. This is checked before any folding, so zoo with a
  // zero factor never reaches expr_pow.
  bool zoo = false;
  bool zero = false;
  for (const Expr& f : factors) {
    if (f.is_nan()) return Expr::nan();
    zoo = zoo || f.is_zoo();
    zero = zero || expr_is_zero(f);
  }
  if (zoo) return zero ? Expr::nan() : Expr::zoo();
  if (zero) return Expr::integer(0);

  Rational k(1);
  BaseMap bases;
  for (Expr& f : factors) {
    if (f.is_number()) {
      rational_mul(k, f.number_value());
    } else if (f.is_func(FuncId::Exp)) {
      bases[Expr::e()].push_back(f.arg());
    } else if (f.is_pow()) {
      bases[f.base()].push_back(f.exponent());
    } else {
      // A plain factor counts as exponent 1, so x*x collects [1, 1] and becomes x**2.
      bases[std::move(f)].push_back(Expr::integer(1));
    }
  }

  std::vector<Expr> out;
  out.reserve(bases.size());
  for (auto& [base, exponents] : bases) {
    // Each base is raised to its summed exponents and re-simplified. A Number result folds into k,
    // as 2**(1/2)*2**(1/2) gives 2. A Mul result has its number folded and its other factors kept,
    // as 8**(1/2) gives 2 and 2**(1/2).
    Expr p = expr_pow(base, expr_sum(std::move(exponents)));
    if (p.is_number()) {
      rational_mul(k, p.number_value());
    } else if (p.is_mul()) {
      for (const Expr& f : p.args()) {
        if (f.is_number()) rational_mul(k, f.number_value());
        else out.push_back(f);
      }
    } else if (p.is_zoo()) {
      return Expr::zoo();
    } else {
      out.push_back(std::move(p));
    }
  }

  // A folded power value of 0 leaves k zero, and then the whole product is 0.
  if (k.is_zero()) return Expr::integer(0);
  sort_stable(out);
  if (out.empty()) return Expr::number(std::move(k));
  if (out.size() == 1 && k.is_one()) return std::move(out.front());
  // One sum with a coefficient is distributed like make_term does: 2*(x + 1) becomes 2 + 2*x.
  if (out.size() == 1 && out.front().is_add()) return distribute(k, out.front());
  if (!k.is_one()) out.insert(out.begin(), Expr::number(std::move(k)));
  return Expr::raw_mul(std::move(out));
}

Expr expr_mul(Expr a, Expr b) { return expr_product(two(std::move(a), std::move(b))); }

Expr expr_add(Expr a, Expr b) { return expr_sum(two(std::move(a), std::move(b))); }

Expr expr_neg(Expr x) { return expr_mul(Expr::integer(-1), std::move(x)); }

Expr expr_sub(Expr a, Expr b) { return expr_add(std::move(a), expr_neg(std::move(b))); }

}  // namespace zu
