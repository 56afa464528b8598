// Plain C++ loops over doubles doing the work of the benchmarked capabilities: the machine's
// yardstick for that work, with no runtime values, no checks and no replay.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Seconds since `start` on the steady clock.
inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of `reps` runs of f, in seconds.
template <typename F>
double best_of(int reps, F&& f) {
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, seconds_since(start));
  }
  return best;
}

// The numbers of a series text "v, v, ..." read with std::from_chars.
std::vector<double> parse_series(std::string_view text);
// The same numbers read with std::strtod (in the C locale this tool never leaves), the reader
// a plain C program would use.
std::vector<double> parse_series_strtod(const std::string& text);

// Least total within-segment sum of squares over all pairs of cuts (segments >= ms values), with
// the blocks of pairs and the first cuts that cannot win pruned.
double two_change_points(const std::vector<double>& x, std::int64_t ms);
// Optimal partitioning with a penalty per segment, the last changes that cannot win pruned; the
// penalised cost of the whole series.
double penalised_change_points(const std::vector<double>& x, double penalty);
// Least within-segment sum of squares over all single cuts.
double change_point_mean_shift(const std::vector<double>& x, std::int64_t ms);
// Kendall's S by merge counting, plus the tie term; S + ties as one number.
double mann_kendall(const std::vector<double>& x);
// Median of all pairwise slopes.
double sens_slope(const std::vector<double>& x);
// The same median by the product's selection among the slopes, on the doubles.
double sens_slope_selection(const std::vector<double>& x);
// Position gain of the constant-velocity steady state by iterating the Riccati recursion.
double cv_steady_state(double dt, double q, double r);
// Sum of the autocorrelations at lags 1..k.
double sample_autocorrelation(const std::vector<double>& x, std::int64_t k);
// The Ljung-Box statistic up to lag h.
double ljung_box(const std::vector<double>& x, std::int64_t h);
// The sum of squared one-step errors of simple exponential smoothing.
double simple_exponential_smoothing(const std::vector<double>& x, double alpha);
// The log-likelihood of the local-level Kalman filter.
double kalman_filter_local_level(const std::vector<double>& x, double q, double r, double m0,
                                 double p0);
// The sum of squared one-step errors of additive Holt-Winters.
double holt_winters_additive(const std::vector<double>& x, std::int64_t m, double alpha,
                             double beta, double gamma);
// The augmented Dickey-Fuller t-ratio with p lagged differences and `terms` deterministic terms
// (0 none, 1 a constant, 2 a constant and a trend), by Householder QR.
double dickey_fuller(const std::vector<double>& x, std::int64_t p, int terms);
// The KPSS statistic about the mean (or a fitted line when `trend`) with a Bartlett long-run
// variance of nlags lags.
double kpss(const std::vector<double>& x, std::int64_t nlags, bool trend);
// The moving averages of windows of k values by a running sum; their sum.
double simple_moving_average(const std::vector<double>& x, std::int64_t k);
// The weighted (1..k) moving averages by running sums of the values and of the weighted values;
// their sum.
double linearly_weighted_moving_average(const std::vector<double>& x, std::int64_t k);
// The centred (2 x k for even k) moving averages by a running sum; their sum.
double centred_moving_average(const std::vector<double>& x, std::int64_t k);
// The seasonal indices of classical decomposition (differences or ratios about the centred
// moving average, averaged by season, normalised), and with `adjust` the seasonally adjusted
// series; the sum of what was asked for.
double seasonal_indices(const std::vector<double>& x, std::int64_t m, bool multiplicative,
                        bool adjust);

}  // namespace bench
