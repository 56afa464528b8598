// Bodies of the topic Change points: one shift in the mean (CUSUM and least squares), two or
// penalised many shifts by least-squares segmentation on segment costs from running sums, and
// the tabular CUSUM chart.
// Change indices are 1-based ends of segments: k means the first segment is x_1..x_k, which is
// the slice x[:k].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "procedures/bodies.h"
#include "procedures/change_points_core.h"
#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The minimum segment length of a search for `segments` segments of the checked series x: a
// whole number of at least 1, and x long enough for that many segments of it (len(x) <
// segments * min_size is refused with `too_short`). Returns the length as an Int.
ProcedureResult check_segments(const PyValue& x, const PyValue& min_size, std::int64_t segments,
                               Text too_short) {
  const PyValue ms = ZU_TRY(check_whole(min_size, "the minimum segment length", lit(1), none()));
  const PyValue n = ZU_TRY(len(x));
  if (ZU_TRY(lt(n, ZU_TRY(mul(lit(segments), ms))))) return reject(std::string(text(too_short)));
  return ms;
}

}  // namespace

// The change point where the running sum of deviations from the overall mean is largest in
// absolute value (Page's CUSUM estimate). The running sum is formed in series order, so a
// constant series whose mean is inexact still has a (tiny) largest excursion.
ProcedureResult cusum_change_point(PyValue x) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(3), "the series"));
  const std::int64_t n = ZU_TRY(size(x));
  const PyValue m = ZU_TRY(series_mean(x));

  PyValue s = lit(0.0);
  std::int64_t best_k = 0;
  PyValue best_value = none();
  for (std::int64_t k = 1; k < n; ++k) {
    const PyValue xk = ZU_TRY(item(x, ZU_TRY(int_sub(k, 1))));
    s = ZU_TRY(zu::py_iadd(s, ZU_TRY(sub(xk, m))));
    const PyValue size_now = ZU_TRY(abs(s));
    // Only a strictly larger excursion moves the estimate, so ties keep the smallest k.
    if (best_value.is_none() || ZU_TRY(lt(best_value, size_now))) {
      best_k = k;
      best_value = size_now;
    }
  }
  const PyValue before = ZU_TRY(series_mean(ZU_TRY(slice(x, std::nullopt, best_k))));
  const PyValue after = ZU_TRY(series_mean(ZU_TRY(slice(x, best_k, std::nullopt))));
  return outputs({{"change_index", lit(best_k)},
                  {"max_cusum", best_value},
                  {"mean_before", before},
                  {"mean_after", after}});
}

// The split into two segments of at least min_size values that leaves the least within-segment
// sum of squares. The candidates are compared on their costs from running sums (O(1) each); the
// chosen split's cost is then the exact segment costs of its two segments. A constant series
// costs nothing anywhere, so its first admissible split is taken without a search.
ProcedureResult change_point_mean_shift(PyValue x, PyValue min_size) {
  x = ZU_TRY(check_series(x, "the series"));
  const PyValue ms = ZU_TRY(check_segments(x, min_size, 2, Text::TooShortForTwoSegments));
  const PyValue n = ZU_TRY(len(x));

  const std::int64_t first = ZU_TRY(to_i64(ms));
  const std::int64_t last = ZU_TRY(to_i64(ZU_TRY(add(ZU_TRY(sub(n, ms)), lit(1)))));
  const std::vector<double> xs = ZU_TRY(float_values(x));
  std::int64_t best_k = first;
  if (!all_equal(xs)) {
    const SegmentSums sums(xs);
    if (!sums.finite()) return PyError::overflow();
    // Each candidate stands for two segment costs, their sum and the comparison.
    ZU_TRY(charge_steps(static_cast<std::uint64_t>(last - first) * (2 * kCostSteps + 2)));
    const std::size_t end = xs.size();
    double best_cost = 0.0;
    for (std::int64_t k = first; k < last; ++k) {
      const auto cut = static_cast<std::size_t>(k);
      const double c = sums.cost(0, cut) + sums.cost(cut, end);
      // Only a strictly smaller cost moves the split, so ties keep the smallest k.
      if (k == first || c < best_cost) {
        best_k = k;
        best_cost = c;
      }
    }
  }
  const PyValue left = ZU_TRY(segment_cost(ZU_TRY(slice(x, std::nullopt, best_k))));
  const PyValue best_cost =
      ZU_TRY(add(left, ZU_TRY(segment_cost(ZU_TRY(slice(x, best_k, std::nullopt))))));
  const PyValue before = ZU_TRY(series_mean(ZU_TRY(slice(x, std::nullopt, best_k))));
  const PyValue after = ZU_TRY(series_mean(ZU_TRY(slice(x, best_k, std::nullopt))));
  const PyValue total = ZU_TRY(segment_ss(x));
  const PyValue reduction = ZU_TRY(sub(total, best_cost));
  return outputs({{"change_index", lit(best_k)},
                  {"mean_before", before},
                  {"mean_after", after},
                  {"cost", best_cost},
                  {"reduction", reduction}});
}

// The two ends i < j that cut x into three segments of at least min_size values with the least
// total within-segment sum of squares on the costs from running sums, the first such pair in
// increasing i and then j; the search sets aside by bounds the blocks of pairs that cannot win
// and prunes the first ends functionally where bounds do not separate the pairs (about n log n
// work on trends, steps, noise and random walks; O(n^2) remains possible). The chosen pair's
// cost is then the exact segment costs of its three segments, added left to right. A constant
// series takes the first pair unsearched.
ProcedureResult two_change_points(PyValue x, PyValue min_size) {
  x = ZU_TRY(check_series(x, "the series"));
  const PyValue ms = ZU_TRY(check_segments(x, min_size, 3, Text::TooShortForThreeSegments));

  const std::int64_t shortest = ZU_TRY(to_i64(ms));
  const std::vector<double> xs = ZU_TRY(float_values(x));
  std::int64_t best_i = shortest;
  std::int64_t best_j = ZU_TRY(int_add(shortest, shortest));
  if (!all_equal(xs)) {
    const SegmentSums sums(xs);
    if (!sums.finite()) return PyError::overflow();
    const TwoCuts cuts = ZU_TRY(least_squares_two_cuts(sums, static_cast<std::size_t>(shortest)));
    best_i = static_cast<std::int64_t>(cuts.first);
    best_j = static_cast<std::int64_t>(cuts.second);
  }
  const PyValue head = ZU_TRY(segment_cost(ZU_TRY(slice(x, 0, best_i))));
  const PyValue two = ZU_TRY(add(head, ZU_TRY(segment_cost(ZU_TRY(slice(x, best_i, best_j))))));
  const PyValue best_cost =
      ZU_TRY(add(two, ZU_TRY(segment_cost(ZU_TRY(slice(x, best_j, std::nullopt))))));
  const PyValue first_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, std::nullopt, best_i))));
  const PyValue second_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, best_i, best_j))));
  const PyValue third_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, best_j, std::nullopt))));
  return outputs({{"change_1", lit(best_i)},
                  {"change_2", lit(best_j)},
                  {"means", list_of({first_mean, second_mean, third_mean})},
                  {"cost", best_cost}});
}

// Optimal partitioning (Jackson et al. 2005): F(b) = min over a < b of F(a) + SS(x[a:b]) + penalty,
// F(0) = 0, so every segment, the first included, carries one penalty; equal candidates keep the
// earlier last change. The candidates that cannot win are pruned functionally, and where many
// stay (a steady trend) the end is priced by a bound search over blocks of them (O(n^2) work in
// the worst case, about n log n in practice), on the segment costs from running sums. The reported cost is the
// exact within-segment sum of squares of the chosen segments, without the penalties. A constant
// series is one segment: any change would add a penalty and remove nothing.
ProcedureResult penalised_change_points(PyValue x, PyValue penalty) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  const PyValue beta = ZU_TRY(check_finite(penalty, "the penalty"));
  if (ZU_TRY(le(beta, lit(0)))) {
    return reject("the penalty" + std::string(text(Text::Positive)));
  }

  const std::int64_t n = ZU_TRY(size(x));
  const std::int64_t slots = ZU_TRY(int_add(n, 1));
  const std::vector<double> xs = ZU_TRY(float_values(x));
  std::vector<std::int64_t> last(static_cast<std::size_t>(slots), 0);
  if (!all_equal(xs)) {
    const SegmentSums sums(xs);
    if (!sums.finite()) return PyError::overflow();
    last = ZU_TRY(penalised_last_changes(sums, ZU_TRY(to_f64(beta))));
  }

  // Back from the end through the last change of each prefix.
  std::vector<PyValue> ends;
  for (std::int64_t b = n; last[static_cast<std::size_t>(b)] > 0;) {
    b = last[static_cast<std::size_t>(b)];
    ends.push_back(lit(b));
  }
  const PyValue cps = list_of(std::vector<PyValue>(ends.rbegin(), ends.rend()));

  const PyValue bounds = ZU_TRY(add(ZU_TRY(add(list_of({lit(0)}), cps)), list_of({lit(n)})));
  const PyValue costs = list_of({});
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zip(bounds, ZU_TRY(slice(bounds, 1, {}))))))) {
    const std::int64_t from = ZU_TRY(to_i64(ZU_TRY(item(pair, 0))));
    const std::int64_t to = ZU_TRY(to_i64(ZU_TRY(item(pair, 1))));
    ZU_TRY(append(costs, ZU_TRY(segment_cost(ZU_TRY(slice(x, from, to))))));
  }
  const PyValue n_changes = ZU_TRY(len(cps));
  const PyValue cost = ZU_TRY(fsum(costs));
  return outputs({{"n_changes", n_changes}, {"change_indices", cps}, {"cost", cost}});
}

// The two-sided tabular CUSUM chart (Page 1954; Montgomery, Introduction to Statistical Quality
// Control, section 9.1): the upper and lower statistics after the last observation, and the first
// time either exceeds the decision interval. Every observation is processed; an alarm, once
// raised, stays as it was first reported.
ProcedureResult tabular_cusum(PyValue x, PyValue mu0, PyValue k, PyValue h) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(1), "the series"));
  mu0 = ZU_TRY(check_finite(mu0, "the target"));
  k = ZU_TRY(check_finite(k, "the allowance k"));
  h = ZU_TRY(check_finite(h, "the decision interval h"));
  if (ZU_TRY(lt(k, lit(0))) || ZU_TRY(le(h, lit(0)))) {
    return reject(std::string(text(Text::CusumLimits)));
  }

  PyValue upper = lit(0.0);
  PyValue lower = lit(0.0);
  PyValue alarm = lit(0);
  PyValue side = lit("none");
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zu::py_enumerate(x, 1))))) {
    const PyValue t = ZU_TRY(item(pair, 0));
    const PyValue xt = ZU_TRY(item(pair, 1));
    // max(0.0, ...) keeps the first of equal values, so a zero sum (-0.0 too) gives 0.0.
    const PyValue up = ZU_TRY(sub(ZU_TRY(sub(ZU_TRY(add(upper, xt)), mu0)), k));
    upper = ZU_TRY(max_of(lit(0.0), up));
    const PyValue down = ZU_TRY(sub(ZU_TRY(sub(ZU_TRY(add(lower, mu0)), k)), xt));
    lower = ZU_TRY(max_of(lit(0.0), down));
    if (!truth(alarm) && (ZU_TRY(lt(h, upper)) || ZU_TRY(lt(h, lower)))) {
      alarm = t;
      if (ZU_TRY(lt(h, upper)) && ZU_TRY(lt(h, lower))) {
        side = lit("both");
      } else if (ZU_TRY(lt(h, upper))) {
        side = lit("upper");
      } else {
        side = lit("lower");
      }
    }
  }
  return outputs({{"c_plus", upper}, {"c_minus", lower}, {"alarm_index", alarm}, {"side", side}});
}

}  // namespace ts::bodies
