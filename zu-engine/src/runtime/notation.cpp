// Reader of the JSON-based value notation (see notation.h).
#include "runtime/notation.h"

#include <charconv>
#include <limits>

#include "num/integer.h"
#include "num/rational.h"
#include "runtime/mpf.h"

namespace zu {

namespace {

// Fail carries the error sentence out of every reader. A Step holds either the value read or the
// first Fail met, and each reader returns that Fail without reading further.
struct Fail {
  std::string why;
};

using Step = std::variant<PyValue, Fail>;

// The bound on e in {"mpf": [m, e]} is 2^40 either way. An exponent that does not even fit in 64
// bits is refused by the same check.
constexpr std::int64_t kMaxMpfExponent = std::int64_t{1} << 40;

// A number text counts as an integer only when it has no '.', 'e' or 'E'. So "1e3" reads as a
// Float although it is integral.
bool is_integer_text(std::string_view t) {
  return t.find_first_of(".eE") == std::string_view::npos;
}

// The texts "nan", "inf" and "-inf" are matched exactly. Any other text must be consumed whole by
// from_chars to give a double.
std::variant<double, Fail> float_text(std::string_view t) {
  if (t == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (t == "inf") return std::numeric_limits<double>::infinity();
  if (t == "-inf") return -std::numeric_limits<double>::infinity();
  double d = 0.0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  // A text beyond the double range, such as 1e400, is refused rather than turned into an infinity;
  // the message names the notation for infinity.
  if (r.ec == std::errc::result_out_of_range) {
    return Fail{"float " + std::string(t) + " is out of range; write {\"float\": \"inf\"}"};
  }
  // A parse error or leftover characters, as in "1.5x", make the text not a float.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
    return Fail{"not a float: " + std::string(t)};
  }
  return d;
}

// Accepts a bare JSON number, or the {"float": ...} wrapper holding a text or a number. Integer
// texts are accepted too, so {"complex": [1, 2]} reads its parts as 1.0 and 2.0.
std::variant<double, Fail> float_of(const JsonValue& j) {
  if (j.is_number()) return float_text(j.number_text());
  if (j.is_object() && j.members().size() == 1 && j.members()[0].key == "float") {
    const JsonValue& t = j.members()[0].value;
    if (t.is_string()) return float_text(t.as_string());
    if (t.is_number()) return float_text(t.number_text());
  }
  return Fail{"expected a float"};
}

// Only a JSON number without '.', 'e' or 'E' can be an integer, so 2.0 fails here even though it
// is integral.
std::variant<Integer, Fail> integer_of(const JsonValue& j) {
  if (j.is_number() && is_integer_text(j.number_text())) {
    if (auto n = Integer::from_decimal(j.number_text())) return std::move(*n);
  }
  return Fail{"expected an integer"};
}

// Int when to_i64 accepts the value, else BigInt; for example 9223372036854775808 (2^63) becomes a
// BigInt.
PyValue int_value(Integer n) {
  if (auto i = n.to_i64()) return PyValue::from_int(*i);
  return PyValue::from_bigint(std::move(n));
}

// Declared ahead because the item, dict and tagged readers call back into read for nested values.
Step read(const JsonValue& j);

// {"mpf": "nan" | "inf" | "-inf" | decimal text} or {"mpf": [m, e]} for exactly m * 2^e.
Step mpf_of(const JsonValue& arg) {
  // The special names are matched before the decimal reader sees the text. Any other text is
  // rounded at kMpfWorkBits, which is 128 bits once rounded up to whole words.
  if (arg.is_string()) {
    const std::string& t = arg.as_string();
    if (t == "nan") return PyValue::from_mpf(PyMpf::nan());
    // t is "inf" or "-inf" here, so its first character alone gives the sign.
    if (t == "inf" || t == "-inf") return PyValue::from_mpf(PyMpf::infinity(t[0] == '-'));
    if (auto m = mpf_parse_decimal(t, kMpfWorkBits)) return PyValue::from_mpf(std::move(*m));
    return Fail{"not a decimal number: " + t};
  }
  // Both m and e must be JSON integers, and m is checked first. For example, [3, -2] gives exactly
  // 0.75.
  if (arg.is_array() && arg.items().size() == 2) {
    auto m = integer_of(arg.items()[0]);
    if (m.index() == 1) return std::get<1>(m);
    auto e = integer_of(arg.items()[1]);
    if (e.index() == 1) return std::get<1>(e);
    const auto e64 = std::get<0>(e).to_i64();
    if (!e64 || *e64 > kMaxMpfExponent || *e64 < -kMaxMpfExponent) {
      return Fail{"mpf exponent out of range"};
    }
    return PyValue::from_mpf(PyMpf::from_scaled_integer(std::get<0>(m), *e64));
  }
  return Fail{"mpf takes a text or [m, e]"};
}

// Reads the items in order and stops at the first one that fails, passing its Fail on unchanged.
std::variant<std::vector<PyValue>, Fail> read_items(const JsonValue& j) {
  if (!j.is_array()) return Fail{"expected an array of items"};
  std::vector<PyValue> out;
  for (const JsonValue& item : j.items()) {
    Step s = read(item);
    if (s.index() == 1) return std::get<1>(std::move(s));
    out.push_back(std::get<0>(std::move(s)));
  }
  return out;
}

// key is the object's only key, arg is its value and whole is the object itself. "float" is the
// one tag read from whole, because float_of recognises the {"float": ...} wrapper on its own.
Step read_tagged(const std::string& key, const JsonValue& arg, const JsonValue& whole) {
  if (key == "float") {
    auto d = float_of(whole);
    if (d.index() == 1) return std::get<1>(d);
    return PyValue::from_float(std::get<0>(d));
  }
  // Tuple and set share the item reader, and set items are taken without removing repeats.
  if (key == "tuple" || key == "set") {
    auto items = read_items(arg);
    if (items.index() == 1) return std::get<1>(std::move(items));
    auto& v = std::get<0>(items);
    return key == "tuple" ? py_new_tuple(std::move(v)) : py_new_set(std::move(v));
  }
  // Each pair is read key first, then value. A repeated key is kept as written.
  if (key == "dict") {
    if (!arg.is_array()) return Fail{"dict takes an array of [key, value] pairs"};
    std::vector<DictEntry> entries;
    for (const JsonValue& pair : arg.items()) {
      if (!pair.is_array() || pair.items().size() != 2) {
        return Fail{"dict takes an array of [key, value] pairs"};
      }
      Step k = read(pair.items()[0]);
      if (k.index() == 1) return k;
      Step v = read(pair.items()[1]);
      if (v.index() == 1) return v;
      entries.push_back({std::get<0>(std::move(k)), std::get<0>(std::move(v))});
    }
    return py_new_dict(std::move(entries));
  }
  // Each part goes through float_of, so 1, 1.5 and {"float": "nan"} are all accepted as parts.
  if (key == "complex") {
    if (!arg.is_array() || arg.items().size() != 2) return Fail{"complex takes [re, im]"};
    auto re = float_of(arg.items()[0]);
    if (re.index() == 1) return std::get<1>(re);
    auto im = float_of(arg.items()[1]);
    if (im.index() == 1) return std::get<1>(im);
    return PyValue::from_complex(std::get<0>(re), std::get<0>(im));
  }
  if (key == "fraction") {
    if (!arg.is_array() || arg.items().size() != 2) return Fail{"fraction takes [n, d]"};
    auto n = integer_of(arg.items()[0]);
    if (n.index() == 1) return std::get<1>(n);
    auto d = integer_of(arg.items()[1]);
    if (d.index() == 1) return std::get<1>(d);
    // A zero denominator is refused before Rational::from_integers is reached.
    if (std::get<0>(d).is_zero()) return Fail{"fraction with a zero denominator"};
    return PyValue::from_fraction(
        Rational::from_integers(std::get<0>(std::move(n)), std::get<0>(std::move(d))));
  }
  if (key == "mpf") return mpf_of(arg);
  // Any other key, including one of the wrong case, is refused with the key quoted in the message.
  return Fail{"unknown notation {\"" + key + "\": ...}"};
}

// Dispatches on the JSON kind. Numbers are split by their text alone: integer texts become Int or
// BigInt, and every other number becomes a Float.
Step read(const JsonValue& j) {
  switch (j.kind()) {
    case JsonKind::Null: return PyValue::none();
    case JsonKind::Bool: return PyValue::from_bool(j.as_bool());
    case JsonKind::Number: {
      if (is_integer_text(j.number_text())) {
        auto n = integer_of(j);
        if (n.index() == 1) return std::get<1>(n);
        return int_value(std::get<0>(std::move(n)));
      }
      auto d = float_of(j);
      if (d.index() == 1) return std::get<1>(d);
      return PyValue::from_float(std::get<0>(d));
    }
    case JsonKind::String: return py_new_str(j.as_string());
    case JsonKind::Array: {
      auto items = read_items(j);
      if (items.index() == 1) return std::get<1>(std::move(items));
      return py_new_list(std::get<0>(std::move(items)));
    }
    case JsonKind::Object: {
      // An object with no keys or with several keys is refused; its single key must name the kind.
      if (j.members().size() != 1) return Fail{"an object must have exactly one key naming a kind"};
      return read_tagged(j.members()[0].key, j.members()[0].value, j);
    }
  }
  // Reached only if kind() returns a value outside the listed cases.
  return Fail{"unreadable notation"};
}

}  // namespace

// Turns a Fail into the error text of NotationResult and moves the value out otherwise.
NotationResult value_from_notation(const JsonValue& j) {
  Step s = read(j);
  if (s.index() == 1) return {std::move(std::get<1>(s).why)};
  return {std::get<0>(std::move(s))};
}

// The JSON is parsed first, and its error message is returned prefixed with "not JSON: ".
NotationResult parse_value_notation(std::string_view text) {
  JsonParseResult j = json_parse(text);
  if (!j) return {"not JSON: " + j.error().message()};
  return value_from_notation(j.value());
}

}  // namespace zu
