// Integer on GMP: value semantics, arithmetic, roots, conversions and text.
#include "num/integer.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/fatal.h"
#include "num/integer_gmp.h"
#include "num/round_double.h"

namespace zu {

// The constructors place the GMP record into rep_ with placement new. This check keeps that record
// at 16 bytes and alignment at most 8.
static_assert(sizeof(__mpz_struct) == 16 && alignof(__mpz_struct) <= 8,
              "Integer's inline storage must hold the GMP integer record");
// With 64-bit long, mpz_set_si, mpz_get_si, mpz_fits_slong_p and the unsigned long counts below
// carry full int64 and uint64 values.
static_assert(sizeof(unsigned long) == 8 && sizeof(long) == 8,
              "64-bit views and exponents go through GMP's (unsigned) long");
// One limb holds exactly 64 value bits, so limb 0 from mpz_getlimbn is the whole low 64 bits that
// magnitude_u64 and to_double read.
static_assert(GMP_LIMB_BITS == 64 && GMP_NAIL_BITS == 0);

namespace {

mpz_ptr z(Integer& x) { return mpz_of(x); }
mpz_srcptr z(const Integer& x) { return mpz_of(x); }

void require_nonzero_divisor(const Integer& d) {
  if (d.is_zero()) fatal("integer division by zero");
}

// A new Integer from one GMP operation on one or two operands (or an operand and a count).
template <void (*Op)(mpz_ptr, mpz_srcptr)>
Integer unary(const Integer& a) {
  // r starts at zero and GMP writes the result into it. GMP allows the operands to be the same
  // Integer.
  Integer r;
  Op(z(r), z(a));
  return r;
}

template <void (*Op)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
Integer binary(const Integer& a, const Integer& b) {
  Integer r;
  Op(z(r), z(a), z(b));
  return r;
}

template <void (*Op)(mpz_ptr, mpz_srcptr, unsigned long)>
Integer with_count(const Integer& a, std::uint64_t k) {
  Integer r;
  Op(z(r), z(a), k);
  return r;
}

}  // namespace

// GMP's mpz_init allocates nothing, so construction and moves cannot fail.
Integer::Integer() noexcept { mpz_init(new (rep_) __mpz_struct); }

Integer::Integer(const Integer& o) { mpz_init_set(new (rep_) __mpz_struct, z(o)); }

// Starting from an initialised zero and swapping leaves the source holding zero, a valid GMP
// record its destructor can clear.
Integer::Integer(Integer&& o) noexcept : Integer() { mpz_swap(z(*this), z(o)); }

Integer& Integer::operator=(const Integer& o) {
  if (this != &o) mpz_set(z(*this), z(o));
  return *this;
}

// After the swap the source would hold this object's old value. Resetting it to zero gives every
// moved-from Integer the same value.
Integer& Integer::operator=(Integer&& o) noexcept {
  if (this != &o) {
    mpz_swap(z(*this), z(o));
    mpz_set_ui(z(o), 0);
  }
  return *this;
}

Integer::~Integer() { mpz_clear(z(*this)); }

void Integer::set_i64(std::int64_t v) { mpz_set_si(z(*this), v); }
void Integer::set_u64(std::uint64_t v) { mpz_set_ui(z(*this), v); }

// Accepts one optional sign, then one or more decimal digits and nothing else. "-" and "" give
// nullopt, "+007" gives 7, and "-0" gives 0.
std::optional<Integer> Integer::from_decimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  // mpz_set_str wants a terminated text and would also accept blanks, hence the check above.
  std::string digits(text.substr(i));
  Integer r;
  if (mpz_set_str(z(r), digits.c_str(), 10) != 0) return std::nullopt;
  // The sign was left out of digits, so it is applied after parsing.
  if (negative) mpz_neg(z(r), z(r));
  return r;
}

std::optional<Integer> Integer::from_double(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  Integer r;
  mpz_set_d(z(r), x);  // exact: truncates toward zero
  return r;
}

int Integer::sign() const noexcept { return mpz_sgn(z(*this)); }
bool Integer::is_odd() const noexcept { return mpz_odd_p(z(*this)); }

// Zero is special-cased because mpz_sizeinbase reports 1 for it. For 5, binary 101, the result is
// 3.
std::uint64_t Integer::bit_length() const noexcept {
  return is_zero() ? 0 : mpz_sizeinbase(z(*this), 2);
}

bool Integer::fits_i64() const noexcept { return mpz_fits_slong_p(z(*this)); }

std::optional<std::int64_t> Integer::to_i64() const noexcept {
  if (!fits_i64()) return std::nullopt;
  return static_cast<std::int64_t>(mpz_get_si(z(*this)));
}

// The sign is dropped, so -5 gives 5. A zero value has no limbs, and mpz_getlimbn returns 0 for
// it.
std::optional<std::uint64_t> Integer::magnitude_u64() const noexcept {
  if (bit_length() > 64) return std::nullopt;
  return static_cast<std::uint64_t>(mpz_getlimbn(z(*this), 0));
}

// mpz_get_d truncates; the rounding here is to nearest with ties to even. The top 64 bits of
// the magnitude and whether any bit below them is set decide the rounding exactly.
std::optional<double> Integer::to_double() const noexcept {
  if (is_zero()) return 0.0;
  const bool negative = is_negative();
  const std::uint64_t bits = bit_length();
  // All bits fit in the 64-bit significand input, so nothing is dropped and the scale is 0.
  if (bits <= 64) return round_scaled_to_double(*magnitude_u64(), false, 0, negative);
  // For a 70-bit value, shift is 6 and top keeps bits 69 to 6.
  const mp_bitcnt_t shift = bits - 64;
  mpz_t top;
  mpz_init(top);
  // Truncating division acts on the magnitude, so for a negative value q is still the top 64 bits
  // of |x|.
  mpz_tdiv_q_2exp(top, z(*this), shift);
  const std::uint64_t q = mpz_getlimbn(top, 0);
  mpz_clear(top);
  const bool sticky = mpz_scan1(z(*this), 0) < shift;  // same bits for a negative value
  return round_scaled_to_double(q, sticky, static_cast<std::int64_t>(shift), negative);
}

std::string Integer::to_string(int base) const {
  if (base < 2 || base > 36) fatal("integer text base out of range");
  // mpz_sizeinbase may overstate the digit count by one. The extra 2 bytes are for a minus sign
  // and the terminator, and the resize trims to the text actually written.
  std::string out(mpz_sizeinbase(z(*this), base) + 2, '\0');
  mpz_get_str(out.data(), base, z(*this));
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::strong_ordering Integer::cmp_i64(std::int64_t v) const noexcept {
  return mpz_cmp_si(z(*this), v) <=> 0;
}

std::partial_ordering Integer::cmp_double(double x) const noexcept {
  if (std::isnan(x)) return std::partial_ordering::unordered;
  // Any finite integer lies below +inf and above -inf, so infinities are answered here without
  // calling GMP.
  if (std::isinf(x)) return x > 0 ? std::partial_ordering::less : std::partial_ordering::greater;
  return mpz_cmp_d(z(*this), x) <=> 0;  // exact for finite x
}

Integer& Integer::operator+=(const Integer& o) {
  mpz_add(z(*this), z(*this), z(o));
  return *this;
}

Integer& Integer::operator-=(const Integer& o) {
  mpz_sub(z(*this), z(*this), z(o));
  return *this;
}

Integer& Integer::operator*=(const Integer& o) {
  mpz_mul(z(*this), z(*this), z(o));
  return *this;
}

Integer integer_add(const Integer& a, const Integer& b) { return binary<mpz_add>(a, b); }

Integer integer_sub(const Integer& a, const Integer& b) { return binary<mpz_sub>(a, b); }

Integer integer_mul(const Integer& a, const Integer& b) { return binary<mpz_mul>(a, b); }

Integer integer_neg(const Integer& a) { return unary<mpz_neg>(a); }

Integer integer_abs(const Integer& a) { return unary<mpz_abs>(a); }

// Truncating: the quotient rounds toward zero and the remainder takes a's sign, so -7 / 2 gives -3
// rem -1.
IntegerDivRem integer_div_rem(const Integer& a, const Integer& b) {
  require_nonzero_divisor(b);
  IntegerDivRem r;
  mpz_tdiv_qr(z(r.quot), z(r.rem), z(a), z(b));
  return r;
}

// Flooring: the remainder takes b's sign, so -7 / 2 gives -4 rem 1.
IntegerDivRem integer_floor_div_mod(const Integer& a, const Integer& b) {
  require_nonzero_divisor(b);
  IntegerDivRem r;
  mpz_fdiv_qr(z(r.quot), z(r.rem), z(a), z(b));
  return r;
}

Integer integer_floor_div(const Integer& a, const Integer& b) {
  require_nonzero_divisor(b);
  return binary<mpz_fdiv_q>(a, b);
}

Integer integer_floor_mod(const Integer& a, const Integer& b) {
  require_nonzero_divisor(b);
  return binary<mpz_fdiv_r>(a, b);
}

bool integer_divisible(const Integer& a, const Integer& d) {
  require_nonzero_divisor(d);
  return mpz_divisible_p(z(a), z(d));
}

Integer integer_gcd(const Integer& a, const Integer& b) { return binary<mpz_gcd>(a, b); }

Integer integer_lcm(const Integer& a, const Integer& b) { return binary<mpz_lcm>(a, b); }

Integer integer_ipow(const Integer& base, std::uint64_t e) { return with_count<mpz_pow_ui>(base, e); }

// Returns the floor of the real q-th root. For n = -9 and q = 3, GMP gives -2, which is not exact,
// so r becomes -3, and (-3)^3 = -27 <= -9.
Integer integer_root(const Integer& n, std::uint64_t q) {
  if (q == 0) fatal("integer root of degree zero");
  if (n.is_negative() && q % 2 == 0) fatal("even integer root of a negative integer");
  Integer r;
  const bool exact = mpz_root(z(r), z(n), q) != 0;
  // GMP truncates toward zero; below zero the largest r with r^q <= n is one further down.
  if (n.is_negative() && !exact) mpz_sub_ui(z(r), z(r), 1);
  return r;
}

Integer integer_isqrt(const Integer& n) { return integer_root(n, 2); }

Integer integer_shl_magnitude(const Integer& x, std::uint64_t k) {
  return with_count<mpz_mul_2exp>(x, k);
}

// The shift truncates toward zero: -5 shifted right by 1 gives -2, not -3.
Integer integer_shr_magnitude(const Integer& x, std::uint64_t k) {
  return with_count<mpz_tdiv_q_2exp>(x, k);
}

// Splits n into s^q * t by trial division over d below 100000. If what remains of t is itself an
// exact q-th power, it moves into s. For n = 72 and q = 2: d = 2 takes out one 4 (s = 2, t = 18),
// d = 3 takes out a 9 (s = 6, t = 2), and d = 4 stops the loop because 16 > 2.
PerfectPowerSplit split_perfect_power(const Integer& n, std::uint64_t q) {
  if (n.sign() <= 0 || q < 2 || q >= (std::uint64_t{1} << 32))
    fatal("perfect-power split outside its domain");
  PerfectPowerSplit r{Integer(1), n};
  mpz_ptr s = z(r.s);
  mpz_ptr t = z(r.t);
  Integer p;
  // The loop stops once d*d exceeds t or d reaches 100000, so t may still hold factors larger than
  // these.
  for (unsigned long d = 2; d < 100000 && mpz_cmp_ui(t, d * d) >= 0; ++d) {
    // d^q can only divide t when d does; the cheap test spares most powers.
    if (!mpz_divisible_ui_p(t, d)) continue;
    // d^q >= 2^((bits(d) - 1) * q) exceeds t once that exponent reaches t's bit length.
    const std::uint64_t floor_log = 63 - static_cast<unsigned>(__builtin_clzl(d));
    if (floor_log * q >= mpz_sizeinbase(t, 2)) continue;
    mpz_ui_pow_ui(z(p), d, q);
    // Dividing repeatedly removes every power d^q from t. s gains one factor of d for each
    // removal, so s^q * t stays equal to n.
    while (mpz_divisible_p(t, z(p))) {
      mpz_divexact(t, t, z(p));
      mpz_mul_ui(s, s, d);
    }
  }
  Integer root;
  // A nonzero result from mpz_root means t is an exact q-th power, for example t = 49 with q = 2.
  // Then s is multiplied by 7 and t becomes 1.
  if (mpz_root(z(root), t, q) != 0) {
    mpz_mul(s, s, z(root));
    mpz_set_ui(t, 1);
  }
  return r;
}

std::strong_ordering integer_cmp(const Integer& a, const Integer& b) noexcept {
  return mpz_cmp(z(a), z(b)) <=> 0;
}

}  // namespace zu
