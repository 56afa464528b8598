// The window's fonts: the six built-in faces baked into the toolkit's font atlas in the families
// and sizes the window draws with, and the text styles of the pages.
#pragma once

#include <cstdint>

struct ImFont;

namespace kestov {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Bold, Math, MathIt, MathBf };

// Text styles, in points.
inline constexpr float kHeadingSize = 22.0f;  // "bold"
inline constexpr float kBodySize = 14.5f;
inline constexpr float kButtonSize = 14.0f;
inline constexpr float kSmallSize = 12.0f;
inline constexpr float kMonoSize = 14.0f;

// Registers the fonts with the current toolkit context's atlas: each family is its own face
// followed by the faces it falls back to for glyphs it lacks ("bold": bold, sans; monospace:
// mono, sans; "math": serif, sans; "math-it": serif-it, serif, sans; "math-bf": serif-bf, serif,
// sans). The atlas is built at once. A second call for the same atlas does nothing.
void install_fonts();

// The family's font baked at `size`, or failing that the nearest larger (else the largest) one
// of the family; draw it at `size`. Needs install_fonts on the current context's atlas.
ImFont* font(FontFamily family, float size);

}  // namespace kestov
