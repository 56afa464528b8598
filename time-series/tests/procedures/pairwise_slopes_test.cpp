// The median of the pairwise slopes by selection, against every slope formed and stably sorted,
// bit for bit, on series chosen to break its counting: ties, runs of equal values, zeros of both
// signs, slopes within an ulp of each other, huge and tiny magnitudes, a few huge values among
// ordinary ones, sorted and sawtooth series; and against CPython on the uniform noise of the
// slow case it replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "all_slopes.h"
#include "engine_call.h"
#include "procedures/pairwise_slopes.h"
#include "runtime/budget.h"

namespace ts {
namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Series {
  std::string name;
  std::vector<double> x;
};

std::vector<double> generated(std::size_t n, auto&& value) {
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) x.push_back(value(t));
  return x;
}

std::vector<Series> series_table() {
  std::mt19937_64 gen(20240611);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen);
  };
  const auto whole = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(gen);
  };
  std::vector<Series> table = {
      // Three values: three slopes; zeros whose signs come from the order of subtraction.
      {"three", {1.0, 3.0, 2.0}},
      {"three_equal", {5.0, 5.0, 5.0}},
      {"three_zeros_negative_middle", {0.0, -0.0, -0.0}},
      {"three_zeros_positive_middle", {0.0, -0.0, 0.0}},
      {"three_zeros_from_negative", {-0.0, 0.0, 0.0}},
      // Counts of slopes: 6 and 10 even, 15 and 21 odd.
      {"four", {1.0, 2.0, 4.0, 8.0}},
      {"five", {3.0, -1.0, 4.0, 1.0, -5.0}},
      {"six", {2.5, 2.5, 1.0, 7.0, 2.5, 0.5}},
      {"seven", {12.0, 14.0, 13.0, 17.0, 16.0, 19.0, 25.0}},
      {"zeros_both_signs", {-0.0, 0.0, -0.0, 0.0, 0.0, 1.0, -0.0}},
      {"zeros_and_minus_one", {0.0, -0.0, 0.0, -0.0, -1.0, 0.0}},
  };
  // Small whole numbers: most slopes tie with many others, a zero median among them.
  table.push_back({"small_integers_600", generated(600, [&](std::size_t) { return whole(0, 3); })});
  table.push_back({"small_integers_trend_501", generated(501, [&](std::size_t t) {
                     return std::floor(t / 50.0) + whole(0, 2);
                   })});
  // Long runs of one value with a few steps, and zeros of both signs nearly everywhere.
  table.push_back({"constant_runs_400", generated(400, [&](std::size_t t) {
                     return t < 150 ? 7.0 : t < 151 ? 9.0 : t < 390 ? 7.0 : 6.5;
                   })});
  table.push_back({"signed_zeros_301", generated(301, [&](std::size_t) {
                     const int k = whole(0, 30);
                     return k < 14 ? -0.0 : k < 29 ? 0.0 : k == 29 ? 1.0 : -1.0;
                   })});
  table.push_back({"constant_300", std::vector<double>(300, 2.75)});
  // Steps up and down and blocks of equal values: after a count at zero the window ends at the
  // least positive slope or at zero, and the equal values' zero slopes lie just outside it.
  table.push_back({"step_up_400", generated(400, [](std::size_t t) {
                     return t < 200 ? 0.0 : 1.0;
                   })});
  table.push_back({"step_down_401", generated(401, [](std::size_t t) {
                     return t < 150 ? 2.5 : -1.0;
                   })});
  table.push_back({"equal_blocks_500", generated(500, [](std::size_t t) {
                     return std::floor(static_cast<double>(t) / 50.0) * 0.3;
                   })});
  table.push_back({"equal_blocks_falling_500", generated(500, [&](std::size_t t) {
                     return -std::floor(static_cast<double>(t) / 40.0) + whole(0, 1);
                   })});
  // Lines: every slope exactly 0.5; 0.1 t, whose slopes spread over a few ulps of 0.1 with the
  // median among them; t / 3, no slope exactly a third.
  table.push_back({"line_exact_400", generated(400, [](std::size_t t) { return 0.5 * t; })});
  table.push_back({"line_tenth_400", generated(400, [](std::size_t t) { return 0.1 * t; })});
  table.push_back({"line_third_333", generated(333, [](std::size_t t) { return t / 3.0; })});
  // Decimal data around a large offset: differences cancel to a few ulps of the offset.
  table.push_back({"offset_1e15_400", generated(400, [&](std::size_t) {
                     return 1e15 + std::round(uniform(0.0, 8.0)) * 0.125;
                   })});
  table.push_back({"decimals_walk_500", generated(500, [&, level = 0](std::size_t) mutable {
                     return (level += whole(-3, 3)) / 10.0;
                   })});
  // Huge values: keys near the limit of the counting, and beyond it pairs whose differences
  // overflow to infinite slopes.
  table.push_back({"huge_1e200_300", generated(300, [&](std::size_t t) {
                     return 1e200 * (uniform(-1.0, 1.0) + 0.01 * static_cast<double>(t));
                   })});
  table.push_back({"huge_overflow_200", generated(200, [&](std::size_t) {
                     return 1.7e308 * uniform(-1.0, 1.0);
                   })});
  table.push_back({"huge_overflow_sorted_101", generated(101, [](std::size_t t) {
                     return -1.7e308 + 3.4e306 * static_cast<double>(t);
                   })});
  // Tiny values: subnormal differences whose slopes underflow to zeros of either sign.
  table.push_back({"subnormal_steps_300", generated(300, [&](std::size_t) {
                     return whole(-4, 4) * 0x1p-1074;
                   })});
  table.push_back({"tiny_1e-310_300", generated(300, [&](std::size_t t) {
                     return 1e-310 * uniform(-1.0, 1.0) + 1e-313 * static_cast<double>(t);
                   })});
  table.push_back({"mixed_magnitudes_300", generated(300, [&](std::size_t t) {
                     const int k = whole(0, 3);
                     return k == 0 ? 1e-300 * t : k == 1 ? 1e250 : k == 2 ? -1e-20 : 3.0 * t;
                   })});
  // Values of very different sizes: a few huge ones (fill values for missing data, glitches)
  // among ordinary data, whose keys err by far more than the others'; values over the whole
  // range of doubles, where no one key error fits all; lines, steps and whole numbers whose
  // exact keys are equal at their slope while the fill values' keys are not exact.
  const auto noise_with = [&](std::size_t n, double huge, std::size_t every) {
    return generated(n, [&, huge, every](std::size_t t) {
      return t % every == every / 2 ? huge : uniform(0.0, 100.0);
    });
  };
  table.push_back({"fill_values_500", noise_with(500, 9.96921e36, 50)});
  table.push_back({"outlier_1e200_400", noise_with(400, 1e200, 40)});
  table.push_back({"glitch_1e12_300", noise_with(300, 1e12, 7)});
  table.push_back({"fill_values_both_signs_400", generated(400, [&](std::size_t t) {
                     return t % 25 == 3 ? 9.96921e36 : t % 25 == 16 ? -9.96921e36 : uniform(0, 1);
                   })});
  // Sizes from 1e-300 to 1e300 (2^-997 to 2^997) with random signs, alone and on a trend.
  table.push_back({"sizes_1e-300_to_1e300_500", generated(500, [&](std::size_t) {
                     return std::ldexp(uniform(-1.0, 1.0), whole(-997, 997));
                   })});
  table.push_back({"sizes_1e-300_to_1e300_on_a_trend_400", generated(400, [&](std::size_t t) {
                     return std::ldexp(uniform(-1.0, 1.0), whole(-997, 997)) +
                            static_cast<double>(t);
                   })});
  table.push_back({"sizes_subnormal_to_2p1022_400", generated(400, [&](std::size_t) {
                     return std::ldexp(uniform(-1.0, 1.0), whole(-1074, 1022));
                   })});
  table.push_back({"near_2p1022_400", generated(400, [&](std::size_t) {
                     return uniform(-1.0, 1.0) * 0x1p1022;
                   })});
  table.push_back({"whole_multiples_of_2p1020_300", generated(300, [&](std::size_t) {
                     return whole(-3, 3) * 0x1p1020;
                   })});
  table.push_back({"line_with_fill_values_400", generated(400, [](std::size_t t) {
                     return t % 64 == 5 ? 9.96921e36 : 0.5 * static_cast<double>(t);
                   })});
  table.push_back({"step_with_fill_values_401", generated(401, [](std::size_t t) {
                     return t % 50 == 5 ? 9.96921e36 : t < 200 ? 0.0 : 1.0;
                   })});
  table.push_back({"small_integers_with_fill_values_500", generated(500, [&](std::size_t t) {
                     return t % 50 == 7 ? 9.96921e36 : static_cast<double>(whole(0, 5));
                   })});
  table.push_back({"subnormals_with_fill_values_400", generated(400, [&](std::size_t t) {
                     return t % 40 == 3 ? 9.96921e36 : whole(-4, 4) * 0x1p-1074;
                   })});
  table.push_back({"signed_zeros_with_outliers_301", generated(301, [&](std::size_t t) {
                     return t % 30 == 1 ? -1e200 : whole(0, 1) == 0 ? -0.0 : 0.0;
                   })});
  // Orders that put a merge's runs at their extremes.
  std::vector<double> sorted = generated(500, [&](std::size_t) { return uniform(0.0, 100.0); });
  std::sort(sorted.begin(), sorted.end());
  table.push_back({"sorted_500", sorted});
  table.push_back({"reversed_500", std::vector<double>(sorted.rbegin(), sorted.rend())});
  table.push_back({"sawtooth_480", generated(480, [](std::size_t t) {
                     return static_cast<double>(t % 10);
                   })});
  table.push_back({"sawtooth_noisy_481", generated(481, [&](std::size_t t) {
                     return static_cast<double>(t % 37) * 0.5 + uniform(-0.01, 0.01);
                   })});
  // Uniform noise and a noisy trend, with several seeds.
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    table.push_back({"uniform_1500_seed" + std::to_string(seed),
                     generated(1500 + seed, [&](std::size_t) { return u(g); })});
    table.push_back({"trend_900_seed" + std::to_string(seed), generated(900, [&](std::size_t t) {
                       return 0.25 * static_cast<double>(t) + u(g) / 20.0;
                     })});
  }
  return table;
}

// Every series, with the default window and with windows small enough that the selection goes
// through several rounds of drawing and counting (and, at 3, rounds that halve the ordinals).
TEST(MedianPairwiseSlope, AgainstEverySlopeSorted) {
  for (const Series& s : series_table()) {
    const double want = test::all_slopes_median(s.x);
    for (const std::uint64_t held : {std::uint64_t{0}, std::uint64_t{64}, std::uint64_t{3}}) {
      if (held == 3 && s.x.size() > 600) continue;
      const ProcedureResult got = median_pairwise_slope(s.x, held);
      ASSERT_TRUE(got.ok()) << s.name << " " << test::shown(got);
      const double value = zu::py_to_float(*got).value();
      EXPECT_EQ(bits(value), bits(want))
          << s.name << " held " << held << ": " << value << " instead of " << want;
    }
  }
}

// The draws come from a fixed seed: two runs take the same steps to the same answer.
TEST(MedianPairwiseSlope, SameStepsEveryRun) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(0.0, 100.0);
  const std::vector<double> x = generated(3000, [&](std::size_t) { return u(gen); });
  std::uint64_t steps[2] = {0, 0};
  std::string answers[2];
  for (int run = 0; run < 2; ++run) {
    zu::BudgetRun budget(std::uint64_t{1} << 60);
    answers[run] = test::shown(median_pairwise_slope(x));
    steps[run] = budget.finish().steps;
  }
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_EQ(steps[0], steps[1]);
  EXPECT_GT(steps[0], 0u);
}

// Where half of all pairs join equal values (steps), the windows next to zero reach the
// median without visiting those pairs: the work counted stays within a thousand steps per
// value, where forming the zero slopes would take about 3 n^2 / 4.
TEST(MedianPairwiseSlope, StepsTakeWorkNearLinearInTheValues) {
  constexpr std::size_t n = 20000;
  const std::vector<Series> steps = {
      {"up", generated(n, [](std::size_t t) { return t < n / 2 ? 0.0 : 1.0; })},
      {"down", generated(n, [](std::size_t t) { return t < n / 2 ? 4.0 : -2.0; })},
  };
  for (const Series& s : steps) {
    zu::BudgetRun budget(std::uint64_t{1} << 60);
    const ProcedureResult got = median_pairwise_slope(s.x);
    const std::uint64_t steps_taken = budget.finish().steps;
    ASSERT_TRUE(got.ok()) << s.name;
    EXPECT_LT(steps_taken, 1000 * n) << s.name;
  }
}

// A few huge values among ordinary data (fill values for missing data, glitches), or values of
// every size: each key's error follows its own size, so the work counted stays within a
// thousand steps per value, where a bound for all keys from the largest value would leave
// nearly every pair to be computed (over 25,000 steps per value for each of these).
TEST(MedianPairwiseSlope, HugeValuesTakeWorkNearLinearInTheValues) {
  constexpr std::size_t n = 20000;
  std::mt19937_64 gen(11);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen);
  };
  const std::vector<Series> shapes = {
      {"fill_values", generated(n, [&](std::size_t t) {
         return t % 1000 == 0 ? 9.96921e36 : uniform(0.0, 100.0);
       })},
      {"outliers_1e200", generated(n, [&](std::size_t t) {
         return t % 1000 == 0 ? 1e200 : uniform(0.0, 100.0);
       })},
      {"sizes_1e-300_to_1e300", generated(n, [&](std::size_t) {
         return std::ldexp(uniform(-1.0, 1.0), std::uniform_int_distribution<int>(-997, 997)(gen));
       })},
      {"line_with_fill_values", generated(n, [](std::size_t t) {
         return t % 64 == 5 ? 9.96921e36 : 0.5 * static_cast<double>(t);
       })},
  };
  for (const Series& s : shapes) {
    zu::BudgetRun budget(std::uint64_t{1} << 60);
    const ProcedureResult got = median_pairwise_slope(s.x);
    const std::uint64_t steps_taken = budget.finish().steps;
    ASSERT_TRUE(got.ok()) << s.name;
    EXPECT_LT(steps_taken, 1000 * n) << s.name;
  }
}

// Uniform noise from CPython's random.Random(3): 2,000 values that the brute force also sorts,
// and the 10,000 whose all-slopes median used to take seconds and hundreds of MiB; through the
// engine, against CPython sorting every slope (sens_slope_cpython311.tsv).
TEST(MedianPairwiseSlope, UniformNoiseAgainstCPython) {
  test::check_reference_table("procedures/sens_slope_cpython311.tsv");
  for (const test::ReferenceRow& row :
       test::read_reference_table("procedures/sens_slope_cpython311.tsv")) {
    if (row.name != "random3_2000") continue;
    std::vector<double> x;
    for (const zu::JsonValue& v : row.inputs.find_first("x")->items()) {
      x.push_back(zu::test::table_double(v.number_text()));
    }
    const double got = zu::py_to_float(*median_pairwise_slope(x)).value();
    EXPECT_EQ(bits(got), bits(test::all_slopes_median(x)));
  }
}

}  // namespace
}  // namespace ts
