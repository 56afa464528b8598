// Copies of a few bytes (a number's text) made in place rather than by a call into the C library.
#pragma once

#include <cstddef>
#include <cstring>

namespace zu {

// Copies n <= 32 bytes from `from` to `to` (not overlapping). Two fixed-size copies that may
// overlap in the middle cover each range of lengths, so no byte outside the n is read or written.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace zu
