// Fitting the capability page's formulas to the page width, and measuring formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/formula_layout.h"
#include "math/measure.h"
#include "math_test_util.h"

namespace kestov {
namespace {

using mathtest::fixed_fonts;
using mathtest::fixed_width;
using mathtest::texts;
using mathtest::tree;

// Floating tolerance for widths and sizes that need no scaling. Scaled results below use 1e-2
// instead.
constexpr float kTol = 1e-3f;
// A colour unlikely to be any default, so a run that carries it must have received it from the
// call.
const Rgba kInk{1, 2, 3, 255};

// Turns each piece back into JSON text, so whole lists of pieces compare as strings and show
// readably when an expectation fails.
std::vector<std::string> written(const std::vector<zu::JsonValue>& nodes) {
  std::vector<std::string> out;
  for (const zu::JsonValue& n : nodes) out.push_back(zu::json_write(n));
  return out;
}

TEST(FormulaChunks, BreakOnlyAtTopLevelQuadSpaces) {
  // Only spaces of width 1 or more split the formula; 0.25 and 0.99 never do. Here the 2.0 space
  // ends the second piece, and the width-1 space right after it opens the third piece.
  const zu::JsonValue t = tree(
      R"(["g", [["s", 1], ["i", "a"], ["s", 0.25], ["i", "b"], ["s", 1], ["g", [["i", "c"], ["s", 2]]], ["s", 2.0], ["s", 1], ["i", "d"], ["s", 0.99], ["i", "e"], ["s", 1]]])");
  EXPECT_EQ(written(split_formula_chunks(t)),
            (std::vector<std::string>{
                R"(["g",[["s",1],["i","a"],["s",0.25],["i","b"]]])",  // a leading quad stays
                R"(["g",[["g",[["i","c"],["s",2]]]]])",               // nested spaces never break
                R"(["g",[["s",1],["i","d"]]])",                       // a quad opening a piece stays
                R"(["g",[["i","e"]]])",                               // the trailing quad is dropped
            }));
  // A tree that is not a group is one piece, unchanged.
  const zu::JsonValue f = tree(R"(["f", ["n", "1"], ["n", "2"]])");
  EXPECT_EQ(written(split_formula_chunks(f)), std::vector<std::string>{zu::json_write(f)});
  // An empty group gives no pieces at all, not one empty piece.
  EXPECT_TRUE(split_formula_chunks(tree(R"(["g", []])")).empty());
}

TEST(FormulaChunks, FillLinesGreedilyWithAQuadBetweenPieces) {
  using Lines = std::vector<std::vector<std::size_t>>;
  struct Row {
    std::vector<float> widths;
    float available;
    Lines lines;
  };
  // Pieces are joined by a fixed 21-point gap. So at 221, two 100-point pieces fit (100 + 21 +
  // 100), and at 220 they do not. With {300, 10, 10} at 100, the 300 piece is set alone, then 10 +
  // 21 + 10 = 41 shares the next line.
  const Row rows[] = {
      {{100, 100, 100}, 250, {{0, 1}, {2}}},
      {{100, 100, 100}, 221, {{0, 1}, {2}}},  // 100 + 21 + 100 fits exactly
      {{100, 100, 100}, 220, {{0}, {1}, {2}}},
      {{300, 10, 10}, 100, {{0}, {1, 2}}},    // a piece wider than the line gets a line of its own
      {{10, 10, 10}, 1000, {{0, 1, 2}}},
      {{}, 100, {}},
  };
  for (const Row& r : rows) {
    // Labels any failure with the row's available width.
    SCOPED_TRACE(r.available);
    EXPECT_EQ(fill_formula_lines(r.widths, r.available), r.lines);
  }
}

// Three pieces of ten characters (105 points each at 21) separated by quads.
constexpr const char* kThreePieces =
    R"(["g", [["i", "aaaaaaaaaa"], ["s", 1], ["i", "cccccccccc"], ["s", 1], ["i", "eeeeeeeeee"]]])";

TEST(CapabilityFormula, FitsOnOneLineWhenItCan) {
  // 357 is exactly 3 × 105 + 2 × 21, the full formula on one line at 21 points.
  const std::vector<MathBox> boxes = layout_capability_formula(fixed_fonts(), tree(kThreePieces), kInk, 357);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].width, 3 * 105 + 2 * 21, kTol);
  for (const auto& t : texts(boxes[0])) EXPECT_NEAR(t.size, 21.0f, kTol);
  // The colour passed in reaches the first run.
  EXPECT_EQ(mathtest::items_of<MathText>(boxes[0])[0].run->colour, kInk);
}

TEST(CapabilityFormula, BreaksAtQuadsAndShrinksEachLine) {
  struct Row {
    float available;
    std::vector<float> widths;  // of the lines
    std::vector<float> sizes;   // of each line's runs
  };
  // At 356, one point short, the first line holds 105 + 21 + 105 = 231. At 100, each 105-point
  // piece scales by 100/105, so 21 becomes 20. At 60, the ratio 60/105 ≈ 0.57 is below the 0.7
  // floor, so the size is 14.7 and each line is 73.5, wider than the 60 available.
  const Row rows[] = {
      {356, {231, 105}, {21, 21}},
      {250, {231, 105}, {21, 21}},
      {200, {105, 105, 105}, {21, 21, 21}},
      {100, {100, 100, 100}, {20, 20, 20}},                // shrunk to 100/105 of 21
      {60, {73.5f, 73.5f, 73.5f}, {14.7f, 14.7f, 14.7f}},  // but to no less than 70 %
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.available);
    const std::vector<MathBox> boxes = layout_capability_formula(fixed_fonts(), tree(kThreePieces), kInk, r.available);
    ASSERT_EQ(boxes.size(), r.widths.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // Scaled widths pick up float error, hence the looser tolerance.
      EXPECT_NEAR(boxes[i].width, r.widths[i], 1e-2f);
      for (const auto& t : texts(boxes[i])) EXPECT_NEAR(t.size, r.sizes[i], 1e-3f);
    }
  }
  // Two pieces on one line are 21 points apart.
  const std::vector<MathBox> two = layout_capability_formula(fixed_fonts(), tree(kThreePieces), kInk, 250);
  const auto t = texts(two[0]);
  ASSERT_EQ(t.size(), 2u);
  // The second run starts 21 points after the 105-point first run ends.
  EXPECT_NEAR(t[1].x - (t[0].x + 105), 21.0f, kTol);
}

TEST(CapabilityFormula, WithoutQuadsTheWholeFormulaShrinks) {
  // The 0.25 space is not a quad, so the whole formula stays one piece. It is 105 + 5.25 + 105 =
  // 215.25 wide, and scaling to 200 (about 0.93) stays above the floor.
  const zu::JsonValue t = tree(R"(["g", [["i", "aaaaaaaaaa"], ["s", 0.25], ["i", "cccccccccc"]]])");
  const std::vector<MathBox> boxes = layout_capability_formula(fixed_fonts(), t, kInk, 200);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].width, 200.0f, 1e-2f);
}

TEST(ConditionFormula, ShrinksToTheColumnDownToItsSmallestSize) {
  struct Row {
    int chars;        // one identifier of this many characters, 7.75 points each at 15.5
    float available;
    float size;
  };
  // 12 × 7.75 = 93 fits in 100. 14 × 7.75 = 108.5 scales by 100/108.5. 26 × 7.75 = 201.5 would
  // need about 0.5, so it stops at the floor 11.625, which is 0.75 × 15.5.
  const Row rows[] = {{12, 100, 15.5f}, {14, 100, 15.5f * 100 / 108.5f}, {26, 100, 11.625f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chars);
    // Builds a group holding one identifier of r.chars letters.
    const std::string json = R"(["g", [["i", ")" + std::string(r.chars, 'a') + R"("]]])";
    const MathBox b = layout_condition_formula(fixed_fonts(), tree(json), kInk, r.available);
    EXPECT_NEAR(texts(b)[0].size, r.size, 1e-3f);
  }
  // Text style: a fraction's parts are set smaller than the formula.
  const MathBox f = layout_condition_formula(fixed_fonts(), tree(R"(["f", ["n", "1"], ["n", "2"]])"), kInk, 500);
  EXPECT_NEAR(texts(f)[0].size, 0.71f * 15.5f, 1e-3f);
}

TEST(FormulaFrames, ReserveTheBoxWithItsMargins) {
  MathBox b;
  b.width = 300;
  b.ascent = 20;
  b.depth = 6;
  const FormulaFrame c = capability_formula_frame(b, 500);
  EXPECT_EQ(c.width, 300.0f);
  // The capability frame adds 2 points above and below the box: 20 + 6 + 4 = 30, with the baseline
  // at 20 + 2.
  EXPECT_EQ(c.height, 30.0f);
  EXPECT_EQ(c.baseline, 22.0f);
  const FormulaFrame d = condition_formula_frame(b, 120);
  // The condition frame clips the width to the column and adds 1 point above and below: 26 + 2 =
  // 28, with the baseline at 21.
  EXPECT_EQ(d.width, 120.0f);  // a wider box is cut at the right
  EXPECT_EQ(d.height, 28.0f);
  EXPECT_EQ(d.baseline, 21.0f);

  // The available width never drops below 80. NaN also gives 80.
  EXPECT_EQ(formula_available_width(50), 80.0f);
  EXPECT_EQ(formula_available_width(80), 80.0f);
  EXPECT_EQ(formula_available_width(640), 640.0f);
  EXPECT_EQ(formula_available_width(std::numeric_limits<float>::quiet_NaN()), 80.0f);
}

TEST(MeasureFormula, SizesOrReasons) {
  const auto ok = measure_formula(fixed_fonts(), tree(R"(["g", [["i", "x"], ["o", "="], ["n", "1"]]])"), 21);
  ASSERT_TRUE(ok.ok());
  // Three glyphs plus the two 0.28-em relation gaps around "=". Ascent and depth come from the
  // tall digit and the baseline glyphs.
  EXPECT_NEAR(ok->width, 3 * fixed_width("x", 21) + 2 * 0.28f * 21, kTol);
  EXPECT_NEAR(ok->ascent, 0.74f * 21, kTol);
  EXPECT_NEAR(ok->depth, 0.02f * 21, kTol);
  // Display style at the given size: a fraction's parts keep it.
  const auto frac = measure_formula(fixed_fonts(), tree(R"(["f", ["n", "1"], ["n", "2"]])"), 15.5f);
  ASSERT_TRUE(frac.ok());
  // The "1" is measured at the full 15.5, not reduced, plus 0.12 em of padding each side.
  EXPECT_NEAR(frac->width, fixed_width("1", 15.5f) + 2 * 0.12f * 15.5f, kTol);

  struct Row {
    const char* tree;
    const char* message;
  };
  // Any tree the check refuses returns the check's reason. A box with zero or negative width, or a
  // width that is not finite, is refused with its width × ascent+depth written by float_text. For
  // example, -2 em at 21 is -42, 1e39 overflows a float to inf, and an empty identifier still has
  // 0.54 × 21 = 11.34 ascent and 0.42 depth.
  const Row rows[] = {
      {R"(["r", 5])", "r: text"},
      {R"(["s", 0])", "empty or not finite: 0 x 0+0"},
      {R"(["g", []])", "empty or not finite: 0 x 0+0"},
      {R"(["s", -2])", "empty or not finite: -42 x 0+0"},
      {R"(["s", 1e39])", "empty or not finite: inf x 0+0"},
      {R"(["g", [["i", ""]]])", "empty or not finite: 0 x 11.34+0.42"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tree);
    const auto m = measure_formula(fixed_fonts(), tree(r.tree), 21);
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.message(), r.message);
  }
}

TEST(MeasureFormula, ShortestFloatTexts) {
  struct Row {
    float x;
    const char* text;
  };
  const Row rows[] = {
      {0.0f, "0"}, {-0.0f, "0"}, {21.0f, "21"}, {0.1f, "0.1"}, {11.34f, "11.34"}, {-42.0f, "-42"},
      {1e-45f, "1e-45"}, {3.4028235e38f, "3.4028235e+38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  // Each value gets the shortest text that reads back as the same float. Negative zero prints as
  // "0".
  for (const Row& r : rows) EXPECT_EQ(float_text(r.x), r.text);
}

}  // namespace
}  // namespace kestov
