// Looking into figure bodies and documents: how often a piece of markup occurs, and whether it does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zu::test {

inline std::size_t count(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

inline bool has(const std::string& text, std::string_view needle) {
  return text.find(needle) != std::string::npos;
}

}  // namespace zu::test
