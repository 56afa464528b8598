// The graph figure.
#include "figures/graph_figure.h"

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>
#include <variant>

#include "engine/json_number.h"
#include "figures/axes.h"
#include "figures/labels.h"
#include "figures/plane_figure.h"
#include "figures/readers.h"
#include "runtime/portable_math.h"
#include "runtime/repr.h"
#include "text/unicode.h"

namespace zu {

namespace {

// Caps on edges and nodes, and on output arrays looked at. Weights are written only on graphs of
// at most 30 edges. The node radius is 13 up to 16 nodes, else 9. Labels are cut to 4 characters.
// The circle layout is an ellipse around (300, 165).
constexpr std::size_t kMostEdges = 60;
constexpr std::size_t kMostNodes = 32;
constexpr std::size_t kMostWeightLabels = 30;
constexpr std::size_t kMostNamedItems = 64;
constexpr std::size_t kLargeGraphNodes = 16;
constexpr std::size_t kNodeLabelChars = 4;
constexpr double kCircleX = 300;
constexpr double kCircleY = 165;
constexpr double kCircleHalfWidth = 136.25;
constexpr double kCircleHalfHeight = 109;

// A single node named by an output whose name contains one of these words is filled.
constexpr std::string_view kNamingWords[] = {"best", "most", "node", "nearest", "farthest"};

using Point = std::pair<double, double>;

// source is the input or output name the edges come from. computed picks the title's wording.
struct Graph {
  std::vector<InputEdge> edges;
  std::string source;
  bool computed = false;
};

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the order of first appearance without duplicates. The lookup is linear, which stays small
// under the node and item caps.
void add_once(std::vector<std::string>& list, const std::string& name) {
  if (!contains(list, name)) list.push_back(name);
}

// The edges of the first "edges" input that coerces to a non-empty edge list.
std::optional<Graph> given_graph(const FigureContext& ctx) {
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in || in->type != "edges") continue;
    std::optional<InputValue> v = coerced_input(*in, arg.value);
    auto* edges = v ? std::get_if<InputValue::Edges>(&v->data) : nullptr;
    if (!edges) continue;
    if (edges->edges.empty()) return std::nullopt;
    return Graph{std::move(edges->edges), arg.name, false};
  }
  return std::nullopt;
}

// A non-string item is written as JSON text, so the number 3 names the node "3".
std::string node_text(const JsonValue& item) {
  return item.is_string() ? item.as_string() : json_write(item);
}

// The edges the outputs named with "edge" hold; none when one of them holds an element that is
// not a pair among its first 60.
std::optional<Graph> computed_graph(const FigureContext& ctx) {
  // Edges are appended from every output whose name contains "edge", at most 60 from each, so the
  // total can exceed 60 and be refused later. Members past the second of an edge are ignored, and
  // no weight is read. source ends as the last such output. With no such output the graph is
  // empty, which graph_figure refuses.
  Graph g;
  g.computed = true;
  for (const OutputEntry& o : ctx.outputs) {
    if (o.name.find("edge") == std::string::npos || !o.value.is_array()) continue;
    const JsonArray& items = o.value.items();
    for (std::size_t i = 0; i < items.size() && i < kMostEdges; ++i) {
      const JsonValue& e = items[i];
      if (!e.is_array() || e.items().size() < 2) return std::nullopt;
      g.edges.push_back(InputEdge{node_text(e.items()[0]), node_text(e.items()[1]), std::nullopt});
    }
    g.source = o.name;
  }
  return g;
}

// The row a node name stands for: "+"? digits, below `rows`.
std::optional<std::size_t> row_number(std::string_view name, std::size_t rows) {
  if (name.starts_with('+')) name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  if (n >= rows) return std::nullopt;
  return static_cast<std::size_t>(n);
}

// The data points of the nodes from the last "matrix" input of two columns whose rows every
// node name numbers.
std::optional<std::vector<Point>> given_coordinates(const FigureContext& ctx,
                                                    const std::vector<std::string>& nodes) {
  // A later matrix that numbers every node replaces an earlier one, so the last one wins. Reading
  // stops at the first node name that is not a row number, and that matrix is then skipped because
  // the counts differ.
  std::optional<std::vector<Point>> out;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in || in->type != "matrix") continue;
    const std::optional<InputValue> v = coerced_input(*in, arg.value);
    const auto* m = v ? std::get_if<InputValue::Matrix>(&v->data) : nullptr;
    // A matrix without rows numbers no node.
    if (!m || m->rows.empty() || m->rows.front().size() != 2) continue;
    std::vector<Point> points;
    for (const std::string& name : nodes) {
      const std::optional<std::size_t> k = row_number(name, m->rows.size());
      if (!k) break;
      points.emplace_back(m->rows[*k][0], m->rows[*k][1]);
    }
    if (points.size() == nodes.size()) out = std::move(points);
  }
  return out;
}

// The angle starts at -pi/2, the top in SVG where y grows downward. For n = 4: (300, 56), (436.25,
// 165), (300, 274), (163.75, 165).
std::vector<Point> circle_positions(std::size_t n) {
  std::vector<Point> out;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n) -
                     std::numbers::pi / 2;
    out.emplace_back(kCircleX + kCircleHalfWidth * cos_f64(t),
                     kCircleY + kCircleHalfHeight * sin_f64(t));
  }
  return out;
}

// The positions of the nodes at their data points; none when no window holds them all.
std::optional<std::vector<Point>> coordinate_positions(const std::vector<Point>& data) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& [x, y] : data) {
    xs.push_back(x);
    ys.push_back(y);
  }
  const auto window = equal_scale_axes(xs, ys);
  if (!window) return std::nullopt;
  const auto& [ax, ay] = *window;
  std::vector<Point> out;
  for (const auto& [x, y] : data) out.emplace_back(ax.position(x), ay.position(y));
  return out;
}

// An output item as a node name: a string, or a number written as a 64-bit integer.
std::optional<std::string> item_name(const JsonValue& item) {
  if (item.is_string()) return item.as_string();
  if (item.is_number()) {
    if (const auto n = json_number_int64(item.number_text())) return int_repr(*n);
  }
  return std::nullopt;
}

// One 3-significant-digit text per node, indexed like the node list.
struct NodeValues {
  std::string output;
  std::vector<std::string> texts;
};

struct Highlights {
  std::vector<std::string> filled;
  std::optional<NodeValues> values;
};

// Arrays of 1 to 64 items are looked at. The first array of exactly n finite numbers that are not
// all node names supplies the values. An array of fewer than n node names fills those nodes.
// Example with nodes 0, 1, 2: [0, 4, 7] gives values, while [0, 1, 2] does neither. A scalar fills
// its node only under a naming-word output name.
Highlights output_highlights(const FigureContext& ctx, const std::vector<std::string>& nodes) {
  Highlights out;
  const std::size_t n = nodes.size();
  for (const OutputEntry& o : ctx.outputs) {
    const JsonValue& v = o.value;
    if (v.is_array() && !v.items().empty() && v.items().size() <= kMostNamedItems) {
      const JsonArray& items = v.items();
      std::vector<std::optional<std::string>> names;
      for (const JsonValue& item : items) names.push_back(item_name(item));
      const bool all_nodes = std::all_of(names.begin(), names.end(), [&](const auto& name) {
        return name && contains(nodes, *name);
      });
      const bool all_numbers = std::all_of(items.begin(), items.end(), [](const JsonValue& item) {
        return json_finite_number(item).has_value();
      });
      // One number per node, not all of them node names: the values written under the nodes.
      if (items.size() == n && all_numbers && !out.values && !all_nodes) {
        NodeValues values{o.name, {}};
        for (const JsonValue& item : items)
          values.texts.push_back(format_significant(3, *json_finite_number(item)));
        out.values = std::move(values);
        continue;
      }
      if (all_nodes && items.size() < n) {
        for (const auto& name : names) add_once(out.filled, *name);
      }
      continue;
    }
    if (!v.is_string() && !v.is_number()) continue;
    const std::optional<std::string> name = item_name(v);
    if (!name || !contains(nodes, *name)) continue;
    if (std::any_of(std::begin(kNamingWords), std::end(kNamingWords),
                    [&](std::string_view w) { return o.name.find(w) != std::string::npos; }))
      out.filled.push_back(*name);
  }
  return out;
}

// Inputs other than the graph's own are read. Text, integer and vector inputs are split into
// items; a number input counts as one trimmed item; other types are skipped. An input rings its
// items only when it has fewer items than there are nodes and every item is a node. For example, a
// start node "A" is ringed on a five-node graph.
std::vector<std::string> ringed_nodes(const FigureContext& ctx, const std::string& source,
                                      const std::vector<std::string>& nodes) {
  std::vector<std::string> out;
  for (const EngineArg& arg : ctx.args) {
    if (arg.name == source) continue;
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in) continue;
    const std::string text = figure_arg_text(arg.value).value_or("");
    std::vector<std::string> items;
    if (in->type == "text" || in->type == "integer" || in->type == "vector") {
      items = split_items(text);
    } else if (in->type == "number") {
      items.emplace_back(strip_white_space(text));
    } else {
      continue;
    }
    if (items.size() >= nodes.size() ||
        !std::all_of(items.begin(), items.end(),
                     [&](const std::string& item) { return contains(nodes, item); }))
      continue;
    for (const std::string& item : items) add_once(out, item);
  }
  return out;
}

// Joins with ", ": ["a", "b"] gives "a, b".
std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

// The loop runs to i == size so the last piece is flushed. Only commas, semicolons and blanks
// split; other white space is trimmed from piece ends only.
std::vector<std::string> split_items(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
    const std::string_view piece = strip_white_space(text.substr(start, i - start));
    if (!piece.empty()) out.emplace_back(piece);
    start = i + 1;
  }
  return out;
}

// An edges input takes precedence. Computed edges are tried only when no input yields a graph.
std::optional<FigureDraft> graph_figure(const FigureContext& ctx) {
  std::optional<Graph> graph = given_graph(ctx);
  if (!graph) graph = computed_graph(ctx);
  if (!graph || graph->edges.empty() || graph->edges.size() > kMostEdges) return std::nullopt;
  const std::vector<InputEdge>& edges = graph->edges;

  // Nodes are kept in order of first appearance, the from node before the to node, and that order
  // indexes the positions and the values.
  std::vector<std::string> nodes;
  for (const InputEdge& e : edges) {
    add_once(nodes, e.from);
    add_once(nodes, e.to);
  }
  if (nodes.size() > kMostNodes) return std::nullopt;
  const std::size_t n = nodes.size();

  // Coordinates too far apart for one window leave the nodes on the circle.
  std::optional<std::vector<Point>> coordinates = given_coordinates(ctx, nodes);
  if (coordinates) coordinates = coordinate_positions(*coordinates);
  const Highlights highlights = output_highlights(ctx, nodes);
  const std::vector<std::string> ringed = ringed_nodes(ctx, graph->source, nodes);
  const std::vector<Point> at = coordinates ? *coordinates : circle_positions(n);
  // A smaller radius keeps larger graphs from crowding.
  const int r = n <= kLargeGraphNodes ? 13 : 9;
  // Every edge end is in nodes because the nodes were built from these same edges, so the found
  // index is in range.
  const auto position = [&](const std::string& name) {
    return at[static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), name) - nodes.begin())];
  };

  std::string body;
  draw_headline(body, ctx.headline);
  bool weights_written = false;
  for (const InputEdge& e : edges) {
    const auto [px, py] = position(e.from);
    const auto [qx, qy] = position(e.to);
    body += "<line class=\"zup-k\" x1=\"" + fixed1(px) + "\" y1=\"" + fixed1(py) + "\" x2=\"" +
            fixed1(qx) + "\" y2=\"" + fixed1(qy) + "\"/>";
    // The weight sits at the edge's midpoint, 4 right and 4 up.
    if (edges.size() <= kMostWeightLabels && e.weight) {
      body += "<text class=\"zup-vt\" x=\"" + fixed1((px + qx) * 0.5 + 4) + "\" y=\"" +
              fixed1((py + qy) * 0.5 - 4) + "\" text-anchor=\"middle\">" +
              xml_escape(format_significant(4, *e.weight)) + "</text>";
      weights_written = true;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const auto [x, y] = at[i];
    // The ring, of radius r + 5, is drawn before the node so it shows as an outline around it.
    if (contains(ringed, nodes[i])) {
      body += "<circle class=\"zup-k\" cx=\"" + fixed1(x) + "\" cy=\"" + fixed1(y) + "\" r=\"" +
              fixed1(r + 5) + "\"/>";
    }
    body += std::string("<circle class=\"") +
            (contains(highlights.filled, nodes[i]) ? "zup-d" : "zup-d4") + "\" cx=\"" + fixed1(x) +
            "\" cy=\"" + fixed1(y) + "\" r=\"" + std::to_string(r) +
            "\"/><text class=\"zup-bt\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y + 4.5) +
            "\" text-anchor=\"middle\">" + xml_escape(shorten_label(nodes[i], kNodeLabelChars)) +
            "</text>";
    // The value sits 15 below the node's bottom edge.
    if (highlights.values) {
      body += "<text class=\"zup-vt\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y + r + 15) +
              "\" text-anchor=\"middle\">" + xml_escape(highlights.values->texts[i]) + "</text>";
    }
  }

  const std::string title =
      graph->computed ? "The computed " + graph->source + " as a graph"
                      : "The network of " + graph->source + " (" + std::to_string(n) + " nodes, " +
                            std::to_string(edges.size()) + " edges)";
  // The caption says "at the given coordinates" only when both given_coordinates and
  // coordinate_positions succeeded.
  std::string caption = "The " + std::to_string(edges.size()) + " edges as given" +
                        (weights_written ? " (weights written on them)" : "") + ", drawn " +
                        (coordinates ? "at the given coordinates" : "with the nodes on a circle") +
                        ".";
  if (!highlights.filled.empty())
    caption += " Filled: nodes named by the answer (" + joined(highlights.filled) + ").";
  if (!ringed.empty()) caption += " Ringed: nodes named in the inputs (" + joined(ringed) + ").";
  if (highlights.values) caption += " Under each node: its " + highlights.values->output + ".";
  return FigureDraft{title, std::move(body), std::move(caption)};
}

}  // namespace zu
