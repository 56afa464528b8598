// The embedded distribution: it loads, holds the model's procedures with the declared inputs of
// the dispatcher's table, and its documented questions name real capabilities and inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "documents.h"
#include "lib/builtin_data.h"
#include "text/unicode.h"

namespace ts::testing {
namespace {

using zu::JsonValue;
using zu::Procedure;

TEST(BuiltinDistribution, Loads) {
  zu::OrMessage<zu::ModelPack> r = zu::load_pack(builtin_distribution());
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->model, "time_series");
  EXPECT_EQ(r->distribution, "time-series-kestov");
  EXPECT_EQ(r->version, "1.0.3");
  EXPECT_TRUE(r->relations.empty());
  EXPECT_TRUE(r->labels.empty());
  ASSERT_EQ(r->kinds.size(), 1u);
  const zu::Kind& number = r->kinds.at("number");
  EXPECT_EQ(number.unit, "1");
  EXPECT_FALSE(number.difference);
  EXPECT_EQ(number.dims, zu::units::UnitDims{});
}

TEST(BuiltinDistribution, TermsAndOtherListsAreEmpty) {
  JsonValue doc = parse_document(builtin_distribution());
  EXPECT_EQ(*doc.find_first("skipped"), JsonValue::array());
  EXPECT_EQ(*doc.find_first("labels"), JsonValue::object());
  const JsonValue& terms = *doc.find_first("terms");
  for (const char* list : {"context", "implied", "refine", "role_default_tags", "sign", "unsupported"})
    EXPECT_EQ(*terms.find_first(list), JsonValue::array()) << list;
  EXPECT_EQ(*terms.find_first("kind_tags"), JsonValue::object());
}

TEST(BuiltinDistribution, CountsOfProceduresInputsAndOutputs) {
  const zu::ModelPack& pack = builtin_pack();
  ASSERT_EQ(pack.procedures.size(), 77u);
  std::set<std::string> topics, keys;
  std::map<std::string, int> by_type;
  int inputs = 0, required = 0, outputs = 0;
  for (const Procedure& p : pack.procedures) {
    SCOPED_TRACE(p.key);
    keys.insert(p.key);
    topics.insert(p.topic);
    EXPECT_TRUE(p.native);
    EXPECT_TRUE(p.conditions.empty());
    EXPECT_TRUE(p.equations.empty());
    // Keywords are the few other names users give a method ("autoregressive", "mean shift",
    // "OLS"), which the question reader counts as its own words: none repeats its name.
    EXPECT_LE(p.keywords.size(), 3u);
    for (const std::string& k : p.keywords) {
      EXPECT_EQ(zu::to_lower(p.name).find(zu::to_lower(k)), std::string::npos) << k;
    }
    EXPECT_FALSE(p.name.empty());
    EXPECT_FALSE(p.method.empty());
    for (const zu::InputSpec& in : p.inputs) {
      ++inputs;
      required += in.required;
      ++by_type[in.type];
      EXPECT_EQ(in.kind, "number") << in.symbol;
      EXPECT_EQ(in.type == "choice", !in.choices.empty()) << in.symbol;
    }
    bool primary_found = false;
    for (const zu::OutputSpec& out : p.outputs) {
      ++outputs;
      EXPECT_EQ(out.kind, "number") << out.symbol;
      EXPECT_FALSE(out.expr.has_value()) << out.symbol;
      EXPECT_FALSE(out.meaning.empty()) << out.symbol;
      primary_found = primary_found || out.symbol == p.primary;
    }
    EXPECT_TRUE(primary_found) << "primary " << p.primary;
  }
  EXPECT_EQ(keys.size(), 77u);
  EXPECT_EQ(topics.size(), 14u);
  EXPECT_EQ(inputs, 220);
  EXPECT_EQ(required, 179);
  EXPECT_EQ(by_type, (std::map<std::string, int>{{"vector", 85}, {"number", 78}, {"integer", 54}, {"choice", 3}}));
  EXPECT_EQ(outputs, 217);
}

// The dispatcher's table: each key's inputs in call order, an optional one marked with "?".
struct DispatchRow {
  const char* key;
  const char* inputs;
};

constexpr DispatchRow kDispatch[] = {
    {"ar1_forecast", "x phi mu h? sigma2?"},
    {"ar1_properties", "phi sigma2 k? c?"},
    {"ar2_stationarity", "phi1 phi2"},
    {"ar2_theoretical_acf", "phi1 phi2 K?"},
    {"ar_forecast", "x phi c? h?"},
    {"ar_least_squares", "x p"},
    {"ar_yule_walker", "x p"},
    {"arima_p10_forecast", "x phi h?"},
    {"arma11_theoretical_acf", "phi theta K?"},
    {"arma_theoretical_acf", "phi theta K?"},
    {"arma_theoretical_pacf", "phi theta K?"},
    {"arma_variance", "phi theta sigma2"},
    {"augmented_dickey_fuller_test", "x p regression?"},
    {"bartlett_standard_error", "x k"},
    {"box_pierce_test", "x h model_df?"},
    {"centred_moving_average", "x k"},
    {"change_point_mean_shift", "x min_size?"},
    {"compound_average_growth_rate", "x"},
    {"cross_correlation_at_lag", "x y k"},
    {"cross_correlation_best_lag", "x y K"},
    {"cusum_change_point", "x"},
    {"dickey_fuller_test", "x regression?"},
    {"differencing", "x d? D? s?"},
    {"drift_forecast", "x h?"},
    {"exponential_interpolation", "t y t0"},
    {"exponential_moving_average", "x k"},
    {"exponential_smoothing_update", "F A alpha"},
    {"exponential_trend_forecast", "x h?"},
    {"forecast_error_variance", "phi theta sigma2 h"},
    {"holt_damped_trend", "x alpha beta phi l0? b0? h?"},
    {"holt_linear_trend", "x alpha beta l0? b0? h?"},
    {"holt_update", "l b y alpha beta h?"},
    {"holt_winters_additive", "x m alpha beta gamma h?"},
    {"holt_winters_multiplicative", "x m alpha beta gamma h?"},
    {"kalman_filter_constant_velocity", "x dt q r p0 v0 var0"},
    {"kalman_filter_local_level", "x q r m0 p0"},
    {"kalman_steady_state_constant_velocity", "dt q r"},
    {"kalman_steady_state_gain", "q r"},
    {"kalman_step", "m p z q r"},
    {"kalman_update", "m p z r"},
    {"kpss_test", "x nlags regression?"},
    {"linear_interpolation", "t y t0"},
    {"linear_trend_forecast", "x h?"},
    {"linearly_weighted_moving_average", "x k"},
    {"ljung_box_test", "x h model_df?"},
    {"ma1_theoretical_pacf", "theta K?"},
    {"ma2_invertibility", "theta1 theta2"},
    {"ma_theoretical_acf", "theta K?"},
    {"mann_kendall_test", "x"},
    {"mean_absolute_error", "y f"},
    {"mean_absolute_percentage_error", "y f"},
    {"mean_absolute_scaled_error", "y_train y f sp?"},
    {"mean_forecast_error", "y f"},
    {"mean_squared_error", "y f"},
    {"partial_autocorrelations_from_autocorrelations", "rho"},
    {"penalised_change_points", "x penalty"},
    {"pi_weights", "phi theta K?"},
    {"psi_weights", "phi theta K?"},
    {"quadratic_trend_forecast", "x h?"},
    {"root_mean_squared_error", "y f"},
    {"rts_smoother_local_level", "x q r m0 p0"},
    {"sample_autocorrelation", "x k"},
    {"sample_autocovariance", "x k"},
    {"sample_partial_autocorrelation", "x k"},
    {"seasonal_indices_additive", "x m"},
    {"seasonal_indices_multiplicative", "x m"},
    {"seasonally_adjusted_additive", "x m"},
    {"seasonally_adjusted_multiplicative", "x m"},
    {"sens_slope", "x"},
    {"ses_best_alpha", "x alphas"},
    {"simple_exponential_smoothing", "x alpha l0?"},
    {"simple_moving_average", "x k"},
    {"symmetric_mape", "y f"},
    {"tabular_cusum", "x mu0 k h"},
    {"trend_seasonal_regression", "x m h?"},
    {"two_change_points", "x min_size?"},
    {"yule_walker_from_autocorrelations", "rho"},
};
static_assert(std::size(kDispatch) == 77);

TEST(BuiltinDistribution, InputsFollowTheDispatchTable) {
  const zu::ModelPack& pack = builtin_pack();
  for (const DispatchRow& row : kDispatch) {
    SCOPED_TRACE(row.key);
    const Procedure* p = zu::find_procedure(pack.procedures, row.key);
    ASSERT_NE(p, nullptr);
    std::string declared;
    for (const zu::InputSpec& in : p->inputs)
      declared += (declared.empty() ? "" : " ") + in.symbol + (in.required ? "" : "?");
    EXPECT_EQ(declared, row.inputs);
  }
}

// Every documented question that is answered names a capability of the pack, and its values and
// those of its checks are inputs of that capability; the others carry only their question.
TEST(BuiltinDistribution, DocumentedQuestionsNameRealCapabilitiesAndInputs) {
  const zu::ModelPack& pack = builtin_pack();
  ASSERT_FALSE(pack.forms.empty());
  const std::set<std::string> outcomes = {"SOLVED", "INVALID_INPUT", "NEEDS_INPUT", "OUT_OF_SCOPE"};
  for (const JsonValue& form : pack.forms) {
    ASSERT_TRUE(form.is_object());
    const std::string q = form.find_first("q")->as_string();
    SCOPED_TRACE(q);
    const std::string outcome = form.find_first("outcome")->as_string();
    EXPECT_TRUE(outcomes.contains(outcome)) << outcome;
    if (outcome != "SOLVED") {
      EXPECT_EQ(form.members().size(), 2u);
      continue;
    }
    const Procedure* p = zu::find_procedure(pack.procedures, form.find_first("key")->as_string());
    ASSERT_NE(p, nullptr);
    auto declared = [&](const std::string& symbol) {
      for (const zu::InputSpec& in : p->inputs)
        if (in.symbol == symbol) return true;
      return false;
    };
    const JsonValue& inputs = *form.find_first("inputs");
    for (const zu::JsonMember& m : inputs.members()) EXPECT_TRUE(declared(m.key)) << m.key;
    for (const JsonValue& check : form.find_first("checks")->items()) {
      // A check asks the same question with one value changed and gives every value.
      const JsonValue& check_inputs = *check.find_first("inputs");
      EXPECT_EQ(check_inputs.members().size(), inputs.members().size()) << check.find_first("q")->as_string();
      int changed = 0;
      for (const zu::JsonMember& m : check_inputs.members()) {
        EXPECT_TRUE(declared(m.key)) << m.key;
        changed += inputs.find_first(m.key) == nullptr || !(*inputs.find_first(m.key) == m.value);
      }
      EXPECT_EQ(changed, 1) << check.find_first("q")->as_string();
    }
  }
}

// The worked examples of the model record give values only to declared inputs, and to every
// required one.
TEST(BuiltinDistribution, WorkedExamplesUseDeclaredInputs) {
  const zu::ModelPack& pack = builtin_pack();
  JsonValue record = parse_document(builtin_model_record());
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    SCOPED_TRACE(cap.key);
    const Procedure* p = zu::find_procedure(pack.procedures, cap.key);
    ASSERT_NE(p, nullptr);
    const JsonValue* example = cap.value.find_first("example");
    if (!example) continue;  // content still to come
    std::set<std::string> given;
    for (const zu::JsonMember& m : example->members()) given.insert(m.key);
    for (const zu::InputSpec& in : p->inputs) {
      if (in.required) {
        EXPECT_TRUE(given.contains(in.symbol)) << in.symbol;
      }
      given.erase(in.symbol);
    }
    EXPECT_TRUE(given.empty()) << (given.empty() ? "" : *given.begin());
  }
}

// A value as a list of item texts: "[4, 6, 5]", "4, 6, 5" and 4 all compare by their items, and a
// number item by its value, so 2 and 2.0 agree.
std::vector<std::string> value_items(const JsonValue& v) {
  JsonValue text = v;
  if (v.is_array() && !v.items().empty()) text = v.items()[0];  // the record's [value text, unit]
  std::string s = text.is_string() ? text.as_string() : std::string(text.number_text());
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  std::vector<std::string> items;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    char* end = nullptr;
    const double number = std::strtod(item.c_str(), &end);
    items.push_back(!item.empty() && *end == '\0' ? std::to_string(number) : item);
  }
  return items;
}

// The worked example is asked in words as one of its capability's answered documented
// questions, and both give the same inputs the same values: the form then shows every value the
// question states, and nothing the question leaves out.
TEST(BuiltinDistribution, WorkedExampleValuesAreThoseItsQuestionStates) {
  const zu::ModelPack& pack = builtin_pack();
  JsonValue record = parse_document(builtin_model_record());
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    SCOPED_TRACE(cap.key);
    const JsonValue* example = cap.value.find_first("example");
    const JsonValue* question = cap.value.find_first("question");
    if (!example || !question) continue;  // content still to come
    const JsonValue* form = nullptr;
    for (const JsonValue& f : pack.forms) {
      if (f.find_first("q")->as_string() == question->as_string()) form = &f;
    }
    ASSERT_NE(form, nullptr) << question->as_string();
    ASSERT_EQ(form->find_first("outcome")->as_string(), "SOLVED");
    EXPECT_EQ(form->find_first("key")->as_string(), cap.key);
    const JsonValue& inputs = *form->find_first("inputs");
    EXPECT_EQ(inputs.members().size(), example->members().size());
    for (const zu::JsonMember& m : example->members()) {
      const JsonValue* stated = inputs.find_first(m.key);
      ASSERT_NE(stated, nullptr) << m.key << " is in the example but not in its question";
      EXPECT_EQ(value_items(*stated), value_items(m.value)) << m.key;
    }
  }
}

// An optional input whose default the question states in words ("with a constant") is written
// into the worked example, so that the form shows the value rather than an empty field.
TEST(BuiltinDistribution, WorkedExamplesStateTheDefaultsTheirQuestionsName) {
  struct Stated {
    const char* key;
    const char* input;
    const char* value;
  };
  const Stated table[] = {{"augmented_dickey_fuller_test", "regression", "c"}};
  JsonValue record = parse_document(builtin_model_record());
  for (const Stated& s : table) {
    const JsonValue* cap = record.find_first("caps")->find_first(s.key);
    ASSERT_NE(cap, nullptr) << s.key;
    const JsonValue* value = cap->find_first("example")->find_first(s.input);
    ASSERT_NE(value, nullptr) << s.key << " " << s.input;
    EXPECT_EQ(value_items(*value), std::vector<std::string>{s.value}) << s.key;
  }
}

}  // namespace
}  // namespace ts::testing
