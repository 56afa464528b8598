// Argument values of the engine as the reader writes them.
#pragma once

#include <span>
#include <vector>

#include "engine/engine_arg.h"
#include "json/value.h"

namespace zu {

// Text -> a string; Int -> a decimal number; Float -> the shortest text that reads back as the
// value, with ".0" on a whole number so that it stays apart from an Int (NaN and the infinities
// give null); Json -> a copy.
JsonValue arg_value_to_json(const ArgValue& v);

}  // namespace zu
