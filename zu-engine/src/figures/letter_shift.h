// The letter shift figure: for a text input and a string output with as many letters, how far
// along the alphabet each letter moved, one bar per letter pair.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "figures/context.h"
#include "figures/document.h"

namespace zu {

// The ASCII letters of a text, in order; every other character is left out.
std::string ascii_letters(std::string_view text);

// How many places along the alphabet (A to Z, wrapping round, either case) the letter `from`
// moved to become `to`: 0 to 25.
int letter_shift(char from, char to);

// The bars of the first given text input whose letters (2 to 400 of them) pair up with the
// letters of a string output, at most 40 pairs; none when no input and output pair up, or when
// a text input's value has no text.
std::optional<FigureDraft> letter_shift_figure(const FigureContext& ctx);

}  // namespace zu
