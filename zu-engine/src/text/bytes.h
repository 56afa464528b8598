// Byte-level text helpers: comparison that ignores ASCII letter case, and replacing every
// occurrence of a text.
#pragma once

#include <string>
#include <string_view>

namespace zu {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the texts are equal once ASCII capitals are lowered; every other byte compares as is.
constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// Replaces every occurrence of `from` (not empty), left to right, never inside a replacement.
inline void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace zu
