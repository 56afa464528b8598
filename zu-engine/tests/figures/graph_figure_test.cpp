// The graph figure: where edges, positions, filled and ringed nodes and node values come from,
// and the drawing's limits.
#include "figures/graph_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
using Strings = std::vector<std::string>;

// "n0-n1 1, n1-n2 1, ...": a path of `edges` weighted edges through edges + 1 nodes.
std::string path_edges(int edges) {
  std::string text;
  for (int i = 0; i < edges; ++i)
    text += (i ? ", n" : "n") + std::to_string(i) + "-n" + std::to_string(i + 1) + " 1";
  return text;
}

TEST(SplitItems, CutsAtCommasSemicolonsAndBlanks) {
  EXPECT_EQ(split_items("a, c;d  e"), (Strings{"a", "c", "d", "e"}));
  EXPECT_EQ(split_items(" ,; "), Strings{});
  // Other white space is trimmed from the pieces but does not cut them.
  EXPECT_EQ(split_items("a\tb,\tc\n"), (Strings{"a\tb", "c"}));
  EXPECT_EQ(split_items("Paris"), Strings{"Paris"});
}

TEST(GraphFigure, AGivenNetworkOnACircle) {
  ContextBuilder b;
  b.declare("roads", "edges").given("roads", "a-b 2.5, b-c 1e5").output("d", "3").headline("d = 3");
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The network of roads (3 nodes, 2 edges)");
  EXPECT_EQ(d->caption,
            "The 2 edges as given (weights written on them), drawn with the nodes on a circle.");
  const std::string& body = d->body;
  EXPECT_TRUE(body.starts_with("<text class=\"zup-mt\" x=\"96\" y=\"20\">d = 3</text>")) << body;
  // Node 0 at the top, the others clockwise.
  EXPECT_TRUE(has(body, "<circle class=\"zup-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/><text "
                        "class=\"zup-bt\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">a</text>"));
  EXPECT_TRUE(has(body, "<circle class=\"zup-d4\" cx=\"418.0\" cy=\"219.5\" r=\"13\"/>"));
  EXPECT_TRUE(has(body, "<circle class=\"zup-d4\" cx=\"182.0\" cy=\"219.5\" r=\"13\"/>"));
  EXPECT_TRUE(has(body, "<line class=\"zup-k\" x1=\"300.0\" y1=\"56.0\" x2=\"418.0\" y2=\"219.5\"/>"));
  // Each weight at the middle of its edge, shifted right and up by 4.
  EXPECT_TRUE(has(body, "<text class=\"zup-vt\" x=\"363.0\" y=\"133.7\" text-anchor=\"middle\">2.5</text>") ||
              has(body, "<text class=\"zup-vt\" x=\"363.0\" y=\"133.8\" text-anchor=\"middle\">2.5</text>"))
      << body;
  EXPECT_TRUE(has(body, "<text class=\"zup-vt\" x=\"304.0\" y=\"215.5\" text-anchor=\"middle\">1e+05</text>"));
  // Edges are drawn before the nodes, so the circles cover their ends.
  EXPECT_LT(body.rfind("<line"), body.find("<circle"));
}

TEST(GraphFigure, LimitsOfEdgesAndNodes) {
  struct Case {
    int edges;
    bool figure;
    const char* radius;
  };
  for (const Case& c : {Case{16, true, "r=\"9\""}, Case{15, true, "r=\"13\""}, Case{31, true, "r=\"9\""},
                        Case{32, false, nullptr}}) {
    ContextBuilder b;
    b.declare("g", "edges").given("g", path_edges(c.edges));
    const std::optional<FigureDraft> d = graph_figure(b.ctx());
    ASSERT_EQ(d.has_value(), c.figure) << c.edges;  // 33 nodes are too many
    if (d) {
      EXPECT_TRUE(has(d->body, c.radius)) << c.edges;
    }
  }
  // 61 edges among few nodes.
  std::string many;
  for (int i = 0; i < 61; ++i) many += (i ? ", " : "") + std::string(i % 2 ? "a-b" : "b-c");
  ContextBuilder b;
  b.declare("g", "edges").given("g", many);
  EXPECT_FALSE(graph_figure(b.ctx()));
}

TEST(GraphFigure, WeightsAreWrittenOnAtMostThirtyEdges) {
  std::string thirty_one;
  for (int i = 0; i < 31; ++i) thirty_one += (i ? ", " : "") + std::string(i % 2 ? "a-b 2" : "b-c 3");
  ContextBuilder b;
  b.declare("g", "edges").given("g", thirty_one);
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_FALSE(has(d->body, "zup-vt"));
  EXPECT_EQ(d->caption, "The 31 edges as given, drawn with the nodes on a circle.");
}

TEST(GraphFigure, LongNodeNamesAreShortened) {
  ContextBuilder b;
  b.declare("g", "edges").given("g", "Paris-Lyon, Lyon-<Nice>");
  const std::string body = drawn(graph_figure(b.ctx())).body;
  EXPECT_TRUE(has(body, ">P...</text>"));
  EXPECT_TRUE(has(body, ">Lyon</text>"));
  EXPECT_TRUE(has(body, ">&lt;...</text>"));
}

TEST(GraphFigure, GivenCoordinates) {
  // Rows (0, 0), (4, 0), (0, 3) at equal scale: x from -2.045 to 6.045, y from -0.82 to 3.82.
  ContextBuilder b;
  b.declare("g", "edges").declare("at", "matrix").given("g", "0-1, 1-+2").given("at", "0 0; 4 0; 0 3");
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->body, "cx=\"199.1\" cy=\"236.6\" r=\"13\""));
  EXPECT_TRUE(has(d->body, "cx=\"400.9\" cy=\"236.6\" r=\"13\""));
  EXPECT_TRUE(has(d->body, "cx=\"199.1\" cy=\"85.4\" r=\"13\""));  // "+2" reads as row 2
  EXPECT_EQ(d->caption, "The 2 edges as given, drawn at the given coordinates.");

  // Names that are no row numbers, or beyond the rows, put the nodes on the circle.
  for (const char* edges : {"a-b", "0-3", "0-1, 1-99999999999999999999999"}) {
    ContextBuilder other;
    other.declare("g", "edges").declare("at", "matrix").given("g", edges).given("at", "0 0; 4 0; 0 3");
    const std::optional<FigureDraft> d = graph_figure(other.ctx());
    ASSERT_TRUE(d) << edges;
    EXPECT_TRUE(d->caption.ends_with("drawn with the nodes on a circle.")) << edges;
  }

  // Coordinates too far apart for one window: on the circle.
  ContextBuilder far;
  far.declare("g", "edges").declare("at", "matrix").given("g", "0-1").given("at", "-1e308 0; 1e308 0");
  EXPECT_TRUE(drawn(graph_figure(far.ctx())).caption.ends_with("with the nodes on a circle."));

  // One point for every node: the box centre.
  ContextBuilder same;
  same.declare("g", "edges").declare("at", "matrix").given("g", "0-1").given("at", "5 5; 5 5");
  EXPECT_EQ(count(drawn(graph_figure(same.ctx())).body, "cx=\"300.0\" cy=\"161.0\""), 2u);
}

TEST(GraphFigure, FilledRingedAndValuedNodes) {
  ContextBuilder b;
  b.declare("g", "edges").declare("via", "vector").declare("from", "number").declare("note", "text");
  b.given("g", "a-b, b-c").given("via", "a, c").given("from", " b ").given("note", "a b c");
  b.output("best_node", R"("b")").output("route", R"(["a", "b"])");
  b.output("score", "[1.23456, 20000, -0.5]").output("count", "[2, 0, 1]");
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "The 2 edges as given, drawn with the nodes on a circle. Filled: nodes "
                        "named by the answer (b, a). Ringed: nodes named in the inputs (a, c, b). "
                        "Under each node: its score.");
  const std::string& body = d->body;
  EXPECT_EQ(count(body, "<circle class=\"zup-d\" "), 2u);
  EXPECT_EQ(count(body, "<circle class=\"zup-d4\" "), 1u);
  EXPECT_EQ(count(body, "<circle class=\"zup-k\""), 3u);
  EXPECT_TRUE(has(body, "<circle class=\"zup-k\" cx=\"300.0\" cy=\"56.0\" r=\"18.0\"/>"));
  // Three significant digits, 15 below the circle.
  EXPECT_TRUE(has(body, "<text class=\"zup-vt\" x=\"300.0\" y=\"84.0\" text-anchor=\"middle\">1.23</text>"));
  EXPECT_TRUE(has(body, ">2e+04</text>"));
  EXPECT_TRUE(has(body, ">-0.5</text>"));
}

TEST(GraphFigure, NodesNamedByNumbers) {
  // Outputs name numbered nodes by integers; a list of every node is no highlight and, being
  // node names, no values either.
  ContextBuilder b;
  b.declare("g", "edges").given("g", "1-2, 2-3").output("order", "[3, 1, 2]").output("nearest", "2");
  b.output("far", "3").output("most", "2.0").output("pair", "[1, 3]");
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "The 2 edges as given, drawn with the nodes on a circle. Filled: nodes "
                        "named by the answer (2, 1, 3).");
}

TEST(GraphFigure, ComputedEdges) {
  ContextBuilder b;
  b.output("tree_edges", R"([["a", "b"], ["b", "c"]])").output("more_edges", "[[3, 4]]");
  const std::optional<FigureDraft> d = graph_figure(b.ctx());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The computed more_edges as a graph");
  EXPECT_TRUE(has(d->body, ">3</text>"));
  EXPECT_EQ(count(d->body, "<line"), 3u);

  // An output named with "edge" that holds no list of pairs means no figure, even beside good
  // edges; an edge-list input comes first and keeps its own name.
  ContextBuilder bad;
  bad.output("edge_weights", "[1, 2]").output("tree_edges", R"([["a", "b"]])");
  EXPECT_FALSE(graph_figure(bad.ctx()));
  ContextBuilder given;
  given.declare("g", "edges").given("g", "x-y").output("edge_weights", "[1, 2]");
  EXPECT_EQ(drawn(graph_figure(given.ctx())).title, "The network of g (2 nodes, 1 edges)");

  // No edges anywhere.
  ContextBuilder none;
  none.declare("g", "vector").given("g", "1, 2").output("edges", "[]");
  EXPECT_FALSE(graph_figure(none.ctx()));
}

class GraphFigureSelection : public test::WidePackTest {};

TEST_F(GraphFigureSelection, TheGraphComesFirstAmongThePrimaryFigures) {
  test::figure_script().answer = [](const ArgMap&) {
    return test::outputs_of({{"dir", json_parse("[3, 4]").value()},
                             {"mat", json_parse("[[1, 2], [3, 4]]").value()}});
  };
  std::vector<FigureRecord> figures;
  make_figures(figures, pack_, "wide",
               std::vector<EngineArg>{test::text_arg("g", "a-b, b-c"), test::text_arg("v", "1 0")},
               std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  Strings titles;
  for (const FigureRecord& f : figures) titles.push_back(f.title);
  // The edge list suppresses the vector figure of v and dir; of the series of dir and the
  // matrix cells only the first is kept with the graph. (A sweep of v may come first, as the
  // budget's clock allows.)
  const auto at = [&](const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) - titles.begin();
  };
  const auto graph = at("The network of g (3 nodes, 2 edges)");
  ASSERT_LT(graph, std::ssize(titles));
  ASSERT_LT(graph + 1, std::ssize(titles));
  EXPECT_EQ(titles[static_cast<std::size_t>(graph + 1)], "The computed dir");
  EXPECT_EQ(at("The vectors in the plane"), std::ssize(titles));
  EXPECT_EQ(std::count_if(titles.begin(), titles.end(),
                          [](const std::string& t) { return t.starts_with("The computed mat"); }),
            0);
}

}  // namespace
}  // namespace zu
