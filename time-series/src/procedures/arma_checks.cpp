// The lag-polynomial root test by the step-down recursion, and the ARMA coefficient checks.
#include "procedures/arma_checks.h"

#include <cstdint>
#include <string>

#include "procedures/checks.h"
#include "procedures/texts.h"

namespace ts {

namespace {

// The list without its trailing zero coefficients (0.0 and -0.0 alike).
ProcedureResult without_trailing_zeros(PyValue list) {
  while (ZU_TRY(size(list)) > 0 && eq(ZU_TRY(item(list, -1)), lit(0))) {
    list = ZU_TRY(slice(list, std::nullopt, -1));
  }
  return list;
}

}  // namespace

// The Schur-Cohn test in its Levinson form: stepping the order-k polynomial down to order k - 1,
// a_j <- (a_j + r a_{k-1-j}) / (1 - r^2) with r = a_k, gives the reflection coefficients, which
// for a stationary AR(p) are its partial autocorrelations at lags p, p - 1, ..., 1. Every root
// lies outside the unit circle exactly when each |r| < 1.
ProcedureResult lag_poly_stationary(const PyValue& coeffs) {
  PyValue a = list_of(ZU_TRY(items(coeffs)));
  const PyValue ks = list_of({});
  for (std::int64_t k = ZU_TRY(size(a)); k > 0; --k) {
    const PyValue r = ZU_TRY(item(a, k - 1));
    ZU_TRY(append(ks, r));
    if (ZU_TRY(le(lit(1), ZU_TRY(abs(r))))) break;
    a = ZU_TRY(generate(0, k - 1, [&](std::int64_t j) -> ProcedureResult {
      const PyValue reflected = ZU_TRY(mul(r, ZU_TRY(item(a, k - 2 - j))));
      const PyValue sum = ZU_TRY(add(ZU_TRY(item(a, j)), reflected));
      const PyValue r2 = ZU_TRY(mul(r, r));
      return div(sum, ZU_TRY(sub(lit(1), r2)));
    }));
  }
  for (const PyValue& r : ZU_TRY(items(ks))) {
    if (!ZU_TRY(lt(ZU_TRY(abs(r)), lit(1)))) return lit(false);
  }
  return lit(true);
}

ProcedureResult check_arma(const PyValue& phi, const PyValue& theta,
                           const PyValue& check_invertible) {
  const PyValue ar = ZU_TRY(check_series(phi, "the AR coefficients"));
  const PyValue ma = ZU_TRY(check_series(theta, "the MA coefficients"));
  if (!truth(ZU_TRY(lag_poly_stationary(ar)))) {
    return reject(std::string(text(Text::ArNotStationary)));
  }
  if (truth(check_invertible)) {
    // 1 + theta_1 z + ... is the lag polynomial of the negated list.
    const PyValue negated = list_of({});
    for (const PyValue& t : ZU_TRY(items(ma))) ZU_TRY(append(negated, ZU_TRY(neg(t))));
    if (!truth(ZU_TRY(lag_poly_stationary(negated)))) {
      return reject(std::string(text(Text::MaNotInvertible)));
    }
  }
  const PyValue ar_trimmed = ZU_TRY(without_trailing_zeros(ar));
  const PyValue ma_trimmed = ZU_TRY(without_trailing_zeros(ma));
  return tuple_of({ar_trimmed, ma_trimmed});
}

}  // namespace ts
