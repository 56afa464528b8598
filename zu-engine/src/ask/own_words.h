// The ways a question says a capability's own words otherwise than its texts write them:
// initials, symbols with an index, the label of a value read, the kind of thing a method is, a
// plain or whole method, a test's hypotheses, a method it works on, an extreme it finds, and an
// opening sentence that only gives the data.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "ask/phrase.h"
#include "ask/token.h"

namespace zu {

struct ProcedureFacts;
struct ReaderState;

// True when the normalised word stands for words of the procedure's own (its vocabulary, and
// `output`'s words when given): an abbreviation some capability's name spells out whose every
// word is one of them ("KF" of "Kalman filter ... (KF)" for the scalar Kalman update, whose name
// writes none), or, written in capitals, two to four letters that are the first letters of
// consecutive words of its name, key or an output's meaning ("FEV" of "Forecast error variance
// ...", "CV" of "constant-velocity", "LL" of "..._local_level", "PI" of "(prediction
// interval)"), but no piece of an abbreviation its name writes ("SE" beside "(MSE)").
bool stands_for_own_words(const ReaderState& s, std::string_view word, bool capitals,
                          const StemmedSet* output = nullptr);

// True when the normalised word is an extreme ("smallest", "biggest", "best") of a kind the
// capability finds: one of its outputs' meanings says an extreme of the same end ("least",
// "lowest" of the best smoothing constant's; "strongest" of the best lag's), or the word is
// "best" or "optimal" and one of its name, results or keywords says any extreme.
bool finds_extreme(const ReaderState& s, std::string_view word);

// True when another capability's short name is a piece of this one's key ("ses" of
// "ses_best_alpha"): this one works on that method.
bool works_on(const ReaderState& s, const ProcedureFacts& other);
// True when the normalised word is a word of the name of a method this capability works on
// ("simple" of "simple exponential smoothing" for the best smoothing constant).
bool word_of_method_worked_on(const ReaderState& s, std::string_view word);

// True when the lower-case word is one of the capability's symbols with an index ("rho_1" or
// "rho1" of the autocorrelations whose symbols are "rho1" or "rho"), or a symbol one of its
// meanings writes indexed, with or without an index ("r" and "r_3" of "the sample ACF value r_k").
bool indexed_own_symbol(const ReaderState& s, std::string_view word);

// True when the lower-case word is a symbol with an index whose letters some capability names
// anything with, and no symbol of this one ("theta_1" of an AR(2)): it asks for a quantity of
// another kind.
bool other_indexed_symbol(const ReaderState& s, std::string_view word);

// The letters before a symbol's index: "rho" of "rho_1" and "rho1", "r" of "r_k", "phi" of
// "phi_pp"; none for a word without an index (digits, or letters after "_").
std::optional<std::string_view> symbol_letters(std::string_view w);

// True when the word at token i says what kind of thing the method is ("curve", "line",
// "method", "formula", ...) right after a word of the capability's name ("a log-linear curve",
// "a trend line", "Bartlett's formula").
bool kind_of_own_method(const ReaderState& s, std::size_t i);

// True when the word at token i names, across at most two more words (no input's symbol) and a
// "=" or ":", a single number that the reading placed in an input ("of order 3", "old forecast
// 75"), or is a unit of steps or time right after one ("the 4 period moving average"). It says
// what the value is, not what is asked.
bool labels_placed_value(const ReaderState& s, std::size_t i);

// True when the word at token i names a series written right after it, across at most three
// words (stop words and symbols such as ":" or "(" included): "counts are 100, 108, 115",
// "weekly weight: 72.0, 71.5, 71.8", "the quarterly revenue 120, 95, ...".
bool describes_series(std::span<const Token> tokens, std::size_t i);

// True when the sentence of `span` states values (a number or list) and ends with a full stop
// or ";" before more text: without a request word, such an opening sentence gives the data
// ("Our factory's defect counts per shift were 3, 4, 3, .... Where's the best split?"), and of
// its words only those of a capability's name may name another.
bool states_givens(std::span<const Token> tokens, const RequestSpan& span);

// True when the normalised word, followed by the tokens `after`, says one of the capability's
// own things in other words, or nothing of which quantity is meant: a verb of fitting before its
// object ("my colleague fit an AR(2)"), how much of the method is run ("full", "whole"), the plain kind of the method named right after it ("the simple
// Dickey-Fuller test", where no capability of the same inputs is named by "simple"), an
// adjective of a noun of its ("long" of "length"), the shape of a setting said right after it
// ("linear trend"), the long run of a steady state, a hypothesis of a test ("null", "H0"), or
// when the data were taken ("last quarter").
bool says_own_word_otherwise(const ReaderState& s, std::string_view word, std::span<const Token> after);

}  // namespace zu
