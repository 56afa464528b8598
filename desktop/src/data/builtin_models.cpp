// The built-in model table, the catalogue entries and the model record slots.
#include "data/builtin_models.h"


#include "data/record_reader.h"
#include "lib/builtin_data.h"
#include "lib/model.h"
#include "lib/registration.h"

namespace kestov {

namespace {

const BuiltinModel kBuiltinModels[] = {
    {ts::kModelId, &ts::time_series_model, &ts::builtin_model_record},
};

}  // namespace

std::span<const BuiltinModel> builtin_models() { return kBuiltinModels; }

std::optional<BuiltinModelRef> find_builtin_model(std::string_view model_id) {
  const auto models = builtin_models();
  for (std::size_t i = 0; i < models.size(); ++i)
    if (models[i].id == model_id) return BuiltinModelRef{&models[i], i};
  return std::nullopt;
}

const std::vector<IndexModel>& catalog_index() {
  // A function-local static whose initialiser throws is not marked done, so the next use
  // tries again; threads racing for the first use wait for the one that builds it. Never
  // freed: detached threads may still read it while the process ends.
  static const std::vector<IndexModel>& index =
      *new std::vector<IndexModel>(catalogue_entries(ts::builtin_catalogue(), ts::kModelId));
  return index;
}

const IndexModel* catalog_entry(std::string_view model_id) {
  for (const IndexModel& m : catalog_index())
    if (m.id == model_id) return &m;
  return nullptr;
}

std::optional<CatalogPlace> catalog_place(std::string_view model_id,
                                          std::string_view capability_id) {
  const IndexModel* model = catalog_entry(model_id);
  if (!model) return std::nullopt;
  for (const IndexTopic& topic : model->topics)
    for (const IndexCapability& cap : topic.caps)
      if (cap.id == capability_id) return CatalogPlace{&topic, &cap};
  return std::nullopt;
}

std::span<ModelRecordSlot> model_record_slots() {
  static const std::span<ModelRecordSlot> slots{new ModelRecordSlot[builtin_models().size()],
                                                builtin_models().size()};
  return slots;
}

ModelRecord model_record(std::size_t index) {
  return model_record_or_empty(builtin_models()[index].record_text());
}

const ModelRecord& model_record_at(std::size_t index) {
  ModelRecordSlot& slot = model_record_slots()[index];
  std::call_once(slot.filled, [&] { slot.record.emplace(model_record(index)); });
  return *slot.record;
}

const ModelRecord* model_record_of(std::string_view model_id) {
  const std::optional<BuiltinModelRef> ref = find_builtin_model(model_id);
  if (!ref) return nullptr;
  return &model_record_at(ref->index);
}

const CapData* find_cap(const ModelRecord& record, std::string_view capability_id) {
  auto it = record.caps.find(capability_id);
  return it == record.caps.end() ? nullptr : &it->second;
}

const Explain* find_explain(const ModelRecord& record, std::string_view capability_id) {
  auto it = record.explain.find(capability_id);
  return it == record.explain.end() ? nullptr : &it->second;
}

}  // namespace kestov
