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
// x[k] - v k, each with an error bound of its own size, and the few pairs whose rounding could
// disagree with their keys computed one by one) narrow a window around the wanted ranks, with
// values drawn at random from the window's slopes (Matousek 1991, "Randomized optimal algorithm
// for slope selection"); once the window holds at most `held_slopes` slopes (0: eight per value,
// and at least 4096), they are listed and the middle ones picked. Draws and lists find the
// window's slopes as the inversions between the exact orders of the keys at its two ends.
// Expected time O(n log n), whatever the sizes of the values, unless very many pairs have nearly
// the median's slope without having exactly the same key, or many values share one size far
// above the rest (g fill values for missing data cost about g^2 slopes per count): then up to
// O(n^2) with those pairs checked one by one. Memory O(n + held_slopes). Values beyond 2^1022 in
// size, whose differences could overflow, are checked pair by pair (O(n^2) time, same memory).
// The random draws come from a fixed seed, so every run takes the same steps. The work budget is
// charged one step per value for each merge level or sort level and three per slope computed
// (the two subtractions and the division it stands for).
ProcedureResult median_pairwise_slope(std::span<const double> x, std::uint64_t held_slopes = 0);

}  // namespace ts
