// The measures of a whole formula, for callers without a window (the self-test).
#pragma once

#include "base/or_message.h"
#include "json/value.h"
#include "math/math_fonts.h"

namespace kestov {

struct FormulaSize {
  float width = 0;
  float ascent = 0;
  float depth = 0;
};

// Checks the tree and lays it out in display style at `size`. Fails with the check's text, or
// with "empty or not finite: W x A+D" when the box has no positive finite width or a measure that
// is not finite.
zu::OrMessage<FormulaSize> measure_formula(const MathFonts& fonts, const zu::JsonValue& tree, float size);

// The shortest decimal that reads back as the same 32-bit float: "0" for either zero, "NaN",
// "inf", "-inf".
std::string float_text(float x);

}  // namespace kestov
