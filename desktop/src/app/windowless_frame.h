// One frame of a toolkit context without a window, for typesetting outside the window.
#pragma once

#include <functional>

#include "math/math_fonts.h"

namespace kestov {

// Creates a toolkit context with default settings and no window, installs the program's fonts
// into it and runs one frame with empty input, calling `body` inside the frame with the frame's
// fonts for formulas. The frame's output is discarded and the context dropped; the context that
// was current before is current again afterwards. Call it on one thread at a time.
void in_windowless_frame(const std::function<void(const MathFonts&)>& body);

}  // namespace kestov
