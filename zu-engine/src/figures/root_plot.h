// The root plot: the complex outputs of a solved result as marked points in the complex plane,
// with the line each traces while the first swept input runs over its range, and the unit circle
// when an output speaks of a radius.
#pragma once

#include <optional>
#include <span>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

// None when no output is a complex number (an object with "re" and "im"); the first of `swept`
// (when there is one) is swept.
std::optional<FigureDraft> root_plot_figure(FigureBudget& budget, const FigureContext& ctx,
                                            std::span<const SweptInput> swept);

}  // namespace zu
