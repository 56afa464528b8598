// The page column: the question notice, the capability page with its header, reading card,
// form, result, explanation and figures, and the requests applied after drawing.
#include <imgui.h>

#include <cfloat>

#include "app/app.h"
#include "app/math_ui.h"
#include "app/ui.h"
#include "app/widgets.h"
#include "data/builtin_models.h"
#include "json/value.h"
#include "math/math_check.h"
#include "text/unicode.h"

namespace kestov {

namespace {

constexpr float kGap = 8.0f;  // between the items of a wrapped row

// Surrounding white space is stripped from the question before it is shown.
std::string question_line(const DesktopApp& app) {
  return "Your question: " + std::string(zu::strip_white_space(app.ask_text));
}

TextStyle italic(Colour colour) {
  TextStyle style{FontFamily::Proportional, kBodySize, colour};
  style.italic = true;
  return style;
}

// Every piece gets the same gap before it; `is_link` marks it as clickable.
Piece item(std::string text, TextStyle style, bool is_link = false) {
  Piece p{std::move(text), style, false, is_link};
  p.gap_before = kGap;
  return p;
}

// The wrapped row of the notice's closest capabilities; the one clicked, if any.
std::optional<CapabilityRef> closest_links_ui(const std::vector<SearchHit>& closest, const Palette& palette) {
  // The label is piece 0, so piece k of the row is closest[k − 1].
  std::vector<Piece> row{item("Closest capabilities:", small(palette.muted_text))};
  for (const SearchHit& hit : closest)
    row.push_back(item(hit.title + " (" + hit.model_display + ")", small(palette.accent), true));
  const int clicked = flow(row, wrap_width());
  // Any value not above 0, including a click on the label, means no capability was chosen.
  if (clicked <= 0) return std::nullopt;
  const SearchHit& hit = closest[static_cast<std::size_t>(clicked - 1)];
  return CapabilityRef{hit.model_id, hit.key};
}

// The notice card's content; the closest capability chosen, if any.
std::optional<CapabilityRef> notice_card_ui(const AskNotice& notice, const DesktopApp& app,
                                            const Palette& palette) {
  label("Not read", bold());
  label(question_line(app), italic(palette.muted_text));
  label(notice.message, {FontFamily::Proportional, kBodySize, palette.error});
  // Without closest capabilities the links row is not drawn at all.
  if (notice.closest.empty()) return std::nullopt;
  return closest_links_ui(notice.closest, palette);
}

// "Read as:" and the page's title, marked as the user's choice when it is not the reading's own.
void read_as_row_ui(const std::string& title, bool primary, const Palette& palette) {
  std::vector<Piece> read_as{item("Read as:", bold()), item(title, bold(kBodySize, palette.accent))};
  // The "(your choice)" mark is added only when the open capability is not the reading's own hit.
  if (!primary) read_as.push_back(item("(your choice)", small(palette.muted_text)));
  flow(read_as, wrap_width());
}

// The reading's hit and then its alternatives from position `at` on, leaving out the open
// capability; the next one with `at` moved past it, or null when none is left.
const SearchHit* next_other_reading(const QuestionReading& reading, std::string_view model_id,
                                    std::string_view capability_id, std::size_t& at) {
  // `at` 0 means the reading's hit and `at` k means alternatives[k − 1]; with 2 alternatives it
  // steps through 0, 1 and 2 and stops at 3.
  while (at <= reading.alternatives.size()) {
    const SearchHit& hit = at == 0 ? reading.hit : reading.alternatives[at - 1];
    // `at` moves on before the test, so the next call resumes after the reading just returned.
    ++at;
    if (!(hit.model_id == model_id && hit.key == capability_id)) return &hit;
  }
  return nullptr;
}

// "Or read as:" and a link per other reading; the one clicked, if any.
std::optional<CapabilityRef> other_readings_row_ui(const std::vector<const SearchHit*>& others,
                                                   std::string_view model_id, const Palette& palette) {
  std::vector<Piece> row{item("Or read as:", small(palette.muted_text))};
  for (const SearchHit* hit : others) {
    // The model's display name is added only for readings from a model other than the open one.
    std::string text = hit->model_id == model_id ? hit->title : hit->title + " (" + hit->model_display + ")";
    row.push_back(item(std::move(text), small(palette.accent), true));
  }
  const int clicked = flow(row, wrap_width());
  if (clicked <= 0) return std::nullopt;
  const SearchHit* hit = others[static_cast<std::size_t>(clicked - 1)];
  return CapabilityRef{hit->model_id, hit->key};
}

// The reading card's content; the other reading chosen, if any.
std::optional<CapabilityRef> reading_card_ui(const QuestionReading& reading, bool primary,
                                             const CapabilityPage& page, const DesktopApp& app,
                                             const Palette& palette) {
  read_as_row_ui(page.title, primary, palette);
  label(question_line(app), italic(palette.muted_text));
  // The reading's message is shown only on the reading's own capability, and only when it found no
  // answer.
  if (primary && !reading.has_answer && !reading.message.empty())
    label(reading.message, {FontFamily::Proportional, kBodySize, palette.error});
  // The values read are joined into one line, e.g. "n = 12, level = 0.05 s" from two inputs, the
  // second with a unit.
  if (primary && !reading.inputs_read.empty()) {
    std::string values;
    for (const ReadInput& in : reading.inputs_read) {
      if (!values.empty()) values += ", ";
      values += in.name + " = " + in.value;
      if (!in.unit.empty()) values += " " + in.unit;
    }
    label("Read from the question: " + values + ".", {FontFamily::Proportional, kBodySize, palette.muted_text});
  }

  const std::string_view model_id = page.model->id;
  std::vector<const SearchHit*> others;
  std::size_t at = 0;
  // Collects every reading except the open capability's, keeping their order.
  while (const SearchHit* other = next_other_reading(reading, model_id, page.capability_id, at))
    others.push_back(other);
  if (others.empty()) return std::nullopt;
  return other_readings_row_ui(others, model_id, palette);
}

void capability_header_ui(const CapabilityPage& page, const Palette& palette) {
  const IndexModel* entry = catalog_entry(page.model->id);
  // Without a catalog entry the raw model id is shown instead of a display name.
  const std::string display = entry ? entry->display : std::string(page.model->id);
  label(display + " · " + page.topic, bold(11.5f, palette.muted_text));
  label(page.title, bold(24.0f));
  const CapData* cap = page.cap_data;
  if (!cap) return;
  // The formula box is drawn when there are plain runs, a tree, or both.
  if (!cap->eq.empty() || cap->math) {
    space(4.0f);
    begin_box("##formula", inset_style(palette));
    capability_formula_widget(*cap, palette.body_text);
    end_box();
  }
  if (!cap->purpose.empty()) {
    space(4.0f);
    label(cap->purpose);
  }
  if (!cap->conditions.empty()) {
    space(4.0f);
    section_label(palette.muted_text, "Holds when");
    for (std::size_t i = 0; i < cap->conditions.size(); ++i) {
      // The condition's tree when the record has a usable one at the same position.
      const zu::JsonValue* tree = nullptr;
      // A condition uses its tree only when cond_math has an entry at the same index that is
      // present, not null and passes check_math_tree.
      if (i < cap->cond_math.size() && cap->cond_math[i] && !cap->cond_math[i]->is_null() &&
          !check_math_tree(*cap->cond_math[i]))
        tree = &*cap->cond_math[i];
      // Each condition gets its own id scope, so widgets of identical conditions do not clash.
      ImGui::PushID(static_cast<int>(i));
      condition_formula_widget(palette.body_text, palette.accent, tree, cap->conditions[i]);
      ImGui::PopID();
    }
  }
}

bool matches(const SearchHit& hit, std::string_view model_id, std::string_view capability_id) {
  return hit.model_id == model_id && hit.key == capability_id;
}

void capability_page_ui(float width, DesktopApp& app, const Palette& palette, GuiContext& gui) {
  CapabilityPage& page = *capability_page(app);
  PageRequests requests;
  // Drawing works from its own copy of the reading rather than from app.reading itself.
  const std::optional<QuestionReading> reading =
      app.reading ? std::optional(clone_question_reading(*app.reading)) : std::nullopt;
  // The focus request is taken and cleared at once, so it is acted on in one frame only.
  const std::optional<std::string> input_to_focus = std::exchange(app.input_to_focus, std::nullopt);
  const std::string_view model_id = page.model->id;

  // The reading card is shown only when the reading was made for this capability and the
  // capability is the reading's hit or one of its alternatives.
  if (reading && app.reading_capability == CapabilityRef{model_id, page.capability_id}) {
    const bool primary = matches(reading->hit, model_id, page.capability_id);
    bool listed = primary;
    for (const SearchHit& alt : reading->alternatives)
      listed = listed || matches(alt, model_id, page.capability_id);
    if (listed) {
      begin_box("##reading", card_style(palette), width);
      requests.chosen_reading = reading_card_ui(*reading, primary, page, app, palette);
      end_box();
      space(10.0f);
    }
  }

  begin_box("##header", card_style(palette), width);
  capability_header_ui(page, palette);
  end_box();
  space(10.0f);

  begin_box("##form", card_style(palette), width);
  // The form sets requests.compute and requests.reset; they are acted on only after the whole page
  // is drawn.
  input_form_ui(page.form, page.busy, palette.muted_text, palette.accent, input_to_focus,
                requests.compute, requests.reset);
  end_box();
  space(10.0f);

  if (page.result) {
    begin_box("##result", card_style(palette), width);
    result_panel(*page.result, palette);
    end_box();
    space(10.0f);
    // The explanation card needs both a solved result and an explanation.
    if (page.result->solved && page.result->explanation) {
      begin_box("##explanation", card_style(palette), width);
      explanation_card_ui(*page.result->explanation);
      end_box();
      space(10.0f);
    }
  }
  figures_section_ui(page, width, palette);
  // Requests are applied after every box is drawn, so opening another capability or recomputing
  // cannot change the page halfway through this frame.
  apply_page_requests(app, gui, requests);
}

}  // namespace

void apply_page_requests(DesktopApp& app, GuiContext& gui, const PageRequests& requests) {
  // A reset puts every row back to its example value and unit and restores the example target.
  if (CapabilityPage* page = capability_page(app); page && requests.reset) {
    for (InputRow& row : page->form.rows) {
      row.value = row.example_value;
      row.unit = row.example_unit;
    }
    page->form.target = page->form.example_target;
  }
  // A reset also starts a computation, so the examples are computed at once.
  if (requests.compute || requests.reset) start_computation(app, gui);
  if (requests.chosen_reading)
    apply_reading(app, gui, requests.chosen_reading->model_id, requests.chosen_reading->capability_id);
}

void page_content_ui(float width, DesktopApp& app, const Palette& palette, GuiContext& gui) {
  if (app.notice) {
    // The card is drawn from its own copy of the notice.
    const AskNotice notice = *app.notice;
    begin_box("##notice", card_style(palette), width);
    const std::optional<CapabilityRef> chosen_closest = notice_card_ui(notice, app, palette);
    end_box();
    space(10.0f);
    if (chosen_closest) {
      // The notice is cleared before the chosen capability is opened, so it does not show over the
      // new page.
      app.notice.reset();
      open_capability(app, gui, chosen_closest->model_id, chosen_closest->capability_id, true);
    }
  }
  // The home page shows the overview of the time-series model.
  if (std::holds_alternative<HomePage>(app.page)) {
    model_overview_ui(app, width, gui, palette, kTimeSeriesModelId);
  } else if (const ModelPage* model = std::get_if<ModelPage>(&app.page)) {
    model_overview_ui(app, width, gui, palette, model->model_id);
  } else {
    capability_page_ui(width, app, palette, gui);
  }
  // Ends the column with 24 points of space after the last box.
  end_space(24.0f);
}

}  // namespace kestov
