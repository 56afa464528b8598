// What every figure builder is lent about one solved computation: its outputs, the quantities
// shown by default, the headline, the input declarations and the inputs as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/coerce.h"
#include "engine/engine_arg.h"
#include "engine/input_value.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

struct InputSpec;

// The figures' view of one input declaration.
struct FigureInput {
  std::optional<double> minimum;
  std::optional<double> maximum;
  const InputSpec* declaration = nullptr;  // borrowed from the pack
  std::string name;
  std::string meaning;
  std::string type;  // "number" when the declaration gives none
  std::string unit;  // of the declared kind; empty for the kind "number"
  std::vector<std::string> choices;  // "true" and "false" for a boolean input
};

struct FigureContext {
  std::string primary;  // the declared primary output; empty when there is none
  std::vector<OutputEntry> outputs;
  std::vector<QuantityRef> shown;  // what figures plot by default
  std::string headline;            // at most 64 characters
  std::vector<FigureInput> inputs;
  std::optional<std::string> label_output;
  std::vector<EngineArg> args;  // the inputs as given
};

// The first input declaration called `name`, or null.
inline const FigureInput* find_figure_input(const FigureContext& ctx, std::string_view name) {
  for (const FigureInput& in : ctx.inputs) {
    if (in.name == name) return &in;
  }
  return nullptr;
}

// The given value coerced by the input's declaration; none without a declaration or when the
// value does not coerce.
inline std::optional<InputValue> coerced_input(const FigureInput& in, const ArgValue& value) {
  if (!in.declaration) return std::nullopt;
  CoerceResult r = coerce_input(*in.declaration, value);
  if (!r.ok()) return std::nullopt;
  return std::move(r).value();
}

}  // namespace zu
