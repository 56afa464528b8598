// Every page and card drawn in a toolkit context without a window: the frames run without a
// toolkit assertion, the page settles to a stable layout, and the requests of the page apply.
#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "app/ui.h"
#include "headless.h"

namespace {

using kestov::DesktopApp;
using kestov_test::Headless;

// Frames until no box changes its height (at most 8); the layout then stays put.
int settle(Headless& h, DesktopApp& app) {
  for (int i = 1; i <= 8; ++i) {
    h.frame(app);
    if (!h.gui.relayout) {
      h.frame(app);
      EXPECT_FALSE(h.gui.relayout);
      return i;
    }
  }
  return 9;
}

kestov::JobMessage::Computed full_result(std::uint64_t counter) {
  kestov::JobMessage::Computed m;
  m.request_counter = counter;
  m.view.outcome = "SOLVED";
  m.view.solved = true;
  m.view.rows = {{"forecast", "the forecast", "55.6", "55.6", ""},
                 {"path", "", std::string(4000, '1'), std::string(4000, '1'), "kg"}};
  m.view.procedure_line = "AR(1) forecast: x + phi";
  m.view.assumptions = {"stationary", "known mean"};
  m.view.explanation = "The forecast moves towards the mean.";
  m.view.elapsed_ms = 0.4321;
  for (int i = 0; i < 3; ++i) {
    kestov::FigureView v;
    v.slug = "f" + std::to_string(i);
    v.title = "Figure " + std::to_string(i);
    v.caption = i == 1 ? "" : "A caption";
    if (i != 2) {
      auto image = std::make_shared<kestov::FigureImage>();
      image->width = 1040;
      image->height = 680;
      image->pixels.assign(std::size_t{1040} * 680 * 4, 128);
      v.image = image;
    }
    m.figures.push_back(std::move(v));
  }
  return m;
}

TEST(Pages, EveryPageDrawsAndSettles) {
  for (bool dark : {true, false}) {
    Headless h;
    DesktopApp app = kestov::create_app(h.gui, {{}, dark ? "dark" : "light", {}});
    EXPECT_LE(settle(h, app), 6);  // Home: the overview

    app.page = kestov::ModelPage{"time_series"};
    EXPECT_LE(settle(h, app), 6);
    app.page = kestov::ModelPage{"no_such_model"};
    EXPECT_LE(settle(h, app), 6);

    app.notice = kestov::AskNotice{"No model reads this question.",
                                   {kestov::make_search_hit("time_series", "ar1_forecast", "", "", 0)}};
    app.about_open = true;
    app.query = "trend";
    EXPECT_LE(settle(h, app), 6);
    app.query = "qqqqqqqq";  // nothing matches
    EXPECT_LE(settle(h, app), 6);

    // Every capability page draws, with its worked example and a full result.
    app.query.clear();
    app.notice.reset();
    for (const char* cap : {"ar1_forecast", "augmented_dickey_fuller_test", "holt_winters_additive",
                            "kalman_filter_constant_velocity"}) {
      SCOPED_TRACE(cap);
      kestov::open_capability(app, h.gui, "time_series", cap, true);
      app.job_sender.send(kestov::JobMessage{full_result(app.request_counter)});
      EXPECT_LE(settle(h, app), 6);
      const kestov::CapabilityPage* page = kestov::capability_page(app);
      ASSERT_TRUE(page->result.has_value());
      EXPECT_EQ(page->figures.size(), 3u);
    }
    kestov::start_computation(app, h.gui);  // busy: the spinner turns
    h.frame(app);
    EXPECT_TRUE(h.gui.animate);
    kestov::JobMessage::Computed stopped{kestov::stopped_computation_view(), "", {},
                                         app.request_counter, app.dark};
    app.job_sender.send(kestov::JobMessage{std::move(stopped)});
    EXPECT_LE(settle(h, app), 6);
    EXPECT_FALSE(h.gui.animate);
  }
}

TEST(Pages, ResetRestoresTheWorkedExampleAndComputes) {
  Headless h;
  DesktopApp app = kestov::create_app(h.gui, {});
  kestov::open_capability(app, h.gui, "time_series", "ar1_forecast", false);
  kestov::CapabilityPage* page = kestov::capability_page(app);
  page->form.rows[0].value = "1";
  page->form.rows[1].unit = "kg";
  page->form.target = "x";  // a relation's target comes back too
  kestov::apply_page_requests(app, h.gui, {false, true, {}});
  page = kestov::capability_page(app);
  EXPECT_EQ(page->form.rows[0].value, "58");
  EXPECT_EQ(page->form.rows[1].unit, "1");
  EXPECT_FALSE(page->form.target.has_value());
  ASSERT_EQ(h.computes.size(), 1u);
  EXPECT_EQ(h.computes[0].form.rows[0].value, "58");

  // Compute alone keeps the edits.
  page->form.rows[0].value = "2";
  kestov::apply_page_requests(app, h.gui, {true, false, {}});
  ASSERT_EQ(h.computes.size(), 2u);
  EXPECT_EQ(h.computes[1].form.rows[0].value, "2");
}

// A reading shown on an alternative it offered: the card lists the reading's own capability
// and the other alternatives, never the open page.
TEST(Pages, ReadingCardOnAnAlternativeDraws) {
  Headless h;
  DesktopApp app = kestov::create_app(h.gui, {});
  kestov::QuestionReading reading;
  reading.hit = kestov::make_search_hit("time_series", "ar1_forecast", "", "", 0.5f);
  for (const char* key : {"ar_forecast", "ar1_forecast", "holt_winters_additive"})
    reading.alternatives.push_back(kestov::make_search_hit("time_series", key, "", "", 0));
  reading.inputs_read = {{"x", "58", ""}};
  app.reading = reading;
  kestov::apply_reading(app, h.gui, "time_series", "ar_forecast");
  ASSERT_EQ(app.reading_capability, (kestov::CapabilityRef{"time_series", "ar_forecast"}));
  EXPECT_LE(settle(h, app), 6);
  kestov::apply_reading(app, h.gui, "time_series", "ar1_forecast");  // the reading's own
  EXPECT_LE(settle(h, app), 6);
}

}  // namespace
