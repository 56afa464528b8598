// Which values of a swept input a figure recomputes the answer at: the range around the user's
// value, the sample values inside it, and the order of evaluation that keeps an early stop spread
// over the whole range.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "figures/swept.h"

namespace zu {

// A sample this close to x0 stands for the user's own value: 1e-12 times max(|x0|, 1e-300).
double sweep_closeness(double x0);

// (lo, hi) around x0: eight steps either side with a step, a factor of ten either side on a log
// scale, twice |x0| either side when symmetric, whole-number ranges for integers, else 0.25 x0 to
// 1.75 x0 (-1 to 1 for x0 = 0); clamped to the declared bounds and never empty.
std::pair<double, double> sweep_range(const SweptInput& input);

// About n sample values over the range (the explicit values instead when there are any), always
// holding x0 or a value within 1e-12 relative of it; sorted ascending when x0 had to be added.
std::vector<double> sweep_samples(const SweptInput& input, std::size_t n);

// The indexes 0 to n - 1, each once: the two ends, then the midpoints level by level.
std::vector<std::size_t> bisection_order(std::size_t n);

}  // namespace zu
