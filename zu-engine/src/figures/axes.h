// The plot box that every plotted figure shares, the mapping of data to document positions, the
// tick rule, and the primitives that append axes, headline, legend and path data to a body.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/text_width.h"

namespace zu {

// The plot box in document units.
inline constexpr double kBoxLeft = 96;
inline constexpr double kBoxTop = 44;
inline constexpr double kBoxRight = 504;
inline constexpr double kBoxBottom = 278;
inline constexpr double kBoxWidth = kBoxRight - kBoxLeft;
inline constexpr double kBoxHeight = kBoxBottom - kBoxTop;
static_assert(kBoxWidth == 408 && kBoxHeight == 234);

// Texts end at least this far inside the document's edges, where a renderer cuts them off.
inline constexpr double kTextEdge = 4;

// The width of the widest text centred at `centre` along a side of the document `length` long
// that ends kTextEdge inside both ends of the side.
inline double centred_room(double centre, double length) {
  return 2 * std::min(centre - kTextEdge, length - kTextEdge - centre);
}

// One axis: the data values at its ends and their document positions (an x axis runs from 96 to
// 504, a y axis from 278 up to 44).
struct PlotAxis {
  double lo = 0;
  double hi = 1;
  double start = kBoxLeft;
  double end = kBoxRight;
  bool log = false;

  static PlotAxis x(double lo, double hi, bool log = false) { return {lo, hi, kBoxLeft, kBoxRight, log}; }
  static PlotAxis y(double lo, double hi, bool log = false) { return {lo, hi, kBoxBottom, kBoxTop, log}; }

  // The document position of v (outside the box for values outside lo..hi).
  double position(double v) const;
};

// A data range widened for plotting: an empty or non-finite range first by |lo| x 0.1 on both
// sides (by 1 when lo is 0), then, when `margin` is set, by 6% of its span on both sides.
std::pair<double, double> widen_range(double lo, double hi, bool margin = true);

// Tick values, ascending, at most 12: steps of 1, 2 or 5 times a power of ten on a linear axis,
// powers of ten (every k-th decade) on a log axis.
std::vector<double> axis_ticks(const PlotAxis& axis);

// Appends grid lines and tick labels of the given axes, the frame, the axis labels and the
// headline.
void draw_axes(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
               std::string_view x_label, std::string_view y_label, std::string_view headline);

// Appends the headline above the plot box, unless it is empty; a headline wider than the rest of
// the document is shortened to fit it.
void draw_headline(std::string& body, std::string_view headline);

// Appends `text` in the text class `cls` with its baseline at `y`, starting `gap` right of x;
// moved left as far as it must to end inside the document, and shortened when the document is
// too narrow for it.
void draw_side_label(std::string& body, const TextClass& cls, double x, double y, double gap,
                     std::string_view text);

// A point of a path; absent points lift the pen.
using PathPoint = std::optional<std::pair<double, double>>;

// "M x,y L x,y ..." over the two axes; points that cannot be placed (absent, not positive on a
// log axis, not finite) lift the pen, and so does a change of sign that jumps more than 0.6 of
// the box height. Empty when no point can be placed.
std::string path_data(std::span<const PathPoint> points, const PlotAxis& x, const PlotAxis& y);

struct LegendEntry {
  std::string label;
  std::string swatch_class;
};

// Appends the legend above the plot box, right-aligned: the last four entries with a label.
void draw_legend(std::string& body, std::span<const LegendEntry> entries);

// `count` evenly spread entries of a longer list, the first and the last kept (count >= 2).
std::vector<double> spread_pick(std::span<const double> values, std::size_t count);

}  // namespace zu
