// Conversion of argument values to JSON (their copies are clone_arg_value and
// clone_engine_args of engine/engine_arg.h).
#include "ask/arg_values.h"

#include <cmath>
#include <variant>

#include "runtime/repr.h"

namespace zu {

JsonValue arg_value_to_json(const ArgValue& v) {
  switch (v.tag()) {
    case ArgValue::Tag::Text:
      return JsonValue::string(std::get<ArgValue::Text>(v.data).value);
    case ArgValue::Tag::Int:
      return JsonValue::integer(std::get<ArgValue::Int>(v.data).value);
    case ArgValue::Tag::Float: {
      const double x = std::get<ArgValue::Float>(v.data).value;
      if (!std::isfinite(x)) return JsonValue::null();
      return JsonValue::number_text(float_repr(x));
    }
    case ArgValue::Tag::Json:
      return std::get<ArgValue::Json>(v.data).value;
  }
  return JsonValue::null();
}

}  // namespace zu
