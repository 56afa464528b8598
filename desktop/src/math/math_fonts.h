// What the typesetter needs of a font collection: the measures of one run of text.
//
// The window serves this from the GUI toolkit's fonts, so that the measured runs match what it
// paints; tests and window-less callers serve it from the embedded faces (freetype_fonts.h).
#pragma once

#include <optional>
#include <string_view>

namespace kestov {

// Family names the typesetter asks for. "prose" is the proportional family of body text; the
// others are the formula families.
inline constexpr std::string_view kProseFamily = "prose";
inline constexpr std::string_view kMathFamily = "math";
inline constexpr std::string_view kMathItalicFamily = "math-it";
inline constexpr std::string_view kMathBoldFamily = "math-bf";

struct RunMetrics {
  float width = 0;  // right minus left edge of the run's layout rectangle (advance widths)
  // How far the first glyph's baseline lies below the top of the run's layout; none when the
  // run has no glyph (an empty text).
  std::optional<float> baseline;
};

// A collection of font families. Implementations guard their own shared state: measure_run may
// be called from any thread that owns the collection.
class MathFonts {
 public:
  virtual ~MathFonts() = default;
  // Lays `text` (UTF-8) out as one line, unwrapped, in `family` at `size` points. A character
  // that the family's first font lacks comes from the next font of the family that has it.
  virtual RunMetrics measure_run(std::string_view family, std::string_view text, float size) const = 0;
};

}  // namespace kestov
