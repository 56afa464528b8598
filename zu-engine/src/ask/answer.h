// The question reader's answer record (a JSON object) and the operations that build it: an
// answer without a reading, and an answer from a reading with its trial computation.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ask/reading.h"
#include "json/value.h"

namespace zu {

struct ModelPack;

// Sets `key` of a JSON object: an existing member keeps its place and gets the value, a new one
// is appended.
void set_member(JsonValue& object, std::string_view key, JsonValue value);

// Removes every member named `key` of a JSON object.
void remove_member(JsonValue& object, std::string_view key);

// {"outcome", "capability": null, "inputs": {}, "target": null, "message"}.
JsonValue make_outcome(std::string_view outcome, std::string message);

// The name and kind ("formula" or "procedure") of the capability with this key, relations
// first; two empty texts when there is none.
std::pair<std::string, std::string> lookup_capability(const ModelPack& pack, std::string_view key);

// [{"capability", "name"}, ...], one per key in the given order.
JsonValue alternatives_list(const ModelPack& pack, std::span<const std::string> keys);

// The answer for a reading: the capability, the values read as a request and how the reading was
// found ("form" or "reader"), "alternatives" when `alternatives` holds any; then NEEDS_INPUT with
// what is missing or doubtful, or the outcome of one engine computation of the request with the
// engine's response under "answer".
JsonValue build_answer(const ModelPack& pack, const CandidateReading& reading,
                       std::string_view label, JsonValue alternatives);

}  // namespace zu
