// Method cores of the ARMA-theory bodies: psi weights, theoretical autocovariances, the linear
// solver with its pivot key, and the inverse roots of a monic quadratic.
#include "procedures/arma_theory_core.h"

#include <cstdint>
#include <string>
#include <vector>

#include "procedures/numerics.h"
#include "procedures/texts.h"
#include "runtime/builtins.h"

namespace ts {

ProcedureResult lag_convolution(const PyValue& a, const PyValue& b, std::int64_t j) {
  const std::int64_t m = ZU_TRY(to_i64(ZU_TRY(min_of(lit(j), ZU_TRY(len(a))))));
  return fsum_range(1, m + 1, [&](std::int64_t i) -> ProcedureResult {
    const PyValue left = ZU_TRY(item(a, i - 1));
    return mul(left, ZU_TRY(item(b, j - i)));
  });
}

ProcedureResult psi_coeffs(const PyValue& phi, const PyValue& theta, const PyValue& K) {
  const PyValue psi = list_of({lit(1.0)});
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(add(K, lit(1)))));
  for (std::int64_t j = 1; j < stop; ++j) {
    const PyValue t =
        ZU_TRY(le(lit(j), ZU_TRY(len(theta)))) ? ZU_TRY(item(theta, j - 1)) : lit(0.0);
    ZU_TRY(append(psi, ZU_TRY(add(t, ZU_TRY(lag_convolution(phi, psi, j))))));
  }
  return psi;
}

ProcedureResult arma_autocov(const PyValue& phi, const PyValue& theta, const PyValue& sigma2,
                             const PyValue& K) {
  const std::int64_t p = ZU_TRY(size(phi));
  const std::int64_t q = ZU_TRY(size(theta));
  const PyValue th = ZU_TRY(add(list_of({lit(1.0)}), theta));
  const PyValue psi = ZU_TRY(psi_coeffs(phi, theta, lit(q)));

  // Right-hand sides c_k = sigma2 sum_{j=k..q} theta_j psi_{j-k}, zero beyond q. They run to
  // max(p, q) + K + 1 so that the recursion below always finds its c_k.
  PyValue count = ZU_TRY(max_of(lit(p), lit(q)));
  count = ZU_TRY(add(count, lit(1)));
  count = ZU_TRY(add(count, K));
  count = ZU_TRY(add(count, lit(1)));
  const std::int64_t rows_of_c = ZU_TRY(to_i64(count));
  const PyValue c = ZU_TRY(generate(0, rows_of_c, [&](std::int64_t k) -> ProcedureResult {
    const PyValue s = ZU_TRY(fsum_range(k, q + 1, [&](std::int64_t j) -> ProcedureResult {
      const PyValue a = ZU_TRY(item(th, j));
      return mul(a, ZU_TRY(item(psi, j - k)));
    }));
    return mul(sigma2, s);
  }));

  // Row k: gamma_k - sum_i phi_i gamma_|k-i| = c_k. Where several i reach the same column the
  // subtractions accumulate in the order of i.
  std::vector<PyValue> rows;
  for (std::int64_t k = 0; k <= p; ++k) {
    rows.push_back(list_of(std::vector<PyValue>(static_cast<std::size_t>(p + 1), lit(0.0))));
  }
  const PyValue A = list_of(std::move(rows));
  for (std::int64_t k = 0; k <= p; ++k) {
    ZU_TRY(set_item(A, k, k, ZU_TRY(add(ZU_TRY(item(A, k, k)), lit(1.0)))));
    for (std::int64_t i = 1; i <= p; ++i) {
      const std::int64_t col = k < i ? i - k : k - i;
      const PyValue entry = ZU_TRY(item(A, k, col));
      ZU_TRY(set_item(A, k, col, ZU_TRY(sub(entry, ZU_TRY(item(phi, i - 1))))));
    }
  }

  const PyValue gamma = p == 0 ? list_of({ZU_TRY(item(c, 0))})
                               : ZU_TRY(solve_linear(A, ZU_TRY(slice(c, 0, p + 1))));
  const std::int64_t last = ZU_TRY(to_i64(K));
  for (std::int64_t k = ZU_TRY(size(gamma)); k <= last; ++k) {
    const PyValue s = ZU_TRY(fsum_range(1, p + 1, [&](std::int64_t i) -> ProcedureResult {
      const PyValue a = ZU_TRY(item(phi, i - 1));
      return mul(a, ZU_TRY(item(gamma, k - i)));
    }));
    ZU_TRY(append(gamma, ZU_TRY(add(s, ZU_TRY(item(c, k))))));
  }
  return slice(gamma, 0, last + 1);
}

ProcedureResult pivot_abs_key(const PyValue& M, const PyValue& c, std::span<const PyValue> args) {
  const PyValue r = args.empty() ? none() : args[0];
  const PyValue row = ZU_TRY(item(M, r));
  return abs(ZU_TRY(item(row, c)));
}

PyValue pivot_key_function(PyValue M, PyValue c) {
  return zu::py_new_function(
      [M = std::move(M), c = std::move(c)](std::span<const PyValue> args) {
        return pivot_abs_key(M, c, args);
      });
}

ProcedureResult solve_linear(const PyValue& A, const PyValue& b) {
  const std::int64_t n = ZU_TRY(size(A));
  std::vector<PyValue> rows;
  for (std::int64_t i = 0; i < n; ++i) {
    const PyValue row = ZU_TRY(map_list(float_callable(), ZU_TRY(item(A, i))));
    ZU_TRY(append(row, ZU_TRY(to_float(ZU_TRY(item(b, i))))));
    rows.push_back(row);
  }
  const PyValue M = list_of(std::move(rows));

  for (std::int64_t c = 0; c < n; ++c) {
    // The first row with the largest |M[r][c]|: a later row wins only with a strictly larger key.
    const PyValue key = pivot_key_function(M, lit(c));
    std::int64_t pivot = c;
    PyValue best;
    bool first = true;
    for (const PyValue& r : range_list(c, n, 1)) {
      const PyValue k = ZU_TRY(zu::py_call(key, {&r, 1}));
      if (first || ZU_TRY(lt(best, k))) {
        pivot = r.as_int();
        best = k;
      }
      first = false;
    }
    if (ZU_TRY(lt(ZU_TRY(abs(ZU_TRY(item(M, pivot, c)))), lit(1e-300)))) {
      return reject(std::string(text(Text::LinearSystemSingular)));
    }
    if (pivot != c) {
      const PyValue upper = ZU_TRY(item(M, c));
      ZU_TRY(set_item(M, c, ZU_TRY(item(M, pivot))));
      ZU_TRY(set_item(M, pivot, upper));
    }
    for (std::int64_t r = c + 1; r < n; ++r) {
      const PyValue below = ZU_TRY(item(M, r, c));
      const PyValue f = ZU_TRY(div(below, ZU_TRY(item(M, c, c))));
      if (!truth(f)) continue;
      for (std::int64_t k = c; k <= n; ++k) {
        const PyValue entry = ZU_TRY(item(M, r, k));
        const PyValue scaled = ZU_TRY(mul(f, ZU_TRY(item(M, c, k))));
        ZU_TRY(set_item(M, r, k, ZU_TRY(sub(entry, scaled))));
      }
    }
  }

  const PyValue x = list_of(std::vector<PyValue>(static_cast<std::size_t>(n), lit(0.0)));
  for (std::int64_t i = n - 1; i >= 0; --i) {
    const PyValue s = ZU_TRY(fsum_range(i + 1, n, [&](std::int64_t j) -> ProcedureResult {
      const PyValue a = ZU_TRY(item(M, i, j));
      return mul(a, ZU_TRY(item(x, j)));
    }));
    const PyValue rest = ZU_TRY(sub(ZU_TRY(item(M, i, n)), s));
    ZU_TRY(set_item(x, i, ZU_TRY(div(rest, ZU_TRY(item(M, i, i))))));
  }
  return x;
}

ProcedureResult quadratic_roots(const PyValue& b_in, const PyValue& c_in) {
  // The roots of w^2 + (b/s) w + c/s^2 are those of the given quadratic divided by s, a power of
  // two at the size of |b| and sqrt|c|: its coefficients are at most about 1, so b^2 - 4c
  // neither overflows nor underflows for any finite b and c, and the power of two scales
  // exactly, leaving every digit as it was where nothing left the range.
  const PyValue size_c = ZU_TRY(sqrt(ZU_TRY(abs(c_in))));
  const PyValue scale = ZU_TRY(binary_scale({list_of({b_in, size_c})}));
  const PyValue b = ZU_TRY(div(b_in, scale));
  const PyValue c = ZU_TRY(div(ZU_TRY(div(c_in, scale)), scale));
  const PyValue bb = ZU_TRY(mul(b, b));
  const PyValue d = ZU_TRY(sub(bb, ZU_TRY(mul(lit(4), c))));
  if (ZU_TRY(le(lit(0), d))) {
    const PyValue s = ZU_TRY(sqrt(d));
    const PyValue minus_b = ZU_TRY(neg(b));
    const PyValue r1 = ZU_TRY(div(ZU_TRY(add(minus_b, s)), lit(2)));
    const PyValue r2 = ZU_TRY(div(ZU_TRY(sub(minus_b, s)), lit(2)));
    const PyValue m1 = ZU_TRY(abs(r1));
    const PyValue m = ZU_TRY(max_of(m1, ZU_TRY(abs(r2))));
    return tuple_of({ZU_TRY(mul(m, scale)), lit("real")});
  }
  // A complex pair: both inverse roots have modulus sqrt(c), their product being c > b^2/4.
  return tuple_of({ZU_TRY(mul(ZU_TRY(sqrt(c)), scale)), lit("complex")});
}

}  // namespace ts
