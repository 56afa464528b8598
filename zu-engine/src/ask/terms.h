// The distribution's question-reading terms read against a question (wordings the reader does
// not read, stated situations, stated quantities, the asked words), and the readings of the
// model's relations (formula capabilities) made from them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/neighbours.h"
#include "ask/phrase.h"
#include "ask/reading.h"
#include "ask/token.h"
#include "engine/units.h"

namespace zu {

struct ModelPack;
struct ReaderIndex;
struct RankedCapability;

// A number stated in the question: as written with its unit, its neighbour words and the
// dimensions of its unit (all zero without one).
struct StatedQuantity {
  std::string text;
  std::vector<WeightedWord> neighbours;
  units::UnitDims dims;
};

struct TermsReading {
  std::vector<std::string> general_doubts;  // about the whole question, in the order found
  WordSet context_tags;                     // situations the question states
  std::vector<StatedQuantity> stated_quantities;
  std::vector<std::string> question_word_list;  // word_parts of the question
  std::vector<std::string> asked_word_list;     // "how" (when it is the request word) and the
                                                // asked phrase's words, split at "-"
  WordSet asked_content;                        // the asked words normalised, stop words left out
};

// True when the phrase's text_words (at least one) stand as consecutive words of `words`.
bool phrase_occurs(std::string_view phrase, std::span<const std::string> words);

// Reads the question once against the pack's "terms", independently of any capability.
TermsReading read_terms(std::span<const Token> tokens, const ModelPack& pack);

// At most one reading per relation among the first 40 ranked capabilities, made from the label
// that names the asked quantity; may add "the asked quantity is not named" to the general doubts.
std::vector<CandidateReading> read_relations(const ReaderIndex& index,
                                             std::span<const RankedCapability> ranked,
                                             const ModelPack& pack, TermsReading& terms);

// read_terms, then read_relations: the relations' readings and the general doubts.
std::pair<std::vector<CandidateReading>, std::vector<std::string>> apply_terms(
    const ReaderIndex& index, const ModelPack& pack, std::span<const Token> tokens,
    std::span<const RankedCapability> ranked);

}  // namespace zu
