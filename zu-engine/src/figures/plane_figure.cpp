// The points figure and the vector figure.
#include "figures/plane_figure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/json_number.h"
#include "figures/labels.h"
#include "figures/matrix_cells.h"
#include "figures/readers.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// The half-height is 0.58 times the larger data range, so the window is 1.16 times that range
// high.
constexpr double kWindowFactor = 0.58;
// This floor keeps a single point, or identical points, from giving a window of zero size.
constexpr double kLeastHalfSize = 1e-300;
constexpr std::size_t kLeastPoints = 3;
// Only a two-column input of 3 to 400 rows becomes the point set; other sizes can still appear as
// squares.
constexpr std::size_t kMostPoints = 400;
// Other two-column inputs are shown as squares only up to 20 rows. At most 40 squares per set are
// drawn, though the caption gives the full count.
constexpr std::size_t kMostSquareRows = 20;
constexpr std::size_t kSquaresDrawn = 40;
constexpr std::size_t kVectorsDrawn = 5;
constexpr std::size_t kLegendLabels = 4;
// A weight of |w| at or below this bound counts as zero when placing the separating line.
constexpr double kFlat = 1e-300;

using Point = std::pair<double, double>;

struct PlaneVector {
  std::string name;
  double x = 0;
  double y = 0;
  // The answer flag is true for vectors read from outputs and false for those read from inputs. It
  // picks the drawing style and where unit_of looks.
  bool answer = false;
};

struct PointSet {
  std::string name;
  std::vector<Point> points;
};

struct PointLabels {
  std::string name;
  std::vector<std::string> labels;
};

// What the given inputs hold for the plane: vectors of two entries, the first matrix of two
// columns with 3 to 400 rows, and whether any input is an edge list.
struct PlaneInputs {
  std::vector<PlaneVector> vectors;
  std::optional<PointSet> points;
  bool edges = false;
};

std::string sig4(double v) { return format_significant(4, v); }

std::string pair_text(double x, double y) { return "(" + sig4(x) + ", " + sig4(y) + ")"; }

// Gives none when the argument has no declared input of that name.
std::optional<InputValue> coerced_arg(const FigureContext& ctx, const EngineArg& arg) {
  const FigureInput* in = find_figure_input(ctx, arg.name);
  if (!in) return std::nullopt;
  return coerced_input(*in, arg.value);
}

// The pointer points into v and is valid only while v lives.
const std::vector<double>* vector_of(const std::optional<InputValue>& v) {
  if (!v) return nullptr;
  const auto* vec = std::get_if<InputValue::Vector>(&v->data);
  return vec ? &vec->values : nullptr;
}

// The rows of a coerced matrix of two columns (the engine keeps matrices rectangular).
const std::vector<std::vector<double>>* two_column_rows(const std::optional<InputValue>& v) {
  if (!v) return nullptr;
  const auto* m = std::get_if<InputValue::Matrix>(&v->data);
  // Only the first row's width is checked.
  if (!m || m->rows.empty() || m->rows.front().size() != 2) return nullptr;
  return &m->rows;
}

std::vector<Point> points_of(const std::vector<std::vector<double>>& rows) {
  std::vector<Point> out;
  out.reserve(rows.size());
  // Reads row[0] and row[1]; callers pass only rows from two-column matrices.
  for (const std::vector<double>& row : rows) out.emplace_back(row[0], row[1]);
  return out;
}

PlaneInputs read_inputs(const FigureContext& ctx) {
  PlaneInputs out;
  for (const EngineArg& arg : ctx.args) {
    for (const FigureInput& in : ctx.inputs) {
      // The edge flag comes from the declared input type, matched by name, not from the value.
      if (in.name == arg.name && in.type == "edges") out.edges = true;
    }
    const std::optional<InputValue> v = coerced_arg(ctx, arg);
    // A two-entry vector is always taken. Only the first two-column matrix of 3 to 400 rows
    // becomes the point set; later ones are left to square_sets.
    if (const std::vector<double>* vec = vector_of(v); vec && vec->size() == 2) {
      out.vectors.push_back(PlaneVector{arg.name, (*vec)[0], (*vec)[1], false});
    } else if (const auto* rows = two_column_rows(v);
               rows && !out.points && rows->size() >= kLeastPoints && rows->size() <= kMostPoints) {
      out.points = PointSet{arg.name, points_of(*rows)};
    }
  }
  return out;
}

// ---- Vector figure -------------------------------------------------------------------------------

std::string unit_of(const FigureContext& ctx, const PlaneVector& v) {
  // An answer's unit comes from the outputs and an input's unit from the declarations; a name
  // found in neither gives the empty unit.
  if (v.answer) {
    const OutputEntry* o = find_output(ctx.outputs, v.name);
    return o ? o->unit : std::string();
  }
  const FigureInput* in = find_figure_input(ctx, v.name);
  return in ? in->unit : std::string();
}

std::optional<FigureDraft> vector_figure(const FigureContext& ctx,
                                         std::vector<PlaneVector> vectors) {
  bool any_answer = false;
  for (const OutputEntry& o : ctx.outputs) {
    // Each output of exactly two numbers is appended as an answer after the input vectors.
    if (const auto pair = json_number_list(o.value, 2, 2)) {
      vectors.push_back(PlaneVector{o.name, (*pair)[0], (*pair)[1], true});
      any_answer = true;
    }
  }
  if (!any_answer) return std::nullopt;

  // Only vectors in the unit of the first answer share its plane.
  const auto first_answer =
      std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.answer; });
  // first_answer exists because any_answer is set. Any vector whose unit differs from it is
  // dropped, answers included.
  const std::string unit = unit_of(ctx, *first_answer);
  std::erase_if(vectors, [&](const PlaneVector& v) { return unit_of(ctx, v) != unit; });

  std::vector<std::string> zeros;
  // Zero vectors are removed from the drawing but kept by name for the caption.
  std::erase_if(vectors, [&](const PlaneVector& v) {
    if (v.x != 0 || v.y != 0) return false;
    zeros.push_back(v.name);
    return true;
  });
  // At least two vectors must remain, and at least one of them must be an answer.
  if (vectors.size() < 2 ||
      std::none_of(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.answer; }))
    return std::nullopt;
  // Truncation keeps the first five in order, and inputs come before answers.
  if (vectors.size() > kVectorsDrawn) vectors.resize(kVectorsDrawn);

  // The origin is included in the ranges so every arrow starts inside the window.
  std::vector<double> xs{0};
  std::vector<double> ys{0};
  for (const PlaneVector& v : vectors) {
    xs.push_back(v.x);
    ys.push_back(v.y);
  }
  const auto window = equal_scale_axes(xs, ys);
  if (!window) return std::nullopt;
  const auto& [ax, ay] = *window;
  std::string body;
  draw_axes(body, ax, ay, "First entry", "Second entry", ctx.headline);
  const double ox = ax.position(0);
  const double oy = ay.position(0);
  std::string listed;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const PlaneVector& v = vectors[i];
    // Answers cycle through styles 0 to 2 by their position i, and inputs use style 3. With inputs
    // a and b at positions 0 and 1, an answer at i = 2 gets style 2.
    const std::size_t k = v.answer ? i % 3 : 3;
    const double px = ax.position(v.x);
    const double py = ay.position(v.y);
    body += std::string("<line class=\"") + kCurveClasses[k] + "\" x1=\"" + fixed1(ox) +
            "\" y1=\"" + fixed1(oy) + "\" x2=\"" + fixed1(px) + "\" y2=\"" + fixed1(py) +
            "\"/><circle class=\"" + kDotClasses[k] + "\" cx=\"" + fixed1(px) + "\" cy=\"" +
            fixed1(py) + "\" r=\"4.5\"/>";
    draw_side_label(body, kBarText, px, py - 7, 7, v.name + " " + pair_text(v.x, v.y));
    listed += (i ? ", " : "") + v.name + " = " + pair_text(v.x, v.y);
  }
  std::string caption = "Each vector drawn from the origin: " + listed + " (answers drawn bold).";
  if (!zeros.empty()) {
    std::string names;
    for (const std::string& z : zeros) names += (names.empty() ? "" : ", ") + z;
    caption += " Zero (not drawn): " + names + ".";
  }
  return FigureDraft{"The vectors in the plane", std::move(body), std::move(caption)};
}

// ---- Points figure -------------------------------------------------------------------------------

std::optional<PointLabels> point_labels(const FigureContext& ctx, std::size_t m) {
  // Labels come from the first output array of exactly m numbers or strings. Failing that, they
  // come from the first input vector of length m, written with 4 significant digits.
  for (const OutputEntry& o : ctx.outputs) {
    if (!o.value.is_array() || o.value.items().size() != m) continue;
    const JsonArray& items = o.value.items();
    if (!std::all_of(items.begin(), items.end(),
                     [](const JsonValue& v) { return v.is_number() || v.is_string(); }))
      continue;
    PointLabels out{o.name, {}};
    for (const JsonValue& v : items) {
      if (v.is_string()) {
        out.labels.push_back(v.as_string());
      } else {
        // A number that does not read as a finite double counts as 0.
        out.labels.push_back(sig4(json_finite_number(v).value_or(0.0)));
      }
    }
    return out;
  }
  for (const EngineArg& arg : ctx.args) {
    const std::optional<InputValue> v = coerced_arg(ctx, arg);
    const std::vector<double>* vec = vector_of(v);
    if (!vec || vec->size() != m) continue;
    PointLabels out{arg.name, {}};
    for (double x : *vec) out.labels.push_back(sig4(x));
    return out;
  }
  return std::nullopt;
}

// Square sets are the outputs that are numeric two-column matrices of 1 to 40 rows, then every
// two-column input of up to 20 rows other than the point set.
std::vector<PointSet> square_sets(const FigureContext& ctx, const std::string& points_name) {
  std::vector<PointSet> out;
  for (const OutputEntry& o : ctx.outputs) {
    const std::optional<MatrixRows> rows = matrix_value(o.value);
    if (rows && rows->front().size() == 2) out.push_back(PointSet{o.name, points_of(*rows)});
  }
  for (const EngineArg& arg : ctx.args) {
    if (arg.name == points_name) continue;
    const std::optional<InputValue> v = coerced_arg(ctx, arg);
    const auto* rows = two_column_rows(v);
    if (rows && rows->size() <= kMostSquareRows) out.push_back(PointSet{arg.name, points_of(*rows)});
  }
  return out;
}

// w.x + b = 0 from the input vector "w" and the number of the input "b", when both are given.
std::optional<std::pair<Point, double>> separating_line(const FigureContext& ctx,
                                                        const std::vector<PlaneVector>& vectors) {
  // The line needs an input vector named "w" and an argument "b". The first "b" decides, and a "b"
  // that does not read as a number gives no line.
  const auto w = std::find_if(vectors.begin(), vectors.end(),
                              [](const PlaneVector& v) { return v.name == "w"; });
  if (w == vectors.end()) return std::nullopt;
  for (const EngineArg& arg : ctx.args) {
    if (arg.name != "b") continue;
    const std::optional<std::string> text = figure_arg_text(arg.value);
    if (!text) return std::nullopt;
    const auto b = read_figure_number(*text);
    if (!b) return std::nullopt;
    return std::pair{Point{w->x, w->y}, b->first};
  }
  return std::nullopt;
}

std::string line_markup(const PlotAxis& ax, const PlotAxis& ay, Point w, double b) {
  const auto [w1, w2] = w;
  Point from;
  Point to;
  // Unless w2 is nearly zero, y is solved at both window edges. For w = (1, 1), b = −2 and x from
  // 0 to 4, the line runs from (0, 2) to (4, −2). Otherwise the line is vertical at x = −b / w1,
  // and with both weights zero nothing is drawn.
  if (std::fabs(w2) > kFlat) {
    from = {ax.lo, -(w1 * ax.lo + b) / w2};
    to = {ax.hi, -(w1 * ax.hi + b) / w2};
  } else if (std::fabs(w1) > kFlat) {
    from = {-b / w1, ay.lo};
    to = {-b / w1, ay.hi};
  } else {
    return std::string();
  }
  return "<line class=\"zup-c4\" stroke-dasharray=\"6 4\" x1=\"" + fixed1(ax.position(from.first)) +
         "\" y1=\"" + fixed1(ay.position(from.second)) + "\" x2=\"" + fixed1(ax.position(to.first)) +
         "\" y2=\"" + fixed1(ay.position(to.second)) + "\"/>";
}

std::optional<FigureDraft> points_figure(const FigureContext& ctx, const PointSet& points,
                          const std::vector<PlaneVector>& vectors) {
  const std::size_t m = points.points.size();
  const std::optional<PointLabels> labels = point_labels(ctx, m);
  const std::vector<PointSet> squares = square_sets(ctx, points.name);
  std::vector<const PlaneVector*> stars;
  // Every input vector except "w" is drawn as a star; "w" only defines the line.
  for (const PlaneVector& v : vectors) {
    if (v.name != "w") stars.push_back(&v);
  }
  const std::optional<std::pair<Point, double>> line = separating_line(ctx, vectors);

  // The window spans points, squares and stars; the line is cut to the window instead.
  std::vector<double> xs;
  std::vector<double> ys;
  const auto add = [&](double x, double y) {
    xs.push_back(x);
    ys.push_back(y);
  };
  for (const auto& [x, y] : points.points) add(x, y);
  for (const PointSet& s : squares) {
    for (const auto& [x, y] : s.points) add(x, y);
  }
  for (const PlaneVector* v : stars) add(v->x, v->y);
  const auto window = equal_scale_axes(xs, ys);
  if (!window) return std::nullopt;
  const auto& [ax, ay] = *window;

  std::string body;
  draw_axes(body, ax, ay, "First column", "Second column", ctx.headline);
  // Marks are clipped to the plot box, so the line and far-off squares do not spill over the axes.
  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
          "</clipPath><g clip-path=\"url(#CLIPID)\">";
  if (line) body += line_markup(ax, ay, line->first, line->second);

  std::vector<std::string> seen;  // distinct labels in first-seen order
  for (std::size_t k = 0; k < m; ++k) {
    std::size_t colour = 0;
    if (labels) {
      const std::string& label = labels->labels[k];
      auto at = std::find(seen.begin(), seen.end(), label);
      if (at == seen.end()) at = seen.insert(seen.end(), label);
      // A label's colour is its first-seen position modulo the number of dot classes, so labels
      // "a", "b", "a" give colours 0, 1, 0.
      colour = static_cast<std::size_t>(at - seen.begin()) % kDotClasses.size();
    }
    const auto [x, y] = points.points[k];
    body += std::string("<circle class=\"") + kDotClasses[colour] + "\" cx=\"" +
            fixed1(ax.position(x)) + "\" cy=\"" + fixed1(ay.position(y)) + "\" r=\"5\"/>";
  }
  for (const PointSet& s : squares) {
    for (std::size_t k = 0; k < s.points.size() && k < kSquaresDrawn; ++k) {
      const auto [x, y] = s.points[k];
      body += "<rect class=\"zup-k\" x=\"" + fixed1(ax.position(x) - 6) + "\" y=\"" +
              fixed1(ay.position(y) - 6) + "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlaneVector* v : stars) {
    const double px = ax.position(v->x);
    const double py = ay.position(v->y);
    // The five corners are visited in the order that traces a five-pointed star around the point.
    const Point corners[] = {{px, py - 9}, {px + 8, py + 6}, {px - 8, py - 3}, {px + 8, py - 3},
                             {px - 8, py + 6}};
    std::string d;
    for (const auto& [cx, cy] : corners) d += (d.empty() ? "M" : " L") + fixed1(cx) + "," + fixed1(cy);
    body += "<path class=\"zup-m\" d=\"" + d + " Z\"/>";
  }
  body += "</g>";
  // The legend appears only with labels and at most four distinct values; its i-th entry uses the
  // same colour as label i.
  if (labels && seen.size() <= kLegendLabels) {
    std::vector<LegendEntry> entries;
    for (std::size_t i = 0; i < seen.size(); ++i)
      entries.push_back(LegendEntry{labels->name + " " + seen[i], kDotClasses[i]});
    draw_legend(body, entries);
  }

  std::string caption = "The " + std::to_string(m) + " rows of " + points.name +
                        " as points (first column across, second up)";
  if (labels) caption += ", coloured by " + labels->name;
  caption += ".";
  for (const PointSet& s : squares)
    caption += " Squares: " + s.name + " (" + std::to_string(s.points.size()) + " points).";
  for (const PlaneVector* v : stars) caption += " Star: " + v->name + " = " + pair_text(v->x, v->y) + ".";
  if (line) caption += " Line: where w.x + b = 0.";
  return FigureDraft{"The points of " + points.name + " in the plane", std::move(body),
                     std::move(caption)};
}

}  // namespace

// Empty spans count as the single value 0. For xs from 0 to 2 and ys from 0 to 1, the larger range
// is 2, h = 1.16 and w = h × kBoxWidth / kBoxHeight, centred on (1, 0.5).
std::optional<std::pair<PlotAxis, PlotAxis>> equal_scale_axes(std::span<const double> xs,
                                                              std::span<const double> ys) {
  static constexpr double kNone[] = {0.0};
  if (xs.empty()) xs = kNone;
  if (ys.empty()) ys = kNone;
  const auto [xlo, xhi] = std::minmax_element(xs.begin(), xs.end());
  const auto [ylo, yhi] = std::minmax_element(ys.begin(), ys.end());
  // For points far enough apart, the difference can reach infinity; the finiteness check below
  // then gives none.
  const double h = std::max(std::max(*xhi - *xlo, *yhi - *ylo), kLeastHalfSize) * kWindowFactor;
  const double w = h * kBoxWidth / kBoxHeight;
  const double cx = (*xlo + *xhi) * 0.5;
  const double cy = (*ylo + *yhi) * 0.5;
  const auto [x0, x1] = widen_range(cx - w, cx + w, false);
  const auto [y0, y1] = widen_range(cy - h, cy + h, false);
  if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return std::nullopt;
  return std::pair{PlotAxis::x(x0, x1), PlotAxis::y(y0, y1)};
}

// An edge-list input blocks both figures. A point set takes precedence, and the input vectors then
// serve only as stars and the separating line.
std::optional<FigureDraft> plane_figure(const FigureContext& ctx) {
  PlaneInputs inputs = read_inputs(ctx);
  if (inputs.edges) return std::nullopt;
  if (inputs.points) return points_figure(ctx, *inputs.points, inputs.vectors);
  return vector_figure(ctx, std::move(inputs.vectors));
}

}  // namespace zu
