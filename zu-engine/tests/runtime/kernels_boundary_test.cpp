// The special values and thresholds of the float kernels, which callers test for (infinite and
// NaN results become their errors), hold exactly: bit for bit, the sign of zero included.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/kernels.h"
#include "runtime/portable_math.h"

namespace {

// Infinity, the largest finite double and the smallest subnormal (2^-1074), used both as arguments
// and as expected results.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();
// A quiet NaN; as a Case's want it accepts any NaN result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// A NaN with the sign set and a payload, to see that no payload leaks where the result is fixed.
const double kOddNaN = std::bit_cast<double>(0xfff8000000000123ull);

// One check: a label for the failure message, the value the kernel returned (computed when the
// case list is built) and the expected value.
struct Case {
  const char* expr;
  double got;
  double want;  // NaN: any NaN
};

// Prints a double's exact bits in hex float form without a 0x prefix, so 3.0 shows as 1.8p+1; 64
// characters cover any double.
std::string hexf(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::hex);
  return std::string(buf, r.ptr);
}

void expect_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Bit comparison keeps +0 and -0 apart, which == treats as equal. A NaN want matches any NaN
    // regardless of sign or payload; DomainErrorsGiveThePlainQuietNaN checks those bits on its
    // own.
    bool ok = std::isnan(c.want) ? std::isnan(c.got)
                                 : std::bit_cast<uint64_t>(c.got) == std::bit_cast<uint64_t>(c.want);
    EXPECT_TRUE(ok) << c.expr << " gave " << hexf(c.got) << ", want " << hexf(c.want);
  }
}

// The adjacent doubles above and below, for probing one step past a threshold such as
// up(709.782712893384), the first argument at which exp overflows.
double up(double x) { return std::nextafter(x, kInf); }
double down(double x) { return std::nextafter(x, -kInf); }

TEST(KernelBoundaries, Exp) {
  // Arguments within 2^-55 of zero must give exactly 1. 709.782712893384 is the largest argument
  // with a finite result, and -745.1332191019411 the smallest that still gives the smallest
  // subnormal; one step beyond each gives inf and +0 respectively.
  expect_all({
      {"exp(0)", zu::math_exp(0.0), 1.0},
      {"exp(-0)", zu::math_exp(-0.0), 1.0},
      {"exp(2^-55)", zu::math_exp(0x1p-55), 1.0},
      {"exp(-2^-55)", zu::math_exp(-0x1p-55), 1.0},
      {"exp(-inf)", zu::math_exp(-kInf), 0.0},
      {"exp(inf)", zu::math_exp(kInf), kInf},
      {"exp(nan)", zu::math_exp(kNaN), kNaN},
      {"exp(1024)", zu::math_exp(1024.0), kInf},
      {"exp(-1024)", zu::math_exp(-1024.0), 0.0},
      {"exp(-1e300)", zu::math_exp(-1e300), 0.0},
      {"exp(709.782712893384)", zu::math_exp(709.782712893384), 0x1.fffffffffff2ap+1023},
      {"exp(up(709.782712893384))", zu::math_exp(up(709.782712893384)), kInf},
      {"exp(710)", zu::math_exp(710.0), kInf},
      {"exp(-740)", zu::math_exp(-740.0), 0x0.0000000000055p-1022},
      {"exp(-745.1332191019411)", zu::math_exp(-745.1332191019411), kMinSub},
      {"exp(down(-745.1332191019411))", zu::math_exp(down(-745.1332191019411)), 0.0},
      {"exp(-746)", zu::math_exp(-746.0), 0.0},
      {"exp(1)", zu::math_exp(1.0), 0x1.5bf0a8b145769p+1},
  });
}

TEST(KernelBoundaries, LogAndLog2) {
  // log of zero of either sign is -inf, and any negative argument, -inf included, is NaN. log2 of
  // the powers of two listed, subnormal ones such as 2^-1030 and 2^-1074 included, must be the
  // integer exponent exactly.
  expect_all({
      {"log(1)", zu::math_log(1.0), 0.0},
      {"log(0)", zu::math_log(0.0), -kInf},
      {"log(-0)", zu::math_log(-0.0), -kInf},
      {"log(inf)", zu::math_log(kInf), kInf},
      {"log(-1)", zu::math_log(-1.0), kNaN},
      {"log(-inf)", zu::math_log(-kInf), kNaN},
      {"log(min subnormal)", zu::math_log(kMinSub), -0x1.74385446d71c3p+9},
      {"log(e)", zu::math_log(0x1.5bf0a8b145769p+1), 1.0},
      {"log2(1)", zu::math_log2(1.0), 0.0},
      {"log2(0)", zu::math_log2(0.0), -kInf},
      {"log2(-0)", zu::math_log2(-0.0), -kInf},
      {"log2(inf)", zu::math_log2(kInf), kInf},
      {"log2(-2)", zu::math_log2(-2.0), kNaN},
      {"log2(8)", zu::math_log2(8.0), 3.0},
      {"log2(0.25)", zu::math_log2(0.25), -2.0},
      {"log2(2^1023)", zu::math_log2(0x1p1023), 1023.0},
      {"log2(min subnormal)", zu::math_log2(kMinSub), -1074.0},
      {"log2(2^-1030)", zu::math_log2(0x1p-1030), -1030.0},
  });
}

// Domain errors give the quiet NaN with the sign clear and no payload, whatever the processor's
// default NaN; where a NaN argument passes through, it stays a NaN.
TEST(KernelBoundaries, DomainErrorsGiveThePlainQuietNaN) {
  // The positive quiet NaN with an empty payload. Every row must match these bits exactly, so a
  // NaN argument carrying a sign and payload, such as kOddNaN, comes back as this plain NaN too.
  constexpr uint64_t kPlain = 0x7ff8000000000000ull;
  struct Row {
    const char* expr;
    double got;
  };
  // Rows carry no expected value since all of them share kPlain.
  const Row rows[] = {
      {"log(-1)", zu::math_log(-1.0)},           {"log(odd nan)", zu::math_log(kOddNaN)},
      {"log(-inf)", zu::math_log(-kInf)},        {"log2(-1)", zu::math_log2(-1.0)},
      {"log2(odd nan)", zu::math_log2(kOddNaN)}, {"log10(-5)", zu::log10_f64(-5.0)},
      {"log1p(-2)", zu::log1p_f64(-2.0)},        {"pow(-8, 1/3)", zu::math_pow(-8.0, 1.0 / 3.0)},
      {"pow(odd nan, 2)", zu::math_pow(kOddNaN, 2.0)},
      {"pow(2, odd nan)", zu::math_pow(2.0, kOddNaN)},
      {"hypot(nan, 1)", zu::math_hypot(kNaN, 1.0, 1.0, true)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(std::bit_cast<uint64_t>(r.got), kPlain) << r.expr << " gave " << hexf(r.got);
}

TEST(KernelBoundaries, Log10AndLog1p) {
  // log10 of the powers of ten shown, up to 1e22 and down to 1e-300, must come out as the integer
  // exactly. log1p keeps -0 and returns tiny arguments unchanged; at 2^-40 the series' second term
  // already shows, giving x - x²/2 = 2^-40 - 2^-81.
  expect_all({
      {"log10(0)", zu::log10_f64(0.0), -kInf},
      {"log10(-0)", zu::log10_f64(-0.0), -kInf},
      {"log10(-5)", zu::log10_f64(-5.0), kNaN},
      {"log10(inf)", zu::log10_f64(kInf), kInf},
      {"log10(nan)", zu::log10_f64(kNaN), kNaN},
      {"log10(1)", zu::log10_f64(1.0), 0.0},
      {"log10(1000)", zu::log10_f64(1000.0), 3.0},
      {"log10(1e22)", zu::log10_f64(1e22), 22.0},
      {"log10(1e-300)", zu::log10_f64(1e-300), -300.0},
      {"log10(min subnormal)", zu::log10_f64(kMinSub), -0x1.434e6420f4374p+8},
      {"log1p(-1)", zu::log1p_f64(-1.0), -kInf},
      {"log1p(-2)", zu::log1p_f64(-2.0), kNaN},
      {"log1p(-inf)", zu::log1p_f64(-kInf), kNaN},
      {"log1p(inf)", zu::log1p_f64(kInf), kInf},
      {"log1p(nan)", zu::log1p_f64(kNaN), kNaN},
      {"log1p(-0)", zu::log1p_f64(-0.0), -0.0},
      {"log1p(2^-60)", zu::log1p_f64(0x1p-60), 0x1p-60},
      {"log1p(2^-40)", zu::log1p_f64(0x1p-40), 0x1p-40 - 0x1p-81},
      {"log1p(max)", zu::log1p_f64(kMax), 0x1.62e42fefa39efp+9},
  });
}

TEST(KernelBoundaries, Expm1) {
  // expm1 saturates at exactly -1 from -56 ln2 (about -38.816) downward, through -40 to -inf. It
  // keeps the sign of -0 and shares exp's overflow threshold and last finite result.
  expect_all({
      {"expm1(0)", zu::math_expm1(0.0), 0.0},
      {"expm1(-0)", zu::math_expm1(-0.0), -0.0},
      {"expm1(2^-60)", zu::math_expm1(0x1p-60), 0x1p-60},
      {"expm1(-40)", zu::math_expm1(-40.0), -1.0},
      {"expm1(-56 ln2)", zu::math_expm1(-38.816242111356935), -1.0},
      {"expm1(-inf)", zu::math_expm1(-kInf), -1.0},
      {"expm1(inf)", zu::math_expm1(kInf), kInf},
      {"expm1(nan)", zu::math_expm1(kNaN), kNaN},
      {"expm1(709.782712893384)", zu::math_expm1(709.782712893384), 0x1.fffffffffff2ap+1023},
      {"expm1(up(709.782712893384))", zu::math_expm1(up(709.782712893384)), kInf},
      {"expm1(710)", zu::math_expm1(710.0), kInf},
  });
}

TEST(KernelBoundaries, SinhCoshTanh) {
  // The last finite argument is near ln(2·max), about 709.78 + 0.69, since sinh and cosh are close
  // to e^x/2 there. At that size e^-x is far below one ulp, so both functions give the same
  // result.
  constexpr double kLast = 710.4758600739439;  // the largest argument with a finite result
  // tanh already rounds to exactly ±1 at 22 and returns tiny arguments, 2^-56 included, unchanged.
  // sinh keeps the sign of ±inf and ±711 as an odd function, while cosh gives +inf for both as an
  // even one.
  expect_all({
      {"sinh(nan)", zu::math_sinh(kNaN), kNaN},
      {"sinh(inf)", zu::math_sinh(kInf), kInf},
      {"sinh(-inf)", zu::math_sinh(-kInf), -kInf},
      {"sinh(-0)", zu::math_sinh(-0.0), -0.0},
      {"sinh(2^-30)", zu::math_sinh(0x1p-30), 0x1p-30},
      {"sinh(711)", zu::math_sinh(711.0), kInf},
      {"sinh(-711)", zu::math_sinh(-711.0), -kInf},
      {"sinh(last)", zu::math_sinh(kLast), 0x1.ffffffffffd3bp+1023},
      {"sinh(-last)", zu::math_sinh(-kLast), -0x1.ffffffffffd3bp+1023},
      {"sinh(up(last))", zu::math_sinh(up(kLast)), kInf},
      {"cosh(nan)", zu::math_cosh(kNaN), kNaN},
      {"cosh(inf)", zu::math_cosh(kInf), kInf},
      {"cosh(-inf)", zu::math_cosh(-kInf), kInf},
      {"cosh(0)", zu::math_cosh(0.0), 1.0},
      {"cosh(2^-56)", zu::math_cosh(0x1p-56), 1.0},
      {"cosh(711)", zu::math_cosh(711.0), kInf},
      {"cosh(-711)", zu::math_cosh(-711.0), kInf},
      {"cosh(last)", zu::math_cosh(kLast), 0x1.ffffffffffd3bp+1023},
      {"cosh(up(last))", zu::math_cosh(up(kLast)), kInf},
      {"tanh(0)", zu::math_tanh(0.0), 0.0},
      {"tanh(-0)", zu::math_tanh(-0.0), -0.0},
      {"tanh(2^-56)", zu::math_tanh(0x1p-56), 0x1p-56},
      {"tanh(22)", zu::math_tanh(22.0), 1.0},
      {"tanh(30)", zu::math_tanh(30.0), 1.0},
      {"tanh(-30)", zu::math_tanh(-30.0), -1.0},
      {"tanh(inf)", zu::math_tanh(kInf), 1.0},
      {"tanh(-inf)", zu::math_tanh(-kInf), -1.0},
      {"tanh(nan)", zu::math_tanh(kNaN), kNaN},
  });
}

TEST(KernelBoundaries, PowSpecialOperands) {
  // y = ±0 gives 1 even for a NaN x, and x = 1 gives 1 even for a NaN or infinite y, as does x =
  // -1 with infinite y. Otherwise an infinite y gives 0 or inf according to whether |x| is below
  // or above 1. Zero and infinite bases keep their sign only for odd integer y, so pow(-0, -3) is
  // -inf while pow(-0, -2) and pow(-0, -0.5) are +inf.
  expect_all({
      {"pow(nan, 0)", zu::math_pow(kNaN, 0.0), 1.0},
      {"pow(nan, -0)", zu::math_pow(kNaN, -0.0), 1.0},
      {"pow(1, nan)", zu::math_pow(1.0, kNaN), 1.0},
      {"pow(1, -inf)", zu::math_pow(1.0, -kInf), 1.0},
      {"pow(nan, 1)", zu::math_pow(kNaN, 1.0), kNaN},
      {"pow(2, nan)", zu::math_pow(2.0, kNaN), kNaN},
      {"pow(-1, inf)", zu::math_pow(-1.0, kInf), 1.0},
      {"pow(-1, -inf)", zu::math_pow(-1.0, -kInf), 1.0},
      {"pow(0.5, inf)", zu::math_pow(0.5, kInf), 0.0},
      {"pow(-0.5, inf)", zu::math_pow(-0.5, kInf), 0.0},
      {"pow(2, inf)", zu::math_pow(2.0, kInf), kInf},
      {"pow(-2, inf)", zu::math_pow(-2.0, kInf), kInf},
      {"pow(0.5, -inf)", zu::math_pow(0.5, -kInf), kInf},
      {"pow(2, -inf)", zu::math_pow(2.0, -kInf), 0.0},
      {"pow(0, -1)", zu::math_pow(0.0, -1.0), kInf},
      {"pow(-0, -3)", zu::math_pow(-0.0, -3.0), -kInf},
      {"pow(-0, -2)", zu::math_pow(-0.0, -2.0), kInf},
      {"pow(-0, -0.5)", zu::math_pow(-0.0, -0.5), kInf},
      {"pow(-0, 3)", zu::math_pow(-0.0, 3.0), -0.0},
      {"pow(-0, 2)", zu::math_pow(-0.0, 2.0), 0.0},
      {"pow(-0, 0.5)", zu::math_pow(-0.0, 0.5), 0.0},
      {"pow(0, 3)", zu::math_pow(0.0, 3.0), 0.0},
      {"pow(inf, -1)", zu::math_pow(kInf, -1.0), 0.0},
      {"pow(inf, 0.5)", zu::math_pow(kInf, 0.5), kInf},
      {"pow(-inf, 3)", zu::math_pow(-kInf, 3.0), -kInf},
      {"pow(-inf, 2)", zu::math_pow(-kInf, 2.0), kInf},
      {"pow(-inf, -3)", zu::math_pow(-kInf, -3.0), -0.0},
      {"pow(-inf, -2)", zu::math_pow(-kInf, -2.0), 0.0},
  });
}

TEST(KernelBoundaries, PowFiniteOperands) {
  // A negative base needs an integer y, so 1/3 gives NaN, and the sign follows y's parity: 2^52+1
  // is odd, so pow(-1, 2^52+1) gives -1. Past the range, results saturate to signed infinities and
  // zeros; (-10)^-331 is -0 because 331 is odd. 10^-323, about twice the smallest subnormal, gives
  // 2^-1073.
  expect_all({
      {"pow(-8, 1/3)", zu::math_pow(-8.0, 1.0 / 3.0), kNaN},
      {"pow(-2, 3)", zu::math_pow(-2.0, 3.0), -8.0},
      {"pow(-2, 2)", zu::math_pow(-2.0, 2.0), 4.0},
      {"pow(-2, -3)", zu::math_pow(-2.0, -3.0), -0.125},
      {"pow(-1, 2^52 + 1)", zu::math_pow(-1.0, 0x1.0000000000001p52), -1.0},
      {"pow(2, 10)", zu::math_pow(2.0, 10.0), 1024.0},
      {"pow(10, 15)", zu::math_pow(10.0, 15.0), 1e15},
      {"pow(16, 0.5)", zu::math_pow(16.0, 0.5), 4.0},
      {"pow(16, -0.25)", zu::math_pow(16.0, -0.25), 0.5},
      // |y| below 2^-65: 1 within rounding; beyond 2^63: overflow or underflow.
      {"pow(2, 2^-70)", zu::math_pow(2.0, 0x1p-70), 1.0},
      {"pow(0.5, -2^-70)", zu::math_pow(0.5, -0x1p-70), 1.0},
      {"pow(2, 2^64)", zu::math_pow(2.0, 0x1p64), kInf},
      {"pow(2, -2^64)", zu::math_pow(2.0, -0x1p64), 0.0},
      {"pow(0.5, 2^64)", zu::math_pow(0.5, 0x1p64), 0.0},
      {"pow(-1.5, 2^64)", zu::math_pow(-1.5, 0x1p64), kInf},
      {"pow(1 + 2^-52, 2^64)", zu::math_pow(1.0 + 0x1p-52, 0x1p64), kInf},
      // Beyond the double range: signed infinities and zeros, subnormals rounded once.
      {"pow(10, 309)", zu::math_pow(10.0, 309.0), kInf},
      {"pow(-10, 309)", zu::math_pow(-10.0, 309.0), -kInf},
      {"pow(10, -330)", zu::math_pow(10.0, -330.0), 0.0},
      {"pow(-10, -331)", zu::math_pow(-10.0, -331.0), -0.0},
      {"pow(2, 1023)", zu::math_pow(2.0, 1023.0), 0x1p1023},
      {"pow(2, 1024)", zu::math_pow(2.0, 1024.0), kInf},
      {"pow(2, -1074)", zu::math_pow(2.0, -1074.0), kMinSub},
      {"pow(2, -1075)", zu::math_pow(2.0, -1075.0), 0.0},
      {"pow(-2, -1075)", zu::math_pow(-2.0, -1075.0), -0.0},
      {"pow(-2, -1073)", zu::math_pow(-2.0, -1073.0), -0x1p-1073},
      {"pow(-0.5, 1071)", zu::math_pow(-0.5, 1071.0), -0x1p-1071},
      {"pow(10, -323)", zu::math_pow(10.0, -323.0), 0x0.0000000000002p-1022},
      {"pow(min subnormal, 0.5)", zu::math_pow(kMinSub, 0.5), 0x1p-537},
      // x near 1 with a large y keeps log x to its full relative precision.
      {"pow(1 - 2^-53, 2^53)", zu::math_pow(1.0 - 0x1p-53, 0x1p53), 0x1.78b56362cef37p-2},
      {"pow(1 + 2^-52, 2^52)", zu::math_pow(1.0 + 0x1p-52, 0x1p52), 0x1.5bf0a8b145769p+1},
  });
}

// math_hypot takes both magnitudes, the larger of them and a flag for a NaN component. The lambda
// finds the larger with > comparisons, which a NaN always fails, so a NaN component never becomes
// max, and hypot(nan, -inf) passes max = inf.
TEST(KernelBoundaries, Hypot) {
  // The caller's side: the larger magnitude among the components that are not NaN.
  auto hypot = [](double a, double b) {
    double u = std::fabs(a), v = std::fabs(b);
    // Starting at 0.0, max stays 0.0 when both components are zero or NaN.
    double max = 0.0;
    for (double c : {u, v})
      if (c > max) max = c;
    return zu::math_hypot(u, v, max, std::isnan(a) || std::isnan(b));
  };
  // An infinite component gives inf even beside a NaN, and a NaN without one gives NaN. Squaring
  // 3·2^-1074 in double would underflow to 0, yet the result must be exactly 5·2^-1074. hypot(max,
  // max) must overflow while hypot(max, 1) stays max.
  expect_all({
      {"hypot(3, 4)", hypot(3.0, 4.0), 5.0},
      {"hypot(-5, 12)", hypot(-5.0, 12.0), 13.0},
      {"hypot(inf, nan)", hypot(kInf, kNaN), kInf},
      {"hypot(nan, -inf)", hypot(kNaN, -kInf), kInf},
      {"hypot(nan, 1)", hypot(kNaN, 1.0), kNaN},
      {"hypot(0, -0)", hypot(0.0, -0.0), 0.0},
      {"hypot(3 min, 4 min)", hypot(3 * kMinSub, 4 * kMinSub), 5 * kMinSub},
      {"hypot(min, 0)", hypot(kMinSub, 0.0), kMinSub},
      {"hypot(3 2^-1030, 4 2^-1030)", hypot(0x3p-1030, 0x4p-1030), 0x5p-1030},
      {"hypot(max, max)", hypot(kMax, kMax), kInf},
      {"hypot(max, 1)", hypot(kMax, 1.0), kMax},
      {"hypot(3e300, 4e300)", hypot(3e300, 4e300), 5e300},
      {"hypot(1, 2^-30)", hypot(1.0, 0x1p-30), 1.0},
  });
}

// The portable library's functions, including where it is mended: its asinh and acosh would
// overflow from |x| near 2^511.5 on.
TEST(KernelBoundaries, PortableLibrary) {
  // asinh(-max) and acosh(1e300) must be finite, exercising the mended large-argument path. atan2
  // with a zero y and a negative x gives π carrying the zero's sign, and trunc(-0.5) must give -0.
  expect_all({
      {"asinh(1e200)", zu::asinh_f64(1e200), 0x1.cd35cd6cad20fp+8},
      {"asinh(-max)", zu::asinh_f64(-kMax), -0x1.633ce8fb9f87ep+9},
      {"asinh(-inf)", zu::asinh_f64(-kInf), -kInf},
      {"asinh(-0)", zu::asinh_f64(-0.0), -0.0},
      {"acosh(1e300)", zu::acosh_f64(1e300), 0x1.59bbfd8b83e44p+9},
      {"acosh(inf)", zu::acosh_f64(kInf), kInf},
      {"acosh(1)", zu::acosh_f64(1.0), 0.0},
      {"acosh(0.5)", zu::acosh_f64(0.5), kNaN},
      {"atanh(1)", zu::atanh_f64(1.0), kInf},
      {"asin(2)", zu::asin_f64(2.0), kNaN},
      {"atan2(0, -1)", zu::atan2_f64(0.0, -1.0), 0x1.921fb54442d18p+1},
      {"atan2(-0, -1)", zu::atan2_f64(-0.0, -1.0), -0x1.921fb54442d18p+1},
      {"erf(inf)", zu::erf_f64(kInf), 1.0},
      {"erfc(-inf)", zu::erfc_f64(-kInf), 2.0},
      {"cbrt(-27)", zu::cbrt_f64(-27.0), -3.0},
      {"trunc(-2.5)", zu::trunc_f64(-2.5), -2.0},
      {"trunc(-0.5)", zu::trunc_f64(-0.5), -0.0},
      {"trunc(1e300)", zu::trunc_f64(1e300), 1e300},
  });
}

// frexp splits x into a mantissa whose magnitude lies in [0.5, 1) and an exponent, with x =
// mantissa·2^exponent. For example, -3 = -0.75·2^2 and the smallest subnormal 2^-1074 =
// 0.5·2^-1073; zeros and infinities come back unchanged with exponent 0.
TEST(KernelBoundaries, Frexp) {
  struct Row {
    double x, mantissa;
    int exponent;
  };
  const Row rows[] = {
      {8.0, 0.5, 4},      {-3.0, -0.75, 2}, {1.0, 0.5, 1},         {-0.0, -0.0, 0},
      {kMinSub, 0.5, -1073}, {kMax, 0x1.fffffffffffffp-1, 1024}, {kInf, kInf, 0}, {-kInf, -kInf, 0},
  };
  for (const Row& r : rows) {
    zu::Frexp f = zu::frexp_f64(r.x);
    // Bits are compared so that -0.0 must keep its sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(f.mantissa), std::bit_cast<uint64_t>(r.mantissa)) << hexf(r.x);
    EXPECT_EQ(f.exponent, r.exponent) << hexf(r.x);
  }
  // NaN is checked on its own because its mantissa only has to be a NaN, not match particular
  // bits.
  zu::Frexp n = zu::frexp_f64(kNaN);
  EXPECT_TRUE(std::isnan(n.mantissa));
  EXPECT_EQ(n.exponent, 0);
}

}  // namespace
