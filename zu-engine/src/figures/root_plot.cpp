// The root plot figure.
#include "figures/root_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "figures/axes.h"
#include "figures/labels.h"
#include "figures/samples.h"
#include "figures/stable_sort.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// At most four root outputs are taken, the first four in output order.
constexpr std::size_t kMaxRoots = 4;
constexpr std::uint64_t kLeastSamples = 2;
constexpr std::uint64_t kMostSamples = 31;
constexpr std::uint64_t kSamplesAlways = 9;
// Floor on the plot span, so the box keeps a positive size when every point coincides.
constexpr double kLeastSpan = 1e-300;
constexpr double kHalfHeight = 0.58;  // of the data span: the data fill 1 / 1.16 of the box
// Each further marker label sits this much lower than the previous one, so the labels of roots at
// the same place do not overlap.
constexpr double kLabelStep = 16;

using Complex = std::pair<double, double>;

struct MarkedRoot {
  std::string name;
  double re = 0;
  double im = 0;
};

// A sample value and, in the order of the roots list, that root's value at the sample, or none
// when it is missing there.
struct RootPoint {
  double x = 0;
  std::vector<std::optional<Complex>> values;  // one per root
};

// A root is an output whose JSON value is an object holding both "re" and "im".
bool is_root_output(const OutputEntry& o) {
  return o.value.is_object() && o.value.member("re") && o.value.member("im");
}

std::optional<Complex> complex_of(std::span<const OutputEntry> outputs, const std::string& name) {
  const OutputEntry* o = find_output(outputs, name);
  return o ? json_complex(o->value) : std::nullopt;
}

// lo..hi as an axis range that is not empty: a degenerate or non-finite one widened by |lo| x
// 0.1 (1 when lo is 0) on both sides.
std::pair<double, double> nonempty(double lo, double hi) { return widen_range(lo, hi, false); }

}  // namespace

std::optional<FigureDraft> root_plot_figure(FigureBudget& budget, const FigureContext& ctx,
                                            std::span<const SweptInput> swept) {
  std::vector<std::string> roots;
  for (const OutputEntry& o : ctx.outputs) {
    if (roots.size() == kMaxRoots) break;
    if (is_root_output(o)) roots.push_back(o.name);
  }
  if (roots.empty()) return std::nullopt;
  std::vector<MarkedRoot> marked;
  // Only roots whose value json_complex reads are marked. Every root still gets a track slot,
  // indexed like the roots list.
  for (const std::string& name : roots) {
    if (const std::optional<Complex> c = complex_of(ctx.outputs, name))
      marked.push_back(MarkedRoot{name, c->first, c->second});
  }

  // The tracks of the roots while the first swept input runs over its samples.
  std::vector<std::vector<Complex>> tracks(roots.size());
  // Only the first swept input is traced; the others keep their given values.
  const SweptInput* s = swept.empty() ? nullptr : &swept.front();
  if (s) {
    // n = max(min(r, 9), ⌊0.3·r⌋), kept within 2 to 31. For example, r = 100 gives 30, r = 5 gives
    // 5, r = 0 gives 2 and r = 200 gives 31.
    const std::uint64_t r = affordable_points(budget);
    std::uint64_t n = std::min(r, kSamplesAlways);
    n = std::max<std::uint64_t>(n, static_cast<std::uint64_t>(0.3 * static_cast<double>(r)));
    n = std::min(std::max(n, kLeastSamples), kMostSamples);
    const std::vector<double> samples = sweep_samples(*s, static_cast<std::size_t>(n));
    std::vector<RootPoint> points;
    // Samples are evaluated in the order bisection_order gives, and the loop stops as soon as the
    // budget is spent.
    for (const std::size_t i : bisection_order(samples.size())) {
      if (figure_budget_spent(budget)) break;
      const std::optional<SolveOutcome> outcome =
          eval_figure_point(budget, point_arguments(ctx.args, *s, samples[i]));
      if (!outcome) continue;
      const std::vector<OutputEntry> outputs = solved_outputs(*budget.pack, budget.key, *outcome);
      RootPoint p{samples[i], {}};
      for (const std::string& name : roots) p.values.push_back(complex_of(outputs, name));
      points.push_back(std::move(p));
    }
    // Points are put back in increasing sample order, so each track runs along the sweep.
    stable_sort_by(points, [](const RootPoint& p) { return p.x; });
    for (const RootPoint& p : points) {
      for (std::size_t k = 0; k < roots.size(); ++k) {
        // A sample where a root is missing simply adds no point to that root's track.
        if (p.values[k]) tracks[k].push_back(*p.values[k]);
      }
    }
  }

  // Any output whose meaning mentions "radius", or which is named "radius", turns on the unit
  // circle.
  bool circle = false;
  for (const OutputEntry& o : ctx.outputs) {
    if (o.meaning.find("radius") != std::string::npos || o.name == "radius") circle = true;
  }

  // A plot of equal scale on both axes around all the points, the origin always inside.
  std::vector<double> xs;
  std::vector<double> ys;
  for (const std::vector<Complex>& track : tracks) {
    for (const Complex& c : track) {
      xs.push_back(c.first);
      ys.push_back(c.second);
    }
  }
  for (const MarkedRoot& m : marked) {
    xs.push_back(m.re);
    ys.push_back(m.im);
  }
  // The origin is always added, and with the circle ±1 are added on both axes, so these always fit
  // in the box.
  xs.push_back(0);
  ys.push_back(0);
  if (circle) {
    for (std::vector<double>* v : {&xs, &ys}) {
      v->push_back(-1);
      v->push_back(1);
    }
  }
  const auto extent = [](const std::vector<double>& v) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (double d : v) {
      if (std::isnan(d)) continue;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return std::pair{lo, hi};
  };
  const auto [xmin, xmax] = extent(xs);
  const auto [ymin, ymax] = extent(ys);
  // Both axes use the larger of the two data spans, which keeps the scale equal.
  double span = xmax - xmin;
  if (ymax - ymin > span) span = ymax - ymin;
  span = std::max(span, kLeastSpan);
  const double cx = (xmax + xmin) * 0.5;
  const double cy = (ymax + ymin) * 0.5;
  const double h = span * kHalfHeight;
  // The x half-width follows the box's aspect ratio, so one unit has the same screen length on
  // both axes. For example, a span of 2 gives h = 1.16.
  const double hx = h * kBoxWidth / kBoxHeight;
  const auto [x_lo, x_hi] = nonempty(cx - hx, cx + hx);
  const auto [y_lo, y_hi] = nonempty(cy - h, cy + h);
  const PlotAxis x = PlotAxis::x(x_lo, x_hi);
  const PlotAxis y = PlotAxis::y(y_lo, y_hi);

  std::string body;
  draw_axes(body, x, y, "Real part", "Imaginary part", ctx.headline);
  // Only the tracks and the circle are clipped to the box; markers and labels are drawn after the
  // group closes.
  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
          "</clipPath><g clip-path=\"url(#CLIPID)\">";
  if (circle) {
    // The radius is the screen length of one x unit, which matches the y unit because the scales
    // are equal.
    body += "<circle class=\"zup-c4\" stroke-dasharray=\"5 4\" cx=\"" + fixed1(x.position(0)) +
            "\" cy=\"" + fixed1(y.position(0)) + "\" r=\"" +
            fixed1(std::fabs(x.position(1) - x.position(0))) + "\"/>";
  }
  for (std::size_t k = 0; k < tracks.size(); ++k) {
    std::vector<PathPoint> path(tracks[k].begin(), tracks[k].end());
    const std::string d = path_data(path, x, y);
    // A track with no path data draws nothing, and track k takes the k-th curve class.
    if (!d.empty()) body += std::string("<path class=\"") + kCurveClasses[k] + "\" d=\"" + d + "\"/>";
  }
  body += "</g>";
  std::string listed;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const MarkedRoot& m = marked[i];
    const std::string text = m.name + " = " + complex_text(m.re, m.im);
    const double px = x.position(m.re);
    const double py = y.position(m.im);
    body += "<circle class=\"zup-m\" cx=\"" + fixed1(px) + "\" cy=\"" + fixed1(py) +
            "\" r=\"6\"/>";
    draw_side_label(body, kMarkerText, px, py - 8 + kLabelStep * static_cast<double>(i), 9, text);
    // The same texts the markers show are joined into the caption.
    listed += (i == 0 ? "" : ", ") + text;
  }

  const std::string title = s ? "The roots in the complex plane as " + swept_input_ref(*s) + " varies"
                              : std::string("The roots in the complex plane");
  std::string caption = "Your inputs give " + listed + ".";
  if (s) {
    const auto [lo, hi] = sweep_range(*s);
    caption += " The lines trace each root as " + swept_input_ref(*s) + " runs from " +
               format_significant(4, lo) + " to " + format_significant(4, hi) +
               " (the other inputs as entered).";
  }
  if (circle) caption += " Dashed: the unit circle.";
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace zu
