// Fences and matrices: delimiters grow with their content, matrix cells line up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/delimiters.h"
#include "math_test_util.h"

namespace kestov {
namespace {

using mathtest::fixed_width;
using mathtest::items_of;
using mathtest::lay;
using mathtest::texts;

constexpr float S = 21.0f;
constexpr float kTol = 1e-3f;

float top_of(const MathPolyline& l) {
  float y = l.points[0].y;
  for (const MathPoint& p : l.points) y = std::min(y, p.y);
  return y;
}
float bottom_of(const MathPolyline& l) {
  float y = l.points[0].y;
  for (const MathPoint& p : l.points) y = std::max(y, p.y);
  return y;
}

TEST(Fences, ShortBodyKeepsGlyphDelimiters) {
  const MathBox b = lay(R"j(["d", "(", ")", ["g", [["i", "x"]]]])j");
  const auto t = texts(b);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "(");
  EXPECT_EQ(t[2].text, ")");
  EXPECT_NEAR(t[0].size, S, kTol);
  EXPECT_NEAR(t[1].x, fixed_width("(", S) + 0.04f * S, kTol);
  EXPECT_NEAR(t[2].x, t[1].x + fixed_width("x", S) + 0.04f * S, kTol);
  EXPECT_NEAR(b.width, t[2].x + fixed_width(")", S), kTol);
  EXPECT_TRUE(items_of<MathPolyline>(b).empty());
}

TEST(Fences, TallBodyStretchesTheDelimiters) {
  const char* frac = R"(["f", ["n", "1"], ["g", [["i", "n"], ["o", "+"], ["n", "1"]]]])";
  const MathBox body = lay(frac);
  ASSERT_GT(body.ascent + body.depth, 1.15f * S);
  const MathBox b = lay(std::string(R"j(["d", "(", ")", )j") + frac + "]");
  const auto lines = items_of<MathPolyline>(b);
  ASSERT_EQ(lines.size(), 2u);
  const float W = 0.45f * S;
  for (const MathPolyline& l : lines) {
    EXPECT_EQ(l.points.size(), 17u);
    EXPECT_NEAR(l.stroke, 0.075f * S, kTol);
    EXPECT_NEAR(top_of(l), -(std::max(body.ascent, 0.74f * S) + 0.08f * S), kTol);
    EXPECT_NEAR(bottom_of(l), std::max(body.depth, 0.22f * S) + 0.08f * S, kTol);
  }
  // The opening bracket bulges left (its middle point at 0.25 W), the closing one right; the
  // body sits 0.10 x S after the opening delimiter.
  EXPECT_NEAR(lines[0].points[8].x, 0.25f * W, kTol);
  EXPECT_NEAR(lines[1].points[8].x - (b.width - W), 0.75f * W, kTol);
  EXPECT_NEAR(b.width, 2 * W + 2 * 0.10f * S + body.width, kTol);
  EXPECT_NEAR(texts(b)[0].x - texts(body)[0].x, W + 0.10f * S, kTol);

  // A taller body gets taller delimiters.
  const MathBox taller = lay(std::string(R"j(["d", "(", ")", ["f", )j") + frac + R"(, ["n", "2"]]])");
  EXPECT_LT(top_of(items_of<MathPolyline>(taller)[0]), top_of(lines[0]) - 0.5f * S);
  EXPECT_GT(taller.ascent + taller.depth, b.ascent + b.depth);
}

TEST(Fences, DelimiterTextsAndEmptySides) {
  const char* tall = R"(["f", ["n", "1"], ["n", "2"]])";
  // Bars are two vertical lines in the middle of their boxes.
  MathBox b = lay(std::string(R"(["d", "|", "|", )") + tall + "]");
  auto lines = items_of<MathPolyline>(b);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points.size(), 2u);
  EXPECT_NEAR(lines[0].points[0].x, 0.5f * 0.45f * S, kTol);
  EXPECT_EQ(lines[0].points[0].x, lines[0].points[1].x);
  // An empty side is a 0.05 x S space.
  b = lay(std::string(R"j(["d", "", ")", )j") + tall + "]");
  EXPECT_EQ(items_of<MathPolyline>(b).size(), 1u);
  EXPECT_NEAR(texts(b)[0].x - texts(lay(tall))[0].x, 0.05f * S + 0.10f * S, kTol);
  // Texts without a drawn shape stay glyphs even around a tall body.
  b = lay(std::string(R"(["d", "x", "y", )") + tall + "]");
  EXPECT_TRUE(items_of<MathPolyline>(b).empty());
  const auto t = texts(b);
  EXPECT_EQ(t.front().text, "x");
  EXPECT_EQ(t.back().text, "y");
}

TEST(StretchyDelimiter, ShapesReachFromTopToBottom) {
  const float A = 20, D = 10, W = 0.45f * S;
  struct Row {
    const char* text;
    std::vector<std::size_t> points;  // per polyline
    bool top_stroke, bottom_stroke;   // a horizontal stroke along the top / bottom
  };
  const Row rows[] = {
      {"(", {17}, false, false}, {")", {17}, false, false}, {"[", {4}, true, true},  {"]", {4}, true, true},
      {"⌈", {3}, true, false},   {"⌉", {3}, true, false},   {"⌊", {3}, false, true}, {"⌋", {3}, false, true},
      {"|", {2}, false, false},  {"‖", {2, 2}, false, false}, {"⟨", {3}, false, false}, {"⟩", {3}, false, false},
      {"{", {49}, false, false}, {"}", {49}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const MathBox b = stretchy_delimiter(mathtest::fixed_fonts(), Rgba{}, r.text, A, D, S);
    EXPECT_NEAR(b.width, W, kTol);
    EXPECT_EQ(b.ascent, A);
    EXPECT_EQ(b.depth, D);
    EXPECT_TRUE(texts(b).empty());
    const auto lines = items_of<MathPolyline>(b);
    ASSERT_EQ(lines.size(), r.points.size());
    bool top = false, bottom = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].points.size(), r.points[i]);
      EXPECT_NEAR(top_of(lines[i]), -A, kTol);
      EXPECT_NEAR(bottom_of(lines[i]), D, kTol);
      for (std::size_t k = 1; k < lines[i].points.size(); ++k) {
        const MathPoint p = lines[i].points[k - 1], q = lines[i].points[k];
        if (p.y == q.y && p.x != q.x) (p.y == -A ? top : bottom) = true;
      }
      for (const MathPoint& p : lines[i].points) {
        EXPECT_GE(p.x, -kTol);
        EXPECT_LE(p.x, W + kTol);
      }
    }
    EXPECT_EQ(top, r.top_stroke);
    EXPECT_EQ(bottom, r.bottom_stroke);
  }
  // A brace turns in to its point in the middle and out at its ends; the closing one mirrors it.
  const auto brace = items_of<MathPolyline>(stretchy_delimiter(mathtest::fixed_fonts(), Rgba{}, "{", A, D, S))[0];
  EXPECT_NEAR(brace.points[24].x, 0.08f * W, kTol);
  EXPECT_NEAR(brace.points[0].x, 0.82f * W, kTol);
  EXPECT_NEAR(brace.points[12].x, 0.45f * W, kTol);
  const auto closing = items_of<MathPolyline>(stretchy_delimiter(mathtest::fixed_fonts(), Rgba{}, "}", A, D, S))[0];
  for (std::size_t i = 0; i < 49; ++i) EXPECT_NEAR(closing.points[i].x, W - brace.points[i].x, kTol);
  // The stroke is never thinner than 1.3 points.
  EXPECT_NEAR(items_of<MathPolyline>(stretchy_delimiter(mathtest::fixed_fonts(), Rgba{}, "|", 5, 5, 8))[0].stroke,
              1.3f, kTol);
}

TEST(StretchyDelimiter, OtherTextsAreGlyphs) {
  for (const char* t : {"x", "((", "⟪", ""}) {
    SCOPED_TRACE(t);
    const MathBox b = stretchy_delimiter(mathtest::fixed_fonts(), Rgba{}, t, 40, 40, S);
    EXPECT_TRUE(items_of<MathPolyline>(b).empty());
    EXPECT_EQ(texts(b).size(), 1u);
    EXPECT_NEAR(b.width, fixed_width(t, S), kTol);
    EXPECT_LT(b.ascent, 40.0f);
  }
}

TEST(Matrices, CellsAlignInCentredColumns) {
  const MathBox m = lay(R"j(["m", [[["i", "a"], ["i", "bbb"]], [["i", "cc"], ["i", "e"]]], "(", ")", "c"])j");
  const auto t = texts(m);
  ASSERT_EQ(t.size(), 4u);
  const float W = 0.45f * S, gap = 0.18f * S;
  const float cw0 = fixed_width("cc", S), cw1 = fixed_width("bbb", S);
  const float x0 = W + gap;  // the block starts after the opening delimiter and a space
  EXPECT_NEAR(t[0].x, x0 + (cw0 - fixed_width("a", S)) / 2, kTol);
  EXPECT_NEAR(t[2].x, x0, kTol);
  EXPECT_NEAR(t[1].x, x0 + cw0 + 0.8f * S, kTol);
  EXPECT_NEAR(t[3].x, x0 + cw0 + 0.8f * S + (cw1 - fixed_width("e", S)) / 2, kTol);
  // Rows: at least 0.7 x S above and 0.2 x S below the baseline, 0.28 x S apart, the block
  // centred 0.3 x S above the baseline.
  const float row_baseline0 = t[0].y + 0.75f * S, row_baseline1 = t[2].y + 0.75f * S;
  EXPECT_NEAR(t[0].y, t[1].y, kTol);
  EXPECT_NEAR(row_baseline1 - row_baseline0, 0.2f * S + 0.28f * S + 0.7f * S, kTol);
  const float H = (0.74f * S + 0.2f * S) + (0.7f * S + 0.2f * S) + 0.28f * S;  // "bbb" is tall
  EXPECT_NEAR(row_baseline0, -(0.3f * S + H / 2) + 0.74f * S, kTol);
  // Parentheses stretched over the block, 0.06 x S beyond it.
  const auto lines = items_of<MathPolyline>(m);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(top_of(lines[0]), -(0.3f * S + H / 2) - 0.06f * S, kTol);
  EXPECT_NEAR(bottom_of(lines[0]), H / 2 - 0.3f * S + 0.06f * S, kTol);
  EXPECT_NEAR(m.width, 2 * W + 2 * gap + cw0 + 0.8f * S + cw1, kTol);
}

TEST(Matrices, EvenASingleShortRowIsFenced) {
  const MathBox m = lay(R"j(["m", [[["n", "1"]]], "(", ")"])j");
  const auto lines = items_of<MathPolyline>(m);
  ASSERT_EQ(lines.size(), 2u);  // stretched whatever the height
  EXPECT_NEAR(texts(m)[0].x, 0.45f * S + 0.18f * S, kTol);
  const float H = 0.74f * S + 0.2f * S;
  EXPECT_NEAR(m.ascent, 0.3f * S + H / 2 + 0.06f * S, kTol);
}

TEST(Matrices, AlignmentsAndColumnGaps) {
  // Column widths 1, 3, 1, 3 characters; the narrow cells are in the second row.
  const char* rows = R"([[["i", "a"], ["i", "bbb"], ["i", "c"], ["i", "ddd"]], [["i", "eee"], ["i", "f"], ["i", "ggg"], ["i", "h"]]])";
  const float w1 = fixed_width("a", S), w3 = fixed_width("bbb", S);
  struct Row {
    const char* align;
    std::vector<float> second_row_x;  // x of the second row's cells
    float width;
  };
  const Row cases[] = {
      // "rl": right, gap S, left, no gap, right, gap S, left.
      {"rl", {0, w3 + S, w3 + S + w3, w3 + S + w3 + w3 + S}, 4 * w3 + 2 * S},
      {"l", {0, w3 + S, 2 * w3 + 2 * S, 3 * w3 + 3 * S}, 4 * w3 + 3 * S},
      {"c", {0, w3 + 0.8f * S + w1, 2 * w3 + 1.6f * S, 3 * w3 + 2.4f * S + w1}, 4 * w3 + 2.4f * S},
      {"x", {0, w3 + 0.8f * S + w1, 2 * w3 + 1.6f * S, 3 * w3 + 2.4f * S + w1}, 4 * w3 + 2.4f * S},
      {"lr", {0, w3 + 0.8f * S + w1, 2 * w3 + 1.6f * S, 3 * w3 + 2.4f * S + w1}, 4 * w3 + 2.4f * S},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.align);
    const MathBox m = lay(std::string(R"(["m", )") + rows + R"(, "", "", ")" + c.align + "\"]");
    const auto t = texts(m);
    ASSERT_EQ(t.size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(t[4 + k].x, c.second_row_x[k], kTol) << "column " << k;
    EXPECT_NEAR(m.width, c.width, kTol);
    EXPECT_TRUE(items_of<MathPolyline>(m).empty());  // no delimiters
  }
  // "rl" right-aligns the narrow cell of the first column.
  const MathBox rl = lay(std::string(R"(["m", )") + rows + R"(, "", "", "rl"])");
  EXPECT_NEAR(texts(rl)[0].x, w3 - w1, kTol);
}

TEST(Matrices, RaggedAndEmptyMatrices) {
  const MathBox empty = lay(R"(["m", [], "", ""])");
  EXPECT_EQ(empty.width, 0.0f);
  EXPECT_NEAR(empty.ascent, 0.3f * S, kTol);
  EXPECT_EQ(empty.depth, 0.0f);
  EXPECT_TRUE(empty.items.empty());

  // A short row leaves its missing cells empty; a column's width comes from the cells present.
  const MathBox ragged = lay(R"(["m", [[["i", "a"]], [["i", "bb"], ["i", "ccc"]]], "", ""])");
  EXPECT_NEAR(ragged.width, fixed_width("bb", S) + 0.8f * S + fixed_width("ccc", S), kTol);
  EXPECT_EQ(texts(ragged).size(), 3u);

  // An empty row still takes 0.7 x S above and 0.2 x S below.
  const MathBox gap_row = lay(R"(["m", [[["n", "1"]], [], [["n", "2"]]], "", ""])");
  const auto t = texts(gap_row);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[1].y - t[0].y, (0.2f + 0.28f + 0.7f + 0.2f + 0.28f + 0.74f) * S, kTol);
}

}  // namespace
}  // namespace kestov
