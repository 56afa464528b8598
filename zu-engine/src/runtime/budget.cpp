// The per-thread work budget: the step of every counted operation and bounded runs.
#include "runtime/budget.h"

#include "runtime/messages.h"

namespace zu {

Status count_step() {
  WorkBudget& b = work_budget();
  ++b.steps;
  if (b.steps > b.limit) [[unlikely]] {
    b.exceeded = true;
    return PyError::unsupported(msg(Msg::WorkLimit));
  }
  return ok_status();
}

BudgetRun::BudgetRun(std::uint64_t budget) : start_(work_budget().steps) {
  WorkBudget& b = work_budget();
  b.limit = start_ > WorkBudget::kNoLimit - budget ? WorkBudget::kNoLimit : start_ + budget;
  b.exceeded = false;
}

BudgetRun::~BudgetRun() {
  if (!finished_) (void)finish();
}

BudgetRun::Outcome BudgetRun::finish() {
  WorkBudget& b = work_budget();
  b.limit = WorkBudget::kNoLimit;
  const Outcome out{b.exceeded, b.steps - start_};
  b.exceeded = false;
  finished_ = true;
  return out;
}

}  // namespace zu
