// The model pack: the records a distribution document declares (procedures, kinds, relations,
// labels, documented questions and terms), the loader that reads them and the lookups on them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/or_message.h"
#include "base/text_map.h"
#include "engine/expr.h"
#include "engine/native.h"
#include "engine/units.h"
#include "json/value.h"

namespace zu {

// A declared lower or upper bound of an input, with the text that messages show for it: "3" for
// the JSON number 3, "0.5" for 0.5, "2.0" for 2.0.
struct InputBound {
  double value = 0.0;
  std::string text;
};

// One declared input of a procedure.
struct InputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  bool required = true;
  std::string type;  // "number", "integer", "vector", "choice", ...; empty reads as a number
  std::vector<std::string> choices;
  std::optional<InputBound> min;
  std::optional<InputBound> max;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
};

// One declared output; native procedures have no expression.
struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::optional<ExprNode> expr;
};

// A condition on the inputs: `diff` compared with 0 by `op` ("<", ">", "<=", ">=", "!=").
struct ProcCondition {
  std::string text;
  ExprNode diff;
  std::string op;
};

struct ProcEquation {
  ExprNode lhs;
  ExprNode rhs;
};

// One capability computed from its inputs.
struct Procedure {
  std::string key;
  std::string name;
  std::string method;
  std::string primary;
  std::vector<InputSpec> inputs;
  std::vector<OutputSpec> outputs;
  std::vector<ProcCondition> conditions;
  std::vector<ProcEquation> equations;
  std::vector<std::string> assumptions;
  std::string structured_example;
  std::string topic;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
  bool native = false;
};

// A quantity kind; the unit "1" marks a kind without a unit. A difference kind ignores the
// offsets of units.
struct Kind {
  std::string name;
  std::string unit;
  units::UnitDims dims;
  bool difference = false;
};

struct SymbolDefault {
  std::string unit;
  std::vector<std::string> unless;
  std::optional<std::string> assumption;
  double value = 0.0;
};

struct RelationSymbol {
  std::string name;
  std::string kind;
  std::string role;  // "plain" when the document gives none
  std::string sign;  // "any" when the document gives none
  std::string desc;
  std::optional<SymbolDefault> default_value;
};

struct RelationForm {
  std::vector<ExprNode> variants;
  std::vector<ExprNode> terms;
  std::vector<ExprNode> bounded_terms;
  ExprNode form;
  std::optional<ExprNode> alt;
};

// A declarative formula; `symbols` follow the document's "order".
struct Relation {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::vector<RelationSymbol> symbols;
  std::vector<std::string> assumptions;
  std::vector<std::string> requires_;  // "requires" (a keyword in C++)
  std::vector<std::string> excludes;
  std::vector<ExprNode> residual_terms;
  std::vector<ExprNode> residual_bounded;
  std::string family;
  std::vector<std::string> examples;
  TextMap<std::vector<RelationForm>> forms;
  bool dimensions_consistent = false;
};

// Everything one distribution declares. Built once, then only read; procedures and relations
// keep document order and are looked up by scanning.
struct ModelPack {
  std::string model;
  std::string distribution;
  std::string version;
  std::vector<Relation> relations;
  std::vector<Procedure> procedures;
  std::vector<JsonValue> forms;  // documented questions, kept as given
  JsonValue terms;               // word lists of the question reader; null when absent
  TextMap<Kind> kinds;
  TextMap<std::pair<std::string, std::string>> labels;
  NativeFn native = nullptr;  // none after loading; set by the model's registry
};

// Reads a distribution document. The first fault ends the load and is the result's message;
// the pack's native dispatcher is left unset.
OrMessage<ModelPack> load_pack(std::string_view text);

// The first procedure whose key equals `key` byte for byte, or null.
const Procedure* find_procedure(std::span<const Procedure> procedures, std::string_view key);

// Lenient readers of built-in JSON. The string member `key` of `object`, or the empty text when
// it is absent, not a string, or `object` is not an object.
std::string json_string(const JsonValue& object, std::string_view key);
// The string elements of the list member `key`, in order; the empty list when it is not a list.
std::vector<std::string> json_string_list(const JsonValue& object, std::string_view key);
// A list of expression nodes read in order; "expected a list" for any other value.
OrMessage<std::vector<ExprNode>> read_term_list(const JsonValue& v);

}  // namespace zu
