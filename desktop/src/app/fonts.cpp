// Baking the built-in faces into the toolkit's font atlas.
#include "app/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "data/fonts.h"

namespace kestov {

namespace {

// Text faces: Latin, Greek, punctuation, arrows, mathematical and technical symbols, and the few
// symbols the window writes (☀ ☾ for the theme switch, • for conditions).
constexpr ImWchar kTextRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x017F,  // Latin Extended-A
    0x0300, 0x036F,  // combining marks (hats and bars over symbols)
    0x0370, 0x03FF,  // Greek
    0x2000, 0x206F,  // General Punctuation
    0x2070, 0x209F,  // superscripts and subscripts
    0x2100, 0x214F,  // letterlike symbols
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators
    0x2300, 0x23FF,  // technical: ceilings and floors
    0x25A0, 0x25FF,  // geometric shapes
    0x2600, 0x2600,  // ☀
    0x263E, 0x263E,  // ☾
    0xFFFD, 0xFFFD,
    0,
};

// Formula faces add delimiters and the extra mathematical symbols.
constexpr ImWchar kMathRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x0300, 0x036F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x2070, 0x209F,
    0x2100, 0x214F, 0x2190, 0x21FF, 0x2200, 0x22FF,
    0x2300, 0x23FF,  // technical: ceilings, floors, bracket pieces
    0x27C0, 0x27EF,  // miscellaneous mathematical symbols A: angle brackets
    0xFFFD, 0xFFFD, 0,
};

struct Bake {
  FontFamily family;
  float size;
};

// Every (family, size) the window draws text with. The first is the toolkit's default font.
constexpr Bake kBakes[] = {
    {FontFamily::Proportional, kBodySize}, {FontFamily::Proportional, kButtonSize},
    {FontFamily::Proportional, kSmallSize}, {FontFamily::Proportional, 13.5f},
    {FontFamily::Proportional, 13.2f},      {FontFamily::Proportional, 16.0f},
    {FontFamily::Proportional, 20.0f},      {FontFamily::Bold, 11.5f},
    {FontFamily::Bold, kBodySize},          {FontFamily::Bold, 15.0f},
    {FontFamily::Bold, 17.0f},              {FontFamily::Bold, 19.0f},
    {FontFamily::Bold, kHeadingSize},       {FontFamily::Bold, 24.0f},
    {FontFamily::Bold, 26.0f},              {FontFamily::Monospace, kMonoSize},
    {FontFamily::Monospace, 17.0f},
    // Formulas are laid out at any size from one face per family, baked at the display size.
    {FontFamily::Math, 21.0f},              {FontFamily::MathIt, 21.0f},
    {FontFamily::MathBf, 21.0f},
};

struct BakedFont {
  FontFamily family;
  float size;
  ImFont* font;
};

// The faces of each family, the family's own first.
std::vector<std::string_view> chain(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return {"sans"};
    case FontFamily::Monospace: return {"mono", "sans"};
    case FontFamily::Bold: return {"bold", "sans"};
    case FontFamily::Math: return {"serif", "sans"};
    case FontFamily::MathIt: return {"serif-it", "serif", "sans"};
    case FontFamily::MathBf: return {"serif-bf", "serif", "sans"};
  }
  return {"sans"};
}

std::string_view family_name(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return "proportional";
    case FontFamily::Monospace: return "monospace";
    case FontFamily::Bold: return "bold";
    case FontFamily::Math: return "math";
    case FontFamily::MathIt: return "math-it";
    case FontFamily::MathBf: return "math-bf";
  }
  return "proportional";
}

bool is_math(FontFamily f) {
  return f == FontFamily::Math || f == FontFamily::MathIt || f == FontFamily::MathBf;
}

std::span<const unsigned char> face_data(std::string_view name) {
  for (const EmbeddedFont& f : embedded_fonts())
    if (f.name == name) return f.data();
  return {};
}

// The baked fonts of each atlas the program filled; atlases of other contexts may share one.
std::mutex registry_mutex;
std::map<const ImFontAtlas*, std::vector<BakedFont>>& registry() {
  static auto* fonts = new std::map<const ImFontAtlas*, std::vector<BakedFont>>();
  return *fonts;
}

}  // namespace

void install_fonts() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  std::lock_guard lock(registry_mutex);
  if (const auto it = registry().find(atlas); it != registry().end()) {
    if (!atlas->Fonts.empty() && atlas->Fonts[0] == it->second.front().font) return;
    registry().erase(it);  // an atlas made anew at the address of one filled before
  }
  atlas->Clear();
  std::vector<BakedFont> baked;
  for (const Bake& bake : kBakes) {
    ImFont* font = nullptr;
    bool merge = false;
    for (std::string_view face : chain(bake.family)) {
      const std::span<const unsigned char> data = face_data(face);
      ImFontConfig cfg;
      cfg.FontDataOwnedByAtlas = false;  // the bytes are the program's own, never freed
      cfg.OversampleH = 1;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = true;  // whole-pixel glyph positions keep unsampled glyphs crisp
      cfg.MergeMode = merge;
      // The formula painter finds its families by the name of a font's first face.
      const std::string_view name = family_name(bake.family);
      name.copy(cfg.Name, std::min(name.size(), sizeof cfg.Name - 1));
      ImFont* added = atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                  static_cast<int>(data.size()), bake.size, &cfg,
                                                  is_math(bake.family) ? kMathRanges : kTextRanges);
      if (!merge) font = added;
      merge = true;
    }
    baked.push_back({bake.family, bake.size, font});
  }
  atlas->Build();
  registry()[atlas] = std::move(baked);
}

ImFont* font(FontFamily family, float size) {
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  std::lock_guard lock(registry_mutex);
  const auto it = registry().find(atlas);
  if (it == registry().end() || atlas->Fonts.empty() || atlas->Fonts[0] != it->second.front().font)
    return ImGui::GetFont();
  const BakedFont* best = nullptr;
  for (const BakedFont& b : it->second) {
    if (b.family != family) continue;
    // The smallest baked size not below `size`, else the largest of the family.
    if (!best) best = &b;
    else if (b.size >= size && (best->size < size || b.size < best->size)) best = &b;
    else if (best->size < size && b.size > best->size) best = &b;
  }
  return best ? best->font : ImGui::GetFont();
}

}  // namespace kestov
