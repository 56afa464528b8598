// fsum and the one-argument functions of the runtime's math module that the procedures use, until
// the module is merged.
#include "procedures/math_bridge.h"

#include <cmath>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/kernels.h"
#include "runtime/portable_math.h"

namespace ts {

using zu::ProcedureResult;
using zu::PyError;
using zu::PyValue;

ProcedureResult math_fsum(const PyValue& x) {
  const std::vector<PyValue> items = ZU_TRY(zu::py_to_vec(x));
  std::vector<double> partials;
  double special_sum = 0.0;
  double inf_sum = 0.0;
  for (const PyValue& it : items) {
    double v = ZU_TRY(zu::py_to_float(it));
    const double original = v;
    std::size_t i = 0;
    for (double y : partials) {
      if (std::fabs(v) < std::fabs(y)) std::swap(v, y);
      const double hi = v + y;
      const double lo = y - (hi - v);
      if (lo != 0.0) partials[i++] = lo;
      v = hi;
    }
    partials.resize(i);
    if (v == 0.0) continue;
    if (std::isfinite(v)) {
      partials.push_back(v);
      continue;
    }
    if (std::isfinite(original)) return PyError::overflow();
    if (std::isinf(original)) inf_sum += original;
    special_sum += original;
    partials.clear();
  }
  if (special_sum != 0.0) {
    if (std::isnan(inf_sum)) return PyError::value("-inf + inf in fsum");
    return PyValue::from_float(special_sum);
  }
  std::size_t n = partials.size();
  double hi = 0.0;
  if (n > 0) {
    hi = partials[--n];
    double lo = 0.0;
    while (n > 0) {
      const double v = hi;
      const double y = partials[--n];
      hi = v + y;
      lo = y - (hi - v);
      if (lo != 0.0) break;
    }
    // Round half to even when the rest of the partials lies on the same side as lo.
    if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
      const double y = lo * 2.0;
      const double v = hi + y;
      if (y == v - hi) hi = v;
    }
  }
  return PyValue::from_float(hi);
}

ProcedureResult call_math(std::string_view name, const PyValue& x) {
  const double v = ZU_TRY(zu::py_to_float(x));
  if (name == "isfinite") return PyValue::from_bool(std::isfinite(v));
  if (name == "sqrt") {
    if (v < 0.0) return PyError::value("math domain error");
    return PyValue::from_float(std::sqrt(v));
  }
  if (name == "log") {
    if (v <= 0.0) return PyError::value("math domain error");
    return PyValue::from_float(zu::math_log(v));
  }
  if (name == "exp" || name == "expm1") {
    const double r = name == "exp" ? zu::math_exp(v) : zu::math_expm1(v);
    // Only a finite argument can overflow; exp(inf) is inf and exp(nan) nan, as in CPython.
    if (std::isfinite(v) && std::isinf(r)) return PyError::overflow();
    return PyValue::from_float(r);
  }
  if (name == "erfc") return PyValue::from_float(zu::erfc_f64(v));
  return PyError::unsupported("math." + std::string(name));
}

}  // namespace ts
