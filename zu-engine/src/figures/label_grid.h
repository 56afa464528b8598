// The two-input grid: a categorical answer (the first input's label output) over a grid of
// values of two swept inputs, one coloured cell per answered pair, the user's pair ringed.
#pragma once

#include <optional>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

// A on the x axis, B on the y axis; none when the budget allows fewer than 5 x 5 points, a fifth
// distinct answer turns up, or fewer than 2 answers or 8 answered cells remain.
std::optional<FigureDraft> label_grid_figure(FigureBudget& budget, const FigureContext& ctx,
                                             const SweptInput& a, const SweptInput& b);

}  // namespace zu
