// Rational: an exact fraction of two Integers, always in lowest terms with a positive denominator.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "num/integer.h"

namespace zu {

// Invariant after every operation: den() > 0 and gcd(num(), den()) == 1; zero is 0/1 and an
// integer n is n/1. Two Rationals are therefore equal exactly when their numerators and their
// denominators are equal.
class Rational {
 public:
  // 0/1.
  Rational();
  // n/1.
  Rational(Integer n);
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  Rational(T n) : Rational(Integer(n)) {}

  // num/den in lowest terms, the sign moved to the numerator. A zero den is fatal.
  static Rational from_integers(Integer num, Integer den);
  // The exact binary value of a finite double (0.1 gives 3602879701896397/2^55); -0.0 gives 0/1.
  // None for an infinity or a NaN.
  static std::optional<Rational> from_double(double x);

  const Integer& num() const noexcept { return num_; }
  const Integer& den() const noexcept { return den_; }

  int sign() const noexcept { return num_.sign(); }
  bool is_zero() const noexcept { return num_.is_zero(); }
  bool is_integer() const noexcept;
  bool is_one() const noexcept;

  // The nearest double (ties to even), subnormal results included. None when the rounded
  // magnitude would be 2^1024 or more (the conversion overflows).
  std::optional<double> to_double() const noexcept;

  // "n/d", or "n" when the denominator is 1.
  std::string to_string() const;

 private:
  friend Rational rational_ipow(const Rational& x, std::uint64_t k);
  Rational(Integer num, Integer den, int);  // already reduced
  Integer num_;
  Integer den_;
};

// n/d reduced for a denominator d > 0 (d = 0 is fatal): (2, 4) gives 1/2, (0, 5) gives 0/1.
Rational rational_from_ints(std::int64_t n, std::uint64_t d);
Rational rational_clone(const Rational& x);

Rational rational_add(const Rational& a, const Rational& b);
Rational rational_sub(const Rational& a, const Rational& b);
// x = x * y.
void rational_mul(Rational& x, const Rational& y);
// a / b; a zero b is fatal, so every caller tests for zero first.
Rational rational_div(const Rational& a, const Rational& b);
Rational rational_neg(const Rational& x);
Rational rational_abs(const Rational& x);
// 1/x for a non-zero x (zero is fatal); the sign stays on the numerator.
Rational rational_reciprocal(const Rational& x);
// x - m * trunc(x / m) for m != 0 (zero is fatal): the result has the sign of x
// (-1/5 and 2 give -1/5).
Rational rational_rem(const Rational& x, const Rational& m);
// x to the k, exact; k = 0 gives 1 (also for x = 0).
Rational rational_ipow(const Rational& x, std::uint64_t k);

std::strong_ordering rational_cmp(const Rational& a, const Rational& b) noexcept;

// The integer part toward zero as n/1 (-7/2 gives -3), and the floor and ceiling as Integers.
Rational rational_trunc(const Rational& x);
Integer rational_floor(const Rational& x);
Integer rational_ceil(const Rational& x);

inline Rational operator+(const Rational& a, const Rational& b) { return rational_add(a, b); }
inline Rational operator-(const Rational& a, const Rational& b) { return rational_sub(a, b); }
inline Rational operator*(const Rational& a, const Rational& b) {
  Rational r = a;
  rational_mul(r, b);
  return r;
}
inline Rational operator/(const Rational& a, const Rational& b) { return rational_div(a, b); }
inline Rational operator-(const Rational& x) { return rational_neg(x); }
inline bool operator==(const Rational& a, const Rational& b) noexcept {
  return a.num() == b.num() && a.den() == b.den();
}
inline std::strong_ordering operator<=>(const Rational& a, const Rational& b) noexcept {
  return rational_cmp(a, b);
}

}  // namespace zu
