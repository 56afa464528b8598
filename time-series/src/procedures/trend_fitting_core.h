// Method cores of the trend-fitting bodies: the median of a list, the median of the pairwise
// slopes (pairwise_slopes.h), Kendall's S with its tie groups, and the design row of a linear
// trend with seasonal dummies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"
#include "procedures/pairwise_slopes.h"

namespace ts {

// The median of a list's items, the list unchanged: the middle item itself for an odd count, the
// mean (a + b) / 2.0 of the two middle items for an even one. The items are put in order by a
// stable sort on the runtime's three-way comparison; a comparison that fails counts as "not
// less", the sort runs to its end, and the last such failure is then the result.
ProcedureResult list_median(const PyValue& values);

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
