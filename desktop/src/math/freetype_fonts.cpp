// Run measures from the embedded faces through FreeType.
#include "math/freetype_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <mutex>
#include <vector>

#include "base/fatal.h"
#include "data/fonts.h"
#include "text/utf8.h"

namespace kestov {

namespace {

enum Face : std::size_t { Sans, Serif, SerifItalic, SerifBold, FaceCount };

struct Family {
  std::string_view name;
  std::vector<Face> faces;  // first one that has the glyph wins
};

const std::array<Family, 4>& families() {
  static const std::array<Family, 4> kFamilies{{
      {kProseFamily, {Sans}},
      {kMathFamily, {Serif, Sans}},
      {kMathItalicFamily, {SerifItalic, Serif, Sans}},
      {kMathBoldFamily, {SerifBold, Serif, Sans}},
  }};
  return kFamilies;
}

std::span<const unsigned char> face_data(Face f) {
  const std::string_view name = f == Sans ? "sans" : f == Serif ? "serif" : f == SerifItalic ? "serif-it" : "serif-bf";
  for (const EmbeddedFont& font : embedded_fonts())
    if (font.name == name) return font.data();
  zu::fatal("the embedded font " + std::string(name) + " is present");
}

}  // namespace

struct FreeTypeMathFonts::Impl {
  std::mutex lock;  // FreeType faces are not safe for concurrent use
  FT_Library library = nullptr;
  std::array<FT_Face, FaceCount> faces{};

  Impl() {
    if (FT_Init_FreeType(&library) != 0) zu::fatal("FreeType starts");
    for (std::size_t i = 0; i < FaceCount; ++i) {
      const std::span<const unsigned char> data = face_data(static_cast<Face>(i));
      if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &faces[i]) != 0)
        zu::fatal("the embedded fonts load");
    }
  }
  ~Impl() {
    for (FT_Face f : faces)
      if (f != nullptr) FT_Done_Face(f);
    FT_Done_FreeType(library);
  }

  // Advance of one character in font units of its face, scaled to `size` points.
  float advance(const Family& family, char32_t c, float size) {
    FT_Face face = faces[family.faces.front()];
    FT_UInt glyph = 0;
    for (Face f : family.faces) {
      const FT_UInt g = FT_Get_Char_Index(faces[f], c);
      if (g != 0) {
        face = faces[f];
        glyph = g;
        break;
      }
    }
    FT_Fixed units = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0) return 0;
    return static_cast<float>(units) * size / height_units(face);
  }

  // A size is the height from the face's descender to its ascender, as the window's toolkit
  // scales its fonts, so that runs measure here as they do in the window.
  static float height_units(FT_Face face) { return static_cast<float>(face->ascender - face->descender); }
};

FreeTypeMathFonts::FreeTypeMathFonts() : impl_(std::make_unique<Impl>()) {}
FreeTypeMathFonts::~FreeTypeMathFonts() = default;

RunMetrics FreeTypeMathFonts::measure_run(std::string_view family_name, std::string_view text, float size) const {
  const Family* family = &families()[0];
  for (const Family& f : families())
    if (f.name == family_name) family = &f;
  std::lock_guard<std::mutex> guard(impl_->lock);
  RunMetrics m;
  for (std::size_t at = 0; at < text.size();) {
    const zu::Utf8Char step = zu::utf8_decode(text, at);
    m.width += impl_->advance(*family, step.cp, size);
    at += step.len;
  }
  if (!text.empty()) {
    const FT_Face first = impl_->faces[family->faces.front()];
    m.baseline = static_cast<float>(first->ascender) * size / Impl::height_units(first);
  }
  return m;
}

}  // namespace kestov
