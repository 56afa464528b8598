// Stand-ins for the float kernels, weak so that the kernel module's definitions replace them.
#include "runtime/kernels_interim.h"

#include <cmath>

namespace zu {

[[gnu::weak]] double math_exp(double x) { return std::exp(x); }
[[gnu::weak]] double math_log(double x) { return std::log(x); }
[[gnu::weak]] double math_pow(double x, double y) { return std::pow(x, y); }
[[gnu::weak]] double math_hypot(double u, double v, double, bool) { return std::hypot(u, v); }
[[gnu::weak]] double sin_f64(double x) { return std::sin(x); }
[[gnu::weak]] double cos_f64(double x) { return std::cos(x); }
[[gnu::weak]] double atan2_f64(double y, double x) { return std::atan2(y, x); }

}  // namespace zu
