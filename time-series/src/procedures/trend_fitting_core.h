// Method cores of the trend-fitting bodies: the median of a list and the design row of a linear
// trend with seasonal dummies.
#pragma once

#include "procedures/kit.h"

namespace ts {

// The median of a list's items, the list unchanged: the middle item itself for an odd count, the
// mean (a + b) / 2.0 of the two middle items for an even one. The items are put in order by a
// stable sort on the runtime's three-way comparison; a comparison that fails counts as "not
// less", the sort runs to its end, and the last such failure is then the result.
ProcedureResult list_median(const PyValue& values);

// A Function value f(t) giving the design row of the Int time t for m seasons (m an Int >= 2):
// [1.0, float(t), D_2, ..., D_m], D_(j+1) = 1.0 when (t - 1) % m == j, else 0.0. Season 1, the
// season of t = 1, has no dummy and is the baseline.
PyValue seasonal_design_row(const PyValue& m);

}  // namespace ts
