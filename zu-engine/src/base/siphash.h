// SipHash-1-3 (Aumasson and Bernstein, "SipHash: a fast short-input PRF", 2012, with one
// compression and three finalisation rounds): a keyed 64-bit hash of a byte sequence.
#pragma once

#include <cstdint>
#include <string_view>

namespace zu {

std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::string_view bytes);

}  // namespace zu
