// Segment costs of the change-point searches and the linear trend's total sum of squares: the
// squared deviations of a stretch of values from its own mean, summed exactly, and the same
// costs in O(1) per stretch from running sums for the searches; and the two least-squares
// searches over those costs, with the candidates that cannot win pruned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The sum of (v - m) ** 2 over the values v, m being their mean (exact sum / count); the squares
// are the runtime's float power and are summed with math.fsum, not by a running total. An empty
// segment fails with the mean's ZeroDivision.
ProcedureResult segment_ss(const PyValue& values);

// segment_ss, except that an empty segment costs 0.0 with no arithmetic at all.
ProcedureResult segment_cost(const PyValue& segment);

// Sums of squared deviations of the stretches x[a:b] of a series from their own mean, each in
// O(1) from running sums. The running sums hold the deviations from the first value and their
// squares in double-double arithmetic (Dekker's two-sum and an fma product), and a stretch's sum
// of squares is formed in the same precision before its one rounding, so it stays accurate to a
// few units in the last place however far the series sits from zero and however long it is.
class SegmentSums {
 public:
  explicit SegmentSums(std::span<const double> x);
  // The within-stretch sum of squares of x[a:b] for 0 <= a <= b <= n; 0.0 for fewer than two values.
  double cost(std::size_t a, std::size_t b) const;
  // False when the squares left the double range (deviations beyond about 1.3e154).
  bool finite() const;
  std::size_t size() const { return running_.size() - 1; }

  // The mean of x[a:b] less x[0] (a < b), and how far it may lie from the exact one.
  double centre(std::size_t a, std::size_t b) const;
  double centre_error(std::size_t a, std::size_t b, double centre) const;
  // Every exact mean of a stretch, less x[0], lies in [lowest(), highest()].
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }

  // What rounding does to cost(): |cost(a, b) - C(a, b)| <= error for every stretch, C being the
  // exact sum of squares about the exact mean, and C(a, b) <= largest. Infinite where the bound
  // leaves the double range.
  struct Rounding {
    double error;
    double largest;
  };
  Rounding rounding() const;

 private:
  // The running sums of x - x[0] and of (x - x[0])^2 up to each position, side by side as a
  // stretch's cost reads them.
  struct Running {
    double sum_hi, sum_lo, square_hi, square_lo;
  };
  std::vector<Running> running_;
  double lowest_ = 0.0, highest_ = 0.0;       // the range of x - x[0], rounded outwards
  double largest_sum_ = 0.0;                   // bounds |running sum of x - x[0]|
  double largest_squares_ = 0.0;               // bounds the running sum of squares
  double sum_error_ = 0.0;  // bounds the rounding of a difference of two running sums
};

// The live candidates for the start of the last segment of a least-squares segmentation, with
// functional pruning (Maidstone, Eckley, Fearnhead and Rigaill 2017, FPOP). A candidate a with
// head h_a (the cost of everything before it) prices the stretch x[a:t] with level mu at
// q_a(mu) = h_a + sum over a <= s < t of (x_s - mu)^2, whose least value over mu is h_a plus the
// stretch's sum of squares. For a < f, q_a - q_f = h_a - h_f + sum over a <= s < f of
// (x_s - mu)^2 does not depend on t, so where f undercuts a by more than the margin it does so
// for every later t. A candidate leaves once, for every level mu a stretch's mean can take,
// some other candidate undercuts it by more than the margin: its least value then exceeds
// another's by more than the margin at every later t, and a margin that covers the rounding of
// the compared costs keeps every candidate that a scan over all of them could choose, ties
// included.
class LastChangeCandidates {
 public:
  // The levels where a candidate may still be the best, as a few closed intervals; where there
  // would be more, two neighbours are joined, which keeps more levels and so stays safe.
  struct Span {
    double lo, hi;
  };
  static constexpr std::size_t kSpans = 4;
  struct Live {
    std::size_t at;
    double head;
    std::uint32_t spans;
    std::array<Span, kSpans> keep;
  };

  // `margin` as derived where the searches call this; an infinite margin prunes nothing.
  LastChangeCandidates(const SegmentSums& sums, double margin);
  // The live candidates, ascending.
  const std::vector<Live>& live() const { return live_; }
  // Adds the candidate `at` with head `head`, all live candidates being before it, where
  // `stretch_costs[k]` is sums.cost(live()[k].at, at); drops the live candidates it leaves with
  // no level. Returns how many comparisons that took.
  std::size_t add(std::size_t at, double head, std::span<const double> stretch_costs);
  // Drops the live candidates for which keep(candidate) is false: those that a search has shown
  // cannot take part in its answer any more. They no longer undercut later candidates, which
  // only keeps more.
  template <typename Keep>
  void retain(Keep keep) {
    std::erase_if(live_, [&](const Live& c) { return !keep(c); });
  }

 private:
  const SegmentSums& sums_;
  double margin_;
  double slack_;  // the cost rounding bound, added to the margin in the radii
  bool prunes_;
  std::vector<Live> live_;
};

// The counted operations that one segment cost from running sums stands for: the two
// differences of running sums, the square of the sum, its division by the count and the
// subtraction.
constexpr std::uint64_t kCostSteps = 5;

// The ends i < j of the first two of three segments of at least min_size values each that a scan
// over every pair, in increasing i and then j, on (cost(0, i) + cost(i, j)) + cost(j, n) keeps
// (the first strictly smaller cost wins), for min_size >= 1 and n >= 3 min_size. Blocks of pairs
// whose least possible total cannot reach the best found are set aside by branch and bound; what
// is left is priced pair by pair where it is small, and otherwise swept with the first ends
// pruned functionally. Charges the work budget.
struct TwoCuts {
  std::size_t first, second;
};
Result<TwoCuts> least_squares_two_cuts(const SegmentSums& sums, std::size_t min_size);

// Optimal partitioning with a penalty per segment, F(0) = 0 and F(b) the least over a < b of
// (F(a) + cost(a, b)) + penalty, the first a of the least value kept: the returned last[b] = a
// for b = 1..n (last[0] = 0), exactly as a scan over every a would give it. Charges the work
// budget.
Result<std::vector<std::int64_t>> penalised_last_changes(const SegmentSums& sums,
                                                         double penalty);

}  // namespace ts
