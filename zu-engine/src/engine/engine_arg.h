// EngineArg: one named input of an engine call, and the conversion of JSON values to ArgValue.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/arg_value.h"

namespace zu {

class JsonValue;

// One input of a call as the caller gave it, before any reading or coercion. The name is
// matched byte for byte against the capability's input symbols; a call's arguments are an
// ordered list that may name an input twice.
struct EngineArg {
  std::string name;
  ArgValue value;
};

// A JSON string gives Text; a number gives Int when its whole text is a signed 64-bit integer,
// otherwise Float; a number beyond the double range, null, booleans, lists and objects give Json
// with a copy of the value (so that a refusal can quote the number as written).
ArgValue json_to_arg_value(const JsonValue& v);

// An independent copy of the same form and content (texts and JSON values are deep copies).
inline ArgValue clone_arg_value(const ArgValue& v) { return v; }

// Each name and value copied, in the same order.
inline std::vector<EngineArg> clone_engine_args(std::span<const EngineArg> args) {
  return std::vector<EngineArg>(args.begin(), args.end());
}

}  // namespace zu
