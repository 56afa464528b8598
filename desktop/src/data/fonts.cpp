// Registration order of the embedded font faces.
#include "data/fonts.h"

namespace kestov {

std::span<const EmbeddedFont> embedded_fonts() {
  static const EmbeddedFont kFonts[] = {
      {"sans", embedded::font_sans},         {"bold", embedded::font_bold},
      {"mono", embedded::font_mono},         {"serif", embedded::font_serif},
      {"serif-it", embedded::font_serif_it}, {"serif-bf", embedded::font_serif_bf},
  };
  return kFonts;
}

}  // namespace kestov
