// Times capabilities at realistic sizes through the engine's JSON entry, as the program computes
// a form (request text in, the series text read by the engine, the body run and replayed,
// response text out and read back), beside a plain C++ loop doing the same work on doubles,
// measured in the same run with the series text read twice over: by std::from_chars, and by
// std::strtod as a plain C program reads it, each with the engine's time over it; and, where
// Debian's python3 with numpy, scipy and statsmodels is installed, the Python tools' time for the
// same work (parsing the text and the call, timed inside a python3 subprocess). The engine's work
// steps (counted runtime operations of the first run and the replay) are shown beside its time.
// The change-point searches also run on the shapes that defeat their pruning the most (a trend, a
// gentler trend, a long constant stretch, a sawtooth, a random walk) and on uniform noise, and
// Sen's slope on shapes where many slopes are equal or nearly so (lines, whole numbers, a step)
// and on shapes whose values differ hugely in size (fill values for missing data, outliers,
// sizes from 1e-300 to 1e300).
//
//   kestov-bench [--only TEXT] [--cap SECONDS] [--best-of N] [--no-python] [--python PATH]
//   kestov-bench --responses N [--only TEXT]
//
// --only keeps the rows whose capability contains TEXT; --cap (default 60) skips a size whose
// engine time, extrapolated from the previous size, would pass that many seconds. --best-of
// (default 1) times the engine and each plain loop N times and shows the fastest of each:
// the first large request of a process pays for faulting in the pages its lists take, which on
// some (virtual) machines costs more than the computation. --responses prints instead each
// capability's response text for a series of N values (to compare two builds' answers). Build
// it optimised (a Release tree) for numbers that mean something.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/allocator.h"
#include "engine/solve.h"
#include "json/value.h"
#include "kernels.h"
#include "lib/registration.h"
#include "runtime/budget.h"

namespace {

using Clock = std::chrono::steady_clock;
using Params = std::vector<std::pair<std::string, std::string>>;

// The next double of a splitmix64 stream, uniform on [0, 1).
double next_uniform(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Appends v to a series text, after ", " unless it is the first.
void append_value(std::string& text, double v, std::chars_format format, int precision) {
  std::array<char, 32> buf{};
  const auto written = std::to_chars(buf.data(), buf.data() + buf.size(), v, format, precision);
  if (!text.empty()) text += ", ";
  text.append(buf.data(), written.ptr);
}

// Three stretches of different means, a season of 12 and uniform noise, rounded to three
// decimals as measured data would be (so long series have ties). Deterministic (splitmix64).
std::string series_text(std::size_t n) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto uniform = [&state]() { return next_uniform(state); };
  std::string text;
  text.reserve(n * 9);
  for (std::size_t t = 0; t < n; ++t) {
    const double level = t < n / 3 ? 20.0 : t < 2 * n / 3 ? 23.5 : 21.0;
    const double season = static_cast<double>(static_cast<int>(t % 12) - 6) * 0.25;
    const double v = std::round((level + season + 2.0 * uniform() - 1.0) * 1000.0) / 1000.0;
    append_value(text, v, std::chars_format::fixed, 3);
  }
  return text;
}

// Uniform noise on [0, 100) written with six significant digits (as "%.6g" would): next to no
// equal values or slopes, so no run of tied slopes holds the median. Deterministic (splitmix64).
std::string uniform_text(std::size_t n) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::string text;
  text.reserve(n * 10);
  for (std::size_t t = 0; t < n; ++t) {
    append_value(text, 100.0 * next_uniform(state), std::chars_format::general, 6);
  }
  return text;
}

// The values for t = 0..n-1, each written in `format` with `precision`.
std::string written_text(std::size_t n, const std::function<double(std::size_t)>& value,
                         std::chars_format format, int precision) {
  std::string text;
  text.reserve(n * 9);
  for (std::size_t t = 0; t < n; ++t) append_value(text, value(t), format, precision);
  return text;
}

// The values for t = 0..n-1 rounded to three decimals, as measured data would be.
std::string decimals_text(std::size_t n, const std::function<double(std::size_t)>& value) {
  return written_text(
      n, [&](std::size_t t) { return std::round(value(t) * 1000.0) / 1000.0; },
      std::chars_format::fixed, 3);
}

// The shapes where the change-point searches can prune few candidates functionally: a steady
// trend, a gentler one, a trend in noise, a long exactly constant stretch before a change, a
// sawtooth and a random walk (and uniform noise, where they prune most).
std::string trend_text(std::size_t n) {
  return decimals_text(n, [](std::size_t t) { return 0.001 * static_cast<double>(t); });
}
// A gentler trend, 0.0001 t in four decimals: longer segments, so more starts stay live.
std::string gentle_trend_text(std::size_t n) {
  return written_text(
      n, [](std::size_t t) { return static_cast<double>(t) / 10000.0; }, std::chars_format::fixed,
      4);
}
std::string noisy_trend_text(std::size_t n) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  return decimals_text(n, [&](std::size_t t) {
    return 10.0 * static_cast<double>(t) / static_cast<double>(n) + 2.0 * next_uniform(state) - 1.0;
  });
}
std::string constant_then_change_text(std::size_t n) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  return decimals_text(n, [&](std::size_t t) {
    return t < 2 * n / 3 ? 20.0 : 23.5 + 2.0 * next_uniform(state) - 1.0;
  });
}
std::string sawtooth_text(std::size_t n) {
  return decimals_text(n, [](std::size_t t) { return static_cast<double>(t % 100) / 10.0; });
}
std::string random_walk_text(std::size_t n) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  double walk = 0.0;
  return decimals_text(n, [&](std::size_t) { return walk += 2.0 * next_uniform(state) - 1.0; });
}

// The shapes where many pairwise slopes are equal or nearly so: an exact line (every slope
// 0.5), the line 0.1 t with its values rounded (the slopes spread over a few ulps of 0.1, most
// of them tied), small whole numbers (most slopes ties, zeros among them) and a step (half of
// the slopes zero, the rest 1 / (j - i)).
std::string exact_line_text(std::size_t n) {
  return written_text(
      n, [](std::size_t t) { return 0.5 * static_cast<double>(t); }, std::chars_format::fixed, 1);
}
// Written with 17 significant digits, which read back to the same doubles.
std::string rounded_line_text(std::size_t n) {
  return written_text(
      n, [](std::size_t t) { return 0.1 * static_cast<double>(t); }, std::chars_format::general,
      17);
}
std::string small_whole_text(std::size_t n) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  return written_text(
      n, [&](std::size_t) { return std::floor(4.0 * next_uniform(state)); },
      std::chars_format::fixed, 0);
}
std::string step_text(std::size_t n) {
  return written_text(
      n, [n](std::size_t t) { return t < n / 2 ? 0.0 : 1.0; }, std::chars_format::fixed, 0);
}

// The shapes where a few values dwarf the rest, or the values' sizes spread over most of the
// range of doubles: uniform noise on [0, 100) with a fill value for missing data (9.96921e36)
// every 1,000th value, the same with an outlier of 1e200, values from about 1e-300 to 1e300 in
// size (2^-997 to 2^997) with random signs, and an exact line with a fill value every 64th.
// Written with 17 significant digits, which read back to the same doubles.
std::string noise_with_text(std::size_t n, double huge) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  return written_text(
      n, [&](std::size_t t) { return t % 1000 == 0 ? huge : 100.0 * next_uniform(state); },
      std::chars_format::general, 17);
}
std::string fill_values_text(std::size_t n) { return noise_with_text(n, 9.96921e36); }
std::string outliers_text(std::size_t n) { return noise_with_text(n, 1e200); }
std::string wide_sizes_text(std::size_t n) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  return written_text(
      n,
      [&](std::size_t) {
        const double sign = next_uniform(state) < 0.5 ? -1.0 : 1.0;
        const int exponent = static_cast<int>(next_uniform(state) * 1995.0) - 997;
        return sign * std::ldexp(0.5 + 0.5 * next_uniform(state), exponent);
      },
      std::chars_format::general, 17);
}
std::string line_with_fill_values_text(std::size_t n) {
  return written_text(
      n, [](std::size_t t) { return t % 64 == 5 ? 9.96921e36 : 0.5 * static_cast<double>(t); },
      std::chars_format::general, 17);
}

struct Case {
  const char* label;  // what the row shows
  const char* key;    // capability key
  std::vector<std::size_t> sizes;
  double growth;  // exponent of n for the skip estimate
  // Inputs other than x, for size n.
  std::function<Params(std::size_t)> params;
  // The plain loop on the parsed series; returns something to keep the work alive.
  std::function<double(const std::vector<double>&, std::size_t)> kernel;
  // The Python peer's name in the script below and its numeric parameters; empty for none.
  const char* python;
  std::function<std::vector<double>(std::size_t)> python_params;
  // The series of n values.
  std::string (*series)(std::size_t) = series_text;
};

// The Python peers. Imports happen before the clock starts; the timed part reads the series
// text and calls the tool.
constexpr const char* kPythonScript = R"PY(
import sys, time
import numpy as np
name, path = sys.argv[1], sys.argv[2]
p = [float(a) for a in sys.argv[3:]]
text = open(path).read()
import scipy.stats, scipy.linalg
import statsmodels.tsa.stattools as st
import statsmodels.stats.diagnostic as sd
from statsmodels.tsa.holtwinters import SimpleExpSmoothing, ExponentialSmoothing
from statsmodels.tsa.statespace.structural import UnobservedComponents
import warnings
warnings.simplefilter("ignore")

def prefix(x):
    d = x - x[0]
    return np.concatenate(([0.0], np.cumsum(d))), np.concatenate(([0.0], np.cumsum(d * d)))

def cost(s, s2, a, b):
    return (s2[b] - s2[a]) - (s[b] - s[a]) ** 2 / (b - a)

t0 = time.perf_counter()
x = np.array(text.split(','), dtype=float) if text.strip() else np.zeros(0)
n = len(x)
if name == 'two':
    ms = 2
    s, s2 = prefix(x)
    best = np.inf
    for i in range(ms, n - 2 * ms + 1):
        j = np.arange(i + ms, n - ms + 1)
        c = cost(s, s2, 0, i) + cost(s, s2, i, j) + cost(s, s2, j, n)
        best = min(best, c.min())
elif name == 'penalised':
    s, s2 = prefix(x)
    F = np.zeros(n + 1)
    for b in range(1, n + 1):
        a = np.arange(0, b)
        F[b] = (F[a] + cost(s, s2, a, b) + p[0]).min()
elif name == 'shift':
    s, s2 = prefix(x)
    k = np.arange(2, n - 1)
    (cost(s, s2, 0, k) + cost(s, s2, k, n)).min()
elif name == 'mk':
    scipy.stats.kendalltau(np.arange(n), x)
elif name == 'sen':
    scipy.stats.theilslopes(x)
elif name == 'cv':
    dt, q, r = p
    F = np.array([[1.0, dt], [0.0, 1.0]])
    Q = q * np.array([[dt**4 / 4, dt**3 / 2], [dt**3 / 2, dt**2]])
    scipy.linalg.solve_discrete_are(F.T, np.array([[1.0], [0.0]]), Q, np.array([[r]]))
elif name == 'acf':
    st.acf(x, nlags=int(p[0]))
elif name == 'ljungbox':
    sd.acorr_ljungbox(x, lags=[int(p[0])])
elif name == 'ses':
    SimpleExpSmoothing(x, initialization_method='known', initial_level=x[0]).fit(
        smoothing_level=p[0], optimized=False)
elif name == 'local':
    UnobservedComponents(x, 'llevel').filter([p[1], p[0]])
elif name == 'hw':
    ExponentialSmoothing(x, trend='add', seasonal='add', seasonal_periods=int(p[0]),
                         initialization_method='legacy-heuristic').fit(
        smoothing_level=p[1], smoothing_trend=p[2], smoothing_seasonal=p[3], optimized=False)
elif name == 'adf':
    st.adfuller(x, maxlag=int(p[0]), autolag=None, regression=['n', 'c', 'ct'][int(p[1])])
elif name == 'kpss':
    st.kpss(x, regression=['c', 'ct'][int(p[1])], nlags=int(p[0]))
elif name == 'sma':
    np.convolve(x, np.full(int(p[0]), 1.0 / p[0]), 'valid')
elif name == 'lwma':
    k = int(p[0])
    np.convolve(x, np.arange(k, 0, -1) / (k * (k + 1) / 2), 'valid')
elif name == 'cma':
    k = int(p[0])
    w = np.ones(k + 1 - k % 2)
    if k % 2 == 0:
        w[0] = w[-1] = 0.5
    np.convolve(x, w / k, 'valid')
elif name == 'decompose':
    from statsmodels.tsa.seasonal import seasonal_decompose
    r = seasonal_decompose(x, model=['additive', 'multiplicative'][int(p[1])], period=int(p[0]))
    if p[2]:
        x / r.seasonal if p[1] else x - r.seasonal
print(time.perf_counter() - t0)
)PY";

struct PythonPeer {
  std::string interpreter;
  std::string script_path;
  std::string data_path;
};

// The interpreter, when it has the three packages.
std::optional<PythonPeer> find_python(const std::string& interpreter) {
  const std::string probe =
      interpreter + " -c 'import numpy, scipy, statsmodels' >/dev/null 2>&1";
  if (std::system(probe.c_str()) != 0) return std::nullopt;
  const std::string dir = "/tmp/kestov-bench-" + std::to_string(::getpid());
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) return std::nullopt;
  PythonPeer peer{interpreter, dir + "/peer.py", dir + "/series.txt"};
  std::ofstream(peer.script_path) << kPythonScript;
  return peer;
}

std::optional<double> python_time(const PythonPeer& peer, const char* name,
                                  const std::string& text, const std::vector<double>& params) {
  std::ofstream(peer.data_path, std::ios::trunc) << text;
  std::string command =
      "timeout 300 " + peer.interpreter + " " + peer.script_path + " " + name + " " +
      peer.data_path;
  for (const double p : params) {
    std::array<char, 32> buf{};
    command += ' ';
    command.append(buf.data(), std::to_chars(buf.data(), buf.data() + buf.size(), p).ptr);
  }
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::array<char, 64> out{};
  const bool read = std::fgets(out.data(), out.size(), pipe) != nullptr;
  const int status = ::pclose(pipe);
  if (!read || status != 0) return std::nullopt;
  return std::strtod(out.data(), nullptr);
}

struct EngineRun {
  std::string response;
  double seconds = 0.0;
  std::uint64_t steps = 0;  // counted runtime operations, first run and replay
  std::string outcome;
};

// One computation as the program makes it: the request text written, the engine's JSON entry,
// the response read back.
EngineRun engine_time(const char* key, const std::string& x_text, const Params& params) {
  zu::JsonValue inputs = zu::JsonValue::object();
  const Clock::time_point start = Clock::now();
  if (!x_text.empty()) inputs.append("x", zu::JsonValue::string(x_text));
  for (const auto& [name, value] : params) inputs.append(name, zu::JsonValue::string(value));
  zu::JsonValue request = zu::JsonValue::object();
  request.append("key", zu::JsonValue::string(key));
  request.append("inputs", std::move(inputs));
  request.append("target", zu::JsonValue::null());
  const std::uint64_t steps = zu::work_budget().steps;
  std::string response = zu::solve_json(ts::time_series_model(), zu::json_write(request));
  const zu::JsonParseResult parsed = zu::json_parse_compact(response);  // as the program reads it
  EngineRun run;
  run.seconds = bench::seconds_since(start);
  run.steps = zu::work_budget().steps - steps;
  run.response = std::move(response);
  run.outcome = "no JSON";
  if (parsed.ok()) {
    const zu::JsonValue* outcome = parsed.value().find_first("outcome");
    const zu::JsonValue* message = parsed.value().find_first("message");
    run.outcome = outcome && outcome->is_string() ? outcome->as_string() : "?";
    if (run.outcome != "SOLVED" && message && message->is_string()) {
      run.outcome += ": " + message->as_string();
    }
  }
  return run;
}

std::string fixed(double v) {
  std::array<char, 32> buf{};
  return std::string(buf.data(), std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                               std::chars_format::fixed, 4)
                                     .ptr);
}

Params no_params(std::size_t) { return {}; }
std::vector<double> no_python_params(std::size_t) { return {}; }

std::vector<Case> cases() {
  const auto lag_tenth = [](std::size_t n) { return static_cast<std::int64_t>(n / 10); };
  const auto two = [](const std::vector<double>& x, std::size_t) {
    return bench::two_change_points(x, 2);
  };
  const auto penalty_5 = [](std::size_t) { return Params{{"penalty", "5"}}; };
  const auto penalised = [](const std::vector<double>& x, std::size_t) {
    return bench::penalised_change_points(x, 5.0);
  };
  std::vector<Case> all = {
      {"two_change_points", "two_change_points", {1000, 10000, 100000}, 1.2, no_params, two,
       "two", no_python_params},
      {"penalised_change_points (penalty 5)", "penalised_change_points", {1000, 10000, 100000}, 1.2,
       penalty_5, penalised, "penalised", [](std::size_t) { return std::vector<double>{5.0}; }},
      {"change_point_mean_shift", "change_point_mean_shift", {1000, 10000, 100000}, 2, no_params,
       [](const std::vector<double>& x, std::size_t) {
         return bench::change_point_mean_shift(x, 2);
       },
       "shift", no_python_params},
      {"mann_kendall_test", "mann_kendall_test", {1000, 10000, 100000}, 2, no_params,
       [](const std::vector<double>& x, std::size_t) { return bench::mann_kendall(x); }, "mk",
       no_python_params},
      {"sens_slope", "sens_slope", {1000, 3000}, 2, no_params,
       [](const std::vector<double>& x, std::size_t) { return bench::sens_slope(x); }, "sen",
       no_python_params},
      {"sens_slope (uniform noise)", "sens_slope", {10000, 20000, 100000}, 1.2, no_params,
       [](const std::vector<double>& x, std::size_t) { return bench::sens_slope_selection(x); },
       nullptr, no_python_params, uniform_text},
      {"kalman_steady_state_constant_velocity (1, 1e13, 2)",
       "kalman_steady_state_constant_velocity", {0}, 0,
       [](std::size_t) { return Params{{"dt", "1"}, {"q", "1e13"}, {"r", "2"}}; },
       [](const std::vector<double>&, std::size_t) {
         return bench::cv_steady_state(1.0, 1e13, 2.0);
       },
       "cv", [](std::size_t) { return std::vector<double>{1.0, 1e13, 2.0}; }},
      {"kalman_steady_state_constant_velocity (1, 0.1, 1)",
       "kalman_steady_state_constant_velocity", {0}, 0,
       [](std::size_t) { return Params{{"dt", "1"}, {"q", "0.1"}, {"r", "1"}}; },
       [](const std::vector<double>&, std::size_t) {
         return bench::cv_steady_state(1.0, 0.1, 1.0);
       },
       "cv", [](std::size_t) { return std::vector<double>{1.0, 0.1, 1.0}; }},
      {"sample_autocorrelation (k = n/10)", "sample_autocorrelation", {1000, 10000}, 2,
       [=](std::size_t n) { return Params{{"k", std::to_string(lag_tenth(n))}}; },
       [=](const std::vector<double>& x, std::size_t n) {
         return bench::sample_autocorrelation(x, lag_tenth(n));
       },
       "acf", [=](std::size_t n) { return std::vector<double>{double(lag_tenth(n))}; }},
      {"ljung_box_test (h = n/10)", "ljung_box_test", {1000, 10000}, 2,
       [=](std::size_t n) { return Params{{"h", std::to_string(lag_tenth(n))}}; },
       [=](const std::vector<double>& x, std::size_t n) {
         return bench::ljung_box(x, lag_tenth(n));
       },
       "ljungbox", [=](std::size_t n) { return std::vector<double>{double(lag_tenth(n))}; }},
      {"sample_autocorrelation (k = 10)", "sample_autocorrelation", {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"k", "10"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::sample_autocorrelation(x, 10);
       },
       "acf", [](std::size_t) { return std::vector<double>{10.0}; }},
      {"simple_exponential_smoothing (alpha 0.3)", "simple_exponential_smoothing",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"alpha", "0.3"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::simple_exponential_smoothing(x, 0.3);
       },
       "ses", [](std::size_t) { return std::vector<double>{0.3}; }},
      {"kalman_filter_local_level (q 0.5, r 2)", "kalman_filter_local_level",
       {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"q", "0.5"}, {"r", "2"}, {"m0", "20"}, {"p0", "10"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::kalman_filter_local_level(x, 0.5, 2.0, 20.0, 10.0);
       },
       "local", [](std::size_t) { return std::vector<double>{0.5, 2.0}; }},
      {"holt_winters_additive (m 12)", "holt_winters_additive", {1000, 10000, 100000}, 1,
       [](std::size_t) {
         return Params{{"m", "12"}, {"alpha", "0.3"}, {"beta", "0.1"}, {"gamma", "0.2"}};
       },
       [](const std::vector<double>& x, std::size_t) {
         return bench::holt_winters_additive(x, 12, 0.3, 0.1, 0.2);
       },
       "hw", [](std::size_t) { return std::vector<double>{12, 0.3, 0.1, 0.2}; }},
      {"dickey_fuller_test", "dickey_fuller_test", {1000, 10000, 100000}, 1, no_params,
       [](const std::vector<double>& x, std::size_t) { return bench::dickey_fuller(x, 0, 1); },
       "adf", [](std::size_t) { return std::vector<double>{0, 1}; }},
      {"augmented_dickey_fuller_test (p 4)", "augmented_dickey_fuller_test",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"p", "4"}}; },
       [](const std::vector<double>& x, std::size_t) { return bench::dickey_fuller(x, 4, 1); },
       "adf", [](std::size_t) { return std::vector<double>{4, 1}; }},
      {"augmented_dickey_fuller_test (p 12, ct)", "augmented_dickey_fuller_test",
       {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"p", "12"}, {"regression", "ct"}}; },
       [](const std::vector<double>& x, std::size_t) { return bench::dickey_fuller(x, 12, 2); },
       "adf", [](std::size_t) { return std::vector<double>{12, 2}; }},
      {"kpss_test (nlags 12)", "kpss_test", {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"nlags", "12"}}; },
       [](const std::vector<double>& x, std::size_t) { return bench::kpss(x, 12, false); },
       "kpss", [](std::size_t) { return std::vector<double>{12, 0}; }},
      {"kpss_test (nlags 12, ct)", "kpss_test", {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"nlags", "12"}, {"regression", "ct"}}; },
       [](const std::vector<double>& x, std::size_t) { return bench::kpss(x, 12, true); },
       "kpss", [](std::size_t) { return std::vector<double>{12, 1}; }},
      {"kpss_test (nlags = n/10)", "kpss_test", {1000, 10000}, 2,
       [=](std::size_t n) { return Params{{"nlags", std::to_string(lag_tenth(n))}}; },
       [=](const std::vector<double>& x, std::size_t n) {
         return bench::kpss(x, lag_tenth(n), false);
       },
       "kpss", [=](std::size_t n) { return std::vector<double>{double(lag_tenth(n)), 0}; }},
      {"simple_moving_average (k 12)", "simple_moving_average", {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"k", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::simple_moving_average(x, 12);
       },
       "sma", [](std::size_t) { return std::vector<double>{12}; }},
      {"simple_moving_average (k = n/10)", "simple_moving_average", {1000, 10000, 100000}, 1,
       [=](std::size_t n) { return Params{{"k", std::to_string(lag_tenth(n))}}; },
       [=](const std::vector<double>& x, std::size_t n) {
         return bench::simple_moving_average(x, lag_tenth(n));
       },
       "sma", [=](std::size_t n) { return std::vector<double>{double(lag_tenth(n))}; }},
      {"centred_moving_average (k 12)", "centred_moving_average", {1000, 10000, 100000}, 1,
       [](std::size_t) { return Params{{"k", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::centred_moving_average(x, 12);
       },
       "cma", [](std::size_t) { return std::vector<double>{12}; }},
      {"linearly_weighted_moving_average (k 12)", "linearly_weighted_moving_average",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"k", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::linearly_weighted_moving_average(x, 12);
       },
       "lwma", [](std::size_t) { return std::vector<double>{12}; }},
      {"seasonal_indices_additive (m 12)", "seasonal_indices_additive", {1000, 10000, 100000},
       1, [](std::size_t) { return Params{{"m", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::seasonal_indices(x, 12, false, false);
       },
       "decompose", [](std::size_t) { return std::vector<double>{12, 0, 0}; }},
      {"seasonal_indices_multiplicative (m 12)", "seasonal_indices_multiplicative",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"m", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::seasonal_indices(x, 12, true, false);
       },
       "decompose", [](std::size_t) { return std::vector<double>{12, 1, 0}; }},
      {"seasonally_adjusted_additive (m 12)", "seasonally_adjusted_additive",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"m", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::seasonal_indices(x, 12, false, true);
       },
       "decompose", [](std::size_t) { return std::vector<double>{12, 0, 1}; }},
      {"seasonally_adjusted_multiplicative (m 12)", "seasonally_adjusted_multiplicative",
       {1000, 10000, 100000}, 1, [](std::size_t) { return Params{{"m", "12"}}; },
       [](const std::vector<double>& x, std::size_t) {
         return bench::seasonal_indices(x, 12, true, true);
       },
       "decompose", [](std::size_t) { return std::vector<double>{12, 1, 1}; }},
  };
  // The change-point searches on each shape, after their rows on the series above; without the
  // Python peers, whose work does not depend on the shape.
  const struct {
    const char* two;
    const char* penalised;
    std::string (*series)(std::size_t);
  } shapes[] = {
      {"two_change_points (linear trend)", "penalised_change_points (penalty 5, linear trend)",
       trend_text},
      {"two_change_points (gentle trend)", "penalised_change_points (penalty 5, gentle trend)",
       gentle_trend_text},
      {"two_change_points (noisy trend)", "penalised_change_points (penalty 5, noisy trend)",
       noisy_trend_text},
      {"two_change_points (constant, then a change)",
       "penalised_change_points (penalty 5, constant, then a change)", constant_then_change_text},
      {"two_change_points (sawtooth)", "penalised_change_points (penalty 5, sawtooth)",
       sawtooth_text},
      {"two_change_points (random walk)", "penalised_change_points (penalty 5, random walk)",
       random_walk_text},
      {"two_change_points (uniform noise)", "penalised_change_points (penalty 5, uniform noise)",
       uniform_text},
  };
  std::vector<Case> shaped;
  for (const bool penalised_rows : {false, true}) {
    for (const auto& shape : shapes) {
      shaped.push_back(penalised_rows
                           ? Case{shape.penalised, "penalised_change_points", {1000, 10000, 100000},
                                  1.2, penalty_5, penalised, nullptr, no_python_params,
                                  shape.series}
                           : Case{shape.two, "two_change_points", {1000, 10000, 100000}, 1.2,
                                  no_params, two, nullptr, no_python_params, shape.series});
    }
  }
  all.insert(all.begin() + 2, shaped.begin(), shaped.end());
  // Sen's slope on each shape with ties, after its row on uniform noise.
  const struct {
    const char* label;
    std::string (*series)(std::size_t);
  } tied[] = {
      {"sens_slope (exact line)", exact_line_text},
      {"sens_slope (line with rounding)", rounded_line_text},
      {"sens_slope (small whole numbers)", small_whole_text},
      {"sens_slope (step)", step_text},
  };
  const auto noise = std::find_if(all.begin(), all.end(), [](const Case& c) {
    return std::string_view(c.label) == "sens_slope (uniform noise)";
  });
  std::vector<Case> sens_rows;
  for (const auto& shape : tied) {
    sens_rows.push_back(Case{shape.label, "sens_slope", {10000, 20000, 100000}, 2, no_params,
                             noise->kernel, nullptr, no_python_params, shape.series});
  }
  // And on each shape of very different sizes, after those.
  const struct {
    const char* label;
    std::string (*series)(std::size_t);
  } sized[] = {
      {"sens_slope (fill values)", fill_values_text},
      {"sens_slope (outliers 1e200)", outliers_text},
      {"sens_slope (sizes 1e-300 to 1e300)", wide_sizes_text},
      {"sens_slope (exact line, fill values)", line_with_fill_values_text},
  };
  for (const auto& shape : sized) {
    sens_rows.push_back(Case{shape.label, "sens_slope", {10000, 20000, 100000}, 1.2, no_params,
                             noise->kernel, nullptr, no_python_params, shape.series});
  }
  all.insert(noise + 1, sens_rows.begin(), sens_rows.end());
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  zu::configure_allocator();  // measure the program as it runs
  std::string only;
  double cap = 60.0;
  int best_of = 1;
  bool use_python = true;
  std::string interpreter = "/usr/bin/python3";
  std::size_t responses = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--cap" && i + 1 < argc) {
      cap = std::strtod(argv[++i], nullptr);
    } else if (a == "--best-of" && i + 1 < argc) {
      best_of = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--responses" && i + 1 < argc) {
      responses = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
    } else if (a == "--no-python") {
      use_python = false;
    } else if (a == "--python" && i + 1 < argc) {
      interpreter = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: kestov-bench [--only TEXT] [--cap SECONDS] [--best-of N] "
                   "[--no-python] [--python PATH] [--responses N]\n");
      return 2;
    }
  }
  (void)ts::time_series_model();  // built once, outside the timings
  if (responses == 0) {
    // One untimed solve at the largest size grows the heap to what a large request needs (the
    // allocator keeps it, see configure_allocator), so that the first large row does not pay
    // alone for the page faults that every later row is spared.
    const std::vector<Case> all = cases();
    const auto largest = std::max_element(all.begin(), all.end(), [](const Case& a, const Case& b) {
      return a.sizes.back() < b.sizes.back();
    });
    (void)engine_time(largest->key, largest->series(largest->sizes.back()),
                      largest->params(largest->sizes.back()));
  }
  if (responses > 0) {
    for (const Case& c : cases()) {
      if (!only.empty() && std::string_view(c.label).find(only) == std::string_view::npos) {
        continue;
      }
      const std::size_t n = c.sizes.front() == 0 ? 0 : responses;
      const std::string text = n == 0 ? std::string() : c.series(n);
      const EngineRun run = engine_time(c.key, text, c.params(n));
      std::printf("%s\n%s\n", c.label, run.response.c_str());
    }
    return 0;
  }
  const std::optional<PythonPeer> python =
      use_python ? find_python(interpreter) : std::nullopt;
  if (use_python && !python) std::printf("(no python3 with numpy, scipy and statsmodels)\n");

  std::printf(
      "| capability | n | engine s | plain loop s | engine / plain | strtod plain s | "
      "engine / strtod plain | python s | steps | note |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Case& c : cases()) {
    if (!only.empty() && std::string_view(c.label).find(only) == std::string_view::npos) {
      continue;
    }
    double previous_seconds = 0.0;
    std::size_t previous_n = 0;
    for (const std::size_t n : c.sizes) {
      const std::string n_text = n == 0 ? "-" : std::to_string(n);
      if (previous_n > 0) {
        const double estimate =
            previous_seconds * std::pow(static_cast<double>(n) / previous_n, c.growth);
        if (estimate > cap) {
          std::printf("| %s | %s | skipped | | | | | | | about %s s expected |\n", c.label,
                      n_text.c_str(), fixed(std::round(estimate)).c_str());
          std::fflush(stdout);
          continue;
        }
      }
      const std::string text = n == 0 ? std::string() : c.series(n);
      EngineRun engine = engine_time(c.key, text, c.params(n));
      for (int r = 1; r < best_of; ++r) {
        EngineRun again = engine_time(c.key, text, c.params(n));
        if (again.seconds < engine.seconds) engine = std::move(again);
      }

      // The plain loop with the series read by `parse`.
      const auto plain_time = [&](auto&& parse) {
        return bench::best_of(best_of, [&] {
          const std::vector<double> x = parse(text);
          volatile double sink = c.kernel(x, n);
          (void)sink;
        });
      };
      const double plain = plain_time([](const std::string& t) { return bench::parse_series(t); });
      const double strtod_plain = plain_time(bench::parse_series_strtod);

      std::string py = "-";
      if (python && c.python != nullptr) {
        const std::optional<double> t = python_time(*python, c.python, text, c.python_params(n));
        py = t ? fixed(*t) : "failed";
      }
      const auto ratio = [&](double baseline) {
        return baseline > 0 ? fixed(engine.seconds / baseline) : std::string("-");
      };
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %llu | %s |\n", c.label,
                  n_text.c_str(), fixed(engine.seconds).c_str(), fixed(plain).c_str(),
                  ratio(plain).c_str(), fixed(strtod_plain).c_str(), ratio(strtod_plain).c_str(),
                  py.c_str(), static_cast<unsigned long long>(engine.steps),
                  engine.outcome == "SOLVED" ? "" : engine.outcome.c_str());
      std::fflush(stdout);
      previous_seconds = engine.seconds;
      previous_n = n;
    }
  }
  if (python) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(python->script_path).parent_path(), ignored);
  }
  return 0;
}
