// Ordinary least squares by Householder QR, shared by the regression procedures.
#pragma once

#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// Least squares of y on the columns of X: X a sequence of n rows of k numbers (k = len(X[0]);
// items beyond the k-th are not used), y at least n numbers. Ok(Tuple(beta, residuals, w)):
// beta the k coefficients in column order, residuals y[i] - sum_c X[i][c] * beta[c] from the
// caller's own items, w the diagonal of (X^T X)^-1, which a caller multiplies by its own sigma^2.
// The arguments are not changed.
//
// Rejections (Value): "too few observations for the regression" when n <= k; "the regressors are
// collinear" when a column is exactly zero from its diagonal down, or when some |R_ii| is at most
// 1e-11 times the largest |R_jj|, R of the columns each divided by the power of two of its
// largest item (a relative test: scaling X or any one column changes nothing). Any other failure
// is the runtime's own (an empty X: Index; an item float() cannot read; a short row or y: Index).
// The work steps depend on n and k only: 117 for (3, 2), 224 for (20, 1), 1770 for (30, 4).
ProcedureResult ols_qr(const PyValue& X, const PyValue& y);

// The same least squares on doubles: X as k >= 1 columns of n values each, y at least n values.
// The values, rejections and work steps of ols_qr on rows of Floats (which takes this path), the
// runtime's errors of its operations included (a ZeroDivision, an overflowing square).
struct LeastSquares {
  std::vector<double> beta, residuals, w;
};
Result<LeastSquares> ols_qr_columns(std::span<const std::vector<double>> X,
                                    std::span<const double> y);

}  // namespace ts
