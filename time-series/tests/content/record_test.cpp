// The embedded catalogue index and model record: the model's own catalogue entry with its topics
// in display order, names that agree across the three documents, and the one capability whose
// content is complete, AR(1) forecasting, exactly as it is published.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "documents.h"
#include "lib/builtin_data.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

// One catalogue topic as expected: its display name and its capability ids in the catalogue's own
// order, which is not alphabetical, because the test compares the lists as ordered vectors.
struct TopicRow {
  const char* name;
  std::vector<std::string> caps;
};

// The expected topics in display order, where row i must match the catalogue's topics[i]. The 14
// rows hold 7+13+6+5+4+2+8+7+2+7+4+3+2+7 = 77 ids, the total the topic test checks at its end.
const TopicRow kTopics[] = {
    {"ARIMA models", {"ar1_forecast", "ar_least_squares", "ar_yule_walker", "ar_forecast", "arima_p10_forecast",
                      "partial_autocorrelations_from_autocorrelations", "yule_walker_from_autocorrelations"}},
    {"ARMA theory", {"forecast_error_variance", "ma2_invertibility", "ar1_properties", "pi_weights", "psi_weights",
                     "ar2_stationarity", "ar2_theoretical_acf", "arma11_theoretical_acf", "arma_theoretical_acf",
                     "ma_theoretical_acf", "arma_theoretical_pacf", "ma1_theoretical_pacf", "arma_variance"}},
    {"Autocorrelation", {"bartlett_standard_error", "box_pierce_test", "ljung_box_test", "sample_autocorrelation",
                         "sample_autocovariance", "sample_partial_autocorrelation"}},
    {"Change points", {"cusum_change_point", "penalised_change_points", "change_point_mean_shift", "tabular_cusum",
                       "two_change_points"}},
    {"Classical decomposition", {"seasonal_indices_additive", "seasonal_indices_multiplicative",
                                 "seasonally_adjusted_additive", "seasonally_adjusted_multiplicative"}},
    {"Cross-correlation", {"cross_correlation_best_lag", "cross_correlation_at_lag"}},
    {"Exponential smoothing", {"ses_best_alpha", "holt_damped_trend", "exponential_smoothing_update",
                               "holt_linear_trend", "holt_winters_additive", "holt_winters_multiplicative",
                               "holt_update", "simple_exponential_smoothing"}},
    {"Forecast accuracy", {"mean_absolute_error", "mean_absolute_percentage_error", "mean_absolute_scaled_error",
                           "mean_forecast_error", "mean_squared_error", "root_mean_squared_error", "symmetric_mape"}},
    {"Interpolation of missing values", {"exponential_interpolation", "linear_interpolation"}},
    {"Kalman filtering", {"kalman_filter_constant_velocity", "kalman_filter_local_level", "kalman_update",
                          "kalman_step", "rts_smoother_local_level", "kalman_steady_state_gain",
                          "kalman_steady_state_constant_velocity"}},
    {"Moving averages", {"centred_moving_average", "exponential_moving_average", "linearly_weighted_moving_average",
                         "simple_moving_average"}},
    {"Stationarity tests", {"augmented_dickey_fuller_test", "dickey_fuller_test", "kpss_test"}},
    {"Transformations and growth", {"compound_average_growth_rate", "differencing"}},
    {"Trend fitting", {"exponential_trend_forecast", "linear_trend_forecast", "trend_seasonal_regression",
                       "mann_kendall_test", "quadratic_trend_forecast", "drift_forecast", "sens_slope"}},
};

// Parsed on first use and shared by every test in this file; a parse failure is charged to
// whichever test calls this first.
const JsonValue& catalogue() {
  static const JsonValue doc = parse_document(builtin_catalogue());
  return doc;
}

// The model record is parsed once and shared in the same way as the catalogue.
const JsonValue& record() {
  static const JsonValue doc = parse_document(builtin_model_record());
  return doc;
}

// An absent or non-string member gives "<missing>", so EXPECT_EQ reports a readable mismatch
// instead of following a null pointer; a numeric "version", for example, compares as "<missing>".
std::string text(const JsonValue& object, const char* key) {
  const JsonValue* v = object.find_first(key);
  return v && v->is_string() ? v->as_string() : std::string("<missing>");
}

TEST(BuiltinCatalogue, ModelEntryListsTheTopicsInDisplayOrder) {
  // The catalogue holds 39 model entries. Entry 0 is this model and entries 1 to 38 are checked by
  // OtherModelsHaveTheCataloguesForm; the ASSERT stops the test before items()[0] is read from a
  // shorter list.
  ASSERT_EQ(catalogue().items().size(), 39u);
  const JsonValue& entry = catalogue().items()[0];
  EXPECT_EQ(text(entry, "id"), "time_series");
  EXPECT_EQ(text(entry, "display"), "Time Series");
  EXPECT_EQ(text(entry, "field"), "Mathematics & Statistics");
  EXPECT_EQ(text(entry, "summary"),
            "moving averages, exponential smoothing, autocorrelation, ARIMA basics, stationarity tests, change "
            "points, forecasting accuracy and Kalman filtering");
  EXPECT_EQ(text(entry, "version"), "1.0.3");
  const JsonValue& topics = *entry.find_first("topics");
  // ASSERT, because the loop below indexes topics.items()[i] for every row of kTopics.
  ASSERT_EQ(topics.items().size(), std::size(kTopics));
  std::size_t caps = 0;
  for (std::size_t i = 0; i < std::size(kTopics); ++i) {
    const JsonValue& t = topics.items()[i];
    EXPECT_EQ(text(t, "name"), kTopics[i].name);
    std::vector<std::string> ids;
    // Each capability is a triple of id, title and kind; the title is compared with the record and
    // the pack in the next test.
    for (const JsonValue& triple : t.find_first("caps")->items()) {
      // Stops the test before items()[2] is read from a shorter array.
      ASSERT_EQ(triple.items().size(), 3u);
      ids.push_back(triple.items()[0].as_string());
      EXPECT_EQ(triple.items()[2].as_string(), "procedure");
    }
    // Ordered comparison, so a topic whose ids are right but reordered also fails, and the topic
    // name appears in the message.
    EXPECT_EQ(ids, kTopics[i].caps) << kTopics[i].name;
    caps += ids.size();
  }
  // This counts ids from the catalogue itself, so it still catches a wrong total even after
  // per-topic mismatches; it also matches the 77 record entries checked in
  // HeaderAndOneEntryPerCapability.
  EXPECT_EQ(caps, 77u);
}

// A capability has one name everywhere: catalogue title, record name and procedure name; and
// its distribution topic is the catalogue topic that lists it.
TEST(BuiltinCatalogue, TitlesAgreeWithTheRecordAndTheDistribution) {
  // The record's "caps" object, whose keys are capability ids.
  const JsonValue& caps = *record().find_first("caps");
  const zu::ModelPack& pack = builtin_pack();
  for (const JsonValue& topic : catalogue().items()[0].find_first("topics")->items())
    for (const JsonValue& triple : topic.find_first("caps")->items()) {
      const std::string id = triple.items()[0].as_string(), title = triple.items()[1].as_string();
      SCOPED_TRACE(id);
      // An ASSERT inside the nested loops returns from the whole test, so the first id missing
      // from the record ends the check for every later id; SCOPED_TRACE names that id.
      ASSERT_NE(caps.find_first(id), nullptr);
      EXPECT_EQ(text(*caps.find_first(id), "name"), title);
      EXPECT_EQ(text(*caps.find_first(id), "kind"), "procedure");
      // The pack must hold a procedure under the same id, with the catalogue title as its name.
      // For example, ar1_forecast must have the topic "ARIMA models".
      const zu::Procedure* p = zu::find_procedure(pack.procedures, id);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->name, title);
      EXPECT_EQ(p->topic, text(topic, "name"));
    }
}

TEST(BuiltinCatalogue, OtherModelsHaveTheCataloguesForm) {
  std::set<std::string> ids;
  // Starts at 1 because entry 0 is this model, checked by the first test.
  for (std::size_t i = 1; i < catalogue().items().size(); ++i) {
    const JsonValue& m = catalogue().items()[i];
    ASSERT_TRUE(m.is_object());
    std::vector<std::string> keys;
    for (const zu::JsonMember& member : m.members()) keys.push_back(member.key);
    // The keys are compared as an ordered vector, so each entry needs exactly these six members in
    // this order, with none extra.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "display", "field", "summary", "version", "topics"}));
    // set::insert gives false for an id already seen, and the duplicate id is printed.
    EXPECT_TRUE(ids.insert(text(m, "id")).second) << text(m, "id");
    EXPECT_FALSE(m.find_first("topics")->items().empty()) << text(m, "id");
  }
  // This model's id appears only as entry 0, never among the others.
  EXPECT_FALSE(ids.contains("time_series"));
}

TEST(BuiltinModelRecord, HeaderAndOneEntryPerCapability) {
  const JsonValue& r = record();
  EXPECT_EQ(text(r, "id"), "time_series");
  EXPECT_EQ(text(r, "dist"), "time-series-kestov");
  EXPECT_EQ(text(r, "display"), "Time Series");
  EXPECT_EQ(text(r, "version"), "1.0.3");
  const JsonValue& entry = catalogue().items()[0];
  // The record repeats these three members of the catalogue entry. They are compared as whole JSON
  // values, so the topic triples must match as well.
  for (const char* key : {"field", "summary", "topics"}) EXPECT_EQ(*r.find_first(key), *entry.find_first(key)) << key;
  std::vector<std::string> caps, explain;
  for (const zu::JsonMember& m : r.find_first("caps")->members()) caps.push_back(m.key);
  for (const zu::JsonMember& m : r.find_first("explain")->members()) explain.push_back(m.key);
  EXPECT_EQ(caps.size(), 77u);
  // Both objects must list the same ids in the same order, giving one explanation per capability.
  EXPECT_EQ(caps, explain);
}

TEST(BuiltinModelRecord, Ar1ForecastAsPublished) {
  // A raw string literal, so the JSON's quotes need no escaping. The purpose's formula on the
  // worked example gives 50 + 0.7^3 × (58 − 50) = 50 + 0.343 × 8 = 52.744. Each example input is a
  // two-item array whose first item is the value text, which is what the solve tests read.
  const JsonValue expected = parse_document(R"json({
    "name": "AR(1) forecast towards the mean", "kind": "procedure",
    "purpose": "The h-step forecast mu + phi^h (x_n - mu) of a stationary AR(1) with mean mu, and (when the innovation variance is given) its forecast error variance and 95 % prediction interval.",
    "eq": [["x̂", 0], ["n+h", 2], [" = μ + ϕ", 0], ["h", 1], ["(x", 0], ["n", 2], [" - μ), Var = σ", 0],
           ["2", 1], ["(1-ϕ", 0], ["2h", 1], [")/(1-ϕ", 0], ["2", 1], [")", 0]],
    "math": ["g", [
      ["_", ["a", "hat", ["g", [["i", "x"]]]], ["g", [["i", "n"], ["o", "+"], ["i", "h"]]]],
      ["o", "="], ["i", "μ"], ["o", "+"], ["^", ["i", "ϕ"], ["g", [["i", "h"]]]],
      ["r", "("], ["_", ["i", "x"], ["g", [["i", "n"]]]], ["o", "−"], ["i", "μ"], ["r", ")"], ["p", ","],
      ["s", 0.25], ["r", "Var"], ["o", "="], ["^", ["i", "σ"], ["g", [["n", "2"]]]],
      ["f", ["g", [["n", "1"], ["o", "−"], ["^", ["i", "ϕ"], ["g", [["n", "2"], ["i", "h"]]]]]],
            ["g", [["n", "1"], ["o", "−"], ["^", ["i", "ϕ"], ["g", [["n", "2"]]]]]]]]],
    "conditions": ["|phi| < 1", "known parameters", "normal innovations for the interval"],
    "cond_math": [["g", [["r", "|"], ["i", "ϕ"], ["r", "|"], ["o", "<"], ["n", "1"]]], null, null],
    "outputs": [{"symbol": "forecast", "meaning": "the forecast at h steps ahead (prediction)", "unit": ""},
                {"symbol": "variance", "meaning": "the variance of the forecast error", "unit": ""},
                {"symbol": "lower", "meaning": "the lower 95 % limit (prediction interval)", "unit": ""},
                {"symbol": "upper", "meaning": "the upper 95 % limit (prediction interval)", "unit": ""}],
    "question": "Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.7 and last value 58.",
    "example": {"x": ["58", ""], "phi": ["0.7", ""], "mu": ["50", ""], "h": ["3", ""]}})json");
  // The whole stored entry must equal the published one, not just selected members.
  EXPECT_EQ(*record().find_first("caps")->find_first("ar1_forecast"), expected);
  // The hat of x is a combining circumflex after the letter, not a precomposed character.
  EXPECT_EQ(expected.find_first("eq")->items()[0].items()[0].as_string(), "x\u0302");

  // Placeholders name inputs ({in:}), outputs ({out:}) and {val:h}. Both texts use outputs lower
  // and upper, and the standard one also uses input sigma2, which the worked example above does
  // not give.
  const JsonValue explain = parse_document(R"json({
    "short": "The {out:forecast} forecast for horizon {val:h} is pulled toward the mean {in:mu}, with a prediction interval of [{out:lower}, {out:upper}].",
    "standard": "This calculation produces an h-step ahead forecast for a stationary AR(1) process, where the value {out:forecast} represents the expected level given the last observation {in:x} and coefficient {in:phi}. The result indicates how strongly the series reverts to its long-term mean {in:mu}; as the horizon {val:h} increases, the influence of the current state diminishes. If the innovation variance {in:sigma2} is provided, the system also computes the uncertainty via the variance {out:variance}, yielding a 95 percent prediction interval bounded by {out:lower} and {out:upper}. This interval reflects the accumulated noise over the forecast period, ensuring that the true future value falls within these limits under normal error assumptions."})json");
  EXPECT_EQ(*record().find_first("explain")->find_first("ar1_forecast"), explain);

  const zu::Procedure* p = zu::find_procedure(builtin_pack().procedures, "ar1_forecast");
  ASSERT_NE(p, nullptr);
  // The structured example repeats the worked example's inputs in record order, x, phi, mu then h,
  // written as bare numbers.
  EXPECT_EQ(p->structured_example, "solve('ar1_forecast', x=58, phi=0.7, mu=50, h=3)");
}

}  // namespace
}  // namespace ts::testing
