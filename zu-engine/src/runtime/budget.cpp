// The per-thread work budget: the failing step and bounded runs.
#include "runtime/budget.h"

#include "runtime/messages.h"

namespace zu {

PyError work_limit_reached() {
  work_budget().exceeded = true;
  return PyError::unsupported(msg(Msg::WorkLimit));
}

BudgetRun::BudgetRun(std::uint64_t budget) : start_(work_budget().steps) {
  WorkBudget& b = work_budget();
  // Saturating sum: when start_ + budget would pass kNoLimit, the limit becomes kNoLimit. With
  // start_ 10 and budget 5 the limit is 15, so the run's sixth step (steps 16) fails.
  b.limit = start_ > WorkBudget::kNoLimit - budget ? WorkBudget::kNoLimit : start_ + budget;
  b.exceeded = false;
}

BudgetRun::~BudgetRun() {
  if (!finished_) (void)finish();
}

BudgetRun::Outcome BudgetRun::finish() {
  WorkBudget& b = work_budget();
  b.limit = WorkBudget::kNoLimit;
  // The difference includes the failing step, since steps_allowed adds to steps before it
  // compares.
  const Outcome out{b.exceeded, b.steps - start_};
  b.exceeded = false;
  finished_ = true;
  return out;
}

}  // namespace zu
