// Fitting the formulas of a capability page to the width of the page: the capability's equation
// is broken into lines at its quad spaces and shrunk; a condition's formula is shrunk.
// The window reserves a frame per box and paints it (app/math_ui.h).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "json/value.h"
#include "math/math_box.h"
#include "math/math_fonts.h"

namespace kestov {

inline constexpr float kCapabilityFormulaSize = 21.0f;
inline constexpr float kConditionFormulaSize = 15.5f;
inline constexpr float kConditionFormulaMinSize = 11.625f;  // 0.75 of the size
inline constexpr float kCapabilityFormulaMinScale = 0.7f;   // per line

// The width formulas are fitted to: the layout's available width, but at least 80 points.
float formula_available_width(float available);

// The pieces of an equation between its top-level quad (or wider) spaces, each as a "g" node; the
// breaking spaces are dropped, except one that opens the first piece. A tree that is not a "g"
// node is one piece.
std::vector<zu::JsonValue> split_formula_chunks(const zu::JsonValue& tree);

// Greedy lines of pieces of the given widths: a piece goes onto the current line while the line,
// the piece and a 21-point separating space fit into `available`. Each line lists piece indices.
std::vector<std::vector<std::size_t>> fill_formula_lines(std::span<const float> chunk_widths, float available);

// The capability's equation (a checked tree) at 21 points in display style: one box when it fits
// `available` (already at least 80), else one box per line, each line shrunk to fit but to no
// less than 70 % of its size.
std::vector<MathBox> layout_capability_formula(const MathFonts& fonts, const zu::JsonValue& tree, Rgba colour,
                                               float available);

// A condition's formula (a checked tree) at 15.5 points in text style, shrunk to fit `available`
// but to no less than 11.625 points.
MathBox layout_condition_formula(const MathFonts& fonts, const zu::JsonValue& tree, Rgba colour,
                                 float available);

// The rectangle a box is drawn in: as wide as the box but no wider than `available`, as high as
// the box plus a margin, with the box's baseline `baseline` below its top.
struct FormulaFrame {
  float width = 0;
  float height = 0;
  float baseline = 0;
};
FormulaFrame capability_formula_frame(const MathBox& box, float available);
FormulaFrame condition_formula_frame(const MathBox& box, float available);

}  // namespace kestov
