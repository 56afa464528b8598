// The ARMA-theory capabilities through the dispatcher and the checked-call wrapper: worked
// examples, rejections, defaults of the optional inputs, and reference tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "pack_call.h"
#include "procedures/bodies.h"

namespace ts {
namespace {

using test::describe;

// The capability called through the pack's dispatcher with inputs written as a JSON object.
zu::NativeOutcome solve(std::string_view key, std::string_view json) {
  const zu::JsonParseResult inputs = zu::json_parse(json);
  EXPECT_TRUE(inputs.ok()) << json;
  return inputs.ok() ? test::call_capability(key, inputs.value()) : zu::NativeOutcome{};
}

std::vector<double> numbers_of(const zu::JsonValue& v) {
  std::vector<double> out;
  test::flatten(v, out);
  return out;
}

struct Case {
  const char* key;
  const char* inputs;
  const char* expected;  // describe() of the outcome
};

void check_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(describe(solve(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
  }
}

// The worked examples: every output as the engine reports it, and a replay that agrees exactly.
TEST(ArmaTheory, WorkedExamples) {
  check_cases({
      {"arma_theoretical_acf", R"({"phi": [0.5, 0.2], "theta": [0.4]})",
       "outputs {acf: [0.8012048192771084,0.6006024096385542,0.46054216867469877,"
       "0.35039156626506024,0.2673042168674699], rho1: 0.8012048192771084} residual 0"},
      {"ar1_properties", R"({"phi": 0.6, "sigma2": 4.0, "c": 2.0})",
       "outputs {mean: 5.0, variance: 6.25, acf_k: 0.6, acov_k: 3.75} residual 0"},
      {"ar1_properties", R"({"phi": -0.5, "sigma2": 1.0, "k": 3})",
       "outputs {mean: 0.0, variance: 1.3333333333333333, acf_k: -0.125, "
       "acov_k: -0.16666666666666666} residual 0"},
      {"ar2_stationarity", R"({"phi1": 0.5, "phi2": 0.3})",
       "outputs {stationary: \"yes\", max_modulus: 0.8520797289396148, roots: \"real\"} "
       "residual 0"},
      {"ma2_invertibility", R"({"theta1": 0.5, "theta2": 0.3})",
       "outputs {invertible: \"yes\", max_modulus: 0.5477225575051661, roots: \"complex\"} "
       "residual 0"},
      {"ma2_invertibility", R"({"theta1": 2.5, "theta2": 1.0})",
       "outputs {invertible: \"no\", max_modulus: 2.0, roots: \"real\"} residual 0"},
      {"ar2_theoretical_acf", R"({"phi1": 1.0, "phi2": -0.5, "K": 4})",
       "outputs {acf: [0.6666666666666666,0.16666666666666663,-0.16666666666666669,-0.25], "
       "rho1: 0.6666666666666666} residual 0"},
      {"arma11_theoretical_acf", R"({"phi": 0.6, "theta": 0.3})",
       "outputs {acf: [0.7324137931034482,0.4394482758620689,0.26366896551724134,"
       "0.1582013793103448,0.09492082758620689], rho1: 0.7324137931034482} residual 0"},
      {"ma1_theoretical_pacf", R"({"theta": 0.6})",
       "outputs {pacf: [0.441176470588,-0.241675617615,0.140601566406,-0.0834485816626,"
       "0.0498749669471], pacf1: 0.441176470588} residual 0"},
  });
}

// The general ARMA capabilities on small models with known values: a list of zeros stands for
// an absent part, trailing zeros are dropped, a non-invertible MA part is accepted except by the
// pi weights, which continue a pure AR model with -0.0.
TEST(ArmaTheory, GeneralModels) {
  check_cases({
      {"arma_theoretical_pacf", R"({"phi": [0.5], "theta": [0.4]})",
       "outputs {pacf: [0.6923076923076924,-0.2556818181818184,0.1010327795240235,"
       "-0.04033486904612524,0.016128951324258605], pacf1: 0.6923076923076924} residual 0"},
      {"arma_variance", R"({"phi": [0.5], "theta": [0.4], "sigma2": 2.0})",
       "outputs {gamma0: 4.16, gamma1: 2.8800000000000003} residual 0"},
      {"arma_variance", R"({"phi": [0.5, 0.0], "theta": [0.4, 0.0], "sigma2": 2.0})",
       "outputs {gamma0: 4.16, gamma1: 2.8800000000000003} residual 0"},
      {"ma_theoretical_acf", R"({"theta": [0.5, 0.3]})",
       "outputs {acf: [0.48507462686567165,0.22388059701492535,0.0],"
       " rho1: 0.48507462686567165} residual 0"},
      {"ma_theoretical_acf", R"({"theta": [0.5, 0.0]})",
       "outputs {acf: [0.4,0.0,0.0], rho1: 0.4} residual 0"},
      {"ma_theoretical_acf", R"({"theta": [0.5], "K": 2})",
       "outputs {acf: [0.4,0.0], rho1: 0.4} residual 0"},
      {"arma_theoretical_acf", R"({"phi": [0.0], "theta": [0.5], "K": 3})",
       "outputs {acf: [0.4,0.0,0.0], rho1: 0.4} residual 0"},
      {"arma_theoretical_acf", R"({"phi": [0.5], "theta": [2.0], "K": 2})",
       "outputs {acf: [0.7142857142857143,0.35714285714285715],"
       " rho1: 0.7142857142857143} residual 0"},
      {"psi_weights", R"({"phi": [0.5], "theta": [0.3], "K": 5})",
       "outputs {psi: [0.8,0.4,0.2,0.1,0.05], psi1: 0.8} residual 0"},
      {"psi_weights", R"({"phi": [0.5], "theta": [2.0], "K": 2})",
       "outputs {psi: [2.5,1.25], psi1: 2.5} residual 0"},
      {"pi_weights", R"({"phi": [0.5], "theta": [0.3], "K": 5})",
       "outputs {pi: [0.8,-0.24,0.072,-0.021599999999999998,0.006479999999999999],"
       " pi1: 0.8} residual 0"},
      {"pi_weights", R"({"phi": [0.5, 0.2], "theta": [0.0], "K": 4})",
       "outputs {pi: [0.5,0.2,0.0,0.0], pi1: 0.5} residual 0"},
      {"forecast_error_variance", R"({"phi": [0.5], "theta": [0.3], "sigma2": 2.0, "h": 3})",
       "outputs {variance: 3.6000000000000005, sd: 1.8973665961010278} residual 0"},
      {"forecast_error_variance", R"({"phi": [0.5], "theta": [0.3], "sigma2": 2.0, "h": 1})",
       "outputs {variance: 2.0, sd: 1.4142135623730951} residual 0"},
      {"ar2_theoretical_acf", R"({"phi1": 0.5, "phi2": 0.3})",
       "outputs {acf: [0.7142857142857143,0.6571428571428571,0.5428571428571428,"
       "0.4685714285714285,0.39714285714285713], rho1: 0.7142857142857143} residual 0"},
  });
}

// The engine reports negative zero as 0.0; the body itself keeps the sign of -(0.0 - 0.0).
TEST(ArmaTheory, PiWeightsOfAPureArModelEndInNegativeZero) {
  EXPECT_EQ(test::shown(bodies::pi_weights(test::val("[0.5, 0.2]"), test::val("[0.0]"),
                                           test::val("4"))),
            "{'pi': [0.5, 0.2, -0.0, -0.0], 'pi1': 0.5}");
}

// The ARMA(2,1) example against its exact autocorrelations rho_1 = 133/166, rho_k = 0.5 rho_{k-1}
// + 0.2 rho_{k-2}, correctly rounded: the elimination and the recursion leave at most one unit in
// the last place (rho_2 and rho_5 land one below).
TEST(ArmaTheory, ArmaAcfExampleWithinOneUlpOfTheExactValues) {
  const double exact[] = {0.8012048192771084, 0.6006024096385543, 0.46054216867469877,
                          0.35039156626506024, 0.26730421686746986};
  const zu::NativeOutcome out =
      solve("arma_theoretical_acf", R"({"phi": [0.5, 0.2], "theta": [0.4]})");
  ASSERT_EQ(out.tag(), zu::NativeOutcome::Tag::Outputs) << describe(out);
  const zu::JsonValue& acf = std::get<zu::NativeOutcome::Outputs>(out.data).outputs[0].value;
  ASSERT_EQ(acf.items().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const double got = zu::test::table_double(acf.items()[i].number_text());
    EXPECT_LE(std::fabs(got - exact[i]), std::nextafter(exact[i], 1.0) - exact[i]) << i;
  }
}

// Unit roots count as outside the stationary or invertible region; a Bool is no number.
TEST(ArmaTheory, RootTestsAtTheUnitCircle) {
  check_cases({
      {"ar2_stationarity", R"({"phi1": 0.5, "phi2": 0.5})",
       "outputs {stationary: \"no\", max_modulus: 1.0, roots: \"real\"} residual 0"},
      {"ar2_stationarity", R"({"phi1": 1.0, "phi2": 0.0})",
       "outputs {stationary: \"no\", max_modulus: 1.0, roots: \"real\"} residual 0"},
      {"ar2_stationarity", R"({"phi1": 0.0, "phi2": -1.0})",
       "outputs {stationary: \"no\", max_modulus: 1.0, roots: \"complex\"} residual 0"},
      {"ar2_stationarity", R"({"phi1": 1.0, "phi2": -0.25})",
       "outputs {stationary: \"yes\", max_modulus: 0.5, roots: \"real\"} residual 0"},
      {"ar2_stationarity", R"({"phi1": 0.0, "phi2": 0.0})",
       "outputs {stationary: \"yes\", max_modulus: 0.0, roots: \"real\"} residual 0"},
  });
  EXPECT_EQ(test::shown(bodies::ma2_invertibility(test::val("true"), test::val("0.3"))),
            "Value(\"theta1 must be a finite number\")");
}

// Each rejection in the order the checks run: a later bad input is not reported.
TEST(ArmaTheory, Rejections) {
  check_cases({
      {"ar1_properties", R"({"phi": 1.0, "sigma2": -1.0})",
       "rejected: |phi| must be less than 1 (stationarity)"},
      {"ar1_properties", R"({"phi": -1.0, "sigma2": 4.0})",
       "rejected: |phi| must be less than 1 (stationarity)"},
      {"ar1_properties", R"({"phi": 0.5, "sigma2": 0.0, "k": 900})",
       "rejected: the innovation variance must be positive"},
      {"ar1_properties", R"({"phi": 0.5, "sigma2": 1.0, "k": 501})",
       "rejected: the lag k must be at most 500"},
      {"ar2_theoretical_acf", R"({"phi1": 0.5, "phi2": 0.6, "K": 0})",
       "rejected: the AR(2) process must be stationary"},
      {"arma11_theoretical_acf", R"({"phi": 0.6, "theta": 0.3, "K": 201})",
       "rejected: the number of lags K must be at most 200"},
      {"arma11_theoretical_acf", R"({"phi": 1.2, "theta": 0.3, "K": 0})",
       "rejected: |phi| must be less than 1 (stationarity)"},
      {"ma1_theoretical_pacf", R"({"theta": 1.0})",
       "rejected: |theta| = 1 is not allowed (the partial autocorrelations do not decay)"},
      {"ma1_theoretical_pacf", R"({"theta": -1.0})",
       "rejected: |theta| = 1 is not allowed (the partial autocorrelations do not decay)"},
      {"ma1_theoretical_pacf", R"({"theta": 0.5, "K": 501})",
       "rejected: the number of lags K must be at most 500"},
      {"arma_theoretical_acf", R"({"phi": [1.0], "theta": [0.4], "K": 0})",
       "rejected: the AR part must be stationary (every root outside the unit circle)"},
      {"arma_theoretical_acf", R"({"phi": [0.5], "theta": [0.4], "K": 201})",
       "rejected: the number of lags K must be at most 200"},
      {"arma_theoretical_pacf", R"({"phi": [0.5, 0.5], "theta": [0.4]})",
       "rejected: the AR part must be stationary (every root outside the unit circle)"},
      {"arma_variance", R"({"phi": [0.5], "theta": [0.4], "sigma2": 0.0})",
       "rejected: the innovation variance must be positive"},
      {"ma_theoretical_acf", R"({"theta": [0.5], "K": 0})",
       "rejected: the number of lags K must be at least 1"},
      {"psi_weights", R"({"phi": [0.5], "theta": [0.3], "K": 501})",
       "rejected: the number of weights K must be at most 500"},
      {"pi_weights", R"({"phi": [0.5], "theta": [2.0], "K": 0})",
       "rejected: the MA part must be invertible (every root outside the unit circle)"},
      {"pi_weights", R"({"phi": [0.5], "theta": [1.0]})",
       "rejected: the MA part must be invertible (every root outside the unit circle)"},
      {"forecast_error_variance", R"({"phi": [0.5], "theta": [0.3], "sigma2": -1.0, "h": 0})",
       "rejected: the innovation variance must be positive"},
      {"forecast_error_variance", R"({"phi": [0.5], "theta": [0.3], "sigma2": 1.0, "h": 1001})",
       "rejected: the horizon h must be at most 1000"},
  });
}

// K = 0 and zero coefficients: no -0.0 from the rounded PACF, one lag from K = 1, k = 0 giving
// the variance as the lag-0 autocovariance, and a theta beyond 1 accepted by the ARMA(1,1).
TEST(ArmaTheory, SmallModelEdges) {
  check_cases({
      {"ma1_theoretical_pacf", R"({"theta": 0.0, "K": 3})",
       "outputs {pacf: [0.0,0.0,0.0], pacf1: 0.0} residual 0"},
      {"ar2_theoretical_acf", R"({"phi1": 0.5, "phi2": 0.3, "K": 1})",
       "outputs {acf: [0.7142857142857143], rho1: 0.7142857142857143} residual 0"},
      {"ar1_properties", R"({"phi": 0.6, "sigma2": 4.0, "k": 0})",
       "outputs {mean: 0.0, variance: 6.25, acf_k: 1.0, acov_k: 6.25} residual 0"},
      {"arma11_theoretical_acf", R"({"phi": 0.5, "theta": 2.0, "K": 2})",
       "outputs {acf: [0.7142857142857143,0.35714285714285715], rho1: 0.7142857142857143} "
       "residual 0"},
  });
}

// The MA(1) partial autocorrelations for |theta| > 1 come from powers of 1/theta, so the lags
// at which theta^(2(k+1)) exceeds the float range answer like any other (they were an
// overflow, reported to the user as a failed computation).
TEST(ArmaTheory, Ma1PacfBeyondTheFloatRangeOfThetaPowers) {
  for (const char* inputs :
       {R"({"theta": 10.0, "K": 500})", R"({"theta": -2.5, "K": 500})",
        R"({"theta": 1e200, "K": 500})", R"({"theta": 1.0000001, "K": 500})"}) {
    const zu::NativeOutcome out = solve("ma1_theoretical_pacf", inputs);
    ASSERT_EQ(out.tag(), zu::NativeOutcome::Tag::Outputs) << inputs << ": " << describe(out);
    const auto& o = std::get<zu::NativeOutcome::Outputs>(out.data);
    EXPECT_EQ(o.residual, 0.0) << inputs;
    EXPECT_EQ(o.outputs[0].value.items().size(), 500u) << inputs;
  }
  // theta and 1/theta have the same partial autocorrelations.
  const auto pacf = [](const char* inputs) {
    return zu::json_write(std::get<zu::NativeOutcome::Outputs>(
                              solve("ma1_theoretical_pacf", inputs).data)
                              .outputs[0]
                              .value);
  };
  EXPECT_EQ(pacf(R"({"theta": 2.0, "K": 40})"), pacf(R"({"theta": 0.5, "K": 40})"));
  EXPECT_EQ(pacf(R"({"theta": -4.0, "K": 40})"), pacf(R"({"theta": -0.25, "K": 40})"));
}

// Reference tables: each row one output of one call, |got - ref| within the row's tolerance
// (plain: times max(1, largest |ref|); "rel:t": times |ref| item by item), replay exact.
void check_reference_table(const std::string& path) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table(path)) {
    ASSERT_EQ(row.size(), 6u);
    const std::string where = row[0] + " " + row[1] + " " + row[2];
    const zu::NativeOutcome out = solve(row[0], row[1]);
    if (out.tag() != zu::NativeOutcome::Tag::Outputs) {
      ADD_FAILURE() << where << ": " << describe(out);
      continue;
    }
    const auto& o = std::get<zu::NativeOutcome::Outputs>(out.data);
    EXPECT_EQ(o.residual, 0.0) << where;
    const auto named = std::find_if(o.outputs.begin(), o.outputs.end(),
                                    [&](const zu::NativeOutput& n) { return n.name == row[2]; });
    if (named == o.outputs.end()) {
      ADD_FAILURE() << where << ": no such output";
      continue;
    }

    const std::vector<double> got = numbers_of(named->value);
    const zu::JsonParseResult parsed = zu::json_parse(row[3]);
    EXPECT_TRUE(parsed.ok()) << where;
    const std::vector<double> ref =
        parsed.ok() ? numbers_of(parsed.value()) : std::vector<double>{};
    if (got.size() != ref.size()) {
      ADD_FAILURE() << where << ": " << got.size() << " values, the reference has " << ref.size();
      continue;
    }

    const bool relative = row[4].starts_with("rel:");
    const double tol = zu::test::table_double(relative ? row[4].substr(4) : row[4]);
    double scale = 1.0;
    for (double r : ref) scale = std::max(scale, std::fabs(r));
    for (std::size_t i = 0; i < got.size(); ++i) {
      const double bound = relative ? tol * std::fabs(ref[i]) : tol * scale;
      EXPECT_LE(std::fabs(got[i] - ref[i]), bound) << where << " item " << i << ": " << row[5];
    }
  }
}

TEST(ArmaTheory, AgainstStatsmodels) {
  check_reference_table("procedures/arma_theory_statsmodels.tsv");
}

TEST(ArmaTheory, AgainstExactClosedForms) {
  check_reference_table("procedures/arma_closed_forms_fractions.tsv");
}

}  // namespace
}  // namespace ts
