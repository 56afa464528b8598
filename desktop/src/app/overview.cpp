// The model overview: a header card and one card per topic with links to its capabilities.
#include <imgui.h>

#include "app/app.h"
#include "app/ui.h"
#include "app/widgets.h"
#include "data/builtin_models.h"

namespace kestov {

void model_overview_ui(DesktopApp& app, float width, GuiContext& gui, const Palette& palette,
                       std::string_view model_id) {
  const IndexModel* entry = catalog_entry(model_id);
  if (!entry) return;

  std::size_t total = 0;
  for (const IndexTopic& topic : entry->topics) total += topic.caps.size();
  begin_box("##overview", card_style(palette), width);
  label(entry->field, bold(11.5f, palette.muted_text));
  label(entry->display, bold(26.0f));
  label(entry->summary, {FontFamily::Proportional, kBodySize, palette.muted_text});
  label(std::to_string(total) + " capabilities in " + std::to_string(entry->topics.size()) +
            " topics \xC2\xB7 version " + entry->version,
        small(palette.accent));
  end_box();
  space(10.0f);

  std::optional<std::string> chosen;
  const int n = column_count(width, 360.0f);
  const std::size_t count = entry->topics.size();
  for (std::size_t start = 0; start < count; start += static_cast<std::size_t>(n)) {
    ColumnRow row(n, width);
    for (int k = 0; k < n && start + static_cast<std::size_t>(k) < count; ++k) {
      const std::size_t index = start + static_cast<std::size_t>(k);
      const IndexTopic& topic = entry->topics[index];
      row.column(k);
      ImGui::PushID(static_cast<int>(index));
      begin_box("##topic", card_style(palette), row.column_width());
      label(topic.name, bold(15.0f));
      space(2.0f);
      for (const IndexCapability& cap : topic.caps) {
        ImGui::PushID(cap.id.c_str());
        if (link(cap.title, {FontFamily::Proportional, kBodySize, palette.accent})) chosen = cap.id;
        ImGui::PopID();
      }
      end_box();
      ImGui::PopID();
    }
    row.finish();
    space(6.0f);
  }
  if (chosen) open_capability(app, gui, model_id, *chosen, true);
}

}  // namespace kestov
