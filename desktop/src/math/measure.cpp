// Measuring a formula without painting it.
#include "math/measure.h"

#include <charconv>
#include <cmath>

#include "math/math_check.h"
#include "math/math_layout.h"

namespace kestov {

// Zero is handled first so that -0 also prints "0". The other finite values use to_chars' shortest
// form, which fits well within 32 bytes for a float.
std::string float_text(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0) return "0";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

zu::OrMessage<FormulaSize> measure_formula(const MathFonts& fonts, const zu::JsonValue& tree, float size) {
  if (std::optional<std::string> fault = check_math_tree(tree)) return zu::Failure{std::move(*fault)};
  const Rgba white{255, 255, 255, 255};
  // The colours never show because nothing is painted. Passing the size as both size and base
  // size, with display set, gives display spacing; a NaN width also fails the positive-width test.
  const MathBox box = layout_math(MathContext{&fonts, white, white}, tree, MathStyle{size, size, true});
  if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.depth) || !(box.width > 0))
    return zu::Failure{"empty or not finite: " + float_text(box.width) + " x " + float_text(box.ascent) + "+" +
                       float_text(box.depth)};
  return FormulaSize{box.width, box.ascent, box.depth};
}

}  // namespace kestov
