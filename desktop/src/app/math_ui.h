// Formulas in the window: run measures from the GUI toolkit's fonts, painting into its draw
// lists, and the two formula widgets of the capability page.
//
// Font families: the toolkit's font atlas holds one font per family, found by the name of the
// font's first configuration ("math", "math-it", "math-bf", ...); "prose" is the default font.
// A family without such a font measures and paints in the default font.
#pragma once

#include <string_view>

#include "data/records.h"
#include "json/value.h"
#include "math/math_box.h"
#include "math/math_fonts.h"
#include "math/math_paint.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace kestov {

// The toolkit's font for a family name, or null when the atlas has no font at all. Needs a
// current toolkit context.
ImFont* ui_font_for_family(std::string_view family);

// Run measures from the current toolkit context's fonts, as the toolkit will draw the runs.
// Use on the toolkit's thread, inside a frame (the atlas is built then).
class UiMathFonts final : public MathFonts {
 public:
  RunMetrics measure_run(std::string_view family, std::string_view text, float size) const override;
};

// Paints into one draw list under its current clip rectangle.
class DrawListPainter final : public MathPainter {
 public:
  explicit DrawListPainter(ImDrawList* list) : list_(list) {}
  void text(const TextRun& run, MathPoint top_left) override;
  void fill_rect(MathPoint p0, MathPoint p1, Rgba colour) override;
  void polyline(std::span<const MathPoint> points, float stroke, Rgba colour) override;
  void fill_circle(MathPoint centre, float radius, Rgba colour) override;
  void stroke_circle(MathPoint centre, float radius, float stroke, Rgba colour) override;

 private:
  ImDrawList* list_;
};

// A checked tree laid out with the context's fonts in display style at `size` (base size the
// same), both colours `colour`.
MathBox layout_math_with_ui_fonts(ImGuiContext* context, Rgba colour, const zu::JsonValue& tree, float size);

// The capability's equation below its title: the typeset tree, broken into lines and shrunk to
// the available width, or the plain equation runs when there is no valid tree.
void capability_formula_widget(const CapData& cap, Rgba formula_colour);

// One condition line: a bullet, then the typeset tree (shrunk to the available width) or, without
// a tree, the condition's text (a condition that is not a string shows its JSON text).
void condition_formula_widget(Rgba formula_colour, Rgba bullet_colour, const zu::JsonValue* tree,
                              const zu::JsonValue& condition);

}  // namespace kestov
