// The editable form of a capability: one row per declared input, prefilled with the worked
// example. Built from the engine pack's declarations and the model record; owns all its texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu {
struct ModelPack;
}

namespace kestov {

struct ModelRecord;

struct InputRow {
  std::string name;        // the input's symbol, its key in the request
  std::string label;       // what the page shows beside the field
  std::string kind_unit;   // the unit of the input's kind; "1" for a plain number; empty if unknown
  std::string input_type;  // "number", "integer", "vector", "choice", "boolean", ...
  std::vector<std::string> choices;  // a choice input's allowed values, in declaration order
  std::string value;                 // edited by the user
  std::string unit;                  // edited by the user
  std::string example_value;         // the worked example's value, for a reset
  std::string example_unit;          // the unit the row started with, for a reset
  bool required = false;
};

struct CapabilityForm {
  std::string capability_id;
  std::vector<InputRow> rows;  // declaration order
  std::optional<std::string> target;          // relations only: the quantity to solve for
  std::optional<std::string> example_target;  // the target the form was built with
  std::string_view model_id;                  // static text
  bool target_choosable = false;              // true for relations
};

// The form of a capability of the time-series model, or none when its pack has neither a
// relation nor a procedure with this key. Builds the pack and reads the model record on first
// use; touches no window state, so any thread may call it.
std::optional<CapabilityForm> build_input_form(std::string_view capability_id);

// The same from a given pack and model record.
std::optional<CapabilityForm> build_input_form(const zu::ModelPack& pack,
                                               const ModelRecord& record,
                                               std::string_view capability_id);

// The unit of the pack's kind of this name, or the empty text when the pack has no such kind.
std::string kind_unit_of(const zu::ModelPack& pack, std::string_view kind);

}  // namespace kestov
