// The runtime's own elementary-function kernels, written so that every machine gives the same
// last bit: plain double operations in a fixed order, std::fma where the algorithm wants a fused
// multiply-add (one rounding by definition, so a hardware or a software fma agree), and no
// other library calls than the correctly rounded fma and sqrt and the exact fabs, frexp, ldexp.
//
// exp, log, log2 and pow are table-driven (Tang, "Table-driven implementation of the exponential
// function", ACM TOMS 1989, in the variants of Szabolcs Nagy's exp/log/pow with 2^(i/N) and
// (1/c, log c) tables); log10, log1p, expm1, sinh, cosh and tanh follow the fdlibm algorithms;
// hypot is the compensated two-component vector norm. The tables and polynomial coefficients are
// derived with MPFR by tools/kernel-tables/gen_kernel_tables.cpp into kernel_tables.inc.
#include "runtime/kernels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace zu {
namespace {

struct LogEntry {
  double invc;
  double logc;
};

struct PowLogEntry {
  double invc;
  double logc;
  double logctail;
};

#include "runtime/kernel_tables.inc"

constexpr int kExpN = 1 << kExpTableBits;
static_assert(std::size(kExpTable) == 2 * kExpN);
static_assert(std::size(kLogTable) == 1 << kLogTableBits);
static_assert(std::size(kLog2Table) == 1 << kLog2TableBits);
static_assert(std::size(kPowLogTable) == 1 << kPowLogTableBits);

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint64_t kSignBit = 0x8000000000000000ull;

constexpr uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }
constexpr double from_bits(uint64_t u) { return std::bit_cast<double>(u); }
// Sign and exponent: the top 12 bits.
constexpr uint32_t top12(double x) { return static_cast<uint32_t>(bits(x) >> 52); }

// What a domain error gives: the quiet NaN with the sign clear and no payload, whatever the
// processor's own default NaN is.
constexpr double domain_nan() { return from_bits(0x7ff8000000000000ull); }

// ---------------------------------------------------------------------------------------------
// exp

// 2^(k/N) scaled by e^r - 1 + tail where the exponent of 2^(k/N) left the double range: k > 0
// is scaled down by 2^1009 and back; k < 0 is rounded at the precision it will have as a
// subnormal before the final scaling, so that the result is rounded only once.
double exp_rescaled(double tmp, uint64_t sbits, uint64_t ki) {
  if ((ki & 0x80000000) == 0) {
    sbits -= 1009ull << 52;
    double scale = from_bits(sbits);
    return 0x1p1009 * (scale + scale * tmp);
  }
  sbits += 1022ull << 52;
  double scale = from_bits(sbits);
  double y = scale + scale * tmp;
  if (std::fabs(y) < 1.0) {
    double one = y < 0.0 ? -1.0 : 1.0;
    double lo = scale - y + scale * tmp;
    double hi = one + y;
    lo = one - hi + y + lo;
    y = (hi + lo) - one;
    if (y == 0.0) y = from_bits(sbits & kSignBit);  // keep the sign of a zero
  }
  return 0x1p-1022 * y;
}

// e^(x + xtail), negated when sign_bias carries the sign bit, for 2^-54 <= |x| < 1024 (callers
// handle the rest). x = k ln2/N + r with |r| <= ln2/2N, e^x = 2^(k/N) e^r, and
// 2^(k/N) = scale (1 + tail) from the table.
double exp_body(double x, double xtail, uint64_t sign_bias) {
  constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer kept in the low bits
  uint32_t abstop = top12(x) & 0x7ff;
  double z = kExpInvLn2N * x;
  double kd = z + kShift;
  uint64_t ki = bits(kd);
  kd -= kShift;
  double r = x + kd * kExpNegLn2HiN + kd * kExpNegLn2LoN;
  r += xtail;
  uint64_t idx = 2 * (ki % kExpN);
  uint64_t top = (ki + sign_bias) << (52 - kExpTableBits);
  double tail = from_bits(kExpTable[idx]);
  uint64_t sbits = kExpTable[idx + 1] + top;  // its exponent wraps for |k/N| > 1022: exp_rescaled
  const double* c = kExpPoly;
  double r2 = r * r;
  double tmp = tail + r + r2 * (c[0] + r * c[1]) + r2 * r2 * (c[2] + r * c[3]);
  if (abstop >= top12(512.0)) return exp_rescaled(tmp, sbits, ki);
  double scale = from_bits(sbits);
  return scale + scale * tmp;
}

// ---------------------------------------------------------------------------------------------
// log, log2 and the log step of pow

// x = 2^k z with z in [off, 2 off) (off given by its pattern); the top `table_bits` bits of z's
// pattern above off pick the table entry.
struct LogSplit {
  int index;
  double k;
  double z;
};

LogSplit split_log_argument(uint64_t ix, uint64_t off, int table_bits) {
  uint64_t tmp = ix - off;
  LogSplit s;
  s.index = static_cast<int>((tmp >> (52 - table_bits)) % (1u << table_bits));
  s.k = static_cast<double>(static_cast<int64_t>(tmp) >> 52);
  s.z = from_bits(ix - (tmp & (0xfffull << 52)));
  return s;
}

// The arguments of log and log2 off the positive normal range: for 0, negative numbers,
// infinities and NaN the result is stored in `out`; a subnormal x becomes the pattern of x 2^52
// with 52 taken off its exponent field (which wraps below zero), from which split_log_argument
// reads the right k all the same.
bool log_special_case(double x, uint64_t& ix, double& out) {
  uint32_t top = static_cast<uint32_t>(ix >> 48);
  if (top - 0x0010 < 0x7ff0 - 0x0010) return false;
  if (ix * 2 == 0) {
    out = -kInf;
  } else if (ix == bits(kInf)) {
    out = x;
  } else if ((top & 0x8000) || (top & 0x7ff0) == 0x7ff0) {
    out = domain_nan();
  } else {
    ix = bits(x * 0x1p52) - (52ull << 52);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// pow

// log x for the bit pattern ix of a positive normal x, as hi (returned) + tail with a relative
// error near 2^-68: x = 2^k z, log x = k ln2 + log c + log1p(z/c - 1) with z/c - 1 exact.
double pow_log(uint64_t ix, double& tail) {
  LogSplit s = split_log_argument(ix, kPowLogOff, kPowLogTableBits);
  double z = s.z, kd = s.k;
  const PowLogEntry& e = kPowLogTable[s.index];

  double r = std::fma(z, e.invc, -1.0);  // exact: invc has 8 significant bits, |r| < 2^-7
  double t1 = kd * kLogLn2Hi + e.logc;   // exact: both multiples of 2^-43, |t1| < 2^10
  double t2 = t1 + r;
  double lo1 = kd * kLogLn2Lo + e.logctail;
  double lo2 = t1 - t2 + r;
  // log1p(r) = r - r^2/2 + r^3 p(r), with ar = -r/2.
  double ar = -0.5 * r;
  double ar2 = r * ar;
  double ar3 = r * ar2;
  double hi = t2 + ar2;
  double lo3 = std::fma(ar, r, -ar2);
  double lo4 = t2 - hi + ar2;
  const double* a = kPowLogPoly;
  double p = ar3 * (a[0] + r * a[1] + ar2 * (a[2] + r * a[3] + ar2 * (a[4] + r * a[5])));
  double lo = lo1 + lo2 + lo3 + lo4 + p;
  double y = hi + lo;
  tail = hi - y + lo;
  return y;
}

// e^(x + xtail) with the sign of sign_bias, any finite x.
double pow_exp(double x, double xtail, uint64_t sign_bias) {
  uint32_t abstop = top12(x) & 0x7ff;
  if (abstop < top12(0x1p-54)) return sign_bias ? -1.0 : 1.0;
  if (abstop >= top12(1024.0)) {
    bool tiny = (bits(x) >> 63) != 0;
    if (sign_bias) return tiny ? -0.0 : -kInf;
    return tiny ? 0.0 : kInf;
  }
  return exp_body(x, xtail, sign_bias);
}

enum class IntKind { NotInteger, Odd, Even };

// Whether the finite, nonzero double with pattern iy is an integer, and of which parity.
IntKind classify_integer(uint64_t iy) {
  int e = static_cast<int>((iy >> 52) & 0x7ff);
  if (e < 0x3ff) return IntKind::NotInteger;
  if (e > 0x3ff + 52) return IntKind::Even;
  uint64_t unit = 1ull << (0x3ff + 52 - e);
  if (iy & (unit - 1)) return IntKind::NotInteger;
  return (iy & unit) ? IntKind::Odd : IntKind::Even;
}

// Zero, infinity or NaN, from the pattern.
constexpr bool zero_inf_nan(uint64_t i) { return 2 * i - 1 >= 2 * bits(kInf) - 1; }

// ---------------------------------------------------------------------------------------------
// fdlibm-family helpers

constexpr int32_t high_word(double x) { return static_cast<int32_t>(bits(x) >> 32); }

constexpr double with_high_word(double x, int32_t hi) {
  return from_bits((static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32) |
                   (bits(x) & 0xffffffffull));
}

constexpr double pow2(int k) { return from_bits(static_cast<uint64_t>(0x3ff + k) << 52); }

}  // namespace

double math_exp(double x) {
  uint32_t abstop = top12(x) & 0x7ff;
  if (abstop < top12(0x1p-54)) return 1.0 + x;
  if (abstop >= top12(1024.0)) {
    if (bits(x) == bits(-kInf)) return 0.0;
    if (abstop >= top12(kInf)) return 1.0 + x;  // +inf, NaN
    return (bits(x) >> 63) ? 0.0 : kInf;
  }
  return exp_body(x, 0.0, 0);
}

double math_log(double x) {
  uint64_t ix = bits(x);
  constexpr uint64_t kNearLo = bits(1.0 - 0x1p-4);
  constexpr uint64_t kNearHi = bits(1.0 + 0x1.09p-4);
  if (ix - kNearLo < kNearHi - kNearLo) {
    // Near 1 the table's log c would cancel against log1p(r): one polynomial in r = x - 1
    // (exact), with r - r^2/2 carried as a double-double.
    if (ix == bits(1.0)) return 0.0;
    double r = x - 1.0;
    double r2 = r * r;
    double r3 = r * r2;
    const double* b = kLogPolyNear1;
    double y = r3 * (b[0] + r * b[1] + r2 * b[2] +
                     r3 * (b[3] + r * b[4] + r2 * b[5] + r3 * (b[6] + r * b[7] + r2 * b[8] + r3 * b[9])));
    double w = -0.5 * r2;
    double hi = r + w;
    double lo = r - hi + w;
    lo += -0.5 * std::fma(r, r, -r2);
    y += lo;
    y += hi;
    return y;
  }
  double special;
  if (log_special_case(x, ix, special)) return special;
  // x = 2^k z with z in [0x1.6p-1, 0x1.6p0).
  LogSplit s = split_log_argument(ix, kLogOff, kLogTableBits);
  double z = s.z, kd = s.k;
  const LogEntry& e = kLogTable[s.index];

  double r = std::fma(z, e.invc, -1.0);
  double w = kd * kLogLn2Hi + e.logc;  // exact
  double hi = w + r;
  double lo = w - hi + r + kd * kLogLn2Lo;
  double r2 = r * r;
  const double* a = kLogPoly;
  return lo + r2 * -0.5 + r * r2 * (a[0] + r * a[1] + r2 * (a[2] + r * a[3])) + hi;
}

double math_log2(double x) {
  uint64_t ix = bits(x);
  constexpr uint64_t kNearLo = bits(kLog2Near1Lo);
  constexpr uint64_t kNearHi = bits(kLog2Near1Hi);
  if (ix - kNearLo < kNearHi - kNearLo) {
    // |log2 x| < 1/16: r/ln2 as a double-double plus one polynomial in r = x - 1 (exact).
    if (ix == bits(1.0)) return 0.0;
    double r = x - 1.0;
    double hi = r * kLog2InvLn2Hi;
    double lo = r * kLog2InvLn2Lo + std::fma(r, kLog2InvLn2Hi, -hi);
    double r2 = r * r;
    double r4 = r2 * r2;
    const double* b = kLog2PolyNear1;
    double p = r2 * (b[0] + r * b[1]);
    double y = hi + p;
    lo += hi - y + p;
    lo += r4 * (b[2] + r * b[3] + r2 * (b[4] + r * b[5]) +
                r4 * (b[6] + r * b[7] + r2 * (b[8] + r * b[9])));
    y += lo;
    return y;
  }
  double special;
  if (log_special_case(x, ix, special)) return special;
  LogSplit s = split_log_argument(ix, kLogOff, kLog2TableBits);
  double z = s.z, kd = s.k;
  const LogEntry& e = kLog2Table[s.index];

  double r = std::fma(z, e.invc, -1.0);
  double t1 = r * kLog2InvLn2Hi;
  double t2 = r * kLog2InvLn2Lo + std::fma(r, kLog2InvLn2Hi, -t1);
  double t3 = kd + e.logc;  // exact: logc is a multiple of 2^-42
  double hi = t3 + t1;
  double lo = t3 - hi + t1 + t2;
  double r2 = r * r;
  double r4 = r2 * r2;
  const double* a = kLog2Poly;
  double p = a[0] + r * a[1] + r2 * (a[2] + r * a[3]) + r4 * (a[4] + r * a[5]);
  return lo + r2 * p + hi;
}

double math_pow(double x, double y) {
  uint64_t sign_bias = 0;
  uint64_t ix = bits(x);
  uint64_t iy = bits(y);
  uint32_t topx = top12(x);
  uint32_t topy = top12(y);
  // |y| below 2^-65 gives 1 within rounding and beyond 2^63 an infinity or 0 for any x != 1.
  constexpr uint32_t kTinyY = 0x3be, kHugeY = 0x43e;
  if (topx - 0x001 >= 0x7ff - 0x001 || (topy & 0x7ff) - kTinyY >= kHugeY - kTinyY) {
    // x negative, subnormal, zero, infinite or NaN; or y tiny, huge, zero, infinite or NaN.
    if (zero_inf_nan(iy)) {
      if (2 * iy == 0) return 1.0;
      if (ix == bits(1.0)) return 1.0;
      if (2 * ix > 2 * bits(kInf) || 2 * iy > 2 * bits(kInf)) return domain_nan();
      if (2 * ix == 2 * bits(1.0)) return 1.0;
      if ((2 * ix < 2 * bits(1.0)) == !(iy >> 63)) return 0.0;  // |x| < 1, +inf or |x| > 1, -inf
      return kInf;
    }
    if (zero_inf_nan(ix)) {
      if (2 * ix > 2 * bits(kInf)) return domain_nan();
      double x2 = x * x;
      if ((ix >> 63) && classify_integer(iy) == IntKind::Odd) x2 = -x2;
      return (iy >> 63) ? 1.0 / x2 : x2;
    }
    if (ix >> 63) {
      IntKind yint = classify_integer(iy);
      if (yint == IntKind::NotInteger) return domain_nan();
      if (yint == IntKind::Odd) sign_bias = 0x800ull << kExpTableBits;  // lands on the sign bit
      ix &= ~kSignBit;
      topx &= 0x7ff;
    }
    if ((topy & 0x7ff) - kTinyY >= kHugeY - kTinyY) {
      // y is an even integer here if x was negative.
      if (ix == bits(1.0)) return 1.0;
      if ((topy & 0x7ff) < kTinyY) return ix > bits(1.0) ? 1.0 + y : 1.0 - y;
      return (ix > bits(1.0)) == (topy < 0x800) ? kInf : 0.0;
    }
    if (topx == 0) {
      ix = bits(x * 0x1p52);  // subnormal: normalise, the exponent corrected below
      ix &= ~kSignBit;
      ix -= 52ull << 52;
    }
  }
  double lo;
  double hi = pow_log(ix, lo);
  double ehi = y * hi;
  double elo = y * lo + std::fma(y, hi, -ehi);
  return pow_exp(ehi, elo, sign_bias);
}

double log10_f64(double x) {
  int32_t hx = high_word(x);
  int k = 0;
  if (hx < 0x00100000) {  // below 2^-1022, or negative
    if ((bits(x) & ~kSignBit) == 0) return -kInf;
    if (hx < 0) return domain_nan();
    k -= 54;
    x *= 0x1p54;
    hx = high_word(x);
  }
  if (hx >= 0x7ff00000) return x + x;  // +inf, NaN
  k += (hx >> 20) - 1023;
  // x = 2^k m with m in [1, 2), or in [0.5, 1) with k + 1 when k < 0 so that k ln2 and ln m
  // do not nearly cancel.
  int i = k < 0 ? 1 : 0;
  hx = (hx & 0x000fffff) | ((0x3ff - i) << 20);
  double y = static_cast<double>(k + i);
  double m = with_high_word(x, hx);
  double z = y * kLog10Of2Lo + kInvLn10 * math_log(m);
  return z + y * kLog10Of2Hi;
}

double log1p_f64(double x) {
  int32_t hx = high_word(x);
  int32_t ax = hx & 0x7fffffff;
  int k = 1;
  double f = 0.0, c = 0.0;
  int32_t hu = 0;
  if (hx < 0x3fda827a) {  // 1 + x < sqrt2
    if (ax >= 0x3ff00000) {  // x <= -1
      if (x == -1.0) return -kInf;
      return domain_nan();
    }
    if (ax < 0x3e200000) {  // |x| < 2^-29
      if (ax < 0x3c900000) return x;  // |x| < 2^-54
      return x - x * x * 0.5;
    }
    if (hx > 0 || hx <= static_cast<int32_t>(0xbfd2bec4u)) {  // sqrt2/2 <= 1 + x < sqrt2
      k = 0;
      f = x;
      hu = 1;
    }
  }
  if (hx >= 0x7ff00000) return x + x;  // +inf, NaN
  if (k != 0) {
    double u;
    if (hx < 0x43400000) {  // x < 2^53: 1 + x rounds; c is its rounding error relative to u
      u = 1.0 + x;
      hu = high_word(u);
      k = (hu >> 20) - 1023;
      c = (k > 0) ? 1.0 - (u - x) : x - (u - 1.0);
      c /= u;
    } else {
      u = x;
      hu = high_word(u);
      k = (hu >> 20) - 1023;
      c = 0.0;
    }
    hu &= 0x000fffff;
    // u = 2^k (1 + f) with 1 + f in [sqrt2/2, sqrt2).
    if (hu < 0x6a09e) {
      u = with_high_word(u, hu | 0x3ff00000);
    } else {
      k += 1;
      u = with_high_word(u, hu | 0x3fe00000);
      hu = (0x00100000 - hu) >> 2;
    }
    f = u - 1.0;
  }
  double hfsq = 0.5 * f * f;
  double dk = static_cast<double>(k);
  if (hu == 0) {  // |f| < 2^-20
    if (f == 0.0) {
      if (k == 0) return 0.0;
      c += dk * kLn2Lo42;
      return dk * kLn2Hi42 + c;
    }
    double r = hfsq * (1.0 - 0.66666666666666666 * f);
    if (k == 0) return f - r;
    return dk * kLn2Hi42 - ((r - (dk * kLn2Lo42 + c)) - f);
  }
  // log(1 + f) = 2s + s R(s^2) with s = f/(2 + f), written as f - (hfsq - s (hfsq + R)).
  double s = f / (2.0 + f);
  double z = s * s;
  const double* lp = kLog1pLp;
  double r = z * (lp[0] + z * (lp[1] + z * (lp[2] + z * (lp[3] + z * (lp[4] + z * (lp[5] + z * lp[6]))))));
  if (k == 0) return f - (hfsq - s * (hfsq + r));
  return dk * kLn2Hi42 - ((hfsq - (s * (hfsq + r) + (dk * kLn2Lo42 + c))) - f);
}

double math_expm1(double x) {
  bool negative = std::signbit(x);
  double ax = std::fabs(x);
  if (std::isnan(x)) return x + x;
  if (x > kExpMaxArg) return kInf;
  if (x <= kExpm1MinusOneArg) return -1.0;  // also -inf

  // x = k ln2 + r with |r| <= ln2/2, r carried as x - c after the reduction.
  int k = 0;
  double c = 0.0;
  if (ax > kHalfLn2) {
    double hi, lo;
    if (ax < kThreeHalvesLn2) {
      k = negative ? -1 : 1;
      hi = negative ? x + kLn2 : x - kLn2;  // exact
      lo = negative ? -kLn2LoFull : kLn2LoFull;
    } else {
      k = static_cast<int>(kInvLn2 * x + (negative ? -0.5 : 0.5));
      double t = k;
      hi = std::fma(-t, kLn2, x);  // exact: a multiple of 2^-53 below ln2 in magnitude
      lo = t * kLn2LoFull;
    }
    x = hi - lo;
    c = (hi - x) - lo;
  } else if (ax < 0x1p-54) {
    return x;
  }

  // expm1(r) through the rational form r (e^r + 1)/(e^r - 1) = 2 + r^2/6 R1(r^2).
  const double* q = kExpm1Q;
  double hfx = 0.5 * x;
  double hxs = x * hfx;
  double r1 = 1.0 + hxs * (q[0] + hxs * (q[1] + hxs * (q[2] + hxs * (q[3] + hxs * q[4]))));
  double t = 3.0 - r1 * hfx;
  double e = hxs * ((r1 - t) / (6.0 - x * t));
  if (k == 0) return x - (x * e - hxs);
  e = x * (e - c) - c;
  e -= hxs;
  // e^x - 1 = 2^k (1 + x - e) - 1, arranged per k to avoid cancellation.
  if (k == -1) return 0.5 * (x - e) - 0.5;
  if (k == 1) {
    if (x < -0.25) return -2.0 * (e - (x + 0.5));
    return 1.0 + 2.0 * (x - e);
  }
  if (k <= -2 || k > 56) {
    double y = 1.0 - (e - x);
    if (k == 1024) return y * 2.0 * 0x1p1023 - 1.0;
    return y * pow2(k) - 1.0;
  }
  if (k < 20) {
    double one_minus = 1.0 - pow2(-k);  // exact
    return (one_minus - (e - x)) * pow2(k);
  }
  double y = x - (e + pow2(-k));
  y += 1.0;
  return y * pow2(k);
}

double math_sinh(double x) {
  double ax = std::fabs(x);
  if (!(ax < kInf)) return x + x;  // inf, NaN
  double h = std::signbit(x) ? -0.5 : 0.5;
  if (ax < 22.0) {
    if (ax < 0x1p-28) return x;
    double t = math_expm1(ax);
    if (ax < 1.0) return h * (2.0 * t - t * t / (t + 1.0));
    return h * (t + t / (t + 1.0));
  }
  if (ax <= kExpMaxArg) return h * math_exp(ax);
  if (ax <= kSinhMaxArg) {
    double w = math_exp(0.5 * ax);  // e^|x| would overflow; its halves do not
    double t = h * w;
    return t * w;
  }
  return std::signbit(x) ? -kInf : kInf;
}

double math_cosh(double x) {
  if (std::isnan(x)) return x + x;
  double ax = std::fabs(x);
  if (ax < kHalfLn2) {
    if (ax < 0x1p-55) return 1.0;
    double t = math_expm1(ax);
    double w = 1.0 + t;
    return 1.0 + (t * t) / (w + w);
  }
  if (ax < 22.0) {
    double e = math_exp(ax);
    return (e + 1.0 / e) / 2.0;
  }
  if (ax <= kExpMaxArg) return 0.5 * math_exp(ax);
  if (ax <= kSinhMaxArg) {
    double w = math_exp(0.5 * ax);
    double t = 0.5 * w;
    return t * w;
  }
  return kInf;
}

double math_tanh(double x) {
  if (std::isnan(x)) return x + x;
  double ax = std::fabs(x);
  double z;
  if (ax < 22.0) {
    if (ax < 0x1p-55) return x * (1.0 + x);  // keeps the sign of a zero
    if (ax >= 1.0) {
      double t = math_expm1(2.0 * ax);
      z = 1.0 - 2.0 / (t + 2.0);
    } else {
      double t = math_expm1(-2.0 * ax);
      z = -t / (t + 2.0);
    }
  } else {
    z = 1.0;  // also for the infinities
  }
  return std::signbit(x) ? -z : z;
}

double math_hypot(double u, double v, double max, bool any_nan) {
  if (std::isinf(max)) return max;
  if (any_nan) return domain_nan();
  if (max == 0.0) return max;
  int max_e;
  std::frexp(max, &max_e);
  if (max_e < -1023) {
    // 2^-max_e would overflow: lift subnormal components into the normal range first.
    constexpr double kMinNormal = 0x1p-1022;
    return kMinNormal * math_hypot(u / kMinNormal, v / kMinNormal, max / kMinNormal, false);
  }
  // Scale by 2^-max_e (exact) so that both components lie below 1, form the squares exactly
  // as double-doubles and add them to a running sum that starts at 1.0 (so every addition is a
  // Fast2Sum), keeping the low parts apart.
  double scale = std::ldexp(1.0, -max_e);
  double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
  for (double comp : {u, v}) {
    double x = comp * scale;
    double sq = x * x;
    double sq_lo = std::fma(x, x, -sq);
    double sum = csum + sq;
    frac2 += (csum - sum) + sq;
    csum = sum;
    frac1 += sq_lo;
  }
  double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
  // One Newton correction: the residual sum - h^2, computed the same exact way.
  double sq = -h * h;
  double sq_lo = std::fma(-h, h, -sq);
  double sum = csum + sq;
  frac2 += (csum - sum) + sq;
  csum = sum;
  frac1 += sq_lo;
  double residual = csum - 1.0 + (frac1 + frac2);
  h += residual / (2.0 * h);
  return h / scale;
}

}  // namespace zu
