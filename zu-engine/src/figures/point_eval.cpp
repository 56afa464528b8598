// Figure point evaluation under the shared budget.
#include "figures/point_eval.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/pack.h"
#include "engine/solve.h"
#include "runtime/budget.h"

namespace zu {

namespace {

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
// A time given with the request lifts the cap to 400 for computations at least this heavy.
constexpr std::uint64_t kHeavyBaseSteps = 20'000;

// The saturating helpers keep budget arithmetic from wrapping: sums and products stop at the
// maximum, and differences stop at zero.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kU64Max - b ? kU64Max : a + b; }
std::uint64_t sat_sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? kU64Max : r;
}

// Truncates toward zero; NaN and negative values give 0, values beyond the range the maximum.
std::uint64_t to_u64(double x) {
  if (!(x > 0.0)) return 0;
  // 18446744073709551616.0 is 2^64, the first value beyond the uint64 range.
  if (x >= 18446744073709551616.0) return kU64Max;
  return static_cast<std::uint64_t>(x);
}

bool heavy_with_time(const FigureBudget& b) {
  return b.ms && b.base_steps && *b.base_steps >= kHeavyBaseSteps;
}

// Whole microseconds since the start; none when the clock reads earlier than the start.
std::optional<std::int64_t> elapsed_micros(const FigureBudget& b) {
  const FigureBudget::Clock::time_point now = FigureBudget::Clock::now();
  if (now < b.start) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::microseconds>(now - b.start).count();
}

}  // namespace

// A point budget of 0 still allows one point; any other budget is capped at kFigurePointCap.
std::uint64_t point_cap_of(std::optional<std::uint64_t> point_budget) {
  if (!point_budget) return kFigurePointCap;
  if (*point_budget == 0) return 1;
  return std::min(*point_budget, kFigurePointCap);
}

namespace {
// This limit is shared process-wide. Each budget copies it when created, so a change affects only
// budgets made afterwards.
std::atomic<std::int64_t> g_figure_time_limit{kFigureTimeLimitMicros};
}  // namespace

std::int64_t figure_time_limit_micros() { return g_figure_time_limit.load(std::memory_order_relaxed); }

void set_figure_time_limit_micros(std::int64_t micros) {
  g_figure_time_limit.store(micros, std::memory_order_relaxed);
}

// base_steps stays unset here until calibrate_from_cache or the first evaluated point fills it.
FigureBudget make_figure_budget(const ModelPack& pack, std::string_view key,
                                std::optional<std::string_view> target,
                                std::optional<std::uint64_t> point_budget,
                                std::optional<double> ms) {
  FigureBudget b;
  b.start = FigureBudget::Clock::now();
  b.time_limit_micros = figure_time_limit_micros();
  b.pack = &pack;
  b.key = std::string(key);
  if (target) b.target = std::string(*target);
  b.ms = ms;
  b.point_cap = point_cap_of(point_budget);
  return b;
}

void calibrate_from_cache(FigureBudget& budget, std::uint64_t steps) {
  // The cost of one computation is floored at kMinBaseSteps, so later divisions and allowances are
  // never zero.
  budget.base_steps = std::max(steps, kMinBaseSteps);
}

std::uint64_t effective_cap(const FigureBudget& budget) {
  return heavy_with_time(budget) ? kFigurePointCap : budget.point_cap;
}

std::optional<std::uint64_t> step_budget(const FigureBudget& budget) {
  if (!budget.base_steps) return std::nullopt;
  const std::uint64_t base = *budget.base_steps;
  if (budget.ms) {
    // With a time given, the allowance is min(450 / ms, cap) computations' worth of steps; for ms
    // = 3, that is 150 × base. Without a time, it is base × cap × 3, halved by the shift, which is
    // 1.5 times the cap.
    const double points = std::min(450.0 / *budget.ms, static_cast<double>(kFigurePointCap));
    return to_u64(points * static_cast<double>(base));
  }
  return sat_mul(sat_mul(base, budget.point_cap), 3) >> 1;
}

// The budget is spent when any one limit is reached: evaluation count, steps or time. A clock
// reading before the start counts as unspent time.
bool figure_budget_spent(const FigureBudget& budget) {
  if (budget.evaluations >= effective_cap(budget)) return true;
  const std::optional<std::uint64_t> total = step_budget(budget);
  if (total && *total <= budget.steps_used) return true;
  const std::optional<std::int64_t> e = elapsed_micros(budget);
  return e && *e >= budget.time_limit_micros;
}

std::optional<SolveOutcome> eval_figure_point(FigureBudget& budget,
                                              std::span<const EngineArg> inputs) {
  // hit_limit is reset first, so it describes only this call.
  budget.hit_limit = false;
  if (figure_budget_spent(budget)) return std::nullopt;
  const std::optional<std::uint64_t> total = step_budget(budget);
  // The evaluation is counted before solving, so failed or cut-off points also count against the
  // cap.
  ++budget.evaluations;

  const std::optional<std::string_view> target =
      budget.target ? std::optional<std::string_view>(*budget.target) : std::nullopt;
  SolveOutcome outcome;
  if (budget.base_steps) {
    const std::uint64_t base = *budget.base_steps;
    // One point may take at most an eighth of the whole allowance (or one and a half
    // computations), so a single runaway point cannot spend the budget of all the others.
    std::uint64_t allowance = std::max(*total / 8, sat_add(base, base / 2));
    allowance = std::max<std::uint64_t>(std::min(allowance, sat_sub(*total, budget.steps_used)), 1);
    BudgetRun run(allowance);
    outcome = engine_solve(*budget.pack, budget.key, inputs, target);
    const BudgetRun::Outcome ran = run.finish();
    budget.steps_used = sat_add(budget.steps_used, ran.steps);
    budget.limited_steps = sat_add(budget.limited_steps, ran.steps);
    ++budget.limited_evaluations;
    budget.hit_limit = ran.exceeded;
    if (budget.hit_limit) return std::nullopt;
  } else {
    const std::uint64_t before = work_budget().steps;
    outcome = engine_solve(*budget.pack, budget.key, inputs, target);
    budget.base_steps = std::max(work_budget().steps - before, kMinBaseSteps);
    budget.steps_used = *budget.base_steps;
  }
  // Any outcome other than solved gives no point.
  if (outcome.outcome != outcome_code_text(OutcomeCode::Solved)) return std::nullopt;
  return outcome;
}

// The result is the smallest of three counts: evaluations left under the cap, steps left divided
// by the mean steps per capped point (or base_steps before any), and time left divided by the mean
// time per evaluation.
std::uint64_t affordable_points(const FigureBudget& budget) {
  const std::uint64_t cap = heavy_with_time(budget) ? kFigurePointCap : budget.point_cap;
  std::uint64_t points = sat_sub(cap, budget.evaluations);
  if (budget.base_steps) {
    const std::uint64_t mean =
        budget.limited_evaluations > 0
            ? std::max<std::uint64_t>(budget.limited_steps / budget.limited_evaluations, 1)
            : *budget.base_steps;
    // step_budget has a value here because base_steps is set.
    points = std::min(points, sat_sub(*step_budget(budget), budget.steps_used) / mean);
  }
  const std::int64_t elapsed = elapsed_micros(budget).value_or(0);
  if (elapsed >= budget.time_limit_micros) return 0;
  if (budget.evaluations == 0) return points;
  const std::uint64_t used = static_cast<std::uint64_t>(elapsed);
  const std::uint64_t per = std::max<std::uint64_t>(used / budget.evaluations, 1);
  // Elapsed time is below the limit here, so the subtraction cannot go negative. With a 250,000 µs
  // limit, 50,000 µs used over 20 evaluations gives 2,500 µs per point and 80 more points.
  const std::uint64_t by_time = (static_cast<std::uint64_t>(budget.time_limit_micros) - used) / per;
  return std::min(points, by_time);
}

// Returns the first output of that name, or null.
const OutputEntry* find_output(std::span<const OutputEntry> outputs, std::string_view name) {
  for (const OutputEntry& o : outputs) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

std::vector<OutputEntry> solved_outputs(const ModelPack& pack, std::string_view key,
                                        const SolveOutcome& outcome) {
  std::vector<OutputEntry> out;
  // A procedure yields one entry per value, with the meaning taken from the output spec of the
  // same symbol.
  if (const Procedure* proc = find_procedure(pack.procedures, key)) {
    out.reserve(outcome.values.size());
    for (const OutcomeValue& v : outcome.values) {
      std::string meaning;
      for (const OutputSpec& spec : proc->outputs) {
        if (spec.symbol == v.name) {
          meaning = spec.meaning;
          break;
        }
      }
      out.push_back(OutputEntry{v.name, v.unit, std::move(meaning), v.value});
    }
    return out;
  }
  // A relation yields one entry from the single value, named by the target (empty when there is
  // none). Its meaning comes from the first relation with this key only.
  if (!outcome.value) return out;
  const std::string name = outcome.target.value_or("");
  std::string meaning;
  for (const Relation& relation : pack.relations) {
    if (relation.key != key) continue;
    for (const RelationSymbol& s : relation.symbols) {
      if (s.name == name) {
        meaning = s.desc;
        break;
      }
    }
    break;
  }
  out.push_back(OutputEntry{name, outcome.unit.value_or(""), std::move(meaning),
                            JsonValue::number(*outcome.value)});
  return out;
}

}  // namespace zu
