// Plot axes: tick values, the exact axis markup, path data, legend and evenly spread picks.
#include "figures/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/repr.h"

namespace zu {
namespace {

// Joins axis_ticks' values with single spaces at 17 significant digits, so a tick that is only
// close to a round value shows as such; gives "" when there are no ticks.
std::string tick_texts(const PlotAxis& axis) {
  std::string out;
  for (double v : axis_ticks(axis)) {
    if (!out.empty()) out += " ";
    out += format_significant(17, v);
  }
  return out;
}

TEST(FigureAxes, Ticks) {
  struct Case {
    double lo, hi;
    bool log;
    const char* ticks;  // 17 significant digits, so near-misses show
  };
  // A linear range gets steps of 1, 2 or 5 times a power of ten (0 to 10 in steps of 2, 0 to 1e6
  // in steps of 200000). A zero-width range gives its one value. A log range of 0.5 to 2000 gets
  // each decade. A log range with no power of ten inside gets the single tick 4. The wide log
  // range of 2e-7 to 5e6 gets every third decade, and 1e-6 prints as 9.9999999999999995e-07.
  const Case cases[] = {
      {0, 10, false, "0 2 4 6 8 10"},
      {0, 1, false, "0 0.20000000000000001 0.40000000000000002 0.60000000000000009 "
                    "0.80000000000000004 1"},
      {0, 7, false, "0 1 2 3 4 5 6 7"},
      // -0.3 / 0.1 lies just above -3, so the first tick is -0.2; the one near 0 is 0 exactly.
      {-0.3, 0.3, false, "-0.20000000000000001 -0.10000000000000001 0 0.10000000000000001 "
                         "0.20000000000000001 0.30000000000000004"},
      {5, 5, false, "5"},
      {0, 1e6, false, "0 200000 400000 600000 800000 1000000"},
      {0.5, 2000, true, "1 10 100 1000"},
      {2, 8, true, "4"},
      {2e-7, 5e6, true, "9.9999999999999995e-07 0.001 1 1000 1000000"},
  };
  for (const Case& c : cases) {
    // Log cases are built as y axes, since PlotAxis::x takes no log flag.
    EXPECT_EQ(tick_texts(c.log ? PlotAxis::y(c.lo, c.hi, true) : PlotAxis::x(c.lo, c.hi)), c.ticks)
        << c.lo << " " << c.hi;
  }
}

// x = 0 to 10 maps onto 96 to 504, so each step of 2 is 408 / 5 = 81.6 units. y = 0 to 1 maps onto
// 278 down to 44, 46.8 units per step. Each y label sits 5 below its line (278 + 5 = 283). Tick
// positions use one decimal, while the box edges print plainly.
TEST(FigureAxes, AxesMarkup) {
  std::string body;
  draw_axes(body, PlotAxis::x(0, 10), PlotAxis::y(0, 1), "Lag", "Value", "x = 1");
  std::string expected;
  const char* xs[] = {"96.0", "177.6", "259.2", "340.8", "422.4", "504.0"};
  const char* xl[] = {"0", "2", "4", "6", "8", "10"};
  for (int i = 0; i < 6; ++i) {
    expected += std::string("<line class=\"zup-g\" x1=\"") + xs[i] + "\" y1=\"44\" x2=\"" + xs[i] +
                "\" y2=\"278\"/><text class=\"zup-t\" x=\"" + xs[i] +
                "\" y=\"298\" text-anchor=\"middle\">" + xl[i] + "</text>";
  }
  const char* ys[] = {"278.0", "231.2", "184.4", "137.6", "90.8", "44.0"};
  const char* yt[] = {"283.0", "236.2", "189.4", "142.6", "95.8", "49.0"};
  const char* yl[] = {"0", "0.2", "0.4", "0.6", "0.8", "1"};
  for (int i = 0; i < 6; ++i) {
    expected += std::string("<line class=\"zup-g\" x1=\"96\" y1=\"") + ys[i] +
                "\" x2=\"504\" y2=\"" + ys[i] + "\"/><text class=\"zup-t\" x=\"90\" y=\"" + yt[i] +
                "\" text-anchor=\"end\">" + yl[i] + "</text>";
  }
  // After the grid come the frame, the x label centred at 96 + 408/2 = 300, the y label turned
  // about 44 + 234/2 = 161, and the headline at the box's top left.
  expected +=
      "<rect class=\"zup-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
      "<text class=\"zup-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">Lag</text>"
      "<text class=\"zup-l\" transform=\"translate(16,161.0) rotate(-90)\" "
      "text-anchor=\"middle\">Value</text>"
      "<text class=\"zup-mt\" x=\"96\" y=\"20\">x = 1</text>";
  EXPECT_EQ(body, expected);
}

TEST(FigureAxes, LabelsAreShortenedAndEscaped) {
  std::string body;
  const std::string x_label = std::string(56, 'i') + " & more text beyond the limit";
  // With both axes absent, only the frame and labels are drawn; the empty y label is left out. The
  // x label is cut before escaping, so the '&' counts as one character and the cut leaves 56 i's,
  // " &" and "...".
  draw_axes(body, std::nullopt, std::nullopt, x_label, "", "h < 1");
  EXPECT_EQ(body,
            "<rect class=\"zup-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
            "<text class=\"zup-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
                std::string(56, 'i') + " &amp;...</text><text class=\"zup-mt\" x=\"96\" y=\"20\">"
                "h &lt; 1</text>");
}

// Labels and a headline too wide for the document are shortened to its width as the renderer's
// faces measure them: the headline (monospace, 15) has 420 units right of the box's left edge, the
// x label (bold, 15) 432 about its centre, the turned y label 314.
TEST(FigureAxes, WideLabelsAndHeadlineFitTheDocument) {
  std::string body;
  // Cutting follows measured glyph widths: wide W's keep 25 and 17 characters, while the narrower
  // h keeps 43. The dropped "<" never appears, so no &lt; is written.
  draw_axes(body, std::nullopt, std::nullopt, std::string(62, 'W'), std::string(40, 'W'),
            std::string(80, 'h') + "<");
  EXPECT_EQ(body,
            "<rect class=\"zup-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
            "<text class=\"zup-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
                std::string(25, 'W') +
                "...</text><text class=\"zup-l\" transform=\"translate(16,161.0) rotate(-90)\" "
                "text-anchor=\"middle\">" +
                std::string(17, 'W') + "...</text><text class=\"zup-mt\" x=\"96\" y=\"20\">" +
                std::string(43, 'h') + "...</text>");
}

TEST(FigureAxes, SideLabelsEndInsideTheDocument) {
  struct Case {
    double x;
    std::string text;
    std::string markup;
  };
  // "z = 1" is 45.2 wide in the monospace face at 15; 60 of its characters are too many for the
  // document's 512: 56 are 505.7 wide.
  const Case cases[] = {
      {200, "z = 1", "<text class=\"zup-mt\" x=\"209.0\" y=\"50.0\">z = 1</text>"},
      {460, "z = 1", "<text class=\"zup-mt\" x=\"469.0\" y=\"50.0\">z = 1</text>"},
      {470, "z = 1", "<text class=\"zup-mt\" x=\"470.8\" y=\"50.0\">z = 1</text>"},
      {300, std::string(60, 'z'),
       "<text class=\"zup-mt\" x=\"10.3\" y=\"50.0\">" + std::string(53, 'z') + "...</text>"},
  };
  for (const Case& c : cases) {
    std::string body;
    // The label starts 9 right of x (200 gives 209) while it fits. At 470 it moves left to 470.8
    // so that it still ends inside the document. A label too long for the width is cut to 53
    // characters plus "..." and placed at 10.3.
    draw_side_label(body, kMarkerText, c.x, 50, 9, c.text);
    EXPECT_EQ(body, c.markup) << c.x;
  }
}

TEST(FigureAxes, PathData) {
  const PlotAxis x = PlotAxis::x(0, 1);
  const PlotAxis y = PlotAxis::y(-10, 10);
  struct Case {
    std::vector<PathPoint> points;
    const char* d;
  };
  // y = -10 to 10 maps onto 278 to 44, centred at 161 with 11.7 units per unit of y, so y = 1 is
  // at 149.3. A missing point starts a new subpath with M. A NaN point is dropped without leaving
  // an M of its own. A jump of 210.6 units (9 to -9) is drawn as a break, not a line.
  const Case cases[] = {
      {{}, ""},
      {{std::pair{0.0, 1.0}, std::nullopt, std::pair{1.0, 2.0}}, "M96.0,149.3 M504.0,137.6"},
      {{std::pair{0.0, 0.0}, std::pair{0.5, 5.0}, std::pair{1.0, -5.0}},
       "M96.0,161.0 L300.0,102.5 L504.0,219.5"},  // 117 units apart: joined
      {{std::pair{0.0, 9.0}, std::pair{1.0, -9.0}}, "M96.0,55.7 M504.0,266.3"},  // a pole
      {{std::pair{0.0, std::nan("")}, std::pair{1.0, 0.0}}, "M504.0,161.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(path_data(c.points, x, y), c.d);

  const std::vector<PathPoint> on_log = {std::pair{0.0, 1.0}, std::pair{0.5, 0.0},
                                         std::pair{1.0, 100.0}};
  // 0 has no place on a log axis, so it breaks the path; 1 sits at the bottom (278) and 100 at the
  // top (44).
  EXPECT_EQ(path_data(on_log, x, PlotAxis::y(1, 100, true)), "M96.0,278.0 M504.0,44.0");
}

// The empty label is skipped and only the last four labelled entries are drawn, from the right
// edge leftwards, e first. Each entry takes 7 per character plus 22: e starts at 504 − 29 = 475, d
// at 446, cc at 446 − 36 = 410 and b at 381. Text starts 16 right of its swatch.
TEST(FigureAxes, LegendRightAlignedLastFourLabelledEntries) {
  std::vector<LegendEntry> entries = {{"a", "zup-b"},  {"b", "zup-b2"}, {"", "zup-b3"},
                                      {"cc", "zup-b4"}, {"d", "zup-b"},  {"e", "zup-b2"}};
  std::string body;
  draw_legend(body, entries);
  EXPECT_EQ(body,
            "<rect class=\"zup-b2\" x=\"475.0\" y=\"28\" width=\"12\" height=\"10\"/>"
            "<text class=\"zup-lt\" x=\"491.0\" y=\"37\">e</text>"
            "<rect class=\"zup-b\" x=\"446.0\" y=\"28\" width=\"12\" height=\"10\"/>"
            "<text class=\"zup-lt\" x=\"462.0\" y=\"37\">d</text>"
            "<rect class=\"zup-b4\" x=\"410.0\" y=\"28\" width=\"12\" height=\"10\"/>"
            "<text class=\"zup-lt\" x=\"426.0\" y=\"37\">cc</text>"
            "<rect class=\"zup-b2\" x=\"381.0\" y=\"28\" width=\"12\" height=\"10\"/>"
            "<text class=\"zup-lt\" x=\"397.0\" y=\"37\">b</text>");
}

TEST(FigureAxes, LegendWidthCountsCharactersNotBytes) {
  std::string body;
  const std::vector<LegendEntry> entries = {{"σ²", "zup-b"}};
  draw_legend(body, entries);
  // Counting the 4 bytes of "σ²" would give 454 instead.
  EXPECT_NE(body.find("x=\"468.0\""), std::string::npos) << body;  // 504 - (7 x 2 + 22)
}

TEST(FigureAxes, SpreadPickKeepsBothEnds) {
  const std::vector<double> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Four picks from ten values take indices 0, 3, 6 and 9, so both ends are kept. Asking for as
  // many as there are returns them all, and two returns just the ends.
  EXPECT_EQ(spread_pick(v, 4), (std::vector<double>{0, 3, 6, 9}));
  EXPECT_EQ(spread_pick(v, 10), v);
  EXPECT_EQ(spread_pick(v, 2), (std::vector<double>{0, 9}));
}

TEST(FigureAxes, WidenedRanges) {
  // A zero-width range at 0 widens to ±1.12. At 5, with the flag false, it widens by 0.5 on each
  // side.
  const auto [zlo, zhi] = widen_range(0, 0);
  EXPECT_DOUBLE_EQ(zlo, -1.12);
  EXPECT_DOUBLE_EQ(zhi, 1.12);
  const auto [lo, hi] = widen_range(5, 5, false);
  EXPECT_DOUBLE_EQ(lo, 4.5);
  EXPECT_DOUBLE_EQ(hi, 5.5);
}

}  // namespace
}  // namespace zu
