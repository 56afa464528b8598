// Mpf values (multi-precision binary floats): the payload, the conversions from the other numeric
// kinds, the nearest double, comparison, and the operator hook through which + - * / ** take Mpf
// operands. Every arithmetic result is a Float.
//
// The payload is plain sign, exponent and mantissa words; the arithmetic loads it into the
// multi-precision library (MPFR, in mpf.cpp only) and stores the library's result back.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "runtime/op_hooks.h"
#include "runtime/value.h"

namespace zu {

// NaN, an infinity, or a finite value (-1)^negative * 0.m * 2^exponent, where m is the mantissa
// read as a binary fraction (words most significant first, top bit of the first word set). A
// finite zero has no mantissa words. Immutable after construction.
class Integer;

class PyMpf final : public HeapObject {
 public:
  enum class Kind : std::uint8_t { Finite, NaN, PosInf, NegInf };

  static Ref<PyMpf> nan();
  static Ref<PyMpf> infinity(bool negative);
  // Normalises the words (leading zero words and bits shifted out into the exponent).
  static Ref<PyMpf> finite(bool negative, std::int64_t exponent, std::vector<std::uint64_t> words);
  // The exact value of a double.
  static Ref<PyMpf> from_double(double x);
  // Exactly m * 2^e.
  static Ref<PyMpf> from_scaled_integer(const Integer& m, std::int64_t e);

  Kind kind() const { return kind_; }
  bool is_nan() const { return kind_ == Kind::NaN; }
  bool is_inf() const { return kind_ == Kind::PosInf || kind_ == Kind::NegInf; }
  bool is_zero() const { return kind_ == Kind::Finite && words_.empty(); }
  bool is_negative() const { return negative_; }
  std::int64_t exponent() const { return exponent_; }
  const std::vector<std::uint64_t>& words() const { return words_; }

 private:
  Kind kind_ = Kind::Finite;
  bool negative_ = false;
  std::int64_t exponent_ = 0;
  std::vector<std::uint64_t> words_;
};

// Precisions asked of the multi-precision arithmetic. Every requested precision is rounded up to
// whole 64-bit words, so the hook computes with 128-bit mantissas.
inline constexpr int kMpfWorkBits = 117;       // + - * / ** of the hook
inline constexpr int kMpfConversionBits = 64;  // BigInt and Fraction operands
constexpr int mpf_word_bits(int requested) { return (requested + 63) / 64 * 64; }
static_assert(mpf_word_bits(kMpfWorkBits) == 128 && mpf_word_bits(kMpfConversionBits) == 64);

// The multi-precision value of Bool, Int and Float (exact), BigInt (rounded to 64 significant
// bits, to nearest with ties to even), Fraction (numerator and denominator each so rounded, then
// divided at 64 bits) and Mpf (shared); none for the other kinds.
std::optional<Ref<PyMpf>> mpf_from_value(const PyValue& v);

// A decimal number text (rational_from_decimal's shape) rounded to nearest, ties to even, at
// precision_bits (1 to 65536, rounded up to whole words); none when the text does not read.
std::optional<Ref<PyMpf>> mpf_parse_decimal(std::string_view text, int precision_bits);

// The operator hook: declines unless a or b is an Mpf, and when either is a Complex. Otherwise
// both operands go through mpf_from_value (none: Type "unsupported operand type(s) for {op}"),
// the operation is done at kMpfWorkBits and the result is its nearest Float. op is "+", "-",
// "*", "/" (ZeroDivision for a finite zero divisor) or "**":
//   - an integral exponent n with |n| < 10^9: x^n, or 1 / x^-n for n < 0 (ZeroDivision for a zero
//     base); x^0 is 1 for every x;
//   - otherwise a negative or -inf base is Unsupported "a complex power (mpc) of a negative mpf",
//     a zero base gives ZeroDivision for a negative or -inf exponent and 0 else, and any other
//     base the library's general power.
HookAnswer mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op);

// The thread's multi-precision constants: the caches of constants (log 2, pi, ...) that the
// library keeps per thread and fills in its general power. A lease holds them for one library
// call. They are created by the thread's first lease and released when the thread ends; a second
// lease while one is held, or a lease after the release, is fatal.
class MpfConstantsLease {
 public:
  MpfConstantsLease();
  MpfConstantsLease(const MpfConstantsLease&) = delete;
  MpfConstantsLease& operator=(const MpfConstantsLease&) = delete;
  ~MpfConstantsLease();
};

// Whether this thread has created its constants.
bool mpf_constants_created();

// The nearest double: NaN and the infinities kept, a zero gives +0.0, else the top 64 mantissa bits
// rounded to 53 (lower words sticky), to nearest with ties to even, scaled by 2^(exponent - 53).
double mpf_to_f64(const PyMpf& m);

// The order of a and b through mpf_from_value; none when either does not convert or is NaN.
std::optional<std::partial_ordering> mpf_compare(const PyValue& a, const PyValue& b);

}  // namespace zu
