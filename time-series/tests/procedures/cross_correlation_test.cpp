// Cross-correlation: worked values through the dispatcher (first run, replay, residual 0), the
// sign convention and the tie rule of the best lag, the order of the checks, and numpy's
// correlate on the centred series (cross_correlation_numpy.tsv).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::integer;
using test::vector;

const std::vector<double> kX6 = {1, 3, 2, 5, 4, 6};
const std::vector<double> kY6 = {2, 1, 4, 3, 6, 5};

TEST(CrossCorrelation, WorkedValuesThroughTheDispatcher) {
  test::expect_dispatch_cases({
      // (11.25 / 6) / 2.9166666666666665.
      {"cross_correlation_at_lag",
       arg_map({{"x", vector(kX6)}, {"y", vector(kY6)}, {"k", integer(1)}}),
       "outputs {ccf: 0.6428571428571429} residual 0"},
      // Lag 0 is the correlation with divisor n; lag n - 1 has a single product.
      {"cross_correlation_at_lag",
       arg_map({{"x", vector(kX6)}, {"y", vector(kY6)}, {"k", integer(0)}}),
       "outputs {ccf: 0.48571428571428577} residual 0"},
      {"cross_correlation_at_lag",
       arg_map({{"x", vector(kX6)}, {"y", vector(kY6)}, {"k", integer(5)}}),
       "outputs {ccf: -0.2142857142857143} residual 0"},
      {"cross_correlation_at_lag",
       arg_map({{"x", vector(kX6)}, {"y", vector(kY6)}, {"k", integer(6)}}),
       "rejected: the lag k must be at most 5"},
      // Candidates 0, 1, -1, 2, -2, 3, -3 give 0.6026, 0.7137, 0.6185, 0.0396, 0.0555, 0.0714,
      // 0.1189.
      {"cross_correlation_best_lag",
       arg_map({{"x", vector({1, 3, 2, 5, 4, 6, 5, 8})},
                {"y", vector({3, 2, 5, 4, 6, 5, 8, 7})},
                {"K", integer(3)}}),
       "outputs {lag: 1, ccf: 0.713656664657495} residual 0"},
  });
}

// Ties of |r| go to the smaller |k| and then to the positive lag; a negative lag pairs x at t
// with y at t + |k|.
TEST(CrossCorrelation, SignConventionAndTies) {
  test::expect_body_cases({
      // r(0) = 0, r(1) = 0.75, r(-1) = -0.75.
      {"cross_correlation_best_lag", "[[0, 0, 1, 1], [0, 1, 1, 0], 2]", "{'lag': 1, 'ccf': 0.75}"},
      // Lag 0 only.
      {"cross_correlation_best_lag", "[[0, 0, 1, 1], [0, 1, 0, 1], 0]", "{'lag': 0, 'ccf': 0.0}"},
      // r(0) = 0.8165 = -r(1): lag 0 wins the tie it is part of.
      {"cross_correlation_best_lag", "[[0, 0, 1, 0], [1, 0, 2, 1], 1]",
       "{'lag': 0, 'ccf': 0.8164965809277259}"},
      // y repeats x two periods later, so x leads: the peak is at k = -2; with the roles of
      // the series exchanged it moves to k = 2.
      {"cross_correlation_best_lag",
       "[[1, 4, 2, 8, 5, 7, 3, 6, 2, 9, 4, 7], [5, 5, 1, 4, 2, 8, 5, 7, 3, 6, 2, 9], 3]",
       "{'lag': -2, 'ccf': 0.9613581673962525}"},
      {"cross_correlation_best_lag",
       "[[5, 5, 1, 4, 2, 8, 5, 7, 3, 6, 2, 9], [1, 4, 2, 8, 5, 7, 3, 6, 2, 9, 4, 7], 3]",
       "{'lag': 2, 'ccf': 0.9613581673962525}"},
  });
}

TEST(CrossCorrelation, ChecksAndTheirOrder) {
  test::expect_body_cases({
      {"cross_correlation_at_lag", "[[1, 2, \"a\"], [1, 2], 9]",
       "Value(\"x must contain finite numbers only\")"},
      {"cross_correlation_at_lag", "[[1, 2, 3], [1, true, 3], 9]",
       "Value(\"y must contain finite numbers only\")"},
      {"cross_correlation_at_lag", "[[1, 2, 3], [1, 2], 9]",
       "Value(\"x and y must have the same length\")"},
      {"cross_correlation_at_lag", "[[1, 2], [1, 2], 0]", "Value(\"x needs at least 3 values\")"},
      {"cross_correlation_best_lag", "[[4, 4, 4], [1, 1, 1], 0]",
       "Value(\"x must not be constant\")"},
      {"cross_correlation_best_lag", "[[1, 2, 3], [7, 7, 7], 0]",
       "Value(\"y must not be constant\")"},
      {"cross_correlation_at_lag", "[[1, 2, 3], [3, 1, 2], 0.5]",
       "Value(\"the lag k must be a whole number\")"},
      {"cross_correlation_at_lag", "[[1, 2, 3], [3, 1, 2], -1]",
       "Value(\"the lag k must be at least 0\")"},
      {"cross_correlation_best_lag", "[[1, 2, 3, 4], [3, 1, 2, 5], 4]",
       "Value(\"the largest lag K must be at most 3\")"},
  });
}

// Not constant, but with deviations whose squares underflow: each series is scaled to values
// near 1 first, so the correlation is the one of (0, 0, 1) with (1, 2, 3), sqrt(3)/2.
TEST(CrossCorrelation, TinySpreadIsScaledFirst) {
  test::expect_dispatch_cases(
      {{"cross_correlation_at_lag",
        arg_map({{"x", vector({0.0, 0.0, 5e-324})}, {"y", vector({1, 2, 3})}, {"k", integer(0)}}),
        "outputs {ccf: 0.8660254037844386} residual 0"}});
}

TEST(CrossCorrelation, AgainstNumpy) {
  test::check_reference_file("procedures/cross_correlation_numpy.tsv");
}

}  // namespace
}  // namespace ts
