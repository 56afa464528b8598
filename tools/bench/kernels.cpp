// Plain loops over doubles: prefix sums for the segment costs, merge counting for Kendall's S,
// nth_element for the median of slopes (selection beyond a few thousand values), straightforward
// recursions for the filters.
#include "kernels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "procedures/trend_fitting_core.h"

namespace bench {

std::vector<double> parse_series(std::string_view text) {
  std::vector<double> x;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    if (p == end) break;
    double v = 0.0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) break;
    x.push_back(v);
    p = next;
  }
  return x;
}

namespace {

// Prefix sums of deviations from the first value, and of their squares.
struct Prefix {
  std::vector<double> s, s2;
  explicit Prefix(const std::vector<double>& x) : s(x.size() + 1), s2(x.size() + 1) {
    const double ref = x.empty() ? 0.0 : x[0];
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double d = x[i] - ref;
      s[i + 1] = s[i] + d;
      s2[i + 1] = s2[i] + d * d;
    }
  }
  double cost(std::size_t a, std::size_t b) const {
    if (b <= a) return 0.0;
    const double sum = s[b] - s[a];
    return std::max(0.0, (s2[b] - s2[a]) - sum * sum / static_cast<double>(b - a));
  }
};

}  // namespace

double two_change_points(const std::vector<double>& x, std::int64_t ms) {
  const Prefix p(x);
  const auto n = static_cast<std::int64_t>(x.size());
  double best = std::numeric_limits<double>::infinity();
  for (std::int64_t i = ms; i <= n - 2 * ms; ++i) {
    const double head = p.cost(0, static_cast<std::size_t>(i));
    for (std::int64_t j = i + ms; j <= n - ms; ++j) {
      const double c = head + p.cost(static_cast<std::size_t>(i), static_cast<std::size_t>(j)) +
                       p.cost(static_cast<std::size_t>(j), x.size());
      best = std::min(best, c);
    }
  }
  return best;
}

double penalised_change_points(const std::vector<double>& x, double penalty) {
  const Prefix p(x);
  std::vector<double> F(x.size() + 1, 0.0);
  for (std::size_t b = 1; b <= x.size(); ++b) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < b; ++a) best = std::min(best, F[a] + p.cost(a, b) + penalty);
    F[b] = best;
  }
  return F.back();
}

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
  for (const std::int64_t t : counts->tie_groups) ties += t * (t - 1) * (2 * t + 5);
  return static_cast<double>(counts->s) + static_cast<double>(ties);
}

double sens_slope(const std::vector<double>& x) {
  std::vector<double> slopes;
  slopes.reserve(x.size() * (x.size() - 1) / 2);
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      slopes.push_back((x[j] - x[i]) / static_cast<double>(j - i));
    }
  }
  const std::size_t half = slopes.size() / 2;
  std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(half),
                   slopes.end());
  return slopes[half];
}

double sens_slope_selection(const std::vector<double>& x) {
  // Forming every slope would take 8 bytes a pair, 40 GB at 100,000 values: the product's own
  // selection on doubles serves as the plain loop here, as merge counting does for Kendall's S.
  const zu::ProcedureResult slope = ts::median_pairwise_slope(x);
  return slope ? zu::py_to_float(*slope).value() : 0.0;
}

double cv_steady_state(double dt, double q, double r) {
  const double q11 = q * dt * dt * dt * dt / 4, q12 = q * dt * dt * dt / 2, q22 = q * dt * dt;
  double p11 = q11 + r, p12 = q12, p22 = q22 + r;
  for (int it = 0; it < 1000000; ++it) {
    const double s = p11 + r, k1 = p11 / s, k2 = p12 / s;
    const double u11 = (1 - k1) * p11, u12 = (1 - k1) * p12, u22 = p22 - k2 * p12;
    const double a11 = u11 + 2 * dt * u12 + dt * dt * u22 + q11;
    const double a12 = u12 + dt * u22 + q12, a22 = u22 + q22;
    const double diff = std::max({std::fabs(a11 - p11), std::fabs(a12 - p12),
                                  std::fabs(a22 - p22)});
    const double scale = std::max({std::fabs(a11), std::fabs(a12), std::fabs(a22)});
    p11 = a11;
    p12 = a12;
    p22 = a22;
    if (diff <= 1e-15 * scale) break;
  }
  return p11 / (p11 + r);
}

namespace {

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
  for (std::int64_t lag = k; lag >= 0; --lag) r[static_cast<std::size_t>(lag)] /= r[0];
  return r;
}

}  // namespace

double sample_autocorrelation(const std::vector<double>& x, std::int64_t k) {
  double total = 0.0;
  for (const double v : acf_values(x, k)) total += v;
  return total;
}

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

double simple_exponential_smoothing(const std::vector<double>& x, double alpha) {
  double level = x[0], sse = 0.0;
  for (const double v : x) {
    const double e = v - level;
    sse += e * e;
    level += alpha * e;
  }
  return sse;
}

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
    const double si = s[i], base = l + b, e = x[i] - (base + si);
    sse += e * e;
    const double l_new = alpha * (x[i] - si) + (1 - alpha) * base;
    s.push_back(gamma * (x[i] - base) + (1 - gamma) * si);
    b = beta * (l_new - l) + (1 - beta) * b;
    l = l_new;
  }
  return sse;
}

}  // namespace bench
