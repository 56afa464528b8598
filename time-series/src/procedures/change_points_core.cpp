// Segment costs: the exactly summed squared deviations of a segment from its mean, the same costs
// from double-double running sums (Dekker 1971; Hida, Li and Bailey 2001), and the two searches
// over them, pruned functionally (Maidstone, Eckley, Fearnhead and Rigaill 2017) with a margin
// that covers the rounding of the costs, so that they choose what a scan over every candidate
// chooses.
#include "procedures/change_points_core.h"

#include <algorithm>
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

Result<TwoCuts> least_squares_two_cuts(const SegmentSums& sums, std::size_t min_size) {
  const std::size_t n = sums.size();
  const SegmentSums::Rounding r = sums.rounding();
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
  TwoCuts best{min_size, 2 * min_size};
  double best_cost = 0.0;
  bool found = false;
  // Column j takes every live first end i; the end j - min_size joins before it, as that is the
  // column from which it is admissible. Pairs come in increasing j, so an equal cost moves the
  // choice only to a smaller i: that gives the first of the least in increasing i, then j.
  for (std::size_t j = 2 * min_size; j + min_size <= n; ++j) {
    const std::size_t newest = j - min_size;
    std::vector<Priced> none;
    std::vector<Priced>& kept = priced.empty() ? none : priced[j % min_size];
    costs.clear();
    std::size_t fresh = 0;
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
    const std::size_t compared = candidates.add(newest, sums.cost(0, newest), costs);
    const auto& live = candidates.live();
    ZU_TRY(charge_steps((fresh + 2) * kCostSteps + compared * kCompareSteps +
                        live.size() * kPriceSteps));
    const double tail = sums.cost(j, n);
    kept.clear();
    for (const auto& c : live) {
      const double cost = sums.cost(c.at, j);
      if (!priced.empty()) kept.push_back({c.at, cost});
      const double total = (c.head + cost) + tail;
      if (!found || total < best_cost || (total == best_cost && c.at < best.first)) {
        found = true;
        best = {c.at, j};
        best_cost = total;
      }
    }
  }
  return best;
}

Result<std::vector<std::int64_t>> penalised_last_changes(const SegmentSums& sums,
                                                         double penalty) {
  const std::size_t n = sums.size();
  const SegmentSums::Rounding r = sums.rounding();
  // A candidate's exact total F(a) + C(a, b) + penalty: F(a) is at most the computed one-segment
  // total, within (C(0, a) + penalty + E)(1 + 2.01u), and C(0, a) + C(a, b) <= C(0, n).
  const double bound = (r.largest + 2.0 * penalty + r.error) * (1.0 + 2.1 * kUnit);
  LastChangeCandidates candidates(sums, search_margin(r, bound));
  std::vector<std::int64_t> last(n + 1, 0);
  std::vector<double> costs;
  candidates.add(0, 0.0, costs);
  for (std::size_t b = 1; b <= n; ++b) {
    const auto& live = candidates.live();
    if (live.empty()) zu::fatal("the best last change is never pruned");
    ZU_TRY(charge_steps(live.size() * kPriceSteps));
    costs.resize(live.size());
    std::size_t best_a = 0;
    double best_value = 0.0;
    for (std::size_t k = 0; k < live.size(); ++k) {
      costs[k] = sums.cost(live[k].at, b);
      const double value = (live[k].head + costs[k]) + penalty;
      // Only a strictly smaller value moves the choice: equal ones keep the earlier last change.
      if (k == 0 || value < best_value) {
        best_a = live[k].at;
        best_value = value;
      }
    }
    last[b] = static_cast<std::int64_t>(best_a);
    ZU_TRY(charge_steps(candidates.add(b, best_value, costs) * kCompareSteps));
  }
  return last;
}

}  // namespace ts
