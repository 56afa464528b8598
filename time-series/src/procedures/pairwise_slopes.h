// The median of the pairwise slopes of a series, found by randomised selection among the slopes
// without forming all of them.
#pragma once

#include <cstdint>
#include <span>

#include "procedures/kit.h"

namespace ts {

// The median of the slopes (x[j] - x[i]) / (j - i) over the pairs i < j, as list_median gives it
// for the list of slopes in row order (i, then j): the same Float, bit for bit, the zero of a
// stable sort included when +0.0 and -0.0 meet in the middle, and for an even count the runtime's
// (low + high) / 2.0. At least two values, all finite.
//
// No slope list is formed. Exact counts of the slopes below a value (merge counting on the keys
// x[k] - v k, the few pairs whose rounding could disagree with the keys computed one by one)
// narrow a window around the wanted ranks, with values drawn at random from the window's slopes
// (Matousek 1991, "Randomized optimal algorithm for slope selection"); once the window holds at
// most `held_slopes` slopes (0: eight per value, and at least 4096), they are listed and the
// middle ones picked. Expected time O(n log n) unless very many pairs have nearly the median's
// slope without having exactly the same key (then up to O(n^2) with those pairs checked one by
// one), memory O(n + held_slopes). Values beyond 2^960 in size are checked pair by pair (O(n^2)
// time, same memory). The random draws come from a fixed seed, so every run takes the same steps.
// The work budget is charged one step per value for each merge level or sort level and three per
// slope computed (the two subtractions and the division it stands for).
ProcedureResult median_pairwise_slope(std::span<const double> x, std::uint64_t held_slopes = 0);

}  // namespace ts
