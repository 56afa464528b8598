// Figure SVG text to an RGBA image: coordinates bounded, the dark theme's greys swapped, then
// parsed and drawn at a scale with the embedded fonts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestov {

// Each side of an image is kept within 1 .. kMaxImageSide pixels.
inline constexpr std::uint32_t kMaxImageSide = 4096;

// A rendered figure; never changed once made.
struct FigureImage {
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha per pixel; straight alpha; rows top down
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The image of an SVG document for the light or the dark theme, the document's width and
// height multiplied by `scale` (each side rounded up, then kept within 1 .. kMaxImageSide: an
// overlarge figure is cut off at the right or bottom, not shrunk). None when the text is empty,
// is not well-formed XML, or its root is not an svg element with a usable size. Never prints.
std::optional<FigureImage> render_svg_to_image(std::string_view svg, bool dark, float scale);

// One side of the image: document side times scale in single precision, rounded up, bounded.
std::uint32_t image_side(double document_side, float scale);

}  // namespace kestov
