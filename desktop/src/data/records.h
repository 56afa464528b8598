// The records read from the built-in catalogue index and model record documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text_map.h"
#include "json/value.h"

namespace kestov {

// One capability as the catalogue lists it: [id, title, kind].
struct IndexCapability {
  std::string id;
  std::string title;  // the same text as the model record's "name"
  std::string kind;
};

struct IndexTopic {
  std::string name;
  std::vector<IndexCapability> caps;  // display order
};

// One model of the catalogue index.
struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;  // display order
};

// One run of an equation's plain-text form: its text and style (0 normal, 1 superscript,
// 2 subscript).
struct EqRun {
  std::string text;
  std::uint8_t style = 0;
};

// A worked example's input: the value text the form is prefilled with and its unit text
// (empty when the input carries no unit).
struct ExampleValue {
  std::string value;
  std::string unit;
};

struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;
};

// Explanation templates with {in:name}, {out:name} and {val:name} placeholders.
struct Explain {
  std::optional<std::string> short_text;  // "short"
  std::optional<std::string> standard;
};

// One capability of the model record.
struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EqRun> eq;
  std::optional<zu::JsonValue> math;  // the equation as a math tree
  std::vector<zu::JsonValue> conditions;
  std::vector<std::optional<zu::JsonValue>> cond_math;  // entry i belongs to condition i
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  zu::TextMap<ExampleValue> example;  // by input symbol
};

// The model record of one built-in model. An unreadable record text leaves this empty.
struct ModelRecord {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  zu::TextMap<CapData> caps;     // by capability id
  zu::TextMap<Explain> explain;  // by capability id
};

}  // namespace kestov
