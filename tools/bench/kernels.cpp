// Plain loops over doubles: prefix sums for the segment costs, bounds on blocks of pairs and
// functional pruning of the change-point candidates, merge counting for Kendall's S,
// nth_element for the median of slopes (selection beyond a few thousand values), straightforward
// recursions for the filters, Householder QR for the unit-root regression, running sums for the
// moving averages.
#include "kernels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

#include "procedures/trend_fitting_core.h"

namespace bench {

// Reads numbers separated by any run of spaces and commas. The first text that std::from_chars
// cannot read ends the read silently, and the values read so far are returned, so empty text gives
// an empty series. From_chars accepts no leading '+' and reads no other whitespace.
std::vector<double> parse_series(std::string_view text) {
  std::vector<double> x;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    if (p == end) break;
    double v = 0.0;
    const auto [next, ec] = std::from_chars(p, end, v);
    // Stopping here rather than skipping the bad text keeps the position arithmetic simple:
    // nothing after the first unreadable value is ever looked at.
    if (ec != std::errc()) break;
    x.push_back(v);
    p = next;
  }
  return x;
}

std::vector<double> parse_series_strtod(const std::string& text) {
  std::vector<double> x;
  const char* p = text.c_str();
  for (;;) {
    while (*p == ' ' || *p == ',') ++p;
    // The loop depends on the terminating NUL from c_str() to end. Strtod itself also skips any
    // leading whitespace, such as tabs or newlines.
    if (*p == '\0') break;
    char* next = nullptr;
    const double v = std::strtod(p, &next);
    // Strtod sets next to p when it converted nothing, which is the only stop besides the end of
    // the text.
    if (next == p) break;
    x.push_back(v);
    p = next;
  }
  return x;
}

namespace {

// Prefix sums of deviations from the first value, and of their squares.
struct Prefix {
  // s[i] and s2[i] hold the sum and the sum of squares of the first i deviations, so any segment's
  // sums come from two subtractions.
  std::vector<double> s, s2;
  explicit Prefix(const std::vector<double>& x) : s(x.size() + 1), s2(x.size() + 1) {
    // Taking deviations from x[0] keeps the sums small for series far from zero. This lessens
    // cancellation in s2 - sum^2 / len without changing any segment cost.
    const double ref = x.empty() ? 0.0 : x[0];
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double d = x[i] - ref;
      s[i + 1] = s[i] + d;
      s2[i + 1] = s2[i] + d * d;
    }
  }
  // Returns the sum of squares about the mean of x[a:b). For example, x = 1, 2, 3 gives s = 0, 0,
  // 1, 3 and s2 = 0, 0, 1, 5, so cost(0, 3) = 5 - 9 / 3 = 2.
  double cost(std::size_t a, std::size_t b) const {
    if (b <= a) return 0.0;
    const double sum = s[b] - s[a];
    // Rounding can leave a tiny negative difference for a near-constant segment, so the result is
    // held at zero or above.
    return std::max(0.0, (s2[b] - s2[a]) - sum * sum / static_cast<double>(b - a));
  }
  // Needs b > a, and it is the mean of x - x[0], matching the levels kept by Candidates.
  double mean(std::size_t a, std::size_t b) const {
    return (s[b] - s[a]) / static_cast<double>(b - a);
  }
};

// Candidate starts of the last segment, each with the cost before it and the levels (means of
// x - x[0]) where it may still be the cheapest; one without levels is dropped (FPOP).
class Candidates {
 public:
  // at is the segment start, head is the best cost of everything before it, and levels holds
  // closed intervals of the segment's level mu.
  struct Candidate {
    std::size_t at;
    double head;
    std::vector<std::pair<double, double>> levels;
  };
  // Every segment mean of x - x[0] lies within [min, max] of x - x[0], so that range bounds all
  // the levels worth keeping. Dereferencing minmax_element needs a non-empty x.
  Candidates(const Prefix& p, const std::vector<double>& x) : p_(p) {
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    range_ = {*lo - x[0], *hi - x[0]};
  }
  const std::vector<Candidate>& live() const { return live_; }
  template <typename Keep>
  void retain(Keep keep) {
    // Erase_if keeps the order of the remaining candidates, which add() relies on to match
    // costs[k] to live()[k].
    std::erase_if(live_, [&](const Candidate& c) { return !keep(c); });
  }
  // Adds `at` with cost `head` before it; costs[k] is the cost of x[live[k].at : at].
  void add(std::size_t at, double head, const std::vector<double>& costs) {
    // A newcomer starts out possibly cheapest at every level in the range, and comparisons with
    // the older candidates then cut pieces away.
    Candidate fresh{at, head, {range_}};
    std::size_t kept = 0;
    for (std::size_t k = 0; k < live_.size(); ++k) {
      Candidate& old = live_[k];
      const double length = static_cast<double>(at - old.at);
      const double m = p_.mean(old.at, at);
      // Both candidates pay the same for values from `at` onwards. So the old one costs old.head +
      // costs[k] + length (mu - m)^2 more at level mu, and the newcomer costs head. A negative gap
      // means the old one is never cheaper, and skipping it without incrementing kept drops it.
      const double gap = head - old.head - costs[k];
      // The old one stays cheaper than the newcomer where length (mu - m)^2 <= gap.
      if (gap < 0) continue;
      // The old candidate wins only on [m - r, m + r]. For example, gap 8 over length 2 gives r =
      // 2 about the mean m.
      const double r = std::sqrt(gap / length);
      // Both this name and `rest` alias scratch_. Each swap hands the filled buffer to a candidate
      // and takes back that candidate's old storage, so reusing scratch_ afterwards loses nothing.
      std::vector<std::pair<double, double>>& clipped = scratch_;
      clipped.clear();
      for (const auto& [lo, hi] : old.levels) {
        // An interval touching the window at one point survives as a single level.
        if (std::max(lo, m - r) <= std::min(hi, m + r)) {
          clipped.emplace_back(std::max(lo, m - r), std::min(hi, m + r));
        }
      }
      old.levels.swap(clipped);
      // And the newcomer is the dearer one there.
      std::vector<std::pair<double, double>>& rest = scratch_;
      rest.clear();
      for (const auto& [lo, hi] : fresh.levels) {
        if (hi <= m - r || m + r <= lo) {
          rest.emplace_back(lo, hi);
          continue;
        }
        if (lo < m - r) rest.emplace_back(lo, m - r);
        if (m + r < hi) rest.emplace_back(m + r, hi);
      }
      fresh.levels.swap(rest);
      // Compaction moves a kept candidate down to slot `kept`. Since kept <= k, no candidate still
      // to be compared, nor its costs[k], is overwritten.
      if (old.levels.empty()) continue;
      if (kept != k) live_[kept] = std::move(old);
      ++kept;
    }
    live_.resize(kept);
    // The newcomer joins only if some level is left where no older candidate beats it.
    if (!fresh.levels.empty()) live_.push_back(std::move(fresh));
  }

 private:
  const Prefix& p_;
  std::pair<double, double> range_;
  std::vector<Candidate> live_;
  std::vector<std::pair<double, double>> scratch_;  // reused, so that a comparison allocates nothing
};

}  // namespace

// Blocks of pairs (first ends [i0, i1] by second ends [j0, j1]) set aside by their least
// possible total C(0, i0) + C(i1, j0) + C(j1, n), halved across the looser side, as the engine's
// search does; then the pairs left one by one, or the pruned sweep within their rows where many
// are left.
namespace {
// All pairs (i, j) with i in [i0, i1] and j in [j0, j1], where i is the end of the first segment
// and j the end of the second.
struct Block {
  std::size_t i0, i1, j0, j1;
};
}  // namespace

// Segments are x[0:i), x[i:j) and x[j:n), each at least ms values long. Best starts at infinity
// and only ever falls to an actually evaluated total, so pruning against it never drops the
// optimum's block.
double two_change_points(const std::vector<double>& x, std::int64_t ms) {
  const Prefix p(x);
  const auto n = static_cast<std::size_t>(x.size());
  const auto shortest = static_cast<std::size_t>(ms);
  double best = std::numeric_limits<double>::infinity();
  const auto total = [&](std::size_t i, std::size_t j) {
    return p.cost(0, i) + p.cost(i, j) + p.cost(j, n);
  };
  const auto push = [&](std::vector<Block>& out, std::size_t i0, std::size_t i1, std::size_t j0,
                        std::size_t j1) {
    // Trims a block to the pairs that leave room for the middle segment (j >= i + shortest) and
    // rejects it when no such pair remains.
    if (i0 > i1 || j0 > j1 || i0 + shortest > j1) return;
    out.push_back({i0, std::min(i1, j1 - shortest), std::max(j0, i0 + shortest), j1});
  };
  // x[i1:j0) lies inside every middle segment of the block, and a segment's sum of squares never
  // drops when values are added. Likewise cost(0, i0) and cost(j1, n) bound the outer segments
  // from below.
  const auto middle = [&](const Block& b) { return b.i1 < b.j0 ? p.cost(b.i1, b.j0) : 0.0; };
  std::vector<Block> blocks, next;
  push(blocks, shortest, n - 2 * shortest, 2 * shortest, n - shortest);
  // Starting both earlier counts at infinity lets the first two rounds pass the three-quarters
  // test.
  double pairs = 0.0, before = INFINITY, two_before = INFINITY;
  for (;;) {
    for (const Block& b : blocks) {
      // One pair near the centre of each block tightens best before the blocks are tested. If j
      // would pass j1, it is clamped and i is pulled back so that the pair still fits.
      std::size_t i = (b.i0 + b.i1) / 2, j = std::max((b.j0 + b.j1) / 2, i + shortest);
      if (j > b.j1) j = b.j1, i = std::min(i, j - shortest);
      best = std::min(best, total(i, j));
    }
    next.clear();
    pairs = 0.0;
    bool singles = true;
    for (const Block& b : blocks) {
      if (p.cost(0, b.i0) + middle(b) + p.cost(b.j1, n) > best) continue;
      next.push_back(b);
      // The count includes pairs with j < i + shortest, so it overstates the work slightly. It is
      // only compared against thresholds.
      pairs += static_cast<double>(b.i1 - b.i0 + 1) * static_cast<double>(b.j1 - b.j0 + 1);
      singles = singles && b.i0 == b.i1 && b.j0 == b.j1;
    }
    blocks.swap(next);
    // Splitting goes on while the blocks are few, or while the pairs left fell to at most 75% of
    // their count two rounds earlier. It stops once every block is a single pair, once the blocks
    // grow past 2n + 4096 halves, or once halving stops paying.
    const bool shrinking = 2 * blocks.size() <= n / 2 + 4096 || pairs <= 0.75 * two_before;
    two_before = before;
    before = pairs;
    if (singles || 2 * blocks.size() > 2 * n + 4096 || !shrinking) break;
    next.clear();
    for (const Block& b : blocks) {
      // A block with a single second end can only be split across i. With a single first end,
      // along_i is never computed and j is split.
      bool across_i = b.j0 == b.j1;
      if (b.i0 < b.i1 && b.j0 < b.j1) {
        // This is how far the block's bound could rise across i: the upper half's first segment
        // grows toward cost(0, i1), and the lower half's middle grows toward cost(i0, j0). The
        // side with the larger spread is halved.
        const double along_i = p.cost(0, b.i1) - p.cost(0, b.i0) + p.cost(b.i0, b.j0) - middle(b);
        const double along_j = p.cost(b.j0, n) - p.cost(b.j1, n) + p.cost(b.i1, b.j1) - middle(b);
        across_i = along_i >= along_j;
      }
      const std::size_t im = (b.i0 + b.i1) / 2, jm = (b.j0 + b.j1) / 2;
      if (across_i) {
        push(next, b.i0, im, b.j0, b.j1);
        push(next, im + 1, b.i1, b.j0, b.j1);
      } else {
        push(next, b.i0, b.i1, b.j0, jm);
        push(next, b.i0, b.i1, jm + 1, b.j1);
      }
    }
    blocks.swap(next);
  }
  // For example, n = 100,000 allows up to 1,604,096 pairs to be tried one by one.
  if (pairs <= 16.0 * static_cast<double>(n) + 4096.0) {
    for (const Block& b : blocks) {
      for (std::size_t i = b.i0; i <= b.i1; ++i) {
        for (std::size_t j = std::max(b.j0, i + shortest); j <= b.j1; ++j) {
          best = std::min(best, total(i, j));
        }
      }
    }
    return best;
  }
  // The second ends each first end may pair with (the hull of its blocks).
  std::vector<std::size_t> from(n + 1, n + 1), to(n + 1, 0);
  // A first end with no surviving block keeps from = n + 1 and to = 0, so it never enters the
  // sweep.
  for (const Block& b : blocks) {
    for (std::size_t i = b.i0; i <= b.i1; ++i) {
      from[i] = std::min(from[i], b.j0);
      to[i] = std::max(to[i], b.j1);
    }
  }
  Candidates candidates(p, x);
  std::vector<double> costs;
  // As j grows, the first end i = j - shortest becomes possible. The candidates run FPOP over the
  // middle segment's level, with the first segment's cost as head.
  for (std::size_t j = 2 * shortest; j + shortest <= n; ++j) {
    // A first end whose blocks stop short of j can pair with no later j either.
    candidates.retain([&](const Candidates::Candidate& c) { return to[c.at] >= j; });
    const std::size_t newest = j - shortest;
    if (to[newest] >= j) {
      costs.clear();
      for (const auto& c : candidates.live()) costs.push_back(p.cost(c.at, newest));
      candidates.add(newest, p.cost(0, newest), costs);
    }
    const double tail = p.cost(j, n);
    for (const auto& c : candidates.live()) {
      // A candidate still in the set but whose hull starts after j does not pair with this j.
      if (from[c.at] <= j) best = std::min(best, c.head + p.cost(c.at, j) + tail);
    }
  }
  return best;
}

// F(b) is the least cost of x[0:b) with a penalty on every segment, so one segment over the whole
// series costs cost(0, n) + penalty. F holds F(n) at the end.
double penalised_change_points(const std::vector<double>& x, double penalty) {
  const Prefix p(x);
  Candidates candidates(p, x);
  std::vector<double> costs;
  double F = 0.0;
  // The start 0 has nothing before it. With no live candidates yet, the empty costs match.
  candidates.add(0, 0.0, costs);
  for (std::size_t b = 1; b <= x.size(); ++b) {
    costs.clear();
    F = std::numeric_limits<double>::infinity();
    for (const auto& c : candidates.live()) {
      costs.push_back(p.cost(c.at, b));
      F = std::min(F, c.head + costs.back() + penalty);
    }
    // The candidate at b starts a segment after the best partition of x[0:b).
    candidates.add(b, F, costs);
  }
  return F;
}

// Signed indices let n - ms go below ms for a short series. The loop then never runs and infinity
// is returned.
double change_point_mean_shift(const std::vector<double>& x, std::int64_t ms) {
  const Prefix p(x);
  const auto n = static_cast<std::int64_t>(x.size());
  double best = std::numeric_limits<double>::infinity();
  for (std::int64_t k = ms; k <= n - ms; ++k) {
    best = std::min(best, p.cost(0, static_cast<std::size_t>(k)) +
                              p.cost(static_cast<std::size_t>(k), x.size()));
  }
  return best;
}

double mann_kendall(const std::vector<double>& x) {
  // The product's own merge counting serves as the plain loop here: it is one already.
  const zu::Result<ts::KendallCounts> counts = ts::kendall_counts(x);
  std::int64_t ties = 0;
  // Sums t(t-1)(2t+5) over the groups of equal values, the sum that corrects the variance of S for
  // ties. For example, a group of 3 adds 3 * 2 * 11 = 66.
  for (const std::int64_t t : counts->tie_groups) ties += t * (t - 1) * (2 * t + 5);
  return static_cast<double>(counts->s) + static_cast<double>(ties);
}

// Forms all n(n-1)/2 slopes, then selects rather than sorts them.
double sens_slope(const std::vector<double>& x) {
  std::vector<double> slopes;
  slopes.reserve(x.size() * (x.size() - 1) / 2);
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      slopes.push_back((x[j] - x[i]) / static_cast<double>(j - i));
    }
  }
  // Takes the element at index floor(N / 2), which for an even count is the upper of the two
  // middle slopes, not their average. For example, n = 4 gives 6 slopes and the 4th smallest.
  const std::size_t half = slopes.size() / 2;
  std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(half),
                   slopes.end());
  return slopes[half];
}

double sens_slope_selection(const std::vector<double>& x) {
  // Forming every slope would take 8 bytes a pair, 40 GB at 100,000 values: the product's own
  // selection on doubles serves as the plain loop here, as merge counting does for Kendall's S.
  const zu::ProcedureResult slope = ts::median_pairwise_slope(x);
  // A failed procedure yields 0.0, so the timing loop still has a number to keep.
  return slope ? zu::py_to_float(*slope).value() : 0.0;
}

// Uses the constant-velocity model with transition [[1, dt], [0, 1]] and position measured with
// variance r. Only three entries of the symmetric covariance are stored.
double cv_steady_state(double dt, double q, double r) {
  // The process noise of white acceleration of intensity q, sampled at dt.
  const double q11 = q * dt * dt * dt * dt / 4, q12 = q * dt * dt * dt / 2, q22 = q * dt * dt;
  double p11 = q11 + r, p12 = q12, p22 = q22 + r;
  for (int it = 0; it < 1000000; ++it) {
    // The measurement update: the gain is P's first column over p11 + r, and (I - K H) P gives u.
    const double s = p11 + r, k1 = p11 / s, k2 = p12 / s;
    const double u11 = (1 - k1) * p11, u12 = (1 - k1) * p12, u22 = p22 - k2 * p12;
    // The prediction F u F^T + Q written out entry by entry.
    const double a11 = u11 + 2 * dt * u12 + dt * dt * u22 + q11;
    const double a12 = u12 + dt * u22 + q12, a22 = u22 + q22;
    const double diff = std::max({std::fabs(a11 - p11), std::fabs(a12 - p12),
                                  std::fabs(a22 - p22)});
    const double scale = std::max({std::fabs(a11), std::fabs(a12), std::fabs(a22)});
    p11 = a11;
    p12 = a12;
    p22 = a22;
    // Stops once no entry changed by more than 1e-15 of the largest entry, or after a million
    // rounds.
    if (diff <= 1e-15 * scale) break;
  }
  // The position gain from the converged predicted covariance.
  return p11 / (p11 + r);
}

namespace {

// Returns r[0..k], each the lag sum of products of deviations from the mean divided by the lag-0
// sum. A lag at or beyond n sums nothing and gives 0.
std::vector<double> acf_values(const std::vector<double>& x, std::int64_t k) {
  double mean = 0.0;
  for (const double v : x) mean += v;
  mean /= static_cast<double>(x.size());
  std::vector<double> d(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) d[i] = x[i] - mean;
  std::vector<double> r(static_cast<std::size_t>(k) + 1);
  for (std::int64_t lag = 0; lag <= k; ++lag) {
    double s = 0.0;
    for (std::size_t t = 0; t + static_cast<std::size_t>(lag) < d.size(); ++t) {
      s += d[t] * d[t + static_cast<std::size_t>(lag)];
    }
    r[static_cast<std::size_t>(lag)] = s;
  }
  // Running from k down to 0 divides r[0] by itself last. Going upwards would make it 1 first and
  // leave every other lag undivided.
  for (std::int64_t lag = k; lag >= 0; --lag) r[static_cast<std::size_t>(lag)] /= r[0];
  return r;
}

}  // namespace

// The total includes lag 0, whose value is 1, as well as lags 1 through k.
double sample_autocorrelation(const std::vector<double>& x, std::int64_t k) {
  double total = 0.0;
  for (const double v : acf_values(x, k)) total += v;
  return total;
}

// Computes Q = n (n + 2) times the sum of r_k^2 / (n - k) for k = 1..h.
double ljung_box(const std::vector<double>& x, std::int64_t h) {
  const std::vector<double> r = acf_values(x, h);
  const auto n = static_cast<double>(x.size());
  double s = 0.0;
  for (std::int64_t k = 1; k <= h; ++k) {
    s += r[static_cast<std::size_t>(k)] * r[static_cast<std::size_t>(k)] /
         (n - static_cast<double>(k));
  }
  return n * (n + 2) * s;
}

// Because the level starts at x[0], the first error is zero. For example, with alpha 0.3, x = 10,
// 12 gives errors 0 and 2, an sse of 4, and a final level of 10.6.
double simple_exponential_smoothing(const std::vector<double>& x, double alpha) {
  double level = x[0], sse = 0.0;
  for (const double v : x) {
    const double e = v - level;
    sse += e * e;
    level += alpha * e;
  }
  return sse;
}

// m0 and p0 are the state's mean and variance before the first observation. Each step predicts,
// adds the Gaussian log density of the innovation, then updates.
double kalman_filter_local_level(const std::vector<double>& x, double q, double r, double m0,
                                 double p0) {
  double m = m0, P = p0, ll = 0.0;
  const double two_pi = 6.283185307179586;
  for (const double z : x) {
    const double prior = P + q, S = prior + r, k = prior / S, v = z - m;
    ll += -0.5 * (std::log(two_pi * S) + v * v / S);
    m += k * v;
    P = (1 - k) * prior;
  }
  return ll;
}

// Needs at least two full seasons. The level starts at the first season's mean, and the trend is
// the change to the second season's mean per step.
double holt_winters_additive(const std::vector<double>& x, std::int64_t m, double alpha,
                             double beta, double gamma) {
  const auto season = static_cast<std::size_t>(m);
  double first = 0.0, second = 0.0;
  for (std::size_t i = 0; i < season; ++i) {
    first += x[i];
    second += x[season + i];
  }
  first /= static_cast<double>(season);
  second /= static_cast<double>(season);
  double l = first, b = (second - first) / static_cast<double>(season), sse = 0.0;
  std::vector<double> s;
  s.reserve(x.size() + season);
  for (std::size_t i = 0; i < season; ++i) s.push_back(x[i] - first);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // s[i] is the seasonal term for time i. The term computed at time i is appended, so it lands
    // at index i + season, one season on.
    const double si = s[i], base = l + b, e = x[i] - (base + si);
    sse += e * e;
    const double l_new = alpha * (x[i] - si) + (1 - alpha) * base;
    s.push_back(gamma * (x[i] - base) + (1 - gamma) * si);
    // The trend uses the level change before l is overwritten. The seasonal update above uses the
    // prior forecast base, not the new level.
    b = beta * (l_new - l) + (1 - beta) * b;
    l = l_new;
  }
  return sse;
}

namespace {

// Least squares by Householder QR on the columns of X (n rows each): the coefficients, the
// residuals and their sum of squares, and the first diagonal element of (X^T X)^-1.
struct PlainFit {
  std::vector<double> beta, residuals;
  double ssr = 0.0;
  double w0 = 0.0;
};

// X is stored by column, so X[c][i] is row i of column c. After the reflections, the upper
// triangle holds R (R[i][c] = X[c][i]) and the first k entries of y hold Q^T y.
PlainFit householder_fit(std::vector<std::vector<double>> X, std::vector<double> y) {
  // The originals are kept because the residuals are taken against the untransformed data.
  const std::vector<std::vector<double>> X0 = X;
  const std::vector<double> y0 = y;
  const std::size_t k = X.size(), n = y.size();
  std::vector<double> v(n);
  for (std::size_t j = 0; j < k; ++j) {
    double sq = 0.0;
    for (std::size_t i = j; i < n; ++i) sq += X[j][i] * X[j][i];
    const double norm = std::sqrt(sq);
    // Choosing alpha against the sign of the diagonal keeps X[j][j] - alpha from cancelling.
    const double alpha = X[j][j] >= 0.0 ? -norm : norm;
    double q = 0.0;
    for (std::size_t i = j; i < n; ++i) {
      v[i] = i == j ? X[j][j] - alpha : X[j][i];
      q += v[i] * v[i];
    }
    const auto reflect = [&](std::vector<double>& c) {
      double s = 0.0;
      for (std::size_t i = j; i < n; ++i) s += v[i] * c[i];
      // This applies I - 2 v v^T / (v^T v) to rows j..n-1 of a column.
      const double f = 2.0 * s / q;
      for (std::size_t i = j; i < n; ++i) c[i] -= f * v[i];
    };
    for (std::size_t c = j; c < k; ++c) reflect(X[c]);
    reflect(y);
  }
  PlainFit fit;
  fit.beta.assign(k, 0.0);
  // The back substitution solves R beta = (Q^T y)[0:k).
  for (std::size_t i = k; i-- > 0;) {
    double s = y[i];
    for (std::size_t c = i + 1; c < k; ++c) s -= X[c][i] * fit.beta[c];
    fit.beta[i] = s / X[i][i];
  }
  // Row 0 of R^-1 by forward substitution on R^T.
  std::vector<double> r0(k, 0.0);
  // Because (X^T X)^-1 = R^-1 R^-T, its first diagonal element is the squared length of row 0 of
  // R^-1. That row solves R^T z = e0 by forward substitution.
  for (std::size_t c = 0; c < k; ++c) {
    double s = c == 0 ? 1.0 : 0.0;
    for (std::size_t m = 0; m < c; ++m) s -= r0[m] * X[c][m];
    r0[c] = s / X[c][c];
    fit.w0 += r0[c] * r0[c];
  }
  fit.residuals.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double fitted = 0.0;
    for (std::size_t c = 0; c < k; ++c) fitted += X0[c][i] * fit.beta[c];
    const double e = y0[i] - fitted;
    fit.residuals[i] = e;
    fit.ssr += e * e;
  }
  return fit;
}

}  // namespace

// Regresses the difference x[t+1] - x[t] on x[t], on p earlier differences and on the
// deterministic terms. The result is the t-ratio of the x[t] coefficient.
double dickey_fuller(const std::vector<double>& x, std::int64_t p, int terms) {
  const auto lags = static_cast<std::size_t>(p);
  // One value is lost to differencing and p more to the lags. For example, n = 1000 with p = 4
  // gives 995 rows.
  const std::size_t rows = x.size() - 1 - lags;
  std::vector<double> dx(x.size() - 1);
  for (std::size_t i = 0; i + 1 < x.size(); ++i) dx[i] = x[i + 1] - x[i];
  std::vector<std::vector<double>> X(1 + lags + static_cast<std::size_t>(terms),
                                     std::vector<double>(rows));
  std::vector<double> y(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t t = r + lags;
    X[0][r] = x[t];
    for (std::size_t j = 1; j <= lags; ++j) X[j][r] = dx[t - j];
    if (terms >= 1) X[lags + 1][r] = 1.0;
    // The trend counts rows from 1.
    if (terms == 2) X[lags + 2][r] = static_cast<double>(r + 1);
    y[r] = dx[t];
  }
  const std::size_t columns = X.size();
  const PlainFit fit = householder_fit(std::move(X), std::move(y));
  // The residual variance uses rows - columns degrees of freedom. For example, 995 rows and 6
  // columns give 989.
  const double s2 = fit.ssr / static_cast<double>(rows - columns);
  return fit.beta[0] / std::sqrt(s2 * fit.w0);
}

// The statistic is the sum of squared partial sums of the residuals over n^2, divided by the
// long-run variance over n.
double kpss(const std::vector<double>& x, std::int64_t nlags, bool trend) {
  const std::size_t n = x.size();
  double mean = 0.0;
  for (const double v : x) mean += v;
  mean /= static_cast<double>(n);
  // About the mean, or about the least-squares line through (t, x[t]), t = 1 .. n, fitted by
  // the same QR as the unit-root regression.
  std::vector<double> e(n);
  for (std::size_t t = 0; t < n; ++t) e[t] = x[t] - mean;
  if (trend) {
    std::vector<double> ones(n, 1.0), times(n);
    for (std::size_t t = 0; t < n; ++t) times[t] = static_cast<double>(t + 1);
    // Fitting x - mean rather than x gives the same residuals, because the constant column absorbs
    // the shift.
    e = householder_fit({std::move(ones), std::move(times)}, std::move(e)).residuals;
  }
  double s = 0.0, eta = 0.0, acc = 0.0;
  for (const double v : e) {
    s += v;
    eta += s * s;
    acc += v * v;
  }
  eta /= static_cast<double>(n) * static_cast<double>(n);
  for (std::int64_t j = 1; j <= nlags; ++j) {
    // Bartlett weights fall linearly to zero past nlags. For example, nlags 12 gives 12/13 at lag
    // 1.
    const double w = 1.0 - static_cast<double>(j) / (static_cast<double>(nlags) + 1.0);
    double g = 0.0;
    for (std::size_t t = static_cast<std::size_t>(j); t < n; ++t) {
      g += e[t] * e[t - static_cast<std::size_t>(j)];
    }
    acc += 2.0 * w * g;
  }
  return eta / (acc / static_cast<double>(n));
}

namespace {

double sum_of(const std::vector<double>& v) {
  double s = 0.0;
  for (const double a : v) s += a;
  return s;
}

// The centred moving average of length k at t = h .. n - h - 1, h = k / 2.
std::vector<double> centred_averages(const std::vector<double>& x, std::size_t k) {
  // Gives n - 2h averages, the first centred at t = h. For example, k = 12 and n = 1000 give 988.
  const std::size_t h = k / 2, n = x.size();
  const auto d = static_cast<double>(k);
  std::vector<double> out;
  out.reserve(n - 2 * h);
  // For odd k the window holds exactly k values, x[t - h] through x[t + h].
  if (k % 2 == 1) {
    double s = 0.0;
    for (std::size_t i = 0; i < k; ++i) s += x[i];
    out.push_back(s / d);
    for (std::size_t t = h + 1; t + h < n; ++t) {
      s += x[t + h] - x[t - h - 1];
      out.push_back(s / d);
    }
    return out;
  }
  double inner = 0.0;  // x[t-h+1 .. t+h-1]
  for (std::size_t i = 1; i < k; ++i) inner += x[i];
  for (std::size_t t = h; t + h < n; ++t) {
    if (t > h) inner += x[t + h - 1] - x[t - h];
    // For even k the two end values weigh one half each, so the k + 1 weights still sum to k. For
    // example, k = 4 at t = 2 gives (0.5 x0 + x1 + x2 + x3 + 0.5 x4) / 4.
    out.push_back((0.5 * x[t - h] + inner + 0.5 * x[t + h]) / d);
  }
  return out;
}

}  // namespace

// Gives the n - k + 1 averages of full windows, each kept as a running sum that adds the new value
// and drops the oldest.
double simple_moving_average(const std::vector<double>& x, std::int64_t k) {
  const auto w = static_cast<std::size_t>(k);
  std::vector<double> out;
  out.reserve(x.size() - w + 1);
  double s = 0.0;
  for (std::size_t i = 0; i < w; ++i) s += x[i];
  out.push_back(s / static_cast<double>(w));
  for (std::size_t i = w; i < x.size(); ++i) {
    s += x[i] - x[i - w];
    out.push_back(s / static_cast<double>(w));
  }
  return sum_of(out);
}

double linearly_weighted_moving_average(const std::vector<double>& x, std::int64_t k) {
  const auto w = static_cast<std::size_t>(k);
  // The sum of the weights 1..k. The newest value weighs k.
  const double d = static_cast<double>(k) * static_cast<double>(k + 1) / 2.0;
  std::vector<double> out;
  out.reserve(x.size() - w + 1);
  double plain = 0.0, weighted = 0.0;
  for (std::size_t j = 0; j < w; ++j) {
    plain += x[j];
    weighted += static_cast<double>(j + 1) * x[j];
  }
  out.push_back(weighted / d);
  for (std::size_t i = w; i < x.size(); ++i) {
    // Every weight drops by one and the new value enters with weight k.
    weighted += static_cast<double>(k) * x[i] - plain;
    // The plain sum moves on only after the weighted update used the old window's sum. For
    // example, k = 3 on 1, 2, 3, 4 moves weighted from 14 to 14 + 12 - 6 = 20.
    plain += x[i] - x[i - w];
    out.push_back(weighted / d);
  }
  return sum_of(out);
}

double centred_moving_average(const std::vector<double>& x, std::int64_t k) {
  return sum_of(centred_averages(x, static_cast<std::size_t>(k)));
}

double seasonal_indices(const std::vector<double>& x, std::int64_t m, bool multiplicative,
                        bool adjust) {
  const auto season = static_cast<std::size_t>(m);
  const std::size_t h = season / 2;
  const std::vector<double> trend = centred_averages(x, season);
  std::vector<double> total(season, 0.0);
  std::vector<std::size_t> count(season, 0);
  for (std::size_t i = 0; i < trend.size(); ++i) {
    // trend[i] is centred at time t = i + h, and each difference or ratio is filed under its
    // season t mod m.
    const std::size_t t = i + h;
    total[t % season] += multiplicative ? x[t] / trend[i] : x[t] - trend[i];
    ++count[t % season];
  }
  double mean = 0.0;
  for (std::size_t j = 0; j < season; ++j) {
    // Each season needs at least one centred average, so the series must span at least m + 2h
    // values.
    total[j] /= static_cast<double>(count[j]);
    mean += total[j];
  }
  mean /= static_cast<double>(season);
  // This makes the additive indices sum to zero, or the multiplicative ones average one.
  for (double& a : total) a = multiplicative ? a / mean : a - mean;
  if (!adjust) return sum_of(total);
  std::vector<double> adjusted(x.size());
  for (std::size_t t = 0; t < x.size(); ++t) {
    adjusted[t] = multiplicative ? x[t] / total[t % season] : x[t] - total[t % season];
  }
  return sum_of(adjusted);
}

}  // namespace bench
