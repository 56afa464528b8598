// Computing built-in capabilities from their forms through the engine's JSON entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compute/run_capability.h"
#include "data/builtin_models.h"
#include "data/input_form.h"
#include "engine/pack.h"
#include "procedures/capability.h"

namespace {

const kestov::BuiltinModel& time_series() {
  return *kestov::find_builtin_model("time_series")->model;
}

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
  EXPECT_EQ(view.rows[0].label, "mu + phi^h (x_n - mu)");
  EXPECT_EQ(view.rows[0].unit, "");
  EXPECT_EQ(view.procedure_line,
            "AR(1) forecast towards the mean: closed forms of the AR(1) recursion");
  EXPECT_GT(view.elapsed_ms, 0.0);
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
  EXPECT_GE(result.view.elapsed_ms, 0.0);
}

// Every capability whose body has been built computes its worked example; the others are
// listed as pending.
TEST(RunCapability, EveryBuiltWorkedExampleSolves) {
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
  std::printf("worked examples: %zu solved, %zu pending (no body yet)\n", solved, pending.size());
  for (const std::string& key : pending) std::printf("  pending: %s\n", key.c_str());
  EXPECT_EQ(solved + pending.size(), 77u);
}

}  // namespace
