// Helpers shared by the JSON value, reader and writer: number grammar, UTF-8 checking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/messages.h"

namespace zu::json_detail {

// Where the JSON number starting at s[i] ends, or the fault that stops it (then `end` is
// where the fault is placed). Grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
struct NumberScan {
  std::size_t end;
  std::optional<Msg> fault;  // none when the number is complete
};
NumberScan scan_number(std::string_view s, std::size_t i);

// The escapes written as a backslash and one letter: (letter, character). The reader also
// accepts "\/" for '/', which the writer leaves as it is.
struct ShortEscape {
  char letter;
  char character;
};
inline constexpr ShortEscape kShortEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'b', '\b'}, {'f', '\f'},
                                                {'n', '\n'}, {'r', '\r'},   {'t', '\t'}};

inline void put_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Where the run of bytes that a JSON string holds as they are (ASCII from U+0020, '"' and '\\'
// excepted) ends, from s[i] on: the first byte that is a quote, a backslash, a control
// character or not ASCII, or s.size(). Looks at eight bytes at a time, as a long pasted series
// is almost all such bytes.
inline std::size_t plain_run_end(std::string_view s, std::size_t i) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  // The high bit of some byte is set when any byte of v is zero (exact as to whether any is).
  const auto zero_byte = [](std::uint64_t v) { return (v - kOnes) & ~v; };
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const std::uint64_t below_space = (w - kOnes * 0x20) & ~w;  // a byte below 0x20
    const std::uint64_t stop = w | below_space | zero_byte(w ^ (kOnes * '"')) |
                               zero_byte(w ^ (kOnes * '\\'));
    if ((stop & kHighs) != 0) break;
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
  }
  return i;
}

// Length of the well-formed UTF-8 sequence (of two to four bytes) at s[i], or 0. Overlong forms,
// surrogates and code points beyond U+10FFFF are not well formed.
inline std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) -> unsigned {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
  };
  const auto tail = [](unsigned b) { return b >= 0x80 && b <= 0xBF; };
  const unsigned b0 = byte(0), b1 = byte(1);
  if (b0 >= 0xC2 && b0 <= 0xDF) return tail(b1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return b1 >= lo && b1 <= hi && tail(byte(2)) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return b1 >= lo && b1 <= hi && tail(byte(2)) && tail(byte(3)) ? 4 : 0;
  }
  return 0;
}

}  // namespace zu::json_detail
