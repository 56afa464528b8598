// EngineArg: the conversion of JSON values to ArgValue.
#include "engine/engine_arg.h"

#include "engine/json_number.h"
#include "json/value.h"

namespace zu {

ArgValue json_to_arg_value(const JsonValue& v) {
  if (v.is_string()) return ArgValue{ArgValue::Text{v.as_string()}};
  if (v.is_number()) {
    if (std::optional<std::int64_t> i = json_number_int64(v.number_text())) {
      return ArgValue{ArgValue::Int{*i}};
    }
    // Beyond the range of doubles the number stays as written: as a Float it could only be an
    // infinity, which messages would show as nan.
    if (const std::optional<double> d = json_finite_number(v)) return ArgValue{ArgValue::Float{*d}};
  }
  return ArgValue{ArgValue::Json{v}};
}

}  // namespace zu
