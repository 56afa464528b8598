// The model overview: a header card and one card per topic with links to its capabilities.
#include <imgui.h>

#include <optional>
#include <string>

#include "app/app.h"
#include "app/ui.h"
#include "app/widgets.h"
#include "data/builtin_models.h"

namespace kestov {

namespace {

// The header card's content: field, name, summary and the count line.
void overview_header_ui(const IndexModel& entry, const Palette& palette) {
  std::size_t total = 0;
  for (const IndexTopic& topic : entry.topics) total += topic.caps.size();
  label(entry.field, bold(11.5f, palette.muted_text));
  label(entry.display, bold(26.0f));
  label(entry.summary, {FontFamily::Proportional, kBodySize, palette.muted_text});
  label(std::to_string(total) + " capabilities in " + std::to_string(entry.topics.size()) +
            " topics \xC2\xB7 version " + entry.version,
        small(palette.accent));
}

// One topic card's content: the topic's name and a link per capability.
void topic_card_ui(const IndexTopic& topic, const Palette& palette, std::optional<std::string>& chosen_capability) {
  label(topic.name, bold(15.0f));
  space(2.0f);
  for (const IndexCapability& cap : topic.caps) {
    ImGui::PushID(cap.id.c_str());
    if (link(cap.title, {FontFamily::Proportional, kBodySize, palette.accent})) chosen_capability = cap.id;
    ImGui::PopID();
  }
}

// One line of topic cards: the k-th topic from `start` in the k-th of n equal columns.
void topic_columns_ui(const IndexModel& entry, std::size_t start, int n, float width, const Palette& palette,
                      std::optional<std::string>& chosen_capability) {
  card_columns(n, width, start, entry.topics.size(), palette,
               [&](std::size_t index) { topic_card_ui(entry.topics[index], palette, chosen_capability); });
}

}  // namespace

void model_overview_ui(DesktopApp& app, float width, GuiContext& gui, const Palette& palette,
                       std::string_view model_id) {
  const IndexModel* entry = catalog_entry(model_id);
  if (!entry) return;
  begin_box("##overview", card_style(palette), width);
  overview_header_ui(*entry, palette);
  end_box();
  space(10.0f);

  std::optional<std::string> chosen_capability;
  const int n = column_count(width, 360.0f);
  for (std::size_t start = 0; start < entry->topics.size(); start += static_cast<std::size_t>(n)) {
    topic_columns_ui(*entry, start, n, width, palette, chosen_capability);
    space(6.0f);
  }
  if (chosen_capability) open_capability(app, gui, model_id, *chosen_capability, true);
}

}  // namespace kestov
