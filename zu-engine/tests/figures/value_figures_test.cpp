// The bar chart and the value figures: axis rules, bar geometry, value texts, category labels,
// highlights, object members as bars and outputs side by side.
#include "figures/value_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "svg_text.h"

namespace zu {
namespace {

using test::count;
using test::has;

// Wraps the values in a single series named "s" and hands it to value_bars as a one-element span,
// with empty texts for the other arguments, so each test below varies only categories, values and
// highlights.
std::string bars(const std::vector<std::string>& categories, const std::vector<double>& values,
                 std::vector<std::size_t> highlighted = {}) {
  BarSeries s{"s", {}};
  for (double v : values) s.values.push_back(v);
  return value_bars(categories, std::span(&s, 1), highlighted, "", "", "");
}

TEST(FigureValueBars, PositiveValuesStandOnZero) {
  // y from -0.12 to 2.12: zero at 265.5, the value 2 at 56.5; slots of 204 give bars of 60.
  const std::string body = bars({"a", "b"}, {1, 2});
  // The value text of a bar with room above it sits 4 above the bar's top: 161.0 - 4 = 157.0.
  EXPECT_TRUE(has(body, "<rect class=\"zup-b\" x=\"168.0\" y=\"161.0\" width=\"59.0\" "
                        "height=\"104.5\"/><text class=\"zup-bt\" x=\"198.0\" y=\"157.0\" "
                        "text-anchor=\"middle\">1</text>"));
  // The text over the tall bar is held below the legend.
  EXPECT_TRUE(has(body, "<rect class=\"zup-b\" x=\"372.0\" y=\"56.5\" width=\"59.0\" "
                        "height=\"208.9\"/><text class=\"zup-bt\" x=\"402.0\" y=\"55.0\" "
                        "text-anchor=\"middle\">2</text>"));
  // The category label is centred on the same x as the value text, at the fixed label line y =
  // 298.
  EXPECT_TRUE(has(body, "<text class=\"zup-t\" x=\"198.0\" y=\"298\" text-anchor=\"middle\">a</text>"));
}

TEST(FigureValueBars, ZeroValuesAreThinBarsOnTheMiddleLine) {
  const std::string body = bars({"a", "b"}, {0, 0});
  EXPECT_EQ(count(body, "y=\"161.0\" width=\"59.0\" height=\"0.5\"/>"), 2u);
  EXPECT_TRUE(has(body, ">-1</text>"));  // the axis runs from -1.12 to 1.12
}

TEST(FigureValueBars, NegativeValueHangsWithItsTextBelow) {
  // The lowest bar ends 12.5 above the frame line: its text is held 3 above the line.
  const std::string body = bars({"a"}, {-5});
  // The bar for -5 hangs from 56.5 to 265.4; 13 below its end would pass the frame line, so its
  // text is held at 275.0.
  EXPECT_TRUE(has(body, "y=\"56.5\" width=\"59.0\" height=\"208.9\"/><text class=\"zup-bt\" "
                        "x=\"300.0\" y=\"275.0\" text-anchor=\"middle\">-5</text>"));
  // A shorter one has its text 13 below its end.
  const std::string two = bars({"a", "b"}, {-10, -5});
  // Here -10 fills the box and -5 ends at 56.5 + 104.5 = 161.0, so its text goes 13 lower, at
  // 174.0.
  EXPECT_TRUE(has(two, "y=\"56.5\" width=\"59.0\" height=\"104.5\"/><text class=\"zup-bt\" "
                       "x=\"402.0\" y=\"174.0\" text-anchor=\"middle\">-5</text>"));
}

// A ratio of 20000 between the largest and smallest value passes 10000, which the last check shows
// is the limit that keeps the axis linear.
TEST(FigureValueBars, WideSpreadUsesALogAxisFromTheBottom) {
  const std::string body = bars({"a", "b"}, {1, 20000});
  // Tick labels 10 and 1000 show the log scale in place of the linear 2000 step.
  EXPECT_TRUE(has(body, "text-anchor=\"end\">1000</text>"));
  EXPECT_TRUE(has(body, "text-anchor=\"end\">10</text>"));
  // Both bars rise from the bottom of the box.
  EXPECT_TRUE(has(body, "<rect class=\"zup-b\" x=\"168.0\" y=\"272.1\" width=\"59.0\" "
                        "height=\"5.9\"/>"));
  // Both bars end at 278.0: 272.1 + 5.9 and 49.9 + 228.1.
  EXPECT_TRUE(has(body, "<rect class=\"zup-b\" x=\"372.0\" y=\"49.9\" width=\"59.0\" "
                        "height=\"228.1\"/>"));
  // A spread of exactly 10000 stays linear.
  EXPECT_TRUE(has(bars({"a", "b"}, {1, 10000}), "text-anchor=\"end\">2000</text>"));
}

// Twenty slots are too narrow for every label and every value text.
TEST(FigureValueBars, ManyCategoriesThinTheirLabelsAndDropValueTexts) {
  std::vector<std::string> categories;
  std::vector<double> values;
  for (int i = 0; i < 20; ++i) {
    categories.push_back("category" + std::to_string(i));
    values.push_back(i + 1);
  }
  const std::string body = bars(categories, values);
  // Every other category keeps a label, cut to "cat..."; the other ten have none.
  EXPECT_EQ(count(body, "y=\"298\" text-anchor=\"middle\">cat...</text>"), 10u);
  // No zup-bt text at all: value texts are dropped while all 20 bars are still drawn.
  EXPECT_EQ(count(body, "zup-bt"), 0u);
  EXPECT_EQ(count(body, "<rect class=\"zup-b\""), 20u);
}

// Labels of up to 12 characters (8.4 units each) under eight slots of 51: the last, centred at
// 478.5, keeps 75 units about its centre inside the document, and so 8 characters.
TEST(FigureValueBars, CategoryLabelsStayInsideTheDocument) {
  // Seven of the eight labels keep all 12 characters; only the last, nearest the right edge, is
  // cut.
  const std::vector<std::string> names(8, "abcdefghijkl");
  const std::string body = bars(names, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_TRUE(has(body, "<text class=\"zup-t\" x=\"121.5\" y=\"298\" text-anchor=\"middle\">"
                        "abcdefghijkl</text>"));
  EXPECT_TRUE(has(body, "<text class=\"zup-t\" x=\"478.5\" y=\"298\" text-anchor=\"middle\">"
                        "abcde...</text>"));
  EXPECT_EQ(count(body, ">abcdefghijkl</text>"), 7u);
}

// With one series, the highlighted index keeps the plain class zup-b and every other bar turns
// zup-b4.
TEST(FigureValueBars, HighlightsOnlyWithOneSeries) {
  const std::string one = bars({"a", "b", "c"}, {1, 2, 3}, {2});
  EXPECT_EQ(count(one, "<rect class=\"zup-b4\""), 2u);
  EXPECT_EQ(count(one, "<rect class=\"zup-b\""), 1u);
  // x = 406.0 is the third slot, index 2, the one marked.
  EXPECT_TRUE(has(one, "<rect class=\"zup-b\" x=\"406.0\""));

  // With two series the marks are ignored: each series has its own class, zup-b and zup-b2, and a
  // legend swatch counted with its bars.
  const std::vector<BarSeries> two = {{"first", {1.0, 2.0}}, {"second", {3.0, std::nullopt}}};
  const std::vector<std::string> cats = {"a", "b"};
  const std::vector<std::size_t> marks = {1};
  const std::string body = value_bars(cats, two, marks, "", "", "");
  // Bars and legend swatches: the absent value of the second series draws nothing.
  EXPECT_EQ(count(body, "<rect class=\"zup-b\" x"), 2u + 1u);
  EXPECT_EQ(count(body, "<rect class=\"zup-b2\" x"), 1u + 1u);
  EXPECT_EQ(count(body, "<rect class=\"zup-b4\""), 0u);
  EXPECT_TRUE(has(body, ">second</text>"));  // legend
}

// Empty categories or empty values give an empty body, with no frame or axis.
TEST(FigureValueBars, NothingToDraw) {
  EXPECT_EQ(bars({}, {1}), "");
  EXPECT_EQ(bars({"a"}, {}), "");
  // A series whose values are all absent or NaN also gives an empty body.
  BarSeries s{"s", {std::nullopt, std::nan("")}};
  const std::vector<std::string> cats = {"a", "b"};
  EXPECT_EQ(value_bars(cats, std::span(&s, 1), {}, "", "", ""), "");
  // A value that is not finite draws no bar and takes no part in the axis.
  const std::string body = bars({"a", "b"}, {2, std::numeric_limits<double>::infinity()});
  EXPECT_EQ(count(body, "<rect class=\"zup-b\""), 1u);
  EXPECT_FALSE(has(body, "inf"));
}

// The headline becomes the zup-mt text at the top of the body, as the dict test checks.
FigureContext context(std::vector<OutputEntry> outputs) {
  FigureContext ctx;
  ctx.outputs = std::move(outputs);
  ctx.headline = "h = 1";
  return ctx;
}

JsonValue json(const char* text) { return json_parse(text).value(); }

// The re/im object is passed over and w is the first to qualify; its string member c is left out,
// and v is never reached.
TEST(FigureDictBars, MembersOfTheFirstQualifyingObject) {
  const FigureContext ctx = context({
      {"z", "", "", json(R"({"re": 1, "im": 2})")},
      {"w", "", "weights by lag (kg)", json(R"({"a": 1, "b": 2.5, "c": "x"})")},
      {"v", "", "", json(R"({"p": 3, "q": 4})")},
  });
  const std::optional<FigureDraft> d = dict_bars_figure(ctx, 2);
  ASSERT_TRUE(d);
  // The title and caption take the meaning without its bracketed unit, which stays only on the
  // axis label.
  EXPECT_EQ(d->title, "The computed weights by lag");
  EXPECT_EQ(d->caption, "Weights by lag for your inputs: a 1, b 2.5.");
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\""), 2u);
  EXPECT_TRUE(has(d->body, ">Weights by lag (kg)</text>"));
  EXPECT_TRUE(has(d->body, "<text class=\"zup-mt\" x=\"96\" y=\"20\">h = 1</text>"));
}

// Too many members (31) or exactly re and im disqualify an object; re with any other name does
// not.
TEST(FigureDictBars, WhichObjectsQualify) {
  std::string members31 = "{";
  for (int i = 0; i < 31; ++i) members31 += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  members31 += "}";
  EXPECT_FALSE(dict_bars_figure(context({{"m", "", "", json(members31.c_str())}}), 1));
  EXPECT_FALSE(dict_bars_figure(context({{"z", "", "", json(R"({"re": 1, "im": 2})")}}), 1));
  EXPECT_TRUE(dict_bars_figure(context({{"z", "", "", json(R"({"re": 1, "x": 2})")}}), 2));
  // The second argument is the least number of numeric members: {"a": 1, "b": "x"} has one, enough
  // for 1 but not 2.
  EXPECT_FALSE(dict_bars_figure(context({{"o", "", "", json(R"({"a": 1, "b": "x"})")}}), 2));
  EXPECT_TRUE(dict_bars_figure(context({{"o", "", "", json(R"({"a": 1, "b": "x"})")}}), 1));
}

// Two outputs in metre against one in second: the metre group is drawn, and the text output s
// takes no part.
TEST(FigureSideBySide, TheLargestUnitGroup) {
  const FigureContext ctx = context({
      {"p", "metre", "", json("1")},
      {"q", "second", "the q", json("2")},
      {"r", "metre", "the r", json("3")},
      {"s", "", "", json("\"text\"")},
  });
  const std::optional<FigureDraft> d = side_by_side_figure(ctx, 2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The computed values side by side");
  // An empty meaning is shown as the symbol itself, hence "p (p)".
  EXPECT_EQ(d->caption, "Every answer of one unit for your inputs: p (p) = 1; r (the r) = 3.");
  EXPECT_TRUE(has(d->body, ">Value (metre)</text>"));
  EXPECT_TRUE(has(d->body, ">p</text>"));
  EXPECT_FALSE(has(d->body, ">q</text>"));
}

// One number meets a least count of 1 but not 2; unit "1" leaves the axis plain "Value".
TEST(FigureSideBySide, OneAnswer) {
  const FigureContext ctx = context({{"y", "1", "the mean level (smoothed)", json("2.5")}});
  EXPECT_FALSE(side_by_side_figure(ctx, 2));
  const std::optional<FigureDraft> d = side_by_side_figure(ctx, 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The mean level, as computed");
  EXPECT_EQ(d->caption, "The answer for your inputs: y (the mean level (smoothed)) = 2.5.");
  EXPECT_TRUE(has(d->body, ">Value</text>"));
  EXPECT_FALSE(side_by_side_figure(context({{"s", "", "", json("\"x\"")}}), 1));
}

// Fourteen unitless numbers make one group, but only the first 12 are drawn, and the caption names
// only those.
TEST(FigureSideBySide, AtMostTwelveBars) {
  std::vector<OutputEntry> outputs;
  for (int i = 0; i < 14; ++i)
    outputs.push_back({"out" + std::to_string(i), "", "", JsonValue::number(i + 1)});
  const std::optional<FigureDraft> d = side_by_side_figure(context(outputs), 2);
  ASSERT_TRUE(d);
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\""), 12u);
  EXPECT_FALSE(has(d->caption, "out12"));
}

}  // namespace
}  // namespace zu
