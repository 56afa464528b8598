// Recomputing a capability at the sample points of figures: the budget one figure build shares
// (a count of evaluations, a step allowance calibrated on the first evaluation and a 250 ms
// clock), the evaluation itself, the planning estimate, and the outputs of a solved result as
// the figures read them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_arg.h"
#include "engine/outcome.h"
#include "json/value.h"

namespace zu {

struct ModelPack;

// The figure build's wall clock: no evaluation starts this long after the build began.
inline constexpr std::int64_t kFigureTimeLimitMicros = 250'000;

// The wall clock later figure builds in this process start with: kFigureTimeLimitMicros unless
// set. Tests that check which points a build completes lengthen it, so that a loaded machine
// cannot change their figures; the program never sets it.
std::int64_t figure_time_limit_micros();
void set_figure_time_limit_micros(std::int64_t micros);

// Another wall clock for the figure builds that start while it lives.
class ScopedFigureTimeLimit {
 public:
  explicit ScopedFigureTimeLimit(std::int64_t micros) : saved_(figure_time_limit_micros()) {
    set_figure_time_limit_micros(micros);
  }
  ~ScopedFigureTimeLimit() { set_figure_time_limit_micros(saved_); }
  ScopedFigureTimeLimit(const ScopedFigureTimeLimit&) = delete;
  ScopedFigureTimeLimit& operator=(const ScopedFigureTimeLimit&) = delete;

 private:
  std::int64_t saved_;
};

// Evaluations one build may make when the request sets no point budget; also the highest cap.
inline constexpr std::uint64_t kFigurePointCap = 400;
// The least step count a calibration assumes for one computation.
inline constexpr std::uint64_t kMinBaseSteps = 2000;

// One make_figures call's budget; created at the start of the call and lent to every builder.
struct FigureBudget {
  using Clock = std::chrono::steady_clock;

  const ModelPack* pack = nullptr;
  std::string key;
  std::optional<std::string> target;
  std::optional<double> ms;              // milliseconds one computation takes, when given
  std::optional<std::uint64_t> base_steps;  // steps of one computation, once calibrated
  Clock::time_point start;
  std::int64_t time_limit_micros = kFigureTimeLimitMicros;  // no evaluation starts after this
  std::uint64_t evaluations = 0;  // evaluations started, the calibrating one included
  std::uint64_t point_cap = kFigurePointCap;
  std::uint64_t limited_steps = 0;        // steps of the evaluations after calibration
  std::uint64_t limited_evaluations = 0;  // evaluations after calibration
  std::uint64_t steps_used = 0;           // steps charged against the step budget
  bool hit_limit = false;                 // the latest evaluation ran out of steps
};

// The cap on evaluations for a requested point budget: 400 without one, 1 for 0, else at most
// 400.
std::uint64_t point_cap_of(std::optional<std::uint64_t> point_budget);

// A budget that starts now, uncalibrated.
FigureBudget make_figure_budget(const ModelPack& pack, std::string_view key,
                                std::optional<std::string_view> target,
                                std::optional<std::uint64_t> point_budget,
                                std::optional<double> ms);

// Calibration from the cached solved result of the same request: its steps (at least 2000)
// stand for one computation; nothing is charged.
void calibrate_from_cache(FigureBudget& budget, std::uint64_t steps);

// The cap that applies: 400 when a time was given and one computation takes at least 20,000
// steps, else the point cap.
std::uint64_t effective_cap(const FigureBudget& budget);
// Steps all evaluations after calibration may take together; none before calibration.
std::optional<std::uint64_t> step_budget(const FigureBudget& budget);

// True when eval_figure_point would refuse to start an evaluation now: the cap is reached, the
// calibrated step budget is used up, or the build's time limit has passed.
bool figure_budget_spent(const FigureBudget& budget);

// One evaluation at `inputs`: the outcome when it is SOLVED, nothing when it is not, when it ran
// out of its step allowance (hit_limit is then set) or when the budget is spent. The first
// evaluation of an uncalibrated budget runs unlimited and calibrates it.
std::optional<SolveOutcome> eval_figure_point(FigureBudget& budget,
                                              std::span<const EngineArg> inputs);

// How many more points a figure may plan to evaluate: the least of what the cap, the step
// budget and the time left (at the pace so far) allow.
std::uint64_t affordable_points(const FigureBudget& budget);

// One output of a solved result as the figures see it.
struct OutputEntry {
  std::string name;
  std::string unit;
  std::string meaning;
  JsonValue value;
};

// The first output called `name`, or null.
const OutputEntry* find_output(std::span<const OutputEntry> outputs, std::string_view name);

// The outputs of a solved result in their order, with the meanings the procedure declares; for
// a relation key the primary value alone, named by the outcome's target.
std::vector<OutputEntry> solved_outputs(const ModelPack& pack, std::string_view key,
                                        const SolveOutcome& outcome);

}  // namespace zu
