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
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/allocator.h"
#include "engine/solve.h"
#include "kernels.h"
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

std::int64_t g_lag = 10;
constexpr std::size_t kSeason = 12;

// The plain loops of tools/bench on the parameters of the solves below.
double plain_acf(const std::vector<double>& x) { return bench::sample_autocorrelation(x, g_lag); }
double plain_ses(const std::vector<double>& x) {
  return bench::simple_exponential_smoothing(x, 0.3);
}
double plain_kalman(const std::vector<double>& x) {
  return bench::kalman_filter_local_level(x, 0.5, 2.0, 10.0, 5.0);
}
double plain_holt_winters(const std::vector<double>& x) {
  return bench::holt_winters_additive(x, kSeason, 0.5, 0.3, 0.2);
}

struct Case {
  const char* key;
  std::vector<std::pair<const char*, const char*>> params;
  double (*plain)(const std::vector<double>&);
};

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
      const double solve = bench::best_of(reps, [&] {
        const std::uint64_t before = zu::work_budget().steps;
        const zu::SolveOutcome out = zu::engine_solve(pack, c.key, args, std::nullopt);
        steps = zu::work_budget().steps - before;
        outcome = out.outcome + (out.message.empty() ? "" : ": " + out.message);
      });
      const double plain = bench::best_of(reps * 3, [&] { g_sink = c.plain(bench::parse_series(text)); });
      std::printf("%-30s %8zu %12.6f %12.6f %8.1f %14llu  %s\n", c.key, n, solve, plain,
                  solve / plain, static_cast<unsigned long long>(steps), outcome.c_str());
    }
  }
  return 0;
}
