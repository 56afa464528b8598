// A deterministic stream of 64-bit values (splitmix64) for the tests that sweep many doubles.
#pragma once

#include <cstdint>

namespace zu::test {

// The next value of the stream whose state is `state`, which it advances.
inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace zu::test
