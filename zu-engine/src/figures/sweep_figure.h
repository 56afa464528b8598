// The sweep figure: the answer recomputed while one input runs over a range around the user's
// value, every other input as entered, drawn as lines with the user's own result ringed and the
// stretches of a categorical answer shaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

// The samples the first sweep of a computation may plan with r affordable points, and those of
// a further sweep (none below five).
std::size_t first_sweep_points(std::uint64_t r);
std::optional<std::size_t> further_sweep_points(std::uint64_t r);

// The sweep of `input` with about n samples (at least 3), or none when too few samples answer or
// the answer neither moves nor changes its category along the range.
std::optional<FigureDraft> sweep_figure(FigureBudget& budget, const FigureContext& ctx,
                                        const SweptInput& input, std::size_t n);

}  // namespace zu
