// The two colour themes: the toolkit's visual settings, spacing and the page palette.
#pragma once

#include "app/state.h"

namespace kestov {

// Installs the dark or light visual settings and the spacing into the current toolkit style.
void apply_theme(bool dark);

// Whether the current toolkit style is a dark one (its window fill is dark).
bool style_is_dark();

}  // namespace kestov
