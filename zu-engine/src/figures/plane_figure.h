// Quantities that live in a plane: the rows of a two-column input as points (coloured by
// labels, with small point sets as squares, single points as stars and a separating line), or
// vectors of two entries drawn as arrows from the origin. Both at equal scale on the two axes.
#pragma once

#include <optional>
#include <span>
#include <utility>

#include "figures/axes.h"
#include "figures/context.h"
#include "figures/document.h"

namespace zu {

// The two axes of a window at equal scale around data points: centred on the middle of their
// ranges, 1.16 times the larger range high (at least 1e-300) and as wide as the plot box's
// aspect asks, an empty or non-finite range widened as plotted ranges are, no margin. None when
// the points lie so far apart that the window's span is beyond the double range.
std::optional<std::pair<PlotAxis, PlotAxis>> equal_scale_axes(std::span<const double> xs,
                                                              std::span<const double> ys);

// The points figure when an input is a matrix of two columns with 3 to 400 rows, otherwise the
// vector figure of at least two non-zero vectors of two entries, one of them an answer; nothing
// when an input is an edge list or the window cannot hold the data.
std::optional<FigureDraft> plane_figure(const FigureContext& ctx);

}  // namespace zu
