// Rounding of a scaled binary value to the nearest double.
#include "num/round_double.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace zu {

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53);

std::optional<double> round_scaled_to_double(std::uint64_t q, bool sticky, std::int64_t e2,
                                             bool negative) noexcept {
  assert(q != 0);
  const int bq = 64 - std::countl_zero(q);
  assert(!sticky || bq >= 55);
  // Binary exponent of the leading bit; from 2^1025 on nothing can round below 2^1024.
  if (e2 > 2048) return std::nullopt;
  if (e2 < -4096) return negative ? -0.0 : 0.0;  // below half of the least subnormal
  const std::int64_t exp = bq - 1 + e2;
  if (exp > 1024) return std::nullopt;
  // Weight of the last bit the result can keep: 53 bits for a normal number, fewer for a
  // subnormal one, whose last bit always weighs 2^-1074.
  const std::int64_t last = std::max<std::int64_t>(exp - 52, -1074);
  const std::int64_t drop = last - e2;  // bits of q below the last kept bit
  std::uint64_t m;
  if (drop <= 0) {
    m = q << -drop;  // exact: q has at most 53 - (-drop) bits here
  } else if (drop >= 66) {
    m = 0;  // q < 2^64 lies below half of the last kept bit
  } else {
    const unsigned __int128 wide = q;
    const unsigned __int128 one = 1;
    m = static_cast<std::uint64_t>(wide >> drop);
    const unsigned __int128 low = wide & ((one << drop) - 1);
    const unsigned __int128 half = one << (drop - 1);
    if (low > half || (low == half && (sticky || (m & 1)))) ++m;
  }
  // m <= 2^53 and m * 2^last is representable unless it reaches 2^1024.
  double r = std::ldexp(static_cast<double>(m), static_cast<int>(last));
  if (std::isinf(r)) return std::nullopt;
  return negative ? -r : r;
}

}  // namespace zu
