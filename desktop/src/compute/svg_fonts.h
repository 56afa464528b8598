// The figure renderer's font database: the three embedded faces the figures are drawn with,
// loaded once per process and shared read-only by every thread afterwards.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compute/cairo_fwd.h"

namespace kestov {

struct SvgFontFace {
  std::string family;  // "DejaVu Sans"
  std::string style;   // "Book", "Bold"
  int weight = 400;
};

class SvgFontDb {
 public:
  // The family of text that names no family the database holds.
  static constexpr std::string_view kDefaultFamily = "DejaVu Sans";

  std::span<const SvgFontFace> faces() const { return faces_; }

  // The face for a CSS family list and weight: the first family of the list that the database
  // holds (serif and sans-serif stand for "DejaVu Sans", monospace for "DejaVu Sans Mono";
  // names compare without regard to ASCII case), else the default family; of that family's
  // faces, the one CSS weight matching picks.
  std::size_t match(std::string_view family_list, int weight) const;

  // The drawing library's face of faces()[index].
  cairo_font_face_t* drawing_face(std::size_t index) const { return drawing_faces_[index]; }

 private:
  friend const SvgFontDb& svg_font_db();
  std::vector<SvgFontFace> faces_;
  std::vector<cairo_font_face_t*> drawing_faces_;
};

// The process-wide database, built from the embedded "sans", "bold" and "mono" faces on first
// use (racing threads wait for that one build) and never destroyed. A face the font library
// cannot read is broken built-in data and fatal.
const SvgFontDb& svg_font_db();

}  // namespace kestov
