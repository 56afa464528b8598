// The input form: one field (or choice box) per input, unit fields, the quantity to find, and
// the Compute and Reset buttons.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ui.h"
#include "app/widgets.h"

namespace kestov {

namespace {

// These placeholders fill a choice box whose value is empty: kChoose for a required row and
// kDefault for an optional one, where empty means the default is used.
constexpr std::string_view kDefault = "\xE2\x80\x94 default \xE2\x80\x94";
constexpr std::string_view kChoose = "\xE2\x80\x94 choose \xE2\x80\x94";
// Space kept to the right of a value field for its unit field. The unit field itself is 12
// narrower, leaving a gap.
constexpr float kUnitWidth = 96.0f;

// Centres kMonoSize text in a 26-pixel field: (26 − 14) / 2 = 6 pixels above and below.
ImVec2 field_padding() { return ImVec2(6.0f, (26.0f - kMonoSize) / 2.0f); }

// Uses the same test that apply_reading uses before copying a read unit, so only rows showing a
// unit field receive one.
bool has_unit_field(const InputRow& row) { return !row.kind_unit.empty() && row.kind_unit != "1"; }

std::string name_and_label(const InputRow& row) {
  return row.name + " \xE2\x80\x94 " + row.label;
}

// The "Find" list: every row's name and meaning; choosing another row makes it the target.
void find_choices_ui(CapabilityForm& form) {
  for (const InputRow& row : form.rows) {
    const bool is_target = form.target == row.name;
    // Picking the row that is already the target changes nothing.
    if (ImGui::Selectable(name_and_label(row).c_str(), is_target) && !is_target) form.target = row.name;
  }
}

void find_row_ui(CapabilityForm& form) {
  label_line("Find", bold());
  ImGui::SameLine();
  std::string selected;
  // Without a target the box shows empty text. Otherwise it shows the target's name, widened to
  // name and meaning when a row matches it.
  if (form.target) {
    selected = *form.target;
    for (const InputRow& row : form.rows)
      if (row.name == *form.target) selected = name_and_label(row);
  }
  ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8.0f, 460.0f));
  // The capability id scopes the combo's widget state to this form.
  ImGui::PushID(form.capability_id.c_str());
  if (ImGui::BeginCombo("##find", selected.c_str())) {
    find_choices_ui(form);
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

void input_label_ui(const InputRow& row, Colour muted, Colour accent) {
  Piece name{row.name, {FontFamily::Monospace, kMonoSize, accent}, false};
  Piece meaning{row.label + (row.required ? "" : " (optional)"), small(muted)};
  meaning.gap_before = 8.0f;
  flow({std::move(name), std::move(meaning)}, wrap_width());
}

// A choice box's list: "— default —" for an optional row, then the options.
void choice_popup_ui(InputRow& row, const std::vector<std::string>& options) {
  // Only optional rows can go back to the default, which is stored as an empty value. The entry is
  // shown selected while the value is empty.
  if (!row.required && ImGui::Selectable(std::string(kDefault).c_str(), row.value.empty())) row.value.clear();
  for (const std::string& option : options) {
    const bool is_value = row.value == option;
    if (ImGui::Selectable(option.c_str(), is_value) && !is_value) row.value = option;
  }
}

void choice_box_ui(InputRow& row, std::size_t index, float width) {
  std::vector<std::string> options;
  // Boolean rows always offer "true" and "false" and ignore row.choices.
  if (row.input_type == "boolean") options = {"true", "false"};
  else options = row.choices;
  const std::string selected =
      !row.value.empty() ? row.value : std::string(row.required ? kChoose : kDefault);
  ImGui::SetNextItemWidth(width);
  // Both the index and the name are pushed, so two rows with the same name still get distinct
  // widget ids.
  ImGui::PushID(static_cast<int>(index));
  ImGui::PushID(row.name.c_str());
  if (ImGui::BeginCombo("##choice", selected.c_str())) {
    choice_popup_ui(row, options);
    ImGui::EndCombo();
  }
  ImGui::PopID();
  ImGui::PopID();
}

void input_field_ui(InputRow& row, std::size_t index, float column_width,
                    const std::optional<std::string>& input_to_focus, bool& compute_requested) {
  const bool unit_field = has_unit_field(row);
  // The value field takes the column minus the unit field and an 8-pixel gap, at least 60. For
  // example, a 330 column gives 226 with a unit field and 322 without.
  const float value_width = std::max(column_width - (unit_field ? kUnitWidth : 0.0f) - 8.0f, 60.0f);
  if (row.input_type == "boolean" || row.input_type == "choice") {
    choice_box_ui(row, index, value_width);
  } else {
    const char* hint = row.input_type == "vector"   ? "e.g. 1, 2, 3"
                       : row.input_type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                       : row.required               ? ""
                                                    : "leave empty for the default";
    // Only text fields take the focus request; a row shown as a choice box is never focused this
    // way.
    if (input_to_focus == row.name) ImGui::SetKeyboardFocusHere();
    ImGui::PushID(static_cast<int>(index));
    ImGui::PushFont(font(FontFamily::Monospace, kMonoSize));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, field_padding());
    ImGui::SetNextItemWidth(value_width);
    ImGui::InputTextWithHint("##value", hint, &row.value);
    // The compute request is raised when the field loses focus on a frame where enter_pressed
    // reports true, so the edited value is already stored in row.value.
    if (ImGui::IsItemDeactivated() && enter_pressed()) compute_requested = true;
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::PopID();
  }
  if (!unit_field) return;
  ImGui::SameLine(0.0f, 8.0f);
  ImGui::PushID(static_cast<int>(index));
  ImGui::PushFont(font(FontFamily::Monospace, kMonoSize));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, field_padding());
  ImGui::SetNextItemWidth(kUnitWidth - 12.0f);
  ImGui::InputText("##unit", &row.unit);
  if (ImGui::IsItemDeactivated() && enter_pressed()) compute_requested = true;
  ImGui::PopStyleVar();
  ImGui::PopFont();
  ImGui::PopID();
  // The last item here is the unit field, so the tooltip belongs to it and names the row's kind
  // unit as an example.
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Unit (any unit of the same kind, e.g. %s)", row.kind_unit.c_str());
}

void form_buttons_ui(bool busy, bool& compute_requested, bool& reset_requested, Colour muted) {
  constexpr float kHeight = 30.0f;
  ImGui::PushFont(font(FontFamily::Bold, kBodySize));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0xff, 0xff, 0xff, 0xff));
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0xe0, 0x30, 0x6f, 0xff));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(0xea, 0x4a, 0x83, 0xff));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(0xc8, 0x28, 0x61, 0xff));
  // Only Compute is disabled while busy; Reset stays usable.
  ImGui::BeginDisabled(busy);
  const float compute_w = std::max(110.0f, ImGui::CalcTextSize("Compute").x + 20.0f);
  if (ImGui::Button("Compute", ImVec2(compute_w, kHeight))) compute_requested = true;
  ImGui::EndDisabled();
  ImGui::PopStyleColor(4);
  ImGui::PopFont();
  // After PopFont the last item is still the Compute button, and AllowWhenDisabled keeps its
  // tooltip while it is disabled.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Enter");

  ImGui::SameLine();
  const float reset_w = std::max(80.0f, ImGui::CalcTextSize("Reset").x + 20.0f);
  if (ImGui::Button("Reset", ImVec2(reset_w, kHeight))) reset_requested = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the worked example");

  // Both buttons share one row, so the Reset button's top serves as the row's top. The spinner is
  // centred 2 pixels below it ((30 − 26) / 2) and the note 9 pixels below ((30 − 12) / 2).
  const float top = ImGui::GetItemRectMin().y;
  if (busy) {
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top + (kHeight - 26.0f) / 2.0f));
    spinner(26.0f, muted);
  }
  ImGui::SameLine();
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top + (kHeight - kSmallSize) / 2.0f));
  label_line("Runs on this computer, offline.", small(muted));
}

// One group of shown rows (indexes into the form's rows), the k-th in the k-th of n columns.
void input_rows_ui(CapabilityForm& form, std::span<const std::size_t> group, int n, float available,
                   Colour muted, Colour accent, const std::optional<std::string>& input_to_focus,
                   bool& compute_requested) {
  ColumnRow row(n, available);
  for (std::size_t k = 0; k < group.size(); ++k) {
    const std::size_t index = group[k];
    // Column k takes the k-th row of the group. The row's index in form.rows, not k, goes to the
    // field, so its widget ids stay the same when the layout changes.
    row.column(static_cast<int>(k));
    input_label_ui(form.rows[index], muted, accent);
    input_field_ui(form.rows[index], index, row.column_width(), input_to_focus, compute_requested);
  }
  row.finish();
}

}  // namespace

void input_form_ui(CapabilityForm& form, bool busy, Colour muted, Colour accent,
                   const std::optional<std::string>& input_to_focus, bool& compute_requested,
                   bool& reset_requested) {
  label("Compute", bold(17.0f));
  label(form.target_choosable
            ? "Choose the quantity to find, fill in the others (any unit of the right kind), then "
              "press Compute."
            : "Fill in the inputs (prefilled with a worked example), then press Compute.",
        small(muted));
  space(6.0f);
  if (form.target_choosable) {
    find_row_ui(form);
    space(4.0f);
  }
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < form.rows.size(); ++i)
    if (!(form.target && form.rows[i].name == *form.target)) shown.push_back(i);

  const float available = ImGui::GetContentRegionAvail().x;
  const int n = column_count(available, 330.0f);
  // Shown rows go n to a line in their order, so 5 rows in 2 columns make lines of 2, 2 and 1,
  // with the last line's second column empty.
  for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(n)) {
    const std::size_t size = std::min(static_cast<std::size_t>(n), shown.size() - start);
    input_rows_ui(form, std::span<const std::size_t>(shown).subspan(start, size), n, available, muted, accent,
                  input_to_focus, compute_requested);
    space(4.0f);
  }
  space(6.0f);
  form_buttons_ui(busy, compute_requested, reset_requested, muted);
}

}  // namespace kestov
