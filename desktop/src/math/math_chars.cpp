// Character classes of the typesetter.
#include "math/math_chars.h"

#include "text/unicode.h"
#include "text/utf8.h"

namespace kestov {

namespace {

bool in(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

template <typename Pred>
bool any_char(std::string_view text, Pred pred) {
  // Decodes one code point at a time and stops at the first match; an empty text yields false.
  for (std::size_t at = 0; at < text.size();) {
    const zu::Utf8Char step = zu::utf8_decode(text, at);
    if (pred(step.cp)) return true;
    at += step.len;
  }
  return false;
}

}  // namespace

// Brackets, "|" and "/" appear in both this set and the descending set, so they count as tall and
// descending.
bool is_tall_char(char32_t c) {
  return zu::is_uppercase(c) || (c >= U'0' && c <= U'9') || in(c, U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂");
}

bool is_descending_char(char32_t c) { return in(c, U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋"); }

bool is_binary_operator_char(char32_t c) { return in(c, U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔"); }

bool text_has_tall_char(std::string_view text) { return any_char(text, is_tall_char); }
bool text_has_descending_char(std::string_view text) { return any_char(text, is_descending_char); }

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  // The count grows once per decoded character, so a three-byte "∑" counts as one.
  for (std::size_t at = 0; at < text.size(); ++n) at += zu::utf8_decode(text, at).len;
  return n;
}

char32_t only_char(std::string_view text) {
  if (text.empty()) return 0;
  const zu::Utf8Char step = zu::utf8_decode(text, 0);
  // The character is returned only when its encoding covers the whole text: "x" gives 'x', while
  // "xy" gives 0.
  return step.len == text.size() ? step.cp : 0;
}

bool is_word_text(std::string_view text) {
  // "Var" passes, but "x" (one character) and "x2" (a digit) do not.
  return char_count(text) >= 2 && !any_char(text, [](char32_t c) { return !zu::is_alphabetic(c); });
}

bool is_integral_text(std::string_view text) {
  // Only exact matches count, so "∫x" or a doubled "∫∫" is not an integral text.
  return text == "∫" || text == "∬" || text == "∭" || text == "∮" || text == "∯";
}

bool is_prime_text(std::string_view text) { return text == "′" || text == "″" || text == "‴"; }

}  // namespace kestov
