// The relation solver: candidates from the solved forms, chosen for accuracy, polished by a few
// Newton steps on the residual, checked for sign and residual, and the verdict over all forms.
#include "engine/relation_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/expr_analysis.h"
#include "engine/pack.h"
#include "runtime/kernels.h"

namespace zu {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 0x1p-1022;
// Beyond this decimal exponent a magnitude estimate means the double range is left.
constexpr double kRangeExponent = 307;
// A candidate passes the residual check below this relative residual (or within 4 error bounds).
constexpr double kResidualTolerance = 1e-9;
// Two candidates closer than this (relative to the larger of the earlier one and 1) are one.
constexpr double kSameValue = 1e-6;
// A complex candidate counts as real when its imaginary part is below this relative size.
constexpr double kRealTolerance = 1e-9;
constexpr int kPolishSteps = 6;

bool is_finite(ComplexPair z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// Whether a sign ("positive", "nonnegative"; any other text sets no condition) admits x.
// NaN is admitted.
bool sign_admits(std::string_view sign, double x) {
  if (sign == "positive") return !(x <= 0);
  if (sign == "nonnegative") return !(x < 0);
  return true;
}

Bindings with_bound(const Bindings& bindings, std::string_view target, double x) {
  Bindings trial = bindings;
  bindings_insert(trial, target, x);
  return trial;
}

// What the forms found so far: admissible values, rejected ones, and the reasons noted by forms
// that gave nothing (they decide the failure only when no form gives a value).
struct Verdict {
  std::vector<double> admissible;
  std::vector<double> uncertainties;
  std::vector<double> rejected;
  std::optional<double> out_of_range;  // the last magnitude estimate recorded
  std::optional<std::pair<int, double>> impossible_range;  // sign and magnitude
  bool unreliable = false;
};

struct Trial {
  const Relation& relation;
  std::string_view target;
  std::string_view sign;  // the target's
  const Bindings& bindings;
};

const ExprNode* first_reliable(std::span<const ExprNode> nodes, const Bindings& bindings) {
  for (const ExprNode& n : nodes)
    if (is_reliable(n, bindings)) return &n;
  return nullptr;
}

// A form with no finite expression: a value beyond the double range is told apart from one that
// cannot be computed.
void note_non_finite(const RelationForm& form, const Trial& t, Verdict& v) {
  const ExprNode* probe = is_reliable(form.form, t.bindings)
                              ? &form.form
                              : first_reliable(form.variants, t.bindings);
  if (!probe) {
    if (contains_log1p(form.form)) v.unreliable = true;
    return;
  }
  const std::optional<double> m = log10_magnitude(*probe, t.bindings);
  if (!m || !(*m > kRangeExponent)) return;
  const std::optional<int> s = sign_of(*probe, t.bindings);
  if (!s) {
    v.unreliable = true;
  } else if (!sign_admits(t.sign, *s)) {
    v.impossible_range = std::pair{*s, *m};
  } else {
    v.out_of_range = *m;
  }
}

// The relative error bound of an evaluation; +infinity for a zero value.
double relative_bound(const ValueWithError& e) {
  const double r = complex_abs(e.value);
  return r == 0 ? kInf : e.error / r;
}

// A magnitude below the double range; an exact zero (-infinity) is a true zero, not an
// underflow, and is left to the sign check.
bool below_range(std::optional<double> m) {
  return m && std::isfinite(*m) && *m < -kRangeExponent;
}

struct Polished {
  double x = 0.0;
  double u = kInf;
};

// A few Newton steps on the residual with central differences. A step is taken only while it
// stays small (at most 1e-3 of the value) and lowers the residual. The uncertainty is the
// residual with its error bound over the slope. A residual that fails to evaluate anywhere
// leaves the candidate unpolished with no uncertainty estimate.
Polished polish(const Trial& t, double x0) {
  const Polished unpolished{x0, kInf};
  const std::span<const ExprNode> terms = t.relation.residual_terms;
  std::optional<ResidualAt> at = residual_at(terms, t.bindings, t.target, x0);
  if (!at) return unpolished;
  double x = x0;
  double f = at->f;
  double ef = at->ef;
  double d = std::numeric_limits<double>::quiet_NaN();
  for (int step = 0; step < kPolishSteps; ++step) {
    const double w = std::max(std::fabs(x), 1e-300);
    const double h = w * 1e-7;
    const std::optional<ResidualAt> plus = residual_at(terms, t.bindings, t.target, x + h);
    if (!plus) return unpolished;
    const std::optional<ResidualAt> minus = residual_at(terms, t.bindings, t.target, x - h);
    if (!minus) return unpolished;
    d = (plus->f - minus->f) / (2 * h);
    if (f == 0 || std::fabs(f) <= 2 * ef || d == 0 || !std::isfinite(d)) break;
    const double next = x - f / d;
    if (!std::isfinite(next) || std::fabs(next - x) > 0.001 * w) break;
    const std::optional<ResidualAt> there = residual_at(terms, t.bindings, t.target, next);
    if (!there) return unpolished;
    if (std::fabs(there->f) >= std::fabs(f)) break;
    x = next;
    f = there->f;
    ef = there->ef;
  }
  const double u = std::isfinite(d) && d != 0 ? (ef + std::fabs(f)) / std::fabs(d) : kInf;
  return Polished{x, u};
}

// One form's candidate, added to the verdict as an admissible or rejected value, or a note.
void try_form(const RelationForm& form, const Trial& t, Verdict& v) {
  const Bindings& b = t.bindings;
  const OrMessage<ComplexPair> main = eval_expr(form.form, b);
  if (!main) return;

  // The expression to trust: the form itself when it is finite, else its alternative or the
  // first finite variant.
  const ExprNode* node = nullptr;
  ComplexPair value;
  if (is_finite(*main)) {
    node = &form.form;
    value = *main;
  } else {
    if (form.alt) {
      const OrMessage<ComplexPair> alt = eval_expr(*form.alt, b);
      if (alt && is_finite(*alt)) {
        node = &*form.alt;
        value = *alt;
      }
    }
    for (std::size_t i = 0; !node && i < form.variants.size(); ++i) {
      const OrMessage<ComplexPair> var = eval_expr(form.variants[i], b);
      if (var && is_finite(*var)) {
        node = &form.variants[i];
        value = *var;
      }
    }
  }
  if (!node) return note_non_finite(form, t, v);

  // The variant with the smallest relative error bound.
  for (const ExprNode& variant : form.variants) {
    const OrMessage<ValueWithError> current = eval_with_error(*node, b);
    const OrMessage<ValueWithError> other = eval_with_error(variant, b);
    if (!current || !other || !is_finite(other->value) || complex_abs(other->value) == 0)
      continue;
    if (other->error / complex_abs(other->value) < relative_bound(*current)) {
      node = &variant;
      value = other->value;
    }
  }
  // An unreliable choice gives way to the first reliable finite variant.
  if (!is_reliable(*node, b)) {
    for (const ExprNode& variant : form.variants) {
      if (!is_reliable(variant, b)) continue;
      const OrMessage<ComplexPair> var = eval_expr(variant, b);
      if (var && is_finite(*var)) {
        node = &variant;
        value = *var;
        break;
      }
    }
  }

  if (value.im == 0 && value.re != 0 && std::fabs(value.re) < kSmallestNormal) {
    v.out_of_range = log10_f64(std::fabs(value.re));
    return;
  }
  if (value.re == 0 && value.im == 0) {
    // A zero from log1p of a tiny argument may be an underflow or a lost result.
    if (!is_reliable(*node, b) && contains_log1p(*node)) {
      const ExprNode* sound =
          is_reliable(form.form, b) ? &form.form : first_reliable(form.variants, b);
      if (!sound) {
        v.unreliable = true;
        return;
      }
      if (t.sign == "positive") {
        const std::optional<double> m = log10_magnitude(*sound, b);
        if (below_range(m)) {
          v.out_of_range = *m;
        } else {
          v.unreliable = true;
        }
        return;
      }
    }
    if (t.sign == "positive") {
      const std::optional<double> m = log10_magnitude(*node, b);
      if (below_range(m)) {
        v.out_of_range = *m;
        return;
      }
    }
  }
  if (std::fabs(value.im) > kRealTolerance * std::max(std::fabs(value.re), 1.0)) return;

  double x = value.re;
  double u = kInf;
  const OrMessage<ValueWithError> node_error = eval_with_error(*node, b);
  if (node_error && x != 0 && node_error->error >= std::fabs(x)) {
    x = 0;  // no digit survives: the value cannot be told from zero
  } else if (x != 0) {
    const Polished p = polish(t, x);
    x = p.x;
    u = p.u;
  }

  if (!sign_admits(t.sign, x)) {
    v.rejected.push_back(x);
    return;
  }
  const std::optional<RelativeResidual> check =
      relative_residual(t.relation, with_bound(b, t.target, x));
  if (!check || (check->r > kResidualTolerance && check->r > 4 * check->er)) return;
  for (double a : v.admissible)
    if (std::fabs(x - a) <= kSameValue * std::max(std::fabs(a), 1.0)) return;

  const double bound = node_error ? node_error->error : kInf;
  v.admissible.push_back(x);
  v.uncertainties.push_back(std::isnan(u) ? bound : std::min(u, bound));
}

SolveResult failure(SolveFailure f) { return SolveResult{std::move(f)}; }

SolveResult named_failure(SolveFailureKind kind, std::string_view target) {
  return failure(SolveFailure{kind, std::string(target)});
}

SolveResult verdict_result(Verdict v, std::string_view target, std::string_view sign) {
  if (v.admissible.size() == 1) {
    const double x = v.admissible.front();
    const double u = v.uncertainties.front();
    if (std::isfinite(u) && u >= std::fabs(x)) {
      // The value cannot be told from zero.
      if (sign == "positive") {
        SolveFailure f{SolveFailureKind::TargetSign, std::string(target)};
        f.values = {0.0};
        return failure(std::move(f));
      }
      return SolveResult{SolvedValue{0.0, u}};
    }
    return SolveResult{SolvedValue{x, u}};
  }
  if (v.admissible.size() > 1) {
    SolveFailure f{SolveFailureKind::SeveralValues, std::string(target)};
    f.values = std::move(v.admissible);
    return failure(std::move(f));
  }
  if (v.out_of_range) {
    SolveFailure f{SolveFailureKind::OutOfRange, std::string(target)};
    f.magnitude = *v.out_of_range;
    return failure(std::move(f));
  }
  if (v.impossible_range) {
    SolveFailure f{SolveFailureKind::ImpossibleRange, std::string(target)};
    f.sign = v.impossible_range->first;
    f.magnitude = v.impossible_range->second;
    return failure(std::move(f));
  }
  if (v.unreliable) return named_failure(SolveFailureKind::Cancellation, target);
  if (!v.rejected.empty()) {
    SolveFailure f{SolveFailureKind::TargetSign, std::string(target)};
    f.values = std::move(v.rejected);
    return failure(std::move(f));
  }
  return named_failure(SolveFailureKind::NoRealValue, target);
}

}  // namespace

std::optional<RelativeResidual> relative_residual(const Relation& relation,
                                                  const Bindings& bindings) {
  ComplexPair sum;
  double moduli = 0.0;
  double errors = 0.0;
  for (const ExprNode& term : relation.residual_terms) {
    const OrMessage<ValueWithError> e = eval_with_error(term, bindings);
    if (!e || !is_finite(e->value)) return std::nullopt;
    sum.re += e->value.re;
    sum.im += e->value.im;
    moduli += complex_abs(e->value);
    errors += e->error;
  }
  double bounded = 0.0;
  for (const ExprNode& term : relation.residual_bounded) {
    const OrMessage<ComplexPair> z = eval_expr(term, bindings);
    if (!z || !is_finite(*z)) return std::nullopt;
    bounded += complex_abs(*z);
  }
  const double scale = bounded > moduli ? bounded : moduli;
  if (!(scale > 0)) return RelativeResidual{0.0, 0.0};
  return RelativeResidual{complex_abs(sum) / scale, errors / scale};
}

std::optional<ResidualAt> residual_at(std::span<const ExprNode> residual_terms,
                                      const Bindings& bindings, std::string_view target,
                                      double x) {
  const Bindings trial = with_bound(bindings, target, x);
  ResidualAt out;
  for (const ExprNode& term : residual_terms) {
    const OrMessage<ValueWithError> e = eval_with_error(term, trial);
    if (!e || !std::isfinite(e->value.re) || e->value.im != 0) return std::nullopt;
    out.f += e->value.re;
    out.ef += e->error;
  }
  return out;
}

SolveResult solve_relation(const Relation& relation, std::string_view target,
                           const Bindings& bindings) {
  for (const RelationSymbol& s : relation.symbols) {
    auto bound = bindings.find(s.name);
    if (bound == bindings.end() || sign_admits(s.sign, bound->second)) continue;
    SolveFailure f{SolveFailureKind::GivenSign, s.name};
    f.value = bound->second;
    return failure(std::move(f));
  }

  auto forms = relation.forms.find(target);
  if (forms == relation.forms.end() || forms->second.empty())
    return named_failure(SolveFailureKind::NoRealValue, target);

  std::string_view sign = "any";
  for (const RelationSymbol& s : relation.symbols) {
    if (s.name == target) {
      sign = s.sign;
      break;
    }
  }

  const Trial trial{relation, target, sign, bindings};
  Verdict verdict;
  for (const RelationForm& form : forms->second) try_form(form, trial, verdict);
  return verdict_result(std::move(verdict), target, sign);
}

}  // namespace zu
