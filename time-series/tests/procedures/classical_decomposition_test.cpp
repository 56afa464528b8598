// Classical decomposition: worked values through the dispatcher (first run, replay, residual
// 0), the edges of the season length and the series, the order of the checks, and statsmodels'
// seasonal_decompose (classical_decomposition_statsmodels.tsv).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::integer;
using test::shown;
using test::vector;

ProcedureResult call(const std::string& key, const std::string& args) {
  return test::call_capability_body(key, test::val(args));
}

const std::vector<double> kQuarters = {30, 21, 29, 31, 40, 30, 39, 41, 50, 39, 48, 51};

TEST(ClassicalDecomposition, WorkedValuesThroughTheDispatcher) {
  const zu::ArgMap in = arg_map({{"x", vector(kQuarters)}, {"m", integer(4)}});
  // Trend 29.0, 31.375, 33.75, 36.25, 38.75, 41.125, 43.375, 45.75 at positions 2 to 9; raw
  // averages 6.4375, -6.5, 0.125, -0.25 with mean -0.046875.
  test::expect_dispatch_cases({
      {"seasonal_indices_additive", in,
       "outputs {indices: [6.484375,-6.453125,0.171875,-0.203125], first: 6.484375} "
       "residual 0"},
      {"seasonally_adjusted_additive", in,
       "outputs {adjusted: [23.515625,27.453125,28.828125,31.203125,33.515625,36.453125,"
       "38.828125,41.203125,43.515625,45.453125,47.828125,51.203125], last: 51.203125} "
       "residual 0"},
      {"seasonal_indices_multiplicative", in,
       "outputs {indices: [1.1675854591936505,0.8390338031104935,1.002044887955251,"
       "0.9913358497406046], first: 1.1675854591936505} residual 0"},
      {"seasonally_adjusted_multiplicative", in,
       "outputs {adjusted: [25.694050712757576,25.02878897387461,28.940819267265272,"
       "31.27093608902728,34.25873428367677,35.755412819820876,38.9204121180464,"
       "41.35833482742318,42.82341785459596,46.48203666576713,47.902045683749414,"
       "51.445733565819076], last: 51.445733565819076} residual 0"},
  });
}

// The indices of the four keys on small series whose answers are known by hand.
TEST(ClassicalDecomposition, IndicesOfSimpleSeries) {
  test::expect_body_cases({
      // Odd season: trend 2, 3, 4, 5 at positions 1 to 4, every detrended value 0.
      {"seasonal_indices_additive", "[[1.0, 2.0, 3.0, 4.0, 5.0, 6.0], 3, false]",
       "{'indices': [0.0, 0.0, 0.0], 'first': 0.0}"},
      // A constant series has no season, and its adjusted series is itself.
      {"seasonal_indices_additive", "[[5, 5, 5, 5, 5, 5, 5, 5], 4, false]",
       "{'indices': [0.0, 0.0, 0.0, 0.0], 'first': 0.0}"},
      {"seasonal_indices_multiplicative", "[[5, 5, 5, 5, 5, 5, 5, 5], 4, true]",
       "{'indices': [1.0, 1.0, 1.0, 1.0], 'first': 1.0}"},
      {"seasonally_adjusted_multiplicative", "[[5, 5, 5, 5, 5, 5, 5, 5], 4, true]",
       "{'adjusted': [5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0], 'last': 5.0}"},
      // Exactly two seasons; zeros and negative values are fine for the additive season.
      {"seasonal_indices_additive", "[[2.0, -1.0, 0.0, 3.0], 2, false]",
       "{'indices': [0.25, -0.25], 'first': 0.25}"},
  });
}

// The longest season needs two full seasons of data.
TEST(ClassicalDecomposition, FiftyTwoPeriodSeason) {
  std::string series = "[";
  for (int i = 0; i < 104; ++i) series += (i ? ", " : "") + std::to_string(20 + i % 52) + ".0";
  series += "]";
  EXPECT_TRUE(call("seasonal_indices_multiplicative", "[" + series + ", 52, true]").ok());
  EXPECT_EQ(shown(call("seasonal_indices_additive", "[" + series + ", 53, false]")),
            "Value(\"the season length m must be at most 52\")");
}

TEST(ClassicalDecomposition, ChecksAndTheirOrder) {
  test::expect_body_cases({
      // The series is checked first, whatever m is.
      {"seasonal_indices_additive", "[[1.0, {\"float\": \"inf\"}, 3.0, 4.0], 1.5, false]",
       "Value(\"the series must contain finite numbers only\")"},
      {"seasonally_adjusted_additive", "[[1.0, 2.0, 3.0, 4.0], 1.5, false]",
       "Value(\"the season length m must be a whole number\")"},
      {"seasonal_indices_multiplicative", "[[1.0, 2.0, 3.0, 4.0], 1, true]",
       "Value(\"the season length m must be at least 2\")"},
      {"seasonal_indices_additive", "[[1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0], 4, false]",
       "Value(\"the series (two full seasons) needs at least 8 values\")"},
      // Positivity only for the multiplicative keys, and after the length.
      {"seasonally_adjusted_multiplicative", "[[1.0, 0.0, 3.0, 4.0, 5.0], 3, true]",
       "Value(\"the series (two full seasons) needs at least 6 values\")"},
      {"seasonally_adjusted_multiplicative", "[[1.0, 0.0, 3.0, 4.0, 5.0, 6.0], 3, true]",
       "Value(\"the series must contain positive values only\")"},
      {"seasonal_indices_multiplicative", "[[1.0, 2.0, -3.0, 4.0, 5.0, 6.0], 3, true]",
       "Value(\"the series must contain positive values only\")"},
  });
  EXPECT_TRUE(
      call("seasonally_adjusted_additive", "[[1.0, 0.0, -3.0, 4.0, 5.0, 6.0], 3, false]").ok());
}

TEST(ClassicalDecomposition, AgainstStatsmodels) {
  test::check_reference_file("procedures/classical_decomposition_statsmodels.tsv");
}

}  // namespace
}  // namespace ts
