// Rounding of a scaled binary value to the nearest double, shared by the exact conversions.
#pragma once

#include <cstdint>
#include <optional>

namespace zu {

// The double nearest to (q + f) * 2^e2, ties to even, with the sign applied; subnormal results
// and underflow to a signed zero included. The fraction 0 <= f < 1 is known only as zero or
// not (`sticky`); when it is not zero, q must carry at least 55 bits so that f lies below the
// rounding bit. q > 0. None when the rounded magnitude is 2^1024 or more.
std::optional<double> round_scaled_to_double(std::uint64_t q, bool sticky, std::int64_t e2,
                                             bool negative) noexcept;

}  // namespace zu
