// Tests of AR and MA coefficient lists before a procedure computes with them: the root test of a
// lag polynomial and the check of an ARMA model's two coefficient lists.
#pragma once

#include "procedures/kit.h"

namespace ts {

// Whether every root of 1 - c_1 z - ... - c_p z^p lies strictly outside the unit circle, for
// coeffs = [c_1, ..., c_p] (any iterable of numbers). Ok(Bool); a root on the circle is not
// outside. [] is True. Only the runtime's own errors (a non-number, a non-iterable, the work
// limit) can fail it.
ProcedureResult lag_poly_stationary(const PyValue& coeffs);

// The AR list phi (phi_1 first, x_t = phi_1 x_{t-1} + ...) and the MA list theta (theta_1 first,
// + theta_1 e_{t-1} + ...) of an ARMA model: both finite, the AR part stationary and, when
// check_invertible is true, the MA part invertible. Ok(Tuple(phi', theta')): both as new Lists of
// Floats with their trailing zero coefficients removed. Refusals, in this order:
// "the AR coefficients must contain finite numbers only",
// "the MA coefficients must contain finite numbers only",
// "the AR part must be stationary (every root outside the unit circle)",
// "the MA part must be invertible (every root outside the unit circle)".
ProcedureResult check_arma(const PyValue& phi, const PyValue& theta,
                           const PyValue& check_invertible);

}  // namespace ts
