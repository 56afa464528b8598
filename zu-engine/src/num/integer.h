// Integer: an exact signed integer of unbounded size, with value semantics.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zu {

class Integer {
 public:
  // Zero.
  Integer() noexcept;
  // Any built-in integer (not bool) at its exact value; implicit so that `x + 1` reads naturally.
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  Integer(T v) : Integer() {
    if constexpr (std::is_signed_v<T>) set_i64(static_cast<std::int64_t>(v));
    else set_u64(static_cast<std::uint64_t>(v));
  }

  Integer(const Integer& o);
  // A moved-from Integer is zero.
  Integer(Integer&& o) noexcept;
  Integer& operator=(const Integer& o);
  Integer& operator=(Integer&& o) noexcept;
  ~Integer();

  // Reads an optional "+" or "-" followed by one or more ASCII digits and nothing else
  // (no blanks, no underscores, no prefix). Any other text gives none. The text may be
  // of any length: callers that bound the number of digits check before calling.
  static std::optional<Integer> from_decimal(std::string_view text);
  // The integer part of a finite double, truncated toward zero, at its exact value;
  // none for an infinity or a NaN.
  static std::optional<Integer> from_double(double x);

  // -1, 0 or 1.
  int sign() const noexcept;
  bool is_zero() const noexcept { return sign() == 0; }
  bool is_negative() const noexcept { return sign() < 0; }
  bool is_odd() const noexcept;
  // Position of the highest set bit of the magnitude (0 for zero).
  std::uint64_t bit_length() const noexcept;

  // The 64-bit views: the value when it lies in the signed 64-bit range; the magnitude when it
  // fits in an unsigned 64-bit integer.
  bool fits_i64() const noexcept;
  std::optional<std::int64_t> to_i64() const noexcept;
  std::optional<std::uint64_t> magnitude_u64() const noexcept;

  // The nearest double (ties to even). None when the rounded magnitude would be 2^1024 or more,
  // which is where a conversion must report an overflow instead of giving an infinity.
  std::optional<double> to_double() const noexcept;

  // Digits in the given base (2 to 36, lowercase letters), "-" first when negative, no
  // grouping and no limit on the length. Base 10 is the decimal text.
  std::string to_string(int base = 10) const;

  // Exact comparison with a 64-bit integer, and with a double at its exact value: NaN is
  // unordered, -inf is below and +inf above every Integer.
  std::strong_ordering cmp_i64(std::int64_t v) const noexcept;
  std::partial_ordering cmp_double(double x) const noexcept;

  Integer& operator+=(const Integer& o);
  Integer& operator-=(const Integer& o);
  Integer& operator*=(const Integer& o);

 private:
  friend struct IntegerAccess;  // the GMP bridge (num/integer_gmp.h), for .cpp files only
  void set_i64(std::int64_t v);
  void set_u64(std::uint64_t v);

  // Holds the arbitrary-precision library's integer record; its layout is checked in the
  // .cpp so that the library's header stays out of this one.
  alignas(8) unsigned char rep_[16];
};

struct IntegerDivRem {
  Integer quot;
  Integer rem;
};

// Exact sum, difference, product, negation and magnitude.
Integer integer_add(const Integer& a, const Integer& b);
Integer integer_sub(const Integer& a, const Integer& b);
Integer integer_mul(const Integer& a, const Integer& b);
Integer integer_neg(const Integer& a);
Integer integer_abs(const Integer& a);

// Division by a non-zero divisor (a zero divisor is a fatal error; callers test first).
// Truncating: the quotient rounds toward zero and the remainder has the sign of the dividend
// (-7, 2 gives -3, -1). Floor: the quotient rounds toward negative infinity and the modulo has
// the sign of the divisor (-7, 2 gives -4, 1).
IntegerDivRem integer_div_rem(const Integer& a, const Integer& b);
IntegerDivRem integer_floor_div_mod(const Integer& a, const Integer& b);
Integer integer_floor_div(const Integer& a, const Integer& b);
Integer integer_floor_mod(const Integer& a, const Integer& b);
// True when d (non-zero) divides a.
bool integer_divisible(const Integer& a, const Integer& d);

// Non-negative; gcd(0, 0) is 0 and lcm(x, 0) is 0.
Integer integer_gcd(const Integer& a, const Integer& b);
Integer integer_lcm(const Integer& a, const Integer& b);

// base to the e, exact; e = 0 gives 1. Size limits are the caller's.
Integer integer_ipow(const Integer& base, std::uint64_t e);

// The largest r with r^q <= n, for a degree q >= 1. A negative n with an odd degree gives the
// floor of its real root (-9, 3 gives -3); a negative n with an even degree, or q = 0, is fatal.
Integer integer_root(const Integer& n, std::uint64_t q);
Integer integer_isqrt(const Integer& n);

// Shifts of the magnitude, the sign kept: x * 2^k, and sign(x) * floor(|x| / 2^k).
Integer integer_shl_magnitude(const Integer& x, std::uint64_t k);
Integer integer_shr_magnitude(const Integer& x, std::uint64_t k);

// n = s^q * t for n > 0 and 2 <= q < 2^32: q-th powers of the trial divisors 2..99999 are moved
// into s, then the rest moves into s whole when it is itself a q-th power. Fatal outside that
// domain.
struct PerfectPowerSplit {
  Integer s;
  Integer t;
};
PerfectPowerSplit split_perfect_power(const Integer& n, std::uint64_t q);

std::strong_ordering integer_cmp(const Integer& a, const Integer& b) noexcept;

inline Integer operator+(const Integer& a, const Integer& b) { return integer_add(a, b); }
inline Integer operator-(const Integer& a, const Integer& b) { return integer_sub(a, b); }
inline Integer operator*(const Integer& a, const Integer& b) { return integer_mul(a, b); }
inline Integer operator-(const Integer& a) { return integer_neg(a); }
inline bool operator==(const Integer& a, const Integer& b) noexcept {
  return integer_cmp(a, b) == 0;
}
inline std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
  return integer_cmp(a, b);
}

}  // namespace zu
