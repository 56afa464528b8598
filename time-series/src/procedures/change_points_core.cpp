// Segment costs: the exactly summed squared deviations of a segment from its mean, and the same
// costs from double-double running sums (Dekker 1971; Hida, Li and Bailey 2001).
#include "procedures/change_points_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "procedures/native_kernels.h"
#include "procedures/numerics.h"

namespace ts {

ProcedureResult segment_ss(const PyValue& values) {
  const PyValue m = ZU_TRY(series_mean(values));
  const std::vector<PyValue> vs = ZU_TRY(items(values));
  const auto count = static_cast<std::int64_t>(vs.size());
  return fsum_range(0, count, [&](std::int64_t i) -> ProcedureResult {
    const PyValue d = ZU_TRY(sub(vs[static_cast<std::size_t>(i)], m));
    return pow(d, lit(2));
  });
}

ProcedureResult segment_cost(const PyValue& segment) {
  if (!truth(segment)) return lit(0.0);
  return segment_ss(segment);
}

SegmentSums::SegmentSums(std::span<const double> x) {
  const std::size_t n = x.size();
  sum_hi_.assign(n + 1, 0.0);
  sum_lo_.assign(n + 1, 0.0);
  square_hi_.assign(n + 1, 0.0);
  square_lo_.assign(n + 1, 0.0);
  if (n == 0) return;
  const double reference = x[0];
  DD sum, squares;
  for (std::size_t i = 0; i < n; ++i) {
    // The deviation from the first value exactly, as hi + lo.
    const DD d = two_sum(x[i], -reference);
    sum = sum + d;
    squares = squares + d * d;
    sum_hi_[i + 1] = sum.hi;
    sum_lo_[i + 1] = sum.lo;
    square_hi_[i + 1] = squares.hi;
    square_lo_[i + 1] = squares.lo;
  }
}

double SegmentSums::cost(std::size_t a, std::size_t b) const {
  // One value (or none) is its own mean.
  if (b <= a + 1) return 0.0;
  const DD s = DD{sum_hi_[b], sum_lo_[b]} - DD{sum_hi_[a], sum_lo_[a]};
  const DD q = DD{square_hi_[b], square_lo_[b]} - DD{square_hi_[a], square_lo_[a]};
  // sum of squares about the mean = sum of squares - (sum)^2 / count, never below 0.
  const DD ss = q - (s * s) / static_cast<double>(b - a);
  return std::max(0.0, ss.hi + ss.lo);
}

bool SegmentSums::finite() const {
  // The running sums of squares never decrease, so the last one is the largest.
  return std::isfinite(square_hi_.back()) && std::isfinite(sum_hi_.back());
}

}  // namespace ts
