// Layout of math trees, measured with fonts whose every character is half the size wide.
#include <gtest/gtest.h>

#include <cmath>

#include "math_test_util.h"

namespace kestov {
namespace {

using mathtest::fixed_width;
using mathtest::items_of;
using mathtest::lay;
using mathtest::texts;
using mathtest::tree;

constexpr float S = 21.0f;
constexpr float kTol = 1e-3f;

// The y of a run's baseline from its text item (the fixed fonts put it 0.75 x size down).
float baseline_of(const mathtest::PlacedText& t) { return t.y + mathtest::FixedFonts::kBaseline * t.size; }

TEST(MathLayout, GlyphRunMeasuresComeFromTheCharacters) {
  struct Row {
    const char* text;
    float ascent, depth;  // times the size
  };
  const Row rows[] = {
      {"x", 0.54f, 0.02f}, {"y", 0.54f, 0.22f}, {"k", 0.74f, 0.02f}, {"A", 0.74f, 0.02f},
      {"2", 0.74f, 0.02f}, {"∑", 0.74f, 0.02f}, {"(", 0.74f, 0.22f}, {"", 0.54f, 0.02f},
      {"ϕ", 0.54f, 0.02f}, {"φ", 0.54f, 0.22f}, {"Ω", 0.74f, 0.02f}, {"xg", 0.54f, 0.22f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const MathBox b = layout_glyph_run(mathtest::fixed_fonts(), r.text, kMathFamily, S, Rgba{});
    EXPECT_NEAR(b.ascent, r.ascent * S, kTol);
    EXPECT_NEAR(b.depth, r.depth * S, kTol);
    EXPECT_NEAR(b.width, fixed_width(r.text, S), kTol);
    EXPECT_FALSE(b.single_letter);
    ASSERT_EQ(texts(b).size(), 1u);
    // The run's baseline sits on y = 0; a run without glyphs takes 0.93 x size as its baseline.
    const float expected_top = std::string_view(r.text).empty() ? -0.93f * S : -0.75f * S;
    EXPECT_NEAR(texts(b)[0].y, expected_top, kTol);
    EXPECT_NEAR(texts(b)[0].x, 0.0f, kTol);
  }
}

TEST(MathLayout, LeavesPickTheirFamilyAndFlagSingleLetters) {
  struct Row {
    const char* tree;
    const char* family;
    float size;  // times S
    bool single;
  };
  const Row rows[] = {
      {R"(["i", "x"])", "math-it", 1.0f, true},   {R"(["i", "μ"])", "math-it", 1.0f, true},
      {R"(["i", "xy"])", "math-it", 1.0f, false}, {R"(["n", "2"])", "math", 1.0f, false},
      {R"(["o", "+"])", "math", 1.0f, false},     {R"(["r", "Var"])", "math", 1.0f, false},
      {R"(["p", ","])", "math", 1.0f, false},     {R"(["k", "x"])", "math-bf", 1.0f, false},
      {R"(["t", "if"])", "prose", 0.94f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tree);
    const MathBox b = lay(r.tree);
    EXPECT_EQ(b.single_letter, r.single);
    const auto runs = items_of<MathText>(b);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].run->family, r.family);
    EXPECT_NEAR(runs[0].run->size, r.size * S, kTol);
  }
}

TEST(MathLayout, ProseTakesTheTextColourAndEverythingElseTheMathColour) {
  const Rgba math{10, 20, 30, 255}, text{200, 100, 50, 255};
  const MathContext ctx{&mathtest::fixed_fonts(), math, text};
  const MathBox b = layout_math(ctx, tree(R"(["g", [["i", "x"], ["t", "if"], ["o", "="]]])"), {S, S, true});
  const auto runs = items_of<MathText>(b);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].run->colour, math);
  EXPECT_EQ(runs[1].run->colour, text);
  EXPECT_EQ(runs[2].run->colour, math);
}

TEST(MathLayout, SpacesAndUnknownNodes) {
  const MathBox quad = lay(R"(["s", 1])");
  EXPECT_NEAR(quad.width, S, kTol);
  EXPECT_TRUE(quad.items.empty());
  EXPECT_NEAR(lay(R"(["s", 0.25])").width, 0.25f * S, kTol);
  for (const char* t : {R"(["s", 0])", R"(["g", []])", R"(["x", 1])", R"(["gg", []])", "5"}) {
    SCOPED_TRACE(t);
    const MathBox b = lay(t);
    EXPECT_EQ(b.width, 0.0f);
    EXPECT_EQ(b.ascent, 0.0f);
    EXPECT_EQ(b.depth, 0.0f);
    EXPECT_TRUE(b.items.empty());
  }
}

// The gaps between consecutive text runs of a group, in units of the size.
std::vector<float> gaps_of(const MathBox& b, float size) {
  std::vector<float> gaps;
  const auto t = texts(b);
  for (std::size_t i = 1; i < t.size(); ++i)
    gaps.push_back((t[i].x - (t[i - 1].x + fixed_width(t[i - 1].text, t[i - 1].size))) / size);
  return gaps;
}

TEST(MathLayout, GroupSpacingOfOperatorsPunctuationAndWords) {
  struct Row {
    const char* tree;
    float size, base;
    bool display;
    std::vector<float> gaps;  // between consecutive runs, in units of the size
  };
  const Row rows[] = {
      // Binary operators and relations in display.
      {R"(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])", S, S, true, {0.22f, 0.22f}},
      {R"(["g", [["i", "a"], ["o", "="], ["i", "b"]]])", S, S, true, {0.28f, 0.28f}},
      {R"(["g", [["i", "a"], ["o", "≤"], ["i", "b"]]])", S, S, true, {0.28f, 0.28f}},
      {R"(["g", [["i", "a"], ["o", "mod"], ["i", "b"]]])", S, S, true, {0.28f, 0.28f}},
      // A sign is unary at the start, after an opening bracket, an operator, punctuation or a space.
      {R"(["g", [["r", "("], ["o", "−"], ["i", "a"]]])", S, S, true, {0.0f, 0.0f}},
      {R"(["g", [["i", "a"], ["o", "="], ["o", "−"], ["i", "b"]]])", S, S, true, {0.28f, 0.28f, 0.0f}},
      {R"(["g", [["i", "a"], ["p", ","], ["o", "−"], ["i", "b"]]])", S, S, true, {0.0f, 0.17f, 0.0f}},
      {R"(["g", [["i", "a"], ["s", 0.25], ["o", "−"], ["i", "b"]]])", S, S, true, {0.25f, 0.0f}},
      // After a closing bracket it is binary again.
      {R"j(["g", [["r", ")"], ["o", "−"], ["i", "a"]]])j", S, S, true, {0.22f, 0.22f}},
      // A value that is not a node is skipped and leaves the previous class as it was.
      {R"(["g", [["i", "a"], 5, ["o", "−"], ["i", "b"]]])", S, S, true, {0.22f, 0.22f}},
      // Out of display (a script) the operator gaps shrink to 0.6; at the formula's size a group
      // counts as display even with the flag off.
      {R"(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])", 0.71f * S, S, false, {0.132f, 0.132f}},
      {R"(["g", [["i", "a"], ["o", "="], ["i", "b"]]])", 0.71f * S, S, false, {0.168f, 0.168f}},
      {R"(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])", S, S, false, {0.22f, 0.22f}},
      // Words keep a thin space from identifiers, numbers and closing brackets, not from "(".
      {R"(["g", [["i", "x"], ["r", "Var"], ["r", "("]]])", S, S, true, {0.2f, 0.0f}},
      {R"(["g", [["r", "log"], ["i", "x"]]])", S, S, true, {0.2f}},
      {R"j(["g", [["r", ")"], ["r", "log"], ["n", "2"]]])j", S, S, true, {0.2f, 0.2f}},
      {R"(["g", [["r", "("], ["r", "log"], ["o", "+"]]])", S, S, true, {0.0f, 0.22f}},
      {R"(["g", [["i", "x"], ["r", "a1"], ["i", "y"]]])", S, S, true, {0.0f, 0.0f}},  // not a word
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tree);
    const MathBox b = layout_math(mathtest::fixed_context(), tree(r.tree), MathStyle{r.size, r.base, r.display});
    const std::vector<float> gaps = gaps_of(b, r.size);
    ASSERT_EQ(gaps.size(), r.gaps.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], r.gaps[i], 1e-4f) << "gap " << i;
    // The group ends with the last run plus the space that follows it, if any.
    const auto t = texts(b);
    EXPECT_GE(b.width + kTol, t.back().x + fixed_width(t.back().text, t.back().size));
  }
}

TEST(MathLayout, GroupSpansItsChildren) {
  const MathBox b = lay(R"(["g", [["i", "x"], ["o", "+"], ["i", "y"]]])");
  EXPECT_NEAR(b.width, 3 * fixed_width("x", S) + 2 * 0.22f * S, kTol);
  EXPECT_NEAR(b.ascent, 0.54f * S, kTol);
  EXPECT_NEAR(b.depth, 0.22f * S, kTol);  // "y" descends
  EXPECT_FALSE(lay(R"(["g", [["i", "x"]]])").single_letter);
}

TEST(MathLayout, ScriptsAreRaisedAndLoweredBesideTheBase) {
  const float ss = 0.71f * S;
  const MathBox sup = lay(R"(["^", ["i", "x"], ["n", "2"]])");
  auto t = texts(sup);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[1].size, ss, kTol);
  EXPECT_NEAR(baseline_of(t[1]), -0.42f * S, kTol);                  // raised
  EXPECT_NEAR(t[1].x, fixed_width("x", S) + 0.06f * S, kTol);       // leaning letter
  EXPECT_NEAR(sup.width, fixed_width("x", S) + 0.06f * S + fixed_width("2", ss) + 0.04f * S, kTol);
  EXPECT_NEAR(sup.ascent, 0.42f * S + 0.74f * ss, kTol);
  EXPECT_FALSE(sup.single_letter);

  const MathBox sub = lay(R"(["_", ["g", [["i", "x"]]], ["n", "2"]])");
  t = texts(sub);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(baseline_of(t[1]), 0.18f * S, kTol);                  // lowered
  EXPECT_NEAR(t[1].x, fixed_width("x", S) + 0.02f * S, kTol);
  EXPECT_NEAR(sub.depth, 0.18f * S + 0.02f * ss, kTol);

  // A group base does not lean: the superscript starts 0.02 x S after it.
  t = texts(lay(R"(["^", ["g", [["i", "x"]]], ["n", "2"]])"));
  EXPECT_NEAR(t[1].x, fixed_width("x", S) + 0.02f * S, kTol);
  // A tall base lifts the superscript with its top.
  t = texts(lay(R"(["^", ["f", ["n", "1"], ["n", "2"]], ["n", "2"]])"));
  const MathBox frac = lay(R"(["f", ["n", "1"], ["n", "2"]])");
  EXPECT_NEAR(baseline_of(t.back()), -(frac.ascent - 0.3f * S), kTol);
}

TEST(MathLayout, BothScriptsKeepAGapBetweenThem) {
  for (const char* t : {R"(["^_", ["i", "x"], ["n", "1"], ["n", "2"]])",
                        R"(["^_", ["i", "x"], ["f", ["n", "1"], ["n", "2"]], ["n", "2"]])",
                        R"(["^_", ["i", "x"], ["n", "1"], ["f", ["n", "1"], ["g", [["n", "2"], ["i", "y"]]]]])"}) {
    SCOPED_TRACE(t);
    const zu::JsonValue node = tree(t);
    const MathStyle ss = MathStyle{S, S, true}.script();
    const MathBox sb = layout_math(mathtest::fixed_context(), node.items()[2], ss);
    const MathBox sp = layout_math(mathtest::fixed_context(), node.items()[3], ss);
    const MathBox b = layout_math(mathtest::fixed_context(), node, {S, S, true});
    // The first run of each script tells where the script was placed.
    const auto runs = texts(b);
    const auto sb_runs = texts(sb);
    const auto sp_runs = texts(sp);
    const float sub_dy = runs[1 + sp_runs.size()].y - sb_runs[0].y;
    const float sup_dy = runs[1].y - sp_runs[0].y;
    EXPECT_GE(sub_dy, 0.25f * S - kTol);
    EXPECT_GE((sub_dy - sb.ascent) - (sup_dy + sp.depth), 0.12f * S - kTol);
    EXPECT_NEAR(runs[1].x - sp_runs[0].x, fixed_width("x", S) + 0.06f * S, kTol);
    EXPECT_NEAR(runs[1 + sp_runs.size()].x - sb_runs[0].x, fixed_width("x", S) + 0.02f * S, kTol);
    EXPECT_NEAR(b.width, fixed_width("x", S) + std::fmax(0.06f * S + sp.width, 0.02f * S + sb.width) + 0.04f * S,
                kTol);
  }
}

TEST(MathLayout, PrimesSitRightAfterTheBase) {
  const MathBox p = lay(R"(["^", ["i", "f"], ["r", "′"]])");
  auto t = texts(p);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].text, "′");
  EXPECT_NEAR(t[1].size, 0.92f * S, kTol);
  EXPECT_NEAR(t[1].x, fixed_width("f", S) + 0.17f * S, kTol);
  EXPECT_NEAR(baseline_of(t[1]), -0.06f * S, kTol);
  EXPECT_NEAR(p.width, t[1].x + fixed_width("′", 0.92f * S), kTol);  // no closing 0.04 x S
  EXPECT_FALSE(p.single_letter);

  // A prime leading a superscript group; the rest is an ordinary superscript after the prime.
  const MathBox p2 = lay(R"(["^", ["i", "f"], ["g", [["r", "′"], ["n", "2"]]]])");
  t = texts(p2);
  ASSERT_EQ(t.size(), 3u);
  const float after_prime = t[1].x + fixed_width("′", 0.92f * S);
  EXPECT_NEAR(t[2].x, after_prime + 0.02f * S, kTol);  // the base no longer counts as a letter
  EXPECT_NEAR(t[2].size, 0.71f * S, kTol);
  EXPECT_NEAR(p2.width, after_prime + 0.02f * S + fixed_width("2", 0.71f * S) + 0.04f * S, kTol);

  // On a group base the prime keeps 0.04 x S; a prime with a subscript keeps the subscript.
  t = texts(lay(R"(["^", ["g", [["i", "f"]]], ["r", "″"]])"));
  EXPECT_NEAR(t[1].x, fixed_width("f", S) + 0.04f * S, kTol);
  t = texts(lay(R"(["^_", ["i", "f"], ["n", "1"], ["r", "′"]])"));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NEAR(t[2].x, t[1].x + fixed_width("′", 0.92f * S) + 0.02f * S, kTol);
  EXPECT_NEAR(baseline_of(t[2]), 0.18f * S, kTol);
  // Only a prime as the leading text counts: "x′" as one run is an ordinary superscript.
  t = texts(lay(R"(["^", ["i", "f"], ["r", "x′"]])"));
  EXPECT_NEAR(t[1].size, 0.71f * S, kTol);
}

TEST(MathLayout, FractionBarOnTheAxisWithPartsCentred) {
  const MathBox f = lay(R"(["f", ["n", "1"], ["i", "ace"]])");
  const auto bars = items_of<MathRect>(f);
  ASSERT_EQ(bars.size(), 1u);
  const MathRect bar = bars[0];
  const float t = 0.055f * S, g = 0.16f * S, p = 0.12f * S;
  const float W = 2 * p + fixed_width("ace", S);
  EXPECT_NEAR(f.width, W, kTol);
  EXPECT_NEAR((bar.p0.y + bar.p1.y) / 2, -0.3f * S, kTol);  // centred on the math axis
  EXPECT_NEAR(bar.p1.y - bar.p0.y, t, kTol);
  EXPECT_NEAR(bar.p0.x, p / 2, kTol);
  EXPECT_NEAR(bar.p1.x, W - p / 2, kTol);
  const auto runs = texts(f);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].x, (W - fixed_width("1", S)) / 2, kTol);   // both parts centred
  EXPECT_NEAR(runs[1].x, (W - fixed_width("ace", S)) / 2, kTol);
  EXPECT_NEAR(baseline_of(runs[0]) + 0.02f * S, bar.p0.y - g, kTol);   // numerator above the bar
  EXPECT_NEAR(baseline_of(runs[1]) - 0.54f * S, bar.p1.y + g, kTol);   // denominator below it
  EXPECT_NEAR(f.ascent, -(bar.p0.y - g) + 0.02f * S + 0.74f * S, kTol);
  EXPECT_NEAR(f.depth, bar.p1.y + g + 0.54f * S + 0.02f * S, kTol);

  // Out of display the parts are set at the script size, closer to the bar.
  const MathBox small = lay(R"(["f", ["n", "1"], ["n", "2"]])", S, false);
  const auto sr = texts(small);
  EXPECT_NEAR(sr[0].size, 0.71f * S, kTol);
  const MathRect sbar = items_of<MathRect>(small)[0];
  EXPECT_NEAR(baseline_of(sr[0]) + 0.02f * 0.71f * S, sbar.p0.y - 0.10f * S, kTol);
  // The bar is at least one point thick.
  const MathRect thin = items_of<MathRect>(lay(R"(["f", ["n", "1"], ["n", "2"]])", 10.0f))[0];
  EXPECT_NEAR(thin.p1.y - thin.p0.y, 1.0f, kTol);
}

TEST(MathLayout, FractionBarFlag) {
  struct Row {
    const char* flag;
    bool bar;
  };
  const Row rows[] = {{"", true}, {", 0", false}, {", -0", false}, {", 0.0", true}, {", 1", true},
                      {", \"0\"", true}, {", 0e0", true}};
  for (const Row& r : rows) {
    const std::string t = std::string(R"(["f", ["n", "1"], ["n", "2"])") + r.flag + "]";
    SCOPED_TRACE(t);
    EXPECT_EQ(items_of<MathRect>(lay(t)).size(), r.bar ? 1u : 0u);
  }
}

TEST(MathLayout, RootSignEnclosesItsBody) {
  const MathBox r = lay(R"(["q", ["i", "x"]])");
  const float w0 = 0.62f * S, H = 0.54f * S + 0.16f * S, E = 0.02f * S + 0.04f * S;
  const auto signs = items_of<MathPolyline>(r);
  ASSERT_EQ(signs.size(), 1u);
  const auto& pts = signs[0].points;
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_NEAR(pts[0].x, 0.0f, kTol);
  EXPECT_NEAR(pts[2].y, E, kTol);                                // the tick reaches below the body
  EXPECT_NEAR(pts[3].y, -H, kTol);                               // the top line runs above it
  EXPECT_NEAR(pts[4].x, w0 + fixed_width("x", S) + 0.1f * S, kTol);
  EXPECT_NEAR(signs[0].stroke, 0.06f * S, kTol);
  EXPECT_NEAR(texts(r)[0].x, w0 + 0.05f * S, kTol);
  EXPECT_NEAR(r.ascent, H + 0.06f * S, kTol);
  EXPECT_NEAR(r.depth, E, kTol);
  EXPECT_NEAR(r.width, w0 + fixed_width("x", S) + 0.16f * S, kTol);

  // The index is set twice reduced and the sign moves right of most of it.
  const MathBox ri = lay(R"(["q", ["i", "x"], ["n", "3"]])");
  const auto t = texts(ri);
  ASSERT_EQ(t.size(), 2u);
  const float is = 0.71f * 0.71f * S;
  EXPECT_NEAR(t[0].size, is, kTol);
  const float x0 = fixed_width("3", is) - 0.35f * w0;
  ASSERT_GT(x0, 0.0f);
  EXPECT_NEAR(items_of<MathPolyline>(ri)[0].points[0].x, x0, kTol);
  EXPECT_NEAR(ri.width, x0 + w0 + fixed_width("x", S) + 0.16f * S, kTol);
  // A narrow index leaves the sign at 0.
  EXPECT_NEAR(items_of<MathPolyline>(lay(R"(["q", ["i", "x"], ["s", 0]])"))[0].points[0].x, 0.0f, kTol);
}

TEST(MathLayout, LargeOperatorsAndTheirLimits) {
  // A sum in display: enlarged 1.45, centred on the axis, limits centred above and below.
  const MathBox sum = lay(R"(["L", "∑", ["g", [["i", "j"], ["o", "="], ["n", "1"]]], ["i", "p"]])");
  auto t = texts(sum);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].text, "∑");
  EXPECT_NEAR(t[0].size, 1.45f * S, kTol);
  const float k = 1.45f * S, h = 0.77f * k, e = 0.25f * k, s = (h - e) / 2 - 0.3f * S;
  EXPECT_NEAR(baseline_of(t[0]), s, kTol);
  const float lower_w = fixed_width("j", 0.71f * S) * 2 + fixed_width("=", 0.71f * S) + 2 * 0.28f * 0.6f * S * 0.71f;
  const float W = std::fmax(fixed_width("∑", k), lower_w);
  EXPECT_NEAR(sum.width, W + 0.1f * S, kTol);
  EXPECT_NEAR(t[0].x, (W - fixed_width("∑", k)) / 2, kTol);
  EXPECT_NEAR(t[1].x, (W - fixed_width("p", 0.71f * S)) / 2, kTol);  // upper limit, placed first
  EXPECT_NEAR(baseline_of(t[1]), -((h - s) + 0.12f * S + 0.22f * 0.71f * S), kTol);
  EXPECT_NEAR(baseline_of(t[2]), (e + s) + 0.12f * S + 0.74f * 0.71f * S, kTol);  // "1" is tall
  EXPECT_NEAR(sum.ascent, (h - s) + 0.12f * S + 0.22f * 0.71f * S + 0.54f * 0.71f * S, kTol);

  // In text style the sum takes its limits at the side, enlarged only 1.1.
  t = texts(lay(R"(["L", "∑", ["n", "1"], ["i", "p"]])", S, false));
  EXPECT_NEAR(t[0].size, 1.1f * S, kTol);
  EXPECT_NEAR(t[1].x, fixed_width("∑", 1.1f * S) + 0.04f * S, kTol);
  EXPECT_NEAR(t[2].x, fixed_width("∑", 1.1f * S), kTol);

  // An integral in display: 1.75, side limits, the lower one tucked 0.18 x S further left.
  const MathBox in = lay(R"(["L", "∫", ["n", "0"], ["n", "1"]])");
  t = texts(in);
  EXPECT_NEAR(t[0].size, 1.75f * S, kTol);
  EXPECT_NEAR(t[1].x, fixed_width("∫", 1.75f * S), kTol);
  EXPECT_NEAR(t[1].x - t[2].x, 0.18f * S, kTol);
  EXPECT_NEAR(in.width, fixed_width("∫", 1.75f * S) + fixed_width("1", 0.71f * S) + 0.12f * S, kTol);
  EXPECT_NEAR(texts(lay(R"(["L", "∮", null, null])", S, false))[0].size, 1.25f * S, kTol);

  // A word operator is set at the size and centres its limit even in text style.
  const MathBox mn = lay(R"(["L", "min", ["i", "θ"], null])", S, false);
  t = texts(mn);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[0].size, S, kTol);
  EXPECT_NEAR(t[0].x, 0.0f, kTol);
  EXPECT_NEAR(t[1].x, (fixed_width("min", S) - fixed_width("θ", 0.71f * S)) / 2, kTol);
  EXPECT_NEAR(baseline_of(t[1]), 0.02f * S + 0.12f * S + 0.54f * 0.71f * S, kTol);
  EXPECT_NEAR(mn.width, fixed_width("min", S) + 0.1f * S, kTol);
}

TEST(MathLayout, SymbolOperatorsAreCentredOnTheAxis) {
  for (bool display : {true, false}) {
    for (const char* op : {"∑", "∏", "∫"}) {
      SCOPED_TRACE(std::string(op) + (display ? " display" : " text"));
      const MathBox b = lay(std::string(R"(["L", ")") + op + R"(", null, null])", S, display);
      EXPECT_NEAR((b.depth - b.ascent) / 2, -0.3f * S, kTol);
    }
  }
}

TEST(MathLayout, ScriptsOnALargeOperatorAreItsLimits) {
  const MathBox a = lay(R"(["_", ["L", "∑", null, null], ["g", [["i", "j"]]]])");
  const MathBox b = lay(R"(["L", "∑", ["g", [["i", "j"]]], null])");
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.ascent, b.ascent);
  EXPECT_EQ(a.depth, b.depth);
  const auto ta = texts(a), tb = texts(b);
  ASSERT_EQ(ta.size(), tb.size());
  for (std::size_t i = 0; i < ta.size(); ++i) {
    EXPECT_EQ(ta[i].x, tb[i].x);
    EXPECT_EQ(ta[i].y, tb[i].y);
  }
  // The operator's own limits give way to the scripts.
  EXPECT_EQ(texts(lay(R"(["^_", ["L", "∑", ["n", "7"], ["n", "8"]], ["n", "1"], ["n", "2"]])")).size(), 3u);
  EXPECT_EQ(texts(lay(R"(["^", ["L", "∑", ["n", "7"], ["n", "8"]], ["n", "2"]])")).size(), 2u);
}

TEST(MathLayout, AccentsSitOverTheBody) {
  // Over a single italic letter the accent leans right by 0.08 x S; over a group or a longer
  // identifier it is centred.
  struct Row {
    const char* body;
    float centre;
  };
  const Row rows[] = {
      {R"(["i", "x"])", fixed_width("x", S) / 2 + 0.08f * S},
      {R"(["i", "xy"])", fixed_width("xy", S) / 2},
      {R"(["g", [["i", "x"]]])", fixed_width("x", S) / 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.body);
    const MathBox b = lay(std::string(R"(["a", "hat", )") + r.body + "]");
    const auto lines = items_of<MathPolyline>(b);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 3u);
    EXPECT_NEAR(lines[0].points[1].x, r.centre, kTol);
    const float top = 0.54f * S + 0.1f * S;
    EXPECT_NEAR(lines[0].points[0].y, -top, kTol);
    EXPECT_NEAR(lines[0].points[1].y, -top - 0.16f * S, kTol);
    EXPECT_NEAR(b.ascent, top + 0.22f * S, kTol);
    EXPECT_FALSE(b.single_letter);
  }
}

TEST(MathLayout, AccentShapesByName) {
  struct Row {
    const char* name;
    std::size_t rects, lines, points_first_line, dots, rings;
  };
  const Row rows[] = {
      {"hat", 0, 1, 3, 0, 0},   {"bar", 1, 0, 0, 0, 0}, {"vec", 0, 2, 2, 0, 0}, {"dot", 0, 0, 0, 1, 0},
      {"ddot", 0, 0, 0, 2, 0},  {"ring", 0, 0, 0, 0, 1}, {"tilde", 0, 1, 13, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const MathBox b = lay(std::string(R"(["a", ")") + r.name + R"(", ["i", "ab"]])");
    EXPECT_EQ(items_of<MathRect>(b).size(), r.rects);
    const auto lines = items_of<MathPolyline>(b);
    ASSERT_EQ(lines.size(), r.lines);
    if (!lines.empty()) EXPECT_EQ(lines[0].points.size(), r.points_first_line);
    EXPECT_EQ(items_of<MathDot>(b).size(), r.dots);
    EXPECT_EQ(items_of<MathRing>(b).size(), r.rings);
    EXPECT_NEAR(b.width, fixed_width("ab", S), kTol);
  }
  // The half width follows the body between 0.18 x S and 2 x S.
  struct Width {
    const char* body;
    float half;
  };
  const Width widths[] = {{"", 0.18f * S}, {"abcd", 0.45f * fixed_width("abcd", S)}, {"abcdefghijkl", 2 * S}};
  for (const Width& w : widths) {
    SCOPED_TRACE(w.body);
    const MathBox b = lay(std::string(R"(["a", "bar", ["g", [["i", ")") + w.body + R"("]]]])");
    const MathRect bar = items_of<MathRect>(b).at(0);
    EXPECT_NEAR(bar.p1.x - bar.p0.x, 2 * w.half, kTol);
  }
}

}  // namespace
}  // namespace kestov
