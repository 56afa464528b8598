// The shared point and line plot: series of (x, y) points as clipped lines with dots over an x
// range the caller chooses, optional shaded stretches of the x axis, legends and a ringed marker.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/axes.h"

namespace zu {

// One series; absent points are gaps in its line.
struct PlotSeries {
  std::string name;
  std::vector<PathPoint> points;
};

// One sample of the x axis shading (the list ordered by x); an absent label leaves the stretch
// around it unshaded.
struct PlotBand {
  double x = 0;
  std::optional<std::string> label;
};

// The body of a point and line plot. `pad_x` widens the x range by 6% on both sides and always
// draws dots; `allow_log_x` lets a positive range use a logarithmic axis. The y range is fitted
// to the points and the marker (outliers cut off, logarithmic beyond three decades). The body
// uses the clip placeholder "CLIPID".
std::string series_plot(std::span<const PlotSeries> series, std::span<const PlotBand> bands,
                        double x_lo, double x_hi, std::string_view x_title,
                        std::string_view y_title,
                        std::optional<std::pair<double, double>> marker,
                        std::string_view marker_label, std::string_view headline, bool pad_x,
                        bool allow_log_x);

}  // namespace zu
