#include "procedures/residual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

struct DiffCase {
  const char* a;
  const char* b;
  const char* expected;  // repr of the Float, or the error's debug text
};

TEST(ValueDiff, Rules) {
  const DiffCase cases[] = {
      // Text: equal or not, whatever the other side is.
      {R"("yes")", R"("yes")", "0.0"},
      {R"("yes")", R"("no")", "1.0"},
      {R"("1")", "1", "1.0"},
      {R"("1")", "[1]", "1.0"},
      // Sequences: a List and a Tuple compare item by item; shape differences are 1.0.
      {"[1.0, 2.0]", R"({"tuple": [1.0, 2.0]})", "0.0"},
      {"[1.0]", "[1.0, 2.0]", "1.0"},
      {"[]", "[]", "0.0"},
      {"[1.0]", "1.0", "1.0"},
      {"null", "[1.0]", "1.0"},
      {"[[1.0, 2.0], [3.0]]", "[[1.0, 2.0], [3.5]]", "0.14285714285714285"},
      {"[1.0, 3.0]", "[1.5, 2.0]", "0.3333333333333333"},
      // None.
      {"null", "null", "0.0"},
      {"null", "0", "1.0"},
      // Numbers as complex numbers: absolute below magnitude 1, relative above.
      {"true", "1", "0.0"},
      {R"({"complex": [3.0, 4.0]})", R"({"complex": [3.0, 4.0]})", "0.0"},
      {R"({"complex": [1.0, 1.0]})", "1", "0.7071067811865475"},
      {"1e12", "1000000000001.0", "9.99999999999e-13"},
      {"0.25", "0.2500000001", "1.000000082740371e-10"},
      {"-3", "4", "1.75"},
      {R"({"fraction": [1, 3]})", "0.5", "0.16666666666666669"},
      {"1180591620717411303424", "1180591620717411303425", "0.0"},
      {R"({"float": "inf"})", R"({"float": "inf"})", "nan"},
      {R"({"float": "nan"})", "1.0", "nan"},
      // A NaN item anywhere in a sequence makes its distance NaN, not only in first place.
      {R"([0.0, {"float": "nan"}])", R"([0.0, 1.0])", "nan"},
      {R"([{"float": "nan"}, 0.0])", R"([1.0, 0.0])", "nan"},
      // Values that are not numbers.
      {R"({"dict": [["a", 1]]})", R"({"dict": [["a", 1]]})",
       R"(Type("unsupported operand for complex"))"},
      {R"({"set": [1]})", "1", R"(Type("unsupported operand for complex"))"},
  };
  for (const DiffCase& c : cases) {
    EXPECT_EQ(shown(value_diff(val(c.a), val(c.b))), c.expected) << c.a << " against " << c.b;
  }
}

// Lists of Floats are measured on their doubles; Tuples of the same items go item by item. Both
// give the same distance and take the same steps, at the edges of the double range too.
TEST(ValueDiff, FloatListsAsItemByItem) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1.0, 3.0, -2.5]", "[1.5, 2.0, -2.5]"},
      {"[0.5]", "[0.25]"},
      {"[1e308, -1e308]", "[-1e308, 1e308]"},
      {"[5e-324, -0.0, 0.0]", "[0.0, 0.0, -0.0]"},
      {"[0.1, 2.2250738585072014e-308, 1.7976931348623157e308, 3.0000000000000004]",
       "[0.30000000000000004, 1e-320, 1.0, -7.450580596923828e-09]"},
      {"[123456.789, -0.7071067811865476, 1e-300]", "[0.5, 9007199254740993.0, 4e-310]"},
      {R"([{"float": "inf"}, 2.0])", R"([1.0, 2.0])"},
      {R"([2.0, {"float": "nan"}, 1e9])", R"([2.0, 1.0, 1.0])"},
      {R"([{"float": "-inf"}])", R"([{"float": "-inf"}])"},
  };
  for (const auto& [a, b] : cases) {
    const std::string ta = std::string(R"({"tuple": )") + a + "}";
    const std::string tb = std::string(R"({"tuple": )") + b + "}";
    zu::BudgetRun items_run(zu::WorkBudget::kNoLimit);
    const std::string by_items = shown(value_diff(val(ta), val(tb)));
    const std::uint64_t item_steps = items_run.finish().steps;
    zu::BudgetRun list_run(zu::WorkBudget::kNoLimit);
    EXPECT_EQ(shown(value_diff(val(a), val(b))), by_items) << a << " against " << b;
    EXPECT_EQ(list_run.finish().steps, item_steps) << a << " against " << b;
  }
  zu::BudgetRun tight(8);
  EXPECT_EQ(shown(value_diff(val("[1.0, 2.0]"), val("[1.0, 2.0]"))), R"(Unsupported("work limit"))");
  EXPECT_TRUE(tight.finish().exceeded);
}

struct ResidualCase {
  const char* replayed;
  const char* first;
  const char* expected;
};

TEST(ResultResidual, OutputsAndOrder) {
  const ResidualCase cases[] = {
      {R"({"dict": [["a", 1.0], ["b", [1.0, 2.0]]]})",
       R"({"dict": [["a", 1.0], ["b", [1.0, 2.0]]]})", "0.0"},
      {R"({"dict": []})", R"({"dict": []})", "0.0"},
      {R"({"dict": [["a", 1.0]]})", R"({"dict": []})", "0.0"},
      // The largest difference over the outputs, wherever it stands.
      {R"({"dict": [["a", 1.0], ["b", 2.5]]})", R"({"dict": [["a", 1.1], ["b", 2.0]]})", "0.2"},
      {R"({"dict": [["a", "yes"], ["b", 2.0]]})", R"({"dict": [["a", "no"], ["b", 2.0]]})",
       "1.0"},
      // An output only in the replay is not looked at.
      {R"({"dict": [["a", 1.0], ["extra", "x"]]})", R"({"dict": [["a", 1.0]]})", "0.0"},
      // A replay that disagrees never passes because of where the disagreement stands: a NaN
      // difference in any output, an output missing from the replay, a replay that is no Dict.
      {R"({"dict": [["a", 0.0], ["b", {"float": "nan"}]]})",
       R"({"dict": [["a", 0.0], ["b", {"float": "nan"}]]})", "nan"},
      {R"({"dict": [["a", {"float": "nan"}], ["b", 0.0]]})",
       R"({"dict": [["a", {"float": "nan"}], ["b", 0.0]]})", "nan"},
      {R"({"dict": [["a", 1.0], ["b", [0.0, {"float": "inf"}]]]})",
       R"({"dict": [["a", 1.0], ["b", [0.0, {"float": "inf"}]]]})", "nan"},
      {R"({"dict": [["a", 1.0]]})", R"({"dict": [["a", 1.0], ["b", 2.0]]})", "nan"},
      {R"({"dict": [["b", 2.0]]})", R"({"dict": [["a", 1.0], ["b", 2.0]]})", "nan"},
      {R"({"dict": []})", R"({"dict": [["a", 1.0]]})", "nan"},
      {R"([["a", 1.0]])", R"({"dict": [["a", 1.0]]})", "nan"},
      {"null", R"({"dict": []})", "nan"},
      // Keys are found by equality, as the runtime's Dict finds them.
      {R"({"dict": [[1.0, 5.0]]})", R"({"dict": [[1, 5.0]]})", "0.0"},
      // An output the distance cannot measure is an error, whatever else disagrees.
      {R"({"dict": [["a", {"dict": []}]]})", R"({"dict": [["a", {"dict": []}]]})",
       R"(Type("unsupported operand for complex"))"},
  };
  for (const ResidualCase& c : cases) {
    EXPECT_EQ(shown(result_residual(val(c.replayed), val(c.first))), c.expected)
        << c.replayed << " replaying " << c.first;
  }
}

// Each number pair costs a subtraction, two comparisons inside max() and a division; each
// max() over n differences n - 1 comparisons. The budget sees exactly those.
TEST(ResultResidual, CountsTheRuntimeSteps) {
  const PyValue first = val(R"({"dict": [["a", 1.0], ["b", [1.0, 2.0]], ["c", "s"]]})");
  zu::BudgetRun run(zu::WorkBudget::kNoLimit);
  EXPECT_EQ(shown(result_residual(first, first)), "0.0");
  EXPECT_EQ(run.finish().steps, 4u + (2 * 4 + 1) + 2);
}

TEST(ResultResidual, WorkLimitIsAnError) {
  const PyValue first = val(R"({"dict": [["a", 1.0], ["b", 2.0]]})");
  zu::BudgetRun run(5);
  EXPECT_EQ(shown(result_residual(first, first)), R"(Unsupported("work limit"))");
  EXPECT_TRUE(run.finish().exceeded);
}

TEST(FmtPyError, DebugText) {
  const std::pair<PyError, const char*> cases[] = {
      {PyError::value(R"(say "hi")"), R"(Value("say \"hi\""))"},
      {PyError::value("a\\b\nc"), R"(Value("a\\b\nc"))"},
      {PyError::zero_division(), "ZeroDivision"},
      {PyError::overflow(), "Overflow"},
      {PyError::type("object is not iterable"), R"(Type("object is not iterable"))"},
      {PyError::key("'k'"), R"(Key("'k'"))"},
      {PyError::index_error(7), "Index"},
      {PyError::unsupported("work limit"), R"(Unsupported("work limit"))"},
      {PyError::other("x"), R"(Other("x"))"},
  };
  for (const auto& [error, expected] : cases) EXPECT_EQ(fmt_py_error(error), expected);
}

}  // namespace
}  // namespace ts
