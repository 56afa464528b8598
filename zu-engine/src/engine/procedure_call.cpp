// The procedure call: binding and reading the inputs, the checks before a computation, and the
// computation itself through the native dispatcher or the declared output expressions.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/coerce.h"
#include "engine/expr.h"
#include "engine/expr_analysis.h"
#include "engine/float_literal.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "engine/quantity.h"
#include "engine/solve.h"
#include "engine/value_text.h"
#include "runtime/messages.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a call has bound so far. A later argument with the same symbol replaces the earlier
// value everywhere, while binding_order keeps the symbol's first position.
struct CallState {
  Bindings bindings;                       // numeric inputs in base units
  std::vector<std::string> binding_order;  // each numeric symbol once
  InputTexts texts;                        // coerced inputs that are texts (choices, free text)
  ArgMap args;                             // every bound input, for the native dispatcher
};

// A failed step ends the call with its outcome; an empty result lets the call go on.
using StepFailure = std::optional<SolveOutcome>;

SolveOutcome plain_invalid(std::string message) {
  return outcome_with_message(OutcomeCode::InvalidInput, std::move(message));
}

const InputSpec* find_input(const Procedure& proc, std::string_view symbol) {
  auto it = std::find_if(proc.inputs.begin(), proc.inputs.end(),
                         [&](const InputSpec& s) { return s.symbol == symbol; });
  return it == proc.inputs.end() ? nullptr : &*it;
}

// "x (the last value), phi (the coefficient)" for the not-an-input message.
std::string input_list_text(const Procedure& proc) {
  std::string out;
  for (const InputSpec& s : proc.inputs) {
    if (!out.empty()) out += ", ";
    out += s.symbol + " (" + s.meaning + ")";
  }
  return out;
}

// A whole text as a decimal float: an optional sign, then digits with an optional point and an
// optional exponent, or one of the words inf, infinity and nan in any case. Digit separators
// are not part of this syntax.
std::optional<double> read_decimal_text(std::string_view text) {
  if (text.find('_') != std::string_view::npos) return std::nullopt;
  return parse_py_float(text);
}

// The number a typed text stands for on the plain road: white space anywhere is dropped; "a/b"
// is a quotient (b must not be zero); otherwise no letter but an exponent's e may appear, so the
// words inf and nan stand only inside a quotient.
std::optional<double> read_number_text(std::string_view typed) {
  std::string text;
  text.reserve(typed.size());
  for (std::size_t at = 0; at < typed.size();) {
    const Utf8Char c = utf8_decode(typed, at);
    if (!(c.valid && is_white_space(c.cp))) text.append(typed.substr(at, c.len));
    at += c.len;
  }
  if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
    const std::optional<double> a = read_decimal_text(std::string_view(text).substr(0, slash));
    const std::optional<double> b = read_decimal_text(std::string_view(text).substr(slash + 1));
    if (!a || !b || *b == 0.0) return std::nullopt;
    return *a / *b;
  }
  if (text.empty()) return std::nullopt;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_decode(text, at);
    if (c.valid && c.cp != 'e' && c.cp != 'E' && is_alphabetic(c.cp)) return std::nullopt;
    at += c.len;
  }
  return read_decimal_text(text);
}

std::optional<double> read_plain_number(const ArgValue& value) {
  switch (value.tag()) {
    case ArgValue::Tag::Text:
      return read_number_text(std::get<ArgValue::Text>(value.data).value);
    case ArgValue::Tag::Int:
      return static_cast<double>(std::get<ArgValue::Int>(value.data).value);
    case ArgValue::Tag::Float:
      return std::get<ArgValue::Float>(value.data).value;
    case ArgValue::Tag::Json: {
      const JsonValue& j = std::get<ArgValue::Json>(value.data).value;
      if (j.is_bool()) return j.as_bool() ? 1.0 : 0.0;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// False for a text that the plain road does not read as one number, a minus sign written as
// U+2212 taken as "-" as number_beyond_range takes it: a number beyond the doubles inside such
// a text leaves it not a number (", 1e400" as ", 0.5"), not a number too large.
bool one_plain_number(const ArgValue& value) {
  const auto* text = std::get_if<ArgValue::Text>(&value.data);
  if (text == nullptr) return true;
  constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  const std::string_view typed = text->value;
  std::string plain;
  for (std::size_t at = 0; at < typed.size();) {
    if (typed.substr(at, kMinusSign.size()) == kMinusSign) {
      plain += '-';
      at += kMinusSign.size();
    } else {
      plain += typed[at++];
    }
  }
  return read_number_text(plain).has_value();
}

// A value typed with a unit, converted to the base unit of `kind` into `x`.
StepFailure read_with_unit(const EngineArg& arg, const Kind& kind, double& x) {
  std::variant<Quantity, SolveOutcome> read = read_quantity(arg, kind);
  if (auto* refusal = std::get_if<SolveOutcome>(&read)) return std::move(*refusal);
  x = std::get<Quantity>(read).base_value;
  return std::nullopt;
}

StepFailure bind_number(const ModelPack& pack, const InputSpec& spec, const EngineArg& arg,
                        CallState& state) {
  // Refused here with the number as written: read on, it would reach the procedure as an
  // infinity and be refused as not finite, or as nan when it came as JSON.
  if (std::optional<std::string> written = number_beyond_range(arg.value);
      written && one_plain_number(arg.value)) {
    return plain_invalid(msg(Msg::CoerceNumberTooLarge, spec.symbol, *written) + ".");
  }
  double x = 0.0;
  auto kind = spec.kind == "number" ? pack.kinds.end() : pack.kinds.find(spec.kind);
  if (kind != pack.kinds.end()) {
    if (StepFailure f = read_with_unit(arg, kind->second, x)) return f;
  } else {
    const std::optional<double> read = read_plain_number(arg.value);
    if (!read) return plain_invalid(msg(Msg::EngineNotANumber, arg.name, arg_value_repr(arg.value)));
    x = *read;
  }
  if (!state.bindings.contains(spec.symbol)) state.binding_order.push_back(spec.symbol);
  bindings_insert(state.bindings, spec.symbol, x);
  args_map_insert(state.args, spec.symbol, InputValue{InputValue::Number{x}});
  return std::nullopt;
}

StepFailure bind_argument(const ModelPack& pack, const Procedure& proc, const EngineArg& arg,
                          CallState& state) {
  const InputSpec* spec = find_input(proc, arg.name);
  if (!spec) return plain_invalid(msg(Msg::EngineNotAnInput, arg.name, proc.key, input_list_text(proc)));
  if (spec->type.empty() || spec->type == "number") return bind_number(pack, *spec, arg, state);
  if (spec->type != "choice" && !proc.native)
    return plain_invalid(msg(Msg::EngineTypeNotSupported, arg.name, spec->type));

  CoerceResult coerced = coerce_input(*spec, arg.value);
  if (coerced.is_mismatch())
    return plain_invalid(
        msg(Msg::EngineCoerceMismatch, arg.name, spec->type, arg_value_repr(arg.value)));
  if (coerced.is_message()) return plain_invalid(coerced.message() + ".");
  InputValue value = std::move(coerced).value();
  if (const auto* text = std::get_if<InputValue::Text>(&value.data))
    state.texts.insert_or_assign(spec->symbol, text->value);
  args_map_insert(state.args, spec->symbol, std::move(value));
  return std::nullopt;
}

StepFailure check_required(const Procedure& proc, const CallState& state) {
  std::string symbols, meanings;
  for (const InputSpec& s : proc.inputs) {
    if (!s.required || state.args.contains(s.symbol)) continue;
    if (!symbols.empty()) {
      symbols += ", ";
      meanings += "; ";
    }
    symbols += s.symbol;
    meanings += s.meaning;
  }
  if (symbols.empty()) return std::nullopt;
  return outcome_with_message(
      OutcomeCode::NeedsInput,
      msg(Msg::EngineNeedsInput, proc.key, symbols, meanings, proc.structured_example));
}

// An inexact value of an input whose kind is "integer" (NaN included; infinities pass).
StepFailure check_whole(const Procedure& proc, const CallState& state,
                        std::span<const SiEntry> si) {
  for (const InputSpec& s : proc.inputs) {
    if (s.kind != "integer") continue;
    auto bound = state.bindings.find(s.symbol);
    if (bound == state.bindings.end()) continue;
    const double v = bound->second;
    if (std::isnan(v) || v != std::trunc(v))
      return invalid_input_outcome(proc, si, msg(Msg::EngineNotWhole, s.symbol));
  }
  return std::nullopt;
}

// The real value of a complex result, or NaN when its imaginary part is not negligible.
double real_part(ComplexPair z) {
  return std::fabs(z.im) <= 1e-12 * std::max(std::fabs(z.re), 1.0) ? z.re : kNaN;
}

bool condition_holds(std::string_view op, double v) {
  if (op == ">") return v > 0;
  if (op == "<") return v < 0;
  if (op == ">=") return v >= 0;
  if (op == "<=") return v <= 0;
  if (op == "!=") return std::fabs(v) > 1e-12;
  return false;  // "==" and anything else never hold: a float difference is never exactly judged
}

StepFailure check_conditions(const Procedure& proc, const CallState& state,
                             std::span<const SiEntry> si) {
  for (const ProcCondition& c : proc.conditions) {
    OrMessage<ComplexPair> r = eval_expr(c.diff, state.bindings);
    const double v = r ? real_part(*r) : kNaN;
    if (!condition_holds(c.op, v))
      return invalid_input_outcome(proc, si, msg(Msg::EngineConditionFails, c.text));
  }
  return std::nullopt;
}

SolveOutcome compute_native(const ModelPack& pack, const Procedure& proc, CallState& state,
                            std::vector<SiEntry> si) {
  if (!pack.native) return internal_error_outcome();
  NativeOutcome result;
  pack.native(result, proc.key, state.args);
  switch (result.tag()) {
    case NativeOutcome::Tag::Declined:
      return internal_error_outcome();
    case NativeOutcome::Tag::Rejected:
      return invalid_input_outcome(proc, si, std::get<NativeOutcome::Rejected>(result.data).message);
    case NativeOutcome::Tag::Outputs:
      break;
  }
  auto& outputs = std::get<NativeOutcome::Outputs>(result.data);
  std::vector<OutcomeValue> values = outputs_with_units(proc, pack, std::move(outputs.outputs));
  return solved_outcome(proc, pack, std::move(values), std::move(si), state.binding_order,
                        state.bindings, state.texts, outputs.residual);
}

// True for zero and subnormal doubles (all exponent bits clear).
bool below_normal_range(double x) {
  return ((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) == 0;
}

// An integral double in plain decimal digits, however large.
std::string whole_number_text(double x) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
  return std::string(buf, r.ptr);
}

// The largest relative disagreement of the procedure's equations once the outputs are bound;
// equations that cannot be judged (NaN) are passed over, one that fails to evaluate counts as
// infinitely wrong.
double equation_residual(const Procedure& proc, const Bindings& inputs,
                         const std::vector<OutcomeValue>& values) {
  Bindings all = inputs;
  for (const OutcomeValue& v : values)
    bindings_insert(all, v.name, json_finite_number(v.value).value_or(kNaN));
  double residual = 0.0;
  for (const ProcEquation& eq : proc.equations) {
    OrMessage<ComplexPair> lhs = eval_expr(eq.lhs, all);
    OrMessage<ComplexPair> rhs = eval_expr(eq.rhs, all);
    double error = std::numeric_limits<double>::infinity();
    if (lhs && rhs) {
      const ComplexPair diff{lhs->re - rhs->re, lhs->im - rhs->im};
      error = complex_abs(diff) / std::max(complex_abs(*lhs) + complex_abs(*rhs), 1.0);
    }
    if (!std::isnan(error)) residual = std::max(residual, error);
  }
  return residual;
}

SolveOutcome compute_expressions(const ModelPack& pack, const Procedure& proc,
                                 const CallState& state, std::vector<SiEntry> si) {
  std::vector<OutcomeValue> values;
  values.reserve(proc.outputs.size());
  for (const OutputSpec& out : proc.outputs) {
    if (!out.expr) return internal_error_outcome();
    OrMessage<ComplexPair> r = eval_expr(*out.expr, state.bindings);
    if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return internal_error_outcome();
    const ComplexPair z = *r;
    if (std::fabs(z.im) > 1e-12 * std::max(std::fabs(z.re), 1.0))
      return invalid_input_outcome(proc, si, msg(Msg::EngineNoRealValue, out.symbol));
    if (below_normal_range(z.re)) {
      // A value that underflowed is not the zero it shows: say how small it really is.
      const std::optional<double> magnitude = log10_magnitude(*out.expr, state.bindings);
      if (magnitude && std::isfinite(*magnitude) && *magnitude < -307)
        return invalid_input_outcome(
            proc, si,
            msg(Msg::EngineBelowRange, out.symbol, whole_number_text(std::floor(*magnitude))));
    }
    values.push_back(OutcomeValue{out.symbol, JsonValue::number(z.re + 0.0),
                                  unit_of_kind(pack, out.kind)});
  }
  const double residual = equation_residual(proc, state.bindings, values);
  return solved_outcome(proc, pack, std::move(values), std::move(si), state.binding_order,
                        state.bindings, state.texts, residual);
}

}  // namespace

SolveOutcome run_procedure(const ModelPack& pack, std::string_view key,
                           std::span<const EngineArg> args) {
  const Procedure* proc = find_procedure(pack.procedures, key);
  if (!proc) return plain_invalid(msg(Msg::EngineUnknownCapability, key));

  CallState state;
  for (const EngineArg& arg : args) {
    if (StepFailure f = bind_argument(pack, *proc, arg, state)) return std::move(*f);
  }
  if (StepFailure f = check_required(*proc, state)) return std::move(*f);

  std::vector<SiEntry> si;
  si.reserve(state.binding_order.size());
  for (const std::string& symbol : state.binding_order)
    si.push_back(SiEntry{symbol, state.bindings.at(symbol)});

  if (StepFailure f = check_whole(*proc, state, si)) return std::move(*f);
  if (StepFailure f = check_conditions(*proc, state, si)) return std::move(*f);

  if (proc->native) return compute_native(pack, *proc, state, std::move(si));
  return compute_expressions(pack, *proc, state, std::move(si));
}

}  // namespace zu
