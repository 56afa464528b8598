// Householder QR least squares on runtime values, and the same solve on columns of doubles that
// rows of Floats take. Every dot product is an exactly rounded sum, so no result depends on the
// order of a sum's terms (which lets the doubles' sums run in two lanes), and the replay of a
// procedure reproduces it bit for bit. (Golub and Van Loan, Matrix Computations, 4th ed.,
// section 5.3.)
#include "procedures/ols.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "procedures/native_kernels.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts {

namespace {

PyError collinear() { return reject(std::string(text(Text::Collinear))); }

// Rows and y as columns of doubles, when the runtime path would read every item as a Float
// already: X a List of n Lists of Floats, each at least as long as the first (k >= 1 items), and
// y a List of at least n Floats. Nothing otherwise.
std::optional<std::vector<std::vector<double>>> float_columns(const PyValue& X, const PyValue& y) {
  if (!X.is(Tag::List) || !all_floats(y)) return std::nullopt;
  const auto rows = X.as_list().read();
  if (rows.empty() || y.as_list().size() < rows.size()) return std::nullopt;
  if (!all_floats(rows[0]) || rows[0].as_list().size() == 0) return std::nullopt;
  const std::size_t k = rows[0].as_list().size();
  std::vector<std::vector<double>> columns(k, std::vector<double>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!all_floats(rows[i]) || rows[i].as_list().size() < k) return std::nullopt;
    const auto row = rows[i].as_list().read();
    for (std::size_t c = 0; c < k; ++c) columns[c][i] = row[c].as_float();
  }
  return columns;
}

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

Result<LeastSquares> ols_qr_columns(std::span<const std::vector<double>> X,
                                    std::span<const double> y) {
  const std::size_t k = X.size(), n = X[0].size();
  const auto count = static_cast<std::uint64_t>(n), width = static_cast<std::uint64_t>(k);
  ZU_TRY(charge_steps(1));  // n <= k
  if (n <= k) return reject(std::string(text(Text::TooFewObservations)));

  // The working copy A by columns, each divided by the power of two of its own size.
  std::vector<double> scales(k);
  for (std::size_t c = 0; c < k; ++c) scales[c] = ZU_TRY(binary_scale(X[c]));
  std::vector<std::vector<double>> A(k);
  for (std::size_t c = 0; c < k; ++c) A[c] = ZU_TRY(divided(X[c], scales[c]));
  std::vector<double> b(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));

  // Householder reflections. Per column: the sign test, [0.0] * n, A[j][j] - alpha and j + 1;
  // per reflected column (and b): the products of s, 2 * s, the division by q, and a product and
  // a difference per row. The squares of a column below its diagonal serve its norm and, but
  // for the first, q.
  std::vector<double> v(n), squares(n);
  for (std::size_t j = 0; j < k; ++j) {
    const std::span<double> below(squares.data() + j, n - j);
    ZU_TRY(runtime_squares(std::span<const double>(A[j].data() + j, n - j), below));
    const double norm = std::sqrt(ZU_TRY(exact_sum(below)).as_float());
    if (norm == 0.0) return collinear();
    ZU_TRY(charge_steps(4));
    const double ajj = A[j][j];
    const double alpha = 0.0 <= ajj ? -norm : norm;
    v[j] = ajj - alpha;
    for (std::size_t i = j + 1; i < n; ++i) v[i] = A[j][i];
    ZU_TRY(runtime_squares(std::span<const double>(v.data() + j, 1), below.first(1)));
    const double q = ZU_TRY(exact_sum(below)).as_float();
    if (q == 0.0) continue;  // only through underflow
    ZU_TRY(charge_steps((width - j + 1) * (3 * (count - j) + 2)));
    const auto reflect = [&](std::vector<double>& column) -> Status {
      const std::span<const double> tail(column.data() + j, n - j);
      const double s = ZU_TRY(exact_dot(std::span<const double>(v.data() + j, n - j), tail))
                           .as_float();
      const double f = (2.0 * s) / q;
      for (std::size_t i = j; i < n; ++i) column[i] = column[i] - f * v[i];
      return zu::ok_status();
    };
    for (std::size_t c = j; c < k; ++c) ZU_TRY(reflect(A[c]));
    ZU_TRY(reflect(b));
  }
  // A[c][i] is now R_ic above the diagonal.
  const auto R = [&](std::size_t i, std::size_t c) { return A[c][i]; };

  // Rank: max() of |R_ii| (a comparison after the first), then per i the product and the test.
  ZU_TRY(charge_steps(width - 1 + 2 * width));
  double dmax = std::fabs(R(0, 0));
  for (std::size_t i = 1; i < k; ++i) {
    if (const double d = std::fabs(R(i, i)); dmax < d) dmax = d;
  }
  bool rank_deficient = false;
  for (std::size_t i = 0; i < k; ++i) {
    if (std::fabs(R(i, i)) <= 1e-11 * dmax) rank_deficient = true;
  }
  if (rank_deficient) return collinear();

  // Back substitution, and R^-1 against the unit vectors: per solve k - 1, then per row i + 1,
  // the products, the difference and the division; and [0.0] * k for beta and per row of R^-1.
  const std::uint64_t per_solve = 1 + 3 * width + width * (width - 1) / 2;
  ZU_TRY(charge_steps(1 + per_solve + width + width * per_solve));
  const auto solve = [&](std::vector<double>& x, auto&& rhs) -> Status {
    for (std::size_t i = k; i-- > 0;) {
      const double known = ZU_TRY(exact_sum_of(k - 1 - i, [&](std::size_t m) {
                             return R(i, i + 1 + m) * x[i + 1 + m];
                           })).as_float();
      x[i] = ZU_TRY(quotient(rhs(i) - known, R(i, i)));
    }
    return zu::ok_status();
  };
  LeastSquares fit;
  fit.beta.assign(k, 0.0);
  ZU_TRY(solve(fit.beta, [&](std::size_t i) { return b[i]; }));
  std::vector<std::vector<double>> inverse(k, std::vector<double>(k, 0.0));  // by columns
  for (std::size_t c = 0; c < k; ++c) {
    ZU_TRY(solve(inverse[c], [&](std::size_t i) { return i == c ? 1.0 : 0.0; }));
  }

  // The diagonal of R^-1 R^-T, then back to the caller's columns: a division of beta_c and two
  // of w_c per column.
  ZU_TRY(charge_steps(3 * width));
  std::vector<double> row(k);
  fit.w.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t m = 0; m < k; ++m) row[m] = inverse[m][i];
    ZU_TRY(runtime_squares(row, row));
    fit.w[i] = ZU_TRY(exact_sum(row)).as_float();
  }
  for (std::size_t c = 0; c < k; ++c) {
    fit.beta[c] = fit.beta[c] / scales[c];
    fit.w[c] = (fit.w[c] / scales[c]) / scales[c];
  }

  // Residuals from the caller's own values: k products and a difference per row.
  ZU_TRY(charge_steps(count * (width + 1)));
  fit.residuals.resize(n);
  ZU_TRY(exact_row_sums(X, fit.beta, fit.residuals));
  for (std::size_t i = 0; i < n; ++i) fit.residuals[i] = y[i] - fit.residuals[i];
  return fit;
}

ProcedureResult ols_qr(const PyValue& X, const PyValue& y) {
  if (const auto columns = float_columns(X, y)) {
    const std::vector<double> ys = ZU_TRY(float_values(y));
    const LeastSquares fit = ZU_TRY(ols_qr_columns(*columns, ys));
    return tuple_of({zu::py_new_float_list(fit.beta), zu::py_new_float_list(fit.residuals),
                     zu::py_new_float_list(fit.w)});
  }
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
