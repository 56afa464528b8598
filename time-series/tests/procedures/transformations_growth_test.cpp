#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_calls.h"

namespace ts {
namespace {

using test::arg_map;
using test::integer;
using test::vector;

TEST(Differencing, Cases) {
  const std::string too_short = "Value(\"the series is too short for these differences\")";
  test::expect_body_cases({
      {"differencing", "[[3, 5, 9, 15, 23, 33], 2, 0, null]",
       "{'differenced': [2.0, 2.0, 2.0, 2.0], 'last': 2.0, 'length': 4}"},
      {"differencing", "[[3.0, 5.0, 9.0], 1, 0, null]",
       "{'differenced': [2.0, 4.0], 'last': 4.0, 'length': 2}"},
      // Seasonal differences first, then the regular one.
      {"differencing", "[[1.0, 2.0, 3.0, 4.0, 2.0, 4.0, 7.0, 5.0], 0, 1, 4]",
       "{'differenced': [1.0, 2.0, 4.0, 1.0], 'last': 1.0, 'length': 4}"},
      {"differencing", "[[1.0, 2.0, 3.0, 4.0, 2.0, 4.0, 7.0, 5.0], 1, 1, 4]",
       "{'differenced': [1.0, 2.0, -3.0], 'last': -3.0, 'length': 3}"},
      {"differencing", "[[1.0, 2.0, 3.0, 4.0, 2.0, 4.0, 7.0, 5.0], 0, 2, 4]", too_short.c_str()},
      {"differencing", "[[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20], 0, 1, 12]",
       "{'differenced': [19.0], 'last': 19.0, 'length': 1}"},
      {"differencing", "[[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 0, 1, 12]", too_short.c_str()},
      {"differencing", "[[1.0, 4.0, 9.0, 16.0], 3, 0, null]",
       "{'differenced': [0.0], 'last': 0.0, 'length': 1}"},
      {"differencing", "[[1.0, 4.0, 9.0], 3, 0, null]", too_short.c_str()},
      // With D = 0 the lag is neither checked nor used.
      {"differencing", "[[1.0, 4.0, 9.0], 1, 0, 100]",
       "{'differenced': [3.0, 5.0], 'last': 5.0, 'length': 2}"},
      {"differencing", "[[1.0, 4.0, 9.0], 0, 0, null]",
       "Value(\"at least one difference (d or D) is needed\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 0, 0, 0.5]",
       "Value(\"at least one difference (d or D) is needed\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 1, 1, null]",
       "Value(\"a seasonal difference needs the seasonal lag s\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 1, 1, 53]",
       "Value(\"the seasonal lag s must be at most 52\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 1, 1, 1]",
       "Value(\"the seasonal lag s must be at least 2\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 4, 0, null]",
       "Value(\"the differencing order d must be at most 3\")"},
      {"differencing", "[[1.0, 4.0, 9.0], -1, 0, null]",
       "Value(\"the differencing order d must be at least 0\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 1, 3, null]",
       "Value(\"the seasonal differencing order D must be at most 2\")"},
      {"differencing", "[[1.0, 4.0, 9.0], 1, 0.5, null]",
       "Value(\"the seasonal differencing order D must be a whole number\")"},
      {"differencing", "[[1.0, {\"float\": \"nan\"}], 9, 0, null]",
       "Value(\"the series must contain finite numbers only\")"},
  });
}

TEST(CompoundAverageGrowthRate, Cases) {
  test::expect_body_cases({
      // 1.5^(1/4) = 1.10668191970032...; every rate rounded to 12 significant digits.
      {"compound_average_growth_rate", "[[100, 110, 125, 133, 150]]",
       "{'rate': 0.1066819197, 'rate_percent': 10.66819197, 'total_growth': 0.5, 'periods': 4}"},
      {"compound_average_growth_rate", "[[7.5, 7.5]]",
       "{'rate': 0.0, 'rate_percent': 0.0, 'total_growth': 0.0, 'periods': 1}"},
      {"compound_average_growth_rate", "[[100.0, 50.0]]",
       "{'rate': -0.5, 'rate_percent': -50.0, 'total_growth': -0.5, 'periods': 1}"},
      // Only the ends enter; 1.331^(1/3) - 1 is 0.10000000000000009 before the rounding.
      {"compound_average_growth_rate", "[[1.0, 90.0, 0.5, 1.331]]",
       "{'rate': 0.1, 'rate_percent': 10.0, 'total_growth': 0.331, 'periods': 3}"},
      {"compound_average_growth_rate", "[[100.0, 0.0, 150.0]]",
       "Value(\"the series must contain positive values only\")"},
      {"compound_average_growth_rate", "[[100.0, -3.0]]",
       "Value(\"the series must contain positive values only\")"},
      {"compound_average_growth_rate", "[[100.0]]",
       "Value(\"the series needs at least 2 values\")"},
      {"compound_average_growth_rate", "[[100.0, {\"float\": \"inf\"}]]",
       "Value(\"the series must contain finite numbers only\")"},
      // A first value below the normal range: the ratio to it would overflow. Elsewhere such a
      // value is no divisor (the middle does not enter; a tiny last value gives a rate of -1).
      {"compound_average_growth_rate", "[[5e-324, 110.0, 150.0]]",
       "Value(\"the series must not contain values too small to compute with (nearer to 0 than "
       "about 2.2e-308): rescale them (for example, change the units to thousandths or "
       "millionths) or check the smallest ones\")"},
      {"compound_average_growth_rate", "[[100.0, 5e-324, 150.0]]",
       "{'rate': 0.224744871392, 'rate_percent': 22.4744871392, 'total_growth': 0.5, "
       "'periods': 2}"},
      {"compound_average_growth_rate", "[[100.0, 5e-324]]",
       "{'rate': -1.0, 'rate_percent': -100.0, 'total_growth': -1.0, 'periods': 1}"},
  });
}

// Against numpy's differences and power (transformations_growth_numpy.tsv).
TEST(TransformationsGrowth, AgainstNumpy) {
  test::check_reference_file("procedures/transformations_growth_numpy.tsv");
}

// The counted operations. Differencing six values twice: two bound tests each for d and D, d + D,
// two per difference (5 then 4) and the final length test. The growth rate of five values: the
// count, five sign tests, n - 1, the ratio and 1/k, then two, three and three for the three
// rounded rates.
TEST(TransformationsGrowth, WorkSteps) {
  EXPECT_EQ(test::steps_of("differencing", "[[3.0, 5.0, 9.0, 15.0, 23.0, 33.0], 2, 0, null]"), 24u);
  EXPECT_EQ(test::steps_of("compound_average_growth_rate", "[[100.0, 110.0, 125.0, 133.0, 150.0]]"),
            17u);
}

// Through the dispatcher; without d, D and s both runs of differencing receive 1, 0 and None.
TEST(TransformationsGrowth, ThroughTheDispatcher) {
  const std::vector<double> x{3, 5, 9, 15, 23, 33};
  test::expect_dispatch_cases({
      {"differencing", arg_map({{"x", vector(x)}, {"d", integer(2)}}),
       "outputs {differenced: [2.0,2.0,2.0,2.0], last: 2.0, length: 4} residual 0"},
      {"differencing", arg_map({{"x", vector(x)}}),
       "outputs {differenced: [2.0,4.0,6.0,8.0,10.0], last: 10.0, length: 5} residual 0"},
      {"differencing", arg_map({{"x", vector(x)}, {"D", integer(1)}, {"s", integer(2)}}),
       "outputs {differenced: [4.0,4.0,4.0], last: 4.0, length: 3} residual 0"},
      {"differencing", arg_map({{"x", vector(x)}, {"D", integer(1)}}),
       "rejected: a seasonal difference needs the seasonal lag s"},
      {"compound_average_growth_rate", arg_map({{"x", vector({100, 110, 125, 133, 150})}}),
       "outputs {rate: 0.1066819197, rate_percent: 10.66819197, total_growth: 0.5, periods: 4} "
       "residual 0"},
  });
}

}  // namespace
}  // namespace ts
