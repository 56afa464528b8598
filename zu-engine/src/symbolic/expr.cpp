// The minimal expression the runtime's values need: numbers, symbols and printed compounds.
#include "symbolic/expr.h"

#include <cmath>

#include "runtime/convert.h"

namespace zu {

Expr Expr::number(Rational q) {
  Expr e;
  e.kind_ = Kind::Number;
  e.number_ = std::move(q);
  return e;
}

Expr Expr::symbol(std::string name) {
  Expr e;
  e.kind_ = Kind::Symbol;
  e.text_ = std::move(name);
  return e;
}

Expr Expr::compound(std::string text) {
  Expr e;
  e.kind_ = Kind::Compound;
  e.text_ = std::move(text);
  return e;
}

bool expr_eq(const Expr& a, const Expr& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is_number()) return rational_cmp(a.number_value(), b.number_value()) == 0;
  return a.name() == b.name();
}

std::string expr_to_string(const Expr& e) {
  return e.is_number() ? e.number_value().to_string() : e.name();
}

ExprFloat expr_eval_float(const Expr& e, const SymbolLookup& lookup) {
  switch (e.kind()) {
    case Expr::Kind::Number: {
      auto d = e.number_value().to_double();
      if (!d || !std::isfinite(*d)) return ExprFloat::fail(ExprFloat::NotFinite);
      return ExprFloat::of(*d);
    }
    case Expr::Kind::Symbol: {
      auto d = lookup(e.name());
      if (!d || !std::isfinite(*d)) return ExprFloat::fail(ExprFloat::NotFinite);
      return ExprFloat::of(*d);
    }
    case Expr::Kind::Compound: break;
  }
  return ExprFloat::fail(ExprFloat::NotFinite);
}

}  // namespace zu
