// The colour themes: toolkit visual settings per theme, spacing, and the page palettes.
#include "app/theme.h"

#include <imgui.h>

#include "app/fonts.h"

#include <algorithm>
#include <cmath>

namespace kestov {

namespace {

// Unpacks 0xRRGGBB into bytes by shifting and truncating, always fully opaque. For example,
// 0x123456 gives 0x12, 0x34, 0x56, 255.
constexpr Colour rgb(std::uint32_t hex) {
  return Colour{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex), 255};
}

// Positional initialisation follows Palette's field order, so reordering Palette's fields would
// silently reassign these colours.
constexpr Palette kLight{rgb(0xf5f4f8), rgb(0xeeecf3), rgb(0xffffff), rgb(0xe0dee8),
                         rgb(0x1d1b26), rgb(0x6b6878), rgb(0xe0306f), rgb(0x128a5e),
                         rgb(0xb43a2a), rgb(0xfaf9fc)};
constexpr Palette kDark{rgb(0x121117), rgb(0x17161d), rgb(0x1d1c25), rgb(0x302e3b),
                        rgb(0xe8e6ef), rgb(0xa09dac), rgb(0xff5c93), rgb(0x3dd69b),
                        rgb(0xff8a7a), rgb(0x14131a)};

// Converts 0–255 channels to the 0–1 floats the toolkit style uses.
ImVec4 v4(Colour c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }
ImVec4 hex(std::uint32_t h) { return v4(rgb(h)); }

// A colour with its alpha scaled (the selection fill: the accent at 45 % or 25 %).
ImVec4 faded(std::uint32_t h, float alpha) {
  // Replaces the alpha outright rather than multiplying it, since rgb always yields 255.
  ImVec4 c = hex(h);
  c.w = alpha;
  return c;
}

// Both theme constants below are positional aggregates in this field order. Adding or moving a
// field shifts every later colour.
struct ThemeColours {
  std::uint32_t widget_fill, widget_border, widget_text;
  std::uint32_t rest_fill, hover_fill, hover_border, hover_text, active_fill, active_border,
      active_text;
  std::uint32_t open_fill;
  std::uint32_t accent;
  // Shared by the header fill and the selected-text background, both derived from the accent.
  float selection_alpha;
  std::uint32_t faint_bg, extreme_bg, warn_text, window_fill, window_border, panel_fill;
};

constexpr ThemeColours kDarkTheme{0x1b1b1b, 0x302e3b, 0xe8e6ef, 0x3c3c3c, 0x464646, 0x969696,
                                  0xf0f0f0, 0x373737, 0xffffff, 0xffffff, 0x2d2d2d, 0xff5c93,
                                  0.45f,    0x17161d, 0x14131a, 0xff8f00, 0x1d1c25, 0x3c3c3c,
                                  0x121117};
constexpr ThemeColours kLightTheme{0xf8f8f8, 0xe0dee8, 0x1d1b26, 0xe6e6e6, 0xdcdcdc, 0x696969,
                                   0x000000, 0xa5a5a5, 0x000000, 0x000000, 0xdcdcdc, 0xe0306f,
                                   0.25f,    0xeeecf3, 0xfaf9fc, 0xff6400, 0xffffff, 0xbebebe,
                                   0xf5f4f8};

// Spacing and sizes shared by both themes. Interactive widgets are 26 points high: the frame
// padding fills the body text up to that height.
void apply_text_styles(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8.0f, 7.0f);
  // The vertical padding is half of what the body text leaves of 26 points, so frames come out 26
  // high.
  style.FramePadding = ImVec2(10.0f, (26.0f - kBodySize) / 2.0f);
  style.ItemInnerSpacing = ImVec2(8.0f, 4.0f);
  style.WindowPadding = ImVec2(16.0f, 16.0f);
  style.IndentSpacing = 18.0f;
  style.ScrollbarSize = 12.0f;
  style.GrabMinSize = 12.0f;
}

}  // namespace

const Palette& palette_for(bool dark) { return dark ? kDark : kLight; }

// Judges the installed style, not a flag. Rec. 601 luma of the window fill below 0.5 means dark,
// so whatever apply_theme last installed decides.
bool style_is_dark() {
  const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  return 0.299f * bg.x + 0.587f * bg.y + 0.114f * bg.z < 0.5f;
}

// Builds a complete style from the toolkit's preset, overrides colours and sizes, and then
// replaces the global style in one assignment. Any earlier edits to the live style are therefore
// discarded.
void apply_theme(bool dark) {
  const ThemeColours& t = dark ? kDarkTheme : kLightTheme;
  ImGuiStyle style;
  if (dark) ImGui::StyleColorsDark(&style);
  else ImGui::StyleColorsLight(&style);
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = hex(t.widget_text);
  c[ImGuiCol_TextDisabled] = hex(dark ? 0x7f7c8a : 0x9a98a6);
  c[ImGuiCol_WindowBg] = hex(t.window_fill);
  // Child windows are transparent, so they show the fill of the window around them.
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = hex(t.window_fill);
  c[ImGuiCol_Border] = hex(t.window_border);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  // Input frames keep one fill in every state, so hovering or typing does not change their
  // background.
  c[ImGuiCol_FrameBg] = hex(t.extreme_bg);
  c[ImGuiCol_FrameBgHovered] = hex(t.extreme_bg);
  c[ImGuiCol_FrameBgActive] = hex(t.extreme_bg);
  c[ImGuiCol_TitleBg] = hex(t.window_fill);
  c[ImGuiCol_TitleBgActive] = hex(t.window_fill);
  c[ImGuiCol_TitleBgCollapsed] = hex(t.window_fill);
  c[ImGuiCol_MenuBarBg] = hex(t.panel_fill);
  c[ImGuiCol_ScrollbarBg] = hex(t.extreme_bg);
  c[ImGuiCol_ScrollbarGrab] = hex(t.rest_fill);
  c[ImGuiCol_ScrollbarGrabHovered] = hex(t.hover_fill);
  c[ImGuiCol_ScrollbarGrabActive] = hex(t.active_fill);
  c[ImGuiCol_CheckMark] = hex(t.accent);
  c[ImGuiCol_SliderGrab] = hex(t.accent);
  c[ImGuiCol_SliderGrabActive] = hex(t.accent);
  c[ImGuiCol_Button] = hex(t.rest_fill);
  c[ImGuiCol_ButtonHovered] = hex(t.hover_fill);
  c[ImGuiCol_ButtonActive] = hex(t.active_fill);
  c[ImGuiCol_Header] = faded(t.accent, t.selection_alpha);
  c[ImGuiCol_HeaderHovered] = hex(t.hover_fill);
  c[ImGuiCol_HeaderActive] = hex(t.active_fill);
  c[ImGuiCol_Separator] = hex(t.widget_border);
  c[ImGuiCol_SeparatorHovered] = hex(t.hover_border);
  c[ImGuiCol_SeparatorActive] = hex(t.active_border);
  c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripHovered] = hex(t.hover_border);
  c[ImGuiCol_ResizeGripActive] = hex(t.active_border);
  c[ImGuiCol_TextSelectedBg] = faded(t.accent, t.selection_alpha);
  c[ImGuiCol_NavHighlight] = hex(t.accent);
  c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, dark ? 0.38f : 0.1f);
  c[ImGuiCol_TableRowBgAlt] = hex(t.faint_bg);
  c[ImGuiCol_PlotLines] = hex(t.accent);
  c[ImGuiCol_PlotHistogram] = hex(t.accent);
  c[ImGuiCol_DragDropTarget] = hex(t.warn_text);
  c[ImGuiCol_Tab] = hex(t.rest_fill);
  c[ImGuiCol_TabHovered] = hex(t.hover_fill);
  c[ImGuiCol_TabActive] = hex(t.open_fill);

  style.WindowRounding = 10.0f;
  style.ChildRounding = 10.0f;
  style.FrameRounding = 6.0f;
  style.PopupRounding = 6.0f;
  style.GrabRounding = 6.0f;
  style.ScrollbarRounding = 6.0f;
  style.TabRounding = 6.0f;
  style.WindowBorderSize = 1.0f;
  style.ChildBorderSize = 1.0f;
  style.PopupBorderSize = 1.0f;
  style.FrameBorderSize = 0.0f;
  style.WindowMenuButtonPosition = ImGuiDir_None;  // the About window has no collapse button
  // Spacing is applied last, over the default sizes of the fresh style.
  apply_text_styles(style);
  // Assigning the whole style at once means readers such as style_is_dark see either the old theme
  // or the new one, never a mix.
  ImGui::GetStyle() = style;
}

}  // namespace kestov
