// Choosing among the sorted readings of a question: the best complete one is answered, unless
// another complete reading rivals it (AMBIGUOUS) or a much better incomplete one stands first.
#pragma once

#include <span>

#include "ask/reading.h"
#include "json/value.h"

namespace zu {

struct ModelPack;
struct ReaderIndex;

// `readings` are sorted by reading_order and not empty; `index` is the pack's.
JsonValue choose_reading(const ModelPack& pack, const ReaderIndex& index,
                         std::span<const CandidateReading> readings);
// The same with the pack's index looked up.
JsonValue choose_reading(const ModelPack& pack, std::span<const CandidateReading> readings);

}  // namespace zu
