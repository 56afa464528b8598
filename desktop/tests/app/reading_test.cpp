// Applying a question reading to the window: which capability opens, how its form is filled,
// and whether it computes or points at the value the question left out.
#include <gtest/gtest.h>

#include "app/app.h"
#include "headless.h"

namespace {

using kestov::DesktopApp;
using kestov::QuestionReading;
using kestov::ReadInput;
using kestov_test::Headless;

QuestionReading reading_of(std::string capability, std::vector<ReadInput> inputs, bool answered,
                           std::vector<std::string> needs = {}) {
  QuestionReading r;
  r.hit = kestov::make_search_hit("time_series", capability, "", "", 0.5f);
  r.inputs_read = std::move(inputs);
  r.has_answer = answered;
  r.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
  r.needs = std::move(needs);
  r.alternatives = {kestov::make_search_hit("time_series", "simple_moving_average", "", "", 0.0f),
                    kestov::make_search_hit("time_series", "ar_forecast", "", "", 0.0f)};
  return r;
}

std::vector<std::string> values(const DesktopApp& app) {
  std::vector<std::string> out;
  for (const kestov::InputRow& row : std::get<kestov::CapabilityPage>(app.page).form.rows)
    out.push_back(row.value);
  return out;
}

TEST(ApplyReading, AnsweredReadingFillsTheFormAndComputes) {
  Headless h;
  DesktopApp app = kestov::create_app(h.gui, {});
  app.reading = reading_of("ar1_forecast", {{"phi", "0.5", ""}, {"x", "10", "kg"}, {"x", "11", ""}}, true);
  kestov::apply_reading(app, h.gui, "time_series", "ar1_forecast");
  // Rows named by the reading take its first value; every other row is emptied, required or not.
  EXPECT_EQ(values(app), (std::vector<std::string>{"10", "0.5", "", "", ""}));
  EXPECT_EQ(std::get<kestov::CapabilityPage>(app.page).form.rows[0].unit, "1");  // plain numbers keep their unit
  EXPECT_EQ(h.computes.size(), 1u);
  EXPECT_EQ(app.reading_capability, (kestov::CapabilityRef{"time_series", "ar1_forecast"}));
  h.frames(app, 2);  // the page shows the reading card
}

TEST(ApplyReading, UnansweredReadingPointsAtWhatIsMissing) {
  struct Row {
    std::vector<std::string> needs;
    const char* focus;
  };
  const Row rows[] = {{{"mu", "phi"}, "mu"}, {{}, "phi"}};
  for (const Row& row : rows) {
    Headless h;
    DesktopApp app = kestov::create_app(h.gui, {});
    app.reading = reading_of("ar1_forecast", {{"x", "10", ""}}, false, row.needs);
    kestov::apply_reading(app, h.gui, "time_series", "ar1_forecast");
    EXPECT_EQ(values(app), (std::vector<std::string>{"10", "", "", "", ""}));
    EXPECT_TRUE(h.computes.empty());
    EXPECT_EQ(app.input_to_focus, row.focus);
    EXPECT_FALSE(std::get<kestov::CapabilityPage>(app.page).busy);
    h.frames(app, 2);
    EXPECT_FALSE(app.input_to_focus.has_value());  // taken by the page
  }
}

TEST(ApplyReading, AlternativesComputeUnlessAValueIsMissing) {
  Headless h;
  DesktopApp app = kestov::create_app(h.gui, {});
  app.reading = reading_of("ar1_forecast", {{"phi", "0.5", ""}}, true);

  // No input name in common: the worked example is computed unchanged.
  kestov::apply_reading(app, h.gui, "time_series", "simple_moving_average");
  const std::optional<kestov::CapabilityForm> form = kestov::build_input_form("simple_moving_average");
  ASSERT_TRUE(form.has_value());
  std::vector<std::string> example;
  for (const kestov::InputRow& row : form->rows) example.push_back(row.value);
  EXPECT_EQ(values(app), example);
  EXPECT_EQ(h.computes.size(), 1u);

  // A shared name fills the form; a required value the question left out stops the computation.
  kestov::apply_reading(app, h.gui, "time_series", "ar_forecast");
  EXPECT_EQ(h.computes.size(), 1u);
  ASSERT_TRUE(app.input_to_focus.has_value());
  EXPECT_EQ(app.reading_capability, (kestov::CapabilityRef{"time_series", "ar_forecast"}));
  h.frames(app, 2);

  // A capability the pack does not have opens nothing; the reading stays.
  kestov::apply_reading(app, h.gui, "time_series", "no_such_capability");
  EXPECT_EQ(std::get<kestov::CapabilityPage>(app.page).capability_id, "ar_forecast");
  EXPECT_TRUE(app.reading.has_value());
}

TEST(ApplyReading, WithoutAReadingOpensAndComputes) {
  Headless h;
  DesktopApp app = kestov::create_app(h.gui, {});
  kestov::apply_reading(app, h.gui, "time_series", "ar1_forecast");
  EXPECT_EQ(values(app)[0], "58");
  EXPECT_EQ(h.computes.size(), 1u);
  EXPECT_FALSE(app.reading_capability.has_value());
}

}  // namespace

namespace {

TEST(SubmitQuestion, TheReaderOpensFillsAndComputesOrLeavesANotice) {
  Headless h;
  DesktopApp app = kestov::create_app(
      h.gui, {{}, {}, "Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.7 and last value 58."});
  ASSERT_TRUE(app.reading.has_value());
  EXPECT_FALSE(app.notice.has_value());
  const kestov::CapabilityPage* page = kestov::capability_page(app);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->capability_id, "ar1_forecast");
  ASSERT_EQ(h.computes.size(), 1u);
  EXPECT_EQ(h.computes[0].form.rows[3].name, "h");
  EXPECT_EQ(h.computes[0].form.rows[3].value, "3");
  EXPECT_GT(app.reading->hit.score, 0.0f);
  h.frames(app, 3);

  // A question nothing reads leaves a notice, drops the reading and keeps the page and the text.
  app.ask_text = "  zebra quartz violin  ";
  kestov::submit_question(app, h.gui);
  EXPECT_FALSE(app.reading.has_value());
  ASSERT_TRUE(app.notice.has_value());
  EXPECT_LE(app.notice->closest.size(), 6u);
  EXPECT_EQ(app.ask_text, "  zebra quartz violin  ");
  EXPECT_EQ(kestov::capability_page(app)->capability_id, "ar1_forecast");
  h.frames(app, 3);

  // A blank box changes nothing.
  app.ask_text = " \t ";
  kestov::submit_question(app, h.gui);
  EXPECT_TRUE(app.notice.has_value());
  EXPECT_EQ(h.computes.size(), 1u);
}

}  // namespace
