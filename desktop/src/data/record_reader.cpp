// Reading the catalogue index and model record documents: one generic record reader driven by
// a field table per record type, and readers for the texts, lists, maps and tuples inside.
#include "data/record_reader.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "base/fatal.h"
#include "engine/json_number.h"
#include "runtime/messages.h"
#include "runtime/repr.h"

namespace kestov {

namespace {

using zu::JsonValue;
using zu::Msg;

// A reading fault's description; none when the value read.
using Fault = std::optional<std::string>;

// Builds the value's part of a fault message from its JSON type and, for scalars, the value. A
// number keeps its text exactly as number_text gives it. Lists and objects are only named and
// never printed.
std::string describe(const JsonValue& v) {
  switch (v.kind()) {
    case zu::JsonKind::Null:
      return "null";
    case zu::JsonKind::Bool:
      return v.as_bool() ? "boolean true" : "boolean false";
    case zu::JsonKind::Number:
      return "number " + std::string(v.number_text());
    case zu::JsonKind::String:
      return "string \"" + v.as_string() + "\"";
    case zu::JsonKind::Array:
      return "a list";
    case zu::JsonKind::Object:
      return "an object";
  }
  // All six cases return, so control reaches this fallback only for a kind value outside the
  // listed ones.
  return "a value";
}

// For example, the number 7 read where a string was wanted gives the RecordInvalidType message
// with "number 7" and "a string".
Fault invalid_type(const JsonValue& v, std::string_view expected) {
  return zu::msg(Msg::RecordInvalidType, describe(v), expected);
}

// The found count goes through int_repr after a cast to a signed 64-bit value. `expected` names
// the shape, such as kPair.
Fault invalid_length(std::size_t n, std::string_view expected) {
  return zu::msg(Msg::RecordInvalidLength, zu::int_repr(static_cast<std::int64_t>(n)), expected);
}

// ---------------------------------------------------------------------------------------------
// Values inside records

Fault read_text(const JsonValue& v, std::string& out) {
  // On a value that is not a string, out is left as it was, and the fault names what was found.
  if (!v.is_string()) return invalid_type(v, "a string");
  out = v.as_string();
  return {};
}

// null is absent; anything else must be a string.
Fault read_optional_text(const JsonValue& v, std::optional<std::string>& out) {
  // Null resets the optional, so a field given as null reads as absent and not as an empty text.
  if (v.is_null()) {
    out.reset();
    return {};
  }
  // emplace makes the optional hold an empty string before read_text runs, so out holds a value
  // even when the read then returns a fault.
  return read_text(v, out.emplace());
}

// null is absent; any other value is kept as it stands.
Fault read_optional_json(const JsonValue& v, std::optional<JsonValue>& out) {
  // This read never fails. Any value that is not null, including false, 0 or an empty list, is
  // kept as a copy.
  if (v.is_null()) {
    out.reset();
  } else {
    out = v;
  }
  return {};
}

// Reads every array item into a fresh default T and appends it. The first failing item ends the
// read with its fault, and out then holds only the items before it. out is cleared first, so an
// empty array gives an empty list and earlier contents never mix in.
template <typename T, typename ReadItem>
Fault read_list(const JsonValue& v, std::vector<T>& out, ReadItem read_item) {
  if (!v.is_array()) return invalid_type(v, "a list");
  out.clear();
  out.reserve(v.items().size());
  for (const JsonValue& item : v.items()) {
    T t{};
    if (Fault f = read_item(item, t)) return f;
    out.push_back(std::move(t));
  }
  return {};
}

// A JSON object read as a map from its keys; a key given twice keeps its later value.
template <typename T, typename ReadItem>
Fault read_map(const JsonValue& v, zu::TextMap<T>& out, ReadItem read_item) {
  // Each member is read into a default T and then put in with insert_or_assign. When a key
  // repeats, the later value replaces the earlier one. When a member fails, the map keeps only the
  // members read before it.
  if (!v.is_object()) return invalid_type(v, "a map");
  out.clear();
  for (const zu::JsonMember& m : v.members()) {
    T t{};
    if (Fault f = read_item(m.value, t)) return f;
    out.insert_or_assign(m.key, std::move(t));
  }
  return {};
}

// A JSON array of exactly `n` items; `expected` names the tuple.
Fault check_tuple(const JsonValue& v, std::size_t n, std::string_view expected) {
  // A value that is not an array is reported as the wrong type, named by the tuple text. An array
  // of the wrong size is reported with its real count: a 3-item list where kPair was expected
  // gives length 3 against "a tuple of size 2".
  if (!v.is_array()) return invalid_type(v, expected);
  if (v.items().size() != n) return invalid_length(v.items().size(), expected);
  return {};
}

// These texts name the expected tuple shapes in fault messages, for pairs and for triples.
constexpr std::string_view kPair = "a tuple of size 2";
constexpr std::string_view kTriple = "a tuple of size 3";

Fault read_u8(const JsonValue& v, std::uint8_t& out) {
  constexpr std::string_view kExpected = "an unsigned 8-bit integer";
  // Any number text with a decimal point or an exponent is rejected as the wrong type. So 1.0 and
  // 1e2 fail here even though their values are whole.
  if (!v.is_number() || v.number_text().find_first_of(".eE") != std::string::npos)
    return invalid_type(v, kExpected);
  // An integer text: beyond 64 bits it is out of range as much as 256 is.
  const std::optional<std::int64_t> n = zu::json_number_int64(v.number_text());
  // The text may be too large for 64 bits, so json_number_int64 gives no value, or the value may
  // fall outside 0..255. Both cases give RecordInvalidValue. For example, -1 and 256 fail, while 0
  // and 255 pass.
  if (!n || *n < 0 || *n > 255)
    return zu::msg(Msg::RecordInvalidValue, describe(v), kExpected);
  // The range check above means the cast keeps the value exactly.
  out = static_cast<std::uint8_t>(*n);
  return {};
}

// Reads an equation run from [text, style]. The style goes through read_u8, which accepts any
// value from 0 to 255; no narrower check is made here.
Fault read_eq_run(const JsonValue& v, EqRun& out) {
  if (Fault f = check_tuple(v, 2, kPair)) return f;
  if (Fault f = read_text(v.items()[0], out.text)) return f;
  return read_u8(v.items()[1], out.style);
}

// Reads [value, unit], both as strings. An empty unit text is read as it stands.
Fault read_example_value(const JsonValue& v, ExampleValue& out) {
  if (Fault f = check_tuple(v, 2, kPair)) return f;
  if (Fault f = read_text(v.items()[0], out.value)) return f;
  return read_text(v.items()[1], out.unit);
}

// Reads [id, title, kind], in that position order.
Fault read_index_capability(const JsonValue& v, IndexCapability& out) {
  if (Fault f = check_tuple(v, 3, kTriple)) return f;
  if (Fault f = read_text(v.items()[0], out.id)) return f;
  if (Fault f = read_text(v.items()[1], out.title)) return f;
  return read_text(v.items()[2], out.kind);
}

// ---------------------------------------------------------------------------------------------
// Records

template <typename R>
struct Field {
  std::string_view key;
  // A required field must appear as an object key. In the array form, it must lie within the
  // array's length.
  bool required;
  // A plain function pointer, which is why the tables fill it with captureless lambdas.
  Fault (*read)(const JsonValue&, R&);
};

template <typename R>
struct Shape {
  std::string_view name;        // what a value of another JSON type was expected to be
  std::string_view array_form;  // what an array of the wrong length was expected to be
  // When false, the record reads only from an object. An array then falls through to the
  // invalid-type fault.
  bool array_allowed;
  std::span<const Field<R>> fields;  // in field order, which is the order of the array form
};

// An object is matched member by member against the table, using a linear search on the key. An
// array fills fields by position instead. For example, IndexTopic read from ["Trends"] covers only
// "name". The required "caps" is then past the end, so the fault is length 1 against "struct
// IndexTopic with 2 elements".
template <typename R>
Fault read_record(const JsonValue& v, const Shape<R>& shape, R& out) {
  const auto fields = shape.fields;
  if (v.is_object()) {
    std::vector<bool> seen(fields.size(), false);
    for (const zu::JsonMember& m : v.members()) {
      const auto it = std::find_if(fields.begin(), fields.end(),
                                   [&](const Field<R>& f) { return f.key == m.key; });
      // Unknown keys are skipped without being read, so a bad value under an unknown key never
      // causes a fault.
      if (it == fields.end()) continue;  // a key the record does not keep
      const auto i = static_cast<std::size_t>(it - fields.begin());
      // The repeat is caught before its value is read, so out still holds the first occurrence's
      // value when this fault returns.
      if (seen[i]) return zu::msg(Msg::RecordDuplicateField, m.key);
      seen[i] = true;
      if (Fault f = it->read(m.value, out)) return f;
    }
    // This check runs only after every member has been read. A bad value in a present member is
    // therefore reported ahead of a missing key, and the first missing field in table order is the
    // one named.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].required && !seen[i]) return zu::msg(Msg::RecordMissingField, fields[i].key);
    return {};
  }
  if (v.is_array() && shape.array_allowed) {
    const zu::JsonArray& items = v.items();
    // The length is checked before any item is read, so too many items fail even when every item
    // is valid.
    if (items.size() > fields.size()) return invalid_length(items.size(), shape.array_form);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (Fault f = fields[i].read(items[i], out)) return f;
    // Optional fields past the array's end keep their defaults. For example, Output read from
    // ["x"] gets symbol "x" and an empty meaning and unit.
    for (std::size_t i = items.size(); i < fields.size(); ++i)
      if (fields[i].required) return invalid_length(items.size(), shape.array_form);
    return {};
  }
  // Reached for a scalar, or for an array when the shape does not allow the array form.
  return invalid_type(v, shape.name);
}

// The field readers below are captureless lambdas so that the tables can hold plain pointers.
#define KESTOV_TEXT(R, member) [](const JsonValue& v, R& r) { return read_text(v, r.member); }

// The table order is the array form's order: [name, caps].
const Field<IndexTopic> kIndexTopicFields[] = {
    {"name", true, KESTOV_TEXT(IndexTopic, name)},
    {"caps", true,
     [](const JsonValue& v, IndexTopic& r) { return read_list(v, r.caps, read_index_capability); }},
};
const Shape<IndexTopic> kIndexTopic{"struct IndexTopic", "struct IndexTopic with 2 elements", true,
                                    kIndexTopicFields};

Fault read_index_topic(const JsonValue& v, IndexTopic& out) {
  return read_record(v, kIndexTopic, out);
}

// Every field is required, so the array form must hold all six values in this order.
const Field<IndexModel> kIndexModelFields[] = {
    {"id", true, KESTOV_TEXT(IndexModel, id)},
    {"display", true, KESTOV_TEXT(IndexModel, display)},
    {"field", true, KESTOV_TEXT(IndexModel, field)},
    {"summary", true, KESTOV_TEXT(IndexModel, summary)},
    {"version", true, KESTOV_TEXT(IndexModel, version)},
    {"topics", true,
     [](const JsonValue& v, IndexModel& r) { return read_list(v, r.topics, read_index_topic); }},
};
const Shape<IndexModel> kIndexModel{"struct IndexModel", "struct IndexModel with 6 elements", true,
                                    kIndexModelFields};

// Every field is optional, so {} and [] both read as an Output with three empty texts.
const Field<Output> kOutputFields[] = {
    {"symbol", false, KESTOV_TEXT(Output, symbol)},
    {"meaning", false, KESTOV_TEXT(Output, meaning)},
    {"unit", false, KESTOV_TEXT(Output, unit)},
};
const Shape<Output> kOutput{"struct Output", "struct Output with 3 elements", true, kOutputFields};

Fault read_output(const JsonValue& v, Output& out) { return read_record(v, kOutput, out); }

// The JSON key "short" fills short_text. Null or a missing key leaves either text absent.
const Field<Explain> kExplainFields[] = {
    {"short", false,
     [](const JsonValue& v, Explain& r) { return read_optional_text(v, r.short_text); }},
    {"standard", false,
     [](const JsonValue& v, Explain& r) { return read_optional_text(v, r.standard); }},
};
const Shape<Explain> kExplain{"struct Explain", "struct Explain with 2 elements", true,
                              kExplainFields};

Fault read_explain(const JsonValue& v, Explain& out) { return read_record(v, kExplain, out); }

// Keeps any value, null included, unlike read_optional_json. So a null condition stays in the list
// as a null JSON value.
Fault read_any_json(const JsonValue& v, JsonValue& out) {
  out = v;
  return {};
}

// Only "name" is required. In the array form, name comes first and example comes eleventh.
const Field<CapData> kCapDataFields[] = {
    {"name", true, KESTOV_TEXT(CapData, name)},
    {"kind", false, KESTOV_TEXT(CapData, kind)},
    {"purpose", false, KESTOV_TEXT(CapData, purpose)},
    {"eq", false, [](const JsonValue& v, CapData& r) { return read_list(v, r.eq, read_eq_run); }},
    {"math", false, [](const JsonValue& v, CapData& r) { return read_optional_json(v, r.math); }},
    {"conditions", false,
     [](const JsonValue& v, CapData& r) { return read_list(v, r.conditions, read_any_json); }},
    {"cond_math", false,
     [](const JsonValue& v, CapData& r) {
       // A null item becomes an empty optional in its place, so list positions are kept.
       return read_list(v, r.cond_math, read_optional_json);
     }},
    {"outputs", false,
     [](const JsonValue& v, CapData& r) { return read_list(v, r.outputs, read_output); }},
    {"question", false, KESTOV_TEXT(CapData, question)},
    {"target", false,
     [](const JsonValue& v, CapData& r) { return read_optional_text(v, r.target); }},
    {"example", false,
     [](const JsonValue& v, CapData& r) { return read_map(v, r.example, read_example_value); }},
};
// Ties the table length to the count in the array-form text; a field added to the table must also
// be counted there.
static_assert(std::size(kCapDataFields) == 11, "the array form names 11 elements");
const Shape<CapData> kCapData{"struct CapData", "struct CapData with 11 elements", true,
                              kCapDataFields};

Fault read_cap_data(const JsonValue& v, CapData& out) { return read_record(v, kCapData, out); }

// id, display and caps are required. dist and version stay empty when missing, and so does the
// explain map.
const Field<ModelRecord> kModelRecordFields[] = {
    {"id", true, KESTOV_TEXT(ModelRecord, id)},
    {"dist", false, KESTOV_TEXT(ModelRecord, dist)},
    {"display", true, KESTOV_TEXT(ModelRecord, display)},
    {"version", false, KESTOV_TEXT(ModelRecord, version)},
    {"caps", true,
     [](const JsonValue& v, ModelRecord& r) { return read_map(v, r.caps, read_cap_data); }},
    {"explain", false,
     [](const JsonValue& v, ModelRecord& r) { return read_map(v, r.explain, read_explain); }},
};
// The model record is read from its object form only.
const Shape<ModelRecord> kModelRecord{"struct ModelRecord", "", false, kModelRecordFields};

#undef KESTOV_TEXT

}  // namespace

// A parse failure returns the parser's message as it stands. The top level must be an array, and
// each item is read as an IndexModel in object or array form. The first bad model fails the whole
// catalogue.
zu::OrMessage<std::vector<IndexModel>> read_catalogue(std::string_view text) {
  zu::JsonParseResult doc = zu::json_parse(text);
  if (!doc) return zu::Failure{doc.error().message()};
  std::vector<IndexModel> models;
  if (Fault f = read_list(doc.value(), models,
                          [](const JsonValue& v, IndexModel& m) {
                            return read_record(v, kIndexModel, m);
                          }))
    return zu::Failure{*f};
  return models;
}

// A catalogue that does not read is passed to zu::fatal. Ids are compared exactly, and every
// matching model is kept in document order. Entries are moved out of the read list.
std::vector<IndexModel> catalogue_entries(std::string_view text, std::string_view model_id) {
  zu::OrMessage<std::vector<IndexModel>> models = read_catalogue(text);
  if (!models) zu::fatal(zu::msg(Msg::BundledIndexInvalid, models.message()));
  std::vector<IndexModel> kept;
  for (IndexModel& m : models.value())
    if (m.id == model_id) kept.push_back(std::move(m));
  return kept;
}

// Only the object form is allowed, so a model record text that holds an array fails with the
// invalid-type fault.
zu::OrMessage<ModelRecord> read_model_record(std::string_view text) {
  zu::JsonParseResult doc = zu::json_parse(text);
  if (!doc) return zu::Failure{doc.error().message()};
  ModelRecord record;
  if (Fault f = read_record(doc.value(), kModelRecord, record)) return zu::Failure{*f};
  return record;
}

// The fault message is dropped, so callers cannot tell an unreadable text from one that reads as
// an empty record.
ModelRecord model_record_or_empty(std::string_view text) {
  zu::OrMessage<ModelRecord> record = read_model_record(text);
  if (!record) return ModelRecord{};
  return std::move(record).value();
}

}  // namespace kestov
