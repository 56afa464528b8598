// A JSON-based notation for writing runtime values as text, read by zu-probe and the tests.
//
//   JSON integer (any size)        Int, or BigInt beyond 64 bits      42, -7, 1180591620717411303424
//   JSON number with . or e        Float                              0.1, -0.0, 1e+16
//   {"float": "nan" | "inf" | "-inf" | number text}                   {"float": "-inf"}
//   JSON string, true/false, null  Str, Bool, None
//   JSON array                     List                               [1, "a"]
//   {"tuple": [...]}  {"set": [...]}  {"dict": [[key, value], ...]}
//   {"complex": [re, im]}          re and im are Float notations or integers
//   {"fraction": [n, d]}           reduced; d must not be 0
//   {"mpf": [m, e]}                Mpf m * 2^e, exact (|e| at most 2^40)
//   {"mpf": "nan" | "inf" | "-inf" | decimal text}   the text rounded to the hook's precision
//
// Dict entries and set items are taken as written (no check for repeats).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "json/value.h"
#include "runtime/value.h"

namespace zu {

// The value, or a sentence saying what is wrong with the notation.
struct NotationResult {
  std::variant<PyValue, std::string> data;
  bool ok() const { return data.index() == 0; }
  const PyValue& value() const { return std::get<0>(data); }
  const std::string& error() const { return std::get<1>(data); }
};

NotationResult parse_value_notation(std::string_view text);
NotationResult value_from_notation(const JsonValue& j);

}  // namespace zu
