// The texts in which engine messages show a value a user gave.
#include "engine/value_text.h"

#include <cmath>
#include <optional>

#include "engine/json_number.h"
#include "json/value.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// A text that json_number_int64 accepts shows as an integer, so "7" gives int_repr(7). Any other
// text goes through the double reading, so "2.5" gives float_repr(2.5).
std::string json_number_text(std::string_view text) {
  if (std::optional<std::int64_t> i = json_number_int64(text)) return int_repr(*i);
  const std::optional<double> d = json_number_double(text);
  // A number beyond the double range shows as NaN does: the engine reads it as NaN.
  if (!d || std::isinf(*d)) return float_repr(std::nan(""));
  return float_repr(*d);
}

void append_json_text(std::string& out, const JsonValue& v);

// Writes `open`, then each item through append_one with ", " between items, then `close`. An empty
// range gives just the two brackets, and the items 1 and 'a' give "[1, 'a']".
template <typename Range, typename AppendOne>
void append_joined(std::string& out, char open, const Range& items, char close,
                   AppendOne append_one) {
  out.push_back(open);
  // The separator is written before every item except the first, so no ", " leads or trails.
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    append_one(item);
  }
  out.push_back(close);
}

void append_json_text(std::string& out, const JsonValue& v) {
  switch (v.kind()) {
    case JsonKind::Null:
      out += "None";
      return;
    case JsonKind::Bool:
      out += v.as_bool() ? "True" : "False";
      return;
    case JsonKind::Number:
      out += json_number_text(v.number_text());
      return;
    case JsonKind::String:
      out += str_repr(v.as_string());
      return;
    case JsonKind::Array:
      append_joined(out, '[', v.items(), ']',
                    [&out](const JsonValue& item) { append_json_text(out, item); });
      return;
    case JsonKind::Object:
      // Members are written in the order members() yields them, each key quoted by str_repr and
      // followed by ": " and its value, as in {'k': 3}.
      append_joined(out, '{', v.members(), '}', [&out](const JsonMember& m) {
        out += str_repr(m.key);
        out += ": ";
        append_json_text(out, m.value);
      });
      return;
  }
}

}  // namespace

std::string json_value_text(const JsonValue& v) {
  std::string out;
  append_json_text(out, v);
  return out;
}

// Only Text differs from arg_value_text: it is quoted here, and every other tag is handed to
// arg_value_text unchanged.
std::string arg_value_repr(const ArgValue& v) {
  if (const auto* t = std::get_if<ArgValue::Text>(&v.data)) return str_repr(t->value);
  return arg_value_text(v);
}

std::string arg_value_text(const ArgValue& v) {
  switch (v.tag()) {
    case ArgValue::Tag::Text:
      return std::get<ArgValue::Text>(v.data).value;
    case ArgValue::Tag::Int:
      return int_repr(std::get<ArgValue::Int>(v.data).value);
    case ArgValue::Tag::Float:
      return float_repr(std::get<ArgValue::Float>(v.data).value);
    case ArgValue::Tag::Json:
      return json_value_text(std::get<ArgValue::Json>(v.data).value);
  }
  // A tag matched by none of the four cases gives an empty text.
  return {};
}

// Uses the repr form, so Text items are quoted: Text "a" followed by Int 7 gives "['a', 7]".
std::string arg_list_repr(std::span<const ArgValue> values) {
  std::string out;
  append_joined(out, '[', values, ']', [&out](const ArgValue& v) { out += arg_value_repr(v); });
  return out;
}

}  // namespace zu
