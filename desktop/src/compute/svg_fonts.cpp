// The figure renderer's font database, built from the embedded faces through the font library.
#include "compute/svg_fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <limits>
#include <optional>

#include "base/fatal.h"
#include "data/fonts.h"
#include "runtime/messages.h"

namespace kestov {

namespace {

// The embedded faces the figures use, by their registration names.
constexpr std::string_view kFaceNames[] = {"sans", "bold", "mono"};

// This is the family the generic "monospace" resolves to. If no face has this family, the lookup
// finds nothing and moves on to the next name in the list.
constexpr std::string_view kMonospaceFamily = "DejaVu Sans Mono";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters compare without case; all other bytes must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

std::string_view trim_family(std::string_view s) {
  // Surrounding blanks and quotes are stripped, so a quoted family in the list matches the
  // unquoted face name.
  auto junk = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\''; };
  while (!s.empty() && junk(s.front())) s.remove_prefix(1);
  while (!s.empty() && junk(s.back())) s.remove_suffix(1);
  return s;
}

// Rank of a face weight for a wanted weight in CSS font matching: lower is better.
long weight_rank(int wanted, int have) {
  // Ranking for a wanted weight of 400 to 500: heavier faces up to 500 first, then lighter faces,
  // then faces above 500. For wanted 400, a 500 face ranks 100, a 300 face 1100 and a 700 face
  // 2300.
  const long distance = have > wanted ? have - wanted : wanted - have;
  if (wanted >= 400 && wanted <= 500) {
    if (have >= wanted && have <= 500) return distance;
    if (have < wanted) return 1000 + distance;
    return 2000 + distance;
  }
  // Below 400, lighter faces are preferred; above 500, heavier ones. For wanted 700, a 900 face
  // ranks 200 and a 400 face ranks 1300.
  const bool preferred = wanted < 400 ? have <= wanted : have >= wanted;
  return preferred ? distance : 1000 + distance;
}

void build_font_db(std::vector<SvgFontFace>& faces, std::vector<cairo_font_face_t*>& drawing) {
  FT_Library library = nullptr;
  // A failure to start the font library is fatal and is reported with the first face's name.
  if (FT_Init_FreeType(&library) != 0) zu::fatal(zu::msg(zu::Msg::EmbeddedFontInvalid, kFaceNames[0]));
  for (std::string_view name : kFaceNames) {
    std::span<const unsigned char> data;
    // When several embedded fonts have the name, the last one wins. When none has it, `data` stays
    // empty, which is fatal below.
    for (const EmbeddedFont& f : embedded_fonts())
      if (f.name == name) data = f.data();
    FT_Face face = nullptr;
    if (data.empty() ||
        FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) {
      zu::fatal(zu::msg(zu::Msg::EmbeddedFontInvalid, name));
    }
    // The OS/2 table's weight class is used when the table exists. Otherwise the bold style flag
    // gives 700 and anything else gives 400.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int weight = os2 ? os2->usWeightClass : (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    // Each face is added to both lists in the same step, so the index match returns serves both
    // faces_ and drawing_faces_.
    faces.push_back(SvgFontFace{face->family_name ? face->family_name : "",
                                face->style_name ? face->style_name : "", weight});
    // The face and the font library stay alive with the database, that is until the process ends.
    drawing.push_back(cairo_ft_font_face_create_for_ft_face(face, 0));
  }
}

}  // namespace

std::size_t SvgFontDb::match(std::string_view family_list, int weight) const {
  std::optional<std::string_view> family;
  std::size_t at = 0;
  // Names are tried left to right until one names a face's family. After the last name, `at`
  // becomes size() + 1 and the loop ends. An empty list is tried once, as one empty name.
  while (!family && at <= family_list.size()) {
    std::size_t end = family_list.find(',', at);
    if (end == std::string_view::npos) end = family_list.size();
    std::string_view name = trim_family(family_list.substr(at, end - at));
    at = end + 1;
    // A generic name is replaced before the face search, so it can only match through the family
    // it stands for.
    if (same_name(name, "serif") || same_name(name, "sans-serif")) name = kDefaultFamily;
    if (same_name(name, "monospace")) name = kMonospaceFamily;
    for (const SvgFontFace& f : faces_)
      if (!name.empty() && same_name(f.family, name)) family = f.family;
  }
  // When no name in the list matches, the default family is used.
  if (!family) family = kDefaultFamily;

  // Index 0 is returned when no face has the family. Because the comparison is strict, a tie in
  // rank keeps the earlier face.
  std::size_t best = 0;
  long best_rank = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i].family != *family) continue;
    const long rank = weight_rank(weight, faces_[i].weight);
    if (rank < best_rank) {
      best = i;
      best_rank = rank;
    }
  }
  return best;
}

const SvgFontDb& svg_font_db() {
  // The database is built on the first call. The language guarantees a local static is initialized
  // once, even when several threads make that first call together. The database is never deleted,
  // so its faces stay valid until the process ends.
  static const SvgFontDb* db = [] {
    auto* d = new SvgFontDb();
    build_font_db(d->faces_, d->drawing_faces_);
    return d;
  }();
  return *db;
}

}  // namespace kestov
