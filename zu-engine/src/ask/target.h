// The output a question asks for, among the outputs of the capability it was read as.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/token.h"

namespace zu {

struct Procedure;

// The symbol of the output that the question's asked phrase names (by the last main word of the
// output's meaning, its symbol or the capability's own name), else of the one output that shares
// most words with the request's sentence; none when the question names none or several equally.
std::optional<std::string> read_target(const Procedure& procedure, std::span<const Token> tokens);

// The head word of the asked phrase as read_target takes it: its last normalised word of two
// characters or more (its only word when it has one), without stop words and data nouns; empty
// when the phrase gives none.
std::string asked_head_word(std::span<const Token> tokens);

// The one output that shares most words with the request's sentence, or none (when none shares
// a word, or several share the most).
std::optional<std::string> by_request_sentence(const Procedure& procedure,
                                               std::span<const Token> tokens);

// True when the capability's main result is among the outputs that share most words (one at
// least) with the request's sentence: "Is the MA(2) ... invertible?".
bool primary_shares_most(const Procedure& procedure, std::span<const Token> tokens);

}  // namespace zu
