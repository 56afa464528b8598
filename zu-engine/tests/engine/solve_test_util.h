// A small model pack for the procedure-call and solve-entry tests, and a scripted native
// dispatcher that records what it was called with.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/native.h"
#include "engine/pack.h"
#include "runtime/budget.h"

namespace zu::test {

// Kinds: "number"; "length" (m); "temperature" (K, so °C carries an offset) and its difference
// kind; "flow_rate" (a two-word kind). Procedures:
//   sma   native: x (vector, at least 1), k (integer, at least 1), mode (choice, optional),
//         scale (number, optional); outputs sma (primary), n.
//   heat  not native: d (length), t (temperature), dt (temperature difference), q (flow rate),
//         all optional; output y = d.
//   none  native, without inputs or outputs.
// and one relation, "ohm".
inline constexpr std::string_view kSolvePack = R"pack({
  "kinds": {
    "number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1"},
    "length": {"dim": ["0", "1"], "unit": "m"},
    "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
    "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true},
    "flow_rate": {"dim": ["0", "3", "-1"], "unit": "m^3/s"}},
  "relations": [{"key": "ohm", "symbols": {}, "forms": {}, "residual_terms": [],
                 "residual_bounded": []}],
  "procedures": [
    {"key": "sma", "name": "Simple moving average", "method": "mean of the last k values",
     "primary": "sma", "native": true, "assumptions": ["equal weights"],
     "structured_example": "solve('sma', x=[1, 2, 3], k=2)",
     "inputs": [
       {"symbol": "x", "kind": "number", "type": "vector", "meaning": "the series", "min_length": 1},
       {"symbol": "k", "kind": "number", "type": "integer", "meaning": "the window", "min": 1},
       {"symbol": "mode", "kind": "number", "type": "choice", "meaning": "the alignment",
        "choices": ["trailing", "centred"], "required": false},
       {"symbol": "scale", "kind": "number", "type": "number", "meaning": "a scale",
        "required": false}],
     "outputs": [{"symbol": "sma", "kind": "number", "meaning": "the moving average"},
                 {"symbol": "n", "kind": "number", "meaning": "the count"}]},
    {"key": "heat", "name": "Heat", "primary": "y",
     "inputs": [{"symbol": "d", "kind": "length", "meaning": "the distance", "required": false},
                {"symbol": "t", "kind": "temperature", "required": false},
                {"symbol": "dt", "kind": "temperature_difference", "required": false},
                {"symbol": "q", "kind": "flow_rate", "required": false}],
     "outputs": [{"symbol": "y", "kind": "length", "expr": {"s": "d"}}]},
    {"key": "none", "name": "Nothing", "native": true}]})pack";

inline ModelPack load_test_pack(std::string_view text) {
  OrMessage<ModelPack> r = load_pack(text);
  if (!r) {
    ADD_FAILURE() << "test pack does not load: " << r.message();
    return ModelPack{};
  }
  return std::move(r).value();
}

// What the scripted dispatcher answers, and what it saw on its last call.
struct NativeScript {
  NativeOutcome answer;
  std::uint64_t steps = 0;  // counted on the work budget by each call
  int calls = 0;
  std::string key;
  ArgMap args;
};

inline NativeScript& native_script() {
  static thread_local NativeScript script;
  return script;
}

inline void scripted_native(NativeOutcome& out, std::string_view key, const ArgMap& args) {
  NativeScript& s = native_script();
  ++s.calls;
  s.key = std::string(key);
  s.args = args;
  work_budget().steps += s.steps;
  out = s.answer;
}

// The solve pack with the scripted dispatcher; the script is reset to a plain Declined.
class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    native_script() = NativeScript{};
    pack_ = load_test_pack(kSolvePack);
    pack_.native = scripted_native;
  }
  ModelPack pack_;
};

}  // namespace zu::test
