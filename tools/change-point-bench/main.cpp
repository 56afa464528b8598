// Times the two exhaustive change-point searches, penalised_change_points and two_change_points,
// through the model pack's dispatcher (first run and replay, as a solve makes them) on series of
// 100, 200 and 400 values, and prints the wall time and the work steps of each call.
//
//   change-point-bench [n ...]      (default: 100 200 400)
//
// Build it optimised for numbers that mean something (a Release or RelWithDebInfo tree).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/native.h"
#include "lib/registration.h"
#include "runtime/budget.h"
#include "runtime/portable_math.h"

namespace {

// Three stretches of different means with a deterministic wobble, so the searches have a real
// optimum and no ties.
std::vector<double> test_series(std::size_t n) {
  std::vector<double> x;
  for (std::size_t t = 0; t < n; ++t) {
    const double level = t < n / 3 ? 10.0 : t < 2 * n / 3 ? 13.5 : 11.0;
    x.push_back(level + 0.8 * zu::sin_f64(1.7 * static_cast<double>(t)) +
                0.5 * zu::cos_f64(0.37 * static_cast<double>(t * t % 101)));
  }
  return x;
}

void run(const char* key, std::size_t n, zu::ArgMap args) {
  const zu::ModelPack& pack = ts::time_series_model();
  zu::NativeOutcome out;
  const std::uint64_t steps = zu::work_budget().steps;
  const auto start = std::chrono::steady_clock::now();
  pack.native(out, key, args);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string result = "declined or rejected";
  if (out.tag() == zu::NativeOutcome::Tag::Outputs) {
    const auto& o = std::get<zu::NativeOutcome::Outputs>(out.data);
    result = "residual " + std::to_string(o.residual);
  }
  std::printf("%-24s n = %4zu  %9.3f s  %12llu steps  %s\n", key, n, seconds,
              static_cast<unsigned long long>(zu::work_budget().steps - steps), result.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {100, 200, 400};
  (void)ts::time_series_model();  // built once, outside the timings
  for (const std::size_t n : sizes) {
    const std::vector<double> x = test_series(n);
    zu::ArgMap penalised, two;
    penalised.emplace("x", zu::InputValue{zu::InputValue::Vector{x}});
    penalised.emplace("penalty", zu::InputValue{zu::InputValue::Number{5.0}});
    two.emplace("x", zu::InputValue{zu::InputValue::Vector{x}});
    run("penalised_change_points", n, std::move(penalised));
    run("two_change_points", n, std::move(two));
  }
  return 0;
}
