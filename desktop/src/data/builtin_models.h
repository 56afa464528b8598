// The table of built-in models and the process-wide values read from their documents: the
// catalogue entries kept from the index and one model record slot per table entry. Each value
// is built on its first use, on whichever thread asks first, and then only read until the
// process ends; every reference handed out stays valid and unchanged.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/records.h"

namespace zu {
struct ModelPack;
}

namespace kestov {

// A model built into the program: its id, the accessor of its engine pack (which builds the
// pack on first use) and its model record text.
struct BuiltinModel {
  std::string_view id;
  const zu::ModelPack& (*pack)();
  std::string_view (*record_text)();
};

// The built-in models in table order; the position of an entry is the index of its record slot.
std::span<const BuiltinModel> builtin_models();

struct BuiltinModelRef {
  const BuiltinModel* model;
  std::size_t index;
};

// The entry whose id equals `model_id` byte for byte, or none.
std::optional<BuiltinModelRef> find_builtin_model(std::string_view model_id);

// The catalogue entries of the built-in models, kept from the catalogue index in document order.
// The first use reads the index; an index that does not read throws FatalError "the bundled
// index is valid: ..." and leaves the value unbuilt, so that a later use reads it again.
const std::vector<IndexModel>& catalog_index();

// The first catalogue entry with this id, or null.
const IndexModel* catalog_entry(std::string_view model_id);

// Where the catalogue lists a capability: the first topic of the model's entry that lists it,
// and its triple there.
struct CatalogPlace {
  const IndexTopic* topic;
  const IndexCapability* capability;
};
std::optional<CatalogPlace> catalog_place(std::string_view model_id, std::string_view capability_id);

// One record slot: empty until its first use fills it.
struct ModelRecordSlot {
  std::once_flag filled;
  std::optional<ModelRecord> record;
};

// One slot per entry of builtin_models(), in table order; the table is made on its first use.
std::span<ModelRecordSlot> model_record_slots();

// The record of entry `index` of builtin_models() (an existing entry), read from its record
// text; the empty record when the text does not read. Never fails.
ModelRecord model_record(std::size_t index);

// The record in slot `index`, filled first if this is the slot's first use.
const ModelRecord& model_record_at(std::size_t index);

// The record of a built-in model, or null for an id that is not in the table.
const ModelRecord* model_record_of(std::string_view model_id);

// A capability's entries in a record, or null.
const CapData* find_cap(const ModelRecord& record, std::string_view capability_id);
const Explain* find_explain(const ModelRecord& record, std::string_view capability_id);

}  // namespace kestov
