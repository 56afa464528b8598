// Reading a value typed with a unit as a quantity of a declared kind: the number, the unit text
// that came with it and the value in the kind's base units, or the outcome that refuses it.
#pragma once

#include <string>
#include <variant>

#include "engine/engine_arg.h"
#include "engine/outcome.h"

namespace zu {

struct Kind;

struct Quantity {
  double number = 0.0;    // as typed
  std::string unit_text;  // as typed; the kind's unit when none was typed
  double base_value = 0.0;
};

// Reads `arg` as a number with a unit of `kind`. Refusals are INVALID_INPUT outcomes: the value
// or its unit does not read (unit_read_error), or the unit's dimensions are not the kind's
// ("<arg> is a <kind>: its unit must be like <unit>, not '<typed unit>'."). The offset of a unit
// (degrees Celsius) is applied unless the kind is a difference.
std::variant<Quantity, SolveOutcome> read_quantity(const EngineArg& arg, const Kind& kind);

}  // namespace zu
