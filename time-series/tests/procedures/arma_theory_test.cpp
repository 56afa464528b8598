// The ARMA-theory capabilities through the dispatcher and the checked-call wrapper: worked
// examples, rejections, defaults of the optional inputs, and reference tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "native_call.h"
#include "procedures/bodies.h"
#include "procedures/dispatch.h"

namespace ts {
namespace {

using test::describe;

// The argument map of a JSON object: a list is a vector input, a number written with a point or
// an exponent a number input, any other number an integer input.
zu::ArgMap args_of(std::string_view json) {
  const zu::JsonParseResult r = zu::json_parse(json);
  EXPECT_TRUE(r.ok()) << json;
  zu::ArgMap m;
  if (!r.ok()) return m;
  for (const zu::JsonMember& member : r.value().members()) {
    const zu::JsonValue& v = member.value;
    if (v.is_array()) {
      std::vector<double> xs;
      for (const zu::JsonValue& x : v.items()) xs.push_back(zu::test::table_double(x.number_text()));
      m.emplace(member.key, test::vector(std::move(xs)));
    } else if (v.number_text().find_first_of(".eE") != std::string::npos) {
      m.emplace(member.key, test::number(zu::test::table_double(v.number_text())));
    } else {
      m.emplace(member.key, test::integer(std::stoll(v.number_text())));
    }
  }
  return m;
}

zu::NativeOutcome solve(std::string_view key, std::string_view json) {
  zu::NativeOutcome out;
  dispatch_native(out, key, args_of(json));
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
       "outputs {acf: [0.8012048192771084,0.6006024096385543,0.46054216867469877,"
       "0.35039156626506024,0.26730421686746986], rho1: 0.8012048192771084} residual 0"},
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
  for (const char* inputs : {R"({"theta": 10.0, "K": 500})", R"({"theta": -2.5, "K": 500})",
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

    std::vector<double> got, ref;
    const auto collect = [](const zu::JsonValue& v, std::vector<double>& into) {
      if (v.is_array()) {
        for (const zu::JsonValue& x : v.items()) into.push_back(zu::test::table_double(x.number_text()));
      } else {
        into.push_back(zu::test::table_double(v.number_text()));
      }
    };
    collect(named->value, got);
    const zu::JsonParseResult parsed = zu::json_parse(row[3]);
    EXPECT_TRUE(parsed.ok()) << where;
    if (parsed.ok()) collect(parsed.value(), ref);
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
