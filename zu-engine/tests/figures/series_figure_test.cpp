// The series figure: which outputs are series, the x-y form against an increasing output, and
// the entry form with related series, entry labels, bars or a line.
#include "figures/series_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svg_text.h"

namespace zu {
namespace {

using test::count;
using test::has;

// Builds a JSON array of numbers, the form in which list outputs reach series_figure.
JsonValue list(const std::vector<double>& values) {
  JsonValue v = JsonValue::array();
  for (double x : values) v.push(JsonValue::number(x));
  return v;
}

// Gives n values from start in equal steps; for example, range(3, 0.5, 1) gives 0.5, 1.5, 2.5.
std::vector<double> range(int n, double start, double step) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(start + step * i);
  return out;
}

// Builds a context holding only outputs. Each OutputEntry is written as name, unit, description
// and value, as the titles and axis labels below bear out.
FigureContext context(std::vector<OutputEntry> outputs) {
  FigureContext ctx;
  ctx.outputs = std::move(outputs);
  return ctx;
}

// The rejected outputs are one entry, 401 entries, a text entry, an entry beyond double range and
// a plain number. Two entries and 400 entries are the passing edges.
TEST(FigureSeries, OnlyListsOfTwoTo400FiniteNumbersAreSeries) {
  EXPECT_FALSE(series_figure(context({{"one", "", "", list({1.5})}})));
  EXPECT_FALSE(series_figure(context({{"many", "", "", list(range(401, 0.5, 1))}})));
  EXPECT_FALSE(series_figure(context({{"x", "", "", json_parse("[1.5, \"a\"]").value()}})));
  EXPECT_FALSE(series_figure(context({{"x", "", "", json_parse("[1.5, 1e999]").value()}})));
  EXPECT_FALSE(series_figure(context({{"x", "", "", JsonValue::number(3)}})));
  EXPECT_TRUE(series_figure(context({{"two", "", "", list({1, 2})}})));
  EXPECT_TRUE(series_figure(context({{"max", "", "", list(range(400, 0.5, 1))}})));
}

TEST(FigureSeries, ForecastAgainstItsHorizon) {
  // forecast is tried first as the x values and has no partner (h holds whole numbers only);
  // then h carries forecast.
  const FigureContext ctx = context({
      {"forecast", "", "forecast values", list({10.5, 11.25, 11.8, 12.1})},
      {"h", "", "the horizon", list({1, 2, 3, 4})},
  });
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Forecast values against the horizon");
  // The caption names the plotted series, the x output and the point count.
  EXPECT_EQ(d->caption, "The computed forecast plotted against h (4 points, from your inputs).");
  // x from 0.82 to 4.18, y from -0.726 to 12.826 (zero included): the first point's stem and dot.
  EXPECT_TRUE(has(d->body, "<line class=\"zup-g\" x1=\"117.9\" y1=\"265.5\" x2=\"117.9\" "
                           "y2=\"84.2\"/><circle class=\"zup-d\" cx=\"117.9\" cy=\"84.2\" "
                           "r=\"3.5\"/>"));
  // Four dots, one per point.
  EXPECT_EQ(count(d->body, "<circle class=\"zup-d\""), 4u);
  EXPECT_TRUE(has(d->body, ">Forecast values</text>"));
  EXPECT_TRUE(has(d->body, ">The horizon</text>"));
  EXPECT_FALSE(has(d->body, "zup-lt"));  // one series: no legend
}

// h increases, so it becomes the x values. Lower and upper are both drawn against it, each with
// its own class (zup-c or zup-c2). The legend uses swatches zup-b and zup-b2 plus the series
// names.
TEST(FigureSeries, TwoSeriesAgainstTheSameXValues) {
  const FigureContext ctx = context({
      {"h", "", "", list({1, 2, 3, 4, 5})},
      {"lower", "", "", list({0.5, 1.5, 2.5, 3.5, 4.5})},
      {"upper", "", "", list({1.5, 2.5, 3.5, 4.5, 5.5})},
  });
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "The computed lower and upper plotted against h (5 points, from your inputs).");
  EXPECT_EQ(d->title, "Value against H");  // a one-letter label keeps its capital
  EXPECT_TRUE(has(d->body, "<path class=\"zup-c2\""));
  EXPECT_TRUE(has(d->body, "<rect class=\"zup-b\" x="));
  EXPECT_TRUE(has(d->body, "<rect class=\"zup-b2\" x="));
  EXPECT_TRUE(has(d->body, ">upper</text>"));
}

// At 41 points the dots remain but stems are gone. Every zup-g line must pair with a tick label,
// since any stem would add a line without one.
TEST(FigureSeries, LongXYSeriesLoseStemsThenDots) {
  const FigureContext mid = context({{"t", "", "", list(range(41, 1, 1))},
                                     {"v", "", "", list(range(41, 0.5, 1))}});
  const std::optional<FigureDraft> d41 = series_figure(mid);
  ASSERT_TRUE(d41);
  EXPECT_EQ(count(d41->body, "<circle"), 41u);
  // Every line is a grid line with its tick label: no stems.
  EXPECT_EQ(count(d41->body, "<line class=\"zup-g\""), count(d41->body, "<text class=\"zup-t\""));

  const FigureContext longer = context({{"t", "", "", list(range(250, 1, 1))},
                                        {"v", "", "", list(range(250, 0.5, 1))}});
  const std::optional<FigureDraft> d250 = series_figure(longer);
  ASSERT_TRUE(d250);
  // At 250 points the dots stop at 200, while the path still has 249 line segments, one per point
  // after the first.
  EXPECT_EQ(count(d250->body, "<circle"), 200u);
  EXPECT_EQ(count(d250->body, " L"), 249u);  // the line passes through every point
}

// With no x partner, a lone series is drawn entry by entry as bars. The caption lists the first
// eight values to four significant digits and then an ellipsis, so 0.015625 shows as 0.01562.
TEST(FigureSeries, SingleSeriesEntryByEntry) {
  const FigureContext ctx = context({
      {"acf", "", "autocorrelations", list({1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625,
                                            0.0078125, 0.00390625, 0.002, 0.001, 0.0005})},
  });
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The computed autocorrelations");
  EXPECT_EQ(d->caption,
            "Every entry of acf as computed for your inputs (12 entries: 1, 0.5, 0.25, 0.125, "
            "0.0625, 0.03125, 0.01562, 0.007812, ...).");
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\""), 12u);
  // The entry axis is numbered from 1; the last tick reads 12.
  EXPECT_TRUE(has(d->body, "y=\"298\" text-anchor=\"middle\">12</text>"));
  EXPECT_TRUE(has(d->body, ">Entry</text>"));
}

// h has three entries against four, so no x-y pairing is made and forecast falls back to the entry
// form.
TEST(FigureSeries, SeriesOfDifferentLengthsAreNeverRelated) {
  const FigureContext ctx = context({
      {"forecast", "", "", list({10.5, 11.25, 11.8, 12.1})},
      {"h", "", "", list({1, 2, 3})},
  });
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The computed forecast");
  EXPECT_EQ(d->caption,
            "Every entry of forecast as computed for your inputs (4 entries: 10.5, 11.25, 11.8, 12.1).");
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\""), 4u);
}

// taken is the number of series drawn together, and a legend appears only when it exceeds one. The
// cases cover several rules. A shared prefix or a shared "_resid" ending joins. Whole against
// fractional values, differing units, or one short and one longer name keep series apart, and so
// do fitted and forecast. Two short names join. Four alike series still take only three.
TEST(FigureSeries, RelatedSeries) {
  struct Case {
    std::vector<OutputEntry> outputs;
    std::size_t taken;
  };
  const std::vector<double> f1 = {0.5, 1.5, 2.5}, f2 = {2.5, 1.5, 0.5}, w = {1, 2, 3};
  const Case cases[] = {
      {{{"level", "", "", list(f1)}, {"level_smoothed", "", "", list(f2)}}, 2},
      {{{"fitted", "", "", list(f1)}, {"forecast", "", "", list(f2)}}, 1},
      {{{"a_resid", "", "", list(f1)}, {"b_resid", "", "", list(f2)}}, 2},  // shared ending
      {{{"level", "", "", list(f1)}, {"level2", "", "", list(w)}}, 1},      // whole vs fraction
      {{{"level", "m", "", list(f1)}, {"level2", "s", "", list(f2)}}, 1},   // units differ
      {{{"ab", "", "", list(f1)}, {"cd", "", "", list(f2)}}, 2},            // both short
      {{{"ab", "", "", list(f1)}, {"cde", "", "", list(f2)}}, 1},
      {{{"s1", "", "", list(f1)}, {"s2", "", "", list(f1)}, {"s3", "", "", list(f1)},
        {"s4", "", "", list(f1)}},
       3},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> d = series_figure(context(c.outputs));
    ASSERT_TRUE(d);
    EXPECT_EQ(count(d->body, "<text class=\"zup-lt\""), c.taken == 1 ? 0u : c.taken)
        << c.outputs[1].name;
  }
}

// Two short names with the same unit share one figure. The title lists both, and the caption shows
// the values of a, the first. The y label carries the common unit. The second series has three
// zup-b2 bars plus one legend swatch.
TEST(FigureSeries, TwoShortNamesShareTheFigure) {
  const FigureContext ctx = context({{"a", "mm", "", list({0.5, 1.5, 2.5})},
                                     {"b", "mm", "", list({2.5, 1.5, 0.5})}});
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The computed a, b");
  EXPECT_EQ(d->caption,
            "Every entry of a, b as computed for your inputs (3 entries, a first: 0.5, 1.5, 2.5).");
  EXPECT_TRUE(has(d->body, ">Value (mm)</text>"));
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b2\" x"), 3u + 1u);  // bars and the swatch
}

// The list of texts has the same length as v, so its entries label the bars. The first label is
// kept whole. The second, longer one is cut after its first word and given an ellipsis.
TEST(FigureSeries, EntryLabelsFromAListOfTexts) {
  const FigureContext ctx = context({
      {"v", "", "", list({0.5, 1.5})},
      {"when", "", "", json_parse(R"(["2024-01-31", "January 2024"])").value()},
  });
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->body, ">2024-01-31</text>"));
  EXPECT_TRUE(has(d->body, ">January...</text>"));
}

// At 41 entries the entry form becomes a line path with dots, drawn inside the clipped group, and
// no bars.
TEST(FigureSeries, LongEntrySeriesIsALine) {
  const FigureContext ctx = context({{"v", "", "", list(range(41, 0.5, 1))}});
  const std::optional<FigureDraft> d = series_figure(ctx);
  ASSERT_TRUE(d);
  EXPECT_EQ(count(d->body, "<circle class=\"zup-d\""), 41u);
  EXPECT_TRUE(has(d->body, "<path class=\"zup-c\" d=\"M"));
  EXPECT_TRUE(has(d->body, "clip-path=\"url(#CLIPID)\""));
  EXPECT_FALSE(has(d->body, "<rect class=\"zup-b\""));
}

}  // namespace
}  // namespace zu
