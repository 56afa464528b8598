// Helpers of the typesetter's tests: fonts with fixed measures, trees from JSON text, and the
// items of a box by kind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "math/math_box.h"
#include "math/math_chars.h"
#include "math/math_layout.h"

namespace kestov::mathtest {

// Every character advances half the size; the baseline lies 0.75 x size below the top.
class FixedFonts final : public MathFonts {
 public:
  static constexpr float kAdvance = 0.5f;
  static constexpr float kBaseline = 0.75f;
  RunMetrics measure_run(std::string_view, std::string_view text, float size) const override {
    RunMetrics m;
    m.width = static_cast<float>(char_count(text)) * kAdvance * size;
    if (!text.empty()) m.baseline = kBaseline * size;
    return m;
  }
};

inline zu::JsonValue tree(std::string_view json) {
  zu::JsonParseResult r = zu::json_parse(json);
  if (!r.ok()) ADD_FAILURE() << "test tree does not read: " << json << ": " << r.error().message();
  return r.ok() ? std::move(r).value() : zu::JsonValue();
}

inline const MathFonts& fixed_fonts() {
  static const FixedFonts fonts;
  return fonts;
}

inline MathContext fixed_context() {
  const Rgba white{255, 255, 255, 255};
  return MathContext{&fixed_fonts(), white, white};
}

// Laid out with fixed fonts in display style at size S (base size S).
inline MathBox lay(std::string_view json, float S = 21.0f, bool display = true) {
  return layout_math(fixed_context(), tree(json), MathStyle{S, S, display});
}

struct PlacedText {
  std::string text;
  float x, y, size;  // top-left corner
};

inline std::vector<PlacedText> texts(const MathBox& box) {
  std::vector<PlacedText> out;
  for (const MathItem& item : box.items)
    if (const auto* t = std::get_if<MathText>(&item))
      out.push_back({t->run->text, t->top_left.x, t->top_left.y, t->run->size});
  return out;
}

template <typename T>
std::vector<T> items_of(const MathBox& box) {
  std::vector<T> out;
  for (const MathItem& item : box.items)
    if (const auto* x = std::get_if<T>(&item)) out.push_back(*x);
  return out;
}

// The width of a text run in the fixed fonts.
inline float fixed_width(std::string_view text, float size) {
  return static_cast<float>(char_count(text)) * FixedFonts::kAdvance * size;
}

}  // namespace kestov::mathtest
