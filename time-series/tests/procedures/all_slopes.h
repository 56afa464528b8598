// The median of the pairwise slopes as the method states it, for the tests to compare against:
// every slope formed in row order, a stable sort, the middle one or the mean of the middle two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ts::test {

inline double all_slopes_median(const std::vector<double>& x) {
  std::vector<double> slopes;
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      slopes.push_back((x[j] - x[i]) / static_cast<double>(j - i));
    }
  }
  std::stable_sort(slopes.begin(), slopes.end());
  const std::size_t half = slopes.size() / 2;
  return slopes.size() % 2 == 1 ? slopes[half] : (slopes[half - 1] + slopes[half]) / 2.0;
}

}  // namespace ts::test
