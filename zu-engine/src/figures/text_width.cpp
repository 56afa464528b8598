// Text widths from the advance widths of the renderer's faces.
#include "figures/text_width.h"

#include <array>

#include "figures/labels.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr std::size_t kLeastShortened = 4;  // one character and "..."

struct FaceWidths {
  int units_per_em;
  int other;                   // any character beyond ASCII
  std::array<int, 95> ascii;  // U+0020 to U+007E
};

#include "figures/font_widths.inc"

// Any face value outside the three enumerators falls back to the sans widths.
const FaceWidths& widths_of(FigureFace face) {
  switch (face) {
    case FigureFace::Sans: return kSansWidths;
    case FigureFace::SansBold: return kSansBoldWidths;
    case FigureFace::Mono: return kMonoWidths;
  }
  return kSansWidths;
}

}  // namespace

double text_width(std::string_view text, const TextClass& cls) {
  const FaceWidths& w = widths_of(cls.face);
  long units = 0;
  // Each code point adds its face's advance in font units; anything outside printable ASCII,
  // including control characters, adds the face's `other` width.
  for (char32_t c : code_points(text)) units += c >= 0x20 && c <= 0x7E ? w.ascii[c - 0x20] : w.other;
  // Font units become document units by scaling with size over units per em: 1000 units at size 14
  // with 2048 units per em give about 6.84.
  return static_cast<double>(units) * cls.size / static_cast<double>(w.units_per_em);
}

std::string fit_text(std::string_view text, const TextClass& cls, double width) {
  std::string fitted(text);
  // Drops one character per try from the full length and re-measures each time. It stops at four
  // characters even when the text is still too wide, so the result can exceed `width`.
  for (std::size_t n = utf8_count(text); n > kLeastShortened && text_width(fitted, cls) > width;)
    fitted = shorten_label(text, --n);
  return fitted;
}

}  // namespace zu
