// Fences and matrices, with delimiters drawn as polylines that fit their content's height.
#pragma once

#include <string_view>
#include <vector>

#include "json/value.h"
#include "math/math_layout.h"

namespace kestov {

// A delimiter reaching from -ascent to depth, 0.45 x size wide, drawn for ( ) [ ] { } | ‖ ⌈ ⌉
// ⌊ ⌋ ⟨ ⟩; any other text is an ordinary glyph run in "math" at `size` with its own measures.
MathBox stretchy_delimiter(const MathFonts& fonts, Rgba colour, std::string_view text, float ascent,
                           float depth, float size);

// The 17 points of a round bracket from -ascent to depth in a box of width `width`; `mirrored`
// gives the closing one.
std::vector<MathPoint> paren_points(float ascent, float depth, float width, bool mirrored);

// `body` (already laid out at `size`) between two delimiters; they stretch when the body is
// taller than 1.15 x size, an empty text stands for a thin space.
MathBox layout_fenced(const MathContext& ctx, std::string_view opening, std::string_view closing,
                      float size, const MathBox& body);

// Rows of cells in aligned columns centred on the math axis, between stretched delimiters (none
// when both texts are empty). Alignment "l": left, gap size; "rl": right/left column pairs;
// anything else: centred, gap 0.8 x size.
MathBox layout_matrix(const MathContext& ctx, const zu::JsonValue& rows, std::string_view opening,
                      std::string_view closing, float size, float base_size, std::string_view alignment);

}  // namespace kestov
