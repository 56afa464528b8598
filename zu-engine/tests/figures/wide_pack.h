// A second small pack for the figure tests: one native procedure "wide" with an input of every
// type that sweeps, grids and choice figures read. The answers come from figure_script(), as
// for the "calc" pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figure_test_pack.h"
#include "figures/make_figures.h"
#include "figures/point_eval.h"

namespace zu::test {

// Inputs (all optional): x (number, length), k (integer, at least 1), v (vector), m (matrix),
// s (text), c (choice of c, ct, n), g (edges), flag (boolean). Outputs: y (length, primary),
// ok (number kind, a verdict), z (number).
inline constexpr std::string_view kWidePack = R"pack({
  "kinds": {
    "number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1"},
    "length": {"dim": ["0", "1"], "unit": "m"}},
  "relations": [],
  "procedures": [
    {"key": "wide", "name": "Wide", "method": "scripted", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "x", "kind": "length", "type": "number", "meaning": "the rate",
        "required": false},
       {"symbol": "k", "kind": "number", "type": "integer", "meaning": "the order", "min": 1,
        "required": false},
       {"symbol": "v", "kind": "number", "type": "vector", "meaning": "the values",
        "required": false},
       {"symbol": "m", "kind": "number", "type": "matrix", "meaning": "the weights",
        "required": false},
       {"symbol": "s", "kind": "number", "type": "text", "meaning": "the note",
        "required": false},
       {"symbol": "c", "kind": "number", "type": "choice", "choices": ["c", "ct", "n"],
        "meaning": "Deterministic terms", "required": false},
       {"symbol": "g", "kind": "number", "type": "edges", "required": false},
       {"symbol": "flag", "kind": "number", "type": "boolean", "meaning": "the switch",
        "required": false}],
     "outputs": [{"symbol": "y", "kind": "length", "meaning": "the answer"},
                 {"symbol": "ok", "kind": "number", "meaning": "the verdict"},
                 {"symbol": "z", "kind": "number", "meaning": "the root"}]}]})pack";

class WidePackTest : public FigurePackTest {
 protected:
  void SetUp() override {
    FigurePackTest::SetUp();
    use_pack(kWidePack, "wide");
  }

  // Puts the pack `json`, whose procedure `key` the helpers below solve, in place of the wide
  // pack.
  void use_pack(std::string_view json, std::string key) {
    OrMessage<ModelPack> r = load_pack(json);
    ASSERT_TRUE(r) << r.message();
    pack_ = std::move(r).value();
    pack_.native = figure_native;
    key_ = std::move(key);
  }

  // The context of the solved result at `args` (none when they do not solve); the script's
  // calls count from 0 again after it.
  std::optional<FigureContext> solved_context(const std::vector<EngineArg>& args) {
    FigureBudget first = make_figure_budget(pack_, key_, std::nullopt, std::nullopt, std::nullopt);
    const std::optional<SolveOutcome> solved = eval_figure_point(first, args);
    figure_script().calls = 0;
    if (!solved) return std::nullopt;
    return figure_context(pack_, key_, *solved, args);
  }

  // A budget of `cap` points, calibrated as from a cached result (no evaluation spent).
  FigureBudget fresh_budget(std::uint64_t cap = 400) {
    FigureBudget budget = make_figure_budget(pack_, key_, std::nullopt, cap, std::nullopt);
    calibrate_from_cache(budget, 10);
    return budget;
  }

  std::string key_;
};

inline EngineArg text_arg(std::string name, std::string text) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Text{std::move(text)}}};
}

}  // namespace zu::test
