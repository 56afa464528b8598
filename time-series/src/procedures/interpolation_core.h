// The shared core of the interpolation bodies: the checks of the times, the values and t0, and
// the observation interval that brackets t0.
#pragma once

#include <cstdint>

#include "procedures/kit.h"

namespace ts {

// The checked times and values (new Lists of Float of one length, at least 2, the times strictly
// increasing), t0 as a Float within [t[0], t[-1]], and the bracket index i (0 <= i <= n - 2):
// the largest j <= n - 2 with t[j] <= t0. So t0 at an inner time t[k] gives i = k (weight 0 on
// the interval to its right), and t0 at the last time gives i = n - 2 (weight 1).
struct Bracket {
  PyValue t, y, t0;
  std::int64_t i = 0;
};

Result<Bracket> interp_core(const PyValue& t, const PyValue& y, const PyValue& t0);

// The position of t0 in its interval, (t0 - t[i]) / (t[i + 1] - t[i]).
ProcedureResult interval_weight(const Bracket& b);

}  // namespace ts
