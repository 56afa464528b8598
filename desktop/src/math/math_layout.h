// Laying a checked math tree out into a box.
//
// No math font tables are used: every distance is a fixed fraction of the current size, text is
// measured by the font collection, and bars, radicals, accents and stretchy delimiters are drawn
// as rectangles, polylines and circles.
#pragma once

#include <string_view>

#include "json/value.h"
#include "math/math_box.h"
#include "math/math_fonts.h"

namespace kestov {

struct MathContext {
  const MathFonts* fonts = nullptr;
  Rgba math_colour;  // every node but "t"
  Rgba text_colour;  // "t" nodes
};

// The box of `tree` in `style`. Precondition: the tree passed check_math_tree (the layout does
// not report malformed parts; it lays out what it recognises and leaves the rest empty).
MathBox layout_math(const MathContext& ctx, const zu::JsonValue& tree, const MathStyle& style);

// One run of `text` in `family` at `size`: a single text item whose baseline lies on y = 0.
// Ascent and depth come from the characters (capitals, digits and ascenders reach 0.74 x size,
// others 0.54; descenders and brackets reach 0.22 below, others 0.02), not from the font.
MathBox layout_glyph_run(const MathFonts& fonts, std::string_view text, std::string_view family,
                         float size, Rgba colour);

}  // namespace kestov
