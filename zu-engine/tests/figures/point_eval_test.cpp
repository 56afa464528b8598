// Figure point evaluation: calibration, the evaluation cap, step allowances, the 250 ms clock,
// the planning estimate and the outputs of a solved result.
#include "figures/point_eval.h"

#include <gtest/gtest.h>

#include <vector>

#include "figure_test_pack.h"

namespace zu {
namespace {

using test::figure_script;
using test::FigurePackTest;
using test::number_output;
using test::outputs_of;

class FigurePointEval : public FigurePackTest {
 protected:
  void answer_y(std::uint64_t steps) {
    figure_script().steps = steps;
    figure_script().answer = [](const ArgMap&) { return outputs_of({number_output("y", 1)}); };
  }
  const std::vector<EngineArg> args_{{"x", ArgValue{ArgValue::Text{"2"}}}};
};

TEST_F(FigurePointEval, CalibrationTakesAtLeastTwoThousandSteps) {
  answer_y(10);
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(eval_figure_point(b, args_));
  EXPECT_EQ(b.base_steps, 2000u);
  EXPECT_EQ(b.steps_used, 2000u);
  EXPECT_EQ(b.evaluations, 1u);
  // Without a time: 400 points x 3 / 2 computations.
  EXPECT_EQ(step_budget(b), 1'200'000u);

  answer_y(5000);
  FigureBudget heavy = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(eval_figure_point(heavy, args_));
  EXPECT_EQ(heavy.base_steps, 5000u);
}

TEST_F(FigurePointEval, PointBudgetOfOneAllowsOnlyTheCalibration) {
  answer_y(10);
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, 1, std::nullopt);
  EXPECT_TRUE(eval_figure_point(b, args_));
  EXPECT_EQ(affordable_points(b), 0u);
  EXPECT_FALSE(eval_figure_point(b, args_));
  EXPECT_EQ(figure_script().calls, 1);

  // Calibrated from a cached result, the same budget still allows one evaluation.
  FigureBudget cached = make_figure_budget(pack_, "calc", std::nullopt, 1, std::nullopt);
  calibrate_from_cache(cached, 10);
  EXPECT_EQ(cached.base_steps, 2000u);
  EXPECT_EQ(cached.steps_used, 0u);
  EXPECT_EQ(affordable_points(cached), 1u);
  EXPECT_TRUE(eval_figure_point(cached, args_));
  EXPECT_FALSE(eval_figure_point(cached, args_));
}

TEST_F(FigurePointEval, PointCaps) {
  EXPECT_EQ(point_cap_of(std::nullopt), 400u);
  EXPECT_EQ(point_cap_of(0), 1u);
  EXPECT_EQ(point_cap_of(10), 10u);
  EXPECT_EQ(point_cap_of(1000), 400u);
}

TEST_F(FigurePointEval, TimeGivenForAHeavyComputationLiftsTheCap) {
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, 10, 9.0);
  calibrate_from_cache(b, 30'000);
  EXPECT_EQ(effective_cap(b), 400u);
  EXPECT_EQ(step_budget(b), 50u * 30'000u);
  EXPECT_EQ(affordable_points(b), 50u);  // the step budget, not the cap, bounds it

  FigureBudget light = make_figure_budget(pack_, "calc", std::nullopt, 10, 9.0);
  calibrate_from_cache(light, 19'999);
  EXPECT_EQ(effective_cap(light), 10u);
  EXPECT_EQ(affordable_points(light), 10u);

  // A tiny time makes 450 / ms infinite; the cap of 400 computations still holds.
  FigureBudget quick = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, 5e-324);
  calibrate_from_cache(quick, 2000);
  EXPECT_EQ(step_budget(quick), 400u * 2000u);
}

TEST_F(FigurePointEval, APointBeyondItsAllowanceIsAGapAndTheLimitIsLifted) {
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  calibrate_from_cache(b, 2000);
  // The allowance of one point is the larger of an eighth of 1,200,000 and 3000 steps.
  answer_y(150'001);
  EXPECT_FALSE(eval_figure_point(b, args_));
  EXPECT_TRUE(b.hit_limit);
  EXPECT_EQ(b.steps_used, 150'001u);  // the failing step is charged too
  EXPECT_EQ(work_budget().limit, WorkBudget::kNoLimit);
  EXPECT_FALSE(work_budget().exceeded);

  answer_y(150'000);
  EXPECT_TRUE(eval_figure_point(b, args_));
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.limited_evaluations, 2u);
  EXPECT_EQ(b.limited_steps, 300'001u);
  // 899,999 steps left at 150,000 a point.
  EXPECT_EQ(affordable_points(b), 5u);
}

TEST_F(FigurePointEval, StepBudgetRunsOut) {
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, 2, std::nullopt);
  calibrate_from_cache(b, 2000);  // step budget 2000 x 2 x 3 / 2 = 6000
  answer_y(3000);
  EXPECT_TRUE(eval_figure_point(b, args_));
  answer_y(3001);
  EXPECT_FALSE(eval_figure_point(b, args_));  // only 3000 steps were left
  EXPECT_TRUE(b.hit_limit);
  EXPECT_EQ(affordable_points(b), 0u);
}

TEST_F(FigurePointEval, NoPointAfterTheClockRanOut) {
  const ScopedFigureTimeLimit real(kFigureTimeLimitMicros);
  answer_y(10);
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(eval_figure_point(b, args_));
  b.start -= std::chrono::milliseconds(250);
  EXPECT_EQ(affordable_points(b), 0u);
  EXPECT_FALSE(eval_figure_point(b, args_));
  EXPECT_EQ(b.evaluations, 1u);
  EXPECT_EQ(figure_script().calls, 1);
}

TEST_F(FigurePointEval, TimeSpentBoundsThePlannedPoints) {
  const ScopedFigureTimeLimit real(kFigureTimeLimitMicros);
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  calibrate_from_cache(b, 2000);
  b.evaluations = 2;
  b.start -= std::chrono::milliseconds(90);  // 45 ms a point so far: 3 more fit in 160 ms
  EXPECT_EQ(affordable_points(b), 3u);
}

TEST_F(FigurePointEval, OnlySolvedOutcomesArePoints) {
  figure_script().answer = [](const ArgMap&) { return NativeOutcome::rejected("no"); };
  FigureBudget b = make_figure_budget(pack_, "calc", std::nullopt, std::nullopt, std::nullopt);
  EXPECT_FALSE(eval_figure_point(b, args_));
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.base_steps, 2000u);  // the failed evaluation still calibrates
  FigureBudget unknown = make_figure_budget(pack_, "nope", std::nullopt, std::nullopt, std::nullopt);
  EXPECT_FALSE(eval_figure_point(unknown, args_));
}

TEST_F(FigurePointEval, SolvedOutputsInOutputOrderWithMeanings) {
  SolveOutcome o = test::solved_with({{"t", JsonValue::number(1), ""},
                                      {"y", JsonValue::number(2), "m"},
                                      {"extra", JsonValue::string("s"), ""}});
  const std::vector<OutputEntry> out = solved_outputs(pack_, "calc", o);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].name, "t");
  EXPECT_EQ(out[0].meaning, "the time");
  EXPECT_EQ(out[1].unit, "m");
  EXPECT_EQ(out[1].meaning, "the answer");
  EXPECT_EQ(out[2].meaning, "");
  EXPECT_EQ(out[2].value, JsonValue::string("s"));

  // A key that names no procedure: the primary value alone, named by the target.
  o.value = 2.5;
  o.unit = "m";
  o.target = "r";
  const std::vector<OutputEntry> relation = solved_outputs(pack_, "ohm", o);
  ASSERT_EQ(relation.size(), 1u);
  EXPECT_EQ(relation[0].name, "r");
  EXPECT_EQ(relation[0].unit, "m");
  EXPECT_EQ(relation[0].value, JsonValue::number(2.5));
  o.value.reset();
  EXPECT_TRUE(solved_outputs(pack_, "ohm", o).empty());
}

}  // namespace
}  // namespace zu
