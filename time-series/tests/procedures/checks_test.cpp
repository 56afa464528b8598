/*
 * Tests the argument-checking procedures by calling each check through a name-keyed table of
 * lambdas. Each lambda unpacks a List of arguments written in the runtime's notation. The
 * table-driven test compares the shown result of every case with the expected repr of the Ok value
 * or the error's debug text. Separate tests cover integers too large for a double, the fresh List
 * that check_series returns, the comparison steps each check spends under a BudgetRun, and a work
 * limit surfacing as an Unsupported error.
 */
#include "procedures/checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/budget.h"
#include "runtime/convert.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

using Args = std::vector<PyValue>;

// Every label position in the check table goes through this, so those arguments must be Strs in
// each case row.
std::string_view label(const PyValue& v) { return v.as_str(); }

// Each check called with its arguments in order; labels are Strs.
const std::map<std::string, std::function<ProcedureResult(const Args&)>>& checks() {
  // The function-local static is built once, on the first call. The lambdas index fixed positions
  // with unchecked operator[], so each case's args List needs at least as many items as its lambda
  // reads: four for whole and same_length, three for min_count, two for the rest.
  static const std::map<std::string, std::function<ProcedureResult(const Args&)>> table = {
      {"finite", [](const Args& a) { return check_finite(a[0], label(a[1])); }},
      {"whole", [](const Args& a) { return check_whole(a[0], label(a[1]), a[2], a[3]); }},
      {"positive", [](const Args& a) { return check_positive(a[0], label(a[1])); }},
      {"unit", [](const Args& a) { return check_unit_interval(a[0], label(a[1])); }},
      {"series", [](const Args& a) { return check_series(a[0], label(a[1])); }},
      {"series_values",
       [](const Args& a) -> ProcedureResult {
         // check_series_values yields plain doubles rather than a runtime value, so they are
         // wrapped in a new Float List to be shown like check_series's result. The Value and Type
         // errors in its case rows show that its failure reaches the caller through ZU_TRY.
         return zu::py_new_float_list(ZU_TRY(check_series_values(a[0], label(a[1]))));
       }},
      {"min_count", [](const Args& a) { return check_min_count(a[0], a[1], label(a[2])); }},
      {"not_constant", [](const Args& a) { return check_not_constant(a[0], label(a[1])); }},
      {"positive_values",
       [](const Args& a) { return check_positive_values(a[0], label(a[1])); }},
      {"normal_values", [](const Args& a) { return check_normal_values(a[0], label(a[1])); }},
      {"same_length",
       [](const Args& a) { return check_same_length(a[0], a[1], label(a[2]), label(a[3])); }},
      {"actual_forecast", [](const Args& a) { return check_actual_forecast(a[0], a[1]); }},
  };
  return table;
}

// The arguments of a check, written as a List in the runtime's notation.
Args args_of(const char* notation) { return *zu::py_to_vec(val(notation)); }

// One row of kCases: the check key selects a lambda from checks(), and args_of turns args into the
// positional arguments.
struct CheckCase {
  const char* check;
  const char* args;      // a List of the arguments in the runtime's notation
  const char* expected;  // repr of the Ok value, or the error's debug text
};

// The expected texts show how the bounds of check_whole behave: null leaves that side open, so -7
// passes with no minimum and a maximum of -3. A Float that holds an integer value is accepted and
// shown as an exact integer, so 1e20 becomes 100000000000000000000. A bool, a Str, a Fraction, NaN
// or inf gets the whole-number message before any bound is checked.
const CheckCase kCases[] = {
    // check_whole: kinds, then the bounds on the integer.
    {"whole", R"([3.0, "the window k", 1, null])", "3"},
    {"whole", R"([3, "the window k", 1, null])", "3"},
    {"whole", R"([2.5, "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"([true, "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"([{"float": "nan"}, "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"([{"float": "inf"}, "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"(["3", "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"([{"fraction": [3, 1]}, "the window k", 1, null])",
     R"(Value("the window k must be a whole number"))"},
    {"whole", R"([0, "the window k", 1, null])", R"(Value("the window k must be at least 1"))"},
    {"whole", R"([10001, "the horizon h", 1, 10000])",
     R"(Value("the horizon h must be at most 10000"))"},
    {"whole", R"([10000, "the horizon h", 1, 10000])", "10000"},
    {"whole", R"([1.0, "the horizon h", 1, 10000])", "1"},
    {"whole", R"([-2.0, "the lag k", 0, 5])", R"(Value("the lag k must be at least 0"))"},
    {"whole", R"([-1, "the lag k", null, -3])", R"(Value("the lag k must be at most -3"))"},
    {"whole", R"([-7, "the lag k", null, -3])", "-7"},
    {"whole", R"([1e20, "the span k", 1, null])", "100000000000000000000"},
    {"whole", R"([1180591620717411303424, "the span k", 1, null])", "1180591620717411303424"},
    {"whole", R"([1180591620717411303425, "the span k", 1, null])",
     R"(Value("the span k must be a whole number"))"},
    // check_finite and its two users: the finite-number message comes first.
    {"finite", R"([2, "phi"])", "2.0"},
    {"finite", R"([-0.5, "phi"])", "-0.5"},
    {"finite", R"([true, "phi"])", R"(Value("phi must be a finite number"))"},
    {"finite", R"(["0.5", "phi"])", R"(Value("phi must be a finite number"))"},
    {"finite", R"([null, "phi"])", R"(Value("phi must be a finite number"))"},
    {"finite", R"([{"complex": [1.0, 0.0]}, "phi"])", R"(Value("phi must be a finite number"))"},
    {"finite", R"([{"float": "-inf"}, "phi"])", R"(Value("phi must be a finite number"))"},
    {"positive", R"([0.0, "the measurement variance"])",
     R"(Value("the measurement variance must be positive"))"},
    {"positive", R"([-1, "the time step"])", R"(Value("the time step must be positive"))"},
    {"positive", R"([{"float": "nan"}, "the measurement variance"])",
     R"(Value("the measurement variance must be a finite number"))"},
    {"positive", R"([3, "the time step"])", "3.0"},
    {"unit", R"([0.0, "alpha"])", R"(Value("alpha must lie in (0, 1]"))"},
    {"unit", R"([1.0, "alpha"])", "1.0"},
    {"unit", R"([1e-300, "alpha"])", "1e-300"},
    {"unit", R"([1.0000000000000002, "alpha"])", R"(Value("alpha must lie in (0, 1]"))"},
    {"unit", R"([1, "beta"])", "1.0"},
    {"unit", R"([{"float": "nan"}, "gamma"])", R"(Value("gamma must be a finite number"))"},
    // check_series: items in order, a new List of Floats.
    {"series", R"([[1, 2.5, true], "the series"])",
     R"(Value("the series must contain finite numbers only"))"},
    {"series", R"([[1, 2], "the series"])", "[1.0, 2.0]"},
    {"series", R"([[], "the series"])", "[]"},
    {"series", R"([{"tuple": [3, -0.0]}, "x"])", "[3.0, -0.0]"},
    {"series", R"([[2.5, -0.0, 1e308], "x"])", "[2.5, -0.0, 1e+308]"},
    {"series", R"([[1.0, 2.0, {"float": "-inf"}], "z"])",
     R"(Value("z must contain finite numbers only"))"},
    {"series", R"([[1.0, {"float": "nan"}], "y"])",
     R"(Value("y must contain finite numbers only"))"},
    {"series", R"(["12", "the values"])",
     R"(Value("the values must contain finite numbers only"))"},
    {"series", R"([1.5, "the series"])", R"(Type("object is not iterable"))"},
    // check_series_values: the doubles check_series gives, Floats only or not.
    {"series_values", R"([[2.5, -0.0, 1e308], "x"])", "[2.5, -0.0, 1e+308]"},
    {"series_values", R"([[1.0, {"float": "inf"}, {"float": "nan"}], "z"])",
     R"(Value("z must contain finite numbers only"))"},
    {"series_values", R"([[1, 2.5], "x"])", "[1.0, 2.5]"},
    {"series_values", R"([[1, {"float": "nan"}], "y"])",
     R"(Value("y must contain finite numbers only"))"},
    {"series_values", R"([[1.0, true], "y"])",
     R"(Value("y must contain finite numbers only"))"},
    {"series_values", R"([{"tuple": [3.0, 0.5]}, "x"])", "[3.0, 0.5]"},
    {"series_values", R"([[], "x"])", "[]"},
    {"series_values", R"([1.5, "the series"])", R"(Type("object is not iterable"))"},
    // Counts, constancy, signs and lengths.
    {"min_count", R"([[1, 2, 3], 4, "the series"])",
     R"(Value("the series needs at least 4 values"))"},
    {"min_count", R"([[1, 2, 3, 4], 4, "the series"])", "None"},
    {"min_count", R"([[], 1, "the measurements"])",
     R"(Value("the measurements needs at least 1 values"))"},
    {"min_count", R"([5, 1, "the series"])", R"~(Type("object has no len()"))~"},
    {"not_constant", R"([[2.0, 2.0, 2.0], "the series"])",
     R"(Value("the series must not be constant"))"},
    {"not_constant", R"([[2.0, 2], "x"])", R"(Value("x must not be constant"))"},
    {"not_constant", R"([[2.0, 2.5], "x"])", "None"},
    {"not_constant", R"([[], "y"])", R"(Value("max() arg is an empty sequence"))"},
    {"positive_values", R"([[1.0, 0.0, -1.0], "the values"])",
     R"(Value("the values must contain positive values only"))"},
    {"positive_values", R"([[1.0, {"float": "nan"}, 2], "the series"])", "None"},
    {"positive_values", R"([[1.0, "a"], "the series"])", R"(Type("'<' not supported"))"},
    // Below the smallest normal double, 2.2250738585072014e-308, of either sign; 0 has its digits.
    {"normal_values", R"([[1.0, 5e-324], "the series"])",
     R"(Value("the series must not contain values too small to compute with (nearer to 0 than )"
     R"(about 2.2e-308): rescale them (for example, change the units to thousandths or )"
     R"(millionths) or check the smallest ones"))"},
    {"normal_values", R"([[-2.225073858507201e-308], "the values"])",
     R"(Value("the values must not contain values too small to compute with (nearer to 0 than )"
     R"(about 2.2e-308): rescale them (for example, change the units to thousandths or )"
     R"(millionths) or check the smallest ones"))"},
    {"normal_values", R"([[0.0, -0.0, 2.2250738585072014e-308, -1e308], "the series"])", "None"},
    {"same_length", R"([[1, 2], [1], "x", "y"])", R"(Value("x and y must have the same length"))"},
    {"same_length", R"([[1, 2], {"tuple": [3, 4]}, "the times", "the values"])", "None"},
    // check_actual_forecast: y, then f, then the lengths; the errors actual minus forecast.
    {"actual_forecast", R"([[1, 2], [0.5, "a"]])",
     R"(Value("the forecasts must contain finite numbers only"))"},
    {"actual_forecast", R"([[1, true], [0.5, "a"]])",
     R"(Value("the actual values must contain finite numbers only"))"},
    {"actual_forecast", R"([[1, 2], [1, 2, 3]])",
     R"(Value("the actual values and the forecasts must have the same length"))"},
    {"actual_forecast", R"([[3, 5], [1, 1]])", "([3.0, 5.0], [1.0, 1.0], [2.0, 4.0])"},
};

// at() throws std::out_of_range for a check name that is not in the table, which fails the test.
// Streaming the name and the args identifies the failing row.
TEST(Checks, MessagesAndResults) {
  for (const CheckCase& c : kCases) {
    EXPECT_EQ(shown(checks().at(c.check)(args_of(c.args))), c.expected) << c.check << " " << c.args;
  }
}

// An integer beyond the double range cannot be tested for finiteness: the conversion's Overflow
// passes through, and the call counts as declined rather than rejected.
TEST(Checks, IntegerBeyondDoubleRangeIsOverflow) {
  // A one followed by 400 zeros is far above the largest double (about 1.8e308), so converting it
  // to a double overflows.
  const PyValue huge = val("1" + std::string(400, '0'));
  EXPECT_EQ(shown(check_finite(huge, "phi")), "Overflow");
  // The bounds are passed as runtime values, a lower bound of 0 and no upper bound, so the
  // Overflow comes from converting the checked value itself.
  EXPECT_EQ(shown(check_whole(huge, "the lag k", lit(0), none())), "Overflow");
  // The first item converts fine, so this shows that an Overflow on a later item still ends the
  // whole check.
  EXPECT_EQ(shown(check_series(list_of({lit(1), huge}), "the series")), "Overflow");
}

// Both an integer List and an all-Float List are tried, so even input that needs no conversion
// must come back as a different List.
TEST(Checks, SeriesIsANewListAndTheArgumentStays) {
  for (const char* series : {"[1, 2]", "[1.5, 2.0]"}) {
    const PyValue x = val(series);
    const ProcedureResult r = check_series(x, "the series");
    ASSERT_TRUE(r);
    // same_payload being false means the result does not share storage with the argument; the next
    // line confirms that the caller's List still shows its original items.
    EXPECT_FALSE(r->same_payload(x));
    EXPECT_EQ(shown(x), series);
  }
}

// The comparisons are the only counted operations: each check spends exactly these steps.
TEST(Checks, CountedSteps) {
  // One row of the step test: a check, its arguments, and the exact number of steps the BudgetRun
  // must record.
  struct StepCase {
    const char* check;
    const char* args;
    std::uint64_t steps;
  };
  // The counts trace the comparisons. whole with bounds 1 and 10 spends one step per bound, 2 in
  // all, and none when both are null or the value is not whole. unit with 0.5 spends 2, but with
  // -0.5 it stops after the single failing lower-bound test. series and normal_values spend 0
  // because their finiteness and normality tests are not counted.
  const StepCase cases[] = {
      {"whole", R"([5, "k", 1, 10])", 2},
      {"whole", R"([5, "k", null, null])", 0},
      {"whole", R"([2.5, "k", 1, 10])", 0},
      {"positive", R"([5, "s"])", 1},
      {"unit", R"([0.5, "alpha"])", 2},
      {"unit", R"([-0.5, "alpha"])", 1},
      {"series", R"([[1, 2, 3], "x"])", 0},
      {"min_count", R"([[1, 2, 3], 2, "x"])", 1},
      {"not_constant", R"([[1, 2, 3], "x"])", 4},
      {"positive_values", R"([[-1, 2, 3], "x"])", 3},
      {"normal_values", R"([[1.0, 2.0, 3.0], "x"])", 0},
      {"actual_forecast", R"([[3, 5], [1, 1]])", 2},
  };
  for (const StepCase& c : cases) {
    const Args args = args_of(c.args);
    // A fresh unlimited run is created for each case, so steps never carry over from one case to
    // the next. finish() reports only what the single check call spent.
    zu::BudgetRun run(zu::WorkBudget::kNoLimit);
    (void)checks().at(c.check)(args);
    // The check's own result is discarded; only the recorded step count is compared with the
    // table.
    EXPECT_EQ(run.finish().steps, c.steps) << c.check << " " << c.args;
  }
}

TEST(Checks, WorkLimitPassesThrough) {
  // A limit of one step is below the 4 steps that check_not_constant spends on three items in the
  // counted-steps table, so the run must run out partway through.
  zu::BudgetRun run(1);
  // Running out of budget is reported as Unsupported("work limit"), not as a Value error. A caller
  // can therefore tell a declined check apart from a rejected argument.
  EXPECT_EQ(shown(check_not_constant(val("[1, 2, 3]"), "x")), R"(Unsupported("work limit"))");
  // The exceeded flag records that the limit was hit, separately from the error the check
  // returned.
  EXPECT_TRUE(run.finish().exceeded);
}

}  // namespace
}  // namespace ts
