// The work budget: which operations count, the exact point where "work limit" starts, bounded
// runs, and one budget per thread.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "runtime/budget.h"
#include "runtime/convert.h"
#include "runtime/op_hooks.h"
#include "runtime/ops.h"
#include "runtime/order.h"
#include "outcome.h"
#include "tables.h"

using namespace zu;
using zu::test::outcome_text;
using zu::test::value_of;

namespace {

// Shorthand for an Int value.
PyValue num(std::int64_t i) { return PyValue::from_int(i); }

// Leaves the budget as a fresh thread has it, whatever a test did.
class Budget : public ::testing::Test {
 protected:
  // Only the limit and the exceeded flag are reset. Steps keep accumulating across tests, so every
  // test measures relative to the current count.
  void TearDown() override {
    work_budget().limit = WorkBudget::kNoLimit;
    work_budget().exceeded = false;
  }
};

// The number of steps f adds to this thread's counter.
std::uint64_t steps_of(const std::function<void()>& f) {
  const std::uint64_t before = work_budget().steps;
  f();
  return work_budget().steps - before;
}

}  // namespace

// Each of +, -, *, / , < and <= counts one step, even when it fails. A Fraction paired with a
// Float counts two. Unary minus, **, %, //, ==, compare and List += List count none, while Tuple
// += Tuple counts one.
TEST_F(Budget, CountsExactlyTheCountedOperators) {
  const PyValue half = value_of(R"({"fraction": [1, 2]})");
  const PyValue list = value_of("[1]");
  struct Case {
    const char* what;
    std::function<void()> run;
    std::uint64_t steps;
  } cases[] = {
      {"+", [] { (void)py_add(num(1), num(2)); }, 1},
      {"-", [] { (void)py_sub(num(1), num(2)); }, 1},
      {"*", [] { (void)py_mul(num(1), num(2)); }, 1},
      {"/", [] { (void)py_truediv(num(1), num(2)); }, 1},
      {"<", [] { (void)py_lt(num(1), num(2)); }, 1},
      {"<=", [] { (void)py_le(num(1), num(2)); }, 1},
      {"failing +", [] { (void)py_add(num(1), py_new_str("a")); }, 1},
      {"Fraction + Float", [&] { (void)py_add(half, PyValue::from_float(0.5)); }, 2},
      {"Float / Fraction", [&] { (void)py_truediv(PyValue::from_float(0.5), half); }, 2},
      {"unary -", [] { (void)py_neg(num(1)); }, 0},
      {"**", [] { (void)py_pow(num(2), num(10)); }, 0},
      {"%", [] { (void)py_mod(num(7), num(2)); }, 0},
      {"//", [&] { (void)py_floordiv(half, PyValue::from_float(0.5)); }, 0},
      {"==", [] { (void)py_eq(num(1), num(2)); }, 0},
      {"compare", [] { (void)py_compare(num(1), num(2)); }, 0},
      {"List += List", [&] { (void)py_iadd(list, list); }, 0},
      {"Tuple += Tuple", [] {
         (void)py_iadd(value_of(R"({"tuple": []})"), value_of(R"({"tuple": [1]})"));
       }, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(steps_of(c.run), c.steps) << c.what;
}

// The limit is an absolute step count, so start + 2 allows exactly two more steps. The third
// counted operation gives "Unsupported: work limit" and sets exceeded.
TEST_F(Budget, FailsAfterExactlyTheAllowedSteps) {
  const std::uint64_t start = work_budget().steps;
  work_budget().limit = start + 2;
  EXPECT_TRUE(py_add(num(1), num(2)).ok());
  EXPECT_TRUE(py_lt(num(1), num(2)).ok());
  EXPECT_FALSE(work_budget().exceeded);
  const ProcedureResult third = py_add(num(1), num(2));
  EXPECT_EQ(outcome_text(third), "Unsupported: work limit");
  EXPECT_TRUE(work_budget().exceeded);
  // Every later counted operation fails too, and still counts its step.
  EXPECT_EQ(outcome_text(py_le(num(1), num(2))), "Unsupported: work limit");
  // Four counted operations were tried since start, and each of them counted, the failed ones
  // included.
  EXPECT_EQ(work_budget().steps, start + 4);
  // Operations that count nothing are not stopped.
  EXPECT_EQ(outcome_text(py_pow(num(2), num(3))), "8");
  // Raising the limit lets counted operations run again.
  work_budget().limit = WorkBudget::kNoLimit;
  EXPECT_TRUE(py_add(num(1), num(2)).ok());
}

// A limit one step ahead lets the first step of Fraction + Float through. The second step then
// fails, and the whole addition reports the work limit.
TEST_F(Budget, SecondStepOfAFractionWithAFloatCanFail) {
  work_budget().limit = work_budget().steps + 1;
  const ProcedureResult r =
      py_add(value_of(R"({"fraction": [1, 3]})"), PyValue::from_float(0.5));
  EXPECT_EQ(outcome_text(r), "Unsupported: work limit");
  EXPECT_TRUE(work_budget().exceeded);
}

namespace {
int g_hook_calls = 0;
// Records each call and declines to answer, so evaluation continues past the hook.
HookAnswer counting_hook(const PyValue&, const PyValue&, std::string_view) {
  ++g_hook_calls;
  return std::nullopt;
}
}  // namespace

// A Fraction operand, since pairs of Bools, Ints and Floats (which both hooks decline) are
// settled without asking them.
TEST_F(Budget, TheStepComesBeforeTheHooks) {
  // Installs two counting hooks and a null third entry for the scope of this test.
  const ScopedOperatorHooks hooks({counting_hook, counting_hook, nullptr});
  const PyValue third = value_of(R"({"fraction": [1, 3]})");
  g_hook_calls = 0;
  // With the limit equal to steps, not even one step is allowed. The failure must come before
  // either hook is asked. After the limit is lifted, both hooks are consulted once each.
  work_budget().limit = work_budget().steps;
  EXPECT_FALSE(py_mul(third, num(3)).ok());
  EXPECT_EQ(g_hook_calls, 0);
  work_budget().limit = WorkBudget::kNoLimit;
  EXPECT_TRUE(py_mul(third, num(3)).ok());
  EXPECT_EQ(g_hook_calls, 2);
}

TEST_F(Budget, BoundedRunReportsItsWork) {
  // A run with budget 3 still lets all five subtractions count their steps, even though the last
  // two fail. finish() reports the total and restores the unlimited, not-exceeded state.
  BudgetRun run(3);
  for (int i = 0; i < 5; ++i) (void)py_sub(num(i), num(1));
  const BudgetRun::Outcome out = run.finish();
  EXPECT_TRUE(out.exceeded);
  EXPECT_EQ(out.steps, 5u);
  EXPECT_EQ(work_budget().limit, WorkBudget::kNoLimit);
  EXPECT_FALSE(work_budget().exceeded);

  BudgetRun quiet(10);
  (void)py_sub(num(1), num(1));
  const BudgetRun::Outcome ok = quiet.finish();
  EXPECT_FALSE(ok.exceeded);
  EXPECT_EQ(ok.steps, 1u);
}

TEST_F(Budget, BoundedRunLiftsTheLimitWhenLeftEarly) {
  {
    // Budget 0 refuses the first counted step. Leaving the block without finish() must still lift
    // the limit.
    BudgetRun run(0);
    EXPECT_FALSE(py_add(num(1), num(1)).ok());
  }
  EXPECT_EQ(work_budget().limit, WorkBudget::kNoLimit);
  EXPECT_TRUE(py_add(num(1), num(1)).ok());
}

TEST_F(Budget, HugeBudgetMeansNoLimit) {
  (void)py_add(num(1), num(1));  // steps > 0, so steps + budget would wrap around
  // With steps above zero, adding kNoLimit to steps would wrap. The limit must instead be kNoLimit
  // itself.
  BudgetRun run(WorkBudget::kNoLimit);
  EXPECT_EQ(work_budget().limit, WorkBudget::kNoLimit);
  EXPECT_TRUE(py_add(num(1), num(1)).ok());
  EXPECT_FALSE(run.finish().exceeded);
}

// The worker thread starts with its own budget, at zero steps and with no limit. Its two additions
// succeed even though this thread allows none, and this thread's counters are untouched.
TEST_F(Budget, EachThreadHasItsOwn) {
  const std::uint64_t here = work_budget().steps;
  work_budget().limit = here;  // this thread may not count one more step
  std::uint64_t there_before = 1, there_after = 0;
  bool there_ok = false;
  std::thread worker([&] {
    there_before = work_budget().steps;
    there_ok = py_add(num(1), num(2)).ok() && py_add(num(1), num(2)).ok();
    there_after = work_budget().steps;
  });
  worker.join();
  EXPECT_EQ(there_before, 0u);
  EXPECT_TRUE(there_ok);
  EXPECT_EQ(there_after, 2u);
  EXPECT_EQ(work_budget().steps, here);
  EXPECT_FALSE(work_budget().exceeded);
}
