// Figures of Time Series computations, made the way the desktop makes them: the solve entry,
// then the figures entry with the same request text on the same thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/solve.h"
#include "engine/solved_cache.h"
#include "figures/figures_json.h"
#include "figures/make_figures.h"
#include "figures/sweep_figure.h"
#include "figures/swept_selection.h"
#include "figures/point_eval.h"
#include "lib/registration.h"
#include "runtime/budget.h"

namespace ts {
namespace {

// The figures of `request` after solving it; with a point budget the figure request carries it
// (it is no part of the solved result's key, so the solved result is still handed over).
std::vector<zu::FigureRecord> figures_after_solving(const std::string& request,
                                                    std::optional<int> budget = std::nullopt) {
  EXPECT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "SOLVED");
  std::string figure_request = request;
  if (budget) figure_request.insert(figure_request.rfind('}'), ",\"budget\":" + std::to_string(*budget));
  const std::optional<std::vector<zu::FigureRecord>> figures =
      zu::read_figure_records(zu::figures_json(time_series_model(), figure_request));
  EXPECT_TRUE(figures);
  return figures.value_or(std::vector<zu::FigureRecord>{});
}

TEST(TimeSeriesFigures, Ar1ForecastWorkedExample) {
  const std::vector<zu::FigureRecord> figures = figures_after_solving(
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})");
  // The forecast moves most with the mean mu, then with the last value x: two sweeps.
  ASSERT_EQ(figures.size(), 2u);
  const zu::FigureRecord& f = figures[0];
  EXPECT_EQ(f.slug, "ar1-forecast-live-1");
  EXPECT_EQ(f.title, "The forecast at h steps ahead as the long-run mean mu varies");
  EXPECT_EQ(f.caption,
            "The forecast at h steps ahead as mu runs from 12.5 to 87.5, every other input as you "
            "entered it "
            "(41 solutions). Marked: your mu = 50 gives forecast = 52.74. "
            "Your inputs: x = 58, phi = 0.7, mu = 50, h = 3.");
  EXPECT_TRUE(f.svg.starts_with(
      "<svg class=\"zup\" viewBox=\"0 0 520 340\" role=\"img\" "
      "aria-labelledby=\"zur-ar1-forecast-1-t\" aria-describedby=\"zur-ar1-forecast-1-d\""));
  EXPECT_NE(f.svg.find("<text class=\"zup-mt\" x=\"96\" y=\"20\">forecast = 52.74</text>"),
            std::string::npos);
  EXPECT_NE(f.svg.find(">forecast = 52.74 at mu = 50</text>"), std::string::npos);  // the marker
  EXPECT_EQ(figures[1].title,
            "The forecast at h steps ahead as the last observed value x_n (latest observation) varies");
  EXPECT_EQ(figures[1].slug, "ar1-forecast-live-2");
}

TEST(TimeSeriesFigures, Ar1ForecastWithItsInterval) {
  const std::vector<zu::FigureRecord> figures = figures_after_solving(
      R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3","sigma2":"4"},)"
      R"("target":null})");
  ASSERT_EQ(figures.size(), 2u);
  // The innovation variance moves the forecast variance, and with it the limits, the most.
  EXPECT_EQ(figures[0].caption.substr(0, 63),
            "The variance of the forecast error as sigma2 runs from 1 to 7, ");
  EXPECT_NE(figures[0].svg.find(">forecast = 52.74;  variance = 6.92</text>"), std::string::npos);
  // The coefficient phi is swept up to its upper bound 1, beyond which it has no answer.
  EXPECT_EQ(figures[1].title,
            "The forecast at h steps ahead as the autoregressive coefficient phi, |phi| < 1 varies");
  EXPECT_NE(figures[1].caption.find("as phi runs from 0.175 to 1,"), std::string::npos);
  EXPECT_NE(figures[1].svg.find("|phi| &lt; 1"), std::string::npos);  // escaped in the document
}

TEST(TimeSeriesFigures, SmoothingConstantIsSwept) {
  // With the series' entries the smoothing constant is one of the inputs that move the forecast;
  // its sweep runs over 0.075 to 0.525 around 0.3.
  const std::string request =
      R"({"key":"simple_exponential_smoothing","inputs":{"x":"20, 22, 21, 24, 23","alpha":"0.3"},)"
      R"("target":null})";
  ASSERT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), request)), "SOLVED");
  const std::vector<zu::EngineArg> args = {
      {"x", zu::ArgValue{zu::ArgValue::Text{"20, 22, 21, 24, 23"}}},
      {"alpha", zu::ArgValue{zu::ArgValue::Text{"0.3"}}}};
  zu::FigureBudget budget = zu::make_figure_budget(time_series_model(), "simple_exponential_smoothing",
                                                   std::nullopt, std::nullopt, std::nullopt);
  const std::optional<zu::SolveOutcome> solved = zu::eval_figure_point(budget, args);
  ASSERT_TRUE(solved);
  const zu::FigureContext ctx =
      zu::figure_context(time_series_model(), "simple_exponential_smoothing", *solved, args);
  const std::vector<zu::SweptInput> swept = zu::select_swept_inputs(budget, ctx);
  const auto alpha = std::find_if(swept.begin(), swept.end(),
                                  [](const zu::SweptInput& s) { return s.name == "alpha"; });
  ASSERT_NE(alpha, swept.end());
  const std::optional<zu::FigureDraft> sweep = zu::sweep_figure(budget, ctx, *alpha, 9);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->title,
            "The forecast of the next period as the SES smoothing constant alpha (weight) varies")
      << sweep->title;
  EXPECT_NE(sweep->caption.find("as alpha runs from 0.075 to 0.525, every other input as you "
                                "entered it (9 solutions). Marked: your alpha = 0.3 gives "
                                "forecast = 22.09."),
            std::string::npos)
      << sweep->caption;
}

TEST(TimeSeriesFigures, Ar2StationarityOverBothCoefficients) {
  // A point budget of 80 keeps the build well inside its time, so that the grid is reached.
  const std::vector<zu::FigureRecord> figures = figures_after_solving(
      R"({"key":"ar2_stationarity","inputs":{"phi1":"0.5","phi2":"0.3"},"target":null})", 80);
  ASSERT_EQ(figures.size(), 3u);
  // The sweep shades where the process is stationary; the grid maps the verdict over both
  // coefficients. Its roots are reported as a word, not as complex numbers: no root plot.
  EXPECT_NE(figures[0].caption.find(" Shaded by stationary or not (verdict on the AR model): "),
            std::string::npos)
      << figures[0].caption;
  EXPECT_EQ(figures[1].title, "Stationary or not (verdict on the AR model) over phi1 and phi2");
  EXPECT_NE(figures[1].caption.find(" combinations of phi1 and phi2 around your inputs"),
            std::string::npos);
  EXPECT_NE(figures[1].svg.find("<circle class=\"zup-k\""), std::string::npos);
  for (const zu::FigureRecord& f : figures) EXPECT_EQ(f.title.find("complex plane"), std::string::npos);
}

TEST(TimeSeriesFigures, DickeyFullerRegressionChoice) {
  // A point budget of 60 keeps the series' many entries from taking the build's time.
  const std::string request =
      R"({"key":"dickey_fuller_test","inputs":{"x":"10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, )"
      R"(12.4, 12.0, 12.9","regression":" CT"},"target":null})";
  const std::vector<zu::FigureRecord> figures = figures_after_solving(request, 60);
  const auto choice = std::find_if(figures.begin(), figures.end(), [](const zu::FigureRecord& f) {
    return f.caption.find("for every choice of regression") != std::string::npos;
  });
  ASSERT_NE(choice, figures.end());
  EXPECT_EQ(choice->title,
            "The statistic of the unit-root test for each choice of the deterministic terms "
            "(constant, trend, none)")
      << choice->title;
  EXPECT_NE(choice->caption.find("for every choice of regression, every other input as you entered "
                                 "it (highlighted: your choice). c: -0.9279; ct: -17.42; n: 1.424."),
            std::string::npos)
      << choice->caption;
  // The user's ct is the one coloured bar.
  EXPECT_NE(choice->svg.find("<rect class=\"zup-b\" "), std::string::npos);
  EXPECT_NE(choice->svg.find("<rect class=\"zup-b4\" "), std::string::npos);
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
