// Input coercion: one given argument value turned into the InputValue its declared type calls
// for, with the declared bounds, lengths and choices enforced.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/or_message.h"
#include "engine/arg_value.h"
#include "engine/input_value.h"
#include "engine/native.h"

namespace zu {

struct InputSpec;

// The outcome of coerce_input: the coerced value; a mismatch (the value has a shape the type
// never reads, such as a number given for a vector; the caller words the message); or a
// message (a Failure) that begins with the input's symbol and ": ".
class CoerceResult {
 public:
  struct Mismatch {};

  CoerceResult(InputValue v) : data_(std::in_place_index<0>, std::move(v)) {}
  CoerceResult(Mismatch m) : data_(m) {}
  CoerceResult(Failure f) : data_(std::move(f)) {}

  bool ok() const { return data_.index() == 0; }
  bool is_mismatch() const { return data_.index() == 1; }
  bool is_message() const { return data_.index() == 2; }

  const InputValue& value() const& { return std::get<0>(data_); }
  InputValue&& value() && { return std::get<0>(std::move(data_)); }
  const std::string& message() const { return std::get<2>(data_).message; }

 private:
  std::variant<InputValue, Mismatch, Failure> data_;
};

// Coerces `value` by the declared type of `spec` ("text", "choice", "boolean", "integer",
// "vector", "matrix", "edges"); any other type, "number" included, is a message. Numbers are
// read by the procedure call itself, never here.
CoerceResult coerce_input(const InputSpec& spec, const ArgValue& value);

// One number of a vector, a matrix row or an edge weight (and an integer given in another form
// than a whole number): a finite double, or a message beginning with `symbol` and ": ". Texts
// may use U+2212 as a minus sign and "," between digit groups.
OrMessage<double> read_number_element(const ArgValue& value, std::string_view symbol);

// A number written beyond the range of doubles ("1e999", "-2.5e400", 400 digits), as a text or a
// JSON number: its text as written (trimmed), for the refusal that quotes it. Read as a double it
// would be an infinity, which a message could only show as inf or, from JSON, as nan, and which
// the user did not write. None for every other value, the words inf and infinity included. A
// number below the range ("1e-999") is no such number: it reads as the nearest double, 0, as
// every number written with more digits than a double holds reads as the nearest one.
std::optional<std::string> number_beyond_range(const ArgValue& value);

// The items a JSON list or object holds: a list's elements converted as json_to_arg_value
// converts them, an object's member names as Texts. None for a Text, Int, Float or any other
// JSON value.
std::optional<std::vector<ArgValue>> arg_json_items(const ArgValue& value);

// Adds `name` with `value` to the argument map, replacing an earlier value of that name.
void args_map_insert(ArgMap& args, std::string_view name, InputValue value);

}  // namespace zu
