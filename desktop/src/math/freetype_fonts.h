// The formula families served from the embedded faces, for layout without a window.
#pragma once

#include <memory>

#include "math/math_fonts.h"

namespace kestov {

// Measures runs with the embedded faces: "prose" is DejaVu Sans; "math", "math-it" and "math-bf"
// are the serif faces (upright, italic, bold), each falling back to the upright serif and then to
// the sans face for characters they lack. Any other family name measures as "prose". Widths are
// the unhinted advance widths; the baseline lies the first face's ascender below the top.
// Measuring is serialised by an internal lock.
class FreeTypeMathFonts final : public MathFonts {
 public:
  FreeTypeMathFonts();
  ~FreeTypeMathFonts() override;
  FreeTypeMathFonts(const FreeTypeMathFonts&) = delete;
  FreeTypeMathFonts& operator=(const FreeTypeMathFonts&) = delete;

  RunMetrics measure_run(std::string_view family, std::string_view text, float size) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestov
