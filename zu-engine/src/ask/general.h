// The general reading: a question read as each of its best-ranked capabilities, the readings
// sorted and one of them answered, or OUT_OF_SCOPE when no capability reads it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/rank.h"
#include "ask/reading.h"
#include "ask/token.h"
#include "json/value.h"

namespace zu {

struct ModelPack;
struct QuestionFacts;
struct Relation;
struct ReaderIndex;

// At most the first 12 ranked entries, down to 0.3 times the first one's score, are read.
inline constexpr std::size_t kRankedProceduresRead = 12;
inline constexpr float kRankCutoff = 0.3f;
inline constexpr std::size_t kDebugReadings = 8;
inline constexpr std::size_t kOutOfScopeAlternatives = 4;

// `ranking` is not empty; `question` holds the facts of all the question's tokens.
JsonValue general_reading(const ModelPack& pack, const ReaderIndex& index,
                          std::span<const RankedCapability> ranking, const QuestionFacts& question);

// The keys of the first `n` ranked entries.
std::vector<std::string> top_ranked_keys(const ReaderIndex& index,
                                         std::span<const RankedCapability> ranking, std::size_t n);

// The readings whose key is a relation's, in their order.
std::vector<CandidateReading> keep_formula_readings(std::vector<CandidateReading> readings,
                                                    std::span<const Relation> relations);

}  // namespace zu
