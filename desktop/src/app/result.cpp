// The result card with its outputs and Copy buttons, the explanation card and the figures.
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "app/app.h"
#include "app/ui.h"
#include "app/widgets.h"

namespace kestov {

namespace {

// "Copy": puts the full value, and its unit after a blank when it has one, on the clipboard.
void copy_button_ui(const OutputRow& row) {
  ImGui::PushID(row.name.c_str());
  if (ImGui::SmallButton("Copy")) {
    const std::string copied = row.unit.empty() ? row.full_text : row.full_text + " " + row.unit;
    ImGui::SetClipboardText(copied.c_str());
  }
  ImGui::PopID();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy every digit");
}

// The output line, with the full value on hover, and the Copy button at the line's right end.
void output_line_ui(const OutputRow& row, const Palette& palette) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  std::vector<Piece> line{
      Piece{row.name, {FontFamily::Monospace, 17.0f, palette.accent}, false},
      Piece{" = ", {FontFamily::Monospace, 17.0f, palette.muted_text}, false},
      Piece{display_value(row.text), {FontFamily::Bold, 19.0f, palette.body_text}},
  };
  if (!row.unit.empty()) line.push_back(Piece{" " + row.unit, {FontFamily::Proportional, 16.0f, palette.body_text}, false});
  flow(line, std::max(width - 60.0f, 1.0f));
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.full_text.c_str());
  const ImVec2 below = ImGui::GetCursorScreenPos();

  const float copy_w = ImGui::CalcTextSize("Copy").x + 2.0f * ImGui::GetStyle().FramePadding.x;
  ImGui::SetCursorScreenPos(ImVec2(start.x + width - copy_w, start.y));
  copy_button_ui(row);
  ImGui::SetCursorScreenPos(below);
}

void output_row_ui(const OutputRow& row, const Palette& palette) {
  output_line_ui(row, palette);
  if (!row.label.empty()) label(row.label, small(palette.muted_text));
}

// The texture at the display size, centred in the width available.
void figure_image_ui(const Texture& texture, float available) {
  const float w = std::min(available, 0.8f * static_cast<float>(texture.width()));
  const float h = w * static_cast<float>(texture.height()) / static_cast<float>(texture.width());
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (available - w) / 2.0f);
  ImGui::Image(reinterpret_cast<ImTextureID>(texture.id()), ImVec2(w, h));
}

// One figure's card content: title, image or the note that it could not be drawn, caption.
void figure_card_ui(const FigureSlot& figure, const Palette& palette) {
  label(figure.view.title, bold(15.0f));
  if (figure.texture)
    figure_image_ui(*figure.texture, ImGui::GetContentRegionAvail().x);
  else
    label("This figure could not be drawn.", {FontFamily::Proportional, kBodySize, palette.error});
  if (!figure.view.caption.empty()) label(figure.view.caption, small(palette.muted_text));
}

// One line of figures: the group's k-th figure in the k-th of n equal columns.
void figure_columns_ui(const CapabilityPage& page, std::size_t start, int n, float width, const Palette& palette) {
  card_columns(n, width, start, page.figures.size(), palette,
               [&](std::size_t index) { figure_card_ui(page.figures[index], palette); });
}

}  // namespace

void result_panel(const ResultView& result, const Palette& palette) {
  label(outcome_title(result.outcome), bold(17.0f, result.solved ? palette.success : palette.error));
  if (!result.solved) {
    label(result.message);
    return;
  }
  for (std::size_t i = 0; i < result.rows.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    begin_box("##output", BoxStyle{palette.inset, std::nullopt, 8.0f, 12.0f, 8.0f});
    output_row_ui(result.rows[i], palette);
    end_box();
    ImGui::PopID();
    space(2.0f);
  }
  const TextStyle muted = small(palette.muted_text);
  if (!result.procedure_line.empty()) label(result.procedure_line, muted);
  if (!result.assumptions.empty()) {
    std::string joined;
    for (const std::string& a : result.assumptions) joined += (joined.empty() ? "" : "; ") + a;
    label("Assumes: " + joined, muted);
  }
  label("Computed in " + time_text(result.elapsed_ms) + " on this computer.", muted);
}

void explanation_card_ui(std::string_view explanation) {
  label("What this means", bold(17.0f));
  label(explanation);
}

void figures_section_ui(const CapabilityPage& page, float width, const Palette& palette) {
  if (page.figures.empty()) {
    if (page.result && page.result->solved && !page.busy)
      label("No figure is drawn for these inputs.", small(palette.muted_text));
    return;
  }
  section_label(palette.muted_text, "Figures for these inputs");
  const int n = width >= 900.0f ? 2 : 1;
  for (std::size_t start = 0; start < page.figures.size(); start += static_cast<std::size_t>(n)) {
    figure_columns_ui(page, start, n, width, palette);
    space(8.0f);
  }
}

}  // namespace kestov
