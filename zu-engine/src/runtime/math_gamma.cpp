// The gamma function and its logarithm by the Lanczos approximation, with sin(pi x) for the
// reflection formula.
//
// Method: C. Lanczos, "A precision approximation of the gamma function", SIAM J. Numer. Anal.
// B 1 (1964), in the rational form of Godfrey's coefficients with g = 6.0246800407767296 and
// 13 terms: Gamma(x) = L(x) * y^(x - 0.5) / e^y with y = x + g - 0.5 and L the Lanczos sum.
// The small correction z compensates the rounding of y so that e^y and y^(x - 0.5) see the
// exact x + g - 0.5 to first order. Negative arguments use the reflection formula
// Gamma(-a) = -pi / (a * sin(pi a) * Gamma(a)).
#include <array>
#include <cmath>
#include <cstddef>

#include "runtime/kernels.h"
#include "runtime/math.h"
#include "runtime/portable_math.h"

namespace zu {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kLanczosG = 6.024680040776729583740234375;
constexpr double kLanczosGMinusHalf = 5.52468004077673;
static_assert(kLanczosG - 0.5 == kLanczosGMinusHalf, "g - 0.5 is exact");

constexpr std::size_t kLanczosTerms = 13;
constexpr double kLanczosNum[kLanczosTerms] = {
    23531376880.41076,   42919803642.6491,    35711959237.35567,  17921034426.03721,
    6039542586.352028,   1439720407.3117216,  248874557.86205417, 31426415.585400194,
    2876370.6289353725,  186056.26539522348,  8071.672002365816,  210.82427775157936,
    2.5066282746310002};
// The coefficients of g(g+1)...(g+11) with g the variable: 0, 11!, ..., 1.
constexpr double kLanczosDen[kLanczosTerms] = {
    0.0,        39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0,  357423.0,   32670.0,     1925.0,      66.0,        1.0};
static_assert(kLanczosDen[1] == 39916800.0 && kLanczosDen[12] == 1.0, "11! and the leading 1");

// (n - 1)! for n = 1 to 23: every product up to 22! is exact in a double.
constexpr std::size_t kFactorials = 23;
constexpr std::array<double, kFactorials> factorial_table() {
  std::array<double, kFactorials> t{};
  t[0] = 1.0;
  for (std::size_t i = 1; i < kFactorials; ++i) t[i] = t[i - 1] * static_cast<double>(i);
  return t;
}
constexpr std::array<double, kFactorials> kGammaIntegral = factorial_table();
static_assert(kGammaIntegral[22] == 1124000727777607680000.0, "22! is exact");

bool is_integral(double x) { return x == std::trunc(x); }

}  // namespace

double lanczos_sum(double x) {
  double num = 0.0;
  double den = 0.0;
  if (x < 5.0) {
    for (std::size_t i = kLanczosTerms; i-- > 0;) {
      num = num * x + kLanczosNum[i];
      den = den * x + kLanczosDen[i];
    }
  } else {
    // In 1/x: the same ratio with numerator and denominator divided by x^12.
    for (std::size_t i = 0; i < kLanczosTerms; ++i) {
      num = num / x + kLanczosNum[i];
      den = den / x + kLanczosDen[i];
    }
  }
  return num / den;
}

double sinpi(double x) {
  // fmod and the subtractions are exact, so the argument handed to sin or cos is pi times an
  // exact value in [-0.25, 0.25], where both are accurate.
  const double y = std::fmod(std::fabs(x), 2.0);
  double r = 0.0;
  switch (static_cast<int>(std::round(2.0 * y))) {
    case 0: r = sin_f64(kPi * y); break;
    case 1: r = cos_f64(kPi * (y - 0.5)); break;
    case 2: r = sin_f64(kPi * (1.0 - y)); break;
    case 3: r = -cos_f64(kPi * (y - 1.5)); break;
    default: r = sin_f64(kPi * (y - 2.0)); break;  // 4
  }
  return std::copysign(1.0, x) * r;
}

MathOutcome math_gamma(double x) {
  if (!std::isfinite(x)) {
    if (std::isnan(x) || x > 0) return {x, MathFault::None};
    return {0.0, MathFault::Domain};
  }
  if (x == 0.0) return {0.0, MathFault::Domain};
  if (is_integral(x)) {
    if (x < 0.0) return {0.0, MathFault::Domain};
    if (x <= static_cast<double>(kFactorials)) {
      return {kGammaIntegral[static_cast<std::size_t>(x) - 1], MathFault::None};
    }
  }
  const double a = std::fabs(x);
  if (a < 1e-20) {
    // Gamma(x) = 1/x - Euler's constant + O(x): the constant is below half an ulp of 1/x.
    const double r = 1.0 / x;
    return {r, std::isinf(r) ? MathFault::Range : MathFault::None};
  }
  if (a > 200.0) {
    if (x > 0.0) return {0.0, MathFault::Range};
    // Underflows to a zero whose sign alternates between the negative integers.
    return {0.0 / sinpi(x), MathFault::None};
  }

  const double y = a + kLanczosGMinusHalf;
  // z: the rounding error of y, scaled to the first-order correction of the result.
  double z = a > kLanczosGMinusHalf ? (y - a) - kLanczosGMinusHalf
                                    : (y - kLanczosGMinusHalf) - a;
  z = z * kLanczosG / y;

  double r = 0.0;
  if (x < 0.0) {
    r = -kPi / sinpi(a) / a * math_exp(y) / lanczos_sum(a);
    r -= z * r;
    if (a < 140.0) {
      r /= math_pow(y, a - 0.5);
    } else {
      // y^(a - 0.5) alone would overflow before the division brings it back.
      const double s = math_pow(y, a / 2.0 - 0.25);
      r = r / s / s;
    }
  } else {
    r = lanczos_sum(a) / math_exp(y);
    r += z * r;
    if (a < 140.0) {
      r *= math_pow(y, a - 0.5);
    } else {
      const double s = math_pow(y, a / 2.0 - 0.25);
      r = r * s * s;
    }
  }
  return {r, std::isinf(r) ? MathFault::Range : MathFault::None};
}

MathOutcome math_lgamma(double x) {
  if (!std::isfinite(x)) {
    return {std::isnan(x) ? x : std::fabs(x), MathFault::None};
  }
  if (is_integral(x) && x <= 2.0) {
    // The poles, and the exact zeros at 1 and 2.
    if (x <= 0.0) return {0.0, MathFault::Domain};
    return {0.0, MathFault::None};
  }
  const double a = std::fabs(x);
  if (a < 1e-20) return {-math_log(a), MathFault::None};

  // log Gamma(a) = log L(a) - g + (a - 0.5) * (log(a + g - 0.5) - 1), the e^-y factor split
  // into its a and g parts so that nothing overflows.
  double r = math_log(lanczos_sum(a)) - kLanczosG;
  r += (a - 0.5) * (math_log(a + kLanczosG - 0.5) - 1.0);
  if (x < 0.0) {
    // Reflection: log|Gamma(-a)| = log pi - log|sin(pi a)| - log a - log Gamma(a).
    r = kLogPi - math_log(std::fabs(sinpi(a))) - math_log(a) - r;
  }
  return {r, std::isinf(r) ? MathFault::Range : MathFault::None};
}

}  // namespace zu
