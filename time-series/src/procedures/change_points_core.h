// Segment costs of the change-point searches and the linear trend's total sum of squares: the
// squared deviations of a stretch of values from its own mean, summed exactly, and the same
// costs in O(1) per stretch from running sums for the searches; and the two least-squares
// searches over those costs, with the candidates that cannot win pruned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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
  // Adds the candidate `at` with head `head` and every level kept, compared with no live
  // candidate: it keeps more levels than add() would leave it, and the live candidates keep those
  // it would have taken from them, which is safe. Candidates added later by add() compare with it.
  void append(std::size_t at, double head);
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

// Lower bounds for optimal partitioning with a penalty on the totals (heads[a] + cost(a, t)) +
// penalty of whole blocks of candidate starts a, the blocks being aligned: [i 2^level,
// (i + 1) 2^level). A block is built once, when first asked for, from the starts' heads and the
// costs of their stretches up to its end e. With L = e - a and M_a the mean of x[a:e], splitting a
// stretch at e gives, exactly,
//   C(a, t) = C(a, e) + C(e, t) + L (t - e) / (t - a) (M_a - mean of x[e:t])^2,
// so the least total over the block is at least the least over its starts of
// (heads[a] + C(a, e)) + L lambda, plus C(e, t), where lambda is (t - e) / (t - lo) times the
// square of the distance from the mean of x[e:t] to the range of the M_a. That least value is read
// off the lower convex hull of the points (L, heads[a] + C(a, e)), built exactly on integers; a
// bound then loses only what the range of means and the factor (t - a) leave out, which on a trend
// is of second order in the block's width, so a bound search over the blocks prices few starts.
class StartBlocks {
 public:
  // The smallest blocks hold 2^kLeast starts.
  static constexpr std::size_t kLeast = 2;

  // `heads` holds F(a) for every start of the blocks asked about; it may be filled as the ends
  // advance, but an entry once read must stay as it is.
  StartBlocks(const SegmentSums& sums, const std::vector<double>& heads);
  // A double that the computed total (heads[a] + sums.cost(a, t)) + penalty of every start a of
  // the block [lo, lo + 2^level) does not fall below, for lo + 2^level <= t and level >= kLeast;
  // -infinity where the magnitudes leave the double range.
  double bound(std::size_t level, std::size_t lo, std::size_t t, double penalty);
  // Frees the blocks that end at or before `from`: they will not be asked about again.
  void release_before(std::size_t from);
  // The starts read in building blocks so far.
  std::uint64_t built() const { return built_; }
  // The largest level of a block.
  std::size_t top() const { return levels_.size() - 1; }

 private:
  struct Vertex {
    std::int64_t scaled;   // heads[a] + cost(a, e), in the block's units, rounded down
    std::uint32_t length;  // e - a
    double slope;          // to the next vertex, in those units per value, rounded
  };
  struct Block {
    bool built = false;
    bool usable = false;
    std::uint32_t vertices = 0;          // its hull: pool_[first, first + vertices)
    std::size_t first = 0;
    double unit = 1.0, per_unit = 1.0;    // 2^scale and 2^-scale
    double mean_lo = 0.0, mean_hi = 0.0;  // every M_a, less x[0], lies in [mean_lo, mean_hi]
  };
  Block& block(std::size_t level, std::size_t lo);
  void build(Block& b, std::size_t level, std::size_t lo);
  // A lower bound on the least of scaled + length lambda over every start of the block.
  double least_on_hull(const Block& b, double lambda, std::size_t width) const;
  // Moves the hulls of the usable blocks to a new pool, leaving out those of freed blocks.
  void compact();

  const SegmentSums& sums_;
  const std::vector<double>& heads_;
  double error_;  // the cost rounding bound of SegmentSums::rounding
  std::vector<std::vector<Block>> levels_;
  std::vector<std::size_t> released_;  // per level, the blocks before this index are freed
  // The hulls of the blocks side by side, by length ascending within each; the blocks built, as
  // (level, index), in the order they were built; and how many vertices usable blocks hold.
  std::vector<Vertex> pool_;
  std::vector<std::pair<std::size_t, std::size_t>> made_;
  std::size_t held_ = 0;
  std::vector<double> values_;  // scratch of build()
  std::uint64_t built_ = 0;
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
