// The change-point bodies: CUSUM and least-squares single shifts, two and penalised change points,
// and the tabular CUSUM chart; called directly, through the engine's dispatcher, and against
// brute-force searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_call.h"
#include "procedures/bodies.h"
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

// Noisy three-level series, some far from zero, where no two candidates come near a tie.
std::vector<double> three_levels(std::size_t n, double offset, double noise, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) {
    const double level = t < n / 4 ? 0.0 : t < 3 * n / 5 ? 3.0 : 1.0;
    x.push_back(offset + (level + u(gen)) * noise);
  }
  return x;
}

PyValue float_list(const std::vector<double>& x) {
  std::vector<PyValue> items;
  for (const double v : x) items.push_back(PyValue::from_float(v));
  return zu::py_new_list(std::move(items));
}

// The straightforward cost: the mean, then the squared deviations, in long double.
double slow_cost(const std::vector<double>& x, std::size_t a, std::size_t b) {
  if (b <= a) return 0.0;
  long double sum = 0;
  for (std::size_t t = a; t < b; ++t) sum += x[t];
  const long double mean = sum / static_cast<long double>(b - a);
  long double ss = 0;
  for (std::size_t t = a; t < b; ++t) ss += (x[t] - mean) * (x[t] - mean);
  return static_cast<double>(ss);
}

double number(const PyValue& d, const char* key) {
  return zu::py_to_float(*zu::py_getitem(d, lit(key))).value();
}
std::int64_t whole(const PyValue& d, const char* key) {
  return zu::py_to_i64(*zu::py_getitem(d, lit(key))).value();
}

// The costs from running sums agree with the straightforward two-pass costs to a few ulps, also
// for a series a billion times its spread away from zero, where plain sums of x and x^2 lose
// every digit; a single value costs nothing.
TEST(SegmentCost, RunningSumsAgreeWithExactCosts) {
  for (const double offset : {0.0, 1e9, -2e7}) {
    const std::vector<double> x = three_levels(300, offset, 1e-3, 7);
    const SegmentSums sums(x);
    ASSERT_TRUE(sums.finite());
    for (const std::size_t a : {0u, 1u, 74u, 150u}) {
      EXPECT_EQ(sums.cost(a, a + 1), 0.0);
      for (const std::size_t b : {a + 2, a + 37, std::size_t{299}, std::size_t{300}}) {
        const double slow = slow_cost(x, a, b);
        EXPECT_NEAR(sums.cost(a, b), slow, 1e-14 * slow) << offset << " " << a << ":" << b;
      }
    }
  }
}

// The rounding bounds that the pruned searches rely on hold against exact arithmetic: on whole
// numbers times a power of two, the deviations from the first value, their sums and L times a
// stretch's sum of squares are exact in 128-bit integers. The series put the first value far from
// the rest (where the running sums carry the most), sit near 2^52, follow a wide trend, swing by
// 2^50, and have squares in the subnormal range, where products lose digits.
TEST(SegmentCost, RoundingBoundsHoldAgainstExactArithmetic) {
  std::mt19937_64 gen(12);
  std::uniform_int_distribution<int> small(-1000, 1000);
  struct Series {
    std::vector<double> whole;  // the values are these times `scale`
    long double scale;
  };
  std::vector<Series> series(5, Series{{}, 1.0L});
  series[0].whole.push_back(0x1p40);
  for (int t = 1; t < 300; ++t) series[0].whole.push_back(small(gen) + 1000.0);
  for (int t = 0; t < 300; ++t) series[1].whole.push_back(0x1p52 + small(gen));
  for (int t = 0; t < 300; ++t) series[2].whole.push_back(static_cast<double>(t) * t - 40000.0);
  for (int t = 0; t < 300; ++t) series[3].whole.push_back((t % 2 ? 0x1p50 : -0x1p50) + small(gen));
  for (int t = 0; t < 300; ++t) series[4].whole.push_back(small(gen));
  series[4].scale = 0x1p-540L;
  for (const Series& c : series) {
    std::vector<double> x;
    for (const double k : c.whole) x.push_back(static_cast<double>(k * c.scale));
    const SegmentSums sums(x);
    const SegmentSums::Rounding r = sums.rounding();
    std::vector<__int128> s{0}, q{0};
    for (const double k : c.whole) {
      const auto d = static_cast<__int128>(k - c.whole[0]);
      s.push_back(s.back() + d);
      q.push_back(q.back() + d * d);
    }
    for (std::size_t a = 0; a < x.size(); a += 7) {
      for (std::size_t b = a + 1; b <= x.size(); b += 5) {
        const auto length = static_cast<__int128>(b - a);
        const __int128 sum = s[b] - s[a];
        const long double exact = static_cast<long double>((q[b] - q[a]) * length - sum * sum) /
                                  static_cast<long double>(length) * c.scale * c.scale;
        EXPECT_LE(std::fabs(sums.cost(a, b) - exact), r.error + 0x1p-60L * exact) << a << ":" << b;
        EXPECT_LE(exact, r.largest) << a << ":" << b;
        const long double mean =
            static_cast<long double>(sum) / static_cast<long double>(length) * c.scale;
        const double centre = sums.centre(a, b);
        EXPECT_LE(std::fabs(centre - mean),
                  sums.centre_error(a, b, centre) + 0x1p-60L * std::fabs(mean))
            << a << ":" << b;
        EXPECT_LE(sums.lowest(), mean);
        EXPECT_GE(sums.highest(), mean);
      }
    }
  }
}

// Long noisy series against a slow search over every candidate with straightforward costs: the
// same change points, and the reported costs within rounding.
TEST(ChangePointBodies, LongSeriesAgainstASlowSearch) {
  for (const double offset : {0.0, 1e8}) {
    const std::vector<double> x = three_levels(160, offset, 0.5, 11);
    const std::size_t n = x.size();

    std::size_t k_ref = 0;
    double best = INFINITY;
    for (std::size_t k = 2; k + 2 <= n; ++k) {
      const double c = slow_cost(x, 0, k) + slow_cost(x, k, n);
      if (c < best) best = c, k_ref = k;
    }
    const ProcedureResult one = bodies::change_point_mean_shift(float_list(x), lit(2));
    ASSERT_TRUE(one.ok()) << shown(one);
    EXPECT_EQ(whole(*one, "change_index"), static_cast<std::int64_t>(k_ref)) << offset;
    EXPECT_NEAR(number(*one, "cost"), best, 1e-12 * best) << offset;

    std::size_t i_ref = 0, j_ref = 0;
    best = INFINITY;
    for (std::size_t i = 2; i + 4 <= n; ++i) {
      for (std::size_t j = i + 2; j + 2 <= n; ++j) {
        const double c = slow_cost(x, 0, i) + slow_cost(x, i, j) + slow_cost(x, j, n);
        if (c < best) best = c, i_ref = i, j_ref = j;
      }
    }
    const ProcedureResult two = bodies::two_change_points(float_list(x), lit(2));
    ASSERT_TRUE(two.ok()) << shown(two);
    EXPECT_EQ(whole(*two, "change_1"), static_cast<std::int64_t>(i_ref)) << offset;
    EXPECT_EQ(whole(*two, "change_2"), static_cast<std::int64_t>(j_ref)) << offset;
    EXPECT_NEAR(number(*two, "cost"), best, 1e-12 * best) << offset;

    // Optimal partitioning with straightforward costs, then its segments' sum of squares.
    const double penalty = 3.0;
    std::vector<double> F(n + 1, 0.0);
    std::vector<std::size_t> last(n + 1, 0);
    for (std::size_t b = 1; b <= n; ++b) {
      F[b] = INFINITY;
      for (std::size_t a = 0; a < b; ++a) {
        const double c = F[a] + slow_cost(x, a, b) + penalty;
        if (c < F[b]) F[b] = c, last[b] = a;
      }
    }
    std::vector<std::int64_t> ends;
    double cost = 0.0;
    for (std::size_t b = n; b > 0; b = last[b]) {
      cost += slow_cost(x, last[b], b);
      if (last[b] > 0) ends.insert(ends.begin(), static_cast<std::int64_t>(last[b]));
    }
    const ProcedureResult many = bodies::penalised_change_points(float_list(x), lit(penalty));
    ASSERT_TRUE(many.ok()) << shown(many);
    const std::vector<PyValue> indices =
        zu::py_to_vec(*zu::py_getitem(*many, lit("change_indices"))).value();
    std::vector<std::int64_t> got;
    for (const PyValue& v : indices) got.push_back(zu::py_to_i64(v).value());
    EXPECT_EQ(got, ends) << offset;
    EXPECT_NEAR(number(*many, "cost"), cost, 1e-12 * cost) << offset;
  }
}

// The searches still count their work: a long series under a small budget stops with the work
// limit instead of running to its end. Two change points sets most pairs aside by bounds, so its
// series is the longer one.
TEST(ChangePointBodies, WorkLimitStopsALongSearch) {
  for (const bool penalised : {false, true}) {
    const PyValue x = float_list(three_levels(penalised ? 3000 : 30000, 0.0, 1.0, 3));
    zu::BudgetRun run(200000);
    const ProcedureResult r = penalised ? bodies::penalised_change_points(x, lit(5.0))
                                        : bodies::two_change_points(x, lit(2));
    EXPECT_TRUE(run.finish().exceeded);
    EXPECT_EQ(shown(r), "Unsupported(\"work limit\")") << penalised;
  }
}

// The bound search over blocks of starts counts its work too: a long trend, where it takes over
// from pricing every live candidate, stops with the work limit under a small budget.
TEST(ChangePointBodies, WorkLimitStopsABoundSearch) {
  std::vector<PyValue> items;
  for (int t = 0; t < 40000; ++t) items.push_back(PyValue::from_float(0.001 * t));
  zu::BudgetRun run(2000000);
  const ProcedureResult r =
      bodies::penalised_change_points(zu::py_new_list(std::move(items)), lit(5.0));
  EXPECT_TRUE(run.finish().exceeded);
  EXPECT_EQ(shown(r), "Unsupported(\"work limit\")");
}

// The scans over every candidate on the costs from running sums, in the order and with the tie
// rule the searches must keep: the reference of the pruned searches, to the index.
TwoCuts scan_two_cuts(const SegmentSums& sums, std::size_t ms) {
  const std::size_t n = sums.size();
  TwoCuts best{ms, 2 * ms};
  double best_cost = 0.0;
  bool found = false;
  for (std::size_t i = ms; i + 2 * ms <= n; ++i) {
    const double head = sums.cost(0, i);
    for (std::size_t j = i + ms; j + ms <= n; ++j) {
      const double c = (head + sums.cost(i, j)) + sums.cost(j, n);
      if (!found || c < best_cost) {
        found = true;
        best = {i, j};
        best_cost = c;
      }
    }
  }
  return best;
}

std::vector<std::int64_t> scan_last_changes(const SegmentSums& sums, double penalty) {
  const std::size_t n = sums.size();
  std::vector<double> F(n + 1, 0.0);
  std::vector<std::int64_t> last(n + 1, 0);
  for (std::size_t b = 1; b <= n; ++b) {
    std::size_t best_a = 0;
    double best_value = (F[0] + sums.cost(0, b)) + penalty;
    for (std::size_t a = 1; a < b; ++a) {
      const double c = (F[a] + sums.cost(a, b)) + penalty;
      if (c < best_value) {
        best_a = a;
        best_value = c;
      }
    }
    F[b] = best_value;
    last[b] = static_cast<std::int64_t>(best_a);
  }
  return last;
}

std::vector<double> repeated(const std::vector<double>& block, std::size_t times) {
  std::vector<double> x;
  for (std::size_t k = 0; k < times; ++k) x.insert(x.end(), block.begin(), block.end());
  return x;
}

// The values, then the same backwards: splits mirrored about the middle cost exactly the same.
std::vector<double> mirrored(std::vector<double> x) {
  x.insert(x.end(), x.rbegin(), x.rend());
  return x;
}

// Uniform whole numbers 0..top, divided by `unit`: many equal values and equal costs.
std::vector<double> coarse_noise(std::size_t n, int top, double unit, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_int_distribution<int> d(0, top);
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) x.push_back(d(gen) / unit);
  return x;
}

std::vector<double> random_walk(std::size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> step;
  std::vector<double> x{0.0};
  while (x.size() < n) x.push_back(x.back() + step(gen));
  return x;
}

std::vector<double> with_first(double first, std::vector<double> x) {
  x.insert(x.begin(), first);
  return x;
}

std::vector<double> with_last(std::vector<double> x, double last) {
  x.push_back(last);
  return x;
}

std::vector<double> joined(std::vector<double> x, const std::vector<double>& y) {
  x.insert(x.end(), y.begin(), y.end());
  return x;
}

// Rounded to three decimals, as measured values are.
double decimals(double v) { return std::round(v * 1000.0) / 1000.0; }

// from + slope t plus uniform noise of the given size, t = 0..n-1.
std::vector<double> trend(std::size_t n, double from, double slope, double noise, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) {
    x.push_back(decimals(from + slope * static_cast<double>(t) + noise * u(gen)));
  }
  return x;
}

std::vector<double> sawtooth(std::size_t n, std::size_t period) {
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) x.push_back(static_cast<double>(t % period) / 10.0);
  return x;
}

// Three levels, a season of 12 and uniform noise, in three decimals: measured data with changes.
std::vector<double> seasonal_levels(std::size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) {
    const double level = t < n / 3 ? 20.0 : t < 2 * n / 3 ? 23.5 : 21.0;
    x.push_back(decimals(level + static_cast<double>(static_cast<int>(t % 12) - 6) * 0.25 + u(gen)));
  }
  return x;
}

// from + slope t for t = 0..n-1 as doubles, unrounded.
std::vector<double> line(std::size_t n, double from, double slope) {
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) x.push_back(from + slope * static_cast<double>(t));
  return x;
}

// Each value times `factor`.
std::vector<double> times(std::vector<double> x, double factor) {
  for (double& v : x) v *= factor;
  return x;
}

// The values for t = 0..n-1 in three decimals.
template <typename F>
std::vector<double> curve(std::size_t n, F value) {
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) x.push_back(decimals(value(static_cast<double>(t))));
  return x;
}

// The pruned searches choose exactly what the scans over every candidate choose: the same two
// ends, and the same last change for every prefix, on series full of ties (equal values, repeated
// blocks, mirrored series whose mirrored splits tie in exact arithmetic but not in rounding), at
// the shortest admissible lengths, far from zero, at magnitudes whose squares are subnormal or
// near overflow, on noisy series of a few thousand values, and on the shapes where few first ends
// can be pruned functionally: trends, long constant stretches (where a free cut ties everywhere
// in the stretch), a sawtooth and random walks.
TEST(ChangePointSearches, ChooseWhatAScanOverEveryCandidateChooses) {
  const struct {
    const char* name;
    std::vector<double> x;
    std::vector<std::size_t> min_sizes;
    std::vector<double> penalties;
  } cases[] = {
      {"constant", std::vector<double>(40, 2.5), {1, 2, 13}, {0.1, 1.0}},
      {"constant, inexact mean", std::vector<double>(30, 0.1), {1, 10}, {1e-3}},
      {"step at the end", with_last(std::vector<double>(59, 0.0), 1.0), {1, 2, 5}, {0.1, 0.5, 1.0}},
      {"repeated block", repeated({1, 2, 3}, 20), {1, 2, 3, 20}, {0.5, 2.0, 10.0}},
      {"pairs of levels", repeated({0, 0, 1, 1}, 15), {1, 2, 4}, {0.25, 0.5, 1.0}},
      {"alternating", repeated({0, 1}, 40), {1, 2, 3}, {0.1, 0.25, 1.0}},
      // A pruning that ignores rounding drops the chosen last change here (penalty 0.1).
      {"mirrored decimals", mirrored({0, 0.5, 0.1, 0, 0.7, 0.7, 0.6, 0.8, 0.2, 0.7}), {1, 2, 3, 6},
       {0.05, 0.1, 0.2}},
      {"repeated decimals", repeated({0.4, 0.4, 0, 0.3, 0.7, 0.5, 0.4, 0.8, 0.1, 0.6, 0.3, 0.8}, 2),
       {1, 2, 8}, {0.1}},
      {"mirrored noise", mirrored(coarse_noise(200, 9, 10.0, 5)), {1, 7}, {0.1, 1.0}},
      {"three values", {1, 2, 3}, {1}, {0.5}},
      {"two values", {0, 10}, {}, {10.0, 50.0, 100.0}},
      {"one pair admissible", {5, 1, 5, 1, 5, 1}, {2}, {1.0}},
      {"two pairs admissible", {4, 9, 4, 9, 4, 9, 4}, {2}, {1.0}},
      {"far from zero", three_levels(500, 1e9, 1e-3, 2), {2, 50}, {1e-6, 1e-5}},
      {"outlier first", with_first(1e8, coarse_noise(400, 20, 4.0, 6)), {2}, {1.0, 5.0}},
      {"squares near overflow", three_levels(300, 0.0, 1e150, 3), {2}, {1e300}},
      {"small", three_levels(300, 0.0, 1e-100, 4), {2}, {1e-200}},
      {"subnormal squares", three_levels(300, 0.0, 1e-160, 5), {2}, {1e-320, 1e-318}},
      {"three levels", three_levels(2000, 0.0, 1.0, 1), {2, 30}, {0.5, 3.0}},
      {"three levels, offset", three_levels(2000, 250.0, 1.0, 8), {2}, {0.2, 3.0}},
      {"coarse noise", coarse_noise(2000, 9, 10.0, 9), {1, 2}, {0.01, 0.1}},
      {"small whole numbers", coarse_noise(1500, 2, 1.0, 10), {1, 3}, {0.5, 2.0}},
      {"random walk", random_walk(1500, 4), {2}, {1.0, 10.0}},
      {"linear trend", trend(2000, 0.0, 0.001, 0.0, 1), {1, 2, 40}, {0.5}},
      {"steep trend far from zero", trend(2000, 1e6, 0.37, 0.0, 1), {2}, {10.0}},
      {"noisy trend", trend(2000, 5.0, 0.005, 1.0, 2), {2, 9}, {2.0}},
      // Up and down again: mirrored pairs tie in exact arithmetic.
      {"trend up and down", mirrored(trend(1000, 0.0, 0.01, 0.0, 1)), {1, 3}, {0.5}},
      {"constant, then a step", joined(std::vector<double>(1500, 20.0),
                                        std::vector<double>(500, 23.5)), {1, 2, 7}, {0.5}},
      {"constant, then noise", joined(std::vector<double>(1400, 20.0),
                                       trend(600, 23.5, 0.0, 1.0, 3)), {2, 25}, {1.0}},
      // A free cut anywhere in either stretch; the costs in the second are rounded, not zero.
      {"a step, then constant", joined(std::vector<double>(500, 0.4),
                                        std::vector<double>(1500, 0.1)), {1, 2, 30}, {0.01}},
      {"constant, then noise at its level", joined(std::vector<double>(1000, 0.0),
                                                    trend(400, 0.0, 0.0, 1.0, 4)), {2}, {1.0}},
      {"sawtooth", sawtooth(2400, 50), {1, 2}, {1.0}},
      {"long random walk", random_walk(2500, 9), {2, 100}, {5.0}},
      {"seasonal levels", seasonal_levels(2400, 5), {2, 12}, {5.0}},
      // Trends keep hundreds of functionally live candidates, so the penalised search bounds
      // blocks of starts instead: gentle and steep, in steps, curved, falling, beside noise, far
      // from zero and at magnitudes whose squares are subnormal or near overflow.
      {"gentle trend", line(2000, 0.0, 0.0001), {2}, {0.05, 0.5}},
      {"gentle trend in steps of ten", trend(2000, 0.0, 0.0001, 0.0, 1), {3}, {0.02, 2.0}},
      {"steep trend", line(2000, 0.0, 0.01), {}, {0.5, 5.0, 50.0}},
      {"accelerating trend", curve(2000, [](double t) { return 1e-6 * t * t; }), {}, {0.5}},
      {"falling trend", trend(2000, 50.0, -0.003, 0.0, 1), {}, {1.0, 5.0}},
      {"trend, then noise", joined(trend(1500, 0.0, 0.001, 0.0, 1), trend(1000, 1.5, 0.0, 1.0, 5)),
       {}, {0.5, 5.0}},
      {"noise, then trend", joined(trend(800, 0.0, 0.0, 0.5, 6), trend(1700, 0.0, 0.002, 0.0, 1)),
       {}, {0.5}},
      {"trend far from zero", line(2000, 1e9, 0.001), {}, {0.5}},
      {"trend with subnormal squares", times(line(1000, 0.0, 0.001), 1e-160), {}, {1e-320}},
      {"trend near overflow", times(line(1500, 0.0, 0.001), 1e150), {}, {1e299}},
      {"slow wave", curve(2000, [](double t) { return 3.0 * std::sin(t / 200.0); }), {}, {2.0}},
      {"trend up and down, gently", mirrored(line(1500, 0.0, 0.0005)), {}, {0.2}},
  };
  for (const auto& c : cases) {
    const SegmentSums sums(c.x);
    ASSERT_TRUE(sums.finite()) << c.name;
    for (const std::size_t ms : c.min_sizes) {
      const Result<TwoCuts> got = least_squares_two_cuts(sums, ms);
      ASSERT_TRUE(got.ok()) << c.name;
      const TwoCuts want = scan_two_cuts(sums, ms);
      EXPECT_EQ(got->first, want.first) << c.name << ", min_size " << ms;
      EXPECT_EQ(got->second, want.second) << c.name << ", min_size " << ms;
    }
    for (const double penalty : c.penalties) {
      const Result<std::vector<std::int64_t>> got = penalised_last_changes(sums, penalty);
      ASSERT_TRUE(got.ok()) << c.name;
      EXPECT_EQ(*got, scan_last_changes(sums, penalty)) << c.name << ", penalty " << penalty;
    }
  }
}

// F(b) of the scan over every start, F(0) = 0.
std::vector<double> scan_heads(const SegmentSums& sums, double penalty) {
  const std::size_t n = sums.size();
  std::vector<double> F(n + 1, 0.0);
  for (std::size_t b = 1; b <= n; ++b) {
    F[b] = (F[0] + sums.cost(0, b)) + penalty;
    for (std::size_t a = 1; a < b; ++a) F[b] = std::min(F[b], (F[a] + sums.cost(a, b)) + penalty);
  }
  return F;
}

// The bound of a block of starts is never above the computed total of any of its starts, on
// trends, ties, mirrored series whose totals tie in exact arithmetic, far from zero and at
// magnitudes whose squares are subnormal or near overflow; and on an exact trend it is tight
// enough that at the last end every block but those next to the chosen start is set aside.
TEST(ChangePointSearches, BlockBoundsNeverExceedATotal) {
  const struct {
    const char* name;
    std::vector<double> x;
    double penalty;
  } cases[] = {
      {"linear trend", line(700, 0.0, 0.01), 0.5},
      {"trend in decimals", trend(600, 3.0, 0.007, 0.0, 1), 0.1},
      {"noisy trend", trend(600, 5.0, 0.005, 1.0, 2), 2.0},
      {"constant", std::vector<double>(300, 0.1), 1e-3},
      {"repeated block", repeated({1, 2, 3}, 150), 0.5},
      {"mirrored decimals", mirrored(repeated({0, 0.5, 0.1, 0, 0.7, 0.7, 0.6, 0.8, 0.2, 0.7}, 30)),
       0.1},
      {"coarse noise", coarse_noise(600, 9, 10.0, 9), 0.01},
      {"far from zero", line(600, 1e9, 0.001), 1e-3},
      {"subnormal squares", times(line(600, 0.0, 0.01), 1e-160), 1e-319},
      {"squares near overflow", times(trend(600, 0.0, 0.01, 0.5, 3), 1e150), 1e299},
  };
  for (const auto& c : cases) {
    const SegmentSums sums(c.x);
    const std::vector<double> F = scan_heads(sums, c.penalty);
    StartBlocks blocks(sums, F);
    const std::size_t n = c.x.size();
    for (std::size_t level = StartBlocks::kLeast; level <= blocks.top(); ++level) {
      const std::size_t width = std::size_t{1} << level;
      for (std::size_t lo = 0; lo + width <= n; lo += width) {
        for (std::size_t t = lo + width; t <= n; t += 1 + (t * 7919) % 13) {
          double least = INFINITY;
          for (std::size_t a = lo; a < lo + width; ++a) {
            least = std::min(least, (F[a] + sums.cost(a, t)) + c.penalty);
          }
          ASSERT_LE(blocks.bound(level, lo, t, c.penalty), least)
              << c.name << ", starts " << lo << " to " << lo + width - 1 << ", end " << t;
        }
      }
    }
  }
  const std::vector<double> x = line(1024, 0.0, 0.001);
  const SegmentSums sums(x);
  const std::vector<double> F = scan_heads(sums, 5.0);
  StartBlocks blocks(sums, F);
  for (std::size_t level = StartBlocks::kLeast; level <= 9; ++level) {
    std::size_t kept = 0;
    for (std::size_t lo = 0; lo + (std::size_t{1} << level) <= 1024; lo += std::size_t{1} << level) {
      if (blocks.bound(level, lo, 1024, 5.0) <= F[1024]) ++kept;
    }
    EXPECT_LE(kept, 2u) << "level " << level;
  }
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
       "INVALID_INPUT: Two change points in the mean (optimal segmentation, CP): the series "
       "is too short for three segments of the minimum length."},
      {{"penalised_change_points", {{"x", "1, 2, 3"}, {"penalty", "-2"}}, ""},
       "INVALID_INPUT: Multiple change points with a penalty (PELT, CP): the penalty must be "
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
