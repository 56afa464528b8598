// The float value of an expression as the runtime's conversions read it (float(), JSON output,
// ordering). Numbers and symbols with a value are evaluated here; every compound expression
// reports that it has no float value until the numeric evaluation of expressions takes its place.
#include <cmath>

#include "runtime/convert.h"
#include "symbolic/expr.h"

namespace zu {

ExprFloat expr_eval_float(const Expr& e, const SymbolLookup& lookup) {
  std::optional<double> d;
  if (e.is_number()) d = e.number_value().to_double();
  else if (e.is_symbol()) d = lookup(e.name());
  if (!d || !std::isfinite(*d)) return ExprFloat::fail(ExprFloat::NotFinite);
  return ExprFloat::of(*d);
}

}  // namespace zu
