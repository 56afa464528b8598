// Choosing the inputs that sweeps, the two-input grid and the root plot vary: candidates from the
// given inputs (numbers, list entries, matrix cells, whole numbers inside a text), thinned by the
// graph's node names and by the budget, then screened with a few probe evaluations and ordered
// by how much they move the answer.
#pragma once

#include <string>
#include <vector>

#include "figures/context.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

// Candidates are kept to this many.
inline constexpr std::size_t kMaxSweepCandidates = 10;

// The candidates of the given inputs in order: numbers and integers first, then list entries and
// numbers in texts; matrix cells only when there is nothing else. At most ten.
std::vector<SweptInput> sweep_candidates(const FigureContext& ctx);

// The distinct node names of the graph inputs (edge lists), in order of first appearance.
std::vector<std::string> graph_node_names(const FigureContext& ctx);

// The swept inputs of the call, largest effect first: candidates whose value names a graph node
// are dropped, the rest cut to one per ten affordable points, and screened. With fewer than ten
// affordable points the first candidate is kept unscreened (with a few explicit values when the
// budget is very small).
std::vector<SweptInput> select_swept_inputs(FigureBudget& budget, const FigureContext& ctx);

}  // namespace zu
