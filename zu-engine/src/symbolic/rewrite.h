// The rewriting walks over canonical expressions: substitution of symbols, the derivative with
// respect to a symbol, and expansion of products and integer powers of sums. Each walk rebuilds
// its result through the canonical constructors, so results come out simplified.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "symbolic/expr.h"

namespace zu {

// Symbol name to replacement, in order; the first entry with a name wins.
struct SubsEntry {
  std::string name;
  Expr replacement;
};
using SubsList = std::vector<SubsEntry>;

// Replaces every symbol that the list names. Simultaneous: replacements are inserted as they are
// and never substituted again, so (x -> y, y -> x) turns x - y into y - x.
Expr expr_subs(const Expr& e, const SubsList& subs);

// The derivative with respect to the symbol `name`; nan for complex infinity and nan.
Expr expr_diff(const Expr& e, std::string_view name);

// The highest integer power of a sum that expansion multiplies out; higher ones stay powers.
inline constexpr std::int64_t kMaxExpandExponent = 64;

// Products distributed over sums and sums raised to integer powers from 1 to kMaxExpandExponent
// multiplied out, at every level; exponents themselves are left as they are.
Expr expr_expand(const Expr& e);
// The distributed product of two expressions: every term of a times every term of b.
Expr expand_product(const Expr& a, const Expr& b);

// Whether complex infinity or nan occurs anywhere in e.
bool expr_is_undefined(const Expr& e);

}  // namespace zu
