// Method cores of the ARMA-theory bodies: the psi weights of theta(z)/phi(z), the theoretical
// autocovariances of an ARMA(p, q) model, the dense linear solver they rest on (with its pivot
// key as a function value), and the inverse roots of a monic quadratic.
//
// Sign convention: x_t = phi_1 x_{t-1} + ... + phi_p x_{t-p} + e_t + theta_1 e_{t-1} + ... +
// theta_q e_{t-q}; coefficient lists hold the coefficient of lag 1 first. The cores take the
// lists as the ARMA coefficient check returns them (Floats, trailing zeros dropped, stationary
// AR part) and do not check them again. They compute on runtime values, keep no state and never
// change their arguments.
#pragma once

#include <span>

#include "procedures/kit.h"

namespace ts {

// sum_{i=1..min(j, len(a))} a[i-1] * b[j-i], exactly summed (0.0 for no terms): the lag-j term
// of a recursion that divides by a lag polynomial, b holding the weights found so far.
ProcedureResult lag_convolution(const PyValue& a, const PyValue& b, std::int64_t j);

// [psi_0, ..., psi_K] with psi_0 = 1.0 and psi_j = theta_j + sum_{i=1..min(j,p)} phi_i psi_{j-i}
// (theta_j = 0 beyond q); [1.0] for K <= 0. K is an Int.
ProcedureResult psi_coeffs(const PyValue& phi, const PyValue& theta, const PyValue& K);

// [gamma_0, ..., gamma_K] for innovation variance sigma2 and an Int K >= 0: the p + 1 equations
// gamma_k - sum_i phi_i gamma_|k-i| = sigma2 sum_{j>=k} theta_j psi_{j-k} solved for
// gamma_0..gamma_p, then the AR recursion. Fails only with the solver's "singular" rejection.
ProcedureResult arma_autocov(const PyValue& phi, const PyValue& theta, const PyValue& sigma2,
                             const PyValue& K);

// x with A x = b for a square List of row Lists A and at least n right-hand sides b, by Gaussian
// elimination with partial pivoting on a Float copy; "the linear system is singular" when a
// pivot's absolute value falls below 1e-300. Among pivot candidates of equal size the upper row
// wins.
ProcedureResult solve_linear(const PyValue& A, const PyValue& b);

// The pivot key of solve_linear: abs(M[r][c]) for the row index r, the first of args (None
// when there is none, which fails in the subscript). M is read as it stands at the call.
ProcedureResult pivot_abs_key(const PyValue& M, const PyValue& c, std::span<const PyValue> args);
// The same key as a function value capturing M (shared, not copied) and the Int column c.
PyValue pivot_key_function(PyValue M, PyValue c);

// The inverse roots of z^2 + b z + c: Tuple(largest modulus, "real" or "complex"). A zero
// discriminant counts as real.
ProcedureResult quadratic_roots(const PyValue& b, const PyValue& c);

}  // namespace ts
