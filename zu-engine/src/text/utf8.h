// UTF-8 decoding, encoding and code-point positions: allocation-free helpers for str indexing,
// slicing and len.
//
// Every function here reads ill-formed input safely and segments it the same way: an ill-formed
// or truncated sequence is one step that decodes to U+FFFD and covers its longest prefix that
// could still have begun a well-formed sequence (at least one byte). This is the substitution
// practice of the Unicode standard (chapter 3, "U+FFFD Substitution of Maximal Subparts"), the
// same one CPython's bytes.decode('utf-8', 'replace') follows. No function reads at or past
// text.size().
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace zu {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// True for a Unicode scalar value: at most U+10FFFF and not a surrogate (U+D800..U+DFFF).
constexpr bool is_scalar_value(char32_t cp) {
  return cp <= kMaxCodePoint && (cp < 0xD800 || cp > 0xDFFF);
}

// One decoding step.
struct Utf8Char {
  char32_t cp = 0;       // the scalar value; U+FFFD for an ill-formed step; 0 at the end
  std::uint8_t len = 0;  // bytes the step covers, 1 to 4; 0 only at or past the end of the text
  bool valid = false;    // false for an ill-formed step and at the end
};

namespace detail {
Utf8Char utf8_decode_multibyte(std::string_view text, std::size_t at);
}

// Decodes the step starting at byte offset `at` (see the file comment for ill-formed input).
// `at` at or past the end gives {0, 0, false}.
inline Utf8Char utf8_decode(std::string_view text, std::size_t at) {
  if (at < text.size()) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x80) return {b, 1, true};
  }
  return detail::utf8_decode_multibyte(text, at);
}

// Byte offset where the step ending at byte offset `at` begins: the inverse of one forward step,
// consistent with utf8_decode's segmentation also on ill-formed text. `at` is clamped to
// text.size(); 0 gives 0.
std::size_t utf8_prev(std::string_view text, std::size_t at);

// Length in bytes of the UTF-8 form of cp: 1 to 4; 3 (U+FFFD) for a non-scalar value.
constexpr std::size_t utf8_length(char32_t cp) {
  if (!is_scalar_value(cp)) return 3;
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of cp into buf and returns its length (1 to 4). A surrogate or a value
// above U+10FFFF is written as U+FFFD.
std::size_t utf8_encode(char32_t cp, char buf[4]);

// Appends the UTF-8 form of cp (same replacement rule as utf8_encode).
void utf8_append(std::string& out, char32_t cp);

// True when the whole text is well-formed UTF-8.
bool utf8_valid(std::string_view text);

// Byte offset of the first ill-formed step, or std::string_view::npos when there is none.
std::size_t utf8_first_invalid(std::string_view text);

// A copy of the text with every ill-formed step replaced by U+FFFD.
std::string utf8_repair(std::string_view text);

// Number of steps (code points of well-formed text).
std::size_t utf8_count(std::string_view text);

// Byte offset of the step with the given index; an index at or past the count gives text.size().
std::size_t utf8_offset(std::string_view text, std::size_t index);

// Byte offset reached from byte offset `at` after `n` steps forward, stopping at text.size().
std::size_t utf8_advance(std::string_view text, std::size_t at, std::size_t n);

// Index of the step at byte offset `offset`: the number of steps that begin before it. An offset
// inside a step counts that step; an offset past the end is clamped to text.size().
std::size_t utf8_index(std::string_view text, std::size_t offset);

// Forward iteration over the steps of a text:
//   for (auto it = code_points(s).begin(); ...) or for (char32_t c : code_points(s)).
class Utf8Iterator {
 public:
  using value_type = char32_t;
  using difference_type = std::ptrdiff_t;
  using reference = char32_t;
  using pointer = void;
  using iterator_category = std::forward_iterator_tag;

  Utf8Iterator() = default;
  Utf8Iterator(std::string_view text, std::size_t at) : text_(text), at_(at) {
    step_ = utf8_decode(text_, at_);
  }

  char32_t operator*() const { return step_.cp; }
  // The current step: its code point, its length in bytes and whether it was well-formed.
  const Utf8Char& step() const { return step_; }
  // Byte offset of the current step.
  std::size_t offset() const { return at_; }

  Utf8Iterator& operator++() {
    at_ += step_.len;
    step_ = utf8_decode(text_, at_);
    return *this;
  }
  Utf8Iterator operator++(int) {
    Utf8Iterator old = *this;
    ++*this;
    return old;
  }
  // Iterators over the same text compare by offset.
  friend bool operator==(const Utf8Iterator& a, const Utf8Iterator& b) { return a.at_ == b.at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  Utf8Char step_;
};

class Utf8View {
 public:
  explicit Utf8View(std::string_view text) : text_(text) {}
  Utf8Iterator begin() const { return Utf8Iterator(text_, 0); }
  Utf8Iterator end() const { return Utf8Iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

inline Utf8View code_points(std::string_view text) { return Utf8View(text); }

}  // namespace zu
