// Method cores of the trend-fitting bodies: the median of a list, the median of the pairwise
// slopes, Kendall's S with its tie groups, and the design row of a linear trend with seasonal
// dummies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The median of a list's items, the list unchanged: the middle item itself for an odd count, the
// mean (a + b) / 2.0 of the two middle items for an even one. The items are put in order by a
// stable sort on the runtime's three-way comparison; a comparison that fails counts as "not
// less", the sort runs to its end, and the last such failure is then the result.
ProcedureResult list_median(const PyValue& values);

// The median of the slopes (x[j] - x[i]) / (j - i) over the pairs i < j, as list_median gives it
// for the list of slopes in row order (i, then j): the same Float, the zero of a stable sort
// included when +0.0 and -0.0 meet in the middle. O(n^2) time, selection instead of a sort, and
// at most about `held_slopes` slopes in memory: with more pairs, a sample of the slopes gives
// bounds around the median and a second scan keeps only the slopes between them (zeros and
// slopes equal to a bound are counted, not held; the sign of a zero in the middle takes one more
// scan). Each scan charges the work budget three steps per pair (the two subtractions and the
// division). At least two values.
constexpr std::uint64_t kHeldSlopes = std::uint64_t{1} << 23;
ProcedureResult median_pairwise_slope(std::span<const double> x,
                                      std::uint64_t held_slopes = kHeldSlopes);

// Kendall's S = sum over i < j of sign(x[j] - x[i]) by merge counting (Knight 1966), and the
// sizes of the groups of equal values (in ascending order of value, only groups of two or
// more). O(n log n) time, O(n) memory; charges one work step per comparison of the merges.
struct KendallCounts {
  std::int64_t s = 0;
  std::vector<std::int64_t> tie_groups;
};
Result<KendallCounts> kendall_counts(std::span<const double> x);

// A Function value f(t) giving the design row of the Int time t for m seasons (m an Int >= 2):
// [1.0, float(t), D_2, ..., D_m], D_(j+1) = 1.0 when (t - 1) % m == j, else 0.0. Season 1, the
// season of t = 1, has no dummy and is the baseline.
PyValue seasonal_design_row(const PyValue& m);

}  // namespace ts
