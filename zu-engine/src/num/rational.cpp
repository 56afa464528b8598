// Rational: reduced fractions of Integers, their arithmetic and the exact double conversions.
#include "num/rational.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "base/fatal.h"
#include "num/integer_gmp.h"
#include "num/round_double.h"

namespace zu {

namespace {

// A zero x ends the process through fatal instead of returning an error, so callers of reciprocal
// and rem test for zero first.
void require_nonzero(const Rational& x) {
  if (x.is_zero()) fatal("rational division by zero");
}

}  // namespace

Rational::Rational() : num_(0), den_(1) {}

Rational::Rational(Integer n) : num_(std::move(n)), den_(1) {}

// Takes num and den as given, unreduced. The unused int only tells this overload apart from the
// public ones, so every caller must pass a pair already in lowest terms with den > 0.
Rational::Rational(Integer num, Integer den, int) : num_(std::move(num)), den_(std::move(den)) {}

Rational Rational::from_integers(Integer num, Integer den) {
  if (den.is_zero()) fatal("rational with a zero denominator");
  // With den non-zero the gcd is at least 1. Dividing by it and then moving a negative sign up
  // keeps the invariant: (4, -6) gives g = 2, then 2/-3, then -2/3, and (0, 7) gives g = 7 and so
  // 0/1.
  Integer g = integer_gcd(num, den);
  if (g.cmp_i64(1) != 0) {
    mpz_divexact(mpz_of(num), mpz_of(num), mpz_of(g));
    mpz_divexact(mpz_of(den), mpz_of(den), mpz_of(g));
  }
  if (den.is_negative()) {
    mpz_neg(mpz_of(num), mpz_of(num));
    mpz_neg(mpz_of(den), mpz_of(den));
  }
  return Rational(std::move(num), std::move(den), 0);
}

// Splits the IEEE bits into x = mant * 2^exp: a subnormal has no hidden bit and exponent -1074, a
// normal one adds bit 52. For 0.75, biased is 1022, mant is 3 * 2^51 and exp is -53; its 51
// trailing zeros leave 3/4.
std::optional<Rational> Rational::from_double(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
  int exp = -1074;  // x = mant * 2^exp
  if (biased != 0) {
    mant |= std::uint64_t{1} << 52;
    exp = biased - 1075;
  }
  // Only +0.0 and -0.0 reach this, and both give 0/1.
  if (mant == 0) return Rational();
  // An odd mantissa over a power of two is already in lowest terms.
  const int tz = std::countr_zero(mant);
  mant >>= tz;
  exp += tz;
  Integer num(mant);
  if (bits >> 63) num = -num;
  if (exp >= 0) return Rational(integer_shl_magnitude(num, exp), Integer(1), 0);
  return Rational(std::move(num), integer_shl_magnitude(Integer(1), -exp), 0);
}

bool Rational::is_integer() const noexcept { return den_.cmp_i64(1) == 0; }

bool Rational::is_one() const noexcept { return is_integer() && num_.cmp_i64(1) == 0; }

// The quotient of the magnitudes is scaled by 2^s so that it carries 55 or 56 bits; its
// remainder is the sticky information below them, which makes the rounding exact.
std::optional<double> Rational::to_double() const noexcept {
  if (is_zero()) return 0.0;
  const bool negative = sign() < 0;
  const auto na = static_cast<std::int64_t>(num_.bit_length());
  const auto nb = static_cast<std::int64_t>(den_.bit_length());
  const std::int64_t e = na - nb;  // 2^(e-1) < |x| < 2^(e+1)
  // e of 1026 or more puts |x| above 2^1025; e of -1101 or less puts it under 2^-1100, far below
  // half the least subnormal.
  if (e > 1025) return std::nullopt;
  if (e < -1100) return negative ? -0.0 : 0.0;
  // For 1/3: na = 1, nb = 2, e = -1 and s = 56, so q = floor(2^56 / 3) has 55 bits, the remainder
  // 1 sets sticky, and q * 2^-56 is rounded.
  const std::int64_t s = 55 - e;
  mpz_t a, b, q, r;
  mpz_inits(a, b, q, r, nullptr);
  mpz_abs(a, mpz_of(num_));
  mpz_set(b, mpz_of(den_));
  if (s >= 0) mpz_mul_2exp(a, a, static_cast<mp_bitcnt_t>(s));
  else mpz_mul_2exp(b, b, static_cast<mp_bitcnt_t>(-s));
  mpz_tdiv_qr(q, r, a, b);
  const std::uint64_t qv = mpz_getlimbn(q, 0);
  const bool sticky = mpz_sgn(r) != 0;
  mpz_clears(a, b, q, r, nullptr);
  return round_scaled_to_double(qv, sticky, -s, negative);
}

std::string Rational::to_string() const {
  if (is_integer()) return num_.to_string();
  return num_.to_string() + "/" + den_.to_string();
}

Rational rational_from_ints(std::int64_t n, std::uint64_t d) {
  return Rational::from_integers(Integer(n), Integer(d));
}

Rational rational_clone(const Rational& x) { return x; }

Rational rational_add(const Rational& a, const Rational& b) {
  // The numerators add over the shared denominator but may share a factor with it: 1/4 + 1/4 gives
  // 2/4, stored as 1/2.
  if (a.den() == b.den()) return Rational::from_integers(a.num() + b.num(), a.den());
  return Rational::from_integers(a.num() * b.den() + b.num() * a.den(), a.den() * b.den());
}

Rational rational_sub(const Rational& a, const Rational& b) {
  return rational_add(a, rational_neg(b));
}

void rational_mul(Rational& x, const Rational& y) {
  x = Rational::from_integers(x.num() * y.num(), x.den() * y.den());
}

Rational rational_div(const Rational& a, const Rational& b) {
  Rational r = rational_reciprocal(b);
  rational_mul(r, a);
  return r;
}

Rational rational_neg(const Rational& x) {
  return Rational::from_integers(-x.num(), x.den());
}

Rational rational_abs(const Rational& x) {
  return x.sign() < 0 ? rational_neg(x) : x;
}

Rational rational_reciprocal(const Rational& x) {
  require_nonzero(x);
  // The swap can put the sign below, which from_integers moves back: -2/3 gives 3/-2, then -3/2.
  return Rational::from_integers(x.den(), x.num());
}

Rational rational_rem(const Rational& x, const Rational& m) {
  require_nonzero(m);
  // For 7/2 and 1: x/m is 7/2, trunc gives 3, and 7/2 - 3 leaves 1/2.
  Rational t = rational_trunc(rational_div(x, m));
  rational_mul(t, m);
  return rational_sub(x, t);
}

Rational rational_ipow(const Rational& x, std::uint64_t k) {
  // Powers of coprime integers stay coprime, and the denominator's power stays positive.
  return Rational(integer_ipow(x.num(), k), integer_ipow(x.den(), k), 0);
}

std::strong_ordering rational_cmp(const Rational& a, const Rational& b) noexcept {
  // Denominators are positive, so cross-multiplying keeps the order, and differing signs decide
  // without products: 1/3 against 2/5 compares 5 with 6.
  if (a.den() == b.den()) return integer_cmp(a.num(), b.num());
  if (a.sign() != b.sign()) return a.sign() <=> b.sign();
  return integer_cmp(a.num() * b.den(), b.num() * a.den());
}

Rational rational_trunc(const Rational& x) {
  return Rational(integer_div_rem(x.num(), x.den()).quot);
}

Integer rational_floor(const Rational& x) { return integer_floor_div(x.num(), x.den()); }

Integer rational_ceil(const Rational& x) {
  // For -7/2, floor(7/2) is 3, giving -3; for 7/2, floor(-7/2) is -4, giving 4.
  return -integer_floor_div(-x.num(), x.den());
}

}  // namespace zu
