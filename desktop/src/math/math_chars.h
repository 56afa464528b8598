// Character classes of the typesetter: glyph heights, operator spacing, integral signs, primes.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestov {

// Capitals (Unicode Uppercase), ASCII digits, ascenders, brackets and tall symbols.
bool is_tall_char(char32_t c);
// Descenders, brackets, "/", "," and ";".
bool is_descending_char(char32_t c);
bool is_binary_operator_char(char32_t c);

bool text_has_tall_char(std::string_view text);
bool text_has_descending_char(std::string_view text);

// The number of Unicode characters of a UTF-8 text.
std::size_t char_count(std::string_view text);
// The text's only character, or 0 when it has none or more than one.
char32_t only_char(std::string_view text);

// A text of at least two characters, every one of them Unicode Alphabetic ("Var", "log").
bool is_word_text(std::string_view text);
// Exactly one of the integral signs.
bool is_integral_text(std::string_view text);
// Exactly one of the primes.
bool is_prime_text(std::string_view text);

}  // namespace kestov
