// The runtime's own double-precision kernels for exp, log, log2, pow, log10, log1p, expm1, sinh,
// cosh, tanh and the two-component norm: the same last bit on every machine.
//
// None of them fails: a domain error gives the quiet NaN and an overflow an infinity, for the
// callers to turn into their own errors.
#pragma once

namespace zu {

double math_exp(double x);
double math_log(double x);
double math_log2(double x);
double math_pow(double x, double y);
double log10_f64(double x);
double log1p_f64(double x);
double math_expm1(double x);
double math_sinh(double x);
double math_cosh(double x);
double math_tanh(double x);

// sqrt(u^2 + v^2) without overflow or underflow on the way, to within one rounding of the exact
// norm. u and v are the absolute values of the components, max the larger of those that are
// not NaN (0 if neither), any_nan whether either is NaN (an infinite component wins over a NaN).
double math_hypot(double u, double v, double max, bool any_nan);

}  // namespace zu
