// Readers of the catalogue index and model record documents into their records.
//
// A record is read from a JSON object (known keys in any order, unknown keys skipped, a known key
// twice or a required key missing is a fault) or from a JSON array holding the field values in
// field order. The fault descriptions name the key or the expected shape.
#pragma once

#include <string_view>
#include <vector>

#include "base/or_message.h"
#include "data/records.h"

namespace kestov {

// Every model of a catalogue index text (a JSON array of models), in document order.
zu::OrMessage<std::vector<IndexModel>> read_catalogue(std::string_view text);

// The models of a catalogue index text whose id is exactly `model_id`, in document order (an
// empty list when there is none). A text that does not read is broken built-in data: throws
// FatalError "the bundled index is valid: <fault>".
std::vector<IndexModel> catalogue_entries(std::string_view text, std::string_view model_id);

// A model record text (one JSON object).
zu::OrMessage<ModelRecord> read_model_record(std::string_view text);

// The record of a model record text, or the empty record when the text does not read.
ModelRecord model_record_or_empty(std::string_view text);

}  // namespace kestov
