// The shared point and line plot: axis ranges, outlier cut, log axes, shaded stretches, dots,
// legend and marker placement.
#include "figures/series_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "svg_text.h"

namespace zu {
namespace {

using test::count;
using test::has;

PlotSeries line(std::string name, const std::vector<double>& ys) {
  PlotSeries s{std::move(name), {}};
  for (std::size_t i = 0; i < ys.size(); ++i) s.points.emplace_back(std::pair{double(i), ys[i]});
  return s;
}

std::string plot(const std::vector<PlotSeries>& series, double lo, double hi,
                 std::optional<std::pair<double, double>> marker = std::nullopt,
                 std::string_view marker_label = "", bool pad_x = false, bool log_x = false) {
  return series_plot(series, {}, lo, hi, "", "", marker, marker_label, "", pad_x, log_x);
}

TEST(FigureSeriesPlot, WithoutPointsOnlyTheXAxis) {
  std::string axes;
  draw_axes(axes, PlotAxis::x(0, 10), std::nullopt, "t", "v", "h");
  EXPECT_EQ(series_plot({}, {}, 0, 10, "t", "v", std::nullopt, "", "h", false, false), axes);
}

TEST(FigureSeriesPlot, MarkerAloneMakesTheYRange) {
  const std::string body = plot({}, 0, 10, std::pair{5.0, 5.0}, "x = 5");
  // y from 5 -/+ 0.5, widened by 6%: 4.44 to 5.56; the marker sits in the middle.
  EXPECT_TRUE(has(body, "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" "
                        "height=\"234\"/></clipPath><g clip-path=\"url(#CLIPID)\"></g>"));
  EXPECT_TRUE(body.ends_with("<circle class=\"zup-m\" cx=\"300.0\" cy=\"161.0\" r=\"6\"/>"
                             "<text class=\"zup-mt\" x=\"310.0\" y=\"151.0\" "
                             "text-anchor=\"start\">x = 5</text>"));
  EXPECT_TRUE(has(body, ">5.4</text>"));
  EXPECT_FALSE(has(body, "zup-lt"));  // no legend for fewer than two series
}

TEST(FigureSeriesPlot, EmptyXRangeIsWidened) {
  // 0 to 0 becomes -1.12 to 1.12: the tick -1 lies 0.12 / 2.24 of the way across.
  const std::string body = plot({}, 0, 0);
  EXPECT_TRUE(has(body, "<line class=\"zup-g\" x1=\"117.9\" y1=\"44\" x2=\"117.9\" y2=\"278\"/>"));
}

TEST(FigureSeriesPlot, LogarithmicXAxis) {
  const std::vector<PlotSeries> s = {PlotSeries{"a", {std::pair{1.0, 1.0}, std::pair{10.0, 2.0}}}};
  // Exactly 0.1 to 10: the decades sit at the ends and the middle.
  const std::string exact = plot(s, 0.1, 10, std::nullopt, "", false, true);
  for (const char* x : {"x1=\"96.0\"", "x1=\"300.0\"", "x1=\"504.0\""}) EXPECT_TRUE(has(exact, x));
  // Padded by the factor 1.3 on both sides: 1 stays in the middle, 0.1 moves inside.
  const std::string padded = plot(s, 0.1, 10, std::nullopt, "", true, true);
  EXPECT_TRUE(has(padded, "x1=\"300.0\""));
  EXPECT_FALSE(has(padded, "x1=\"96.0\""));
  // A point at x 0 cannot be placed on the log axis: a gap, and no dot with a position "-inf".
  const std::vector<PlotSeries> with_zero = {
      PlotSeries{"a", {std::pair{0.0, 1.0}, std::pair{1.0, 1.0}, std::pair{10.0, 2.0}}}};
  const std::string gap = plot(with_zero, 0.1, 10, std::nullopt, "", true, true);
  EXPECT_EQ(count(gap, "<circle"), 2u);
  EXPECT_FALSE(has(gap, "inf"));
  // A range from 0 cannot be logarithmic.
  EXPECT_TRUE(has(plot(s, 0, 10, std::nullopt, "", false, true), ">0</text>"));
}

TEST(FigureSeriesPlot, OutliersAreCutFromTheYRange) {
  std::vector<double> ys;
  for (int i = 0; i <= 18; ++i) ys.push_back(i);
  ys.push_back(1000);
  // p10 = 2, p90 = 18: the range 0 to 34, widened to -2.04 to 36.04; 0 maps to 265.5.
  const std::string body = plot({line("s", ys)}, 0, 19);
  EXPECT_TRUE(has(body, "<line class=\"zup-g\" x1=\"96\" y1=\"265.5\" x2=\"504\" y2=\"265.5\"/>"));
  EXPECT_TRUE(has(body, ">30</text>"));
  EXPECT_FALSE(has(body, ">40</text>"));
  EXPECT_EQ(count(body, "<circle"), 0u);  // 20 points and no padding: a line without dots
}

TEST(FigureSeriesPlot, NotANumberTakesNoPartInTheRange) {
  std::vector<double> ys = {std::nan(""), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, std::nan("")};
  const std::string body = plot({line("s", ys)}, 0, 11);
  EXPECT_FALSE(has(body, "nan"));
  EXPECT_TRUE(has(body, ">10</text>"));
  std::vector<double> none(11, std::nan(""));
  EXPECT_FALSE(has(plot({line("s", none)}, 0, 10), "nan"));
}

TEST(FigureSeriesPlot, LogarithmicYAxisBeyondThreeDecades) {
  EXPECT_TRUE(has(plot({line("s", {1, 1000})}, 0, 1), ">200</text>"));
  const std::string log = plot({line("s", {1, 1000.5})}, 0, 1);
  EXPECT_TRUE(has(log, ">10</text>"));
  EXPECT_FALSE(has(log, ">200</text>"));
  // A value that cannot be placed (NaN takes no part in the range) is a gap without a dot.
  const std::string gap = plot({line("s", {1, std::nan(""), 2000})}, 0, 2);
  EXPECT_EQ(count(gap, "<circle"), 2u);
  EXPECT_EQ(count(gap, "M"), 2u);
}

TEST(FigureSeriesPlot, ShadedStretchesAndTheirLegend) {
  const std::vector<PlotBand> bands = {
      {0, "P"}, {1, "P"}, {2, std::nullopt}, {3, "Q"}, {4, "P"}};
  const std::string body =
      series_plot({}, bands, 0, 4, "", "", std::nullopt, "", "", false, false);
  EXPECT_TRUE(body.starts_with(
      "<rect class=\"zup-s\" x=\"96.0\" y=\"44\" width=\"153.0\" height=\"234\"/>"
      "<rect class=\"zup-s2\" x=\"351.0\" y=\"44\" width=\"102.0\" height=\"234\"/>"
      "<rect class=\"zup-s\" x=\"453.0\" y=\"44\" width=\"51.0\" height=\"234\"/>"
      "<rect class=\"zup-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
      "<text class=\"zup-lt\" x=\"120\" y=\"254.0\">P</text>"
      "<rect class=\"zup-s2\" x=\"104\" y=\"261.0\" width=\"12\" height=\"10\"/>"
      "<text class=\"zup-lt\" x=\"120\" y=\"270.0\">Q</text>"
      "<line class=\"zup-g\""))
      << body;
}

// The legend of the shaded stretches moves to the top of the box when the marker's label lies
// across its place at the bottom.
TEST(FigureSeriesPlot, BandLegendKeepsClearOfTheMarkerLabel) {
  const std::vector<PlotSeries> rising = {line("s", {0, 10})};
  const std::vector<PlotBand> bands = {{0, "no"}, {1, "yes"}};
  const auto legend_rows = [&](double marker_y, std::size_t label_chars) {
    const std::string body = series_plot(rising, bands, 0, 1, "", "", std::pair{0.5, marker_y},
                                         std::string(label_chars, 'm'), "", false, false);
    return std::pair{has(body, "<text class=\"zup-lt\" x=\"120\" y=\"254.0\">no</text>"
                               "<rect class=\"zup-s2\" x=\"104\" y=\"261.0\" width=\"12\" "
                               "height=\"10\"/><text class=\"zup-lt\" x=\"120\" y=\"270.0\">yes"),
                     has(body, "<text class=\"zup-lt\" x=\"120\" y=\"60.0\">no</text>"
                               "<rect class=\"zup-s2\" x=\"104\" y=\"67.0\" width=\"12\" "
                               "height=\"10\"/><text class=\"zup-lt\" x=\"120\" y=\"76.0\">yes")};
  };
  // A centred label of 40 characters over the marker at the bottom reaches the legend.
  EXPECT_EQ(legend_rows(0, 40), std::pair(false, true));
  // One of 20 starts right of the marker, clear of the legend.
  EXPECT_EQ(legend_rows(0, 20), std::pair(true, false));
  // Near the top the label stays there, and the legend at the bottom.
  EXPECT_EQ(legend_rows(10, 40), std::pair(true, false));
}

TEST(FigureSeriesPlot, MarkerLabelPlacement) {
  const std::string label20(20, 'm');
  // cx 500: no room after the ring, so the label ends 10 before it.
  EXPECT_TRUE(has(plot({}, 0, 408, std::pair{404.0, 1.0}, label20),
                  "<text class=\"zup-mt\" x=\"490.0\" y=\"151.0\" text-anchor=\"end\">"));
  // 40 characters fit on neither side of the middle: centred.
  EXPECT_TRUE(has(plot({}, 0, 408, std::pair{204.0, 1.0}, std::string(40, 'm')),
                  "x=\"300.0\" y=\"151.0\" text-anchor=\"middle\">"));
  // Near the top the label goes below the ring.
  const std::vector<PlotSeries> low = {line("s", {0, 0})};
  EXPECT_TRUE(has(plot(low, 0, 1, std::pair{0.0, 10.0}, "top"), "y=\"78.5\" text-anchor=\"start\""));
}

TEST(FigureSeriesPlot, DotsForShortSeriesOrWhenPadded) {
  std::vector<double> ys12(12, 1.0), ys13(13, 1.0), ys100(100, 1.0);
  EXPECT_EQ(count(plot({line("s", ys12)}, 0, 11), "<circle class=\"zup-d\""), 12u);
  EXPECT_EQ(count(plot({line("s", ys13)}, 0, 12), "<circle"), 0u);
  EXPECT_EQ(count(plot({line("s", ys13)}, 0, 12, std::nullopt, "", true), "<circle"), 13u);
  EXPECT_EQ(count(plot({line("s", ys100)}, 0, 99, std::nullopt, "", true), "<circle"), 64u);
}

TEST(FigureSeriesPlot, SeriesClassesAndLegend) {
  const std::string body = plot({line("first", {1, 2}), line("second", {2, 3})}, 0, 1);
  EXPECT_TRUE(has(body, "<path class=\"zup-c\" d=\"M"));
  EXPECT_TRUE(has(body, "<path class=\"zup-c2\" d=\"M"));
  EXPECT_TRUE(has(body, "<circle class=\"zup-d2\""));
  const std::size_t group_end = body.find("</g>");
  EXPECT_NE(body.find("<rect class=\"zup-b\" x=", group_end), std::string::npos);
  EXPECT_NE(body.find(">second</text>", group_end), std::string::npos);
}

}  // namespace
}  // namespace zu
