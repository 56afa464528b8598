// Reading the distribution's documented questions into the records the matcher uses.
#pragma once

#include <optional>

#include "ask/documented.h"

namespace zu {

struct ModelPack;
class JsonValue;

// One entry of the pack's "forms" as a DocumentedQuestion, or nothing when the entry is unusable
// (no question text; a SOLVED entry without key or "inputs"; a formula entry whose unplaced
// input has no value in base units). Each input value found at exactly one place of the question,
// and confirmed by the entry's "checks" (variants with one value changed), becomes a value place;
// every other input keeps the entry's own value.
std::optional<DocumentedQuestion> read_forms(const ModelPack& pack, const JsonValue& form);

}  // namespace zu
