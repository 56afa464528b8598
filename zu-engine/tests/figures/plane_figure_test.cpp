// The points figure of a two-column input and the vector figure of pairs of numbers.
#include "figures/plane_figure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "context_builder.h"
#include "figures/make_figures.h"
#include "svg_text.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::ContextBuilder;
using test::count;
using test::drawn;
using test::has;

// The x values span 3 and the y values span 4. The box is 408 by 234, so the x window is widened
// to keep one scale on both axes.
TEST(EqualScaleAxes, CentredWithTheBoxAspect) {
  const std::vector<double> xs = {0, 1, 3};
  const std::vector<double> ys = {0, 0, 4};
  const auto [x, y] = *equal_scale_axes(xs, ys);
  // Half height 4 x 0.58 around 2, half width 2.32 x 408 / 234 around 1.5.
  EXPECT_DOUBLE_EQ(y.lo, -0.32);
  EXPECT_DOUBLE_EQ(y.hi, 4.32);
  EXPECT_DOUBLE_EQ(x.lo, 1.5 - 2.32 * 408 / 234);
  EXPECT_DOUBLE_EQ(x.hi, 1.5 + 2.32 * 408 / 234);
  // The axes start at the box's left edge (96) and bottom edge (278).
  EXPECT_EQ(x.start, 96);
  EXPECT_EQ(y.start, 278);

  // One point away from the origin: the empty window is widened by a tenth of its value.
  const std::vector<double> five = {5};
  // A single point gives a zero-width window.
  const auto [x5, y5] = *equal_scale_axes(five, five);
  EXPECT_DOUBLE_EQ(x5.lo, 4.5);
  EXPECT_DOUBLE_EQ(y5.hi, 5.5);
  // The point lands at the box centre: 96 + 408 / 2 = 300 and 44 + 234 / 2 = 161.
  EXPECT_DOUBLE_EQ(x5.position(5), 300);
  EXPECT_DOUBLE_EQ(y5.position(5), 161);

  // Points so far apart that no window of doubles holds them.
  const std::vector<double> far = {-1e308, 1e308};
  // The span from -1e308 to 1e308 overflows a double, so no axes are returned; the failure holds
  // for either axis.
  EXPECT_FALSE(equal_scale_axes(far, five));
  EXPECT_FALSE(equal_scale_axes(five, far));
}

TEST(PlaneFigure, NoFigureWhenNoWindowHoldsThePoints) {
  ContextBuilder points;
  // Points at plus and minus 1e308 give no figure, while 1e300 still fits.
  points.declare("pts", "matrix").given("pts", "1e308 0; -1e308 0; 0 1");
  EXPECT_FALSE(plane_figure(points.ctx()));
  ContextBuilder wide;
  wide.declare("pts", "matrix").given("pts", "1e300 0; -1e300 0; 0 1");
  EXPECT_TRUE(plane_figure(wide.ctx()));
  ContextBuilder vectors;
  // The vector form needs a window too; u and v together span 2e308.
  vectors.declare("u", "vector").given("u", "-1e308, 0").output("v", "[1e308, 0]");
  EXPECT_FALSE(plane_figure(vectors.ctx()));
}

TEST(VectorFigure, AnInputAndAnAnswerFromTheOrigin) {
  ContextBuilder b;
  // Input and answer share the unit m, and the headline is shown in the figure.
  b.declare("u", "vector", "m").given("u", "1, 0").output("v", "[3, 4]", "m").headline("v = [3, 4]");
  const std::optional<FigureDraft> d = plane_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The vectors in the plane");
  EXPECT_EQ(d->caption,
            "Each vector drawn from the origin: u = (1, 0), v = (3, 4) (answers drawn bold).");
  // The input (index 0) in grey, the answer (index 1) in the second colour.
  EXPECT_TRUE(has(d->body, "<line class=\"zup-c4\" x1=\"224.4\" y1=\"261.9\" x2=\"274.8\" "
                           "y2=\"261.9\"/><circle class=\"zup-d4\" cx=\"274.8\" cy=\"261.9\" "
                           "r=\"4.5\"/><text class=\"zup-bt\" x=\"281.8\" y=\"254.9\">u (1, 0)</text>"))
      << d->body;
  // v's tip is 151.2 right of the origin, three times u's 50.4, and 201.8 up for the 4: both axes
  // use one scale.
  EXPECT_TRUE(has(d->body, "<line class=\"zup-c2\" x1=\"224.4\" y1=\"261.9\" x2=\"375.6\" "
                           "y2=\"60.1\"/><circle class=\"zup-d2\""));
  // The axes are titled by entry, and the headline text appears in the body.
  EXPECT_TRUE(has(d->body, ">First entry<"));
  EXPECT_TRUE(has(d->body, ">Second entry<"));
  EXPECT_TRUE(has(d->body, ">v = [3, 4]<"));
}

// A label that would run past the document's right edge is moved left until it ends 4 inside it.
TEST(VectorFigure, TipLabelsStayInsideTheDocument) {
  ContextBuilder b;
  // phi's tip lies near the right edge, so its label is the one moved left.
  b.declare("rho", "vector").given("rho", "0.6, 0.2").output("phi", "[0.75, -0.25]");
  const FigureDraft d = drawn(plane_figure(b.ctx()));
  EXPECT_TRUE(has(d.body, "<text class=\"zup-bt\" x=\"367.5\" y=\"93.5\">rho (0.6, 0.2)</text>"))
      << d.body;
  // "phi (0.75, -0.25)" is 118.4 wide in the bold face at 13: it ends at 516.
  EXPECT_TRUE(has(d.body, "<text class=\"zup-bt\" x=\"397.6\" y=\"214.5\">phi (0.75, -0.25)</text>"))
      << d.body;
}

TEST(VectorFigure, NoFigureWithoutTwoVectorsAndAnAnswer) {
  struct Case {
    const char* what;
    std::function<void(ContextBuilder&)> fill;
    bool figure;
  };
  const Case cases[] = {
      {"an input and an answer",
       [](ContextBuilder& b) { b.declare("u", "vector", "m").given("u", "1, 2").output("v", "[3, 4]", "m"); },
       true},
      {"one answer alone", [](ContextBuilder& b) { b.output("v", "[3, 4]", "m"); }, false},
      {"two inputs and no answer",
       [](ContextBuilder& b) {
         // Two inputs without an answer are not enough; at least one vector must be an output.
         b.declare("u", "vector").declare("p", "vector").given("u", "1, 2").given("p", "2, 1");
       },
       false},
      {"the input in another unit",
       [](ContextBuilder& b) { b.declare("u", "vector", "s").given("u", "1, 2").output("v", "[3, 4]", "m"); },
       false},
      {"the input is zero",
       [](ContextBuilder& b) { b.declare("u", "vector", "m").given("u", "0, 0").output("v", "[3, 4]", "m"); },
       false},
      {"an input of three entries",
       [](ContextBuilder& b) {
         // An input of three entries is no plane vector, and it spoils the whole figure.
         b.declare("u", "vector", "m").given("u", "1, 2, 3").output("v", "[3, 4]", "m");
       },
       false},
      {"an undeclared input", [](ContextBuilder& b) { b.given("u", "1, 2").output("v", "[3, 4]"); }, false},
      {"an answer that is not two numbers",
       [](ContextBuilder& b) {
         // The answer holds a string, so even the two valid inputs give no figure.
         b.declare("u", "vector").declare("p", "vector").given("u", "1, 2").given("p", "2, 1");
         b.output("v", R"([3, "4"])");
       },
       false},
  };
  // Each case gets a fresh builder, so no case leaks into the next.
  for (const Case& c : cases) {
    ContextBuilder b;
    c.fill(b);
    EXPECT_EQ(plane_figure(b.ctx()).has_value(), c.figure) << c.what;
  }
}

TEST(VectorFigure, ZeroVectorsAreNamedAndSevenAreCutToFive) {
  ContextBuilder zero;
  // Only a and c are drawn; the zero vector is named in the caption but gets no tip or label.
  zero.output("a", "[1, 2]").output("z", "[0, 0]").output("c", "[2, -1]");
  const std::optional<FigureDraft> d = plane_figure(zero.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "Each vector drawn from the origin: a = (1, 2), c = (2, -1) (answers drawn "
                        "bold). Zero (not drawn): z.");
  EXPECT_EQ(count(d->body, "r=\"4.5\""), 2u);
  EXPECT_FALSE(has(d->body, ">z ("));
  // The answers keep their colours by position: a first, c second.
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-d\" "));
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-d2\" "));

  ContextBuilder seven;
  // The three inputs come first in the draw order, so the cut to five keeps o1 and o2 and drops o3
  // and o4.
  for (const char* name : {"i1", "i2", "i3"}) seven.declare(name, "vector").given(name, "1, 1");
  for (const char* name : {"o1", "o2", "o3", "o4"}) seven.output(name, "[2, 0.5]");
  const std::optional<FigureDraft> cut = plane_figure(seven.ctx());
  ASSERT_TRUE(cut);
  EXPECT_EQ(count(cut->body, "r=\"4.5\""), 5u);
  EXPECT_EQ(cut->caption, "Each vector drawn from the origin: i1 = (1, 1), i2 = (1, 1), i3 = (1, 1), "
                          "o1 = (2, 0.5), o2 = (2, 0.5) (answers drawn bold).");
  // Answers o1 and o2 are the fourth and fifth drawn: colours 3 mod 3 and 4 mod 3.
  EXPECT_EQ(count(cut->body, "<line class=\"zup-c4\""), 3u);
  EXPECT_EQ(count(cut->body, "<circle class=\"zup-d\" "), 1u);
  EXPECT_EQ(count(cut->body, "<circle class=\"zup-d2\" "), 1u);
}

TEST(PointsFigure, RowCountsThatMakeAPointsMatrix) {
  // Builds n rows of "i i%3", for example "0 0; 1 1; 2 2" for n = 3.
  const auto rows = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "; " : "") + std::to_string(i) + " " + std::to_string(i % 3);
    return text;
  };
  // Three to 400 rows make a points matrix. With 2 or 401 rows the figure falls back to the
  // vectors u and v.
  for (const auto& [n, points] : {std::pair{2, false}, {3, true}, {400, true}, {401, false}}) {
    ContextBuilder b;
    b.declare("pts", "matrix").given("pts", rows(n)).declare("u", "vector").given("u", "1, 0");
    b.output("v", "[3, 4]");
    const std::optional<FigureDraft> d = plane_figure(b.ctx());
    ASSERT_TRUE(d) << n;
    EXPECT_EQ(d->title, points ? "The points of pts in the plane" : "The vectors in the plane") << n;
    if (points) {
      // One dot of radius 5 is drawn per row.
      EXPECT_EQ(count(d->body, "r=\"5\"/>"), static_cast<std::size_t>(n));
    }
  }
}

TEST(PointsFigure, SquaresStarsAndTheCaption) {
  ContextBuilder b;
  b.declare("pts", "matrix").declare("more", "matrix").declare("w", "vector").declare("x", "vector");
  b.given("pts", "0 0; 4 0; 0 3; 1 1; 2 2").given("more", "1 2; 2 1; 3 3; 0 1; 1 0");
  // The 2-row matrix output centres also becomes a square set, alongside the input more.
  b.given("w", "1, 1").given("x", "0.333333, 2").output("centres", "[[1, 1], [2, 2]]");
  const std::optional<FigureDraft> d = plane_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The points of pts in the plane");
  EXPECT_EQ(d->caption, "The 5 rows of pts as points (first column across, second up). Squares: "
                        "centres (2 points). Squares: more (5 points). Star: x = (0.3333, 2).");
  // 2 squares for centres plus 5 for more.
  EXPECT_EQ(count(d->body, "<rect class=\"zup-k\""), 7u);
  EXPECT_EQ(count(d->body, "<path class=\"zup-m\""), 1u);  // x, never w
  // Five circles, one per row of pts.
  EXPECT_EQ(count(d->body, "<circle class=\"zup-d\" "), 5u);
  // The clip id is written as CLIPID here; make_figures replaces it with a per-figure id, as the
  // last test shows.
  EXPECT_TRUE(has(d->body, "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" "
                           "height=\"234\"/></clipPath><g clip-path=\"url(#CLIPID)\">"));
  EXPECT_TRUE(d->body.ends_with("</g>"));
  EXPECT_FALSE(has(d->body, "stroke-dasharray"));  // no input b
}

TEST(PointsFigure, ASquareSetHoldsAtMostTwentyRowsAndFortyAreDrawn) {
  std::string big;
  // big has 21 rows, one past the square-set limit of 20.
  for (int i = 0; i < 21; ++i) big += (i ? "; " : "") + std::to_string(i) + " 1";
  std::string many = "[";
  // Builds 45 rows of [i % 7, 2].
  for (int i = 0; i < 45; ++i) many += (i ? ", [" : "[") + std::to_string(i % 7) + ", 2]";
  many += "]";
  ContextBuilder b;
  b.declare("pts", "matrix").declare("big", "matrix");
  b.given("pts", "0 0; 1 0; 0 1").given("big", big).output("many", "[[1, 2]]");
  // Only many's single row is drawn as a square; big is passed over.
  EXPECT_EQ(count(drawn(plane_figure(b.ctx())).body, "<rect class=\"zup-k\""), 1u);
  ContextBuilder c;
  c.declare("pts", "matrix").given("pts", "0 0; 1 0; 0 1");
  // A matrix output is read only up to 40 rows, so 45 rows are no square set at all.
  c.output("many", many);
  EXPECT_EQ(count(drawn(plane_figure(c.ctx())).body, "<rect class=\"zup-k\""), 0u);
}

TEST(PointsFigure, LabelsColourThePointsInFirstSeenOrder) {
  ContextBuilder b;
  b.declare("pts", "matrix").given("pts", "0 0; 1 0; 0 1; 1 1");
  // b is seen first and takes the first colour, a the second.
  b.output("cls", R"(["b", "a", "b", "a"])");
  const std::optional<FigureDraft> d = plane_figure(b.ctx());
  ASSERT_TRUE(d);
  const std::string& body = d->body;
  const std::size_t first = body.find("r=\"5\"/>");
  // The first point drawn, labelled b, carries the first colour class.
  EXPECT_EQ(body.rfind("<circle class=\"zup-d\" ", first), body.rfind("<circle", first));
  EXPECT_EQ(count(body, "<circle class=\"zup-d\" "), 2u);
  EXPECT_EQ(count(body, "<circle class=\"zup-d2\" "), 2u);
  // The legend lists the labels right-aligned, the last one rightmost.
  EXPECT_TRUE(has(body, ">cls b</text>"));
  // The legend swatch is a 12 by 10 rect, with the label text starting 16 to its right.
  EXPECT_TRUE(has(body, "<rect class=\"zup-d2\" x=\"447.0\" y=\"28\" width=\"12\" height=\"10\"/>"
                        "<text class=\"zup-lt\" x=\"463.0\" y=\"37\">cls a</text>"));
  EXPECT_EQ(d->caption, "The 4 rows of pts as points (first column across, second up), coloured by "
                        "cls.");

  // Five distinct numbers: the fifth takes the first colour again and there is no legend.
  ContextBuilder five;
  five.declare("pts", "matrix").given("pts", "0 0; 1 0; 0 1; 1 1; 2 2");
  // With five distinct values, the first and fifth share the first colour, hence two zup-d
  // circles.
  five.output("score", "[1, 2, 3, 4.123456, 5]");
  const std::string five_body = drawn(plane_figure(five.ctx())).body;
  EXPECT_EQ(count(five_body, "<circle class=\"zup-d\" "), 2u);
  EXPECT_FALSE(has(five_body, "class=\"zup-lt\""));

  // Without a label output, an input vector of one entry per point.
  ContextBuilder input;
  input.declare("pts", "matrix").declare("y", "vector").given("pts", "0 0; 1 0; 0 1");
  // y has one entry per point (three), so it serves as the labels.
  input.given("y", "1, -1, 1");
  const std::optional<FigureDraft> by_input = plane_figure(input.ctx());
  ASSERT_TRUE(by_input);
  EXPECT_TRUE(has(by_input->body, ">y -1</text>"));
  EXPECT_TRUE(by_input->caption.ends_with(", coloured by y."));
}

TEST(PointsFigure, TheSeparatingLine) {
  // Points (0, 0), (4, 0), (0, 3): x from -2.045 to 6.045, y from -0.82 to 3.82.
  struct Case {
    const char* w;
    const char* b;
    const char* line;  // null: no line drawn
    bool named;        // the caption names the line
  };
  const Case cases[] = {
      {"1, -1", "0.5", "x1=\"96.0\" y1=\"314.6\" x2=\"504.0\" y2=\"-93.4\"", true},
      {"2, 0", "0.5 m", "x1=\"186.5\" y1=\"278.0\" x2=\"186.5\" y2=\"44.0\"", true},
      {"0, 0", "0.5", nullptr, true},
      {"1, -1", "(1 + 2)", nullptr, false},
  };
  // A b given as an expression is not read as a number, so there is neither a line nor a caption.
  for (const Case& c : cases) {
    ContextBuilder b;
    b.declare("pts", "matrix").declare("w", "vector");
    b.given("pts", "0 0; 4 0; 0 3").given("w", c.w).given("b", c.b);
    const std::optional<FigureDraft> d = plane_figure(b.ctx());
    ASSERT_TRUE(d);
    if (c.line) {
      EXPECT_TRUE(has(d->body, std::string("<line class=\"zup-c4\" stroke-dasharray=\"6 4\" ") +
                                   c.line + "/>"))
          << c.w << "\n" << d->body;
    } else {
      EXPECT_FALSE(has(d->body, "stroke-dasharray")) << c.w;
    }
    EXPECT_EQ(d->caption.ends_with(" Line: where w.x + b = 0."), c.named) << c.w;
  }
}

TEST(PlaneFigure, AnEdgeListInputSuppressesBothForms) {
  ContextBuilder b;
  b.declare("g", "edges").declare("pts", "matrix").declare("u", "vector");
  b.given("g", "a-b").given("pts", "0 0; 4 0; 0 3").given("u", "1, 0").output("v", "[3, 4]");
  // Declaring an edge-list input removes both the points and the vector forms.
  EXPECT_FALSE(plane_figure(b.ctx()));
}

TEST(PlaneFigure, TextsFromDataAreEscaped) {
  ContextBuilder b;
  // The output name "c<" and its labels both reach the legend and must come out escaped.
  b.declare("pts", "matrix").given("pts", "0 0; 1 0; 0 1").output("c<", R"(["<a>", "&", "<a>"])");
  const std::string body = drawn(plane_figure(b.ctx())).body;
  EXPECT_TRUE(has(body, ">c&lt; &lt;a&gt;</text>"));
  EXPECT_FALSE(has(body, "<a>"));
}

class PlaneFigureSelection : public test::WidePackTest {};

TEST_F(PlaneFigureSelection, MakeFiguresOffersThePointsAmongThePrimaryFigures) {
  // The scripted answer labels the three rows of m.
  test::figure_script().answer = [](const ArgMap&) {
    return test::outputs_of({{"cls", json_parse(R"(["p", "q", "p"])").value()}});
  };
  std::vector<FigureRecord> figures;
  make_figures(figures, pack_, "wide", std::vector<EngineArg>{test::text_arg("m", "0 0; 1 2; 2 0")},
               std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_FALSE(figures.empty());
  EXPECT_EQ(figures.front().title, "The points of m in the plane");
  // The placeholder clip id was replaced by one built from the key and figure position.
  EXPECT_TRUE(has(figures.front().svg, "clip-path=\"url(#zur-wide-1-k)\""));
}

}  // namespace
}  // namespace zu
