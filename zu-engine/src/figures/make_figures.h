// The figure builder's entry: the figures of one solved computation, chosen and built in one
// fixed order under one budget, and the parts of the solved result every figure reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_arg.h"
#include "engine/outcome.h"
#include "figures/context.h"
#include "figures/document.h"

namespace zu {

struct ModelPack;

// The solved result of the very request the figures are asked for, with the steps it took.
struct CachedSolve {
  SolveOutcome outcome;
  std::uint64_t steps = 0;
};

// Appends at most four figures of the computation `key` at `inputs` to `figures`. The solved
// result is `cached` when it is SOLVED, else computed once more; every further point is one
// engine_solve under the budget made from `point_budget`, `ms` and the 250 ms clock. Never
// fails: data that fits no figure kind gives no figure.
void make_figures(std::vector<FigureRecord>& figures, const ModelPack& pack, std::string_view key,
                  std::span<const EngineArg> inputs, std::optional<double> ms,
                  std::optional<std::string_view> target,
                  std::optional<std::uint64_t> point_budget, std::optional<CachedSolve> cached);

// The context of a solved result: outputs, shown quantities, label output, headline, input
// declarations and the inputs as given.
FigureContext figure_context(const ModelPack& pack, std::string_view key,
                             const SolveOutcome& solved, std::span<const EngineArg> inputs);

// "x = 3.142", "v = 2 m", "z = 1.5 + 2i", "f = [1, 2, 3, 4, ...]", "ok = yes"; none for values
// that have no short text.
std::optional<std::string> value_line(const OutputEntry& output);

// " Your inputs: a = 1, b = 2." for the first eight inputs; empty without inputs.
std::string caption_suffix(std::span<const EngineArg> inputs);

}  // namespace zu
