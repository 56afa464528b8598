// Method cores of Holt's trend methods and of Holt-Winters seasonal smoothing: the shared
// argument checker of the two trend bodies, the level-and-trend recursion (damped or not) and
// the seasonal recursion with its initial states.
#pragma once

#include "procedures/kit.h"

namespace ts {

// The checked and completed inputs of a Holt series body.
struct HoltArgs {
  PyValue x;      // List of Float, at least two values
  PyValue alpha;  // Float in (0, 1]
  PyValue beta;   // Float in (0, 1]
  PyValue l0;     // Float: the given initial level, or x[0]
  PyValue b0;     // Float: the given initial trend, or x[1] - x[0]
  PyValue h;      // Int in 1 .. 1000
};

// The checks of a Holt series body, in order: the series, its count, alpha, beta, then the
// initial states (completed from the series when None) and the horizon. The first failing
// check's Value error is returned.
Result<HoltArgs> check_holt_args(const PyValue& x, const PyValue& alpha, const PyValue& beta,
                                 const PyValue& l0, const PyValue& b0, const PyValue& h);

// Holt's recursion over every value of the series with damping phi (Float 1.0: the undamped
// method), from the initial states before the first value. Dict {forecast, level, trend, sse};
// the forecast adds the exact sum phi + phi^2 + ... + phi^h of the damping powers times the
// final trend. Checks nothing: the arguments come from check_holt_args, phi in (0, 1].
ProcedureResult holt_core(const HoltArgs& args, const PyValue& phi = lit(1.0));

// Holt-Winters with an additive trend and an additive (multiplicative false) or multiplicative
// season of length m: checks, initial states from the first two seasons, the recursion over the
// whole series and the h-step forecast. Dict {forecast, level, trend, sse} or a Value error.
ProcedureResult holt_winters_core(PyValue x, PyValue m, PyValue alpha, PyValue beta, PyValue gamma,
                                  PyValue h, bool multiplicative);

// The initial states of Holt-Winters from x (at least 2m Floats) and an Int m >= 2: the mean of
// the first season, the difference of the two seasons' means divided by m, and the first m
// values less (or divided by) that level. Tuple (l0, b0, [s_0 .. s_m-1]); checks nothing.
ProcedureResult hw_initial(const PyValue& x, const PyValue& m, bool multiplicative);

}  // namespace ts
