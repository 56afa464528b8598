// The drawing procedures of the window's panels and pages, called by app_update in a fixed
// order. Each reads the state, draws, and applies what the user asked for after its own drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/gui.h"
#include "app/state.h"

namespace kestov {

void top_bar_ui(DesktopApp& app, GuiContext& gui, Colour accent);
void side_panel_ui(DesktopApp& app, GuiContext& gui, const Palette& palette);
void about_window_ui(Colour muted, Colour accent);

// What the capability page's widgets asked for in one frame, applied after its last section:
// reset the form to the worked example, compute, switch to another reading of the question.
struct PageRequests {
  bool compute = false;
  bool reset = false;
  std::optional<CapabilityRef> chosen_reading;
};
void apply_page_requests(DesktopApp& app, GuiContext& gui, const PageRequests& requests);

// The page column: the question notice, then the page, then the trailing space.
void page_content_ui(float width, DesktopApp& app, const Palette& palette, GuiContext& gui);

void model_overview_ui(DesktopApp& app, float width, GuiContext& gui, const Palette& palette,
                       std::string_view model_id);

// The input form's card content. Sets the requests when the user asks to compute or reset.
void input_form_ui(CapabilityForm& form, bool busy, Colour muted, Colour accent,
                   const std::optional<std::string>& input_to_focus, bool& compute_requested,
                   bool& reset_requested);

void result_panel(const ResultView& result, const Palette& palette);
void explanation_card_ui(std::string_view explanation);
void figures_section_ui(const CapabilityPage& page, float width, const Palette& palette);

}  // namespace kestov
