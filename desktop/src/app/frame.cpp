// One frame of the window: job messages, shortcuts, and the panels in their fixed order.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "app/app.h"
#include "app/ui.h"
#include "app/widgets.h"
#include "data/program.h"

namespace kestov {

namespace {

// The top bar's height is built from these two paddings and one row: 26 + 2 × 9 = 44 points.
constexpr float kTopBarPadX = 14.0f;
constexpr float kTopBarPadY = 9.0f;
constexpr float kRowHeight = 26.0f;  // one interactive row
// Panels are fixed in place, untitled and without a scrollbar; the side panel removes
// NoScrollWithMouse so its content still scrolls with the wheel.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// Takes a key press away from every widget drawn later in this frame.
void consume_key(int key) {
  // A negative index has no slot in KeysDownDuration, so nothing is changed.
  if (key < 0) return;
  ImGuiIO& io = ImGui::GetIO();
  // Only a key in its first pressed frame (duration exactly 0) is changed; moving it to the
  // smallest positive duration makes later IsKeyPressed checks in this frame treat it as already
  // held, while a key held longer keeps its real duration.
  if (io.KeysDownDuration[key] == 0.0f) io.KeysDownDuration[key] = FLT_MIN;
}

bool command_held() {
  const ImGuiIO& io = ImGui::GetIO();
  // With macOS behaviours on, the command modifier is Super (Cmd); otherwise it is Ctrl.
  return io.ConfigMacOSXBehaviors ? io.KeySuper : io.KeyCtrl;
}

void shortcuts(DesktopApp& app, GuiContext& gui) {
  // Command+K asks the search field to take focus; the K press is consumed so no text field drawn
  // later in the frame also receives it.
  if (command_held() && ImGui::IsKeyPressed(kKeyK)) {
    consume_key(kKeyK);
    app.focus_search = true;
  }
  // Read before any panel is drawn: a non-zero active id means a widget, such as a text field
  // being edited, already holds the input.
  const bool widget_focused = ImGui::GetActiveID() != 0;
  if (command_held() && enter_pressed()) {
    // Both Enter keys are consumed so neither reaches a text field drawn later in this frame after
    // Command+Enter has started the computation.
    consume_key(ImGui::GetKeyIndex(ImGuiKey_Enter));
    consume_key(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    start_computation(app, gui);
  } else if (capability_page(app) && !widget_focused && enter_pressed()) {
    start_computation(app, gui);
  }
}

// Starts a panel window with its own fill, stroke and margins.
void begin_panel(const char* id, ImVec2 pos, ImVec2 size, ImVec2 padding, Colour fill,
                 std::optional<Colour> stroke, ImGuiWindowFlags flags) {
  // Position and size are set every frame, so the panel cannot be moved or resized away from them.
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  // The border is 1 point wide only when a stroke colour is given, and 0 otherwise.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, stroke ? 1.0f : 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, packed(fill));
  ImGui::PushStyleColor(ImGuiCol_Border, stroke ? packed(*stroke) : 0u);
  ImGui::Begin(id, nullptr, flags);
  // Begin has already taken the padding, rounding, border and colours for this window, so they are
  // popped at once to keep them off windows drawn later; the counts 2 and 3 must match the pushes
  // above.
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
}

// The left margin as empty space, then the page column of the given width.
void page_column_ui(float margin, float width, DesktopApp& app, const Palette& palette, GuiContext& gui) {
  ImGui::Indent(margin);
  // Wrapping ends at the column's right edge: the cursor after indenting plus the column width.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  page_content_ui(width, app, palette, gui);
  ImGui::PopTextWrapPos();
  // Indent and wrap position are undone in reverse order, so the enclosing window is left as it
  // was.
  ImGui::Unindent(margin);
}

// The page column centred in the width the scroll area has.
void centred_column_ui(DesktopApp& app, const Palette& palette, GuiContext& gui) {
  const ColumnGeometry column = page_column_geometry(ImGui::GetContentRegionAvail().x);
  page_column_ui(column.margin, column.width, app, palette, gui);
}

void central_panel_ui(DesktopApp& app, const Palette& palette, GuiContext& gui) {
  if (app.scroll_to_top) {
    // The scroll request applies to the child begun below; x = -1 leaves horizontal scroll
    // unchanged and y = 0 jumps to the top, and the flag is cleared so this happens once.
    ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    app.scroll_to_top = false;
  }
  // Size 0 × 0 fills the rest of the central panel, so the page scrolls inside it.
  ImGui::BeginChild("##page-scroll", ImVec2(0.0f, 0.0f), false);
  centred_column_ui(app, palette, gui);
  ImGui::EndChild();
}

void about_window(DesktopApp& app, const Palette& palette) {
  // A local copy is passed to Begin so its close button can clear it; the result is written back
  // below.
  bool open = app.about_open;
  if (open) {
    const std::string title = "About " + window_title();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5, 0.5 centres the window on the viewport every frame.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Width is held at exactly 420 while height may grow to fit the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(420.0f, 0.0f), ImVec2(420.0f, FLT_MAX));
    if (ImGui::Begin(title.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize))
      about_window_ui(palette.muted_text, palette.accent);
    // End is called whether or not Begin returned true, as the toolkit requires.
    ImGui::End();
  }
  app.about_open = open;
}

}  // namespace

// Job messages are drained first so this frame draws the newest results, and shortcuts run before
// any panel so the keys they consume are hidden from every widget.
void app_update(DesktopApp& app, GuiContext& gui) {
  drain_job_messages(app, gui);
  const Palette& palette = palette_for(app.dark);
  shortcuts(app, gui);

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 origin = viewport->WorkPos;
  const ImVec2 size = viewport->WorkSize;

  const float top_height = kRowHeight + 2.0f * kTopBarPadY;
  begin_panel("##top-bar", origin, ImVec2(size.x, top_height), ImVec2(kTopBarPadX, kTopBarPadY),
              palette.panel, palette.border, kPanelFlags | ImGuiWindowFlags_NoResize);
  top_bar_ui(app, gui, palette.accent);
  ImGui::End();

  // The side panel keeps the width the user dragged it to in the toolkit's window memory.
  const float below = std::max(size.y - top_height, 1.0f);
  // Upper bound on the side panel's width: 560 or the window width, whichever is smaller, never
  // below 1; e.g. a 400-wide window allows 250 to 400, and a 200-wide window fixes the width at
  // 200.
  const float most = std::max(std::min(560.0f, size.x), 1.0f);
  ImGui::SetNextWindowPos(ImVec2(origin.x, origin.y + top_height));
  ImGui::SetNextWindowSize(ImVec2(330.0f, below), ImGuiCond_FirstUseEver);
  // Minimum and maximum height are both `below`, so a drag can only change the width.
  ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(250.0f, most), below), ImVec2(most, below));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 12.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, packed(palette.panel));
  ImGui::PushStyleColor(ImGuiCol_Border, packed(palette.border));
  // NoResize is not added here, unlike the other panels, so the user can drag the side panel's
  // edge.
  ImGui::Begin("##side-panel", nullptr, kPanelFlags & ~ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  // The width is read after Begin, so the central panel starts at the side panel's edge as dragged
  // in this very frame.
  const float side_width = ImGui::GetWindowWidth();
  side_panel_ui(app, gui, palette);
  ImGui::End();

  // The central panel fills the rest of the width, at least 1 point, with no border.
  begin_panel("##central", ImVec2(origin.x + side_width, origin.y + top_height),
              ImVec2(std::max(size.x - side_width, 1.0f), below), ImVec2(20.0f, 14.0f),
              palette.background, std::nullopt, kPanelFlags | ImGuiWindowFlags_NoResize);
  central_panel_ui(app, palette, gui);
  ImGui::End();

  // The About window is begun after the panels, so it draws above them.
  about_window(app, palette);
  // Read after all drawing, so a relayout or animation requested by any panel this frame reaches
  // the shell.
  gui.relayout = take_relayout();
  gui.animate = take_animate();
}

}  // namespace kestov
