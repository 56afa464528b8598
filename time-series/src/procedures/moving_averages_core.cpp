// The moving averages of every window from exact running sums.
#include "procedures/moving_averages_core.h"

#include <cstddef>
#include <optional>

#include "procedures/native_kernels.h"

namespace ts {

Result<std::vector<double>> simple_averages(std::span<const double> x, std::int64_t k) {
  std::vector<double> averages = ZU_TRY(window_sums(x, static_cast<std::size_t>(k)));
  const auto divisor = static_cast<double>(k);
  for (double& a : averages) a /= divisor;
  return averages;
}

Result<std::vector<double>> weighted_averages(std::span<const double> x, std::int64_t k,
                                              double d) {
  const auto w = static_cast<std::size_t>(k);
  const std::size_t count = x.size() - w + 1;
  std::vector<double> averages;
  averages.reserve(count);
  // Every window has its own rounded products, so each window is summed apart; its products add
  // up to at most k (k + 1) / 2 times the largest magnitude, and with their rounding to less than
  // k (k + 1) times it.
  const auto span = static_cast<std::uint64_t>(k);
  if (const std::optional<FixedPointSums> fixed = FixedPointSums::for_values(x, span * (span + 1))) {
    std::vector<double> weights(w);
    for (std::size_t j = 0; j < w; ++j) weights[j] = static_cast<double>(j + 1);
    const auto each_window = [&](auto zero, auto&& units) {
      for (std::size_t i = 0; i < count; ++i) {
        auto s = zero;
        for (std::size_t j = 0; j < w; ++j) s += units(weights[j] * x[i + j]);
        averages.push_back(fixed->rounded(s) / d);
      }
    };
    if (fixed->narrow()) {
      each_window(std::int64_t{0}, [&](double v) { return fixed->narrow_units(v); });
    } else if (fixed->narrow_items(span)) {
      each_window(FixedPointSums::Wide{0},
                  [&](double v) { return FixedPointSums::Wide{fixed->narrow_units(v)}; });
    } else {
      each_window(FixedPointSums::Wide{0}, [&](double v) { return fixed->units(v); });
    }
    return averages;
  }
  std::vector<double> products(w);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < w; ++j) products[j] = static_cast<double>(j + 1) * x[i + j];
    averages.push_back(ZU_TRY(exact_sum(products)).as_float() / d);
  }
  return averages;
}

Result<std::vector<double>> centred_averages(std::span<const double> x, std::int64_t k) {
  const auto divisor = static_cast<double>(k);
  if (k % 2 == 1) return simple_averages(x, k);
  // The inner k - 1 values of the window at t = i + h start at i + 1, and the last ends at n - 2.
  const auto w = static_cast<std::size_t>(k);
  const std::vector<double> inner = ZU_TRY(window_sums(x.subspan(1, x.size() - 2), w - 1));
  std::vector<double> averages;
  averages.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const double older = 0.5 * x[i];
    const double newer = 0.5 * x[i + w];
    averages.push_back(((older + inner[i]) + newer) / divisor);
  }
  return averages;
}

}  // namespace ts
