// The change-point bodies: CUSUM and least-squares single shifts, two and penalised change points,
// and the tabular CUSUM chart; called directly, through the engine's dispatcher, and against
// brute-force searches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_call.h"
#include "procedures/capability.h"
#include "procedures/change_points_core.h"
#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::engine_call;
using test::shown;
using test::val;

TEST(ChangePointBodies, ResultsAndRejections) {
  const test::BodyCase cases[] = {
      // CUSUM: the largest |S_k| over k = 1..n-1, ties to the smallest k.
      {"cusum_change_point", {"[5, 6, 5, 7, 6, 12, 13, 12, 14]"},
       "{'change_index': 5, 'max_cusum': 15.444444444444446, 'mean_before': 5.8, "
       "'mean_after': 12.75}"},
      {"cusum_change_point", {"[20.1, 19.8, 20.3, 17.2, 16.9, 17.4, 17.0]"},
       "{'change_index': 3, 'max_cusum': 5.042857142857155, 'mean_before': 20.066666666666666, "
       "'mean_after': 17.125}"},
      {"cusum_change_point", {"[1, 2, 3]"},
       "{'change_index': 1, 'max_cusum': 1.0, 'mean_before': 1.0, 'mean_after': 2.5}"},
      {"cusum_change_point", {"[4, 4, 4]"},
       "{'change_index': 1, 'max_cusum': 0.0, 'mean_before': 4.0, 'mean_after': 4.0}"},
      // The running sum follows the rounding of an inexact mean.
      {"cusum_change_point", {"[0.1, 0.1, 0.1]"},
       "{'change_index': 2, 'max_cusum': 2.7755575615628914e-17, "
       "'mean_before': 0.1, 'mean_after': 0.1}"},
      {"cusum_change_point", {"[1, 2]"}, "Value(\"the series needs at least 3 values\")"},
      {"cusum_change_point", {"[1, \"2\", 3]"},
       "Value(\"the series must contain finite numbers only\")"},
      // Least-squares single split.
      {"change_point_mean_shift", {"[5, 6, 5, 7, 6, 12, 13, 12, 14]", "2"},
       "{'change_index': 5, 'mean_before': 5.8, 'mean_after': 12.75, 'cost': 5.55, "
       "'reduction': 107.33888888888889}"},
      {"change_point_mean_shift", {"[1.2, 0.8, 1.1, 3.9, 4.2, 4.0, 4.4]", "3"},
       "{'change_index': 3, 'mean_before': 1.0333333333333334, 'mean_after': 4.125, "
       "'cost': 0.2341666666666669, 'reduction': 16.385833333333334}"},
      {"change_point_mean_shift", {"[1, 2, 3, 4]", "2"},
       "{'change_index': 2, 'mean_before': 1.5, 'mean_after': 3.5, 'cost': 1.0, "
       "'reduction': 4.0}"},
      {"change_point_mean_shift", {"[3, 3, 3, 3, 3, 3]", "2"},
       "{'change_index': 2, 'mean_before': 3.0, 'mean_after': 3.0, 'cost': 0.0, "
       "'reduction': 0.0}"},
      {"change_point_mean_shift", {"[1, 9]", "1"},
       "{'change_index': 1, 'mean_before': 1.0, 'mean_after': 9.0, 'cost': 0.0, "
       "'reduction': 32.0}"},
      {"change_point_mean_shift", {"[1, 2, 3]", "2"},
       "Value(\"the series is too short for two segments of the minimum length\")"},
      {"change_point_mean_shift", {"[1, 2, 3]", "0"},
       "Value(\"the minimum segment length must be at least 1\")"},
      {"change_point_mean_shift", {"[1, 2, 3]", "1.5"},
       "Value(\"the minimum segment length must be a whole number\")"},
      // Two change points by every admissible pair.
      {"two_change_points", {"[5, 6, 5, 12, 13, 12, 20, 21, 19]", "2"},
       "{'change_1': 3, 'change_2': 6, 'means': [5.333333333333333, 12.333333333333334, 20.0], "
       "'cost': 3.3333333333333335}"},
      {"two_change_points", {"[1.0, 1.2, 0.9, 4.1, 3.8, 4.3, 4.0, 1.5, 1.1, 1.3]", "3"},
       "{'change_1': 3, 'change_2': 7, 'means': [1.0333333333333334, 4.05, 1.3], "
       "'cost': 0.2566666666666666}"},
      {"two_change_points", {"[1, 2, 3, 4, 5, 6]", "2"},
       "{'change_1': 2, 'change_2': 4, 'means': [1.5, 3.5, 5.5], 'cost': 1.5}"},
      // Equal values: every pair costs 0.0, so the first pair stays.
      {"two_change_points", {"[2, 2, 2, 2, 2, 2, 2, 2, 2, 2]", "3"},
       "{'change_1': 3, 'change_2': 6, 'means': [2.0, 2.0, 2.0], 'cost': 0.0}"},
      {"two_change_points", {"[1, 2, 3, 4, 5]", "2"},
       "Value(\"the series is too short for three segments of the minimum length\")"},
      {"two_change_points", {"[1, 2, 3, 4, 5]", "false"},
       "Value(\"the minimum segment length must be a whole number\")"},
      // Penalised: optimal partitioning, ties to the earlier last change.
      {"penalised_change_points", {"[5, 6, 5, 12, 13, 12, 20, 21, 19, 20]", "10"},
       "{'n_changes': 2, 'change_indices': [3, 6], 'cost': 3.3333333333333335}"},
      {"penalised_change_points", {"[1.0, 1.2, 0.9, 1.1, 1.3, 1.0]", "5"},
       "{'n_changes': 0, 'change_indices': [], 'cost': 0.10833333333333334}"},
      {"penalised_change_points", {"[5, 6, 5, 12]", "1"},
       "{'n_changes': 1, 'change_indices': [3], 'cost': 0.6666666666666667}"},
      {"penalised_change_points", {"[0, 10]", "10"},
       "{'n_changes': 1, 'change_indices': [1], 'cost': 0.0}"},
      {"penalised_change_points", {"[0, 10]", "50"},
       "{'n_changes': 0, 'change_indices': [], 'cost': 50.0}"},
      {"penalised_change_points", {"[0, 10]", "100"},
       "{'n_changes': 0, 'change_indices': [], 'cost': 50.0}"},
      {"penalised_change_points", {"[0, 10]", "0"}, "Value(\"the penalty must be positive\")"},
      {"penalised_change_points", {"[0, 10]", "-1.5"}, "Value(\"the penalty must be positive\")"},
      {"penalised_change_points", {"[0, 10]", "{\"float\": \"inf\"}"},
       "Value(\"the penalty must be a finite number\")"},
      {"penalised_change_points", {"[0]", "{\"float\": \"inf\"}"},
       "Value(\"the series needs at least 2 values\")"},
      // Tabular CUSUM: final statistics, the first alarm and its side.
      {"tabular_cusum", {"[10.2, 9.8, 10.5, 11.2, 11.8, 12.1, 11.9]", "10", "0.5", "4"},
       "{'c_plus': 5.0, 'c_minus': 0.0, 'alarm_index': 7, 'side': 'upper'}"},
      {"tabular_cusum", {"[50, 49, 48, 47.5, 47, 46.8]", "50", "1", "5"},
       "{'c_plus': 0.0, 'c_minus': 6.700000000000003, 'alarm_index': 6, 'side': 'lower'}"},
      {"tabular_cusum", {"[3]", "3", "0", "1"},
       "{'c_plus': 0.0, 'c_minus': 0.0, 'alarm_index': 0, 'side': 'none'}"},
      // Reaching h is no alarm; the outputs are the final statistics, not those at the alarm.
      {"tabular_cusum", {"[10, 15]", "10", "0", "5"},
       "{'c_plus': 5.0, 'c_minus': 0.0, 'alarm_index': 0, 'side': 'none'}"},
      {"tabular_cusum", {"[16, 4]", "10", "0", "5"},
       "{'c_plus': 0.0, 'c_minus': 6.0, 'alarm_index': 1, 'side': 'upper'}"},
      {"tabular_cusum", {"[10]", "10", "-0.5", "1"},
       "Value(\"the allowance k must be >= 0 and the decision interval h > 0\")"},
      {"tabular_cusum", {"[10]", "10", "0.5", "0"},
       "Value(\"the allowance k must be >= 0 and the decision interval h > 0\")"},
      {"tabular_cusum", {"[10]", "10", "0.5", "-2"},
       "Value(\"the allowance k must be >= 0 and the decision interval h > 0\")"},
      {"tabular_cusum", {"[10]", "\"10\"", "0.5", "1"},
       "Value(\"the target must be a finite number\")"},
      {"tabular_cusum", {"[10]", "10", "null", "1"},
       "Value(\"the allowance k must be a finite number\")"},
      {"tabular_cusum", {"[10]", "10", "0.5", "{\"float\": \"nan\"}"},
       "Value(\"the decision interval h must be a finite number\")"},
      {"tabular_cusum", {"[]", "10", "0.5", "1"}, "Value(\"the series needs at least 1 values\")"},
  };
  test::check_body_cases(cases);
}

// The segment costs: squared deviations from the segment's own mean, summed exactly; an empty
// segment costs nothing in segment_cost and has no mean in segment_ss.
TEST(SegmentCost, SumsOfSquares) {
  const std::pair<const char*, const char*> costs[] = {
      {"[]", "0.0"},
      {"[7.5]", "0.0"},
      {"[1, 2, 3, 4]", "5.0"},
      {"[1.5, 2.5]", "0.5"},
  };
  for (const auto& [values, cost] : costs) {
    EXPECT_EQ(shown(segment_cost(val(values))), cost) << values;
  }
  EXPECT_EQ(shown(segment_ss(val("[]"))), "ZeroDivision");
  EXPECT_EQ(shown(segment_ss(val("[1, 2, 3, 4]"))), "5.0");
}

// The cached cost function computes each distinct segment once: a repeated pair costs no work
// steps and gives the same Float. Pairs outside 0..n keep the keyed store and slice like x[a:b].
TEST(SegmentCost, CachedOncePerPair) {
  const PyValue x = val("[5.0, 6.0, 5.0, 12.0, 13.0, 12.0]");
  const PyValue C = cached_segment_cost(x);
  const auto run = [&](std::int64_t a, std::int64_t b, std::uint64_t& steps) {
    const PyValue args[] = {lit(a), lit(b)};
    const std::uint64_t before = zu::work_budget().steps;
    const std::string r = shown(zu::py_call(C, args));
    steps = zu::work_budget().steps - before;
    return r;
  };
  const std::int64_t pairs[][2] = {{0, 3}, {3, 6}, {2, 2}, {1, 6}, {-3, 6}, {4, 99}};
  for (const auto& p : pairs) {
    std::uint64_t first = 0, again = 0;
    const std::string cost = run(p[0], p[1], first);
    EXPECT_EQ(cost, shown(segment_cost(*slice(x, p[0], p[1])))) << p[0] << ":" << p[1];
    EXPECT_EQ(run(p[0], p[1], again), cost);
    EXPECT_EQ(again, 0u) << p[0] << ":" << p[1];
    if (p[1] - p[0] > 1 && p[1] <= 6) {
      EXPECT_GT(first, 0u);
    }
  }
  const PyValue one[] = {lit(1)};
  EXPECT_EQ(shown(zu::py_call(C, one)), "Type(\"the segment cost takes two arguments\")");
}

// The worked examples through the engine, replayed with residual 0; an absent min_size is 2.
TEST(ChangePointBodies, ThroughTheEngine) {
  const test::EngineCase calls[] = {
      {"cusum_change_point", {{"x", "5, 6, 5, 7, 6, 12, 13, 12, 14"}},
       "outputs {change_index: 5, max_cusum: 15.444444444444446, mean_before: 5.8, "
       "mean_after: 12.75} residual 0"},
      {"change_point_mean_shift", {{"x", "5, 6, 5, 7, 6, 12, 13, 12, 14"}},
       "outputs {change_index: 5, mean_before: 5.8, mean_after: 12.75, cost: 5.55, "
       "reduction: 107.33888888888889} residual 0"},
      {"two_change_points", {{"x", "5, 6, 5, 12, 13, 12, 20, 21, 19"}},
       "outputs {change_1: 3, change_2: 6, means: [5.333333333333333,12.333333333333334,20.0], "
       "cost: 3.3333333333333335} residual 0"},
      {"two_change_points",
       {{"x", "1, 1.2, 0.9, 4.1, 3.8, 4.3, 4, 1.5, 1.1, 1.3"}, {"min_size", "3"}},
       "outputs {change_1: 3, change_2: 7, means: [1.0333333333333334,4.05,1.3], "
       "cost: 0.2566666666666666} residual 0"},
      {"penalised_change_points", {{"x", "5, 6, 5, 12, 13, 12, 20, 21, 19, 20"}, {"penalty", "10"}},
       "outputs {n_changes: 2, change_indices: [3,6], cost: 3.3333333333333335} residual 0"},
      {"tabular_cusum",
       {{"x", "10.2, 9.8, 10.5, 11.2, 11.8, 12.1, 11.9"}, {"mu0", "10"}, {"k", "0.5"}, {"h", "4"}},
       "outputs {c_plus: 5.0, c_minus: 0.0, alarm_index: 7, side: \"upper\"} residual 0"},
      {"change_point_mean_shift", {{"x", "1, 2, 3"}},
       "rejected: the series is too short for two segments of the minimum length"},
      {"two_change_points", {{"x", "1, 2, 3, 4, 5"}},
       "rejected: the series is too short for three segments of the minimum length"},
      {"penalised_change_points", {{"x", "1, 2, 3"}, {"penalty", "0"}},
       "rejected: the penalty must be positive"},
      {"tabular_cusum", {{"x", "1, 2"}, {"mu0", "0"}, {"k", "-1"}, {"h", "3"}},
       "rejected: the allowance k must be >= 0 and the decision interval h > 0"},
  };
  test::check_engine_cases(calls);
}

// Through the JSON entry a rejection reaches the user after the capability's name.
TEST(ChangePointBodies, MessagesThroughTheJsonEntry) {
  const std::pair<test::EngineCase, const char*> cases[] = {
      {{"two_change_points", {{"x", "1, 2, 3, 4, 5"}}, ""},
       "INVALID_INPUT: Two change points and three segments (optimal segmentation): the series "
       "is too short for three segments of the minimum length."},
      {{"penalised_change_points", {{"x", "1, 2, 3"}, {"penalty", "-2"}}, ""},
       "INVALID_INPUT: Multiple change points with a penalty (PELT): the penalty must be "
       "positive."},
      {{"tabular_cusum", {{"x", "1"}, {"mu0", "0"}, {"k", "0"}, {"h", "0"}}, ""},
       "INVALID_INPUT: Tabular CUSUM control chart: the allowance k must be >= 0 and the decision "
       "interval h > 0."},
      {{"penalised_change_points", {{"x", "5, 6, 5, 12"}, {"penalty", "1"}}, ""}, "SOLVED"},
  };
  for (const auto& [c, expected] : cases) EXPECT_EQ(test::solve_text(c.key, c.inputs), expected);
}

// Change points against brute-force searches in numpy, the tabular CUSUM against its recursion
// (change_points_bruteforce.tsv).
TEST(ChangePointBodies, AgainstBruteForce) {
  test::check_reference_table("procedures/change_points_bruteforce.tsv");
}

}  // namespace
}  // namespace ts
