// Outcome records: what one engine call answers (code, message, values with units and the
// capability's texts), and the builders that fill them with their fixed messages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_map.h"
#include "engine/expr.h"
#include "engine/native.h"
#include "json/value.h"

namespace zu {

struct ModelPack;
struct Procedure;
struct Kind;

// The outcome codes, written in records and responses as their texts (outcome_code_text).
enum class OutcomeCode : std::uint8_t {
  Solved,              // "SOLVED"
  NeedsInput,          // "NEEDS_INPUT"
  InvalidInput,        // "INVALID_INPUT"
  InternalError,       // "INTERNAL_ERROR"
  OutOfScope,          // "OUT_OF_SCOPE"
  Ambiguous,           // "AMBIGUOUS"
  UnrecognizedFormat,  // "UNRECOGNIZED_FORMAT": only the JSON entry writes it, never a record
};
inline constexpr int kOutcomeCodeCount = 7;

std::string_view outcome_code_text(OutcomeCode code);

// One computed output: its JSON form is [name, value, unit].
struct OutcomeValue {
  std::string name;
  JsonValue value;   // as the procedure produced it; numbers keep their decimal text
  std::string unit;  // the unit of the output's kind; empty for "number" and unknown kinds
};

// One bound input, kept for in-process readers (never written to a response). A numeric input
// has its value in base units and an empty text; a text input an empty unit, NaN and its text.
struct EchoedInput {
  std::string name;
  std::string unit;
  double value = 0.0;
  std::string text;
};

// One numeric input with its value in base units.
struct SiEntry {
  std::string name;
  double value = 0.0;
};

// The answer to one engine call.
struct SolveOutcome {
  std::string outcome;  // an outcome_code_text
  std::string message;  // empty on a solved answer
  std::optional<double> value;
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  std::vector<SiEntry> si;  // binding order
  std::vector<OutcomeValue> values;
  std::optional<std::string> target;
  std::string phrase;
  std::vector<std::string> assumptions;
  std::string name;
  std::string equation;
  std::vector<EchoedInput> echoed_inputs;
};

// Text inputs of a call (choices and free texts), by input symbol.
using InputTexts = TextMap<std::string>;

// The largest replay residual that still counts as solved.
inline constexpr double kResidualLimit = 1e-9;

// A record with only a code and a message: no value, unit or lists, empty texts.
SolveOutcome outcome_with_message(OutcomeCode code, std::string message);

// INVALID_INPUT for a procedure whose inputs are bound: "<display name>: <text>." with the si
// list so far and the primary output as solved_for. `text` carries no full stop.
SolveOutcome invalid_input_outcome(const Procedure& proc, std::span<const SiEntry> si,
                                   std::string_view text);

// INTERNAL_ERROR with the fixed text that asks the user to report a defect.
SolveOutcome internal_error_outcome();

// INVALID_INPUT for a value that does not read as a number with a unit of `kind`; `value_repr`
// is the value as the runtime would show it (arg_value_repr).
SolveOutcome unit_read_error(std::string_view arg_name, std::string_view value_repr,
                             const Kind& kind);

// The unit of a kind of the pack: empty for "number" and for names the pack lacks.
std::string unit_of_kind(const ModelPack& pack, std::string_view kind_name);

// The outputs of a native call with the units of their declared kinds, in the call's order.
std::vector<OutcomeValue> outputs_with_units(const Procedure& proc, const ModelPack& pack,
                                             std::vector<NativeOutput> outputs);

// The final record of a computation that produced outputs: SOLVED when residual <= 1e-9,
// otherwise INTERNAL_ERROR with the values discarded. Either way the record carries the
// primary's unit, the si list, the procedure's texts and the echoed inputs (numbers in
// `binding_order` from `bindings`, then the texts).
SolveOutcome solved_outcome(const Procedure& proc, const ModelPack& pack,
                            std::vector<OutcomeValue> values, std::vector<SiEntry> si,
                            std::span<const std::string> binding_order, const Bindings& bindings,
                            const InputTexts& texts, double residual);

}  // namespace zu
