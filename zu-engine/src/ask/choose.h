// Choosing among the sorted readings of a question: the best complete one is answered, unless
// another complete reading rivals it (AMBIGUOUS) or a much better incomplete one stands first.
#pragma once

#include <span>

#include "ask/reading.h"
#include "json/value.h"

namespace zu {

struct ModelPack;

// `readings` are sorted by reading_order and not empty.
JsonValue choose_reading(const ModelPack& pack, std::span<const CandidateReading> readings);

}  // namespace zu
