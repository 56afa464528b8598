// The text of expressions: "**" for powers, "*" between factors, "/" before denominators, "sqrt"
// for square roots, sums by descending degree. The printer reads the canonical tree as it stands:
// it never simplifies and never fails. expr_to_string itself is declared in symbolic/expr.h.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "num/rational.h"
#include "symbolic/expr.h"

namespace zu {

// Prints each expression and appends its text, a sum wrapped as "(...)" (the factor lists of a
// product).
void exprs_to_strings(std::span<const Expr> items, std::vector<std::string>& out);

// The degree that orders the terms of a sum for printing: 1 for a Symbol, the exponent of a
// Symbol raised to a Number, the sum over the factors of a Mul, 0 for anything else.
Rational term_degree(const Expr& term);

// Whether a is printed before b in a sum: higher degree first; at equal degree a non-number
// before a number.
bool print_order_less(const Expr& a, const Expr& b);

}  // namespace zu
