// Times four linear capabilities through the engine's solve (text of the series in, outputs out)
// beside a plain C++ loop of the same kernel over doubles, with the plain loop reading the same
// text, in one run, so that the ratio shows what the runtime costs per value.
//
//   kestov-rt-bench [--only KEY] [--lag K] [--reps R] [n ...]
//
// Defaults: every capability, lag 10, n = 1000 10000 100000, the best of 5 runs (3 from
// n = 100000 on; the plain loop three times as many).
//
// Build it optimised for numbers that mean something (a Release or RelWithDebInfo tree). Each
// figure is the best of a few repetitions.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/allocator.h"
#include "engine/solve.h"
#include "lib/registration.h"
#include "runtime/budget.h"
#include "runtime/portable_math.h"

namespace {

// A seasonal series (period 12) with a slow trend and a deterministic wobble, written with two
// decimals as people paste measurements.
std::string series_text(std::size_t n) {
  std::string text;
  text.reserve(n * 9);
  char buf[64];
  for (std::size_t t = 0; t < n; ++t) {
    const double v = 100.0 + 0.001 * static_cast<double>(t) +
                     5.0 * zu::sin_f64(0.5235987755982988 * static_cast<double>(t % 12)) +
                     0.8 * zu::sin_f64(1.7 * static_cast<double>(t)) +
                     0.5 * zu::cos_f64(0.37 * static_cast<double>(t * t % 101));
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (t) text += ", ";
    text.append(buf, r.ptr);
  }
  return text;
}

// The plain reading: numbers separated by ", ".
std::vector<double> parse_plain(std::string_view text) {
  std::vector<double> x;
  x.reserve(text.size() / 8);
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    double v = 0.0;
    const auto r = std::from_chars(p, end, v);
    x.push_back(v);
    p = r.ptr;
    while (p < end && (*p == ',' || *p == ' ')) ++p;
  }
  return x;
}

std::int64_t g_lag = 10;
constexpr std::size_t kSeason = 12;

double plain_acf(const std::vector<double>& x) {
  const std::size_t n = x.size();
  double s = 0.0;
  for (double v : x) s += v;
  const double mean = s / static_cast<double>(n);
  double c0 = 0.0;
  for (double v : x) c0 += (v - mean) * (v - mean);
  double last = 0.0;
  for (std::int64_t k = 1; k <= g_lag; ++k) {
    double c = 0.0;
    for (std::size_t t = 0; t + static_cast<std::size_t>(k) < n; ++t) {
      c += (x[t] - mean) * (x[t + static_cast<std::size_t>(k)] - mean);
    }
    last = c / c0;
  }
  return last;
}

double plain_ses(const std::vector<double>& x) {
  const double alpha = 0.3;
  double level = x[0], sse = 0.0;
  for (double v : x) {
    const double e = v - level;
    sse += e * e;
    level += alpha * e;
  }
  return level + sse * 0.0;
}

double plain_kalman(const std::vector<double>& x) {
  const double q = 0.5, r = 2.0;
  double m = 10.0, P = 5.0, ll = 0.0;
  std::vector<double> estimates, variances;
  for (double z : x) {
    const double prior = P + q;
    const double S = prior + r;
    const double K = prior / S;
    const double v = z - m;
    ll += -0.5 * (std::log(2.0 * 3.141592653589793 * S) + v * v / S);
    m += K * v;
    P = (1.0 - K) * prior;
    estimates.push_back(m);
    variances.push_back(P);
  }
  return estimates.back() + ll * 0.0;
}

double plain_holt_winters(const std::vector<double>& x) {
  const double alpha = 0.5, beta = 0.3, gamma = 0.2;
  const std::size_t m = kSeason;
  double l = 0.0, l2 = 0.0;
  for (std::size_t j = 0; j < m; ++j) l += x[j];
  for (std::size_t j = m; j < 2 * m; ++j) l2 += x[j];
  l /= static_cast<double>(m);
  l2 /= static_cast<double>(m);
  double b = (l2 - l) / static_cast<double>(m);
  std::vector<double> s;
  for (std::size_t j = 0; j < m; ++j) s.push_back(x[j] - l);
  double sse = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double base = l + b;
    const double e = x[i] - (base + s[i]);
    sse += e * e;
    const double l_new = alpha * (x[i] - s[i]) + (1 - alpha) * base;
    s.push_back(gamma * (x[i] - base) + (1 - gamma) * s[i]);
    b = beta * (l_new - l) + (1 - beta) * b;
    l = l_new;
  }
  return l + b + s[x.size()] + sse * 0.0;
}

struct Case {
  const char* key;
  std::vector<std::pair<const char*, const char*>> params;
  double (*plain)(const std::vector<double>&);
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of `reps` runs of f.
double best_of(int reps, const std::function<void()>& f) {
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, seconds_since(start));
  }
  return best;
}

volatile double g_sink = 0.0;

}  // namespace

int main(int argc, char** argv) {
  zu::configure_allocator();  // measure the program as it runs
  std::vector<std::size_t> sizes;
  std::string only;
  int reps_given = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--reps" && i + 1 < argc) {
      reps_given = std::atoi(argv[++i]);
    } else if (arg == "--lag" && i + 1 < argc) {
      g_lag = std::atol(argv[++i]);
    } else {
      sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
    }
  }
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  const zu::ModelPack& pack = ts::time_series_model();
  const std::string lag = std::to_string(g_lag), season = std::to_string(kSeason);
  const std::vector<Case> cases = {
      {"sample_autocorrelation", {{"k", lag.c_str()}}, plain_acf},
      {"simple_exponential_smoothing", {{"alpha", "0.3"}}, plain_ses},
      {"kalman_filter_local_level",
       {{"q", "0.5"}, {"r", "2"}, {"m0", "10"}, {"p0", "5"}},
       plain_kalman},
      {"holt_winters_additive",
       {{"m", season.c_str()}, {"alpha", "0.5"}, {"beta", "0.3"}, {"gamma", "0.2"}},
       plain_holt_winters},
  };
  std::printf("%-30s %8s %12s %12s %8s %14s  %s\n", "capability", "n", "solve s", "plain s",
              "ratio", "steps", "outcome");
  for (const std::size_t n : sizes) {
    const std::string text = series_text(n);
    const int reps = reps_given > 0 ? reps_given : n >= 100000 ? 3 : 5;
    for (const Case& c : cases) {
      if (!only.empty() && only != c.key) continue;
      std::vector<zu::EngineArg> args;
      args.push_back({"x", zu::ArgValue{zu::ArgValue::Text{text}}});
      for (const auto& [name, value] : c.params) {
        args.push_back({name, zu::ArgValue{zu::ArgValue::Text{value}}});
      }
      std::string outcome;
      std::uint64_t steps = 0;
      const double solve = best_of(reps, [&] {
        const std::uint64_t before = zu::work_budget().steps;
        const zu::SolveOutcome out = zu::engine_solve(pack, c.key, args, std::nullopt);
        steps = zu::work_budget().steps - before;
        outcome = out.outcome + (out.message.empty() ? "" : ": " + out.message);
      });
      const double plain = best_of(reps * 3, [&] { g_sink = c.plain(parse_plain(text)); });
      std::printf("%-30s %8zu %12.6f %12.6f %8.1f %14llu  %s\n", c.key, n, solve, plain,
                  solve / plain, static_cast<unsigned long long>(steps), outcome.c_str());
    }
  }
  return 0;
}
