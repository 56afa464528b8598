/*
 * Tests the numeric helpers of the procedures: twelve-digit rounding, the Z975 constant, series
 * means, integer ranges, the time index and a float callable. Each case builds its argument with
 * val from the runtime's notation and compares the shown text of the result, errors included, with
 * an expected string. Two tests also check the count of work steps or agreement across threads.
 */
#include "procedures/numerics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>

#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

// Expected texts: repr of float(format(v, ".12g")) + 0.0 under CPython 3.11.
TEST(Round12, TwelveSignificantDigits) {
  // Values of the form {"float": ...} give non-finite floats. 123456789012.5 has thirteen
  // significant digits, so rounding to twelve meets a tie and keeps the even 123456789012.0.
  const std::pair<const char*, const char*> cases[] = {
      {"0.30000000000000004", "0.3"},
      {"0.6666666666666666", "0.666666666667"},
      {"123456789012345.0", "123456789012000.0"},
      {"1e-20", "1e-20"},
      {"-1.23456789012345e-13", "-1.23456789012e-13"},
      {"-0.0", "0.0"},
      {"-2.5", "-2.5"},
      {"123456789012.5", "123456789012.0"},
      {"5e-05", "5e-05"},
      {"1e+16", "1e+16"},
      {"1180591620717411303424", "1.18059162072e+21"},
      {"1234567890123456789", "1.23456789012e+18"},
      {"7", "7.0"},
      {R"({"float": "nan"})", "nan"},
      {R"({"float": "-inf"})", "-inf"},
      {R"("text")", R"(Unsupported("format spec .12g for this value"))"},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(shown(round12(val(v))), expected) << v;
}

// A BudgetRun without a limit only counts, so finish() reports that round12 charged exactly one
// step.
TEST(Round12, OneStep) {
  zu::BudgetRun run(zu::WorkBudget::kNoLimit);
  EXPECT_EQ(shown(round12(lit(2.0 / 3.0))), "0.666666666667");
  EXPECT_EQ(run.finish().steps, 1u);
}

// The value must not change between calls or on another thread; join() makes sure `other` is
// written before it is compared.
TEST(Z975, SameOnEveryCallAndThread) {
  EXPECT_EQ(shown(Z975()), "1.959963984540054");
  EXPECT_EQ(shown(Z975()), "1.959963984540054");
  std::string other;
  std::thread([&other] { other = shown(Z975()); }).join();
  EXPECT_EQ(other, "1.959963984540054");
}

// Summed exactly, 1e100 + 1.0 - 1e100 is 1.0, so the mean is 1/3; summed left to right it would be
// 0.0.
TEST(SeriesMean, ExactSumOverCount) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2, 3, 4]", "2.5"},
      {"[1e100, 1.0, -1e100]", "0.3333333333333333"},
      {"[0.1, 0.2, 0.3]", "0.19999999999999998"},
      {R"({"tuple": [5]})", "5.0"},
      {"[]", "ZeroDivision"},
      {R"([1, "a"])", R"(Type("a number is required"))"},
      {"3", R"(Type("object is not iterable"))"},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(shown(series_mean(val(x))), expected) << x;
}

TEST(RangeList, LikeRange) {
  struct Case {
    std::int64_t start, stop, step;
    const char* expected;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Near kMax and kMin only the items inside the 64-bit range are listed: kMax - 1 plus a step of
  // 5 passes kMax, so only kMax - 1 appears. A step of 0 gives an empty list.
  const Case cases[] = {
      {0, 5, 1, "[0, 1, 2, 3, 4]"},
      {5, 5, 1, "[]"},
      {6, 5, 1, "[]"},
      {0, 5, 2, "[0, 2, 4]"},
      {5, 0, -1, "[5, 4, 3, 2, 1]"},
      {0, 5, 0, "[]"},
      {-3, 1, 1, "[-3, -2, -1, 0]"},
      {0, 5, -1, "[]"},
      {kMax - 2, kMax, 1, "[9223372036854775805, 9223372036854775806]"},
      {kMax - 1, kMax, 5, "[9223372036854775806]"},
      {kMin + 1, kMin, -3, "[-9223372036854775807]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(list_of(range_list(c.start, c.stop, c.step))), c.expected)
        << c.start << " " << c.stop << " " << c.step;
  }
}

TEST(TimeIndex, OneToN) {
  // true counts as 1, a float is refused, and the largest int64 is refused as an integer beyond 64
  // bits.
  const std::pair<const char*, const char*> cases[] = {
      {"4", "[1.0, 2.0, 3.0, 4.0]"},
      {"1", "[1.0]"},
      {"0", "[]"},
      {"-3", "[]"},
      {"true", "[1.0]"},
      {"4.0", R"(Type("an integer is required"))"},
      {"9223372036854775807", R"(Unsupported("an integer beyond 64 bits"))"},
      {R"("4")", R"(Type("unsupported operand for +"))"},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(shown(time_index(val(n))), expected) << n;
}

TEST(FloatCallable, MapsFloatOverAList) {
  EXPECT_EQ(shown(map_list(float_callable(), val(R"([1, " 2.5 ", true])"))), "[1.0, 2.5, 1.0]");
  EXPECT_EQ(shown(map_list(float_callable(), val(R"([1, "x"])"))),
            R"(Value("could not convert string to float: 'x'"))");
  EXPECT_EQ(shown(float_callable_once({})), R"(Type("float() takes one argument"))");
  // Only the first argument is converted; the text that follows it is ignored.
  const PyValue two[] = {lit(3), lit("ignored")};
  EXPECT_EQ(shown(float_callable_once(two)), "3.0");
}

}  // namespace
}  // namespace ts
