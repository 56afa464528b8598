// The figure of computed series (forecasts, smoothed values, autocorrelations, fitted trends):
// plotted against an increasing output of the same length when there is one, otherwise entry by
// entry.
#pragma once

#include <optional>

#include "figures/context.h"
#include "figures/document.h"

namespace zu {

// The series figure of a solved result, or nothing when no output is a list of 2 to 400 finite
// numbers. Evaluates nothing.
std::optional<FigureDraft> series_figure(const FigureContext& ctx);

}  // namespace zu
