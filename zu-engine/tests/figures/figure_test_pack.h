// A small model pack for the figure tests, with a native dispatcher whose answer each test sets
// and which spends a chosen number of counted steps (so step allowances bite as they would on a
// real procedure).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/native.h"
#include "engine/outcome.h"
#include "engine/pack.h"
#include "runtime/budget.h"

namespace zu::test {

// Kinds "number" and "length" (m). One native procedure "calc" with the optional inputs
//   a (length), x (number), n (integer, at least 1), flag (boolean), xs (vector)
// and the declared outputs y (length, primary), z (length), t (number).
inline constexpr std::string_view kFigurePack = R"pack({
  "kinds": {
    "number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1"},
    "length": {"dim": ["0", "1"], "unit": "m"}},
  "relations": [],
  "procedures": [
    {"key": "calc", "name": "Calc", "method": "scripted", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "length", "type": "number", "meaning": "the length a",
        "required": false},
       {"symbol": "x", "kind": "number", "type": "number", "required": false},
       {"symbol": "n", "kind": "number", "type": "integer", "meaning": "the count", "min": 1,
        "required": false},
       {"symbol": "flag", "kind": "number", "type": "boolean", "required": false},
       {"symbol": "xs", "kind": "number", "type": "vector", "required": false}],
     "outputs": [{"symbol": "y", "kind": "length", "meaning": "the answer"},
                 {"symbol": "z", "kind": "length", "meaning": "the other length"},
                 {"symbol": "t", "kind": "number", "meaning": "the time"}]}]})pack";

// What the dispatcher does on each call: spend `steps` counted steps (declining when the work
// limit stops them), then answer `answer(args)`.
struct FigureScript {
  std::uint64_t steps = 0;
  std::function<NativeOutcome(const ArgMap&)> answer;
  int calls = 0;
};

inline FigureScript& figure_script() {
  static thread_local FigureScript script;
  return script;
}

inline void figure_native(NativeOutcome& out, std::string_view, const ArgMap& args) {
  FigureScript& s = figure_script();
  ++s.calls;
  for (std::uint64_t i = 0; i < s.steps; ++i) {
    if (!count_step().ok()) return;  // declined, as a body stopped by the work limit is
  }
  out = s.answer ? s.answer(args) : NativeOutcome::declined();
}

// Outputs of one solved call, residual 0.
inline NativeOutcome outputs_of(std::vector<NativeOutput> outputs) {
  return NativeOutcome::outputs(std::move(outputs), 0.0);
}

inline NativeOutput number_output(std::string name, double v) {
  return NativeOutput{std::move(name), JsonValue::number(v)};
}

// The number (or integer) an argument holds, `otherwise` when it was not given.
inline double arg_number(const ArgMap& args, std::string_view name, double otherwise = 0) {
  const auto it = args.find(name);
  if (it == args.end()) return otherwise;
  if (const auto* n = std::get_if<InputValue::Number>(&it->second.data)) return n->value;
  if (const auto* i = std::get_if<InputValue::Integer>(&it->second.data))
    return static_cast<double>(i->value);
  return otherwise;
}

// The text (or choice) an argument holds; empty when it was not given.
inline std::string arg_text(const ArgMap& args, std::string_view name) {
  const auto it = args.find(name);
  if (it == args.end()) return std::string();
  if (const auto* t = std::get_if<InputValue::Text>(&it->second.data)) return t->value;
  if (const auto* b = std::get_if<InputValue::Boolean>(&it->second.data))
    return b->value ? "true" : "false";
  return std::string();
}

// A solved outcome with the given outputs and units, as the engine would give it.
inline SolveOutcome solved_with(std::vector<OutcomeValue> values) {
  SolveOutcome o;
  o.outcome = "SOLVED";
  o.values = std::move(values);
  return o;
}

class FigurePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure_script() = FigureScript{};
    OrMessage<ModelPack> r = load_pack(kFigurePack);
    ASSERT_TRUE(r) << r.message();
    pack_ = std::move(r).value();
    pack_.native = figure_native;
  }
  void TearDown() override {
    work_budget().limit = WorkBudget::kNoLimit;
    work_budget().exceeded = false;
  }
  ModelPack pack_;
};

}  // namespace zu::test
