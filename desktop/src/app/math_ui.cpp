// Formulas drawn with the GUI toolkit: font lookup, run measures, the draw-list painter and the
// capability page's formula widgets.
#include "app/math_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "math/formula_layout.h"
#include "math/math_check.h"
#include "math/math_layout.h"

namespace kestov {

namespace {

// IM_COL32 packs the four channels into the toolkit's 32-bit colour.
ImU32 to_u32(Rgba c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec2 to_vec(MathPoint p) { return ImVec2(p.x, p.y); }

ImFont* default_font() {
  ImGuiIO& io = ImGui::GetIO();
  if (io.FontDefault != nullptr) return io.FontDefault;
  // Without a default font the atlas's first font is used; with an empty atlas the result is null.
  return io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
}

// Reserves the frame of one formula box in the current layout and paints the box into it, cut
// 2 points beyond the frame.
void draw_formula_box(const MathBox& box, const FormulaFrame& frame) {
  // Taken before Dummy, which advances the cursor past the reserved frame.
  const ImVec2 top_left = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(frame.width, frame.height));
  // A box scrolled out of view still reserves its space, so the layout stays the same, but nothing
  // is painted.
  if (!ImGui::IsItemVisible()) return;
  ImDrawList* list = ImGui::GetWindowDrawList();
  // The clip rectangle reaches 2 points past the frame on each side and is intersected with the
  // current one.
  list->PushClipRect(ImVec2(top_left.x - 2, top_left.y - 2),
                     ImVec2(top_left.x + frame.width + 2, top_left.y + frame.height + 2), true);
  DrawListPainter painter(list);
  // Painting starts at the box's baseline, which is the frame's top plus frame.baseline.
  paint_math_box(painter, box.items, Rgba{}, top_left.x, top_left.y + frame.baseline);
  list->PopClipRect();
}

// The plain equation runs as one wrapped label: normal text at 20 points centred on its line,
// superscripts at 13.2 aligned to the line's top, subscripts at 13.2 aligned to its bottom.
void draw_equation_runs(const std::vector<EqRun>& runs, Rgba colour) {
  constexpr float kLine = 20.0f, kScript = 13.2f;
  ImFont* font = ui_font_for_family(kProseFamily);
  if (font == nullptr) return;
  const float available = ImGui::GetContentRegionAvail().x;
  struct Piece {
    const char* begin;
    const char* end;
    float size, x, y;
  };
  std::vector<Piece> pieces;
  float x = 0, y = 0, widest = 0;
  for (const EqRun& run : runs) {
    // Styles 1 and 2 are scripts at 13.2 points. Superscripts move down by 0 and subscripts by 20
    // − 13.2 = 6.8, so their bottoms meet the line's bottom. Normal text is 20 points and moves
    // down by (20 − 20) / 2 = 0.
    const float size = run.style == 1 || run.style == 2 ? kScript : kLine;
    const float dy = run.style == 1 ? 0.0f : run.style == 2 ? kLine - kScript : (kLine - size) / 2;
    // Words with their trailing blanks; a line breaks only between words.
    const char* p = run.text.data();
    const char* end = p + run.text.size();
    while (p < end) {
      const char* q = p;
      while (q < end && *q != ' ') ++q;
      while (q < end && *q == ' ') ++q;
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, p, q).x;
      // A break happens only when the line already holds something, so a word wider than the whole
      // width still gets a line of its own.
      if (x > 0 && x + w > available) {
        x = 0;
        y += kLine;
      }
      pieces.push_back({p, q, size, x, y + dy});
      x += w;
      widest = std::max(widest, x);
      p = q;
    }
  }
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // The height counts the last line too: two lines give y = 20 and a height of 40.
  ImGui::Dummy(ImVec2(widest, y + kLine));
  // Pieces are measured before the visibility test so the reserved size is the same whether or not
  // the label is painted.
  if (!ImGui::IsItemVisible()) return;
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (const Piece& piece : pieces)
    list->AddText(font, piece.size, ImVec2(origin.x + piece.x, origin.y + piece.y), to_u32(colour), piece.begin,
                  piece.end);
}

}  // namespace

ImFont* ui_font_for_family(std::string_view family) {
  // The prose family always uses the default font; any other family is matched against each font's
  // first configuration name.
  if (family != kProseFamily) {
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
      if (f->ConfigData != nullptr && family == f->ConfigData->Name) return f;
  }
  // A family with no matching font falls back to the default font.
  return default_font();
}

RunMetrics UiMathFonts::measure_run(std::string_view family, std::string_view text, float size) const {
  RunMetrics m;
  ImFont* font = ui_font_for_family(family);
  // With no font or no text the metrics keep their defaults.
  if (font == nullptr || text.empty()) return m;
  m.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  // The font's ascent is scaled from its own size to the requested one; e.g. an ascent of 15 at
  // FontSize 20 gives a baseline of 7.5 at size 10.
  m.baseline = font->Ascent * size / font->FontSize;
  return m;
}

void DrawListPainter::text(const TextRun& run, MathPoint top_left) {
  ImFont* font = ui_font_for_family(run.family);
  if (font == nullptr) return;
  list_->AddText(font, run.size, to_vec(top_left), to_u32(run.colour), run.text.data(),
                 run.text.data() + run.text.size());
}

void DrawListPainter::fill_rect(MathPoint p0, MathPoint p1, Rgba colour) {
  list_->AddRectFilled(to_vec(p0), to_vec(p1), to_u32(colour));
}

void DrawListPainter::polyline(std::span<const MathPoint> points, float stroke, Rgba colour) {
  std::vector<ImVec2> pts;
  pts.reserve(points.size());
  for (MathPoint p : points) pts.push_back(to_vec(p));
  // The line is left open, with `stroke` as its thickness.
  list_->AddPolyline(pts.data(), static_cast<int>(pts.size()), to_u32(colour), ImDrawFlags_None, stroke);
}

void DrawListPainter::fill_circle(MathPoint centre, float radius, Rgba colour) {
  list_->AddCircleFilled(to_vec(centre), radius, to_u32(colour));
}

void DrawListPainter::stroke_circle(MathPoint centre, float radius, float stroke, Rgba colour) {
  // A segment count of 0 lets the toolkit choose how many segments to draw.
  list_->AddCircle(to_vec(centre), radius, to_u32(colour), 0, stroke);
}

MathBox layout_math_with_ui_fonts(ImGuiContext* context, Rgba colour, const zu::JsonValue& tree, float size) {
  // UiMathFonts reads the current context's atlas, so that context is made current before
  // measuring.
  ImGui::SetCurrentContext(context);
  const UiMathFonts fonts;
  // The base size equals `size` and display style is on; both colours in the context are `colour`.
  return layout_math(MathContext{&fonts, colour, colour}, tree, MathStyle{size, size, true});
}

void capability_formula_widget(const CapData& cap, Rgba formula_colour) {
  // The typeset path is taken only when a tree exists and check_math_tree reports nothing for it;
  // otherwise the plain runs are drawn.
  if (cap.math && !check_math_tree(*cap.math)) {
    const float available = formula_available_width(ImGui::GetContentRegionAvail().x);
    const UiMathFonts fonts;
    // Each laid-out line is drawn as its own box, one below another.
    for (const MathBox& line : layout_capability_formula(fonts, *cap.math, formula_colour, available))
      draw_formula_box(line, capability_formula_frame(line, available));
    return;
  }
  draw_equation_runs(cap.eq, formula_colour);
}

void condition_formula_widget(Rgba formula_colour, Rgba bullet_colour, const zu::JsonValue* tree,
                              const zu::JsonValue& condition) {
  // Only the bullet takes the bullet colour; SameLine keeps the formula or text beside it.
  ImGui::PushStyleColor(ImGuiCol_Text, to_u32(bullet_colour));
  ImGui::TextUnformatted("•");
  ImGui::PopStyleColor();
  ImGui::SameLine();
  if (tree != nullptr) {
    const float available = formula_available_width(ImGui::GetContentRegionAvail().x);
    const UiMathFonts fonts;
    const MathBox box = layout_condition_formula(fonts, *tree, formula_colour, available);
    draw_formula_box(box, condition_formula_frame(box, available));
    return;
  }
  // A string condition shows as its text; any other JSON value shows as its written JSON.
  const std::string text = condition.is_string() ? condition.as_string() : zu::json_write(condition);
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
}

}  // namespace kestov
