// The float kernels the operators call, declared here until the kernel module's own headers are
// in the tree (the signatures are the same; this header and its .cpp then go).
#pragma once

namespace zu {

double math_exp(double x);
double math_log(double x);
double math_pow(double x, double y);
double math_hypot(double u, double v, double max, bool any_nan);
double sin_f64(double x);
double cos_f64(double x);
double atan2_f64(double y, double x);

}  // namespace zu
