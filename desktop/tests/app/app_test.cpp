// The window's state and frame logic, run in a toolkit context without a window: start options,
// creation, opening capabilities, job messages matched by request counter, keyboard shortcuts,
// the search box, the theme switch and applying a question reading.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <memory>

#include "app/app.h"
#include "app/system_theme.h"
#include "headless.h"

namespace {

using kestov::CapabilityPage;
using Computed = kestov::JobMessage::Computed;
using kestov::DesktopApp;
using kestov::FigureView;
using FiguresRerendered = kestov::JobMessage::FiguresRerendered;
using kestov::StartOptions;
using kestov_test::Headless;

FigureView figure(std::string slug, bool with_image) {
  FigureView v;
  v.slug = std::move(slug);
  v.title = "title " + v.slug;
  v.svg = "<svg/>";
  if (with_image) {
    auto image = std::make_shared<kestov::FigureImage>();
    image->width = 4;
    image->height = 2;
    image->pixels.assign(4 * 2 * 4, 255);
    v.image = image;
  }
  return v;
}

Computed computed(std::uint64_t counter, std::string outcome = "SOLVED") {
  Computed m;
  m.view.outcome = outcome;
  m.view.solved = outcome == "SOLVED";
  m.request_counter = counter;
  return m;
}

DesktopApp make_app(Headless& h, StartOptions options = {}) {
  return kestov::create_app(h.gui, std::move(options));
}

TEST(StartOptions, EachOptionTakesTheArgumentAfterItsFirstOccurrence) {
  struct Row {
    std::vector<std::string_view> args;
    std::optional<std::string> open, theme, ask;
  };
  const Row rows[] = {
      {{}, {}, {}, {}},
      {{"--open", "time_series/ar1_forecast", "--theme", "light", "--ask", "q"},
       "time_series/ar1_forecast", "light", "q"},
      {{"--open"}, {}, {}, {}},                                 // last: no value
      {{"--open", "a", "--open", "b"}, "a", {}, {}},            // only the first counts
      {{"--open", "--open", "b"}, "--open", {}, {}},            // a value may be an option name
      {{"--open", "--theme", "dark"}, "--theme", "dark", {}},   // ... and still counts itself
      {{"--theme=dark", "--Theme", "x"}, {}, {}, {}},           // no joined or other-case forms
      {{"--ask", ""}, {}, {}, ""},                              // an empty question is a value
  };
  for (const Row& row : rows) {
    const StartOptions o = kestov::start_options(row.args);
    EXPECT_EQ(o.open, row.open);
    EXPECT_EQ(o.theme, row.theme);
    EXPECT_EQ(o.ask, row.ask);
  }
}

TEST(CreateApp, OpenOptionChoosesThePage) {
  struct Row {
    const char* open;
    const char* page;  // "home", "model" or a capability id
  };
  const Row rows[] = {
      {"time_series/ar1_forecast", "ar1_forecast"},
      {"time_series", "model"},
      {"time_series/", "model"},
      {"time_series/no_such_capability", "home"},
      {"time_series/ar1_forecast/", "home"},  // the rest is used whole
      {"Time_Series/ar1_forecast", "home"},
      {"other_model/ar1_forecast", "home"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.open);
    Headless h;
    DesktopApp app = make_app(h, StartOptions{row.open, {}, {}});
    const std::string page = row.page;
    if (page == "home") {
      EXPECT_TRUE(std::holds_alternative<kestov::HomePage>(app.page));
      EXPECT_TRUE(h.computes.empty());
    } else if (page == "model") {
      ASSERT_TRUE(std::holds_alternative<kestov::ModelPage>(app.page));
      EXPECT_EQ(std::get<kestov::ModelPage>(app.page).model_id, "time_series");
      EXPECT_TRUE(h.computes.empty());
    } else {
      const CapabilityPage* p = kestov::capability_page(app);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->capability_id, page);
      EXPECT_TRUE(p->busy);
      ASSERT_EQ(h.computes.size(), 1u);  // the worked example is computed at once
      EXPECT_EQ(h.computes[0].request_counter, 1u);
      EXPECT_EQ(app.request_counter, 1u);
    }
    h.frames(app, 2);  // and every page draws
  }
}

TEST(CreateApp, QuestionWinsOverOpenAndThemeIsExact) {
  {
    Headless h;
    DesktopApp app = make_app(h, StartOptions{"time_series/ar1_forecast", {}, "   "});
    EXPECT_EQ(app.ask_text, "   ");  // a blank question is read as nothing at all
    EXPECT_TRUE(std::holds_alternative<kestov::HomePage>(app.page));
    EXPECT_TRUE(h.computes.empty());
    EXPECT_FALSE(app.notice.has_value());
  }
  struct Row {
    std::optional<std::string> theme;
    bool dark;
  };
  // The toolkit's own style before the theme is applied is its dark one.
  const Row rows[] = {{"dark", true}, {"light", false}, {"Dark", true}, {"LIGHT", true}, {{}, true}};
  for (const Row& row : rows) {
    Headless h;
    DesktopApp app = make_app(h, StartOptions{{}, row.theme, {}});
    EXPECT_EQ(app.dark, row.dark) << row.theme.value_or("(none)");
  }
}

// Without a deciding --theme the window takes the desktop's preference; with one, the desktop
// is not even asked.
TEST(CreateApp, ThemeFollowsTheDesktopUnlessTheOptionDecides) {
  struct Row {
    std::optional<std::string> theme;
    std::optional<std::uint32_t> desktop;
    bool dark;
    bool asked;
  };
  const Row rows[] = {
      {{}, 2u, false, true},          {{}, 1u, true, true},           {{}, 0u, true, true},
      {{}, std::nullopt, true, true}, {"other", 2u, false, true},     {"dark", 2u, true, false},
      {"light", 1u, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.theme.value_or("(none)") + " " + std::to_string(row.desktop.value_or(99)));
    Headless h;
    bool asked = false;
    kestov::follow_desktop_theme(row.theme, [&] {
      asked = true;
      return row.desktop;
    });
    DesktopApp app = make_app(h, StartOptions{{}, row.theme, {}});
    EXPECT_EQ(app.dark, row.dark);
    EXPECT_EQ(asked, row.asked);
  }
}

TEST(OpenCapability, FillsTheFormWithTheWorkedExample) {
  Headless h;
  DesktopApp app = make_app(h);
  app.reading_capability = kestov::CapabilityRef{"time_series", "x"};
  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", false);
  const CapabilityPage* page = kestov::capability_page(app);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title, "AR(1) forecast towards the mean");
  EXPECT_EQ(page->topic, "ARIMA models");
  ASSERT_EQ(page->form.rows.size(), 5u);
  EXPECT_EQ(page->form.rows[0].value, "58");
  EXPECT_EQ(page->form.rows[4].value, "");
  EXPECT_NE(page->cap_data, nullptr);
  EXPECT_FALSE(page->busy);
  EXPECT_FALSE(page->result.has_value());
  EXPECT_TRUE(h.computes.empty());
  EXPECT_EQ(app.opened_capability, (kestov::CapabilityRef{"time_series", "ar1_forecast"}));
  EXPECT_FALSE(app.reading_capability.has_value());
  EXPECT_TRUE(app.scroll_to_top);

  // Other model ids and unknown capabilities change nothing.
  for (auto [model, cap] : {std::pair{"time_series/", "ar1_forecast"}, {"TIME_SERIES", "ar1_forecast"},
                            {"time_series", "nope"}}) {
    kestov::open_capability(app, h.gui, model, cap, true);
    EXPECT_EQ(kestov::capability_page(app)->capability_id, "ar1_forecast");
  }
  EXPECT_TRUE(h.computes.empty());

  // Reopening discards edits and computes the worked example again, with the form copied.
  kestov::capability_page(app)->form.rows[0].value = "1000";
  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", true);
  ASSERT_EQ(h.computes.size(), 1u);
  EXPECT_EQ(kestov::capability_page(app)->form.rows[0].value, "58");
  EXPECT_EQ(h.computes[0].form.rows[0].value, "58");
  EXPECT_EQ(h.computes[0].form.capability_id, "ar1_forecast");
  EXPECT_EQ(h.computes[0].request_counter, app.request_counter);
}

TEST(JobMessages, AppliedOnlyWithTheCurrentCounterOnACapabilityPage) {
  Headless h;
  DesktopApp app = make_app(h);

  // A result that arrives on the Home page is dropped, also for a page opened later.
  app.job_sender.send(kestov::JobMessage{computed(1)});
  h.frame(app);
  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", true);
  const std::uint64_t first = app.request_counter;
  kestov::start_computation(app, h.gui);  // a second computation makes the first one stale
  const std::uint64_t second = app.request_counter;
  EXPECT_GT(second, first);
  app.job_sender.send(kestov::JobMessage{computed(first)});
  h.frame(app);
  CapabilityPage* page = kestov::capability_page(app);
  EXPECT_TRUE(page->busy);
  EXPECT_FALSE(page->result.has_value());

  Computed current = computed(second);
  current.figures = {figure("a", true), figure("b", false), figure("c", true)};
  current.dark = !app.dark;
  app.job_sender.send(kestov::JobMessage{std::move(current)});
  h.frame(app);
  page = kestov::capability_page(app);
  EXPECT_FALSE(page->busy);
  ASSERT_TRUE(page->result.has_value());
  EXPECT_EQ(page->result->outcome, "SOLVED");
  ASSERT_EQ(page->figures.size(), 3u);
  EXPECT_TRUE(page->figures[0].texture.has_value());
  EXPECT_FALSE(page->figures[1].texture.has_value());  // kept in its place without an image
  EXPECT_EQ(page->figures_dark, !app.dark);
  ASSERT_EQ(h.textures.made.size(), 2u);
  EXPECT_EQ(h.textures.made[0].name, "fig-a");
  EXPECT_EQ(h.textures.made[1].name, "fig-c");

  // Re-rendered figures replace the figures only, and only with the current counter.
  app.job_sender.send(kestov::JobMessage{FiguresRerendered{{figure("old", true)}, second - 1, app.dark}});
  app.job_sender.send(kestov::JobMessage{FiguresRerendered{{figure("d", true)}, second, app.dark}});
  h.frame(app);
  page = kestov::capability_page(app);
  ASSERT_EQ(page->figures.size(), 1u);
  EXPECT_EQ(page->figures[0].view.slug, "d");
  EXPECT_EQ(page->figures_dark, app.dark);
  EXPECT_TRUE(page->result.has_value());
  EXPECT_FALSE(page->busy);
  EXPECT_EQ(h.textures.live, 1);  // the replaced figures' textures are freed

  // Leaving the page frees its textures; a late message is dropped.
  app.page = kestov::HomePage{};
  EXPECT_EQ(h.textures.live, 0);
  app.job_sender.send(kestov::JobMessage{computed(second)});
  h.frame(app);
  EXPECT_TRUE(std::holds_alternative<kestov::HomePage>(app.page));
}

TEST(JobMessages, OpeningWithoutComputingMakesRunningJobsStale) {
  Headless h;
  DesktopApp app = make_app(h);
  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", true);
  const std::uint64_t running = app.request_counter;
  kestov::open_capability(app, h.gui, "time_series", "simple_moving_average", false);
  app.job_sender.send(kestov::JobMessage{computed(running)});
  h.frame(app);
  EXPECT_FALSE(kestov::capability_page(app)->result.has_value());
}

TEST(Shortcuts, EnterAndControlEnterCompute) {
  Headless h;
  DesktopApp app = make_app(h);
  h.frame(app);
  h.press(ImGuiKey_Enter, true);  // Ctrl+Enter on the Home page does nothing
  h.frame(app);
  h.press(ImGuiKey_Enter);
  h.frame(app);
  EXPECT_TRUE(h.computes.empty());
  EXPECT_EQ(app.request_counter, 0u);

  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", false);
  h.frames(app, 2);
  h.press(ImGuiKey_Enter);  // nothing focused: Enter computes
  h.frame(app);
  EXPECT_EQ(h.computes.size(), 1u);
  h.press(ImGuiKey_KeyPadEnter, true);
  h.frame(app);
  EXPECT_EQ(h.computes.size(), 2u);

  // With a form field focused, Enter computes once through the field (which loses focus) and
  // Ctrl+Enter once through the shortcut (the field never sees that Enter).
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl+Enter" : "Enter");
    app.input_to_focus = "phi";
    h.frames(app, 3);
    EXPECT_NE(ImGui::GetActiveID(), 0u);
    const std::size_t before = h.computes.size();
    h.press(ImGuiKey_Enter, ctrl);
    h.frame(app);
    EXPECT_EQ(h.computes.size(), before + 1);
    h.frames(app, 2);
    EXPECT_EQ(h.computes.size(), before + 1);
  }
}

TEST(Shortcuts, ControlKFocusesTheSearchBoxAndEnterOpensTheHighlightedHit) {
  Headless h;
  DesktopApp app = make_app(h);
  h.frame(app);
  h.press(kestov::kKeyK, true);
  h.frames(app, 2);
  h.type("moving average");
  h.frame(app);
  EXPECT_EQ(app.query, "moving average");
  EXPECT_EQ(app.search_row, 0u);
  const std::vector<kestov::SearchHit> hits = kestov::search_capabilities(app.query, 60);
  ASSERT_GE(hits.size(), 3u);

  h.press(ImGuiKey_DownArrow);
  h.frame(app);
  h.press(ImGuiKey_DownArrow);
  h.frame(app);
  h.press(ImGuiKey_UpArrow);
  h.frame(app);
  EXPECT_EQ(app.search_row, 1u);
  h.type("s");  // typing moves the highlight back to the first row
  h.frame(app);
  EXPECT_EQ(app.search_row, 0u);
  h.press(ImGuiKey_UpArrow);
  h.frame(app);
  EXPECT_EQ(app.search_row, 0u);
  h.press(ImGuiKey_Backspace);
  h.frame(app);
  h.press(ImGuiKey_DownArrow);
  h.frame(app);

  h.press(ImGuiKey_Enter);
  h.frame(app);
  const CapabilityPage* page = kestov::capability_page(app);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->capability_id, hits[1].key);
  EXPECT_EQ(h.computes.size(), 1u);  // the opening computes; the Enter itself does not again
  h.frames(app, 2);

  // Escape in the focused box empties the query; the topic tree then reveals the capability.
  h.press(kestov::kKeyK, true);
  h.frames(app, 2);
  h.press(ImGuiKey_Escape);
  h.frame(app);
  EXPECT_EQ(app.query, "");
  h.frame(app);
  EXPECT_FALSE(app.opened_capability.has_value());  // taken by the tree
}

TEST(ThemeSwitch, RerendersOnlyFiguresOfTheOtherTheme) {
  Headless h;
  DesktopApp app = make_app(h, StartOptions{{}, "dark", {}});
  kestov::switch_theme(app, h.gui);  // Home page: nothing to re-render
  EXPECT_FALSE(app.dark);
  EXPECT_TRUE(h.rerenders.empty());

  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", true);
  kestov::switch_theme(app, h.gui);  // no figures yet
  EXPECT_TRUE(h.rerenders.empty());
  Computed m = computed(app.request_counter);
  m.figures = {figure("a", true), figure("b", true)};
  m.dark = app.dark;
  app.job_sender.send(kestov::JobMessage{std::move(m)});
  h.frame(app);
  kestov::switch_theme(app, h.gui);
  ASSERT_EQ(h.rerenders.size(), 1u);
  EXPECT_EQ(h.rerenders[0].dark, app.dark);
  EXPECT_EQ(h.rerenders[0].request_counter, app.request_counter);
  ASSERT_EQ(h.rerenders[0].figures.size(), 2u);
  EXPECT_EQ(h.rerenders[0].figures[1].slug, "b");
  // The copies share the images with the page.
  EXPECT_EQ(h.rerenders[0].figures[0].image, kestov::capability_page(app)->figures[0].view.image);
  kestov::switch_theme(app, h.gui);  // back to the theme the figures were drawn for
  EXPECT_EQ(h.rerenders.size(), 1u);
}

}  // namespace
