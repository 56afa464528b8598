// Method core of classical decomposition: seasonal indices from the departures of a series from
// its centred moving average.
#pragma once

#include <vector>

#include "procedures/kit.h"

namespace ts {

// Checks the series x and the season length m (2 .. 52, at least two full seasons, positive
// values for the multiplicative form), estimates the trend by the centred moving average of
// length m (2 x m for even m), averages the detrended values (differences, or ratios when
// multiplicative) season by season and normalises the averages to sum 0 (or to average 1).
// The checked series, the indices and the raw season averages, index j belonging to the season
// of x[j]; or the first failing check's Value error.
struct SeasonalIndices {
  std::vector<double> series;
  std::vector<double> indices;
  std::vector<double> raw;
};
Result<SeasonalIndices> seasonal_indices_core(const PyValue& x, const PyValue& m,
                                              bool multiplicative);

}  // namespace ts
