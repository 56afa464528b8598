// Exchange of values with the engine: coerced inputs become values, values become JSON.
#pragma once

#include "engine/input_value.h"
#include "json/value.h"
#include "runtime/value.h"

namespace zu {

// Every variant of the input, unchanged. Never fails.
PyValue input_to_py(const InputValue& input);

// Never fails: what JSON cannot carry (NaN, infinities, None, functions, patterns, matches,
// integers beyond 4300 digits) becomes null.
JsonValue py_to_json(const PyValue& v);

}  // namespace zu
