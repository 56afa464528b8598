// The six font faces built into the program (the program never reads a font file).
#pragma once

#include <span>
#include <string_view>

namespace embedded {
std::span<const unsigned char> font_sans();
std::span<const unsigned char> font_bold();
std::span<const unsigned char> font_mono();
std::span<const unsigned char> font_serif();
std::span<const unsigned char> font_serif_it();
std::span<const unsigned char> font_serif_bf();
}  // namespace embedded

namespace kestov {

struct EmbeddedFont {
  std::string_view name;  // "sans", "bold", "mono", "serif", "serif-it", "serif-bf"
  std::span<const unsigned char> (*data)();
};

// The faces in registration order.
std::span<const EmbeddedFont> embedded_fonts();

}  // namespace kestov
