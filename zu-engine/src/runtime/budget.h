// The per-thread work budget: a count of the counted operations (+, -, *, /, <, <=) performed on
// this thread and the limit beyond which they fail with "work limit".
#pragma once

#include <cstdint>
#include <limits>

#include "base/result.h"

namespace zu {

struct WorkBudget {
  static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

  // Counted operations performed on this thread; never lowered.
  std::uint64_t steps = 0;
  // No counted operation may raise steps above this; kNoLimit means no limit.
  std::uint64_t limit = kNoLimit;
  // Set by a counted operation that found steps above limit.
  bool exceeded = false;
};

namespace detail {
inline thread_local WorkBudget tls_work_budget;
}

// This thread's budget. Callers on the computing thread read and write its fields directly (the
// desktop reads steps before and after a computation; the figure builder sets limit around a run,
// best through BudgetRun below).
inline WorkBudget& work_budget() { return detail::tls_work_budget; }

// Sets exceeded and gives Unsupported "work limit".
PyError work_limit_reached();

// Counts `n` steps at once; false when the count has passed the limit (the caller then reports
// work_limit_reached()).
[[gnu::always_inline]] inline bool steps_allowed(std::uint64_t n) {
  WorkBudget& b = work_budget();
  b.steps += n;
  return b.steps <= b.limit;
}

// The work of `n` counted operations done in one go (a loop on doubles standing for them): the
// steps, then Unsupported "work limit" (with exceeded set) when the count has passed the limit.
inline Status count_steps(std::uint64_t n) {
  if (!steps_allowed(n)) [[unlikely]] return work_limit_reached();
  return ok_status();
}

// The first work of every counted operation: one step, then Unsupported "work limit" (with
// exceeded set) when the count has passed the limit.
inline Status count_step() { return count_steps(1); }

// One bounded run on this thread: at most `budget` counted operations from the start of the run;
// the (budget+1)-th and every later one fail with "work limit". finish() lifts the limit again,
// reports whether the run was stopped and how many steps it took, and clears exceeded.
class BudgetRun {
 public:
  explicit BudgetRun(std::uint64_t budget);
  BudgetRun(const BudgetRun&) = delete;
  BudgetRun& operator=(const BudgetRun&) = delete;
  // Lifts the limit if finish() was not called (so an early return cannot leave it set).
  ~BudgetRun();

  struct Outcome {
    bool exceeded;       // the budget stopped the run
    std::uint64_t steps;  // counted operations of the run, the failing ones included
  };
  Outcome finish();

 private:
  std::uint64_t start_;
  bool finished_ = false;
};

}  // namespace zu
