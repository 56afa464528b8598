// Shared pieces of the native loops that some method cores run on plain doubles where a loop of
// runtime operations would not scale: the series' doubles, the work budget charged in bulk, the
// exact sum of doubles and double-double arithmetic.
//
// A native loop gives the values of the runtime's Float arithmetic it stands for (the same IEEE
// operations in the same order) unless its comment says otherwise, and it charges the work budget
// with the counted operations it stands for, so a huge request still ends with "work limit".
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The doubles of a list's numbers (a checked series is a List of Floats), each as the runtime
// converts a number operand of Float arithmetic; another container, or an item that is no
// number, is the conversion's Type error.
Result<std::vector<double>> float_values(const PyValue& list);

// Whether `list` is a List whose items are all Floats (a checked series is), the case that the
// native paths of the checks and the replay take.
bool all_floats(const PyValue& list);

// e ** 2 as the runtime's power operator gives it for a Float; nothing where it fails (beyond
// about 1.34e154 the square overflows), for a native loop to leave that case to the runtime.
std::optional<double> runtime_square(double e);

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

// math.fsum of the doubles (the runtime's exactly rounded sum, no work step). A compensated sum
// (Ogita, Rump and Oishi 2005, Sum2) answers whenever its error bound leaves one rounding
// possible; only a sum that cancels almost to nothing, a zero or an overflow goes to math.fsum.
ProcedureResult exact_sum(std::span<const double> values);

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


// Whether every value equals the first (true for no values).
bool all_equal(std::span<const double> x);

}  // namespace ts
