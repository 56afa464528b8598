// The shared point and line plot.
#include "figures/series_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "figures/document.h"
#include "figures/labels.h"
#include "figures/stable_sort.h"
#include "figures/text_width.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr std::size_t kMaxDots = 64;
constexpr std::size_t kDotsAlways = 12;  // lines of more points get dots only with pad_x
constexpr std::size_t kLabelLegendShown = 4;
constexpr std::size_t kPlotLabelChars = 40;

PlotAxis x_axis_of(double x_lo, double x_hi, bool pad_x, bool allow_log_x) {
  const bool log = allow_log_x && x_lo > 0 && x_hi > x_lo;
  const bool pad = pad_x || x_lo == x_hi;
  if (log) return pad ? PlotAxis::x(x_lo / 1.3, x_hi * 1.3, true) : PlotAxis::x(x_lo, x_hi, true);
  const auto [lo, hi] = widen_range(x_lo, x_hi, pad);
  return PlotAxis::x(lo, hi);
}

// The y axis over the values (the marker's y last); outliers beyond the 10th to 90th percentile
// spread are cut off when they would squeeze the rest of the plot.
PlotAxis y_axis_of(const std::vector<double>& values, std::optional<double> marker_y) {
  double min = 0.0;
  double max = 0.0;
  bool any = false;
  for (double v : values) {
    if (std::isnan(v)) continue;
    min = any ? std::min(min, v) : v;
    max = any ? std::max(max, v) : v;
    any = true;
  }
  if (min > 0 && max / min > 1000) return PlotAxis::y(min / 1.3, max * 1.3, true);
  double lo = min;
  double hi = max;
  if (values.size() > 9) {
    std::vector<double> sorted = values;
    stable_sort_less(sorted);
    const std::size_t n = sorted.size();
    const double p10 = sorted[n / 10];
    const double p90 = sorted[9 * n / 10];
    if (p90 > p10 && max - min > 8 * (p90 - p10)) {
      lo = std::max(min, p10 - (p90 - p10));
      hi = std::min(max, p90 + (p90 - p10));
      if (marker_y && !std::isnan(*marker_y)) {
        lo = std::min(lo, *marker_y);
        hi = std::max(hi, *marker_y);
      }
    }
  }
  const auto [wlo, whi] = widen_range(lo, hi);
  return PlotAxis::y(wlo, whi);
}

// The marker and its label: where the label is anchored, and the stretch its text covers as the
// renderer's face measures it.
struct MarkerPlace {
  double cx = 0;
  double cy = 0;
  std::string label;
  double x = 0;
  double baseline = 0;
  const char* anchor = "middle";
  double left = 0;
  double right = 0;
};

MarkerPlace place_marker(double cx, double cy, std::string_view marker_label) {
  MarkerPlace m{cx, cy, shorten_label(marker_label, kPlotLabelChars)};
  const double w = 9.0 * static_cast<double>(utf8_count(m.label));
  const double drawn = text_width(m.label, kMarkerText);
  if (cx + 10 + w <= kBoxRight) {
    m.x = cx + 10;
    m.anchor = "start";
    m.left = m.x;
  } else if (cx - 10 - w >= kBoxLeft) {
    m.x = cx - 10;
    m.anchor = "end";
    m.left = m.x - drawn;
  } else {
    m.x = std::clamp(300.0, kBoxLeft + w / 2, kBoxRight - w / 2);
    m.left = m.x - drawn / 2;
  }
  m.right = m.left + drawn;
  m.baseline = cy < 74 ? cy + 22 : cy - 10;
  return m;
}

// Whether the marker's label meets the box from x0 to x1 and from y0 down to y1; the face's
// glyphs reach 0.76 of the size above the baseline and 0.24 below it.
bool label_meets(const MarkerPlace& m, double x0, double y0, double x1, double y1) {
  const double top = m.baseline - 0.76 * kMarkerText.size;
  const double bottom = m.baseline + 0.24 * kMarkerText.size;
  return m.left < x1 && x0 < m.right && top < y1 && y0 < bottom;
}

// The shaded stretches of equal labels and their stacked legend: in the bottom left corner of
// the plot box, or in the top left corner when the marker's label lies in the way.
void draw_bands(std::string& body, std::span<const PlotBand> bands, const PlotAxis& x,
                const std::optional<MarkerPlace>& marker) {
  std::vector<std::string> labels;  // distinct, first seen first
  const std::size_t n = bands.size();
  for (std::size_t i = 0; i < n;) {
    if (!bands[i].label) {
      ++i;
      continue;
    }
    const std::string& label = *bands[i].label;
    std::size_t j = i;
    while (j + 1 < n && bands[j + 1].label == label) ++j;
    const auto colour = static_cast<std::size_t>(
        std::find(labels.begin(), labels.end(), label) - labels.begin());
    if (colour == labels.size()) labels.push_back(label);
    const double from = i == 0 ? bands[0].x : (bands[i - 1].x + bands[i].x) / 2;
    const double to = j == n - 1 ? bands[j].x : (bands[j].x + bands[j + 1].x) / 2;
    const double sx = std::max(x.position(from), kBoxLeft);
    const double ex = std::min(x.position(to), kBoxRight);
    if (ex > sx) {
      body += std::string("<rect class=\"") + kBandClasses[colour % 4] + "\" x=\"" + fixed1(sx) +
              "\" y=\"44\" width=\"" + fixed1(ex - sx) + "\" height=\"234\"/>";
    }
    i = j + 1;
  }
  const std::size_t m = std::min(labels.size(), kLabelLegendShown);
  if (m == 0) return;
  std::vector<std::string> shown;
  double widest = 0;
  for (std::size_t e = 0; e < m; ++e) {
    shown.push_back(shorten_label(labels[e], kPlotLabelChars));
    widest = std::max(widest, text_width(shown.back(), kLegendText));
  }
  double first = 270.0 - 16.0 * static_cast<double>(m - 1);
  if (marker && label_meets(*marker, 104, first - 10, 120 + widest, 273)) first = kBoxTop + 16;
  for (std::size_t e = 0; e < m; ++e) {
    const double ye = first + 16.0 * static_cast<double>(e);
    body += std::string("<rect class=\"") + kBandClasses[e] + "\" x=\"104\" y=\"" + fixed1(ye - 9) +
            "\" width=\"12\" height=\"10\"/><text class=\"zup-lt\" x=\"120\" y=\"" + fixed1(ye) +
            "\">" + xml_escape(shown[e]) + "</text>";
  }
}

void draw_marker(std::string& body, const MarkerPlace& m) {
  body += "<circle class=\"zup-m\" cx=\"" + fixed1(m.cx) + "\" cy=\"" + fixed1(m.cy) +
          "\" r=\"6\"/><text class=\"zup-mt\" x=\"" + fixed1(m.x) + "\" y=\"" +
          fixed1(m.baseline) + "\" text-anchor=\"" + m.anchor + "\">" + xml_escape(m.label) +
          "</text>";
}

}  // namespace

std::string series_plot(std::span<const PlotSeries> series, std::span<const PlotBand> bands,
                        double x_lo, double x_hi, std::string_view x_title,
                        std::string_view y_title,
                        std::optional<std::pair<double, double>> marker,
                        std::string_view marker_label, std::string_view headline, bool pad_x,
                        bool allow_log_x) {
  const PlotAxis x = x_axis_of(x_lo, x_hi, pad_x, allow_log_x);
  std::vector<double> ys;
  for (const PlotSeries& s : series) {
    for (const PathPoint& p : s.points) {
      if (p) ys.push_back(p->second);
    }
  }
  if (marker) ys.push_back(marker->second);
  std::optional<PlotAxis> y;
  if (!ys.empty()) {
    y = y_axis_of(ys, marker ? std::optional<double>(marker->second) : std::nullopt);
  }

  // The marker's place, known before the band legend, which keeps clear of its label.
  std::optional<MarkerPlace> placed;
  if (y && marker && (!y->log || marker->second > 0)) {
    const double cx = x.position(marker->first);
    const double cy = y->position(marker->second);
    if (std::isfinite(cx) && std::isfinite(cy)) placed = place_marker(cx, cy, marker_label);
  }

  std::string body;
  if (!bands.empty()) draw_bands(body, bands, x, placed);
  draw_axes(body, x, y, x_title, y_title, headline);
  if (!y) return body;

  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
          "</clipPath><g clip-path=\"url(#CLIPID)\">";
  for (std::size_t i = 0; i < series.size(); ++i) {
    const PlotSeries& s = series[i];
    const std::string d = path_data(s.points, x, *y);
    if (!d.empty()) body += std::string("<path class=\"") + kCurveClasses[i % 4] + "\" d=\"" + d + "\"/>";
    const std::size_t present =
        std::count_if(s.points.begin(), s.points.end(), [](const PathPoint& p) { return p.has_value(); });
    if (!pad_x && present > kDotsAlways) continue;
    std::size_t counted = 0;
    for (const PathPoint& p : s.points) {
      if (!p) continue;
      if (counted++ == kMaxDots) break;
      if (y->log && !(p->second > 0)) continue;
      const double cx = x.position(p->first);
      const double cy = y->position(p->second);
      // A point that cannot be placed (x not positive on a log axis) gets no dot.
      if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
      body += std::string("<circle class=\"") + kDotClasses[i % 4] + "\" cx=\"" + fixed1(cx) +
              "\" cy=\"" + fixed1(cy) + "\" r=\"3\"/>";
    }
  }
  body += "</g>";
  if (series.size() >= 2) {
    std::vector<LegendEntry> legend;
    for (std::size_t i = 0; i < series.size(); ++i)
      legend.push_back(LegendEntry{series[i].name, kBarClasses[i % 4]});
    draw_legend(body, legend);
  }
  if (placed) draw_marker(body, *placed);
  return body;
}

}  // namespace zu
