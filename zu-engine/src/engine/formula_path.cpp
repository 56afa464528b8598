// The formula path: binding a relation's quantities, choosing its target, calling the relation
// solver and turning its answer or failure into an outcome with the texts that explain it.
#include "engine/formula_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "engine/pack.h"
#include "engine/quantity.h"
#include "engine/units.h"
#include "runtime/kernels.h"
#include "runtime/messages.h"
#include "runtime/repr.h"
#include "text/unicode.h"

namespace zu {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// An answer is refused for lack of precision when its relative uncertainty exceeds this.
constexpr double kPrecisionLimit = 1e-5;

// Kind names are written with underscores; this makes them readable in messages, so "a_b" becomes
// "a b".
std::string with_blanks(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// Linear search by exact name that returns the first match, or null when no symbol has the name.
// The callers that dereference the result pass a name that came from the relation's own symbols.
const RelationSymbol* find_symbol(std::span<const RelationSymbol> symbols, std::string_view name) {
  auto it = std::find_if(symbols.begin(), symbols.end(),
                         [&](const RelationSymbol& s) { return s.name == name; });
  return it == symbols.end() ? nullptr : &*it;
}

// The unit of the symbol's kind; empty when the pack does not declare the kind.
std::string kind_unit(const ModelPack& pack, const RelationSymbol& symbol) {
  auto it = pack.kinds.find(symbol.kind);
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

// How a quantity is named to the user: its description, or its kind in words.
std::string symbol_label(const RelationSymbol& symbol) {
  return symbol.desc.empty() ? with_blanks(symbol.kind) : symbol.desc;
}

// " m/s" after a number; nothing for a kind without a unit.
std::string unit_suffix(std::string_view unit) {
  // A unit of "1" counts as no unit, so unit_suffix("m/s") gives " m/s" while both "1" and "" give
  // nothing.
  return unit.empty() || unit == "1" ? std::string() : " " + std::string(unit);
}

// A value in an explanation: four significant digits and the unit of its kind ("-1235 m").
std::string value_with_unit(double value, std::string_view unit) {
  return format_significant(4, value) + unit_suffix(unit);
}

// "v (velocity/initial, m/s), t (time, s)": every quantity of the relation.
std::string quantity_list(const ModelPack& pack, const Relation& relation) {
  std::string out;
  for (const RelationSymbol& s : relation.symbols) {
    if (!out.empty()) out += ", ";
    out += s.name + " (" + with_blanks(s.kind);
    if (s.role != "plain") out += "/" + s.role;
    out += ", " + kind_unit(pack, s) + ")";
  }
  return out;
}

std::string join(std::span<const std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

// A whole-number double in plain digits ("347", "-310").
std::string whole_text(double x) {
  // 400 chars hold the fixed, zero-decimal form of every finite double, the largest of which has
  // 309 digits plus a sign. Callers pass values already floored, so no rounding is left to do.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
  return std::string(buf, r.ptr);
}

std::string sign_word(std::string_view sign) {
  if (sign == "positive") return msg(Msg::SignWordPositive);
  if (sign == "nonnegative") return msg(Msg::SignWordNonnegative);
  return msg(Msg::SignWordAny);
}

SolveOutcome invalid(std::string message) {
  return outcome_with_message(OutcomeCode::InvalidInput, std::move(message));
}

// What one call has bound: values in base units, the order in which quantities were first
// bound, what the user gave for each, and the assumptions of the answer.
struct FormulaCall {
  Bindings bindings;
  std::vector<std::string> given_names;
  GivenTexts given_texts;
  std::vector<std::string> assumptions;

  // The first binding of a name fixes its place in given_names, and a repeat only replaces the
  // value and the text. For example, arguments v=1, t=2, v=3 leave the order [v, t] with v bound
  // to 3.
  void bind(const std::string& name, double value, std::string given) {
    if (!bindings.contains(name)) given_names.push_back(name);
    bindings_insert(bindings, name, value);
    given_texts.insert_or_assign(name, std::move(given));
  }

  // The order of first binding, so si() and the echoed inputs list quantities as the user first
  // gave them, followed by the defaults.
  std::vector<SiEntry> si() const {
    std::vector<SiEntry> out;
    out.reserve(given_names.size());
    for (const std::string& name : given_names) out.push_back(SiEntry{name, bindings.at(name)});
    return out;
  }
};

// A failed step ends the call with its outcome.
using StepFailure = std::optional<SolveOutcome>;

// Resolves the argument's name to a symbol, finds that symbol's kind in the pack, and reads the
// value in the kind's unit. An unknown name, an undeclared kind or a refused reading each ends the
// call.
StepFailure bind_argument(const ModelPack& pack, const Relation& relation,
                          const EngineArg& arg, FormulaCall& call) {
  const std::optional<std::string> name = resolve_symbol(relation.symbols, pack, arg.name);
  if (!name)
    return invalid(
        msg(Msg::EngineNotAnInput, arg.name, relation.key, quantity_list(pack, relation)));
  const RelationSymbol& symbol = *find_symbol(relation.symbols, *name);
  auto kind = pack.kinds.find(symbol.kind);
  if (kind == pack.kinds.end()) return invalid(msg(Msg::FormulaUnknownKind, arg.name, symbol.kind));

  std::variant<Quantity, SolveOutcome> read = read_quantity(arg, kind->second);
  if (auto* refusal = std::get_if<SolveOutcome>(&read)) return std::move(*refusal);
  const Quantity& q = std::get<Quantity>(read);
  // The given text is rebuilt from the parsed number to six significant digits plus the unit text,
  // not copied as typed.
  call.bind(*name, q.base_value, format_significant(6, q.number) + " " + q.unit_text);
  return std::nullopt;
}

// Binds the defaults of the quantities that are neither given nor the target. A default whose
// unit does not read is left out, so that its quantity stays open.
void bind_defaults(const Relation& relation, const std::optional<std::string>& target,
                   FormulaCall& call) {
  for (const RelationSymbol& s : relation.symbols) {
    // Skips symbols without a default, quantities the user already gave, and the target. The
    // comparison with the optional target is true only when a target exists and equals the name.
    if (!s.default_value || call.bindings.contains(s.name) || s.name == target) continue;
    const SymbolDefault& d = *s.default_value;
    const Result<units::Unit> unit = units::parse_unit(d.unit);
    if (!unit) continue;
    // Converts the default to base units as scale times value plus offset: a value of 20 with
    // scale 1000 and offset 0 binds 20000.
    call.bind(s.name, unit->scale * d.value + unit->offset,
              msg(Msg::FormulaDefaultGiven, d.assumption.value_or(std::string())));
    call.assumptions.push_back(d.assumption ? *d.assumption
                                            : msg(Msg::FormulaDefaultAssumption, s.name));
  }
}

// NEEDS_INPUT for the open quantities other than the target, with a call that shows them all.
SolveOutcome needs_input(const ModelPack& pack, const Relation& relation,
                         std::span<const RelationSymbol* const> missing,
                         std::string_view computed) {
  // Each missing quantity is shown with its description, or else its raw kind, and its unit. The
  // example call then lists every symbol except the one to be computed.
  std::vector<std::string> entries;
  for (const RelationSymbol* s : missing)
    entries.push_back(s->name + " (" + (s->desc.empty() ? s->kind : s->desc) + ", " +
                      kind_unit(pack, *s) + ")");
  std::vector<std::string> example;
  for (const RelationSymbol& s : relation.symbols)
    if (s.name != computed) example.push_back(s.name + "='... " + kind_unit(pack, s) + "'");
  return outcome_with_message(OutcomeCode::NeedsInput,
                              msg(Msg::FormulaNeedsInput, relation.key, join(entries),
                                  str_repr(relation.key), join(example)));
}

// A message-only outcome that still names the computed quantity and the bound inputs.
SolveOutcome refusal(OutcomeCode code, const Relation& relation, std::string_view text,
                     const std::string& target, const FormulaCall& call) {
  // The relation's name wraps the explanation; solved_for and si are kept so the caller still sees
  // what was asked and what was bound.
  SolveOutcome out = outcome_with_message(code, msg(Msg::FormulaRelationSays, relation.name, text));
  out.solved_for = target;
  out.si = call.si();
  return out;
}

SolveOutcome failure_outcome(const ModelPack& pack, const Relation& relation,
                             const SolveFailure& failure, const std::string& target,
                             const FormulaCall& call) {
  // SeveralValues becomes AMBIGUOUS, OutOfRange and Cancellation become OUT_OF_SCOPE, and every
  // other failure stays INVALID_INPUT.
  OutcomeCode code = OutcomeCode::InvalidInput;
  if (failure.kind == SolveFailureKind::SeveralValues) code = OutcomeCode::Ambiguous;
  if (failure.kind == SolveFailureKind::OutOfRange ||
      failure.kind == SolveFailureKind::Cancellation)
    code = OutcomeCode::OutOfScope;
  return refusal(code, relation,
                 check_plausibility(relation.symbols, pack, call.given_texts, failure), target,
                 call);
}

// The answer whose relative uncertainty is too large to show it as computed: with at least two
// certain digits it is shown to those digits inside the message.
SolveOutcome imprecise(const ModelPack& pack, const Relation& relation,
                       const RelationSymbol& symbol, double x, double relative,
                       const FormulaCall& call) {
  // The count of certain digits is floor(-log10 of the relative uncertainty). Relative 3e-4 gives
  // floor(3.52) = 3 digits shown; 2e-2 gives 1, which is reported as no certain digit. An
  // uncertainty above 1 gives a negative count, which is clamped to 0.
  const double digits = std::floor(-log10_f64(relative));
  const int d = digits >= 0 ? static_cast<int>(digits) : 0;  // at most 4 above the limit
  const std::string label = symbol_label(symbol);
  std::string text;
  if (d < 2) {
    text = msg(Msg::FormulaNoDigitCertain, relation.name, label, symbol.name);
  } else {
    text = msg(Msg::FormulaFewDigitsCertain, relation.name, std::to_string(d), label,
               symbol.name, label, format_significant(d, x),
               unit_suffix(kind_unit(pack, symbol)));
  }
  SolveOutcome out = outcome_with_message(OutcomeCode::OutOfScope, std::move(text));
  out.solved_for = symbol.name;
  out.si = call.si();
  return out;
}

SolveOutcome answer(const ModelPack& pack, const Relation& relation, const RelationSymbol& symbol,
                    double x, bool verified, FormulaCall& call) {
  // The relation's required situation becomes one more assumption, written with blanks and joined
  // into one sentence.
  if (!relation.requires_.empty()) {
    std::vector<std::string> situation;
    for (const std::string& r : relation.requires_) situation.push_back(with_blanks(r));
    call.assumptions.push_back(msg(Msg::FormulaSituation, join(situation)));
  }
  SolveOutcome out;
  // An answer that was not verified still carries its unit, symbol, inputs and equation, but has
  // the INTERNAL_ERROR code and no value.
  out.outcome = std::string(
      outcome_code_text(verified ? OutcomeCode::Solved : OutcomeCode::InternalError));
  if (verified) out.value = x;
  out.unit = kind_unit(pack, symbol);
  out.solved_for = symbol.name;
  out.target = symbol.name;
  out.si = call.si();
  out.phrase = symbol_label(symbol);
  // Moves the assumptions out, so the call's list is empty afterwards.
  out.assumptions = std::move(call.assumptions);
  out.name = relation.name;
  out.equation = relation.equation;
  out.echoed_inputs =
      echoed_inputs(call.given_names, relation.symbols, pack, call.given_texts, call.bindings);
  return out;
}

}  // namespace

std::optional<std::string> resolve_symbol(std::span<const RelationSymbol> symbols,
                                          const ModelPack& pack, std::string_view text) {
  // An exact symbol name wins before any other rule is tried.
  if (const RelationSymbol* s = find_symbol(symbols, text)) return s->name;

  // The name of the one symbol that `matches`, or nothing for none or several.
  auto only = [&](auto matches) -> std::optional<std::string> {
    // Returns none both when nothing matches and as soon as a second match appears, so a rule
    // never picks among several symbols.
    const RelationSymbol* found = nullptr;
    for (const RelationSymbol& s : symbols) {
      if (!matches(s)) continue;
      if (found) return std::nullopt;
      found = &s;
    }
    if (!found) return std::nullopt;
    return found->name;
  };

  // The "kind/role" form compares the kind exactly as typed, with no case folding or blank
  // handling. "x/" means role "plain".
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    const std::string_view kind = text.substr(0, slash);
    std::string_view role = text.substr(slash + 1);
    if (role.empty()) role = "plain";
    return only([&](const RelationSymbol& s) { return s.kind == kind && s.role == role; });
  }

  // normal is stripped, lowercased and has underscores turned into blanks. kind_name turns the
  // blanks back into underscores, so "Foo Bar" and "foo_bar" both try the kind "foo_bar".
  const std::string normal = with_blanks(to_lower(strip_white_space(text)));
  std::string kind_name = normal;
  std::replace(kind_name.begin(), kind_name.end(), ' ', '_');
  // Only a unique kind match decides here; none or several fall through to the label and
  // description rules.
  if (auto by_kind = only([&](const RelationSymbol& s) { return s.kind == kind_name; }))
    return by_kind;

  // A label found in the pack decides by itself. If some symbol has both the label's kind and its
  // role, exactly one such symbol must exist; otherwise exactly one symbol of that kind must
  // exist.
  if (auto label = pack.labels.find(normal); label != pack.labels.end()) {
    const auto& [kind, role] = label->second;
    const bool any_in_role = std::any_of(symbols.begin(), symbols.end(), [&](const auto& s) {
      return s.kind == kind && s.role == role;
    });
    if (any_in_role)
      return only([&](const RelationSymbol& s) { return s.kind == kind && s.role == role; });
    return only([&](const RelationSymbol& s) { return s.kind == kind; });
  }

  // The last rule compares the lowercased description with the normal form of the text.
  return only(
      [&](const RelationSymbol& s) { return !s.desc.empty() && to_lower(s.desc) == normal; });
}

std::string check_plausibility(std::span<const RelationSymbol> symbols, const ModelPack& pack,
                               const GivenTexts& given_texts, const SolveFailure& failure) {
  // The failure may name a symbol not in the list. Its own name then serves as the label, the sign
  // word is that for "any", and no unit is shown.
  const RelationSymbol* symbol = find_symbol(symbols, failure.name);
  const std::string label = symbol ? symbol_label(*symbol) : failure.name;
  const std::string& name = failure.name;
  const std::string word = sign_word(symbol ? std::string_view(symbol->sign) : "any");
  const std::string unit = symbol ? kind_unit(pack, *symbol) : std::string();
  const std::string suffix = unit_suffix(unit);
  auto with_unit = [&](double v) { return value_with_unit(v, unit); };
  const std::string hint = msg(Msg::SolverHintContradiction);

  switch (failure.kind) {
    case SolveFailureKind::GivenSign: {
      // Prefers the text the user typed for the offending input, and falls back to the failure's
      // value with the kind's unit.
      auto given = given_texts.find(name);
      return msg(Msg::SolverGivenSign, label, name, word,
                 given != given_texts.end() ? given->second : with_unit(failure.value));
    }
    case SolveFailureKind::TargetSign:
      // Only the first offending value is shown, and NaN is shown when the failure carries none.
      return msg(Msg::SolverTargetSign, label, name,
                 with_unit(failure.values.empty() ? kNaN : failure.values.front()), word, hint);
    case SolveFailureKind::NoRealValue:
      return msg(Msg::SolverNoRealValue, label, name, hint);
    case SolveFailureKind::SeveralValues: {
      std::vector<std::string> values;
      for (double v : failure.values) values.push_back(with_unit(v));
      return msg(Msg::SolverSeveralValues, std::to_string(failure.values.size()), label, name,
                 join(values));
    }
    case SolveFailureKind::OutOfRange:
      // A negative magnitude selects the below-range message. floor rounds toward minus infinity,
      // so -307.5 prints as -308.
      return msg(failure.magnitude < 0 ? Msg::SolverBelowRange : Msg::SolverAboveRange, label,
                 name, whole_text(std::floor(failure.magnitude)), suffix);
    case SolveFailureKind::Cancellation:
      return msg(Msg::SolverCancellation, label, name);
    case SolveFailureKind::ImpossibleRange:
      // The sign is written as a separate "-" before the floored magnitude.
      return msg(Msg::SolverImpossibleRange, label, name, failure.sign < 0 ? "-" : "",
                 whole_text(std::floor(failure.magnitude)), suffix, word, hint);
  }
  // Reached only for a failure kind outside the cases above.
  return msg(Msg::SolverNoRealValue, label, name, hint);
}

std::vector<EchoedInput> echoed_inputs(std::span<const std::string> given_names,
                                       std::span<const RelationSymbol> symbols,
                                       const ModelPack& pack, const GivenTexts& given_texts,
                                       const Bindings& bindings) {
  // One entry per given name in the same order. A name without a binding echoes NaN, and one
  // without a given text echoes an empty text.
  std::vector<EchoedInput> out;
  out.reserve(given_names.size());
  for (const std::string& name : given_names) {
    const RelationSymbol* symbol = find_symbol(symbols, name);
    auto bound = bindings.find(name);
    auto given = given_texts.find(name);
    out.push_back(EchoedInput{name, symbol ? kind_unit(pack, *symbol) : std::string(),
                              bound == bindings.end() ? kNaN : bound->second,
                              given == given_texts.end() ? std::string() : given->second});
  }
  return out;
}

SolveOutcome run_formula(const ModelPack& pack, const Relation& relation,
                         std::span<const EngineArg> args,
                         std::optional<std::string_view> target_text) {
  FormulaCall call;
  // Starts from the relation's own assumptions; defaults and the required situation append to them
  // later.
  call.assumptions = relation.assumptions;
  for (const EngineArg& arg : args) {
    // The first argument that fails ends the call, and later arguments are not read.
    if (StepFailure f = bind_argument(pack, relation, arg, call)) return std::move(*f);
  }

  std::optional<std::string> target;
  if (target_text) {
    target = resolve_symbol(relation.symbols, pack, *target_text);
    if (!target)
      return invalid(msg(Msg::FormulaTargetNotAQuantity, *target_text, relation.key,
                         quantity_list(pack, relation)));
    // The target is checked against the user's bindings before defaults are bound, and
    // bind_defaults skips the target, so a target with a default stays open.
    if (call.bindings.contains(*target)) return invalid(msg(Msg::FormulaTargetGiven, *target));
  }

  bind_defaults(relation, target, call);

  std::vector<const RelationSymbol*> open;
  for (const RelationSymbol& s : relation.symbols)
    if (!call.bindings.contains(s.name)) open.push_back(&s);
  // With every quantity bound there is nothing left to compute.
  if (open.empty()) return invalid(msg(Msg::FormulaAllGiven, relation.key));
  // Without a target, a single open quantity is chosen, or else the left-hand side if it is open.
  // For symbols v, u, a, t with left-hand side v and given u and a, v is the target, t is missing,
  // and the call needs input.
  if (!target) {
    if (open.size() == 1) {
      target = open.front()->name;
    } else if (std::any_of(open.begin(), open.end(),
                           [&](const RelationSymbol* s) { return s->name == relation.lhs; })) {
      target = relation.lhs;
    }
  }
  std::vector<const RelationSymbol*> missing;
  for (const RelationSymbol* s : open)
    if (s->name != target) missing.push_back(s);
  // Without a target every open quantity counts as missing, and the example call leaves out the
  // left-hand side.
  if (!target || !missing.empty())
    return needs_input(pack, relation, missing, target ? *target : relation.lhs);

  const RelationSymbol& symbol = *find_symbol(relation.symbols, *target);
  const SolveResult solved = solve_relation(relation, *target, call.bindings);
  if (!solved.solved()) return failure_outcome(pack, relation, solved.failure(), *target, call);

  const auto [x, u] = solved.value();
  // The check binds the answer in a copy, so the call's bindings, and with them si and the echoed
  // inputs, hold only given and default values.
  Bindings checked = call.bindings;
  bindings_insert(checked, *target, x);
  const std::optional<RelativeResidual> residual = relative_residual(relation, checked);
  // A residual that cannot be computed is reported as no real value for the target.
  if (!residual)
    return failure_outcome(pack, relation,
                           SolveFailure{SolveFailureKind::NoRealValue, *target}, *target, call);
  // Passes on an absolute residual of at most 1e-9, or on one within four times its error
  // estimate: r = 3e-8 with er = 1e-8 passes, since 3e-8 is at most 4e-8.
  const bool passed = residual->r <= 1e-9 || residual->r <= 4 * residual->er;
  // A zero answer has relative uncertainty 0, which avoids dividing by zero. For x = 2.5 and u =
  // 5e-5 the value is 2e-5, which is above the limit, so four digits are shown.
  const double relative = x == 0 ? 0.0 : u / std::fabs(x);
  // Only a verified answer can be refused as imprecise. One that fails the check or the dimension
  // test goes to answer as INTERNAL_ERROR whatever its precision.
  if (passed && relation.dimensions_consistent && relative > kPrecisionLimit)
    return imprecise(pack, relation, symbol, x, relative, call);
  return answer(pack, relation, symbol, x, passed && relation.dimensions_consistent, call);
}

}  // namespace zu
