// The relation solver: the value of one quantity of a declarative relation from the others,
// through the relation's solved forms, polished against its residual and with an uncertainty,
// or the reason why there is no single admissible value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/expr.h"

namespace zu {

struct Relation;

// Why a relation gives no value; the numbers are the texts' ranks in explanations.
enum class SolveFailureKind : std::uint8_t {
  GivenSign = 0,       // `name` (a given quantity) has `value`, which breaks its sign
  TargetSign = 1,      // every real value found (`values`, in order) breaks the target's sign
  NoRealValue = 2,     // no form for the target, or every form failed
  SeveralValues = 3,   // several admissible `values`, in order
  OutOfRange = 4,      // beyond the double range: `magnitude` estimates log10 |value|
  Cancellation = 5,    // no digit of the value survives
  ImpossibleRange = 6, // too large for doubles, and its `sign` breaks the target's sign
};

struct SolveFailure {
  SolveFailureKind kind = SolveFailureKind::NoRealValue;
  std::string name;  // the target, or the given quantity for GivenSign
  double value = 0.0;
  std::vector<double> values;
  double magnitude = 0.0;
  int sign = 0;
};

// The one admissible value and its absolute uncertainty (+infinity when no estimate exists).
struct SolvedValue {
  double x = 0.0;
  double u = 0.0;
};

struct SolveResult {
  std::variant<SolvedValue, SolveFailure> data;

  bool solved() const { return data.index() == 0; }
  const SolvedValue& value() const { return std::get<SolvedValue>(data); }
  const SolveFailure& failure() const { return std::get<SolveFailure>(data); }
};

// The residual of a relation relative to the size of its terms, with a bound on its rounding
// error (both relative to the same scale).
struct RelativeResidual {
  double r = 0.0;
  double er = 0.0;
};

// The sum of the residual terms over the larger of the sums of the moduli of the residual terms
// and of the bounded terms; (0, 0) when that scale is 0. Nothing when a term fails to evaluate
// or is not finite. `bindings` must bind every quantity, the target included.
std::optional<RelativeResidual> relative_residual(const Relation& relation,
                                                  const Bindings& bindings);

// The sum of the residual terms and of their error bounds with `target` bound to `x`; nothing
// when a term fails, is not finite, or is not real.
struct ResidualAt {
  double f = 0.0;
  double ef = 0.0;
};
std::optional<ResidualAt> residual_at(std::span<const ExprNode> residual_terms,
                                      const Bindings& bindings, std::string_view target,
                                      double x);

// Solves `relation` for `target` with the given quantities in `bindings` (base units); the
// bindings are only read. Every form for the target gives at most one candidate; the result is
// the one admissible value, or the failure that explains why there is none or several.
SolveResult solve_relation(const Relation& relation, std::string_view target,
                           const Bindings& bindings);

}  // namespace zu
