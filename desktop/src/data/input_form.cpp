// Building a capability's input form from the pack's input declarations and the worked example.
#include "data/input_form.h"

#include <algorithm>

#include "data/builtin_models.h"
#include "engine/pack.h"
#include "lib/model.h"

namespace kestov {

namespace {

// The row's value and unit from the worked example: the example's unit when it gives one,
// else the kind's unit.
InputRow example_row(const CapData* cap, const zu::ModelPack& pack, std::string_view name,
                     std::string_view kind) {
  InputRow row;
  row.name = std::string(name);
  row.kind_unit = kind_unit_of(pack, kind);
  // With no record entry for the capability, or no example value for this input, the value stays
  // empty.
  if (cap) {
    if (auto it = cap->example.find(name); it != cap->example.end()) {
      row.example_value = it->second.value;
      row.example_unit = it->second.unit;
    }
  }
  if (row.example_unit.empty()) row.example_unit = row.kind_unit;
  // The editable value and unit start as copies of the example, which stays unchanged so that a
  // reset can restore it.
  row.value = row.example_value;
  row.unit = row.example_unit;
  return row;
}

// Makes a label from a kind name when a symbol has no description: "time_step" becomes "time
// step".
std::string blanks_for_underscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

void fill_relation_form(CapabilityForm& form, const zu::Relation& relation,
                        const zu::ModelPack& pack, const CapData* cap) {
  for (const zu::RelationSymbol& symbol : relation.symbols) {
    InputRow row = example_row(cap, pack, symbol.name, symbol.kind);
    row.label = symbol.desc.empty() ? blanks_for_underscores(symbol.kind) : symbol.desc;
    row.input_type = "number";
    // A relation symbol is required only when it has no default value.
    row.required = !symbol.default_value.has_value();
    form.rows.push_back(std::move(row));
  }
  // The example's target is kept only when it names one of the relation's symbols. Otherwise, or
  // when there is no example target, the form solves for the relation's left-hand side.
  const bool example_names_a_symbol =
      cap && cap->target &&
      std::any_of(relation.symbols.begin(), relation.symbols.end(),
                  [&](const zu::RelationSymbol& s) { return s.name == *cap->target; });
  form.target = example_names_a_symbol ? *cap->target : relation.lhs;
  form.example_target = form.target;
  form.target_choosable = true;
}

void fill_procedure_form(CapabilityForm& form, const zu::Procedure& procedure,
                         const zu::ModelPack& pack, const CapData* cap) {
  for (const zu::InputSpec& input : procedure.inputs) {
    InputRow row = example_row(cap, pack, input.symbol, input.kind);
    row.label = input.meaning;
    // A procedure input without a declared type is shown as a number field, like every relation
    // row.
    row.input_type = input.type.empty() ? "number" : input.type;
    row.choices = input.choices;
    row.required = input.required;
    form.rows.push_back(std::move(row));
  }
}

}  // namespace

std::string kind_unit_of(const zu::ModelPack& pack, std::string_view kind) {
  auto it = pack.kinds.find(kind);
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

std::optional<CapabilityForm> build_input_form(const zu::ModelPack& pack,
                                               const ModelRecord& record,
                                               std::string_view capability_id) {
  // A missing record entry is not a failure: `cap` is then null and the rows start without example
  // values.
  const CapData* cap = find_cap(record, capability_id);
  CapabilityForm form;
  form.capability_id = std::string(capability_id);
  form.model_id = ts::kModelId;
  // Relations are searched first: a key that names both is a relation form.
  const auto relation = std::find_if(pack.relations.begin(), pack.relations.end(),
                                     [&](const zu::Relation& r) { return r.key == capability_id; });
  if (relation != pack.relations.end()) {
    fill_relation_form(form, *relation, pack, cap);
  } else if (const zu::Procedure* procedure = zu::find_procedure(pack.procedures, capability_id)) {
    fill_procedure_form(form, *procedure, pack, cap);
  } else {
    // A key that is neither a relation nor a procedure gives no form.
    return std::nullopt;
  }
  return form;
}

std::optional<CapabilityForm> build_input_form(std::string_view capability_id) {
  // This relies on the built-in table listing the time-series model, since `ref` is used without a
  // check. The pack accessor builds the pack on its first call, and model_record_at reads the
  // record only once.
  const auto ref = find_builtin_model(ts::kModelId);
  const zu::ModelPack& pack = ref->model->pack();
  return build_input_form(pack, model_record_at(ref->index), capability_id);
}

}  // namespace kestov
