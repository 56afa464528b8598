// The window's whole state: the application record, its page, the open capability page and the
// colours of the current theme. Owned by the GUI thread; drawing reads it and leaves requests in
// its hand-over fields, which later drawing takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/gui.h"
#include "compute/jobs.h"
#include "compute/run_capability.h"
#include "data/input_form.h"
#include "math/math_box.h"
#include "search/question.h"

namespace kestov {

struct BuiltinModel;
struct CapData;

// An sRGB colour with straight alpha, as the formula painter takes it.
using Colour = Rgba;

// The ten colours of a theme, chosen for each frame from the dark flag.
struct Palette {
  Colour background;  // central panel
  Colour panel;       // top bar and side panel
  Colour card;
  Colour border;
  Colour body_text;
  Colour muted_text;
  Colour accent;
  Colour success;
  Colour error;
  Colour inset;
};

const Palette& palette_for(bool dark);

// A capability of a model: the model id is the catalogue's static text.
struct CapabilityRef {
  std::string_view model_id;
  std::string capability_id;
  friend bool operator==(const CapabilityRef&, const CapabilityRef&) = default;
};

// A figure as the page holds it: its texture (none when the figure has no image or no texture
// could be made) beside its view.
struct FigureSlot {
  std::optional<Texture> texture;
  FigureView view;
};

struct CapabilityPage {
  std::string capability_id;
  std::string title;
  std::string topic;
  CapabilityForm form;
  std::vector<FigureSlot> figures;
  std::optional<ResultView> result;
  const BuiltinModel* model = nullptr;
  const CapData* cap_data = nullptr;
  bool figures_dark = false;  // the theme the figure images were rendered for
  bool busy = false;          // a computation for this page is running
};

struct HomePage {};
struct ModelPage {
  std::string_view model_id;
};

using AppPage = std::variant<HomePage, ModelPage, CapabilityPage>;

struct DesktopApp {
  explicit DesktopApp(JobChannel channel)
      : job_sender(std::move(channel.sender)), job_receiver(std::move(channel.receiver)) {}

  AppPage page = HomePage{};
  JobSender job_sender;
  JobReceiver job_receiver;
  std::string query;
  std::string ask_text;
  std::optional<QuestionReading> reading;
  std::optional<AskNotice> notice;
  std::optional<std::string> input_to_focus;
  std::optional<CapabilityRef> reading_capability;
  std::optional<CapabilityRef> opened_capability;
  std::size_t search_row = 0;
  std::uint64_t request_counter = 0;
  bool dark = true;
  bool focus_search = false;
  bool about_open = false;
  bool scroll_to_top = false;
};

// The open capability page, or null.
inline CapabilityPage* capability_page(DesktopApp& app) {
  return std::get_if<CapabilityPage>(&app.page);
}

}  // namespace kestov
