// Elementary functions from the portable function library, which gives the same result on every
// machine: trigonometric and inverse trigonometric functions, the error functions, the inverse
// hyperbolic functions, the cube root, truncation and the binary mantissa and exponent.
//
// Plain doubles in and out; none fails (a domain error gives NaN). The library's deterministic
// scalar variants are used, within 1 ulp of the exact value (erfc within 1.5 ulp).
#pragma once

namespace zu {

double sin_f64(double x);
double cos_f64(double x);
double tan_f64(double x);
double asin_f64(double x);
double acos_f64(double x);
double atan_f64(double x);
double atan2_f64(double y, double x);
double erf_f64(double x);
double erfc_f64(double x);
double asinh_f64(double x);
double acosh_f64(double x);
double atanh_f64(double x);
double cbrt_f64(double x);
double trunc_f64(double x);  // exact

// x = mantissa * 2^exponent with 0.5 <= |mantissa| < 1; for 0, an infinity or NaN the
// mantissa is x and the exponent 0. Exact.
struct Frexp {
  double mantissa;
  int exponent;
};
Frexp frexp_f64(double x);

}  // namespace zu
