// The portable function library's deterministic scalar variants behind portable_math.h.
#include "runtime/portable_math.h"

#include <sleef.h>

#include <cmath>

#include "runtime/kernels.h"

namespace zu {

double sin_f64(double x) { return Sleef_cinz_sind1_u10purec(x); }
double cos_f64(double x) { return Sleef_cinz_cosd1_u10purec(x); }
double tan_f64(double x) { return Sleef_cinz_tand1_u10purec(x); }
double asin_f64(double x) { return Sleef_cinz_asind1_u10purec(x); }
double acos_f64(double x) { return Sleef_cinz_acosd1_u10purec(x); }
double atan_f64(double x) { return Sleef_cinz_atand1_u10purec(x); }
double atan2_f64(double y, double x) { return Sleef_cinz_atan2d1_u10purec(y, x); }
double erf_f64(double x) { return Sleef_cinz_erfd1_u10purec(x); }
double erfc_f64(double x) { return Sleef_cinz_erfcd1_u15purec(x); }

// The library's asinh and acosh overflow to infinity from |x| near 2^511.5 on, where the exact
// values are still below 710. There sqrt(x^2 + 1) and sqrt(x^2 - 1) equal |x| to far below one
// rounding, so both are log(2|x|).
namespace {

constexpr double kHugeHyperbolicArg = 0x1p500;

// log(2a) for a >= 2^500: with a = m 2^e exactly, (e + 1) ln2 + log m, where (e + 1) times the
// high part of ln2 (a multiple of 2^-43) is exact, so only the final sum rounds noticeably.
double log_of_twice(double a) {
  constexpr double kLn2Hi = 0x1.62e42fefa38p-1;
  constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
  if (std::isinf(a)) return a;
  Frexp f = frexp_f64(a);
  double k = f.exponent + 1;
  return k * kLn2Hi + (k * kLn2Lo + math_log(f.mantissa));
}

}  // namespace

double asinh_f64(double x) {
  if (std::fabs(x) >= kHugeHyperbolicArg) {
    double y = log_of_twice(std::fabs(x));
    return std::signbit(x) ? -y : y;
  }
  return Sleef_cinz_asinhd1_u10purec(x);
}

double acosh_f64(double x) {
  if (x >= kHugeHyperbolicArg) return log_of_twice(x);
  return Sleef_cinz_acoshd1_u10purec(x);
}

double atanh_f64(double x) { return Sleef_cinz_atanhd1_u10purec(x); }
double cbrt_f64(double x) { return Sleef_cinz_cbrtd1_u10purec(x); }
double trunc_f64(double x) { return Sleef_cinz_truncd1_purec(x); }

Frexp frexp_f64(double x) {
  Frexp out{};
  out.mantissa = std::frexp(x, &out.exponent);
  if (!std::isfinite(x)) out.exponent = 0;  // the C library leaves it unspecified
  return out;
}

}  // namespace zu
