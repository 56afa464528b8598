// The series figure: x-y form or entry form.
#include "figures/series_figure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "figures/axes.h"
#include "figures/labels.h"
#include "figures/series_plot.h"
#include "figures/value_figures.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A series is an output that json_number_list accepts with 2 to 400 numbers.
constexpr std::size_t kMinSeries = 2;
constexpr std::size_t kMaxSeries = 400;
// An output can serve as the x axis only with at least four values.
constexpr std::size_t kMinXValues = 4;
// At most three series are drawn together, which indexes the curve, dot and bar classes.
constexpr std::size_t kMaxYSeries = 3;
// Stems from the zero line are drawn only for lines of at most 40 points.
constexpr std::size_t kMaxStemPoints = 40;
// Only the first 200 points of each y series get dots, while the line still runs through all of
// them.
constexpr std::size_t kMaxXYDots = 200;
// More than 40 entries switches the entry form from bars to lines.
constexpr std::size_t kMaxBarEntries = 40;
constexpr std::size_t kCaptionValues = 8;
constexpr std::size_t kEntryLabelChars = 10;
constexpr std::size_t kTitlePartChars = 50;

struct SeriesEntry {
  const OutputEntry* output;
  std::vector<double> values;
};

// Infinity and NaN both give a non-zero difference (NaN), so they do not count as whole.
bool is_whole(double v) { return v - std::trunc(v) == 0.0; }
bool has_fraction(const std::vector<double>& values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return !is_whole(v); });
}
// An equal or NaN neighbour fails the test. Lists of zero or one value pass.
bool strictly_increasing(const std::vector<double>& values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (!(values[i] > values[i - 1])) return false;
  }
  return true;
}

// Two names share at least three code points at their start, or at their end.
bool names_related(std::string_view a, std::string_view b) {
  // The equality check and the under-three-byte check come first. For example, "ab" and "xy" count
  // as related, and "price_low" and "price_high" share six leading code points, so they are
  // related too.
  if (a == b || (a.size() < 3 && b.size() < 3)) return true;
  std::vector<char32_t> ca;
  std::vector<char32_t> cb;
  for (char32_t c : code_points(a)) ca.push_back(c);
  for (char32_t c : code_points(b)) cb.push_back(c);
  const std::size_t n = std::min(ca.size(), cb.size());
  std::size_t head = 0;
  while (head < n && ca[head] == cb[head]) ++head;
  std::size_t tail = 0;
  while (tail < n && ca[ca.size() - 1 - tail] == cb[cb.size() - 1 - tail]) ++tail;
  return head >= 3 || tail >= 3;
}

// Two series are related only when they have equal length, the same unit, and the same presence of
// non-whole values, in addition to related names.
bool related(const SeriesEntry& r, const SeriesEntry& s1) {
  return r.values.size() == s1.values.size() && r.output->unit == s1.output->unit &&
         has_fraction(r.values) == has_fraction(s1.values) &&
         names_related(r.output->name, s1.output->name);
}

std::string join_names(const std::vector<const SeriesEntry*>& series, std::string_view sep) {
  std::string out;
  for (const SeriesEntry* s : series) {
    if (!out.empty()) out += sep;
    out += s->output->name;
  }
  return out;
}

std::string whole_label(const FigureContext& ctx, const std::string& name) {
  return output_label(ctx.outputs, QuantityRef{name, std::nullopt});
}

FigureDraft xy_figure(const FigureContext& ctx, const SeriesEntry& x,
                      const std::vector<const SeriesEntry*>& ys) {
  // Both y ends start at zero, so the y axis always contains the zero line that the stems rise
  // from.
  double x_lo = *std::min_element(x.values.begin(), x.values.end());
  double x_hi = *std::max_element(x.values.begin(), x.values.end());
  double y_lo = 0;
  double y_hi = 0;
  for (const SeriesEntry* s : ys) {
    y_lo = std::min(y_lo, *std::min_element(s->values.begin(), s->values.end()));
    y_hi = std::max(y_hi, *std::max_element(s->values.begin(), s->values.end()));
  }
  std::tie(x_lo, x_hi) = widen_range(x_lo, x_hi);
  std::tie(y_lo, y_hi) = widen_range(y_lo, y_hi);
  const PlotAxis xa = PlotAxis::x(x_lo, x_hi);
  const PlotAxis ya = PlotAxis::y(y_lo, y_hi);

  const std::string x_title = whole_label(ctx, x.output->name);
  const std::string y_title = ys.size() == 1 ? whole_label(ctx, ys[0]->output->name) : "Value";
  std::string body;
  draw_axes(body, xa, ya, x_title, y_title, ctx.headline);

  // The plot box spans y from 44 down to 278 (height 234) and x from 96 to 504 (width 408). y_hi
  // maps to 44 and y_lo to 278, so y0 is the pixel row of zero.
  const double y0 = 278 - 234 * (0 - y_lo) / (y_hi - y_lo);
  const std::size_t n = x.values.size();
  for (std::size_t i = 0; i < ys.size(); ++i) {
    std::vector<PathPoint> points;
    points.reserve(n);
    // Points pair x and y by index, which relies on every y having x's length, as series_figure
    // checks.
    for (std::size_t m = 0; m < n; ++m) points.emplace_back(std::pair{x.values[m], ys[i]->values[m]});
    body += std::string("<path class=\"") + kCurveClasses[i] + "\" d=\"" + path_data(points, xa, ya) +
            "\"/>";
    for (std::size_t m = 0; m < n && m < kMaxXYDots; ++m) {
      const std::string px = fixed1(96 + 408 * (x.values[m] - x_lo) / (x_hi - x_lo));
      const std::string py = fixed1(278 - 234 * (ys[i]->values[m] - y_lo) / (y_hi - y_lo));
      if (n <= kMaxStemPoints) {
        body += "<line class=\"zup-g\" x1=\"" + px + "\" y1=\"" + fixed1(y0) + "\" x2=\"" + px +
                "\" y2=\"" + py + "\"/>";
      }
      body += std::string("<circle class=\"") + kDotClasses[i] + "\" cx=\"" + px + "\" cy=\"" + py +
              "\" r=\"3.5\"/>";
    }
  }
  if (ys.size() >= 2) {
    std::vector<LegendEntry> legend;
    for (std::size_t i = 0; i < ys.size(); ++i)
      legend.push_back(LegendEntry{ys[i]->output->name, kBarClasses[i]});
    draw_legend(body, legend);
  }
  // The title reads "Y against x", with parenthetical parts stripped and each half shortened to 50
  // characters.
  const std::string title =
      shorten_label(strip_parenthetical(y_title), kTitlePartChars) + " against " +
      lowercase_initial(shorten_label(strip_parenthetical(x_title), kTitlePartChars));
  const std::string caption = "The computed " + join_names(ys, " and ") + " plotted against " +
                              x.output->name + " (" + std::to_string(n) +
                              " points, from your inputs).";
  return FigureDraft{title, std::move(body), caption};
}

FigureDraft entry_figure(const FigureContext& ctx, const std::vector<const SeriesEntry*>& taken) {
  const SeriesEntry& s1 = *taken.front();
  const std::size_t n = s1.values.size();

  std::vector<std::string> labels;
  // Labels come from the first output of any kind that is an array of exactly n strings. Without
  // such an output, the entries are numbered 1 to n.
  for (const OutputEntry& o : ctx.outputs) {
    if (!o.value.is_array() || o.value.items().size() != n) continue;
    const JsonArray& items = o.value.items();
    if (!std::all_of(items.begin(), items.end(), [](const JsonValue& v) { return v.is_string(); }))
      continue;
    for (const JsonValue& v : items) labels.push_back(shorten_label(v.as_string(), kEntryLabelChars));
    break;
  }
  if (labels.empty()) {
    for (std::size_t m = 1; m <= n; ++m) labels.push_back(std::to_string(m));
  }

  const std::string& unit = s1.output->unit;
  // Taken series share their unit because related requires it, so the first series' unit speaks
  // for all. The units empty and "1" are not shown.
  const std::string y_title =
      taken.size() == 1 ? whole_label(ctx, s1.output->name)
                        : "Value" + (unit.empty() || unit == "1" ? std::string() : " (" + unit + ")");
  std::string body;
  if (n <= kMaxBarEntries) {
    std::vector<BarSeries> bars;
    for (const SeriesEntry* s : taken) {
      bars.push_back(BarSeries{s->output->name, {s->values.begin(), s->values.end()}});
    }
    body = value_bars(labels, bars, {}, "Entry", y_title, ctx.headline);
  } else {
    std::vector<PlotSeries> lines;
    for (const SeriesEntry* s : taken) {
      PlotSeries line{s->output->name, {}};
      for (std::size_t m = 0; m < n; ++m)
        line.points.emplace_back(std::pair{static_cast<double>(m + 1), s->values[m]});
      lines.push_back(std::move(line));
    }
    // The line form runs x from 1 to n. pad_x is true, so it also draws dots.
    body = series_plot(lines, {}, 1, static_cast<double>(n), "Entry", y_title, std::nullopt, "",
                       ctx.headline, true, false);
  }

  const std::string title = taken.size() == 1 ? computed_title(strip_parenthetical(y_title))
                                              : "The computed " + join_names(taken, ", ");
  std::string values;
  // Only the first series' values are listed, to 4 significant figures, at most eight of them,
  // followed by ", ..." when there are more.
  for (std::size_t m = 0; m < n && m < kCaptionValues; ++m) {
    if (m > 0) values += ", ";
    values += format_significant(4, s1.values[m]);
  }
  if (n > kCaptionValues) values += ", ...";
  // With several series, the caption names which one the listed values belong to.
  const std::string first = taken.size() > 1 ? ", " + s1.output->name + " first" : std::string();
  const std::string caption = "Every entry of " + join_names(taken, ", ") +
                              " as computed for your inputs (" + std::to_string(n) + " entries" +
                              first + ": " + values + ").";
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace

std::optional<FigureDraft> series_figure(const FigureContext& ctx) {
  std::vector<SeriesEntry> series;
  for (const OutputEntry& o : ctx.outputs) {
    if (std::optional<std::vector<double>> v = json_number_list(o.value, kMinSeries, kMaxSeries))
      series.push_back(SeriesEntry{&o, std::move(*v)});
  }
  if (series.empty()) return std::nullopt;

  // The first output in output order that has at least four strictly increasing values and a
  // same-length partner holding a non-whole value becomes the x axis. Series holding only whole
  // numbers are never plotted as y.
  for (const SeriesEntry& x : series) {
    if (x.values.size() < kMinXValues || !strictly_increasing(x.values)) continue;
    std::vector<const SeriesEntry*> ys;
    for (const SeriesEntry& y : series) {
      if (ys.size() == kMaxYSeries) break;
      // Skipping by name also skips any other output that shares x's name.
      if (y.output->name == x.output->name) continue;
      if (y.values.size() == x.values.size() && has_fraction(y.values)) ys.push_back(&y);
    }
    if (!ys.empty()) return xy_figure(ctx, x, ys);
  }

  std::vector<const SeriesEntry*> taken;
  // series.front() is always related to itself, so taken is never empty, and entry_figure can use
  // taken.front().
  for (const SeriesEntry& s : series) {
    if (taken.size() == kMaxYSeries) break;
    if (related(s, series.front())) taken.push_back(&s);
  }
  return entry_figure(ctx, taken);
}

}  // namespace zu
