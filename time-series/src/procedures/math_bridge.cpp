// fsum, sqrt, isfinite, log, exp and lgamma of the runtime's math module, until the module is
// merged (the same kernels and the same Lanczos approximation as the module, so results agree).
#include "procedures/math_bridge.h"

#include <cmath>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/kernels.h"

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

namespace {

// log Gamma(x) for x > 0 by Lanczos' approximation in Godfrey's rational form (g =
// 6.024680040776729583740234375, 13 terms): log L(x) - g + (x - 0.5)(log(x + g - 0.5) - 1).
constexpr double kLanczosG = 6.024680040776729583740234375;
constexpr double kLanczosNum[13] = {
    23531376880.41076,  42919803642.6491,   35711959237.35567, 17921034426.03721,
    6039542586.352028,  1439720407.3117216, 248874557.86205417, 31426415.585400194,
    2876370.6289353725, 186056.26539522348, 8071.672002365816, 210.82427775157936,
    2.5066282746310002};
constexpr double kLanczosDen[13] = {0.0,       39916800.0, 120543840.0, 150917976.0, 105258076.0,
                                    45995730.0, 13339535.0, 2637558.0,   357423.0,    32670.0,
                                    1925.0,     66.0,       1.0};

double lanczos_sum(double x) {
  double num = 0.0;
  double den = 0.0;
  if (x < 5.0) {
    for (int i = 13; i-- > 0;) {
      num = num * x + kLanczosNum[i];
      den = den * x + kLanczosDen[i];
    }
  } else {
    for (int i = 0; i < 13; ++i) {
      num = num / x + kLanczosNum[i];
      den = den / x + kLanczosDen[i];
    }
  }
  return num / den;
}

ProcedureResult lgamma_positive(double x) {
  if (std::isnan(x) || std::isinf(x)) return PyValue::from_float(std::fabs(x));
  if (x <= 0.0) return PyError::unsupported("math.lgamma of a non-positive argument");
  if (x == 1.0 || x == 2.0) return PyValue::from_float(0.0);
  if (x < 1e-20) return PyValue::from_float(-zu::math_log(x));
  double r = zu::math_log(lanczos_sum(x)) - kLanczosG;
  r += (x - 0.5) * (zu::math_log(x + kLanczosG - 0.5) - 1.0);
  return PyValue::from_float(r);
}

}  // namespace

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
  if (name == "exp") {
    const double r = zu::math_exp(v);
    if (std::isinf(r) && std::isfinite(v)) return PyError::overflow();
    return PyValue::from_float(r);
  }
  if (name == "lgamma") return lgamma_positive(v);
  return PyError::unsupported("math." + std::string(name));
}

}  // namespace ts
