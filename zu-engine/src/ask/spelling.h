// Slips and shorthand in a question, mended before it is read: a word that no capability text
// contains but that is one slip from exactly one word that some capability text does contain is
// read as that word, "what's" opens a request as "what" does, and "three steps ahead" counts.
#pragma once

#include <cstddef>
#include <vector>

#include "ask/token.h"

namespace zu {

struct ReaderIndex;

// Words shorter than this are never mended: too many short words are one slip from another.
inline constexpr std::size_t kSwappedWordMinChars = 4;
// Below this many characters only two swapped letters ("tset") or a dropped letter of a word that
// names a capability or a quantity ("trnd", "eror") are mended.
inline constexpr std::size_t kMendedWordMinChars = 5;
// Below this many characters only a dropped letter ("updte") or two swapped letters ("wieght")
// are mended, since one changed or added letter turns too many short words into other words
// ("water" and "later", "height" and "weight").
inline constexpr std::size_t kFreeSlipMinChars = 7;

// Mends the question's Word tokens in place (`text` and `lower` both):
// - a number word before lags, or before steps, periods, days, weeks, months, quarters or years
//   followed by "ahead" (or "out", "forward", "later", "into"), becomes that number ("three steps
//   ahead" reads "3 steps ahead");
// - shorthand of forecasting notes is written out ("fcst" reads "forecast", "coefs"
//   "coefficients"), unless the capabilities' own texts use it;
// - "what's" (or "whats") becomes "what", so that "for an AR(1) with phi 0.9, what's the
//   variance?" asks for the variance like "what is" does;
// - a typing error of exactly one index word becomes that word, in its normal form. A slip is
//   one letter added, dropped or changed, or two neighbouring letters swapped. Words the index
//   knows, the reader's fixed word lists, input symbols and words with digits, hyphens,
//   apostrophes or "_" stay as written.
void mend_question_words(const ReaderIndex& index, std::vector<Token>& tokens);

}  // namespace zu
