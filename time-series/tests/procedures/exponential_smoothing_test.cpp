#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::number;
using test::vector;

// Simple exponential smoothing, the best of a list of candidates and the one-step update: the
// hand-worked values, exact in double arithmetic, and the refusals in the order the checks run.
TEST(SimpleExponentialSmoothing, Cases) {
  test::expect_body_cases({
      // The unrounded sum of 0, 4, 0.16, 10.7584 and 1.679616.
      {"simple_exponential_smoothing", "[[20.0, 22.0, 21.0, 24.0, 23.0], 0.3, null]",
       "{'forecast': 22.0928, 'sse': 16.598015999999983}"},
      // A stated initial level: the first term is (50 - 51)^2.
      {"simple_exponential_smoothing", "[[50.0, 52.0, 49.0, 55.0, 53.0, 56.0], 0.5, 51.0]",
       "{'forecast': 54.390625, 'sse': 42.6298828125}"},
      {"simple_exponential_smoothing", "[[7.0], 0.4, null]", "{'forecast': 7.0, 'sse': 0.0}"},
      {"simple_exponential_smoothing", "[[7], 0.4, 9]", "{'forecast': 8.2, 'sse': 4.0}"},
      // alpha = 1: the last value, and the squared first differences 4^2 + 3^2 + 2^2.
      {"simple_exponential_smoothing", "[[3.0, 7.0, 4.0, 6.0], 1, null]",
       "{'forecast': 6.0, 'sse': 29.0}"},
      {"simple_exponential_smoothing", "[[1.0, 2.0], 1.5, null]",
       "Value(\"alpha must lie in (0, 1]\")"},
      {"simple_exponential_smoothing", "[[1.0, 2.0], 0, null]",
       "Value(\"alpha must lie in (0, 1]\")"},
      {"simple_exponential_smoothing", "[[], 0.5, null]",
       "Value(\"the series needs at least 1 values\")"},
      {"simple_exponential_smoothing", "[[1.0, {\"float\": \"inf\"}], 7.0, null]",
       "Value(\"the series must contain finite numbers only\")"},
      {"simple_exponential_smoothing", "[[1.0, 2.0], 0.5, {\"float\": \"nan\"}]",
       "Value(\"the initial level must be a finite number\")"},
      // A one-step error whose square leaves the double range: the power overflows and the
      // call declines.
      {"simple_exponential_smoothing", "[[1e200], 0.5, 0.0]", "Overflow"},

      {"ses_best_alpha", "[[20.0, 22.0, 21.0, 24.0, 23.0, 26.0], [0.1, 0.3, 0.5]]",
       "{'alpha': 0.5, 'sse': 23.8125, 'forecast': 24.375}"},
      {"ses_best_alpha", "[[5.0, 9.0, 4.0, 8.0, 6.0, 7.0, 5.0], [0.2, 0.8]]",
       "{'alpha': 0.2, 'sse': 28.2413942784, 'forecast': 5.935423999999999}"},
      // Ties keep the first candidate: a constant series gives sse 0 for every alpha.
      {"ses_best_alpha", "[[4.0, 4.0, 4.0], [0.7, 0.2, 1]]",
       "{'alpha': 0.7, 'sse': 0.0, 'forecast': 4.0}"},
      {"ses_best_alpha", "[[20.0, 22.0, 21.0], [0.3, 1.2]]", "Value(\"alpha must lie in (0, 1]\")"},
      {"ses_best_alpha", "[[20.0], [0.3]]", "Value(\"the series needs at least 2 values\")"},
      {"ses_best_alpha", "[[20.0, 22.0], [0.3, false]]",
       "Value(\"the candidate alphas must contain finite numbers only\")"},
      // No candidate leaves nothing to report: the call declines.
      {"ses_best_alpha", "[[20.0, 22.0], []]", "Type(\"object is not subscriptable\")"},

      {"exponential_smoothing_update", "[100.0, 110.0, 0.2]", "{'forecast': 102.0, 'error': 10.0}"},
      {"exponential_smoothing_update", "[100.0, 93.5, 1]", "{'forecast': 93.5, 'error': -6.5}"},
      {"exponential_smoothing_update", "[{\"float\": \"inf\"}, 110.0, 2.0]",
       "Value(\"the previous forecast must be a finite number\")"},
      {"exponential_smoothing_update", "[100.0, \"110\", 2.0]",
       "Value(\"the actual value must be a finite number\")"},
      {"exponential_smoothing_update", "[100.0, 110.0, -0.2]",
       "Value(\"alpha must lie in (0, 1]\")"},
  });
}

// Against statsmodels' SimpleExpSmoothing with fixed parameters
// (exponential_smoothing_statsmodels.tsv).
TEST(SimpleExponentialSmoothing, AgainstStatsmodels) {
  test::check_reference_file("procedures/exponential_smoothing_statsmodels.tsv");
}

// Through the dispatcher: without l0 both runs receive None and the replay agrees exactly.
TEST(SimpleExponentialSmoothing, ThroughTheDispatcher) {
  const std::vector<double> x{20, 22, 21, 24, 23};
  test::expect_dispatch_cases({
      {"simple_exponential_smoothing", arg_map({{"x", vector(x)}, {"alpha", number(0.3)}}),
       "outputs {forecast: 22.0928, sse: 16.598015999999983} residual 0"},
      {"simple_exponential_smoothing",
       arg_map({{"x", vector(x)}, {"alpha", number(0.3)}, {"l0", number(19)}}),
       "outputs {forecast: 21.92473, sse: 24.567832210000006} residual 0"},
      {"ses_best_alpha", arg_map({{"x", vector(x)}, {"alphas", vector({0.1, 0.3, 0.5})}}),
       "outputs {alpha: 0.5, sse: 13.25, forecast: 22.75} residual 0"},
      {"exponential_smoothing_update",
       arg_map({{"F", number(100)}, {"A", number(110)}, {"alpha", number(0.2)}}),
       "outputs {forecast: 102.0, error: 10.0} residual 0"},
      {"simple_exponential_smoothing", arg_map({{"x", vector(x)}, {"alpha", number(0)}}),
       "rejected: alpha must lie in (0, 1]"},
  });
}

}  // namespace
}  // namespace ts
