// The reader core: a question read as one procedure, giving the values placed on its inputs,
// what it still needs, the values it could not place, the asked output and its doubts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/phrase.h"
#include "ask/reading.h"
#include "ask/token.h"

namespace zu {

struct InputSpec;
struct ModelPack;
struct Procedure;
struct ReaderIndex;

// Reads the question (all its tokens, at most 399) as `procedure`: explicit assignments
// ("alpha = 0.3"), lists, numbers by their words, units and kinds, choices, then the inputs in
// declared order, the asked output and the checks that tell this capability from others. Never
// fails; `score` is left 0 for the caller.
CandidateReading read_values(const ReaderIndex& index, const ModelPack& pack,
                             const Procedure& procedure, std::span<const Token> tokens);

// The normal forms of the question's words (word_parts).
WordSet question_word_set(std::span<const Token> tokens);

// The name's content words of three or more characters, without hyphens and data nouns: the
// words that tell a capability by its name.
WordSet name_word_set(std::string_view name);

// ln(N / 15 + 1) in single precision, N the number of index entries: a word whose weight reaches
// it belongs to at most 15 capabilities.
float mention_threshold(const ReaderIndex& index);

// The words a choice input's meaning gives its choices in its last brackets, one per choice and
// in the same order ("the deterministic terms (constant, trend, none)" for c, ct and n); empty
// when the brackets do not hold one plain word per choice.
std::vector<std::string> choice_words(const InputSpec& in);

// The normal form of the word that "no" or "without" at position i of `words` denies ("no
// constant"), or none.
std::optional<std::string> negated_word(std::span<const std::string> words, std::size_t i);

}  // namespace zu
