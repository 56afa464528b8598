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

struct ChoiceWays;
struct InputSpec;
struct ModelPack;
struct Procedure;
struct ProcedureFacts;
struct QuestionFacts;
struct ReaderIndex;
struct ReaderState;

// Reads the question (all its tokens, at most 399) as `procedure`: explicit assignments
// ("alpha = 0.3"), lists, numbers by their words, units and kinds, choices, then the inputs in
// declared order, the asked output and the checks that tell this capability from others. Never
// fails; `score` is left 0 for the caller.
CandidateReading read_values(const ReaderIndex& index, const ModelPack& pack,
                             const Procedure& procedure, std::span<const Token> tokens);
// The same with the question's facts read once for all its readings.
CandidateReading read_values(const ReaderIndex& index, const ModelPack& pack,
                             const Procedure& procedure, const QuestionFacts& question);

// The normal forms of the question's words (`words` its word_parts).
WordSet question_word_set(std::span<const std::string> words);

// The ways of saying each choice of a choice input, from the last brackets of its meaning: one
// comma-separated piece per choice, in the order of its choices, each piece's content words
// being its ways ("the deterministic terms (constant or intercept or drift, trend, none)" gives
// c, ct and n the words constant, intercept, drift; trend; none). Empty when the brackets do not
// hold one piece per choice.
std::vector<std::vector<std::string>> choice_words(const InputSpec& in);

// What the question's words (word_parts) say of a choice input in words rather than by the
// choice's own text. A choice's word counts as said, or as denied when a negation word stands
// before it ("no constant", "without a linear trend", "no intercept or trend"). The choices are
// read as nested, each later one holding the first (a trend model keeps its constant), and the
// one meaning none as holding nothing:
// - said words: the latest choice said ("constant and trend" gives the trend choice);
// - only denials: denying the first choice's word means the choice of none ("no constant"),
//   denying only a later one leaves the first ("without trend", "constant but no trend");
// - a choice said and denied, none said beside another, or the first choice's word denied
//   beside a choice that holds it ("a trend but no constant") contradict each other: nothing is
//   chosen and the reading says so.
struct ChoiceByWords {
  std::optional<std::size_t> choice;  // position in the input's choices
  bool contradictory = false;
  std::vector<std::size_t> negations;  // positions in `words` of the negation words it read
  // Two choices said as alternatives ("whether level or trend is right", "a trend or a
  // constant"): the question weighs them and makes no choice.
  bool alternatives = false;
};
ChoiceByWords choice_by_words(const InputSpec& in, std::span<const std::string> words);
// The same with the input's ways of saying its choices read once (choice_ways).
ChoiceByWords choice_by_words(const ChoiceWays& ways, std::span<const std::string> words);

// True when no procedure names anything with the normalised word: "look", "check" or "slide" say
// nothing of which result is meant, or of another capability. Short words may be symbols, and
// arithmetic words ask for a result of their own.
bool names_nothing(const ReaderState& s, const std::string& word);

// True when the normalised word is one of the procedure's settings: an input's symbol, a choice
// as written or one of the words that say a choice ("regression", "ct", "intercept").
bool names_a_setting(const Procedure& procedure, const ProcedureFacts& facts, std::string_view word);

// True when the lower-case word is hyphenated and ends in a verb that asks for no quantity
// ("double-check", "cross-check").
bool verb_asking_nothing(std::string_view word);

// True when the capability's name writes the word after "zero", "no" or "without" ("... with
// zero drift"): the capability leaves it out.
bool name_denies(const Procedure& procedure, std::string_view word);

// True when the question has a negation word and the reader follows every one of them for this
// procedure (`facts` its facts): a choice input reads it without contradiction ("DF test, no
// constant"), or it denies a word the capability neither names nor computes with ("the trend
// without the noise"), a word that picks no values out of the data ("without the first value" is
// not followed) and it is no negation that acts on the data ("ignoring", "excluding"), or it
// denies another of its results than the asked one, `target` (its symbol), where one is asked,
// or it denies the default of an optional input that the reading gives a value (`given`: the
// symbols of the inputs read): "start the level at 30, not the first value".
bool negations_followed(const Procedure& procedure, const ProcedureFacts& facts,
                        std::span<const std::string> words,
                        std::optional<std::string_view> target = std::nullopt,
                        std::span<const std::string> given = {});

}  // namespace zu
