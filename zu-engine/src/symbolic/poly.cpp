// The expression of a polynomial, printed in descending powers of its generator.
#include "symbolic/poly.h"

namespace zu {

Expr poly_to_expr(const Poly& p) {
  std::string out;
  for (std::size_t k = p.coeffs.size(); k-- > 0;) {
    const Rational& c = p.coeffs[k];
    if (c.is_zero()) continue;
    const bool negative = c.sign() < 0;
    if (out.empty()) out += negative ? "-" : "";
    else out += negative ? " - " : " + ";
    const std::string mag = rational_abs(c).to_string();
    std::string power = k == 0 ? "" : k == 1 ? p.generator : p.generator + "**" + Integer(k).to_string();
    if (power.empty()) out += mag;
    else if (mag == "1") out += power;
    else out += mag + "*" + power;
  }
  if (out.empty()) return Expr::number(Rational());
  if (p.coeffs.size() == 2 && p.coeffs[0].is_zero() && p.coeffs[1].is_one()) return Expr::symbol(p.generator);
  return Expr::compound(std::move(out));
}

}  // namespace zu
