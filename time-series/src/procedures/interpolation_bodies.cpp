// Bodies of the topic Interpolation of missing values: linear and exponential (log-linear)
// interpolation within the interval of observations that brackets t0. Neither extrapolates.
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/interpolation_core.h"
#include "procedures/numerics.h"

namespace ts::bodies {

// y_i + w (y_{i+1} - y_i), unrounded.
ProcedureResult linear_interpolation(PyValue t, PyValue y, PyValue t0) {
  const Bracket b = ZU_TRY(interp_core(t, y, t0));
  const PyValue w = ZU_TRY(interval_weight(b));
  const PyValue y_i = ZU_TRY(item(b.y, b.i));
  const PyValue rise = ZU_TRY(sub(ZU_TRY(item(b.y, ZU_TRY(int_add(b.i, 1)))), y_i));
  return outputs({{"value", ZU_TRY(add(y_i, ZU_TRY(mul(w, rise))))}});
}

// y_i (y_{i+1}/y_i)^w, the growth at a constant rate across the interval, rounded to 12
// significant digits. The values must be positive; that is checked only after the core.
ProcedureResult exponential_interpolation(PyValue t, PyValue y, PyValue t0) {
  const Bracket b = ZU_TRY(interp_core(t, y, t0));
  ZU_TRY(check_positive_values(b.y, "the values"));
  const PyValue w = ZU_TRY(interval_weight(b));
  const PyValue y_i = ZU_TRY(item(b.y, b.i));
  const PyValue y_next = ZU_TRY(item(b.y, ZU_TRY(int_add(b.i, 1))));
  // The ratio of the two values about t0: one below the normal range has lost its digits, and
  // the ratio overflows (no sign of values too large) or vanishes (a wrong answer of 0).
  ZU_TRY(check_normal_values(list_of({y_i, y_next}), "the values"));
  const PyValue ratio = ZU_TRY(div(y_next, y_i));
  const PyValue value = ZU_TRY(mul(y_i, ZU_TRY(pow(ratio, w))));
  return outputs({{"value", ZU_TRY(round12(value))}});
}

}  // namespace ts::bodies
