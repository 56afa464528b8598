// The native window shell: opens the program's one window with its OpenGL context, creates the
// application and runs the event loop until the window closes.
#pragma once

#include <optional>
#include <string>

#include "app/app.h"

namespace kestov {

// How a run of the window ends. The program always runs until the user closes the window; the
// tests that start the real window under a virtual display set a frame count.
struct WindowRun {
  // When above 0: draw this many frames without waiting for input, then close the window.
  int frames_then_close = 0;
};

// Runs the window; returns the error text when the window or its graphics context could not
// be created, nothing after a normal close.
std::optional<std::string> run_window(StartOptions options, WindowRun run = {});

}  // namespace kestov
