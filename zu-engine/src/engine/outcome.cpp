// Outcome records: the builders and their fixed messages.
#include "engine/outcome.h"

#include <algorithm>
#include <limits>

#include "engine/json_number.h"
#include "engine/pack.h"
#include "runtime/messages.h"

namespace zu {

namespace {

// Indexed by the numeric value of an OutcomeCode, so these texts must stay in the same order as
// the enumerators.
constexpr std::string_view kCodeTexts[] = {
    "SOLVED",       "NEEDS_INPUT", "INVALID_INPUT",       "INTERNAL_ERROR",
    "OUT_OF_SCOPE", "AMBIGUOUS",   "UNRECOGNIZED_FORMAT",
};
// Together with the next assertion, this ties the table to the enum: the table has one text per
// code, and the last enumerator is count minus one, so every declared code indexes inside the
// table.
static_assert(std::size(kCodeTexts) == kOutcomeCodeCount);
static_assert(static_cast<int>(OutcomeCode::UnrecognizedFormat) == kOutcomeCodeCount - 1);

// The first declaration (input or output) with `symbol`, or null.
template <typename Spec>
const Spec* find_declared(const std::vector<Spec>& specs, std::string_view symbol) {
  // When several declarations share a symbol, the first one wins. The returned pointer points into
  // `specs` and is valid only while that vector is left unchanged.
  auto it =
      std::find_if(specs.begin(), specs.end(), [&](const Spec& s) { return s.symbol == symbol; });
  return it == specs.end() ? nullptr : &*it;
}

// The unit of a declaration's kind; empty without a declaration.
template <typename Spec>
std::string unit_of_declared(const ModelPack& pack, const Spec* spec) {
  // A null declaration gives the empty unit. So do the kind "number" and a kind the pack lacks,
  // because unit_of_kind treats them that way.
  return spec ? unit_of_kind(pack, spec->kind) : std::string();
}

// Turns a kind name into message text, for example "a_b_c" becomes "a b c".
std::string underscores_to_blanks(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace

// Indexes the table directly, with no range check.
std::string_view outcome_code_text(OutcomeCode code) { return kCodeTexts[static_cast<int>(code)]; }

// Every other field keeps its default: the optionals are empty, the lists are empty and the texts
// are empty.
SolveOutcome outcome_with_message(OutcomeCode code, std::string message) {
  SolveOutcome out;
  out.outcome = std::string(outcome_code_text(code));
  out.message = std::move(message);
  return out;
}

// The si entries are copied into the record. solved_for names the primary output even though
// nothing was solved.
SolveOutcome invalid_input_outcome(const Procedure& proc, std::span<const SiEntry> si,
                                   std::string_view text) {
  SolveOutcome out = outcome_with_message(OutcomeCode::InvalidInput,
                                          msg(Msg::OutcomeBoundInvalid, proc.name, text));
  out.si.assign(si.begin(), si.end());
  out.solved_for = proc.primary;
  return out;
}

SolveOutcome internal_error_outcome() {
  return outcome_with_message(OutcomeCode::InternalError, msg(Msg::OutcomeInternalError));
}

// The kind's name is shown with blanks in place of underscores, followed by its unit.
SolveOutcome unit_read_error(std::string_view arg_name, std::string_view value_repr,
                             const Kind& kind) {
  return outcome_with_message(
      OutcomeCode::InvalidInput,
      msg(Msg::OutcomeUnitRead, arg_name, value_repr, underscores_to_blanks(kind.name), kind.unit));
}

// "number" returns before the lookup, so it gives the empty unit even if the pack declares a kind
// with that name.
std::string unit_of_kind(const ModelPack& pack, std::string_view kind_name) {
  if (kind_name == "number") return {};
  auto it = pack.kinds.find(kind_name);
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

// `outputs` is taken by value and its names and values are moved out. An output the procedure does
// not declare gets the empty unit.
std::vector<OutcomeValue> outputs_with_units(const Procedure& proc, const ModelPack& pack,
                                             std::vector<NativeOutput> outputs) {
  std::vector<OutcomeValue> values;
  values.reserve(outputs.size());
  for (NativeOutput& o : outputs) {
    std::string unit = unit_of_declared(pack, find_declared(proc.outputs, o.name));
    values.push_back(OutcomeValue{std::move(o.name), std::move(o.value), std::move(unit)});
  }
  return values;
}

SolveOutcome solved_outcome(const Procedure& proc, const ModelPack& pack,
                            std::vector<OutcomeValue> values, std::vector<SiEntry> si,
                            std::span<const std::string> binding_order, const Bindings& bindings,
                            const InputTexts& texts, double residual) {
  // Exactly 1e-9 still passes.
  const bool passed = residual <= kResidualLimit;  // false for NaN

  SolveOutcome out;
  if (passed) {
    out.outcome = std::string(outcome_code_text(OutcomeCode::Solved));
    // `value` is set only when the primary is among the values and its JSON value reads as a
    // finite number; otherwise it stays empty.
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const OutcomeValue& v) { return v.name == proc.primary; });
    if (it != values.end()) out.value = json_finite_number(it->value);
    out.values = std::move(values);
  } else {
    // On this path `values` is never moved, so the outputs are dropped with the local vector.
    out.outcome = std::string(outcome_code_text(OutcomeCode::InternalError));
    out.message = msg(Msg::OutcomeFailedChecks);
  }
  // Set on both paths, so `unit` always holds a string here, possibly empty.
  out.unit = unit_of_declared(pack, find_declared(proc.outputs, proc.primary));
  out.solved_for = proc.primary;
  out.si = std::move(si);
  // The phrase is the meaning of the first declared output, which need not be the primary.
  out.phrase = proc.outputs.empty() ? std::string() : proc.outputs.front().meaning;
  out.assumptions = proc.assumptions;
  out.name = proc.name;
  out.equation = proc.method;

  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  out.echoed_inputs.reserve(binding_order.size() + texts.size());
  // Numeric inputs come first, in binding order. A symbol missing from `bindings` is echoed with
  // NaN.
  for (const std::string& symbol : binding_order) {
    auto bound = bindings.find(symbol);
    out.echoed_inputs.push_back(
        EchoedInput{symbol, unit_of_declared(pack, find_declared(proc.inputs, symbol)),
                    bound == bindings.end() ? kNaN : bound->second, std::string()});
  }
  // Text inputs follow, in the map's own iteration order, each with an empty unit and NaN.
  for (const auto& [symbol, text] : texts) {
    out.echoed_inputs.push_back(EchoedInput{symbol, std::string(), kNaN, text});
  }
  return out;
}

}  // namespace zu
