// Segment costs: the exactly summed squared deviations of a segment from its mean, the same costs
// from double-double running sums (Dekker 1971; Hida, Li and Bailey 2001), and the two searches
// over them, pruned functionally (Maidstone, Eckley, Fearnhead and Rigaill 2017) with a margin
// that covers the rounding of the costs and by branch and bound over blocks of candidates (lower
// convex hulls, Andrew 1979), so that they choose what a scan over every candidate chooses.
#include "procedures/change_points_core.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/fatal.h"
#include "procedures/native_kernels.h"
#include "procedures/numerics.h"

namespace ts {

namespace {

// The unit roundoff of double arithmetic.
constexpr double kUnit = 0x1p-53;
// The least subnormal: the most that one rounding of a product or quotient loses on underflow.
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// A double at most (at least) every real that rounds to nearest to x, for a finite x: the step
// |x| 2^-52 is at least the spacing of the doubles next to x, and a subnormal's is the least one.
double below(double x) { return x - (std::fabs(x) * 0x1p-52 + kTiny); }
double above(double x) { return x + (std::fabs(x) * 0x1p-52 + kTiny); }

}  // namespace

ProcedureResult segment_ss(const PyValue& values) {
  const PyValue m = ZU_TRY(series_mean(values));
  const std::vector<PyValue> vs = ZU_TRY(items(values));
  const auto count = static_cast<std::int64_t>(vs.size());
  return fsum_range(0, count, [&](std::int64_t i) -> ProcedureResult {
    const PyValue d = ZU_TRY(sub(vs[static_cast<std::size_t>(i)], m));
    return pow(d, lit(2));
  });
}

ProcedureResult segment_cost(const PyValue& segment) {
  if (!truth(segment)) return lit(0.0);
  return segment_ss(segment);
}

SegmentSums::SegmentSums(std::span<const double> x) {
  const std::size_t n = x.size();
  running_.assign(n + 1, Running{0.0, 0.0, 0.0, 0.0});
  if (n == 0) return;
  const double reference = x[0];
  DD sum, squares;
  double low = reference, high = reference, largest_sum = 0.0, largest_squares = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // The deviation from the first value exactly, as hi + lo.
    const DD d = two_sum(x[i], -reference);
    sum = sum + d;
    squares = squares + d * d;
    running_[i + 1] = {sum.hi, sum.lo, squares.hi, squares.lo};
    low = std::min(low, x[i]);
    high = std::max(high, x[i]);
    largest_sum = std::max(largest_sum, std::fabs(sum.hi));
    largest_squares = std::max(largest_squares, squares.hi);
  }
  // A rounded deviation is within half an ulp of the exact one, so one step out covers it.
  lowest_ = std::nextafter(low - reference, -INFINITY);
  highest_ = std::nextafter(high - reference, INFINITY);
  largest_sum_ = largest_sum * (1.0 + 4.0 * kUnit);
  largest_squares_ = largest_squares * (1.0 + 4.0 * kUnit);
  // See rounding(): twice 6.1 (n + 1) u^2 S.
  sum_error_ = 12.2 * (static_cast<double>(n) + 1.0) * kUnit * kUnit * largest_sum_;
}

double SegmentSums::cost(std::size_t a, std::size_t b) const {
  // One value (or none) is its own mean.
  if (b <= a + 1) return 0.0;
  const Running& from = running_[a];
  const Running& to = running_[b];
  const DD s = DD{to.sum_hi, to.sum_lo} - DD{from.sum_hi, from.sum_lo};
  const DD q = DD{to.square_hi, to.square_lo} - DD{from.square_hi, from.square_lo};
  // sum of squares about the mean = sum of squares - (sum)^2 / count, never below 0.
  const DD ss = q - (s * s) / static_cast<double>(b - a);
  return std::max(0.0, ss.hi + ss.lo);
}

bool SegmentSums::finite() const {
  // The running sums of squares never decrease, so the last one is the largest.
  return std::isfinite(running_.back().square_hi) && std::isfinite(running_.back().sum_hi);
}

double SegmentSums::centre(std::size_t a, std::size_t b) const {
  return (running_[b].sum_hi - running_[a].sum_hi) / static_cast<double>(b - a);
}

double SegmentSums::centre_error(std::size_t a, std::size_t b, double centre) const {
  // The two high words differ by the exact stretch sum within sum_error_ / 2 (the running sums'
  // error) plus their low words, each at most u S; the difference and the division round by u/2
  // of the mean each. Twice that, and a subnormal's worth for an underflowing quotient.
  const double count = static_cast<double>(b - a);
  return (sum_error_ + 4.0 * kUnit * largest_sum_) / count + 2.1 * kUnit * std::fabs(centre) +
         2.0 * kTiny;
}

// The error of cost(a, b), with u = 2^-53, n values, S >= every |running sum| and Q >= every
// running sum of squares, and the relative errors of the double-double steps (Joldes, Muller and
// Popescu 2017, "Tight and rigorous error bounds for basic building blocks of double-word
// arithmetic"; the steps of native_kernels.h are their accurate sum, DWTimesDW1 and DWDivFP1):
// a sum or difference within 3u^2/(1 - 4u) < 3.01u^2, a product within 7u^2 (8u^2 used here), a
// quotient by a double within 3.5u^2.
// - The running sums: each step errs by 3.01u^2 of its result and each square by 8u^2, so a
//   running sum is within e_S = 3.01 n u^2 S of the exact one, a running sum of squares within
//   e_Q = (3.01 n + 8.1) u^2 Q.
// - The stretch's sum s: 2 e_S + 3.01u^2 2S <= 6.1 (n + 1) u^2 S =: e_s; its sum of squares q:
//   2 e_Q + 3.01u^2 Q <= (6.1 n + 20) u^2 Q.
// - s^2 / L (L >= 2; shorter stretches cost an exact 0): the product and quotient add 11.6u^2 of
//   it, and since s*^2 <= L q* <= L Q (Cauchy-Schwarz), the error of s adds at most
//   e_s (2 |s*| + e_s) / L <= 1.42 sqrt(Q) e_s + e_s^2; in all within 11.7u^2 Q + 1.42 sqrt(Q) e_s
//   + e_s^2.
// - q - s^2 / L: 3.01u^2 of the larger, both at most about Q: 3.1u^2 Q.
// Before its last rounding the cost is so within A = (6.1 n + 35) u^2 Q + 1.5 sqrt(Q) e_s + e_s^2
// of the exact C, and the rounding of hi + lo adds u (C + A). Underflow: additions stay exact
// (two-sum and fast-two-sum are error-free, and a sum that lands below 2^-1022 is exact), while
// each product or quotient may lose a subnormal, at most 3 n + 10 of them along one cost.
// Every exact cost is at most the whole series' (a stretch's sum of squares about its own mean
// never exceeds that of a longer stretch containing it), so C <= largest =
// (cost(0, n) + (1 + u) A) / (1 - u). The error returned is twice u largest + (1 + u) A, the
// factor 2 covering the rounding of these bounds themselves.
SegmentSums::Rounding SegmentSums::rounding() const {
  const double n = static_cast<double>(size());
  const double u2 = kUnit * kUnit;
  const double es = sum_error_ / 2.0;
  const double underflow = (3.0 * n + 10.0) * kTiny;
  const double before = (6.1 * n + 35.0) * u2 * largest_squares_ +
                        1.5 * std::sqrt(largest_squares_) * es + es * es + underflow;
  const double largest = (cost(0, size()) + (1.0 + kUnit) * before) * (1.0 + 4.0 * kUnit);
  const double error = 2.0 * (kUnit * largest + (1.0 + kUnit) * before);
  return {std::isfinite(error) ? error : INFINITY, std::isfinite(largest) ? largest : INFINITY};
}

namespace {

// Each comparison of a live candidate with a newcomer stands for a segment cost, the stretch's
// mean (a difference of sums and a division), two radii (three additions or subtractions, a
// division, a square root and a comparison each) and the two ends of a span.
constexpr std::uint64_t kCompareSteps = kCostSteps + 2 + 2 * 6 + 2;
// Each candidate priced stands for a segment cost, two additions and the comparison.
constexpr std::uint64_t kPriceSteps = kCostSteps + 3;

using Span = LastChangeCandidates::Span;

// Keeps of `spans` only what lies in [lo, hi].
std::uint32_t clip(std::array<Span, LastChangeCandidates::kSpans>& spans, std::uint32_t count,
                   double lo, double hi) {
  std::uint32_t kept = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const Span s{std::max(spans[k].lo, lo), std::min(spans[k].hi, hi)};
    if (s.lo <= s.hi) spans[kept++] = s;
  }
  return kept;
}

// Takes the open interval (lo, hi) out of `spans`, keeping both ends (a little more than needed,
// which is safe); where that makes one span too many, the two closest neighbours are joined.
std::uint32_t cut(std::array<Span, LastChangeCandidates::kSpans>& spans, std::uint32_t count,
                  double lo, double hi) {
  std::array<Span, LastChangeCandidates::kSpans + 1> out{};
  std::uint32_t made = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const Span s = spans[k];
    if (s.hi <= lo || hi <= s.lo) {
      out[made++] = s;
      continue;
    }
    if (s.lo <= lo) out[made++] = {s.lo, lo};
    if (hi <= s.hi) out[made++] = {hi, s.hi};
  }
  if (made > LastChangeCandidates::kSpans) {
    std::uint32_t join = 0;
    for (std::uint32_t k = 1; k + 1 < made; ++k) {
      if (out[k + 1].lo - out[k].hi < out[join + 1].lo - out[join].hi) join = k;
    }
    out[join].hi = out[join + 1].hi;
    for (std::uint32_t k = join + 1; k + 1 < made; ++k) out[k] = out[k + 1];
    --made;
  }
  std::copy(out.begin(), out.begin() + made, spans.begin());
  return made;
}

// The margin: with T the exact total of a candidate (its head, the exact cost of its stretch and
// the term added last, all exact doubles but the cost) and c the computed one,
// |c - T| <= E + 2.01u (T + E), E being the cost's rounding bound (two roundings of sums of
// non-negative terms). A dropped candidate's T exceeds some other's T' by more than the margin,
// and T' <= B + 2E, B bounding every exact total (below), so c - c' >= margin (1 - 2.01u) - 2E -
// 4.02u (B + 3E) > 0 for margin = 2 (2E + 4.1u (B + 3E)): the dropped one is strictly worse,
// never even tied.
double search_margin(const SegmentSums::Rounding& r, double bound) {
  return 2.0 * (2.0 * r.error + 4.1 * kUnit * (bound + 3.0 * r.error));
}

}  // namespace

LastChangeCandidates::LastChangeCandidates(const SegmentSums& sums, double margin)
    : sums_(sums),
      margin_(margin),
      slack_(sums.rounding().error),
      prunes_(std::isfinite(margin) && std::isfinite(slack_) &&
              std::isfinite(sums.lowest()) && std::isfinite(sums.highest())) {}

std::size_t LastChangeCandidates::add(std::size_t at, double head,
                                      std::span<const double> stretch_costs) {
  Live fresh{at, head, 1, {}};
  fresh.keep[0] = {sums_.lowest(), sums_.highest()};
  if (!prunes_) {
    live_.push_back(fresh);
    return 0;
  }
  const std::size_t count = live_.size();
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Live& old = live_[k];
    // With m the exact mean of x[old.at:at], L its length and C its exact sum of squares,
    // q_old - q_fresh = old.head - head + C + L (mu - m)^2, and C is within slack_ of the cost.
    const double length = static_cast<double>(at - old.at);
    const double c = stretch_costs[k];
    const double m = sums_.centre(old.at, at);
    const double off = sums_.centre_error(old.at, at, m);
    // Four roundings below, each within u/2 of the sum of the magnitudes: 4u of it is ample.
    const double rounding = 4.0 * kUnit * (margin_ + slack_ + head + old.head + c);
    // The old candidate stays within the margin of the newcomer only where
    // L (mu - m)^2 <= margin + head - old.head - C: an interval about m, taken wide.
    const double room = (((margin_ + slack_) + head) - (old.head + c)) + rounding;
    if (room < 0.0) continue;
    // Widened by 4u of itself and of |m| beyond the roundings above, so that the rounded ends
    // m - reach and m + reach still lie outside the exact interval.
    const double reach =
        (std::sqrt(room / length) * (1.0 + 4.0 * kUnit) + off) * (1.0 + 4.0 * kUnit) +
        4.0 * kUnit * std::fabs(m) + kTiny;
    old.spans = clip(old.keep, old.spans, m - reach, m + reach);
    // The newcomer is undercut by more than the margin where
    // L (mu - m)^2 < head - old.head - C - margin: an interval about m, taken narrow.
    const double deficit = ((head - (old.head + c)) - (slack_ + margin_)) - rounding;
    if (deficit > 0.0 && fresh.spans > 0) {
      const double inner =
          (std::sqrt(deficit / length) * (1.0 - 4.0 * kUnit) - off) * (1.0 - 4.0 * kUnit) -
          4.0 * kUnit * std::fabs(m) - kTiny;
      if (inner > 0.0) fresh.spans = cut(fresh.keep, fresh.spans, m - inner, m + inner);
    }
    if (old.spans == 0) continue;
    if (kept != k) live_[kept] = old;
    ++kept;
  }
  live_.resize(kept);
  if (fresh.spans > 0) live_.push_back(fresh);
  return count;
}

void LastChangeCandidates::append(std::size_t at, double head) {
  Live fresh{at, head, 1, {}};
  fresh.keep[0] = {sums_.lowest(), sums_.highest()};
  live_.push_back(fresh);
}

namespace {

// The pair chosen so far: the least total, and of equal totals the smallest first end and then
// second end, which is the pair that a scan in increasing i and then j keeps (it moves only on a
// strictly smaller total), whatever order the pairs are offered in.
struct PairChoice {
  std::size_t first = 0, second = 0;
  double total = INFINITY;
  bool found = false;
  void offer(std::size_t i, std::size_t j, double c) {
    if (!found || c < total || (c == total && (i < first || (i == first && j < second)))) {
      first = i;
      second = j;
      total = c;
      found = true;
    }
  }
};

// The totals of pairs as the scan forms them, (cost(0, i) + cost(i, j)) + cost(j, n), with the
// costs of the first and the last segment computed once for every end.
class PairTotals {
 public:
  explicit PairTotals(const SegmentSums& sums) : sums_(sums), head_(sums.size() + 1),
                                                  tail_(sums.size() + 1) {
    const std::size_t n = sums.size();
    for (std::size_t k = 0; k <= n; ++k) {
      head_[k] = sums.cost(0, k);
      tail_[k] = sums.cost(k, n);
    }
  }
  double head(std::size_t i) const { return head_[i]; }
  double tail(std::size_t j) const { return tail_[j]; }
  double operator()(std::size_t i, std::size_t j) const {
    return (head_[i] + sums_.cost(i, j)) + tail_[j];
  }

 private:
  const SegmentSums& sums_;
  std::vector<double> head_, tail_;
};

// The pairs (i, j) with i in [i_lo, i_hi], j in [j_lo, j_hi] and j - i >= min_size. Kept tight:
// i_hi + min_size <= j_hi and j_lo >= i_lo + min_size, so every end of the block is admissible
// with some end of the other side.
struct Block {
  std::size_t i_lo, i_hi, j_lo, j_hi;
  double area() const {
    return static_cast<double>(i_hi - i_lo + 1) * static_cast<double>(j_hi - j_lo + 1);
  }
};

// Adds the admissible part of the rectangle to `out`, if it has one.
void push_block(std::vector<Block>& out, std::size_t i_lo, std::size_t i_hi, std::size_t j_lo,
                std::size_t j_hi, std::size_t min_size) {
  if (i_lo > i_hi || j_lo > j_hi || i_lo + min_size > j_hi) return;
  out.push_back({i_lo, std::min(i_hi, j_hi - min_size), std::max(j_lo, i_lo + min_size), j_hi});
}

// The least total that a block's pairs can have, exactly: the cost of a stretch never falls when
// it grows (its sum of squares about the longer stretch's mean is at least that about its own,
// and the added values add squares), so for every pair of the block C(0, i) >= C(0, i_lo),
// C(j, n) >= C(j_hi, n) and, where i_hi < j_lo, C(i, j) >= C(i_hi, j_lo). Computed the way a
// pair's total is, from three costs of disjoint stretches.
double block_bound(const PairTotals& totals, const SegmentSums& sums, const Block& b) {
  const double middle = b.i_hi < b.j_lo ? sums.cost(b.i_hi, b.j_lo) : 0.0;
  return (totals.head(b.i_lo) + middle) + totals.tail(b.j_hi);
}

// A pair of the block near its middle, whose total may lower the best found.
void offer_middle(const PairTotals& totals, const Block& b, std::size_t min_size,
                  PairChoice& choice) {
  std::size_t i = b.i_lo + (b.i_hi - b.i_lo) / 2;
  std::size_t j = std::max(b.j_lo + (b.j_hi - b.j_lo) / 2, i + min_size);
  if (j > b.j_hi) {
    j = b.j_hi;
    i = std::min(i, j - min_size);
  }
  choice.offer(i, j, totals(i, j));
}

// When a block may be set aside. With u = 2^-53, E the cost rounding bound and G >= every exact
// stretch cost (SegmentSums::rounding), a sum (a + b) + c of three computed costs of disjoint
// stretches lies within D = 3E + 2.01u (G + 3E) of the exact sum of their costs, which is at most
// C(0, n) <= G (the stretches and the gaps between them partition the series, and splitting never
// raises a sum of squares): each cost errs by E, and the two roundings by u of sums at most
// (1 + u)^2 (G + 3E). This holds for a pair's computed total and for a block's computed bound L,
// so every pair of a block has a computed total of at least L - 2D. A block is set aside when
// L > fl(best + margin) >= (best + margin)(1 - u), best being a computed total and so at most
// G + D: its pairs then total more than best whenever margin (1 - u) >= 2D + u (G + D). The
// margin below is twice that, which also covers the roundings of these few operations; every
// pair that the scan could keep, a tie with its choice included, therefore stays. Infinite where
// the bound leaves the double range, and then nothing is set aside.
double block_margin(const SegmentSums::Rounding& r) {
  const double d = 3.0 * r.error + 2.01 * kUnit * (r.largest + 3.0 * r.error);
  const double margin = 2.0 * (2.0 * d + kUnit * (r.largest + d));
  return std::isfinite(margin) ? margin : INFINITY;
}

// Each block stands for two totals formed and compared, its bound's and its middle pair's; each
// block halved, for the three costs, the sums and the comparison that choose the side.
constexpr std::uint64_t kBlockSteps = 2 * kPriceSteps;
constexpr std::uint64_t kHalveSteps = 3 * kCostSteps + 5;

// Adds the two halves of a block to `out`, across the ends whose range loosens its bound more:
// along i the bound gives up at most C(0, i_hi) - C(0, i_lo) on the first segment and
// C(i_lo, j_lo) - C(i_hi, j_lo) on the middle one, along j at most C(j_lo, n) - C(j_hi, n) on the
// last segment and C(i_hi, j_hi) - C(i_hi, j_lo) on the middle one. Halving the looser side
// first is what separates a ridge of near ties, such as a free cut anywhere in a long constant
// stretch, from the pairs around it. (Computed costs suffice to choose: the choice only steers
// the search.)
void halve(const PairTotals& totals, const SegmentSums& sums, const Block& b,
           std::size_t min_size, std::vector<Block>& out) {
  bool across_i = b.j_lo == b.j_hi;
  if (b.i_lo < b.i_hi && b.j_lo < b.j_hi) {
    const double middle = b.i_hi < b.j_lo ? sums.cost(b.i_hi, b.j_lo) : 0.0;
    const double along_i = (totals.head(b.i_hi) - totals.head(b.i_lo)) +
                           (sums.cost(b.i_lo, b.j_lo) - middle);
    const double along_j = (totals.tail(b.j_lo) - totals.tail(b.j_hi)) +
                           (sums.cost(b.i_hi, b.j_hi) - middle);
    across_i = along_i >= along_j;
  }
  if (across_i) {
    const std::size_t mid = b.i_lo + (b.i_hi - b.i_lo) / 2;
    push_block(out, b.i_lo, mid, b.j_lo, b.j_hi, min_size);
    push_block(out, mid + 1, b.i_hi, b.j_lo, b.j_hi, min_size);
  } else {
    const std::size_t mid = b.j_lo + (b.j_hi - b.j_lo) / 2;
    push_block(out, b.i_lo, b.i_hi, b.j_lo, mid, min_size);
    push_block(out, b.i_lo, b.i_hi, mid + 1, b.j_hi, min_size);
  }
}

// Branch and bound over blocks of pairs: from the block of all admissible pairs, each round
// prices every block's middle pair, sets aside the blocks that block_margin shows cannot hold
// the answer, and halves the rest. It stops when the blocks are single pairs; when the next round
// would hold more than 2 blocks per value; or when it would hold more than half a block per value
// and the last two rounds have not shrunk the pairs held by a quarter, which is a flat landscape
// (noise, a repeated pattern) where bounds from the corners separate pairs only in small blocks,
// and which the functional pruning of the sweep handles instead. `pairs` is then the number of
// pairs the blocks held.
Result<std::vector<Block>> surviving_blocks(const SegmentSums& sums, const PairTotals& totals,
                                            std::size_t min_size, PairChoice& choice,
                                            double& pairs) {
  const std::size_t n = sums.size();
  const std::size_t few = n / 2 + 4096, most = 2 * n + 4096;
  const double margin = block_margin(sums.rounding());
  std::vector<Block> blocks, next;
  push_block(blocks, min_size, n - 2 * min_size, 2 * min_size, n - min_size, min_size);
  double held_before = INFINITY, held_two_before = INFINITY;
  for (;;) {
    ZU_TRY(charge_steps(blocks.size() * kBlockSteps));
    for (const Block& b : blocks) offer_middle(totals, b, min_size, choice);
    const double threshold = choice.total + margin;
    next.clear();
    bool singles = true;
    pairs = 0.0;
    for (const Block& b : blocks) {
      if (block_bound(totals, sums, b) > threshold) continue;
      next.push_back(b);
      pairs += b.area();
      singles = singles && b.i_lo == b.i_hi && b.j_lo == b.j_hi;
    }
    blocks.swap(next);
    const bool shrinking = 2 * blocks.size() <= few || pairs <= 0.75 * held_two_before;
    held_two_before = held_before;
    held_before = pairs;
    if (singles || 2 * blocks.size() > most || !shrinking) return blocks;
    ZU_TRY(charge_steps(blocks.size() * kHalveSteps));
    next.clear();
    for (const Block& b : blocks) halve(totals, sums, b, min_size, next);
    blocks.swap(next);
  }
}

// Every admissible pair of the blocks, priced.
Status price_blocks(const PairTotals& totals, const std::vector<Block>& blocks,
                    std::size_t min_size, PairChoice& choice) {
  for (const Block& b : blocks) {
    ZU_TRY(charge_steps(static_cast<std::uint64_t>(b.area()) * kPriceSteps));
    for (std::size_t i = b.i_lo; i <= b.i_hi; ++i) {
      for (std::size_t j = std::max(b.j_lo, i + min_size); j <= b.j_hi; ++j) {
        choice.offer(i, j, totals(i, j));
      }
    }
  }
  return zu::ok_status();
}

// For each first end i, the least j_lo and the greatest j_hi of the blocks that hold it: the
// second ends it may still pair with. A first end in no block gets [1, 0], no second end at all.
// Each row is filled once, from the blocks taken in order of that end, by skipping the rows
// already filled (a union-find with path halving).
void row_spans(const std::vector<Block>& blocks, std::size_t n, std::vector<std::size_t>& from,
               std::vector<std::size_t>& to) {
  from.assign(n + 1, 1);
  to.assign(n + 1, 0);
  std::vector<std::size_t> order(blocks.size());
  std::vector<std::size_t> unfilled(n + 2);
  const auto fill = [&](std::vector<std::size_t>& row, bool low) {
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return low ? blocks[a].j_lo < blocks[b].j_lo : blocks[a].j_hi > blocks[b].j_hi;
    });
    for (std::size_t k = 0; k < unfilled.size(); ++k) unfilled[k] = k;
    const auto next_unfilled = [&](std::size_t r) {
      while (unfilled[r] != r) {
        unfilled[r] = unfilled[unfilled[r]];
        r = unfilled[r];
      }
      return r;
    };
    for (const std::size_t k : order) {
      const Block& b = blocks[k];
      for (std::size_t r = next_unfilled(b.i_lo); r <= b.i_hi; r = next_unfilled(r)) {
        row[r] = low ? b.j_lo : b.j_hi;
        unfilled[r] = r + 1;
      }
    }
  };
  fill(from, true);
  fill(to, false);
}

// The sweep over the second end j within the blocks: first end i joins the candidates at column
// i + min_size if a block holds it, is priced at the columns of its row span and leaves after
// them; candidates are also pruned functionally (LastChangeCandidates), which is what keeps a
// flat landscape's many blocks cheap.
Status sweep_blocks(const SegmentSums& sums, const PairTotals& totals,
                    const std::vector<Block>& blocks, std::size_t min_size, PairChoice& choice) {
  const std::size_t n = sums.size();
  const SegmentSums::Rounding r = sums.rounding();
  std::vector<std::size_t> from, to;
  row_spans(blocks, n, from, to);
  ZU_TRY(charge_steps(blocks.size() + n));
  // A head cost(0, i), the exact cost of x[i:j] and cost(j, n) sum to at most the whole
  // series' exact cost plus 2E: splitting a stretch never raises its sum of squares.
  LastChangeCandidates candidates(sums, search_margin(r, r.largest));
  // The costs priced at each of the last min_size columns, where that is few: the end of a column
  // joins the candidates min_size columns later and is compared with them on the same costs.
  struct Priced {
    std::size_t at;
    double cost;
  };
  constexpr std::size_t kKeptColumns = 64;
  std::vector<std::vector<Priced>> priced(min_size <= kKeptColumns ? min_size : 0);
  std::vector<double> costs;
  for (std::size_t j = 2 * min_size; j + min_size <= n; ++j) {
    candidates.retain([&](const LastChangeCandidates::Live& c) { return to[c.at] >= j; });
    const std::size_t newest = j - min_size;
    std::vector<Priced> none;
    std::vector<Priced>& kept = priced.empty() ? none : priced[j % min_size];
    std::size_t fresh = 0, compared = 0;
    if (to[newest] >= j) {
      costs.clear();
      auto p = kept.begin();
      for (const auto& c : candidates.live()) {
        while (p != kept.end() && p->at < c.at) ++p;
        if (p != kept.end() && p->at == c.at) {
          costs.push_back(p->cost);
        } else {
          costs.push_back(sums.cost(c.at, newest));
          ++fresh;
        }
      }
      compared = candidates.add(newest, totals.head(newest), costs);
    }
    const auto& live = candidates.live();
    ZU_TRY(charge_steps(fresh * kCostSteps + compared * kCompareSteps +
                        live.size() * kPriceSteps));
    const double tail = totals.tail(j);
    kept.clear();
    for (const auto& c : live) {
      if (from[c.at] > j) continue;
      const double cost = sums.cost(c.at, j);
      if (!priced.empty()) kept.push_back({c.at, cost});
      choice.offer(c.at, j, (c.head + cost) + tail);
    }
  }
  return zu::ok_status();
}

}  // namespace

Result<TwoCuts> least_squares_two_cuts(const SegmentSums& sums, std::size_t min_size) {
  const std::size_t n = sums.size();
  ZU_TRY(charge_steps(2 * (n + 1) * kCostSteps));
  const PairTotals totals(sums);
  PairChoice choice;
  double pairs = 0.0;
  const std::vector<Block> blocks = ZU_TRY(surviving_blocks(sums, totals, min_size, choice, pairs));
  // A few pairs per value are priced one by one.
  if (pairs <= 16.0 * static_cast<double>(n) + 4096.0) {
    ZU_TRY(price_blocks(totals, blocks, min_size, choice));
  } else {
    ZU_TRY(sweep_blocks(sums, totals, blocks, min_size, choice));
  }
  return TwoCuts{choice.first, choice.second};
}

namespace {

// Blocks of starts above 2^kMost are never made: their widths would leave the 32 bits of a
// hull vertex's length, and no series is that long.
constexpr std::size_t kMost = 30;

}  // namespace

StartBlocks::StartBlocks(const SegmentSums& sums, const std::vector<double>& heads)
    : sums_(sums), heads_(heads), error_(sums.rounding().error) {
  const std::size_t positions = sums.size() + 1;
  std::size_t top = kLeast;
  while (top < kMost && (std::size_t{1} << top) < positions) ++top;
  levels_.resize(top + 1);
  released_.assign(top + 1, 0);
}

StartBlocks::Block& StartBlocks::block(std::size_t level, std::size_t lo) {
  // A level's blocks are made when it is first asked about: a series on which functional pruning
  // suffices never asks.
  std::vector<Block>& blocks = levels_[level];
  if (blocks.empty()) blocks.resize((sums_.size() + 1) >> level);
  Block& b = blocks[lo >> level];
  if (!b.built) build(b, level, lo);
  return b;
}

// The points are made exact by rounding each value down to a whole number of units 2^scale,
// the unit being about 2^-60 of the largest, so that they fit in 62 bits; rounding down only
// lowers the bound. The turns of the hull are then exact in 128-bit integers.
void StartBlocks::build(Block& b, std::size_t level, std::size_t lo) {
  const std::size_t width = std::size_t{1} << level, end = lo + width;
  b.built = true;
  built_ += width;
  values_.resize(width);
  double largest = 0.0, mean_lo = INFINITY, mean_hi = -INFINITY;
  bool finite = true;
  for (std::size_t k = 0; k < width; ++k) {
    const std::size_t a = end - 1 - k;
    values_[k] = heads_[a] + sums_.cost(a, end);
    finite = finite && std::isfinite(values_[k]);
    largest = std::max(largest, values_[k]);
    const double m = sums_.centre(a, end);
    const double off = sums_.centre_error(a, end, m);
    finite = finite && std::isfinite(m) && std::isfinite(off);
    mean_lo = std::min(mean_lo, m - off);
    mean_hi = std::max(mean_hi, m + off);
  }
  if (!finite) return;
  const int scale = largest > 0.0 ? std::max(std::ilogb(largest) - 60, -1022) : 0;
  b.unit = std::ldexp(1.0, scale);
  b.per_unit = std::ldexp(1.0, -scale);
  // Each end was rounded to the nearest: one step outwards passes the exact one.
  b.mean_lo = below(mean_lo);
  b.mean_hi = above(mean_hi);
  // Andrew's monotone chain, by length ascending, at the end of the pool; a point on or above the
  // chord of its neighbours leaves.
  if (pool_.size() > 2 * held_ + 4096) compact();
  b.first = pool_.size();
  for (std::size_t k = 0; k < width; ++k) {
    const Vertex v{static_cast<std::int64_t>(std::floor(values_[k] * b.per_unit)),
                   static_cast<std::uint32_t>(k + 1), 0.0};
    while (pool_.size() >= b.first + 2) {
      const Vertex& p = pool_[pool_.size() - 2];
      const Vertex& q = pool_.back();
      const __int128 turn =
          static_cast<__int128>(static_cast<std::int64_t>(q.length) - p.length) *
              (v.scaled - p.scaled) -
          static_cast<__int128>(q.scaled - p.scaled) *
              (static_cast<std::int64_t>(v.length) - p.length);
      if (turn > 0) break;
      pool_.pop_back();
    }
    pool_.push_back(v);
  }
  for (std::size_t k = b.first; k + 1 < pool_.size(); ++k) {
    pool_[k].slope = static_cast<double>(pool_[k + 1].scaled - pool_[k].scaled) /
                     static_cast<double>(pool_[k + 1].length - pool_[k].length);
  }
  pool_.back().slope = INFINITY;
  b.vertices = static_cast<std::uint32_t>(pool_.size() - b.first);
  held_ += b.vertices;
  made_.push_back({level, lo >> level});
  b.usable = true;
}

void StartBlocks::compact() {
  std::vector<Vertex> pool;
  pool.reserve(2 * held_ + 4096);
  std::size_t kept = 0;
  for (const auto& [level, index] : made_) {
    Block& b = levels_[level][index];
    if (!b.usable) continue;
    const auto from = pool_.begin() + static_cast<std::ptrdiff_t>(b.first);
    b.first = pool.size();
    pool.insert(pool.end(), from, from + b.vertices);
    made_[kept++] = {level, index};
  }
  made_.resize(kept);
  pool_.swap(pool);
}

// With lambda >= 0 the least of scaled + length lambda over the hull's vertices is at the first
// vertex whose outgoing slope is at least -lambda. The slopes are rounded (within 2.01u: the
// difference of the whole numbers to a double, and the quotient), so the search may stop a vertex
// off; the bound is then taken from a line through the vertex found along one of its edges, which
// lies on or below every point, and so loses at most (width - 1) times the distance from -lambda to
// that edge's exact slope. Where both neighbouring slopes are sure to enclose -lambda, nothing is
// lost. The value at the vertex is rounded three times (the whole number to a double, the product
// and the sum, all of non-negative terms), which 6u covers with the last subtraction.
double StartBlocks::least_on_hull(const Block& b, double lambda, std::size_t width) const {
  const std::span<const Vertex> hull(pool_.data() + b.first, b.vertices);
  const double low = -lambda;
  const std::size_t k = static_cast<std::size_t>(
      std::partition_point(hull.begin(), hull.end() - 1,
                           [&](const Vertex& v) { return v.slope < low; }) -
      hull.begin());
  const double at =
      static_cast<double>(hull[k].scaled) + static_cast<double>(hull[k].length) * lambda;
  // 4u of a slope, added or taken away, passes its exact value (2.01u away) after the rounding.
  const bool from_left =
      k == 0 || hull[k - 1].slope + 4.0 * kUnit * std::fabs(hull[k - 1].slope) <= low;
  const bool to_right =
      k + 1 == hull.size() || hull[k].slope - 4.0 * kUnit * std::fabs(hull[k].slope) >= low;
  double miss = 0.0;
  if (!(from_left && to_right)) {
    const auto away = [&](double slope) {
      return (std::fabs(slope + lambda) + 4.0 * kUnit * std::fabs(slope)) * (1.0 + 4.0 * kUnit);
    };
    miss = INFINITY;
    if (k > 0) miss = std::min(miss, away(hull[k - 1].slope));
    if (k + 1 < hull.size()) miss = std::min(miss, away(hull[k].slope));
  }
  const double loss = static_cast<double>(width - 1) * miss * (1.0 + 4.0 * kUnit);
  return std::max(0.0, at * (1.0 - 6.0 * kUnit) - loss);
}

// With E the cost rounding bound, for every start a of the block (M_a and lambda as above, v the
// block's points before rounding down):
//   heads[a] + cost(a, t) >= heads[a] + C(a, t) - E >= heads[a] + C(a, e) + C(e, t) + L lambda - E
//                         >= v_a / (1 + u) + L lambda + cost(e, t) - 3E,
// the sum heads[a] + cost(a, e) being rounded once into v_a. The distance of the means and lambda
// are rounded down (each rounding of a positive value is within u of it, and 4u per factor
// covers them), and a lambda in the subnormal range is taken as 0, which only lowers the bound.
// The sum below is then a double at most heads[a] + cost(a, t) for every a (the terms 8 tiny
// cover the few roundings that may lose a subnormal), and since rounding is monotone, adding the
// penalty to it the way a total is formed gives at most every total.
double StartBlocks::bound(std::size_t level, std::size_t lo, std::size_t t, double penalty) {
  const Block& b = block(level, lo);
  if (!b.usable) return -INFINITY;
  const std::size_t width = std::size_t{1} << level, end = lo + width;
  double stretch = 0.0, lambda = 0.0;
  if (t > end) {
    stretch = sums_.cost(end, t);
    const double m = sums_.centre(end, t);
    const double off = sums_.centre_error(end, t, m);
    const double gap = std::max(b.mean_lo - above(m + off), below(m - off) - b.mean_hi);
    if (gap > 0.0) {
      const double distance = gap * (1.0 - 4.0 * kUnit);
      const double share = static_cast<double>(t - end) / static_cast<double>(t - lo) *
                           (1.0 - 4.0 * kUnit);
      lambda = std::max(0.0, distance * distance * share * (1.0 - 4.0 * kUnit) - 2.0 * kTiny);
    }
  }
  double scaled = std::min(lambda * b.per_unit, 0x1p900);
  if (!(scaled >= 0x1p-900)) scaled = 0.0;
  const double part = least_on_hull(b, scaled, width) * b.unit;
  const double sum = (part + stretch) * (1.0 - 4.0 * kUnit);
  const double lower = sum - (3.0 * error_ * (1.0 + 4.0 * kUnit) + 8.0 * kTiny);
  const double total = lower + penalty;
  return std::isfinite(total) ? total : -INFINITY;
}

void StartBlocks::release_before(std::size_t from) {
  for (std::size_t level = kLeast; level < levels_.size(); ++level) {
    std::vector<Block>& blocks = levels_[level];
    const std::size_t end = std::min(from >> level, blocks.size());
    for (std::size_t i = released_[level]; i < end; ++i) {
      if (blocks[i].usable) held_ -= blocks[i].vertices;
      blocks[i].usable = false;
    }
    released_[level] = std::max(released_[level], end);
  }
}

namespace {

// The start chosen so far for one end: the least total, and of equal totals the smallest start,
// which is the start that a scan in increasing order keeps (it moves only on a strictly smaller
// total), whatever order the starts are priced in.
struct StartChoice {
  std::size_t at = 0;
  double value = INFINITY;
  bool found = false;
  void offer(std::size_t a, double v) {
    if (!found || v < value || (v == value && a < at)) {
      at = a;
      value = v;
      found = true;
    }
  }
  // Whether starts from `lo` on whose totals are at least `bound` cannot be chosen over this one.
  bool beats(double bound, std::size_t lo) const {
    return found && (bound > value || (bound == value && lo > at));
  }
};

// Each block bounded stands for a segment cost, a stretch's mean and its error, the distance,
// lambda and the bound's sums (about a dozen operations), and a search of the hull; each start
// read in building a block for its cost, its head added, its mean and error and its part in the
// hull.
constexpr std::uint64_t kBoundSteps = kCostSteps + 32;
constexpr std::uint64_t kBuildSteps = kCostSteps + 16;

struct StartWork {
  std::uint64_t bounds = 0, prices = 0;
};

struct PendingBlock {
  std::size_t level, lo;
};

// The least total (F(a) + cost(a, t)) + penalty over the starts a in [from, t), and the first
// start of it, by branch and bound over the aligned blocks of StartBlocks that tile the range: a
// block whose bound shows that none of its starts can be chosen is set aside, any other is halved
// down to blocks of 2^kLeast starts, which are priced one by one. The starts `guess` and
// guess + 1 are priced first (the last change of the previous end and the next start, where a
// steady trend moves the choice), and of two halves the one nearer the guess is searched first.
// Returns false once more than `limit` blocks and starts have been priced, the choice then not
// being final.
bool search_starts(StartBlocks& blocks, const SegmentSums& sums, const std::vector<double>& heads,
                   double penalty, std::size_t from, std::size_t t, std::size_t guess,
                   std::size_t limit, StartChoice& choice, StartWork& work,
                   std::vector<PendingBlock>& pending) {
  using Pending = PendingBlock;
  const auto price = [&](std::size_t a) {
    ++work.prices;
    choice.offer(a, (heads[a] + sums.cost(a, t)) + penalty);
  };
  for (std::size_t a = std::max(guess, from); a < t && a <= guess + 1; ++a) price(a);
  pending.clear();
  for (std::size_t a = from; a < t;) {
    std::size_t level =
        a == 0 ? blocks.top() : std::min<std::size_t>(std::countr_zero(a), blocks.top());
    while (level >= StartBlocks::kLeast && a + (std::size_t{1} << level) > t) --level;
    if (level < StartBlocks::kLeast) {
      price(a++);
      continue;
    }
    pending.push_back({level, a});
    a += std::size_t{1} << level;
  }
  while (!pending.empty()) {
    if (work.bounds + work.prices > limit) return false;
    const Pending p = pending.back();
    pending.pop_back();
    ++work.bounds;
    if (choice.beats(blocks.bound(p.level, p.lo, t, penalty), p.lo)) continue;
    const std::size_t half = std::size_t{1} << (p.level - 1);
    if (p.level == StartBlocks::kLeast) {
      for (std::size_t a = p.lo; a < p.lo + 2 * half; ++a) price(a);
      continue;
    }
    const Pending left{p.level - 1, p.lo}, right{p.level - 1, p.lo + half};
    if (guess >= p.lo + half) {
      pending.push_back(left);
      pending.push_back(right);
    } else {
      pending.push_back(right);
      pending.push_back(left);
    }
  }
  return true;
}

// Functional pruning keeps few candidates on most series, and then pricing them all is cheapest;
// on a steady trend every recent start is the best for some level and hundreds stay. Beyond
// kManyStarts live candidates the bound search over blocks prices the end instead, and the
// newcomers are compared with the live candidates only at every (live / kComparedPerEnd)-th end
// (the others join with every level kept), which still drops the candidates that fall behind.
// A bound search that prices more than half as many blocks and starts as there are live
// candidates is abandoned, and the next one waits for a stretch that doubles with every failure
// in a row.
constexpr std::size_t kManyStarts = 48;
constexpr std::size_t kComparedPerEnd = 8;

}  // namespace

Result<std::vector<std::int64_t>> penalised_last_changes(const SegmentSums& sums,
                                                         double penalty) {
  const std::size_t n = sums.size();
  const SegmentSums::Rounding r = sums.rounding();
  // A candidate's exact total F(a) + C(a, b) + penalty: F(a) is at most the computed one-segment
  // total, within (C(0, a) + penalty + E)(1 + 2.01u), and C(0, a) + C(a, b) <= C(0, n).
  const double bound = (r.largest + 2.0 * penalty + r.error) * (1.0 + 2.1 * kUnit);
  LastChangeCandidates candidates(sums, search_margin(r, bound));
  std::vector<std::int64_t> last(n + 1, 0);
  std::vector<double> heads(n + 1, 0.0);
  StartBlocks blocks(sums, heads);
  std::vector<double> costs;
  candidates.add(0, 0.0, costs);
  std::vector<PendingBlock> pending;
  std::size_t retry_at = 0, failures = 0, uncompared = 0;
  for (std::size_t b = 1; b <= n; ++b) {
    const auto& live = candidates.live();
    if (live.empty()) zu::fatal("the best last change is never pruned");
    StartChoice choice;
    bool searched = false;
    if (live.size() > kManyStarts && b >= retry_at) {
      StartWork work;
      const std::uint64_t built = blocks.built();
      searched = search_starts(blocks, sums, heads, penalty, live.front().at, b,
                               static_cast<std::size_t>(last[b - 1]), live.size() / 2, choice,
                               work, pending);
      ZU_TRY(charge_steps(work.bounds * kBoundSteps + work.prices * kPriceSteps +
                          (blocks.built() - built) * kBuildSteps));
      if (searched) {
        failures = 0;
      } else {
        failures = std::min<std::size_t>(failures + 1, 16);
        retry_at = b + (std::size_t{16} << failures);
        choice = StartChoice{};
      }
    }
    if (!searched) {
      ZU_TRY(charge_steps(live.size() * kPriceSteps));
      costs.resize(live.size());
      for (std::size_t k = 0; k < live.size(); ++k) {
        costs[k] = sums.cost(live[k].at, b);
        choice.offer(live[k].at, (live[k].head + costs[k]) + penalty);
      }
    }
    last[b] = static_cast<std::int64_t>(choice.at);
    heads[b] = choice.value;
    if (searched && (++uncompared) * kComparedPerEnd < live.size()) {
      candidates.append(b, choice.value);
    } else {
      if (searched) {
        ZU_TRY(charge_steps(live.size() * kCostSteps));
        costs.resize(live.size());
        for (std::size_t k = 0; k < live.size(); ++k) costs[k] = sums.cost(live[k].at, b);
      }
      ZU_TRY(charge_steps(candidates.add(b, choice.value, costs) * kCompareSteps));
      uncompared = 0;
    }
    blocks.release_before(candidates.live().front().at);
  }
  return last;
}

}  // namespace ts
