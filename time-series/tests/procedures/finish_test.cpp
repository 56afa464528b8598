/*
 * Tests finish_procedure, which turns a body's first result into an engine outcome. A Dict result
 * leads to a replay whose arguments are rebuilt from the call's input map, and the difference
 * between the two runs becomes the residual. Lists, errors, overflow and non-finite outputs end
 * the call after one run with a rejection or a decline. A scripted body plays its steps and
 * records each argument list, so the tests can count runs and read what the replay received. Check
 * messages go to standard error only while ZU_DEBUG is set, and residual_text writes the residual
 * in positional digits.
 */
#include "procedures/finish.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "native_call.h"
#include "runtime/budget.h"

namespace ts {
namespace {

using test::arg_map;
using test::BodyScript;
using test::DebugEnv;
using test::describe;
using test::fails;
using test::gives;
using test::integer;
using test::number;
using test::ScriptScope;
using test::vector;

// x is required and min_size is an optional integer with default 2; no_flag means no trailing flag
// argument, so a replay of kStub is seen as "(x, 2)".
constexpr InputDecl kInputs[] = {req("x"), opt_int("min_size", 2)};
const Capability kStub{"stub_capability", "Test", "stub", &test::scripted_body, kInputs, no_flag};

struct Finished {
  std::string outcome;
  std::string written;  // standard error
  // The number of entries in script.calls: 2 when a replay followed the first run, 1 when the
  // first result ended the call.
  std::size_t body_runs = 0;
};

// The body's first run and the wrapper, as the dispatcher makes them, on x = [1.0, 2.0].
Finished finish(BodyScript script, const Capability& cap = kStub) {
  ScriptScope scope(script);
  const zu::ArgMap args = arg_map({{"x", vector({1.0, 2.0})}});
  // The test makes the first run itself, so it writes min_size's default 2 by hand, as the
  // dispatcher would supply it.
  std::vector<PyValue> values{zu::input_to_py(args.at("x")), lit(2)};
  zu::NativeOutcome out;
  ::testing::internal::CaptureStderr();
  // Only finish_procedure runs while standard error is captured, so the replay's check lines are
  // all that can appear in written.
  finish_procedure(out, cap.body(values), args, cap);
  Finished f{describe(out), ::testing::internal::GetCapturedStderr(), script.calls.size()};
  return f;
}

struct DecisionCase {
  const char* what;
  BodyScript script;
  const char* outcome;
  const char* debug_lines;  // written when ZU_DEBUG is set; nothing is written otherwise
  // 1 for every case where the first result alone decides the outcome, a List, an error, an
  // overflow or a non-finite output, since no replay follows.
  std::size_t body_runs;
};

TEST(FinishProcedure, DecisionTable) {
  // The residual cases mark the tolerance: 0.0 against 1e-9 gives residual 0.000000001 and writes
  // no check line, while 2e-9 writes "check failed", so a residual equal to the tolerance passes.
  // Replay errors keep the first run's outputs with residual NaN. A Value error from the first run
  // rejects with its message, a Type error declines. A NaN inside a list gets a different rescale
  // message from an infinite output.
  const DecisionCase cases[] = {
      {"pure body", {{gives(R"({"dict": [["a", 1.5], ["b", "yes"]]})")}},
       R"(outputs {a: 1.5, b: "yes"} residual 0)", "", 2},
      {"replay gives another value",
       {{gives(R"({"dict": [["a", 1.0]]})"), gives(R"({"dict": [["a", 2.0]]})")}},
       "outputs {a: 1.0} residual 0.5", "check failed: residual 0.5\n", 2},
      {"replay raises a Value error",
       {{gives(R"({"dict": [["a", 1.0]]})"), fails(PyError::value("the series is \"short\""))}},
       "outputs {a: 1.0} residual NaN",
       "check error: Value(\"the series is \\\"short\\\"\")\ncheck failed: residual NaN\n", 2},
      {"first run gives a List", {{gives("[1.0, 2.0]")}}, "declined", "", 1},
      {"first run gives an empty Dict", {{gives(R"({"dict": []})")}}, "outputs {} residual 0", "",
       2},
      {"first run rejects its inputs", {{fails(PyError::value("the window k must be positive"))}},
       "rejected: the window k must be positive", "", 1},
      {"first run fails with a Type error", {{fails(PyError::type("a number is required"))}},
       "declined", "internal error: Type(\"a number is required\")\n", 1},
      {"first run overflows", {{fails(PyError::overflow())}},
       "rejected: the values are too large to compute with: rescale them (for example, change the "
       "units to thousands or millions) and try again",
       "", 1},
      {"an output overflowed to infinity", {{gives(R"({"dict": [["a", {"float": "inf"}]]})")}},
       "rejected: the values are too large to compute with: rescale them (for example, change the "
       "units to thousands or millions) and try again",
       "", 1},
      {"a NaN inside a list output",
       {{gives(R"({"dict": [["a", [1.0, {"float": "nan"}]]]})")}},
       "rejected: the values are too large or too small to compute with: rescale them (change "
       "the units) and try again",
       "", 1},
      {"residual exactly at the tolerance",
       {{gives(R"({"dict": [["a", 0.0]]})"), gives(R"({"dict": [["a", 1e-9]]})")}},
       "outputs {a: 0.0} residual 0.000000001", "", 2},
      {"residual just above the tolerance",
       {{gives(R"({"dict": [["a", 0.0]]})"), gives(R"({"dict": [["a", 2e-9]]})")}},
       "outputs {a: 0.0} residual 0.000000002", "check failed: residual 0.000000002\n", 2},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The three settings are unset, empty and "0". Only unset keeps standard error silent, so any
    // value, even "" or "0", counts as set.
    for (const std::optional<std::string>& debug :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("0")}) {
      DebugEnv env(debug);
      const Finished f = finish(c.script);
      EXPECT_EQ(f.outcome, c.outcome);
      EXPECT_EQ(f.written, debug ? c.debug_lines : "") << "ZU_DEBUG " << (debug ? "set" : "unset");
      EXPECT_EQ(f.body_runs, c.body_runs);
    }
  }
}

// The replay reads its arguments from the call's inputs afresh: a given optional input with its
// value, an absent one with the row's default, the flag with the key's constant; a change the
// first run made to its list argument does not reach it.
TEST(FinishProcedure, ReplayReadsInputsBack) {
  // s defaults to None and flag("_m", true) appends True as the last argument, giving four values
  // for each run.
  constexpr InputDecl inputs[] = {req("x"), opt_int("min_size", 2), opt_none("s")};
  const Capability flagged{"flagged", "Test", "stub", &test::scripted_body, inputs,
                           flag("_m", true)};
  const auto append_then_answer = [](std::span<PyValue> args) -> ProcedureResult {
    EXPECT_TRUE(append(args[0], lit(9.0)).ok());
    return test::val(R"({"dict": [["a", 1.0]]})");
  };
  struct Case {
    zu::ArgMap args;
    const char* replayed_with;
  };
  // In the second case the given min_size and s reach the replay, and "unused", which the row does
  // not declare, is dropped.
  const Case cases[] = {
      {arg_map({{"x", vector({1.0, 2.0})}}), "([1.0, 2.0], 2, None, True)"},
      {arg_map({{"x", vector({1.0, 2.0})}, {"min_size", integer(3)}, {"s", number(4.0)},
                {"unused", number(7.0)}}),
       "([1.0, 2.0], 3, 4.0, True)"},
  };
  for (const Case& c : cases) {
    BodyScript script{{append_then_answer}};
    ScriptScope scope(script);
    // The first run gets min_size 0 and s None, yet the first case's replay shows 2, the row's
    // default. So the replay reads the input map rather than reusing these values.
    std::vector<PyValue> first_args{zu::input_to_py(c.args.at("x")), lit(0), none(), lit(true)};
    zu::NativeOutcome out;
    finish_procedure(out, flagged.body(first_args), c.args, flagged);
    ASSERT_EQ(script.calls.size(), 2u);
    EXPECT_EQ(script.calls[1], c.replayed_with);
    EXPECT_EQ(describe(out), "outputs {a: 1.0} residual 0");
  }
}

// Given the first run's arguments, the replay still sees the call's inputs afresh: a list the
// first run changed (by an item, or by the sign of a zero only) or kept in its result is made
// again, so that neither run's changes reach the other.
TEST(FinishProcedure, ReplayTakesNothingTheFirstRunChangedOrKept) {
  // Returning args[0] as the output means a run's result holds its own argument list, so a later
  // change to that list would show in the result.
  const auto returns_x = [](std::span<PyValue> args) -> ProcedureResult {
    return outputs({{"a", args[0]}});
  };
  const auto appends_then_returns_x = [](std::span<PyValue> args) -> ProcedureResult {
    ZU_TRY(append(args[0], lit(9.0)));
    return outputs({{"a", args[0]}});
  };
  const auto appends = [](std::span<PyValue> args) -> ProcedureResult {
    ZU_TRY(append(args[0], lit(9.0)));
    return test::val(R"({"dict": [["a", 1.0]]})");
  };
  // Writing -0.0 over 0.0 leaves the list equal by value. The replay still prints 0.0, which shows
  // it gets a list made afresh from the inputs.
  const auto negates_zero = [](std::span<PyValue> args) -> ProcedureResult {
    ZU_TRY(set_item(args[0], 0, lit(-0.0)));
    return test::val(R"({"dict": [["a", 1.0]]})");
  };
  const auto answers = gives(R"({"dict": [["a", 1.0]]})");
  struct Case {
    const char* what;
    std::vector<double> x;
    BodyScript script;
    const char* replayed_with;
    const char* outcome;
  };
  // In "kept in the result" the first run returns x and the replay returns x after appending 9.0.
  // The outputs stay [1.0,2.0] and the residual is 1, so the replay's append never reached the
  // first run's output.
  Case cases[] = {
      {"changed by an item", {1.0, 2.0}, {{appends, answers}}, "([1.0, 2.0], 2)",
       "outputs {a: 1.0} residual 0"},
      {"changed by a zero's sign", {0.0, 2.0}, {{negates_zero, answers}}, "([0.0, 2.0], 2)",
       "outputs {a: 1.0} residual 0"},
      {"kept in the result", {1.0, 2.0}, {{returns_x, appends_then_returns_x}}, "([1.0, 2.0], 2)",
       "outputs {a: [1.0,2.0]} residual 1"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptScope scope(c.script);
    const zu::ArgMap args = arg_map({{"x", vector(c.x)}});
    std::vector<PyValue> values{zu::input_to_py(args.at("x")), lit(2)};
    // given is taken before the first run and handed to finish_procedure; whatever it holds after
    // the first run, the expected tuple shows the replay saw the original x.
    std::vector<PyValue> given = values;
    ProcedureResult first = kStub.body(values);
    values.clear();
    zu::NativeOutcome out;
    finish_procedure(out, std::move(first), args, kStub, std::move(given));
    ASSERT_EQ(c.script.calls.size(), 2u);
    EXPECT_EQ(c.script.calls[1], c.replayed_with);
    EXPECT_EQ(describe(out), c.outcome);
  }
}

// A required input missing from the argument map fails the replay's subscript, not the call.
TEST(FinishProcedure, ReplayWithoutARequiredInput) {
  // An empty value counts as set, so the check lines are written and compared below.
  DebugEnv env("");
  BodyScript script{{gives(R"({"dict": [["a", 1.0]]})")}};
  ScriptScope scope(script);
  zu::NativeOutcome out;
  ::testing::internal::CaptureStderr();
  // The first result comes from test::val and not from the body, and the replay fails while
  // looking up x in the empty map. So the body is never called and script.calls stays empty.
  finish_procedure(out, test::val(R"({"dict": [["a", 1.0]]})"), zu::ArgMap{}, kStub);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "check error: Key(\"'x'\")\ncheck failed: residual NaN\n");
  EXPECT_EQ(describe(out), "outputs {a: 1.0} residual NaN");
  EXPECT_TRUE(script.calls.empty());
}

// Both runs count against one budget: a limit that the first run fits and the two together do
// not leaves the first run's outputs with a NaN residual.
TEST(FinishProcedure, StepLimitReachedInTheReplay) {
  const auto three_steps = [](std::span<PyValue>) -> ProcedureResult {
    PyValue s = lit(0);
    // Three additions per run. Under the budget of 4 set below, the first run completes and the
    // replay reaches the limit.
    for (int i = 0; i < 3; ++i) s = ZU_TRY(add(s, lit(1)));
    return outputs({{"s", s}});
  };
  DebugEnv env("1");
  BodyScript script{{three_steps}};
  ScriptScope scope(script);
  const zu::ArgMap args = arg_map({{"x", vector({1.0})}});
  std::vector<PyValue> values{zu::input_to_py(args.at("x")), lit(2)};
  // The budget covers both the first run and the replay inside finish_procedure; run.finish() then
  // reports that the limit was exceeded.
  zu::BudgetRun run(4);
  ProcedureResult first = kStub.body(values);
  ASSERT_TRUE(first.ok());
  zu::NativeOutcome out;
  ::testing::internal::CaptureStderr();
  finish_procedure(out, std::move(first), args, kStub);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n");
  EXPECT_TRUE(run.finish().exceeded);
  EXPECT_EQ(describe(out), "outputs {s: 3} residual NaN");
}

TEST(ResidualText, PositionalShortestDigits) {
  // Digits are positional with no exponent: 2e-9 becomes 0.000000002 and 1e21 becomes
  // 1000000000000000000000. 1.0000000000000002 keeps the shortest digits that give the value back
  // exactly.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {3.0, "3"},
      {0.25, "0.25"},
      {2e-9, "0.000000002"},
      {2.5e-7, "0.00000025"},
      {1e-9, "0.000000001"},
      {1.0000000000000002, "1.0000000000000002"},
      {1e21, "1000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(residual_text(x), expected) << expected;
  // The largest double is about 1.8e308, so written without an exponent it takes 309 integer
  // digits.
  EXPECT_EQ(residual_text(std::numeric_limits<double>::max()).size(), 309u);
}

}  // namespace
}  // namespace ts
