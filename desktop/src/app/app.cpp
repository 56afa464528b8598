// The window application's actions: creation, opening capabilities, computing, reading
// questions, applying job messages and switching the theme.
#include "app/app.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>

#include "app/fonts.h"
#include "app/theme.h"
#include "ask/search.h"
#include "compute/stack_thread.h"
#include "data/builtin_models.h"
#include "lib/registration.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace kestov {

namespace {

// Builds the fallback page title when the capability has no record, so an id like "moving_average"
// is shown as "moving average".
std::string blanks_for_underscores(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// Formats `value` with exactly `decimals` digits after the point, rounding, so fixed(0.4321, 2)
// gives "0.43". It falls back to "0" when the text does not fit the 64-byte buffer.
std::string fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// Only the three job starters are set here. Compute and rerender jobs go to their start functions,
// and the warm-up runs warm_up_engine on a detached thread.
GuiContext default_gui_context() {
  GuiContext gui;
  gui.start_compute = [](ComputeJob job) { start_compute_job(std::move(job)); };
  gui.start_rerender = [](RerenderJob job) { start_rerender_job(std::move(job)); };
  gui.start_warm_up = [] { start_detached_thread(warm_up_engine); };
  return gui;
}

// Releases this texture before taking the other's, and leaves the other with no api and id 0. The
// later release of the other is then a no-op and cannot destroy the texture now owned here. The
// self-check keeps a self-move from destroying its own texture.
Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    release();
    api_ = std::exchange(other.api_, nullptr);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

// Destroys only when both an api and a non-zero id are held. Clearing them afterwards makes a
// second release, or a release after a move, do nothing.
void Texture::release() {
  if (api_ && id_ != 0) api_->destroy(id_);
  api_ = nullptr;
  id_ = 0;
}

// Only the first occurrence of each name counts, and the next argument is taken even if it is
// itself an option. For example, {"--open", "--ask", "x"} yields open "--ask" and ask "x", while
// {"--theme"} alone yields no theme.
StartOptions start_options(const std::vector<std::string_view>& args) {
  auto value_of = [&](std::string_view name) -> std::optional<std::string> {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] != name) continue;
      if (i + 1 < args.size()) return std::string(args[i + 1]);
      return std::nullopt;  // a later repetition is never looked at
    }
    return std::nullopt;
  };
  return StartOptions{value_of("--open"), value_of("--theme"), value_of("--ask")};
}

void warm_up_engine() {
  const zu::ModelPack& pack = ts::time_series_model();
  (void)zu::engine_search(pack, "energy", 1);
}

// Only "dark" or "light" override the darkness of the current style; any other --theme value keeps
// it. app.dark must match the applied theme, because switch_theme flips from it and figures are
// drawn for it.
DesktopApp create_app(GuiContext& gui, StartOptions options) {
  install_fonts();
  bool dark = style_is_dark();
  if (options.theme == "dark") dark = true;
  if (options.theme == "light") dark = false;
  apply_theme(dark);

  DesktopApp app(make_job_channel());
  app.dark = dark;
  if (gui.start_warm_up) gui.start_warm_up();

  // --ask is checked first, so when both options are given, --open is ignored.
  if (options.ask) {
    app.ask_text = *options.ask;
    submit_question(app, gui);
  } else if (options.open) {
    const std::string_view open = *options.open;
    // Splits "MODEL/REST" at the first slash, so "M/a/b" gives model "M" and rest "a/b". Without a
    // slash, substr(0, npos) keeps the whole text and rest is empty, which opens the model page
    // instead of a capability. Any other model id is ignored.
    const std::size_t slash = open.find('/');
    const std::string_view model = open.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : open.substr(slash + 1);
    if (model == kTimeSeriesModelId) {
      if (rest.empty()) app.page = ModelPage{kTimeSeriesModelId};
      else open_capability(app, gui, kTimeSeriesModelId, rest, true);
    }
  }
  return app;
}

void open_capability(DesktopApp& app, GuiContext& gui, std::string_view model_id,
                     std::string_view capability_id, bool compute) {
  // Returns before touching the app, so on an unknown model or capability the current page,
  // counter and reading state stay as they were.
  if (model_id != kTimeSeriesModelId) return;
  std::optional<CapabilityForm> form = build_input_form(capability_id);
  if (!form) return;

  CapabilityPage page;
  page.capability_id = std::string(capability_id);
  const ModelRecord* record = model_record_of(model_id);
  page.cap_data = record ? find_cap(*record, capability_id) : nullptr;
  // Prefers the record's display name and falls back to the id with underscores turned into
  // blanks.
  page.title = page.cap_data ? page.cap_data->name : blanks_for_underscores(capability_id);
  if (const std::optional<CatalogPlace> place = catalog_place(model_id, capability_id))
    page.topic = place->topic->name;
  page.form = std::move(*form);
  page.model = find_builtin_model(kTimeSeriesModelId)->model;
  page.figures_dark = app.dark;
  // Replaces the whole page, so any result and figures of the previous page go with it.
  app.page = std::move(page);

  app.opened_capability = CapabilityRef{kTimeSeriesModelId, std::string(capability_id)};
  // Cleared here because apply_reading sets it again after this call for a page opened from a
  // reading.
  app.reading_capability.reset();
  app.scroll_to_top = true;
  if (compute) {
    start_computation(app, gui);
  } else {
    // A job started for the page just replaced must not report into this one.
    ++app.request_counter;
  }
}

// Stamps the job with a freshly bumped counter. drain_job_messages accepts only a result carrying
// the latest counter, so an earlier job still running is ignored when it finishes. busy is cleared
// only by that accepted Computed message.
void start_computation(DesktopApp& app, GuiContext& gui) {
  CapabilityPage* page = capability_page(app);
  if (!page) return;
  ++app.request_counter;
  page->busy = true;
  ComputeJob job;
  job.sender = app.job_sender;
  job.form = page->form;
  job.model = page->model;
  job.repaint = gui.repaint;
  job.request_counter = app.request_counter;
  job.dark = app.dark;
  if (gui.start_compute) gui.start_compute(std::move(job));
}

void submit_question(DesktopApp& app, GuiContext& gui) {
  // A blank box does nothing and keeps the previous notice or reading. A notice clears the reading
  // without changing the page. A reading clears the notice and opens its best hit.
  const std::string_view question = zu::strip_white_space(app.ask_text);
  if (question.empty()) return;
  QuestionOutcome outcome = read_question(question);
  if (AskNotice* notice = std::get_if<AskNotice>(&outcome)) {
    app.reading.reset();
    app.notice = std::move(*notice);
    return;
  }
  app.notice.reset();
  app.reading = std::move(std::get<QuestionReading>(outcome));
  const std::string_view model_id = app.reading->hit.model_id;
  const std::string key = app.reading->hit.key;
  apply_reading(app, gui, model_id, key);
}

void apply_reading(DesktopApp& app, GuiContext& gui, std::string_view model_id,
                   std::string_view capability_id) {
  // Without a current reading, this is a plain open-and-compute with the worked example.
  if (!app.reading) {
    open_capability(app, gui, model_id, capability_id, true);
    return;
  }
  // `own` is true when the capability opened is the reading's own hit, and false when it is an
  // alternative the user picked. The page is opened without computing so the read values can be
  // put in first.
  const QuestionReading reading = clone_question_reading(*app.reading);
  const bool own = reading.hit.model_id == model_id && reading.hit.key == capability_id;
  open_capability(app, gui, model_id, capability_id, false);
  if (model_id == kTimeSeriesModelId)
    app.reading_capability = CapabilityRef{kTimeSeriesModelId, std::string(capability_id)};
  CapabilityPage* page = capability_page(app);
  // Stops when open_capability left another page in place, for example when the capability's form
  // could not be built.
  if (!page || page->capability_id != capability_id || model_id != kTimeSeriesModelId) return;

  CapabilityForm& form = page->form;
  // The read target is taken only when the form lets the target be chosen and one of its rows has
  // that name; otherwise the form's own target stays.
  if (form.target_choosable && reading.target) {
    for (const InputRow& row : form.rows)
      if (row.name == *reading.target) form.target = reading.target;
  }
  const std::optional<std::string> target = form.target;
  auto read_value = [&](const std::string& name) -> const ReadInput* {
    for (const ReadInput& in : reading.inputs_read)
      if (in.name == name) return &in;
    return nullptr;
  };
  bool any_matched = false;
  for (const InputRow& row : form.rows)
    any_matched = any_matched || (row.name != target && read_value(row.name));
  // For an alternative capability that none of the read values fit, the worked example is kept and
  // computed as is.
  if (!form.rows.empty() && !any_matched && !own) {
    start_computation(app, gui);
    return;
  }

  // Otherwise every non-target row takes its read value or is emptied, so no worked-example value
  // is mixed with the question's values. A read unit is copied only into rows that show a unit
  // field.
  for (InputRow& row : form.rows) {
    if (row.name == target) continue;
    if (const ReadInput* in = read_value(row.name)) {
      row.value = in->value;
      if (!row.kind_unit.empty() && row.kind_unit != "1") row.unit = in->unit;
    } else {
      row.value.clear();
    }
  }
  // Finds the first required non-target row left blank, in row order.
  std::optional<std::string> missing;
  for (const InputRow& row : form.rows) {
    if (row.required && row.name != target && zu::strip_white_space(row.value).empty()) {
      missing = row.name;
      break;
    }
  }

  // Own hit with an answer: compute. Own hit without an answer: focus the reading's first need,
  // else the missing row. Alternative: compute unless a required row is blank, then focus it. For
  // example, an alternative with row a read and required row b unread clears b and focuses it
  // without computing.
  if (own) {
    if (reading.has_answer) start_computation(app, gui);
    else app.input_to_focus = !reading.needs.empty() ? std::optional(reading.needs.front()) : missing;
  } else if (!missing) {
    start_computation(app, gui);
  } else {
    app.input_to_focus = missing;
  }
}

// A texture is made only when an image exists, a texture interface is set, both sizes are positive
// and there are 4 bytes per pixel. For example, 200×100 needs 80000 bytes. Otherwise, or when
// create returns id 0, the slot keeps the view without a texture. Slots stay in figure order.
std::vector<FigureSlot> figures_to_textures(GuiContext& gui, std::vector<FigureView> figures) {
  std::vector<FigureSlot> slots;
  slots.reserve(figures.size());
  for (FigureView& view : figures) {
    FigureSlot slot;
    const FigureImage* image = view.image.get();
    if (image && gui.textures && image->width > 0 && image->height > 0 &&
        image->pixels.size() == std::size_t{image->width} * image->height * 4) {
      const std::uintptr_t id =
          gui.textures->create("fig-" + view.slug, image->width, image->height, image->pixels);
      if (id != 0) slot.texture.emplace(gui.textures, id, image->width, image->height);
    }
    slot.view = std::move(view);
    slots.push_back(std::move(slot));
  }
  return slots;
}

// Each message is dropped unless a capability page is open and its counter equals the current one.
// Opening or recomputing a page therefore discards everything still in flight.
void drain_job_messages(DesktopApp& app, GuiContext& gui) {
  for (JobMessage& message : app.job_receiver.drain()) {
    CapabilityPage* page = capability_page(app);
    if (!page) continue;
    if (auto* computed = std::get_if<JobMessage::Computed>(&message.body)) {
      if (computed->request_counter != app.request_counter) continue;
      page->busy = false;
      page->result = std::move(computed->view);
      page->figures = figures_to_textures(gui, std::move(computed->figures));
      page->figures_dark = computed->dark;
    } else {
      auto& rerendered = std::get<JobMessage::FiguresRerendered>(message.body);
      if (rerendered.request_counter != app.request_counter) continue;
      page->figures = figures_to_textures(gui, std::move(rerendered.figures));
      page->figures_dark = rerendered.dark;
    }
  }
}

// The theme changes at once. A rerender is sent only when the page has figures drawn for the other
// theme. It carries the current counter without bumping it, so a later open or compute discards
// it.
void switch_theme(DesktopApp& app, GuiContext& gui) {
  app.dark = !app.dark;
  apply_theme(app.dark);
  CapabilityPage* page = capability_page(app);
  if (!page || page->figures.empty() || page->figures_dark == app.dark) return;
  RerenderJob job;
  job.sender = app.job_sender;
  for (const FigureSlot& slot : page->figures) job.figures.push_back(slot.view);
  job.repaint = gui.repaint;
  job.request_counter = app.request_counter;
  job.dark = app.dark;
  if (gui.start_rerender) gui.start_rerender(std::move(job));
}

// The column is the available width less 14, capped at 1180, and centred. For example, 1400 gives
// width 1180 and margin 110, while 800 gives width 786 and margin 7.
ColumnGeometry page_column_geometry(float available) {
  const float width = std::min(available - 14.0f, 1180.0f);
  return {width, std::max((available - width) / 2.0f, 0.0f)};
}

// A comma goes before digit i when the digits from i on are a multiple of three. For 1234567 (7
// digits), that is before i=1 (6 left) and i=4 (3 left), giving "1,234,567". Zero gives "0".
std::string group_thousands(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Codes match exactly and case-sensitively. Any other code, including an empty one, reads "Not
// computed".
std::string_view outcome_title(std::string_view outcome) {
  struct Row {
    std::string_view code, title;
  };
  static constexpr Row kTitles[] = {
      {"SOLVED", "Answer"},
      {"AMBIGUOUS", "More than one reading"},
      {"NO_SOLUTION", "No admissible answer"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
  };
  for (const Row& row : kTitles)
    if (row.code == outcome) return row.title;
  return "Not computed";
}

std::string time_text(double ms) {
  if (ms < 1.0) return fixed(ms, 2) + " ms";
  if (ms < 100.0) return fixed(ms, 1) + " ms";
  return fixed(ms, 0) + " ms";
}

// Walks up to 1500 code points with utf8_decode, counting a zero-length decode as one byte so the
// walk always advances. Text of at most 1500 code points is returned whole. Longer text is cut at
// the end of the 1500th code point, never inside one, and " …" is appended.
std::string display_value(std::string_view text) {
  constexpr std::size_t kMaxChars = 1500;
  std::size_t at = 0;
  for (std::size_t n = 0; n < kMaxChars; ++n) {
    if (at >= text.size()) return std::string(text);
    const std::size_t step = zu::utf8_decode(text, at).len;
    at += step == 0 ? 1 : step;
  }
  if (at >= text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + " …";
}

void use_shell_key_map() {
  ImGuiIO& io = ImGui::GetIO();
  struct Key {
    ImGuiKey_ key;
    int code;
  };
  static constexpr Key kKeys[] = {
      {ImGuiKey_Tab, 258},       {ImGuiKey_LeftArrow, 263},   {ImGuiKey_RightArrow, 262},
      {ImGuiKey_UpArrow, 265},   {ImGuiKey_DownArrow, 264},   {ImGuiKey_PageUp, 266},
      {ImGuiKey_PageDown, 267},  {ImGuiKey_Home, 268},        {ImGuiKey_End, 269},
      {ImGuiKey_Insert, 260},    {ImGuiKey_Delete, 261},      {ImGuiKey_Backspace, 259},
      {ImGuiKey_Space, 32},      {ImGuiKey_Enter, 257},       {ImGuiKey_Escape, 256},
      {ImGuiKey_KeyPadEnter, 335}, {ImGuiKey_A, 65},          {ImGuiKey_C, 67},
      {ImGuiKey_V, 86},          {ImGuiKey_X, 88},            {ImGuiKey_Y, 89},
      {ImGuiKey_Z, 90},
  };
  // Each named key's slot in io.KeyMap is indexed by the toolkit's key value and holds the shell's
  // code for it.
  for (const Key& k : kKeys) io.KeyMap[k.key] = k.code;
}

}  // namespace kestov
