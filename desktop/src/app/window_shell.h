// The native window shell: opens the program's one window with its OpenGL context, creates the
// application and runs the event loop until the window closes.
#pragma once

#include <optional>
#include <string>

#include "app/app.h"

namespace kestov {

// Runs the window; returns the error text when the window or its graphics context could not
// be created, nothing after a normal close.
std::optional<std::string> run_window(StartOptions options);

}  // namespace kestov
