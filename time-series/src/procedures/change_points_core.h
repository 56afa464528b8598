// Segment costs of the change-point searches and the linear trend's total sum of squares: the
// squared deviations of a stretch of values from its own mean, summed exactly, and the same
// costs in O(1) per stretch from running sums for the searches.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The sum of (v - m) ** 2 over the values v, m being their mean (exact sum / count); the squares
// are the runtime's float power and are summed with math.fsum, not by a running total. An empty
// segment fails with the mean's ZeroDivision.
ProcedureResult segment_ss(const PyValue& values);

// segment_ss, except that an empty segment costs 0.0 with no arithmetic at all.
ProcedureResult segment_cost(const PyValue& segment);

// Sums of squared deviations of the stretches x[a:b] of a series from their own mean, each in
// O(1) from running sums. The running sums hold the deviations from the first value and their
// squares in double-double arithmetic (Dekker's two-sum and an fma product), and a stretch's sum
// of squares is formed in the same precision before its one rounding, so it stays accurate to a
// few units in the last place however far the series sits from zero and however long it is.
class SegmentSums {
 public:
  explicit SegmentSums(std::span<const double> x);
  // The within-stretch sum of squares of x[a:b] for 0 <= a <= b <= n; 0.0 for fewer than two values.
  double cost(std::size_t a, std::size_t b) const;
  // False when the squares left the double range (deviations beyond about 1.3e154).
  bool finite() const;

 private:
  std::vector<double> sum_hi_, sum_lo_;        // running sums of x - x[0]
  std::vector<double> square_hi_, square_lo_;  // running sums of (x - x[0])^2
};

}  // namespace ts
