// Bodies of the topic Change points: one shift in the mean (CUSUM and least squares), two or
// penalised many shifts by exhaustive least-squares segmentation, and the tabular CUSUM chart.
// Change indices are 1-based ends of segments: k means the first segment is x_1..x_k, which is
// the slice x[:k].
#include <cstdint>
#include <optional>
#include <string>

#include "procedures/bodies.h"
#include "procedures/change_points_core.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"
#include "runtime/methods.h"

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
// sum of squares; each candidate's two costs are computed from the segment's own values.
ProcedureResult change_point_mean_shift(PyValue x, PyValue min_size) {
  x = ZU_TRY(check_series(x, "the series"));
  const PyValue ms = ZU_TRY(check_segments(x, min_size, 2, Text::TooShortForTwoSegments));
  const PyValue n = ZU_TRY(len(x));

  const std::int64_t first = ZU_TRY(to_i64(ms));
  const std::int64_t last = ZU_TRY(to_i64(ZU_TRY(add(ZU_TRY(sub(n, ms)), lit(1)))));
  std::int64_t best_k = 0;
  PyValue best_cost = none();
  for (std::int64_t k = first; k < last; ++k) {
    const PyValue left = ZU_TRY(segment_cost(ZU_TRY(slice(x, std::nullopt, k))));
    const PyValue c = ZU_TRY(add(left, ZU_TRY(segment_cost(ZU_TRY(slice(x, k, std::nullopt))))));
    if (best_cost.is_none() || ZU_TRY(lt(c, best_cost))) {
      best_k = k;
      best_cost = c;
    }
  }
  const PyValue before = ZU_TRY(series_mean(ZU_TRY(slice(x, std::nullopt, best_k))));
  const PyValue after = ZU_TRY(series_mean(ZU_TRY(slice(x, best_k, std::nullopt))));
  const PyValue total = ZU_TRY(segment_ss(x));
  return outputs({{"change_index", lit(best_k)},
                  {"mean_before", before},
                  {"mean_after", after},
                  {"cost", best_cost},
                  {"reduction", ZU_TRY(sub(total, best_cost))}});
}

// The two ends i < j that cut x into three segments of at least min_size values with the least
// total within-segment sum of squares, by trying every admissible pair. Segment costs come from a
// cost function that computes each distinct segment once per call.
ProcedureResult two_change_points(PyValue x, PyValue min_size) {
  x = ZU_TRY(check_series(x, "the series"));
  const PyValue ms = ZU_TRY(check_segments(x, min_size, 3, Text::TooShortForThreeSegments));
  const PyValue n = ZU_TRY(len(x));

  const PyValue cost = cached_segment_cost(x);
  const auto C = [&](const PyValue& a, const PyValue& b) -> ProcedureResult {
    const PyValue args[] = {a, b};
    return zu::py_call(cost, args);
  };
  // i in ms .. n - 2 ms and j in i + ms .. n - ms, both ends included.
  const std::int64_t i_first = ZU_TRY(to_i64(ms));
  const PyValue i_end = ZU_TRY(add(ZU_TRY(sub(n, ZU_TRY(mul(lit(2), ms)))), lit(1)));
  const std::int64_t i_last = ZU_TRY(to_i64(i_end));
  std::int64_t best_i = 0, best_j = 0;
  PyValue best_cost = none();
  for (std::int64_t i = i_first; i < i_last; ++i) {
    const PyValue vi = lit(i);
    const std::int64_t j_first = ZU_TRY(to_i64(ZU_TRY(add(vi, ms))));
    const std::int64_t j_last = ZU_TRY(to_i64(ZU_TRY(add(ZU_TRY(sub(n, ms)), lit(1)))));
    for (std::int64_t j = j_first; j < j_last; ++j) {
      const PyValue vj = lit(j);
      const PyValue head = ZU_TRY(C(lit(0), vi));
      const PyValue two = ZU_TRY(add(head, ZU_TRY(C(vi, vj))));
      const PyValue c = ZU_TRY(add(two, ZU_TRY(C(vj, n))));
      // Ties keep the smallest i and, for it, the smallest j.
      if (best_cost.is_none() || ZU_TRY(lt(c, best_cost))) {
        best_i = i;
        best_j = j;
        best_cost = c;
      }
    }
  }
  const PyValue first_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, std::nullopt, best_i))));
  const PyValue second_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, best_i, best_j))));
  const PyValue third_mean = ZU_TRY(series_mean(ZU_TRY(slice(x, best_j, std::nullopt))));
  return outputs({{"change_1", lit(best_i)},
                  {"change_2", lit(best_j)},
                  {"means", list_of({first_mean, second_mean, third_mean})},
                  {"cost", best_cost}});
}

// Optimal partitioning (Jackson et al. 2005): F(b) = min over a < b of F(a) + SS(x[a:b]) + penalty,
// F(0) = 0, so every segment, the first included, carries one penalty. Every a is tried for every
// b, with no pruning, and equal candidates keep the earlier last change. The reported cost is the
// within-segment sum of squares of the chosen segments, without the penalties.
ProcedureResult penalised_change_points(PyValue x, PyValue penalty) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  const PyValue beta = ZU_TRY(check_finite(penalty, "the penalty"));
  if (ZU_TRY(le(beta, lit(0)))) {
    return reject("the penalty" + std::string(text(Text::Positive)));
  }

  const std::int64_t n = ZU_TRY(size(x));
  const std::int64_t slots = ZU_TRY(int_add(n, 1));
  const PyValue F = ZU_TRY(repeat(lit(0.0), slots));
  const PyValue last = ZU_TRY(repeat(lit(0), slots));
  for (std::int64_t b = 1; b < slots; ++b) {
    std::int64_t best_a = 0;
    PyValue best_value = none();
    for (std::int64_t a = 0; a < b; ++a) {
      const PyValue fa = ZU_TRY(item(F, a));
      const PyValue with_segment = ZU_TRY(add(fa, ZU_TRY(segment_cost(ZU_TRY(slice(x, a, b))))));
      const PyValue c = ZU_TRY(add(with_segment, beta));
      if (best_value.is_none() || ZU_TRY(lt(c, best_value))) {
        best_a = a;
        best_value = c;
      }
    }
    ZU_TRY(set_item(F, b, best_value));
    ZU_TRY(set_item(last, b, lit(best_a)));
  }

  // Back from the end through the last change of each prefix.
  const PyValue cps = list_of({});
  PyValue b = lit(n);
  for (;;) {
    const PyValue end = ZU_TRY(item(last, b));
    if (!ZU_TRY(lt(lit(0), end))) break;
    ZU_TRY(append(cps, end));
    b = end;
  }
  ZU_TRY(zu::dispatch_method(cps, "reverse", {}));

  const PyValue bounds = ZU_TRY(add(ZU_TRY(add(list_of({lit(0)}), cps)), list_of({lit(n)})));
  const PyValue costs = list_of({});
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zip(bounds, ZU_TRY(slice(bounds, 1, {}))))))) {
    const std::int64_t from = ZU_TRY(to_i64(ZU_TRY(item(pair, 0))));
    const std::int64_t to = ZU_TRY(to_i64(ZU_TRY(item(pair, 1))));
    ZU_TRY(append(costs, ZU_TRY(segment_cost(ZU_TRY(slice(x, from, to))))));
  }
  return outputs(
      {{"n_changes", ZU_TRY(len(cps))}, {"change_indices", cps}, {"cost", ZU_TRY(fsum(costs))}});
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
