// The choice figure: the first shown quantity for every choice of a choice or yes/no input, every
// other input as entered, as bars with the user's own choice highlighted.
#pragma once

#include <optional>
#include <span>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"

namespace zu {

// The figure of the first choice input (in request order) whose choices give at least two
// different values; none when no input does.
std::optional<FigureDraft> choice_figure(FigureBudget& budget, const FigureContext& ctx);

// At least two values present, and their spread above 1e-12 times the larger magnitude.
bool values_differ(std::span<const std::optional<double>> values);

}  // namespace zu
