// The window application: creation with theme and fonts, the per-frame update, and the actions
// that pages and the command line share (opening a capability, computing, reading a question).
// Everything here runs on the GUI thread with the window's toolkit context current.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui.h"
#include "app/state.h"

namespace kestov {

// The values of --open, --theme and --ask.
struct StartOptions {
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

// The option values of the arguments after the program name: for each option the argument
// right after its first occurrence (whatever it is), none when it is missing or last.
StartOptions start_options(const std::vector<std::string_view>& args);

// Installs fonts and theme into the current context, creates the job channel, starts the
// warm-up thread and acts on --ask (which wins) or --open.
DesktopApp create_app(GuiContext& gui, StartOptions options);

// One frame: apply job messages, handle the shortcuts, draw the panels and the About window.
// Call between the toolkit's NewFrame and Render.
void app_update(DesktopApp& app, GuiContext& gui);

// The warm-up thread's body: builds the time-series pack and the search index early.
void warm_up_engine();

// Opens a capability of the model with its worked example; with `compute` also computes it.
// Does nothing for another model or a capability the pack does not have.
void open_capability(DesktopApp& app, GuiContext& gui, std::string_view model_id,
                     std::string_view capability_id, bool compute);

// Starts a compute job for the open capability page (nothing on other pages).
void start_computation(DesktopApp& app, GuiContext& gui);

// Reads the question box: a reading opens its capability, a notice is kept for the page.
void submit_question(DesktopApp& app, GuiContext& gui);

// Opens a capability of the current reading (its own or an alternative) with the values read.
void apply_reading(DesktopApp& app, GuiContext& gui, std::string_view model_id,
                   std::string_view capability_id);

// Textures for the figures that have images, one slot per figure in order.
std::vector<FigureSlot> figures_to_textures(GuiContext& gui, std::vector<FigureView> figures);

// Applies every waiting job message to the open capability page, or drops it.
void drain_job_messages(DesktopApp& app, GuiContext& gui);

// Flips the theme; re-renders the open page's figures when they were drawn for the other one.
void switch_theme(DesktopApp& app, GuiContext& gui);

// The page column inside a scroll area `available` wide.
struct ColumnGeometry {
  float width;
  float margin;
};
ColumnGeometry page_column_geometry(float available);

// "1,234,567".
std::string group_thousands(std::uint64_t count);

// The result card's title of an outcome code.
std::string_view outcome_title(std::string_view outcome);

// "0.43 ms", "12.3 ms", "235 ms".
std::string time_text(double ms);

// An output value cut to 1500 characters for display (" …" added when cut).
std::string display_value(std::string_view text);

// Key codes of the window shell's keyboard (letters are their upper-case ASCII codes).
inline constexpr int kKeyK = 75;

// Maps the toolkit's named keys to the shell's key codes, as the shell's platform layer does;
// for toolkit contexts without a window.
void use_shell_key_map();

}  // namespace kestov
