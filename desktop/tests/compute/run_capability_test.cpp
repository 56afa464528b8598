// Computing built-in capabilities from their forms through the engine's JSON entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compute/run_capability.h"
#include "data/builtin_models.h"
#include "data/input_form.h"
#include "engine/pack.h"
#include "engine/solved_cache.h"
#include "procedures/capability.h"

namespace {

// The built-in time_series model, dereferenced without a check.
const kestov::BuiltinModel& time_series() {
  return *kestov::find_builtin_model("time_series")->model;
}

// The form's inputs x 58, phi 0.7, mu 50 and h 3 give 50 + 0.7^3 × (58 − 50) = 50 + 0.343 × 8 =
// 52.744, the forecast checked below.
TEST(RunCapability, Ar1ForecastWorkedExample) {
  const std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
  EXPECT_EQ(result.request_text,
            R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})");
  const kestov::ResultView& view = result.view;
  ASSERT_EQ(view.outcome, "SOLVED") << view.message;
  EXPECT_TRUE(view.solved);
  EXPECT_EQ(view.message, "");
  ASSERT_FALSE(view.rows.empty());
  EXPECT_EQ(view.rows[0].name, "forecast");
  EXPECT_EQ(view.rows[0].text, "52.744");
  EXPECT_EQ(view.rows[0].label, "the forecast at h steps ahead (prediction)");
  EXPECT_EQ(view.rows[0].unit, "");
  EXPECT_EQ(view.procedure_line,
            "AR(1) forecast towards the mean: closed forms of the AR(1) recursion");
  EXPECT_EQ(view.assumptions, (std::vector<std::string>{"|phi| < 1", "known parameters",
                                                        "normal innovations for the interval"}));
  // The elapsed time is measured, so a solved run reports more than zero milliseconds.
  EXPECT_GT(view.elapsed_ms, 0.0);
}

// With sigma2 4, the three-step error variance 4 × (1 − 0.7^6) / (1 − 0.7^2) ≈ 6.92 has a square
// root of about 2.63, and 52.744 ∓ 1.96 × 2.63 matches the interval in the explanation.
TEST(RunCapability, ExplanationFromTheShortTemplate) {
  std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->rows[4].name, "sigma2");
  form->rows[4].value = "4";  // the interval needs the innovation variance
  const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
  ASSERT_EQ(result.view.outcome, "SOLVED") << result.view.message;
  EXPECT_EQ(result.view.explanation,
            "The 52.744 forecast for horizon 3 is pulled toward the mean 50, with a prediction "
            "interval of [47.588, 57.9].");
  // Setting sigma2 adds the interval rows, four rows in all, with the lower bound third.
  ASSERT_EQ(result.view.rows.size(), 4u);
  EXPECT_EQ(result.view.rows[2].name, "lower");
  EXPECT_EQ(result.view.rows[2].text, "47.588");
  // The shown text is rounded, while full_text keeps the digits as computed.
  EXPECT_EQ(result.view.rows[2].full_text, "47.5879907271");
}

TEST(RunCapability, RejectedInputIsAnOutcomeWithAMessage) {
  std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  form->rows[1].value = "1.3";  // phi outside the stationary range
  const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
  EXPECT_EQ(result.view.outcome, "INVALID_INPUT");
  EXPECT_FALSE(result.view.message.empty());
  EXPECT_FALSE(result.view.solved);
  EXPECT_TRUE(result.view.rows.empty());
  EXPECT_FALSE(result.view.explanation.has_value());
  // A rejected input may take no measurable time, so only zero or more is required.
  EXPECT_GE(result.view.elapsed_ms, 0.0);
}

// The figures of a result are asked for on the same thread with the same request text: the
// thread keeps the solved outcome of that request and the work it cost, and forgets it after a
// computation that is not solved.
TEST(RunCapability, LeavesTheSolvedRequestOnTheThread) {
  std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  const kestov::ComputeResult solved = kestov::run_capability(time_series(), *form);
  // The key is taken from the parsed request text, as the figures will later look it up.
  const std::string key = zu::figure_cache_key(zu::json_parse(solved.request_text).value());
  const zu::SolvedRecord* record = zu::find_solved(key);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->outcome.outcome, "SOLVED");
  // The record keeps the work the solve cost, a step count above zero.
  EXPECT_GT(record->steps, 0u);

  // An unsolved run on the same thread removes the record for that key and leaves no solved cache
  // at all.
  form->rows[1].value = "1.3";
  ASSERT_FALSE(kestov::run_capability(time_series(), *form).view.solved);
  EXPECT_EQ(zu::find_solved(key), nullptr);
  EXPECT_FALSE(zu::solved_cache().has_value());
}

// Every capability whose body has been built computes its worked example; the others are
// listed as pending.
TEST(RunCapability, EveryBuiltWorkedExampleSolves) {
  // Capabilities with no entry or no body are counted as pending instead of failing, and the
  // solved and pending counts must together come to 77 procedures.
  const zu::ModelPack& pack = time_series().pack();
  std::vector<std::string> pending;
  std::size_t solved = 0;
  for (const zu::Procedure& procedure : pack.procedures) {
    SCOPED_TRACE(procedure.key);
    const ts::Capability* cap = ts::find_capability(procedure.key);
    if (!cap || !cap->body) {
      pending.push_back(procedure.key);
      continue;
    }
    const std::optional<kestov::CapabilityForm> form = kestov::build_input_form(procedure.key);
    ASSERT_TRUE(form.has_value());
    const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
    EXPECT_EQ(result.view.outcome, "SOLVED") << result.view.message;
    EXPECT_FALSE(result.view.rows.empty());
    ++solved;
  }
  // Prints the counts and the pending keys so the test output shows which capabilities are still
  // to be built.
  std::printf("worked examples: %zu solved, %zu pending (no body yet)\n", solved, pending.size());
  for (const std::string& key : pending) std::printf("  pending: %s\n", key.c_str());
  EXPECT_EQ(solved + pending.size(), 77u);
}

}  // namespace
