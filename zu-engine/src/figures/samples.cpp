// Sample values of a swept input.
#include "figures/samples.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "figures/stable_sort.h"
#include "runtime/kernels.h"

namespace zu {

namespace {

// At most 64 explicit values are taken. Non-finite entries are skipped and do not count toward
// that limit.
constexpr std::size_t kMaxExplicitValues = 64;
// Stepped samples reach at most eight steps either side of x0, which matches the eight-step range
// that sweep_range gives a stepped input.
constexpr std::size_t kMaxStepsEachSide = 8;

// There are c = trunc(span) + 1 whole numbers from lo, and they are taken with stride k = ceil(c /
// n). For example, lo = 0, hi = 20, n = 5 gives c = 21, k = 5 and count 5: the samples are 0, 5,
// 10, 15, 20. The last sample never passes hi. With n = 0 the stride is infinite and no sample is
// produced.
std::vector<double> integer_samples(double lo, double hi, std::size_t n) {
  const double span = hi - lo;
  const double c = (span > 0 ? std::trunc(span) : 0.0) + 1.0;
  const double k = std::max(std::ceil(c / static_cast<double>(n)), 1.0);
  // ceil(c / k) is at most n; the bound only guards against rounding in huge ranges.
  const double count = std::min(std::ceil(c / k), static_cast<double>(n) + 1.0);
  std::vector<double> out;
  for (double j = 0; j < count; j += 1.0) out.push_back(lo + j * k);
  return out;
}

}  // namespace

// The 1e-300 floor keeps the tolerance positive when x0 is zero.
double sweep_closeness(double x0) { return std::max(std::fabs(x0), 1e-300) * 1e-12; }

// The first branch that matches decides the range. For example, a plain input with x0 = 4 gives 1
// to 7, and x0 = -4 gives -7 to -1, because min and max order the two ends.
std::pair<double, double> sweep_range(const SweptInput& in) {
  const double x0 = in.x0;
  double lo = 0;
  double hi = 0;
  if (in.step) {
    lo = x0 - 8 * *in.step;
    hi = x0 + 8 * *in.step;
  } else if (in.log_scale && x0 > 0) {
    lo = x0 / 10;
    hi = 10 * x0;
  } else if (in.symmetric) {
    // For example, x0 = 5 gives -5 to 15, and x0 = 0 gives -3 to 3.
    const double d = x0 == 0 ? 3.0 : 2 * std::fabs(x0);
    lo = x0 - d;
    hi = x0 + d;
  } else if (in.integer && x0 >= 10) {
    lo = x0 - 20;
    hi = x0 + 20;
  } else if (in.integer) {
    // For example, x0 = 3 gives d = max(3, 4) = 4, so the range is 0 to 7, since lo is held at
    // zero for a non-negative x0.
    const double d = std::max(std::ceil(0.75 * std::fabs(x0)), 4.0);
    hi = x0 + d;
    lo = x0 < 0 ? x0 - d : std::max(x0 - d, 0.0);
  } else if (x0 == 0) {
    lo = -1;
    hi = 1;
  } else {
    lo = std::min(0.25 * x0, 1.75 * x0);
    hi = std::max(0.25 * x0, 1.75 * x0);
  }
  // Declared bounds only narrow the range. A NaN bound is ignored.
  if (in.minimum && !std::isnan(*in.minimum) && *in.minimum > lo) lo = *in.minimum;
  if (in.maximum && !std::isnan(*in.maximum) && *in.maximum < hi) hi = *in.maximum;
  // If clamping emptied or crossed the range, hi is set to lo plus 4 (for an integer) or plus 1.
  // This can place hi above a declared maximum: for example, minimum 10 on an integer range of 0
  // to 7 gives 10 to 14.
  if (!(lo < hi)) hi = lo + (in.integer ? 4.0 : 1.0);
  return {lo, hi};
}

std::vector<double> sweep_samples(const SweptInput& in, std::size_t n) {
  const auto [lo, hi] = sweep_range(in);
  const double x0 = in.x0;
  std::vector<double> out;
  // Explicit values ignore both the range and n, and they keep their given order unless x0 must be
  // added.
  if (in.explicit_values) {
    for (double v : *in.explicit_values) {
      if (out.size() == kMaxExplicitValues) break;
      if (std::isfinite(v)) out.push_back(v);
    }
  } else if (in.step) {
    // The number of steps each side is n / 2, clamped to 1 through 8. For example, n = 5 gives x0
    // - 2 step through x0 + 2 step. Values outside the clamped range are dropped.
    const auto m = static_cast<long>(std::min(std::max<std::size_t>(n / 2, 1), kMaxStepsEachSide));
    for (long i = -m; i <= m; ++i) {
      const double v = x0 + static_cast<double>(i) * *in.step;
      if (v >= lo && v <= hi) out.push_back(v);
    }
  } else if (in.integer) {
    out = integer_samples(lo, hi, n);
  } else if (in.log_scale && lo > 0) {
    // Dividing by max(n, 2) - 1 avoids division by zero for n = 1, which yields lo alone. The
    // samples are geometric, so j = d lands on hi.
    const double d = static_cast<double>(std::max<std::size_t>(n, 2) - 1);
    for (std::size_t j = 0; j < n; ++j)
      out.push_back(lo * math_pow(hi / lo, static_cast<double>(j) / d));
  } else {
    // For example, n = 3 over 1 to 7 gives 1, 4, 7.
    const double d = static_cast<double>(std::max<std::size_t>(n, 2) - 1);
    for (std::size_t j = 0; j < n; ++j) out.push_back(static_cast<double>(j) * (hi - lo) / d + lo);
  }
  const double eps = sweep_closeness(x0);
  // x0 is appended and the list re-sorted only when no sample lies within the closeness tolerance
  // of it.
  if (std::any_of(out.begin(), out.end(), [&](double v) { return std::fabs(v - x0) <= eps; }))
    return out;
  out.push_back(x0);
  stable_sort_less(out);
  return out;
}

// The order is breadth-first over intervals, so a cut anywhere leaves samples spread over the
// whole range. For example, n = 5 gives 0, 4, 2, 1, 3, and n = 1 gives just 0.
std::vector<std::size_t> bisection_order(std::size_t n) {
  std::vector<std::size_t> out;
  if (n == 0) return out;
  out.push_back(0);
  if (n > 1) out.push_back(n - 1);
  std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
  while (!queue.empty()) {
    const auto [a, b] = queue.front();
    queue.pop_front();
    const std::size_t mid = (a + b) / 2;
    // Adjacent ends have no index between them.
    if (mid == a || mid == b) continue;
    out.push_back(mid);
    queue.emplace_back(a, mid);
    queue.emplace_back(mid, b);
  }
  return out;
}

}  // namespace zu
