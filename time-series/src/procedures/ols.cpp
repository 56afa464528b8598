// Householder QR least squares on runtime values. Every dot product is an exactly rounded sum, so
// no result depends on the order of a sum's terms, and the replay of a procedure reproduces it
// bit for bit. (Golub and Van Loan, Matrix Computations, 4th ed., section 5.3.)
#include "procedures/ols.h"

#include <string>

#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts {

namespace {

PyError collinear() { return reject(std::string(text(Text::Collinear))); }

// A new List of float() of each item of a row or of y.
ProcedureResult float_copy(const PyValue& seq) { return map_list(float_callable(), seq); }

// Applies the reflection I - 2 v v^T / q to rows j .. n-1 of the column vector col(i) of a
// working List, reading col(i) through get and storing through put.
template <class Get, class Put>
Status reflect(const PyValue& v, const PyValue& q, std::int64_t j, std::int64_t n, Get&& get,
               Put&& put) {
  const PyValue s = ZU_TRY(fsum_range(j, n, [&](std::int64_t i) -> ProcedureResult {
    const PyValue vi = ZU_TRY(item(v, i));
    return mul(vi, ZU_TRY(get(i)));
  }));
  const PyValue f = ZU_TRY(div(ZU_TRY(mul(lit(2), s)), q));
  for (std::int64_t i = j; i < n; ++i) {
    const PyValue a = ZU_TRY(get(i));
    ZU_TRY(put(i, ZU_TRY(sub(a, ZU_TRY(mul(f, ZU_TRY(item(v, i))))))));
  }
  return zu::ok_status();
}

}  // namespace

ProcedureResult ols_qr(const PyValue& X, const PyValue& y) {
  const std::int64_t n = ZU_TRY(size(X));
  const std::int64_t k = ZU_TRY(size(ZU_TRY(item(X, 0))));
  if (ZU_TRY(le(lit(n), lit(k)))) return reject(std::string(text(Text::TooFewObservations)));

  // Working copies: A (n rows) and b, every item through float().
  std::vector<PyValue> rows;
  for (const PyValue& row : ZU_TRY(items(X))) rows.push_back(ZU_TRY(float_copy(row)));
  const PyValue A = list_of(std::move(rows));
  const PyValue b = ZU_TRY(float_copy(y));

  // Each column of A divided by the power of two of its own size: the squares of the reflections
  // neither overflow nor underflow, the rank test below compares columns of like size (a level
  // in the billions beside a constant is no collinearity), and since a power of two scales
  // exactly, nothing else changes; beta and w are scaled back at the end.
  const PyValue scales = ZU_TRY(generate(0, k, [&](std::int64_t c) -> ProcedureResult {
    const PyValue column = ZU_TRY(generate(0, n, [&](std::int64_t i) {
      return item(A, i, c);
    }));
    return binary_scale({column});
  }));
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t c = 0; c < k; ++c) {
      const PyValue aic = ZU_TRY(item(A, i, c));
      ZU_TRY(set_item(A, i, c, ZU_TRY(div(aic, ZU_TRY(item(scales, c))))));
    }
  }

  // Householder reflections, column by column; A becomes R above its diagonal, b becomes Q^T y.
  for (std::int64_t j = 0; j < k; ++j) {
    const PyValue sq = ZU_TRY(fsum_range(j, n, [&](std::int64_t i) -> ProcedureResult {
      return pow(ZU_TRY(item(A, i, j)), lit(2));
    }));
    const PyValue norm = ZU_TRY(sqrt(sq));
    if (eq(norm, lit(0))) return collinear();
    const PyValue ajj = ZU_TRY(item(A, j, j));
    // The sign opposite to A[j][j], so that v[j] = A[j][j] - alpha never cancels.
    const PyValue alpha = ZU_TRY(le(lit(0), ajj)) ? ZU_TRY(neg(norm)) : norm;
    const PyValue v = ZU_TRY(repeat(lit(0.0), n));
    ZU_TRY(set_item(v, j, ZU_TRY(sub(ajj, alpha))));
    for (std::int64_t i = ZU_TRY(int_add(j, 1)); i < n; ++i) {
      ZU_TRY(set_item(v, i, ZU_TRY(item(A, i, j))));
    }
    const PyValue q = ZU_TRY(fsum_range(j, n, [&](std::int64_t i) -> ProcedureResult {
      return pow(ZU_TRY(item(v, i)), lit(2));
    }));
    if (eq(q, lit(0))) continue;  // only through underflow
    for (std::int64_t c = j; c < k; ++c) {
      ZU_TRY(reflect(
          v, q, j, n, [&](std::int64_t i) { return item(A, i, c); },
          [&](std::int64_t i, PyValue x) { return set_item(A, i, c, std::move(x)); }));
    }
    ZU_TRY(reflect(
        v, q, j, n, [&](std::int64_t i) { return item(b, i); },
        [&](std::int64_t i, PyValue x) { return set_item(b, i, std::move(x)); }));
  }

  // Rank: every |R_ii| against 1e-11 times the largest, all of them before the verdict.
  const PyValue d = ZU_TRY(generate(0, k, [&](std::int64_t i) -> ProcedureResult {
    return abs(ZU_TRY(item(A, i, i)));
  }));
  const PyValue dmax = ZU_TRY(max_in(d));
  bool rank_deficient = false;
  for (std::int64_t i = 0; i < k; ++i) {
    const PyValue rii = ZU_TRY(abs(ZU_TRY(item(A, i, i))));
    if (ZU_TRY(le(rii, ZU_TRY(mul(lit(1e-11), dmax))))) rank_deficient = true;
  }
  if (rank_deficient) return collinear();

  // Back substitution: R beta = Q^T y.
  const PyValue beta = ZU_TRY(repeat(lit(0.0), k));
  for (std::int64_t i = ZU_TRY(int_sub(k, 1)); i >= 0; --i) {
    const PyValue known =
        ZU_TRY(fsum_range(ZU_TRY(int_add(i, 1)), k, [&](std::int64_t c) -> ProcedureResult {
      const PyValue aic = ZU_TRY(item(A, i, c));
      return mul(aic, ZU_TRY(item(beta, c)));
    }));
    const PyValue rest = ZU_TRY(sub(ZU_TRY(item(b, i)), known));
    ZU_TRY(set_item(beta, i, ZU_TRY(div(rest, ZU_TRY(item(A, i, i))))));
  }

  // R^-1 column by column, by back substitution against the unit vectors.
  std::vector<PyValue> inverse_rows;
  for (std::int64_t i = 0; i < k; ++i) inverse_rows.push_back(ZU_TRY(repeat(lit(0.0), k)));
  const PyValue Rinv = list_of(std::move(inverse_rows));
  for (std::int64_t c = 0; c < k; ++c) {
    for (std::int64_t i = ZU_TRY(int_sub(k, 1)); i >= 0; --i) {
      const PyValue e = lit(i == c ? 1.0 : 0.0);
      const PyValue s =
          ZU_TRY(fsum_range(ZU_TRY(int_add(i, 1)), k, [&](std::int64_t m) -> ProcedureResult {
        const PyValue aim = ZU_TRY(item(A, i, m));
        return mul(aim, ZU_TRY(item(Rinv, m, c)));
      }));
      const PyValue rest = ZU_TRY(sub(e, s));
      ZU_TRY(set_item(Rinv, i, c, ZU_TRY(div(rest, ZU_TRY(item(A, i, i))))));
    }
  }

  // Variance factors: the diagonal of R^-1 R^-T, the squared lengths of the rows of R^-1.
  const PyValue w = ZU_TRY(generate(0, k, [&](std::int64_t i) -> ProcedureResult {
    return fsum_range(0, k, [&](std::int64_t m) -> ProcedureResult {
      return pow(ZU_TRY(item(Rinv, i, m)), lit(2));
    });
  }));

  // Back to the caller's columns: beta_c / scale_c and w_c / scale_c^2 (in two divisions, so that
  // the square of a scale is never formed).
  for (std::int64_t c = 0; c < k; ++c) {
    const PyValue scale = ZU_TRY(item(scales, c));
    ZU_TRY(set_item(beta, c, ZU_TRY(div(ZU_TRY(item(beta, c)), scale))));
    ZU_TRY(set_item(w, c, ZU_TRY(div(ZU_TRY(div(ZU_TRY(item(w, c)), scale)), scale))));
  }

  // Residuals from the caller's own items.
  const PyValue residuals = ZU_TRY(generate(0, n, [&](std::int64_t i) -> ProcedureResult {
    const PyValue yi = ZU_TRY(item(y, i));
    const PyValue fitted = ZU_TRY(fsum_range(0, k, [&](std::int64_t c) -> ProcedureResult {
      const PyValue xic = ZU_TRY(item(X, i, c));
      return mul(xic, ZU_TRY(item(beta, c)));
    }));
    return sub(yi, fitted);
  }));

  return tuple_of({beta, residuals, w});
}

}  // namespace ts
