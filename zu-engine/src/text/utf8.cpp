// UTF-8 decoding, encoding and code-point positions.
#include "text/utf8.h"

#include <cstring>

namespace zu {

namespace {

inline unsigned char byte_at(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

inline bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the run of ASCII bytes starting at `at`, eight bytes at a time where possible.
std::size_t ascii_run(std::string_view text, std::size_t at) {
  const std::size_t start = at;
  const std::size_t n = text.size();
  while (at + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if (word & 0x8080808080808080ull) break;
    at += 8;
  }
  while (at < n && byte_at(text, at) < 0x80) ++at;
  return at - start;
}

}  // namespace

namespace detail {

// The lead byte fixes the sequence length and the range allowed for the second byte (Unicode
// Table 3-7, "Well-Formed UTF-8 Byte Sequences"); later bytes are always 80..BF. A step that
// breaks off covers the lead and the continuation bytes accepted so far.
Utf8Char utf8_decode_multibyte(std::string_view text, std::size_t at) {
  const std::size_t n = text.size();
  if (at >= n) return {0, 0, false};
  const unsigned char lead = byte_at(text, at);
  if (lead < 0x80) return {lead, 1, true};

  int need;            // continuation bytes after the lead
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;       // no overlong forms
    else if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;       // no overlong forms
    else if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kReplacementChar, 1, false};  // a stray continuation byte, C0, C1 or F5..FF
  }

  std::size_t len = 1;
  for (int k = 0; k < need; ++k) {
    if (at + len >= n) return {kReplacementChar, static_cast<std::uint8_t>(len), false};
    const unsigned char b = byte_at(text, at + len);
    const bool ok = k == 0 ? (b >= lo && b <= hi) : is_continuation(b);
    if (!ok) return {kReplacementChar, static_cast<std::uint8_t>(len), false};
    cp = (cp << 6) | (b & 0x3F);
    ++len;
  }
  return {cp, static_cast<std::uint8_t>(len), true};
}

}  // namespace detail

std::size_t utf8_prev(std::string_view text, std::size_t at) {
  if (at > text.size()) at = text.size();
  if (at == 0) return 0;
  // Every byte that is not a continuation byte begins a step, and a step holds at most three
  // continuation bytes; so the step ending at `at` begins at the nearest such byte within four
  // bytes, if decoding from there reaches `at`, and otherwise is the single byte before `at`.
  std::size_t p = at - 1;
  const std::size_t floor = at >= 4 ? at - 4 : 0;
  while (p > floor && is_continuation(byte_at(text, p))) --p;
  if (!is_continuation(byte_at(text, p)) && p + utf8_decode(text, p).len == at) return p;
  return at - 1;
}

std::size_t utf8_encode(char32_t cp, char buf[4]) {
  if (!is_scalar_value(cp)) cp = kReplacementChar;
  if (cp < 0x80) {
    buf[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    buf[0] = static_cast<char>(0xC0 | (cp >> 6));
    buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    buf[0] = static_cast<char>(0xE0 | (cp >> 12));
    buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  buf[0] = static_cast<char>(0xF0 | (cp >> 18));
  buf[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  buf[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  buf[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

void utf8_append(std::string& out, char32_t cp) {
  char buf[4];
  out.append(buf, utf8_encode(cp, buf));
}

std::size_t utf8_first_invalid(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    at += ascii_run(text, at);
    if (at >= text.size()) break;
    const Utf8Char c = utf8_decode(text, at);
    if (!c.valid) return at;
    at += c.len;
  }
  return std::string_view::npos;
}

bool utf8_valid(std::string_view text) {
  return utf8_first_invalid(text) == std::string_view::npos;
}

std::string utf8_repair(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = utf8_decode(text, at);
    if (c.valid) out.append(text.substr(at, c.len));
    else utf8_append(out, kReplacementChar);
    at += c.len;
  }
  return out;
}

std::size_t utf8_advance(std::string_view text, std::size_t at, std::size_t n) {
  while (n > 0 && at < text.size()) {
    // An ASCII run moves one byte per step; take as much of it as is wanted at once.
    std::size_t run = ascii_run(text, at);
    if (run > n) run = n;
    at += run;
    n -= run;
    if (n == 0 || at >= text.size()) break;
    if (run == 0) {
      at += utf8_decode(text, at).len;
      --n;
    }
  }
  return at < text.size() ? at : text.size();
}

std::size_t utf8_offset(std::string_view text, std::size_t index) {
  return utf8_advance(text, 0, index);
}

std::size_t utf8_count(std::string_view text) {
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t run = ascii_run(text, at);
    count += run;
    at += run;
    if (at >= text.size()) break;
    at += utf8_decode(text, at).len;
    ++count;
  }
  return count;
}

std::size_t utf8_index(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < offset) {
    std::size_t run = ascii_run(text, at);
    if (run > offset - at) run = offset - at;
    count += run;
    at += run;
    if (at >= offset) break;
    if (run == 0) {
      at += utf8_decode(text, at).len;
      ++count;
    }
  }
  return count;
}

}  // namespace zu
