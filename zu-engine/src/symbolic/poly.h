// Poly: a univariate polynomial with Rational coefficients and a named generator. This is the data
// the runtime's values need; the symbolic layer adds the operations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "num/rational.h"
#include "symbolic/expr.h"

namespace zu {

class Poly {
 public:
  // Coefficients in ascending powers; the last one is never zero, the zero polynomial has none.
  std::vector<Rational> coeffs;
  // The generator's name.
  std::string generator;
  // Present only when the coefficients are not all numbers (then coeffs is empty).
  std::optional<std::vector<Expr>> sym_coeffs;
};

// The polynomial as an expression in its generator.
Expr poly_to_expr(const Poly& p);

}  // namespace zu
