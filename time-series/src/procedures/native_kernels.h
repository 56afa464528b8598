// Shared pieces of the native loops that some method cores run on plain doubles where a loop of
// runtime operations would not scale: the series' doubles, the work budget charged in bulk, the
// runtime's squares and quotients, exact sums (math.fsum) of doubles, of products, of the rows of
// a matrix and of the windows of a series, and double-double arithmetic.
//
// A native loop gives the values of the runtime's Float arithmetic it stands for (the same IEEE
// operations in the same order) unless its comment says otherwise, and it charges the work budget
// with the counted operations it stands for, so a huge request still ends with "work limit".
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "procedures/kit.h"
#include "runtime/ops.h"

namespace ts {

// Double-double arithmetic (Dekker 1971; Hida, Li and Bailey 2001): an unevaluated sum hi + lo
// with |lo| <= half an ulp of hi.
struct DD {
  double hi = 0.0, lo = 0.0;
};

inline DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline DD fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

inline DD operator+(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  const DD t = two_sum(a.lo, b.lo);
  s.lo += t.hi;
  s = fast_two_sum(s.hi, s.lo);
  s.lo += t.lo;
  return fast_two_sum(s.hi, s.lo);
}

inline DD operator-(DD a, DD b) { return a + DD{-b.hi, -b.lo}; }

inline DD operator*(DD a, DD b) {
  const double p = a.hi * b.hi;
  double e = std::fma(a.hi, b.hi, -p);
  e += a.hi * b.lo + a.lo * b.hi;
  return fast_two_sum(p, e);
}

inline DD operator/(DD a, double d) {
  const double q = a.hi / d;
  const double p = q * d;
  const double pe = std::fma(q, d, -p);
  const double r = (((a.hi - p) - pe) + a.lo) / d;
  return fast_two_sum(q, r);
}

// The doubles of a list's numbers (a checked series is a List of Floats), each as the runtime
// converts a number operand of Float arithmetic; another container, or an item that is no
// number, is the conversion's Type error.
Result<std::vector<double>> float_values(const PyValue& list);

// Whether `list` is a List whose items are all Floats (a checked series is), the case that the
// native paths of the checks and the replay take.
bool all_floats(const PyValue& list);

// e ** 2 as the runtime's power operator gives it for a Float; nothing where it fails (beyond
// about 1.34e154 the square overflows), for a native loop to leave that case to the runtime.
std::optional<double> runtime_square_by_power(double e);
inline std::optional<double> runtime_square(double e) {
  if (const std::optional<double> p = zu::certain_square(e)) return p;
  return runtime_square_by_power(e);
}

// a / b as the runtime divides two Floats: the quotient, or its ZeroDivision error for a zero b.
inline Result<double> quotient(double a, double b) {
  if (b == 0.0) [[unlikely]] return PyError::zero_division();
  return a / b;
}

// Counts `steps` work steps at once; "work limit" (as from any counted operation) once the count
// passes the limit.
Status charge_steps(std::uint64_t steps);

// A stable bottom-up merge sort of `items` by `less` that shows its inversions: before an item
// of a right block goes ahead of the left block's items still waiting (each of them strictly
// after it), passed(waiting, item) sees them, and its failure ends the sort. One step per item
// and merge level.
template <class T, class Less, class Passed>
Status merge_sort_passing(std::vector<T>& items, Less less, Passed&& passed) {
  const std::size_t n = items.size();
  std::vector<T> merged(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    ZU_TRY(charge_steps(n));
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (less(items[j], items[i])) {
          ZU_TRY(passed(std::span<const T>(items.data() + i, mid - i), items[j]));
          merged[k++] = items[j++];
        } else {
          merged[k++] = items[i++];
        }
      }
      while (i < mid) merged[k++] = items[i++];
      while (j < hi) merged[k++] = items[j++];
    }
    items.swap(merged);
  }
  return zu::ok_status();
}

// The compensated sum of Ogita, Rump and Oishi (2005, Sum2): the rounded running sum, the exact
// errors of its additions summed apart, and the magnitude for the error bound. It gives the
// exactly rounded sum of its terms whenever its error bound leaves one rounding possible.
class CompensatedSum {
 public:
  CompensatedSum() = default;
  // A sum taken over: its running sum, its errors' sum and its magnitude.
  CompensatedSum(double sigma, double tau, double magnitude)
      : sigma_(sigma), tau_(tau), magnitude_(magnitude) {}

  void add(double v) {
    const DD s = two_sum(sigma_, v);
    sigma_ = s.hi;
    tau_ += s.lo;
    magnitude_ += std::fabs(v);
  }
  // The exactly rounded sum of the `count` terms added, when certain; nothing for a sum that
  // cancels almost to nothing, a zero, or one beyond the double range.
  std::optional<double> certain(std::size_t count) const {
    // sigma + tau is within gamma_(n-1)^2 sum |v| of the exact sum, gamma_k = k u / (1 - k u).
    constexpr double u = 0x1p-53;
    const double nu = static_cast<double>(count) * u;
    if (!(nu < 0.01)) return std::nullopt;
    const DD total = two_sum(sigma_, tau_);
    // Twice the bound, for the rounding of the magnitude and of gamma themselves; below
    // nu = 0.01, gamma^2 < 1.0203 nu^2.
    const double bound = 2.05 * nu * nu * magnitude_;
    const double r = total.hi;
    if (r == 0.0 || !std::isfinite(r) || !std::isfinite(magnitude_)) return std::nullopt;
    // r is the exactly rounded sum when every value within the bound of hi + lo rounds to r:
    // both half-way points to the neighbouring doubles lie strictly outside. The neighbours of
    // a finite non-zero r are its bit patterns plus and minus one (plus one past the largest
    // double is an infinity, whose half-way point is out of reach).
    const auto bits = std::bit_cast<std::uint64_t>(r);
    const double larger = std::bit_cast<double>(bits + 1);
    const double smaller = std::bit_cast<double>(bits - 1);
    const double half_up = ((r > 0.0 ? larger : smaller) - r) / 2.0;
    const double half_down = (r - (r > 0.0 ? smaller : larger)) / 2.0;
    if (total.lo + bound < half_up && total.lo - bound > -half_down) return r;
    return std::nullopt;
  }
  // Whether every term added was a zero of either sign (or none was added).
  bool zeros_only() const { return magnitude_ == 0.0; }

 private:
  double sigma_ = 0.0, tau_ = 0.0, magnitude_ = 0.0;
};

// math.fsum of the doubles as fsum (kit.h) gives it (the runtime's exactly rounded sum, no work
// step): the compensated sum where it is certain, else fsum itself.
ProcedureResult exact_sum(std::span<const double> values);

// math.fsum of the products a[i] * b[i], each rounded (a and b of one length), as exact_sum.
ProcedureResult exact_dot(std::span<const double> a, std::span<const double> b);

// out[i] = math.fsum of columns[c][i] * factors[c] over c in order, each product rounded, for
// every row i of the columns (one per factor, each as long as out), as exact_sum.
Status exact_row_sums(std::span<const std::vector<double>> columns,
                      std::span<const double> factors, std::span<double> out);

// The runtime's squares v ** 2 of the values (the power operator, not v * v) into `out` (as long
// as v); the power's failure at the first value it fails on (an overflow) is the error.
Status runtime_squares(std::span<const double> v, std::span<double> out);

// math.fsum of term(0), ..., term(count - 1), each a double, without holding the terms: they are
// formed a second time for math.fsum only where the compensated sum is not certain.
template <class Term>
ProcedureResult exact_sum_of(std::size_t count, Term&& term) {
  // One or two terms: IEEE addition rounds exactly. A zero (its sign), an overflow or a special
  // value is math.fsum's to tell.
  if (count <= 2) {
    const double s = count == 0 ? 0.0 : count == 1 ? term(0) : term(0) + term(1);
    if (s != 0.0 && std::isfinite(s)) return lit(s);
  }
  CompensatedSum sum;
  for (std::size_t i = 0; i < count; ++i) sum.add(term(i));
  if (const std::optional<double> r = sum.certain(count)) return lit(*r);
  std::vector<double> terms(count);
  for (std::size_t i = 0; i < count; ++i) terms[i] = term(i);
  return exact_sum(terms);
}

// Sums of finite doubles kept exactly as integers: every value is an integer multiple of 2^unit,
// the weight of the lowest set bit among the values, so sums of them are exact integers in 127
// bits while the span of the values' bits and the number of terms summed leave room, and each sum
// is rounded once, when it is read (Kulisch's long accumulator, cut to the bits the data use).
class FixedPointSums {
 public:
  __extension__ using Wide = __int128;

  // The unit of the values of x, when every sum of multiples of the unit whose magnitudes add up
  // to at most `terms` times x's largest magnitude fits the integers and stays clear of the end
  // of the double range; nothing otherwise, and for a value that is not finite. (The rounded
  // product of a value by a whole number is such a multiple too: rounding keeps only higher
  // bits.)
  static std::optional<FixedPointSums> for_values(std::span<const double> x, std::uint64_t terms);

  // v in units, exactly: v must be finite, a multiple of the unit and within the range given.
  Wide units(double v) const;
  // The double nearest to s units, ties to even; +0.0 for 0.
  double rounded(Wide s) const;

  // Whether the sums fit in 63 bits, for the shorter forms below.
  bool narrow() const { return narrow_; }
  // Whether a value times a whole number up to `multiple` fits in 63 bits as units, as a sum of
  // `multiple` terms would for narrow, for narrow_units: most data's items do where their long
  // sums need the wide integers.
  bool narrow_items(std::uint64_t multiple) const {
    return per_unit_ != 0.0 && item_bits_ + std::bit_width(multiple) <= 62;
  }
  // units when narrow, or for items as narrow_items tells, and rounded when narrow. The scaling
  // by a power of two is exact both ways (the value rounded back keeps at most 53 bits, none
  // below the unit), the conversion to an integer is exact, and the one back rounds to nearest,
  // ties to even. (rounded serves any s in 63 bits.)
  std::int64_t narrow_units(double v) const { return static_cast<std::int64_t>(v * per_unit_); }
  double rounded(std::int64_t s) const { return static_cast<double>(s) * scale_; }

 private:
  FixedPointSums(int unit, int bits, int item_bits);
  int unit_;
  int item_bits_;  // of the largest magnitude in units
  bool narrow_;
  double scale_;     // 2^unit
  double per_unit_;  // 2^-unit, when it is a double; 0 otherwise
};

// math.fsum of x[t] * x[t + j] over t = 0 .. n - j - 1, each product rounded, for every lag j
// from `first` to `last` in turn; 0.0 for a lag of n or more. No work step.
Result<std::vector<double>> lagged_product_sums(std::span<const double> x, std::size_t first,
                                                std::size_t last);

// The exactly rounded sums (math.fsum) of the windows x[i : i + k], i = 0 .. len(x) - k, oldest
// first; none when k is 0 or exceeds len(x). One running sum kept exactly as an integer
// (FixedPointSums) moves along the series, so the work is O(len(x)) whatever k; data whose bits
// span too wide a range for it are summed window by window. No work step. An error of math.fsum
// (an overflow on the way) is returned.
Result<std::vector<double>> window_sums(std::span<const double> x, std::size_t k);

// Whether every value equals the first (true for no values).
bool all_equal(std::span<const double> x);

}  // namespace ts
