// The drawing of a network given as an edge list, or computed as one: nodes as labelled
// circles on a circle or at given coordinates, edges with their weights, the nodes the answer
// names filled, the nodes the inputs name ringed and one computed number under each node.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/context.h"
#include "figures/document.h"

namespace zu {

// The network of the first edge-list input, else of the outputs whose names hold "edge"; none
// when there is no edge, more than 60 edges or more than 32 nodes.
std::optional<FigureDraft> graph_figure(const FigureContext& ctx);

// The text cut at every ",", ";" and blank, each piece trimmed of white space, empty pieces left
// out: "a, c;d  e" gives a, c, d, e.
std::vector<std::string> split_items(std::string_view text);

}  // namespace zu
