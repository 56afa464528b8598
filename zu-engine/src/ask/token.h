// Question tokens: a question or a query cut into words, numbers, bracketed lists and symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zu {

enum class TokenKind : std::uint8_t {
  Word = 0,    // letters, digits, underscores and inner hyphens or apostrophes
  Number = 1,  // a decimal number with optional sign, fraction and exponent
  List = 2,    // "[...]" as typed, or a parenthesised list of at least two numbers
  Symbol = 3,  // any other single character
};

struct Token {
  std::string lower;  // `text` lower-cased as a whole; a parenthesised list keeps `text` as is
  std::string text;   // the characters after folding; a parenthesised list in its rebuilt form
  double value = 0.0; // a Number's decimal value (sign included); NaN for every other kind
  bool spaced = false;  // first in the text, or white space stands right before it
  TokenKind kind = TokenKind::Symbol;
};

// Only this many characters (Unicode scalar values) of a text are read, and at most this many
// tokens are produced; a caller that must know whether a cap was hit compares the counts.
inline constexpr std::size_t kQuestionCharLimit = 2000;
inline constexpr std::size_t kQuestionTokenLimit = 400;

// Folds typographic characters (no-break space, dashes, curly quotes, the multiplication signs,
// "≤", "≥") to plain ones and cuts the text into tokens, in text order. Never fails; ill-formed
// UTF-8 reads as U+FFFD.
std::vector<Token> tokenize_question(std::string_view text);

}  // namespace zu
