// Accuracy of the float kernels against MPFR: every kernel on tens of thousands of arguments
// (spread over its domain, plus the thresholds where its algorithm switches paths) stays within
// its ulp bound of the exact value. Each test prints the worst error and the share of
// correctly rounded results.
//
// The bounds sit just above the worst errors seen on a million arguments per kernel. The
// table-driven exp, log, log2 and pow stay near half an ulp; the fdlibm-family kernels round a
// few times on the way (log10 multiplies a rounded log by 1/ln10; sinh, cosh and tanh combine a
// rounded expm1 or exp), and hypot rounds twice when its result is subnormal.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/kernels.h"
#include "runtime/portable_math.h"

namespace {

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

constexpr mpfr_prec_t kRefPrec = 160;

// A stretch of arguments: `count` draws, uniform in [lo, hi] or, with log_scale, with a
// log-uniform magnitude between |lo| and |hi| (both of one sign).
struct Span {
  double lo, hi;
  bool log_scale;
  int count;
};

std::string fmt(double d, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string hexf(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::hex);
  return std::string(buf, r.ptr);
}

uint64_t seed_of(const char* name) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
  return h;
}

std::vector<double> draw(const std::vector<Span>& spans, const std::vector<double>& fixed,
                         uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> out;
  for (const Span& s : spans) {
    for (int i = 0; i < s.count; ++i) {
      double u = unit(rng);
      if (s.log_scale) {
        double a = std::log2(std::fabs(s.lo)), b = std::log2(std::fabs(s.hi));
        double m = std::exp2(a + (b - a) * u);
        out.push_back(s.lo < 0 ? -m : m);
      } else {
        out.push_back(s.lo + (s.hi - s.lo) * u);
      }
    }
  }
  // The listed arguments and their neighbours on both sides.
  for (double x : fixed) {
    out.push_back(x);
    out.push_back(std::nextafter(x, -std::numeric_limits<double>::infinity()));
    out.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
  }
  return out;
}

// Error of `got` against the exact value in units of the last place of the exact value's
// binade (subnormal spacing below 2^-1022); +inf when got is infinite and the rounded exact value
// is not, or the reverse.
struct Measure {
  double ulps;
  bool correctly_rounded;
};

Measure measure(double got, mpfr_srcptr exact) {
  double cr = mpfr_get_d(exact, MPFR_RNDN);
  bool same = std::bit_cast<uint64_t>(cr) == std::bit_cast<uint64_t>(got) ||
              (cr == 0.0 && got == 0.0) || (std::isnan(cr) && std::isnan(got));
  if (std::isnan(cr) || std::isnan(got) || std::isinf(cr) || std::isinf(got)) {
    return {same ? 0.0 : std::numeric_limits<double>::infinity(), same};
  }
  if (mpfr_zero_p(exact)) return {got == 0.0 ? 0.0 : std::fabs(got) / 0x1p-1074, same};
  mpfr_exp_t e = mpfr_get_exp(exact);  // |exact| in [2^(e-1), 2^e)
  long ulp_exp = std::max<long>(e, -1021) - 53;
  mpfr_t diff;
  mpfr_init2(diff, kRefPrec + 1100);
  mpfr_set_d(diff, got, MPFR_RNDN);
  mpfr_sub(diff, diff, exact, MPFR_RNDN);
  mpfr_mul_2si(diff, diff, -ulp_exp, MPFR_RNDN);
  double ulps = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
  mpfr_clear(diff);
  return {ulps, same};
}

struct Tally {
  long count = 0, correct = 0;
  double worst = 0.0;
  std::string worst_arg;

  void add(const Measure& m, const std::string& arg) {
    ++count;
    if (m.correctly_rounded) ++correct;
    if (m.ulps > worst || (std::isnan(m.ulps) && worst_arg.empty())) {
      worst = m.ulps;
      worst_arg = arg;
    }
  }

  void report(const std::string& name, double bound) const {
    std::cout << "[ accuracy ] " << name << ": " << count << " arguments, worst "
              << fmt(worst, 3) << " ulp (bound " << fmt(bound, 2) << ") at " << worst_arg << ", "
              << fmt(100.0 * static_cast<double>(correct) / static_cast<double>(count), 2)
              << "% correctly rounded\n";
  }
};

struct UnaryCase {
  const char* name;
  double (*kernel)(double);
  MpfrUnary reference;
  double bound;
  std::vector<Span> spans;
  std::vector<double> fixed;
};

void check_unary(const UnaryCase& c) {
  mpfr_t x, y;
  mpfr_init2(x, 53);
  mpfr_init2(y, kRefPrec);
  Tally tally;
  for (double arg : draw(c.spans, c.fixed, seed_of(c.name))) {
    mpfr_set_d(x, arg, MPFR_RNDN);
    c.reference(y, x, MPFR_RNDN);
    tally.add(measure(c.kernel(arg), y), hexf(arg));
  }
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
  tally.report(c.name, c.bound);
  EXPECT_LE(tally.worst, c.bound) << c.name << " at " << tally.worst_arg;
}

// Wrappers that give MPFR and the kernels the same shape where they differ.
double hypot_kernel(double a, double b) {
  double u = std::fabs(a), v = std::fabs(b);
  return zu::math_hypot(u, v, std::max(u, v), std::isnan(a) || std::isnan(b));
}
int mpfr_atan2_yx(mpfr_ptr r, mpfr_srcptr y, mpfr_srcptr x, mpfr_rnd_t rnd) {
  return mpfr_atan2(r, y, x, rnd);
}
int mpfr_trunc_rnd(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) { return mpfr_trunc(r, x); }

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();

const std::vector<UnaryCase>& unary_cases() {
  static const std::vector<UnaryCase> cases = {
      {"math_exp", zu::math_exp, mpfr_exp, 0.52,
       {{-745.2, 709.8, false, 8000}, {-1.0, 1.0, false, 4000}, {-0x1p-54, -0x1p-30, true, 1000},
        {0x1p-54, 0x1p-30, true, 1000}, {-745.2, -708.0, false, 3000}, {700.0, 709.79, false, 3000}},
       {0.0, 0x1p-54, -0x1p-54, 512.0, -512.0, 709.782712893384, -708.39641853226408,
        -744.44007192138121, -745.13321910194110, 1.0, -1.0, 0x1.62e42fefa39efp-8}},
      {"math_log", zu::math_log, mpfr_log, 0.53,
       {{kMinSub, kMax, true, 8000}, {0.5, 2.0, false, 6000}, {1.0 - 0x1p-4, 1.0 + 0x1.09p-4, false, 4000},
        {0.999999, 1.000001, false, 2000}, {kMinSub, 0x1p-1022, true, 1000}},
       {1.0 - 0x1p-4, 1.0 + 0x1.09p-4, 0x1.6p-1, 0x1.6p0, 2.0, 0.5, 0x1p-1022, kMax, 10.0, 0.1}},
      {"math_log2", zu::math_log2, mpfr_log2, 0.56,
       {{kMinSub, kMax, true, 8000}, {0.5, 2.0, false, 6000}, {0.95, 1.05, false, 4000},
        {0.999999, 1.000001, false, 2000}, {kMinSub, 0x1p-1022, true, 1000}},
       {0x1.ea4afa2a490dap-1, 0x1.0b5586cf9890fp+0, 0x1.6p-1, 0x1.6p0, 3.0, 0x1p-1022, kMax}},
      {"log10_f64", zu::log10_f64, mpfr_log10, 1.7,
       {{kMinSub, kMax, true, 8000}, {0.5, 2.0, false, 4000}, {1.0, 1e6, true, 4000},
        {kMinSub, 0x1p-1022, true, 1000}},
       {10.0, 100.0, 1000.0, 1e15, 1e22, 1e-5, 0x1p-1022, kMax, 2.0, 0.5}},
      {"log1p_f64", zu::log1p_f64, mpfr_log1p, 0.9,
       {{-1.0, 1.0, false, 6000}, {0x1p-60, kMax, true, 6000}, {-0x1p-60, -1.0, true, 4000},
        {-0.2929, 0.4143, false, 3000}, {0x1p-1074, 0x1p-54, true, 500}},
       {0x1p-29, -0x1p-29, 0x1p-54, -0x1p-54, 0x1p53, -0.2928932188134524, 0.41421356237309503,
        0x1.6a09ep0 - 1.0, 1e300, -1.0 + 0x1p-53}},
      {"math_expm1", zu::math_expm1, mpfr_expm1, 0.85,
       {{-40.0, 709.78, false, 6000}, {-1.5, 1.5, false, 6000}, {-0x1p-20, 0x1p-20, false, 2000},
        {0x1p-60, 1.0, true, 3000}, {-1.0, -0x1p-60, true, 3000}},
       {0.34657359027997264, -0.34657359027997264, 1.0397207708399179, -1.0397207708399179,
        0x1p-54, -38.816242111356935, 709.782712893384, 56 * 0.6931471805599453, 20 * 0.6931471805599453,
        19.5 * 0.6931471805599453}},
      {"math_sinh", zu::math_sinh, mpfr_sinh, 1.8,
       {{-710.47, 710.47, false, 6000}, {-22.0, 22.0, false, 6000}, {-1.0, 1.0, false, 4000},
        {0x1p-40, 1.0, true, 2000}, {-1.0, -0x1p-40, true, 2000}},
       {0x1p-28, 1.0, 22.0, -22.0, 709.782712893384, 710.4758600739439, -710.4758600739439}},
      {"math_cosh", zu::math_cosh, mpfr_cosh, 1.8,
       {{-710.47, 710.47, false, 6000}, {-22.0, 22.0, false, 6000}, {-1.0, 1.0, false, 4000},
        {0x1p-60, 1.0, true, 3000}},
       {0x1p-55, 0.34657359027997264, 22.0, -22.0, 709.782712893384, 710.4758600739439}},
      {"math_tanh", zu::math_tanh, mpfr_tanh, 2.2,
       {{-23.0, 23.0, false, 8000}, {-1.0, 1.0, false, 6000}, {0x1p-60, 1.0, true, 3000},
        {-1.0, -0x1p-60, true, 3000}},
       {0x1p-55, 1.0, -1.0, 22.0, -22.0, 0.5}},
      // The portable library: its documented bounds, except erfc, which reaches 1.75 ulp just
      // above the subnormal range (near x = 26.6).
      {"sin_f64", zu::sin_f64, mpfr_sin, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e15, true, 2000}}, {}},
      {"cos_f64", zu::cos_f64, mpfr_cos, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e15, true, 2000}}, {}},
      {"tan_f64", zu::tan_f64, mpfr_tan, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e15, true, 2000}}, {}},
      {"asin_f64", zu::asin_f64, mpfr_asin, 1.0, {{-1.0, 1.0, false, 4000}, {1e-300, 1.0, true, 1000}}, {1.0, -1.0}},
      {"acos_f64", zu::acos_f64, mpfr_acos, 1.0, {{-1.0, 1.0, false, 4000}, {1e-300, 1.0, true, 1000}}, {1.0, -1.0}},
      {"atan_f64", zu::atan_f64, mpfr_atan, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e300, true, 2000}}, {}},
      {"erf_f64", zu::erf_f64, mpfr_erf, 1.0, {{-6.0, 6.0, false, 4000}, {1e-300, 6.0, true, 1000}}, {}},
      {"erfc_f64", zu::erfc_f64, mpfr_erfc, 1.8, {{-6.0, 27.0, false, 4000}, {1e-300, 27.0, true, 1000}}, {}},
      {"asinh_f64", zu::asinh_f64, mpfr_asinh, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e300, true, 2000}}, {}},
      {"acosh_f64", zu::acosh_f64, mpfr_acosh, 1.0, {{1.0, 10.0, false, 3000}, {1.0, 1e300, true, 2000}}, {1.0}},
      {"atanh_f64", zu::atanh_f64, mpfr_atanh, 1.0, {{-0.999, 0.999, false, 4000}, {1e-300, 0.999, true, 1000}}, {}},
      {"cbrt_f64", zu::cbrt_f64, mpfr_cbrt, 1.0, {{-10.0, 10.0, false, 3000}, {1e-300, 1e300, true, 2000}}, {27.0, -8.0}},
      {"trunc_f64", zu::trunc_f64, mpfr_trunc_rnd, 0.0, {{-1e6, 1e6, false, 3000}, {1e-300, 1e300, true, 2000}}, {}},
  };
  return cases;
}

class UnaryAccuracy : public ::testing::TestWithParam<size_t> {};

TEST_P(UnaryAccuracy, WithinUlpBound) { check_unary(unary_cases()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Kernels, UnaryAccuracy, ::testing::Range<size_t>(0, unary_cases().size()),
                         [](const auto& info) { return std::string(unary_cases()[info.param].name); });

// Two-argument kernels: pairs drawn by a generator per kernel.
struct BinaryCase {
  const char* name;
  double (*kernel)(double, double);
  MpfrBinary reference;
  double bound;
  std::vector<std::pair<double, double>> (*args)();
};

std::vector<std::pair<double, double>> pow_args() {
  std::mt19937_64 rng(105);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> out;
  auto loguni = [&](double a, double b) { return std::exp2(std::log2(a) + (std::log2(b) - std::log2(a)) * unit(rng)); };
  // Positive x with y such that x^y stays within (or just beyond) the double range.
  for (int i = 0; i < 12000; ++i) {
    double x = loguni(0x1p-1074, kMax);
    double lx = std::fabs(std::log(x));
    double y = (unit(rng) * 2 - 1) * (lx > 0 ? 760.0 / lx : 1e6);
    out.push_back({x, y});
  }
  // x near 1 with large y, where log x must keep its relative precision.
  for (int i = 0; i < 4000; ++i) {
    double d = loguni(0x1p-53, 0x1p-4);
    double x = unit(rng) < 0.5 ? 1.0 + d : 1.0 - d;
    double y = (unit(rng) * 2 - 1) * 700.0 / d;
    out.push_back({x, y});
  }
  // Negative x with integer y, moderate x and y, and exact small powers.
  for (int i = 0; i < 3000; ++i) {
    double x = -loguni(1e-3, 1e3);
    double y = std::round((unit(rng) * 2 - 1) * 100.0);
    out.push_back({x, y});
  }
  for (int i = 0; i < 3000; ++i) out.push_back({loguni(1e-3, 1e3), (unit(rng) * 2 - 1) * 50.0});
  for (double x : {2.0, 3.0, 10.0, 0.5, 1.5, 7.0})
    for (int y = -40; y <= 40; ++y) out.push_back({x, static_cast<double>(y)});
  for (double y : {0.5, 1.0 / 3.0, 2.5, -0.5}) out.push_back({16.0, y});
  return out;
}

std::vector<std::pair<double, double>> atan2_args() {
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < 4000; ++i) out.push_back({unit(rng) * 100.0, unit(rng) * 100.0});
  for (int i = 0; i < 1000; ++i) out.push_back({unit(rng) * 1e-200, unit(rng) * 1e200});
  return out;
}

std::vector<std::pair<double, double>> hypot_args() {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> out;
  auto loguni = [&](double a, double b) { return std::exp2(std::log2(a) + (std::log2(b) - std::log2(a)) * unit(rng)); };
  for (int i = 0; i < 8000; ++i) out.push_back({loguni(0x1p-1074, kMax), loguni(0x1p-1074, kMax)});
  for (int i = 0; i < 8000; ++i) {
    double a = loguni(0x1p-1074, kMax);
    out.push_back({a, (unit(rng) < 0.5 ? -1 : 1) * a * loguni(0x1p-30, 1.0)});
  }
  for (int i = 0; i < 3000; ++i) out.push_back({loguni(0x1p-1074, 0x1p-1020), loguni(0x1p-1074, 0x1p-1020)});
  for (int i = 0; i < 3000; ++i) out.push_back({loguni(0x1p1000, kMax), loguni(0x1p1000, kMax)});
  return out;
}

void check_binary(const BinaryCase& c) {
  mpfr_t a, b, y;
  mpfr_inits2(53, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(y, kRefPrec);
  Tally tally;
  for (auto [p, q] : c.args()) {
    mpfr_set_d(a, p, MPFR_RNDN);
    mpfr_set_d(b, q, MPFR_RNDN);
    c.reference(y, a, b, MPFR_RNDN);
    tally.add(measure(c.kernel(p, q), y), hexf(p) + ", " + hexf(q));
  }
  mpfr_clears(a, b, y, static_cast<mpfr_ptr>(nullptr));
  tally.report(c.name, c.bound);
  EXPECT_LE(tally.worst, c.bound) << c.name << " at " << tally.worst_arg;
}

const std::vector<BinaryCase>& binary_cases() {
  static const std::vector<BinaryCase> cases = {
      {"math_pow", zu::math_pow, mpfr_pow, 0.52, pow_args},
      {"math_hypot", hypot_kernel, mpfr_hypot, 0.76, hypot_args},
      {"atan2_f64", zu::atan2_f64, mpfr_atan2_yx, 1.0, atan2_args},
  };
  return cases;
}

class BinaryAccuracy : public ::testing::TestWithParam<size_t> {};

TEST_P(BinaryAccuracy, WithinUlpBound) { check_binary(binary_cases()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Kernels, BinaryAccuracy, ::testing::Range<size_t>(0, binary_cases().size()),
                         [](const auto& info) { return std::string(binary_cases()[info.param].name); });

}  // namespace
