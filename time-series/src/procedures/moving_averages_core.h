// Method core of the moving averages on the series' doubles: the simple, linearly weighted and
// centred averages of every window. Each window sum is the exactly rounded one (math.fsum) that
// the methods define, and each average the same double as the runtime's operations give it;
// the sums come from exact running sums instead of from every window afresh. No work step: the
// callers charge the operations their methods count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// math.fsum(x[i : i + k]) / k for i = 0 .. n - k (k an Int, 1 <= k <= n).
Result<std::vector<double>> simple_averages(std::span<const double> x, std::int64_t k);

// math.fsum([(j + 1) * x[i + j] for j in range(k)]) / d for i = 0 .. n - k (1 <= k <= n): the
// Int weight times the value, each product rounded, the oldest value weighted 1.
Result<std::vector<double>> weighted_averages(std::span<const double> x, std::int64_t k,
                                              double d);

// The centred moving average of length k at t = h .. n - h - 1, h = k // 2: for an odd k,
// math.fsum(x[t - h : t + h + 1]) / k; for an even k (the 2 x k average), ((0.5 * x[t - h] +
// math.fsum(x[t - h + 1 : t + h])) + 0.5 * x[t + h]) / k. k >= 2, n >= k (n > k for an even k).
Result<std::vector<double>> centred_averages(std::span<const double> x, std::int64_t k);

}  // namespace ts
