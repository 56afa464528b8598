// The output a question asks for, among the outputs of the capability it was read as.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/phrase.h"
#include "ask/token.h"

namespace zu {

struct Procedure;
struct ProcedureFacts;

// What some tokens of a question (all of them, or its last sentence) ask: the request, the asked
// phrase, the words through which it names an output, and the words of the request's sentence.
struct AskedFacts {
  std::span<const Token> tokens;
  RequestSpan request;
  bool request_word = false;  // the word at request.request opens a request
  PhraseWords phrase;         // asked_phrase_words; its head is asked_phrase's
  // The normalised words of the asked phrase, hyphenated words also piece by piece, without stop
  // words and data nouns; and the head word among them: the last of two characters or more (the
  // only one when there is one), empty when the phrase gives none.
  std::vector<std::string> target_words;
  std::string head;
  // The normalised words of the request's sentence, without stop words and data nouns.
  WordSet sentence_words;
  // There is a request word and an asked phrase after it, and every word of the phrase is a stop
  // word or a data noun ("What's the number?", "what does it give?").
  bool asks_for_anything = false;
  // The asked phrase is only ordinals, joined to another ordinal by "and" or "or" ("the first and
  // third quartiles"): it says which, of something it does not name.
  bool only_joined_ordinals = false;
  // The asked phrase is only "next", "ahead" or "out" with words of time or of steps ("what's
  // next week?", "the next 3 days", "6 steps ahead", "two weeks out"): it asks for the forecast.
  bool asks_forecast = false;
};

// A word of an asked phrase that asks for the forecast (AskedFacts::asks_forecast): "next",
// "ahead", "out", or a word of time or of steps.
bool forecast_phrase_word(std::string_view word);

AskedFacts read_asked(std::span<const Token> tokens);

// True when `word` writes an output's symbol with its pieces cut short or joined otherwise ("K_pos"
// of k_position, "rho_1" of rho1): it has "_" or ends in a digit, and each of its pieces ("_"
// parts, and letters apart from digits) begins the symbol's piece at the same place.
bool shortens_symbol(std::string_view word, std::string_view symbol);

// The symbol of the output that the question's asked phrase names (by the last main word of the
// output's meaning, its symbol or the capability's own name), else of the one output that shares
// most words with the request's sentence; none when the question names none or several equally.
// `facts` are the procedure's.
std::optional<std::string> read_target(const Procedure& procedure, const ProcedureFacts& facts,
                                       const AskedFacts& asked);
std::optional<std::string> read_target(const Procedure& procedure, std::span<const Token> tokens);

// The one output that shares most words with the request's sentence, or none (when none shares
// a word, or several share the most).
std::optional<std::string> by_request_sentence(const Procedure& procedure,
                                               const ProcedureFacts& facts,
                                               const AskedFacts& asked);

// True when the capability's main result is among the outputs that share most words (one at
// least) with the request's sentence: "Is the MA(2) ... invertible?".
bool primary_shares_most(const Procedure& procedure, const ProcedureFacts& facts,
                         const AskedFacts& asked);

}  // namespace zu
