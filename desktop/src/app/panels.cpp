// The side panel (search box, results, topic tree), the top bar and the About window.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

#include "app/app.h"
#include "app/ui.h"
#include "app/widgets.h"
#include "data/builtin_models.h"
#include "data/program.h"
#include "search/search.h"
#include "text/unicode.h"

namespace kestov {

namespace {

constexpr float kTreeTextSize = 13.5f;

// Frame padding that keeps interactive widgets 26 points high with the given side margins.
ImVec2 field_padding(float x, float text_size) { return ImVec2(x, (26.0f - text_size) / 2.0f); }

// Looks the key up through GetKeyIndex before asking whether it was pressed, so it works with
// toolkit builds that keep a separate key index table.
bool key_pressed(ImGuiKey_ key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); }

// One result row's content in the row's rectangle at `pos`: the title, then the model and topic.
void search_hit_row_ui(const SearchHit& hit, ImVec2 pos, float width, float title_h, Colour text, Colour muted) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The title wraps 8 points inside each side of the row. The width is held at 1 or more so that a
  // very narrow panel never passes a zero or negative wrap width.
  const float inner = std::max(width - 16.0f, 1.0f);
  draw->AddText(font(FontFamily::Proportional, kBodySize), kBodySize, ImVec2(pos.x + 8.0f, pos.y + 5.0f),
                packed(text), hit.title.c_str(), nullptr, inner);
  const std::string meta = hit.model_display + " \xC2\xB7 " + hit.topic;
  // The clip rectangle ends 8 points short of the right edge and at the row's bottom, so a long
  // meta line is cut off rather than wrapped or spilled into the next row.
  draw->PushClipRect(pos, ImVec2(pos.x + width - 8.0f, pos.y + 5.0f + title_h + 2.0f + kSmallSize + 5.0f), true);
  draw->AddText(font(FontFamily::Proportional, kSmallSize), kSmallSize,
                ImVec2(pos.x + 8.0f, pos.y + 5.0f + title_h + 2.0f), packed(muted), meta.c_str());
  draw->PopClipRect();
}

// One result row: its frame, highlighted or not, made clickable, with its content.
void search_hit_frame(const SearchHit& hit, std::size_t i, bool highlighted, bool dark,
                      const Palette& palette, bool scroll_into_view, bool& clicked) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float inner = std::max(width - 16.0f, 1.0f);
  // Measures the wrapped title height at the same width that search_hit_row_ui wraps it. This
  // keeps the clickable area and the drawn text the same height.
  const float title_h =
      font(FontFamily::Proportional, kBodySize)->CalcTextSizeA(kBodySize, FLT_MAX, inner, hit.title.c_str()).y;
  // The row height is 5 above, the title, a 2 gap, one small line and 5 below. For example, a
  // one-line title 20 high gives 32 plus kSmallSize.
  const float height = 5.0f + title_h + 2.0f + kSmallSize + 5.0f;

  // Every row's button has the same "##hit" label, so the row index scopes its id. Without it,
  // clicks on one row would register on another.
  ImGui::PushID(static_cast<int>(i));
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  // The result is ORed into clicked rather than assigned, so a click already recorded by the
  // caller is kept.
  clicked = ImGui::InvisibleButton("##hit", ImVec2(width, height)) || clicked;
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  ImGui::PopID();
  if (highlighted) {
    Colour fill = palette.accent;
    // The alpha is rounded to the nearest byte. Dark gives 0.22 × 255 + 0.5 = 56.6, so 56; light
    // gives 0.10 × 255 + 0.5 = 26.
    fill.a = static_cast<std::uint8_t>(dark ? 0.22f * 255.0f + 0.5f : 0.10f * 255.0f + 0.5f);
    // The highlight is drawn after the invisible button and before the text, so the text lies on
    // top of the fill.
    ImGui::GetWindowDrawList()->AddRectFilled(pos, ImVec2(pos.x + width, pos.y + height), packed(fill), 6.0f);
  }
  search_hit_row_ui(hit, pos, width, title_h, palette.body_text, palette.muted_text);
  if (scroll_into_view)
    ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(),
                                     ImRect(pos, ImVec2(pos.x + width, pos.y + height)));
}

// What one drawing of the topic tree knows and what the user asked of it.
struct TreeState {
  std::optional<CapabilityRef> revealed;  // the capability opened since the last drawing
  std::optional<CapabilityRef> current;   // the open capability page's
  std::optional<CapabilityRef> open_request;
  std::optional<std::string_view> overview_request;
};

// The body of one topic: its capabilities as selectable labels.
void topic_capabilities_ui(std::string_view model_id, const IndexTopic& topic, TreeState& tree) {
  for (const IndexCapability& cap : topic.caps) {
    // A capability counts as selected only when both the model id and the capability id match the
    // open page.
    const bool selected = tree.current && tree.current->model_id == model_id && tree.current->capability_id == cap.id;
    ImGui::PushID(cap.id.c_str());
    if (ImGui::Selectable(cap.title.c_str(), selected)) tree.open_request = CapabilityRef{model_id, cap.id};
    // Centres the selected label only on the drawing right after a reveal. Later drawings leave
    // the user's scrolling alone.
    if (selected && tree.revealed) ImGui::SetScrollHereY(0.5f);
    ImGui::PopID();
  }
}

// One model's tree: the overview link, then one collapsing header per topic.
void model_tree_ui(const IndexModel& entry, TreeState& tree, const Palette& palette) {
  const std::string_view model_id = entry.id;
  std::size_t total = 0;
  // The count in the overview link is the sum over all topics of their capability lists.
  for (const IndexTopic& topic : entry.topics) total += topic.caps.size();
  if (link("Overview \xC2\xB7 " + std::to_string(total) + " capabilities",
           {FontFamily::Proportional, kBodySize, palette.accent}))
    tree.overview_request = model_id;

  // The model id scopes the topic node ids, so topics with the same name under different models
  // stay apart.
  ImGui::PushID(entry.id.c_str());
  for (const IndexTopic& topic : entry.topics) {
    bool lists_revealed = false;
    // Looks for the capability just revealed in this topic. When it is found, the header is forced
    // open before it is drawn, so the selected label exists and can be scrolled to.
    if (tree.revealed && tree.revealed->model_id == model_id)
      for (const IndexCapability& cap : topic.caps)
        lists_revealed = lists_revealed || cap.id == tree.revealed->capability_id;
    if (lists_revealed) ImGui::SetNextItemOpen(true);
    // The tree font is pushed around the whole node, children included. The capability labels
    // therefore share the 13.5 size, and only the header takes the muted colour.
    ImGui::PushFont(font(FontFamily::Proportional, kTreeTextSize));
    ImGui::PushStyleColor(ImGuiCol_Text, packed(palette.muted_text));
    const bool open = ImGui::TreeNodeEx(topic.name.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth, "%s",
                                        topic.name.c_str());
    ImGui::PopStyleColor();
    if (open) {
      topic_capabilities_ui(model_id, topic, tree);
      ImGui::TreePop();
    }
    ImGui::PopFont();
  }
  ImGui::PopID();
}

void topic_tree_ui(DesktopApp& app, GuiContext& gui, const Palette& palette) {
  TreeState tree;
  // Takes the reveal request and clears it in the app in one step, so it acts on exactly one
  // drawing. If the catalogue entry below is missing, the request is simply dropped.
  tree.revealed = std::exchange(app.opened_capability, std::nullopt);
  if (const CapabilityPage* page = capability_page(app))
    tree.current = CapabilityRef{page->model->id, page->capability_id};
  // Only the kTimeSeriesModelId entry is drawn. With no such entry nothing is shown and no request
  // can arise.
  const IndexModel* entry = catalog_entry(kTimeSeriesModelId);
  if (!entry) return;
  model_tree_ui(*entry, tree, palette);

  // Clicks are collected in TreeState and acted on after drawing, so the page is not changed while
  // the tree is still reading it.
  if (tree.open_request) {
    open_capability(app, gui, tree.open_request->model_id, tree.open_request->capability_id, true);
    // Whatever open_capability left in opened_capability is cleared here, so the next drawing does
    // not force a header open or scroll for a label the user just clicked.
    app.opened_capability.reset();  // chosen in the tree: nothing to reveal
  }
  if (tree.overview_request) {
    app.page = ModelPage{*tree.overview_request};
    app.scroll_to_top = true;
  }
}

void search_results_ui(DesktopApp& app, GuiContext& gui, const Palette& palette,
                       const std::vector<SearchHit>& hits) {
  // A query that is empty or only white space shows the topic tree instead of results.
  if (zu::strip_white_space(app.query).empty()) {
    topic_tree_ui(app, gui, palette);
    return;
  }
  if (hits.empty()) {
    label("Nothing matches. Try fewer or shorter words.", {FontFamily::Proportional, kBodySize, palette.muted_text});
    return;
  }
  std::optional<std::size_t> marked;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    bool clicked = false;
    search_hit_frame(hits[i], i, i == app.search_row, app.dark, palette,
                     i == app.search_row && hits.size() > 1, clicked);
    if (clicked) marked = i;
  }
  // The click is remembered during the loop and opened afterwards, once, after every row has been
  // drawn.
  if (marked) open_capability(app, gui, hits[*marked].model_id, hits[*marked].key, true);
}

// The right end of the top bar, laid out from the right edge: About, then the theme switch.
void theme_and_about_ui(DesktopApp& app, GuiContext& gui) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The button names the theme it switches to, not the current one.
  const char* theme_label = app.dark ? "\xE2\x98\x80 Light" : "\xE2\x98\xBE Dark";
  // Button widths are estimated as text width plus twice the frame padding, as the toolkit sizes a
  // plain button. This lets the pair be right-aligned before either is drawn.
  const float about_w = ImGui::CalcTextSize("About").x + 2.0f * style.FramePadding.x;
  const float theme_w = ImGui::CalcTextSize(theme_label).x + 2.0f * style.FramePadding.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  const float theme_x = right - about_w - style.ItemSpacing.x - theme_w;
  // The max keeps the pair from starting left of the cursor, so on a narrow bar they follow the
  // Ask button instead of overlapping it.
  ImGui::SameLine(std::max(theme_x, ImGui::GetCursorPosX()));
  if (ImGui::Button(theme_label)) switch_theme(app, gui);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch theme");
  ImGui::SameLine();
  if (ImGui::Button("About")) app.about_open = true;
}

}  // namespace

void side_panel_ui(DesktopApp& app, GuiContext& gui, const Palette& palette) {
  const float width = ImGui::GetContentRegionAvail().x;
  // A one-shot focus request: it must be issued just before the input it targets, and the flag is
  // cleared so focus is not grabbed on every drawing.
  if (app.focus_search) {
    ImGui::SetKeyboardFocusHere();
    app.focus_search = false;
  }
  const std::string before = app.query;
  ImGui::SetNextItemWidth(width);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, field_padding(8.0f, kBodySize));
  ImGui::InputTextWithHint("##search", "Search this model  (Ctrl+K)", &app.query);
  ImGui::PopStyleVar();
  // Enter in a single-line input deactivates it. The deactivation drawing therefore still counts
  // as focused, so Enter and arrow presses on that drawing are handled.
  const bool lost_focus = ImGui::IsItemDeactivated();
  const bool has_focus = ImGui::IsItemActive() || lost_focus;
  // Any edit to the query moves the highlight back to the first hit.
  if (app.query != before) app.search_row = 0;

  // The search runs on every drawing from the current query, whether or not the box has focus.
  const std::vector<SearchHit> hits = search_capabilities(app.query, 60);
  if (has_focus) {
    // The highlight stays within 0 to hits.size() − 1. With 3 hits, Down stops at row 2 because 2
    // + 1 < 3 fails.
    if (key_pressed(ImGuiKey_DownArrow) && app.search_row + 1 < hits.size()) ++app.search_row;
    if (key_pressed(ImGuiKey_UpArrow) && app.search_row > 0) --app.search_row;
    // Escape clears the query after hits were computed, but search_results_ui reads the cleared
    // query and shows the tree on this same drawing.
    if (key_pressed(ImGuiKey_Escape)) app.query.clear();
  }
  // Enter opens the highlighted hit only when the index is still inside the current hit list.
  if (lost_focus && enter_pressed() && app.search_row < hits.size())
    open_capability(app, gui, hits[app.search_row].model_id, hits[app.search_row].key, true);

  space(6.0f);
  // A zero size makes the results child fill the rest of the panel and scroll on its own.
  ImGui::BeginChild("##search-results", ImVec2(0.0f, 0.0f), false);
  search_results_ui(app, gui, palette, hits);
  ImGui::EndChild();
}

namespace {

// The top bar's widgets, left to right: Home, the question box and Ask, then the right end.
void top_bar_widgets_ui(DesktopApp& app, GuiContext& gui, Colour accent) {
  // Home control: the program's name as a frameless button.
  ImGui::PushFont(font(FontFamily::Bold, 19.0f));
  // Text takes the accent, and all three button states are made fully transparent, so the name
  // looks like a title yet clicks like a button.
  ImGui::PushStyleColor(ImGuiCol_Text, packed(accent));
  ImGui::PushStyleColor(ImGuiCol_Button, 0u);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, 0u);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, 0u);
  // No side padding, with vertical padding (26 − 19) / 2 = 3.5, keeps the 19-point name at the
  // 26-point widget height.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, field_padding(0.0f, 19.0f));
  const bool home = ImGui::Button("KESTOV");
  ImGui::PopStyleVar();
  // Pops exactly the four colours pushed above. A different count would unbalance the toolkit's
  // style stack.
  ImGui::PopStyleColor(4);
  ImGui::PopFont();
  // Runs after the pops and still refers to the Home button, the last item submitted.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Home");
  if (home) {
    app.page = HomePage{};
    app.reading.reset();
  }

  // The question box and its Ask button.
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 10.0f);
  // Leaves 190 points for the theme and About buttons, but never less than 160. For example, 800
  // available gives a width of 610, which the next line splits into a 540-wide field plus 70 for
  // Ask.
  const float w = std::max(ImGui::GetContentRegionAvail().x - 190.0f, 160.0f);
  ImGui::SetNextItemWidth(w - 70.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, field_padding(8.0f, kBodySize));
  ImGui::InputTextWithHint("##ask",
                           "Ask in words, e.g. A 3 kg object moves at 4 m/s. What is its kinetic energy?",
                           &app.ask_text);
  ImGui::PopStyleVar();
  // Read right after the input, before Ask is submitted, so it refers to the question box.
  const bool ask_lost_focus = ImGui::IsItemDeactivated();
  ImGui::SameLine();
  // Ask is disabled while the question is blank or only white space.
  ImGui::BeginDisabled(zu::strip_white_space(app.ask_text).empty());
  const bool ask_clicked = ImGui::Button("Ask");
  ImGui::EndDisabled();
  // Either the Ask button or Enter leaving the box submits the question. Both paths call
  // submit_question once.
  if (ask_clicked || (ask_lost_focus && enter_pressed())) submit_question(app, gui);

  theme_and_about_ui(app, gui);
}

}  // namespace

void top_bar_ui(DesktopApp& app, GuiContext& gui, Colour accent) { top_bar_widgets_ui(app, gui, accent); }

void about_window_ui(Colour muted, Colour accent) {
  label(window_title(), bold(24.0f, accent));
  label("Version " + std::string(kProgramVersion));
  const std::vector<IndexModel>& models = catalog_index();
  // Capabilities are summed in 64 bits across all models and topics before grouping for display.
  std::uint64_t caps = 0;
  std::size_t topics = 0;
  for (const IndexModel& m : models) {
    topics += m.topics.size();
    for (const IndexTopic& t : m.topics) caps += t.caps.size();
  }
  // A single model is described with its topic count and version. Several models show only the
  // model and capability totals.
  if (models.size() == 1) {
    label(group_thousands(caps) + " capabilities in " + std::to_string(topics) +
          " topics (model version " + models.front().version + ").");
  } else {
    label(std::to_string(models.size()) + " models, " + group_thousands(caps) + " capabilities.");
  }
  space(6.0f);
  label("Everything is computed on this computer. The app makes no network connection.");
  space(6.0f);
  label("Keyboard: Ctrl+K search \xC2\xB7 Enter compute \xC2\xB7 \xE2\x86\x91 \xE2\x86\x93 choose a search "
        "result \xC2\xB7 Esc clear the search",
        small(muted));
}

}  // namespace kestov
