// Figures of Time Series computations, made the way the desktop makes them: the solve entry,
// then the figures entry with the same request text on the same thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solve.h"
#include "engine/solved_cache.h"
#include "figures/figures_json.h"
#include "figures/point_eval.h"
#include "lib/registration.h"
#include "runtime/budget.h"

namespace ts {
namespace {

std::vector<zu::FigureRecord> figures_after_solving(const std::string& request) {
  EXPECT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "SOLVED");
  const std::optional<std::vector<zu::FigureRecord>> figures =
      zu::read_figure_records(zu::figures_json(time_series_model(), request));
  EXPECT_TRUE(figures);
  return figures.value_or(std::vector<zu::FigureRecord>{});
}

TEST(TimeSeriesFigures, Ar1ForecastWorkedExample) {
  const std::vector<zu::FigureRecord> figures = figures_after_solving(
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})");
  ASSERT_EQ(figures.size(), 1u);
  const zu::FigureRecord& f = figures[0];
  EXPECT_EQ(f.slug, "ar1-forecast-live-1");
  EXPECT_EQ(f.title, "The computed mu + phi^h");
  EXPECT_EQ(f.caption,
            "The answer for your inputs: forecast (mu + phi^h (x_n - mu)) = 52.74. "
            "Your inputs: x = 58, phi = 0.7, mu = 50, h = 3.");
  EXPECT_TRUE(f.svg.starts_with(
      "<svg class=\"zup\" viewBox=\"0 0 520 340\" role=\"img\" "
      "aria-labelledby=\"zur-ar1-forecast-1-t\" aria-describedby=\"zur-ar1-forecast-1-d\""));
  EXPECT_NE(f.svg.find("<text class=\"zup-mt\" x=\"96\" y=\"20\">forecast = 52.74</text>"),
            std::string::npos);
  EXPECT_NE(f.svg.find(">52.74</text>"), std::string::npos);  // the value on its bar
}

TEST(TimeSeriesFigures, Ar1ForecastWithItsInterval) {
  const std::vector<zu::FigureRecord> figures = figures_after_solving(
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3","sigma2":"4"},)"
      R"("target":null})");
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "The computed values side by side");
  EXPECT_EQ(figures[0].caption,
            "Every answer of one unit for your inputs: forecast (mu + phi^h (x_n - mu)) = 52.74; "
            "variance (sigma^2 (1 - phi^(2h)) / (1 - phi^2)) = 6.92; "
            "lower (lower 95 % limit) = 47.59; upper (upper 95 % limit) = 57.9. "
            "Your inputs: x = 58, phi = 0.7, mu = 50, h = 3, sigma2 = 4.");
  EXPECT_NE(figures[0].svg.find(">forecast = 52.74;  variance = 6.92</text>"), std::string::npos);
}

TEST(TimeSeriesFigures, InvalidInputsGiveNoFigures) {
  const std::string request =
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"1","mu":"50"},"target":null})";
  EXPECT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "INVALID_INPUT");
  EXPECT_EQ(zu::figures_json(time_series_model(), request), "[]");
}

TEST(TimeSeriesFigures, SampleRunOverItsAllowanceIsCutOffCleanly) {
  const std::string request =
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})";
  ASSERT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "SOLVED");
  const zu::SolvedRecord* record =
      zu::find_solved(zu::figure_cache_key(zu::json_parse(request).value()));
  ASSERT_NE(record, nullptr);
  const std::uint64_t steps = record->steps;
  ASSERT_GT(steps, 2u);

  const std::vector<zu::EngineArg> args = {
      {"x", zu::ArgValue{zu::ArgValue::Text{"58"}}},
      {"phi", zu::ArgValue{zu::ArgValue::Text{"0.7"}}},
      {"mu", zu::ArgValue{zu::ArgValue::Text{"50"}}},
      {"h", zu::ArgValue{zu::ArgValue::Text{"3"}}}};
  zu::FigureBudget budget = zu::make_figure_budget(time_series_model(), "ar1_forecast",
                                                   std::nullopt, std::nullopt, std::nullopt);
  zu::calibrate_from_cache(budget, steps);
  // Leave the point fewer steps than one computation takes.
  budget.steps_used = *zu::step_budget(budget) - (steps - 1);
  EXPECT_FALSE(zu::eval_figure_point(budget, args));
  EXPECT_TRUE(budget.hit_limit);
  EXPECT_EQ(zu::work_budget().limit, zu::WorkBudget::kNoLimit);
  EXPECT_FALSE(zu::work_budget().exceeded);

  // The thread computes as before, and a point with its full allowance answers.
  EXPECT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "SOLVED");
  zu::FigureBudget fresh = zu::make_figure_budget(time_series_model(), "ar1_forecast",
                                                  std::nullopt, std::nullopt, std::nullopt);
  zu::calibrate_from_cache(fresh, steps);
  const std::optional<zu::SolveOutcome> point = zu::eval_figure_point(fresh, args);
  ASSERT_TRUE(point);
  EXPECT_EQ(fresh.limited_steps, steps);
}

}  // namespace
}  // namespace ts
