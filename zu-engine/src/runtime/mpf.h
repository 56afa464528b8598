// The payload of Mpf values (a multi-precision binary float) and the conversions the generic
// operations of values need: to the nearest double, from the other numeric kinds, comparison.
//
// The representation here is plain sign, exponent and mantissa words; the multi-precision module
// may hold its library's record instead, behind the same accessors.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/heap.h"
#include "runtime/value.h"

namespace zu {

// NaN, an infinity, or a finite value (-1)^negative * 0.m * 2^exponent, where m is the mantissa
// read as a binary fraction (words most significant first, top bit of the first word set). A
// finite zero has no mantissa words. Immutable after construction.
class PyMpf final : public HeapObject {
 public:
  enum class Kind : std::uint8_t { Finite, NaN, PosInf, NegInf };

  static Ref<PyMpf> nan();
  static Ref<PyMpf> infinity(bool negative);
  // Normalises the words (leading zero words and bits shifted out into the exponent).
  static Ref<PyMpf> finite(bool negative, std::int64_t exponent, std::vector<std::uint64_t> words);
  // The exact value of a double.
  static Ref<PyMpf> from_double(double x);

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

// The multi-precision value of Bool, Int and Float (exact) and Mpf (a copy); none for the other
// kinds. BigInt and Fraction (rounded to 64 bits) come with the multi-precision module.
std::optional<Ref<PyMpf>> mpf_from_value(const PyValue& v);

// The nearest double: NaN and the infinities kept, a zero gives +0.0, else the top 64 mantissa bits
// rounded to 53 (lower words sticky), to nearest with ties to even, scaled by 2^(exponent - 53).
double mpf_to_f64(const PyMpf& m);

// The order of a and b through mpf_from_value; none when either does not convert or is NaN.
std::optional<std::partial_ordering> mpf_compare(const PyValue& a, const PyValue& b);

}  // namespace zu
