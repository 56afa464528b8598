// Answers at every scale of the data. The worked examples, read from the built-in record at test
// time, are solved through the engine's JSON entry:
//  - a scale-free statistic gives the same answer for its data scaled by powers of ten across the
//    double range (outputs in the data's units scale with it), and at the very edges of the range
//    the same answer or a clear refusal;
//  - every capability, with any one input value made extreme, answers or refuses clearly, never
//    with an internal error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents.h"
#include "engine/solve.h"
#include "lib/builtin_data.h"
#include "lib/registration.h"

namespace ts::testing {
namespace {

using zu::JsonValue;
using Inputs = std::vector<std::pair<std::string, std::string>>;

// A number's text read as a double.
double number_value(const JsonValue& v) {
  return std::strtod(std::string(v.number_text()).c_str(), nullptr);
}

struct Answer {
  std::string outcome;
  std::string message;
  std::map<std::string, JsonValue> values;
};

Answer solve(const std::string& key, const Inputs& inputs) {
  JsonValue given = JsonValue::object();
  for (const auto& [name, text] : inputs) given.append(name, JsonValue::string(text));
  JsonValue request = JsonValue::object();
  request.append("key", JsonValue::string(key));
  request.append("inputs", std::move(given));
  const zu::JsonParseResult r =
      zu::json_parse(zu::solve_json(time_series_model(), zu::json_write(request)));
  Answer a;
  if (!r.ok()) {
    a.outcome = "no JSON response";
    return a;
  }
  a.outcome = r.value().find_first("outcome")->as_string();
  if (const JsonValue* m = r.value().find_first("message"); m && m->is_string()) {
    a.message = m->as_string();
  }
  if (const JsonValue* values = r.value().find_first("values")) {
    for (const JsonValue& v : values->items()) a.values[v.items()[0].as_string()] = v.items()[1];
  }
  return a;
}

// The worked example of each capability, its inputs as texts in the record's order.
std::map<std::string, Inputs> worked_examples() {
  const JsonValue record = parse_document(builtin_model_record());
  std::map<std::string, Inputs> out;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const JsonValue* example = cap.value.find_first("example");
    if (!example) continue;
    Inputs inputs;
    for (const zu::JsonMember& m : example->members()) {
      const JsonValue& v =
          m.value.is_array() && m.value.items().size() == 2 ? m.value.items()[0] : m.value;
      inputs.emplace_back(m.key, v.is_number() ? v.number_text() : v.as_string());
    }
    out[cap.key] = std::move(inputs);
  }
  return out;
}

std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text + ",") {
    if (c != ',') {
      if (c != ' ') part += c;
      continue;
    }
    parts.push_back(part);
    part.clear();
  }
  return parts;
}

std::string join_list(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s;
}

// Every number of a list text times 10^exponent, exactly: the exponent is written onto the
// decimal text.
std::string scaled_text(const std::string& text, int exponent) {
  std::vector<std::string> parts = split_list(text);
  for (std::string& p : parts) p += "e" + std::to_string(exponent);
  return join_list(parts);
}

// A refusal is clear when it is INVALID_INPUT with a message that speaks to the user, not the
// name of a routine or an error code of the arithmetic.
void expect_clear_refusal(const Answer& a, const std::string& what) {
  EXPECT_EQ(a.outcome, "INVALID_INPUT") << what << ": " << a.message;
  EXPECT_FALSE(a.message.empty()) << what;
  for (std::string_view routine : {"fsum", "math range", "math domain", "Errno", "overflow",
                                   "division by zero", "float division", "()"}) {
    EXPECT_EQ(a.message.find(routine), std::string::npos) << what << ": " << a.message;
  }
}

// A scale-free capability: the inputs that carry the data's units, and the outputs that do with
// the power of the scale they carry (every other output is free of the scale).
struct ScaleFree {
  const char* key;
  std::vector<std::string> scaled;
  std::map<std::string, int> powers;
};

const std::vector<ScaleFree>& scale_free() {
  static const std::vector<ScaleFree> table = {
      {"sample_autocorrelation", {"x"}, {}},
      {"sample_autocovariance", {"x"}, {{"acov", 2}, {"gamma0", 2}}},
      {"sample_partial_autocorrelation", {"x"}, {}},
      {"cross_correlation_at_lag", {"x", "y"}, {}},
      {"cross_correlation_best_lag", {"x", "y"}, {}},
      {"box_pierce_test", {"x"}, {}},
      {"ljung_box_test", {"x"}, {}},
      {"bartlett_standard_error", {"x"}, {}},
      {"ar_yule_walker", {"x"}, {{"sigma2", 2}}},
      {"ar_least_squares", {"x"}, {{"const", 1}, {"sigma2", 2}}},
      {"dickey_fuller_test", {"x"}, {}},
      {"augmented_dickey_fuller_test", {"x"}, {}},
      {"kpss_test", {"x"}, {{"long_run_variance", 2}}},
      {"mann_kendall_test", {"x"}, {}},
      {"sens_slope", {"x"}, {{"slope", 1}, {"intercept", 1}}},
      {"mean_absolute_percentage_error", {"y", "f"}, {}},
      {"symmetric_mape", {"y", "f"}, {}},
      {"mean_absolute_scaled_error", {"y_train", "y", "f"}, {{"mae", 1}, {"scale", 1}}},
      {"compound_average_growth_rate", {"x"}, {}},
  };
  return table;
}

Inputs scaled_inputs(const Inputs& example, const ScaleFree& cap, int exponent) {
  Inputs inputs = example;
  for (auto& [name, text] : inputs) {
    for (const std::string& s : cap.scaled)
      if (s == name) text = scaled_text(text, exponent);
  }
  return inputs;
}

// v / 10^exponent, in steps of at most 10^100 so that no step leaves the range.
double divided_by_power_of_ten(double v, int exponent) {
  for (int left = exponent; left != 0;) {
    const int step = left > 100 ? 100 : left < -100 ? -100 : left;
    v /= std::pow(10.0, step);
    left -= step;
  }
  return v;
}

// The answers agree within 1e-9 relative, each output divided by the scale to its power.
void expect_same_answer(const Answer& base, const Answer& got, const ScaleFree& cap, int exponent,
                        const std::string& what) {
  ASSERT_EQ(got.outcome, "SOLVED") << what << ": " << got.message;
  ASSERT_EQ(got.values.size(), base.values.size()) << what;
  for (const auto& [name, want] : base.values) {
    const auto it = got.values.find(name);
    ASSERT_NE(it, got.values.end()) << what << " " << name;
    const auto power = cap.powers.find(name);
    const int p = power == cap.powers.end() ? 0 : power->second;
    std::vector<JsonValue> a = want.is_array() ? want.items() : std::vector<JsonValue>{want};
    std::vector<JsonValue> b =
        it->second.is_array() ? it->second.items() : std::vector<JsonValue>{it->second};
    ASSERT_EQ(a.size(), b.size()) << what << " " << name;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_number()) {
        EXPECT_EQ(zu::json_write(a[i]), zu::json_write(b[i])) << what << " " << name;
        continue;
      }
      const double unscaled =
          divided_by_power_of_ten(number_value(b[i]), p * exponent);
      const double expected = number_value(a[i]);
      EXPECT_LE(std::fabs(unscaled - expected), 1e-9 * std::fabs(expected))
          << what << " " << name << "[" << i << "]: " << b[i].number_text() << " for "
          << a[i].number_text();
    }
  }
}

TEST(ScaleProperty, ScaleFreeStatisticsAnswerAlikeAtEveryScale) {
  const std::map<std::string, Inputs> examples = worked_examples();
  for (const ScaleFree& cap : scale_free()) {
    const auto example = examples.find(cap.key);
    ASSERT_NE(example, examples.end()) << cap.key;
    const Answer base = solve(cap.key, example->second);
    ASSERT_EQ(base.outcome, "SOLVED") << cap.key << ": " << base.message;
    for (int exponent : {-150, -100, -10, 10, 100, 150}) {
      const std::string what = std::string(cap.key) + " x1e" + std::to_string(exponent);
      expect_same_answer(base, solve(cap.key, scaled_inputs(example->second, cap, exponent)), cap,
                         exponent, what);
    }
    for (int exponent : {-160, 155}) {
      const std::string what = std::string(cap.key) + " x1e" + std::to_string(exponent);
      const Answer edge = solve(cap.key, scaled_inputs(example->second, cap, exponent));
      if (edge.outcome == "SOLVED") expect_same_answer(base, edge, cap, exponent, what);
      else expect_clear_refusal(edge, what);
    }
  }
}

// The smallest doubles (5e-324 holds one significant bit) are refused, where they are, as what
// they are: never as data too large, nor as a 0.
TEST(ScaleProperty, ExtremeValuesAnswerOrRefuseClearly) {
  int requests = 0;
  for (const auto& [key, example] : worked_examples()) {
    for (std::size_t input = 0; input < example.size(); ++input) {
      const std::vector<std::string> parts = split_list(example[input].second);
      for (std::size_t at = 0; at < parts.size(); ++at) {
        // The negative extremes at the first position of each input only, to keep the run short.
        for (const std::string extreme : {"1e160", "1e-200", "5e-324", "-1e160", "-5e-324"}) {
          if (at > 0 && extreme[0] == '-') continue;
          std::vector<std::string> changed = parts;
          changed[at] = extreme;
          Inputs inputs = example;
          inputs[input].second = join_list(changed);
          const Answer a = solve(key, inputs);
          ++requests;
          if (a.outcome == "SOLVED") continue;
          const std::string what = key + " " + inputs[input].first + "=" + inputs[input].second;
          expect_clear_refusal(a, what);
          if (extreme.ends_with("e-324")) {
            EXPECT_EQ(a.message.find("the values are too large"), std::string::npos) << what;
            EXPECT_EQ(a.message.find(" is 0"), std::string::npos) << what;
          }
        }
      }
    }
  }
  EXPECT_GT(requests, 77 * 5);
}

// The inputs in the data's units, with the power of the units each carries (a level 1, a
// variance 2): the series x, y, f and y_train of every capability, and the inputs listed here.
int units_power(const std::string& key, const std::string& input) {
  static const std::map<std::string, std::map<std::string, int>> listed = {
      {"ar1_forecast", {{"mu", 1}, {"sigma2", 2}}},
      {"ar1_properties", {{"sigma2", 2}, {"c", 1}}},
      {"ar_forecast", {{"c", 1}}},
      {"arma_variance", {{"sigma2", 2}}},
      {"forecast_error_variance", {{"sigma2", 2}}},
      {"exponential_smoothing_update", {{"F", 1}, {"A", 1}}},
      {"holt_update", {{"l", 1}, {"b", 1}}},
      {"kalman_step", {{"m", 1}, {"p", 2}, {"z", 1}, {"q", 2}, {"r", 2}}},
      {"kalman_update", {{"m", 1}, {"p", 2}, {"z", 1}, {"r", 2}}},
      {"kalman_filter_local_level", {{"q", 2}, {"r", 2}, {"m0", 1}, {"p0", 2}}},
      {"rts_smoother_local_level", {{"q", 2}, {"r", 2}, {"m0", 1}, {"p0", 2}}},
      {"kalman_steady_state_gain", {{"q", 2}, {"r", 2}}},
      {"kalman_filter_constant_velocity",
       {{"q", 2}, {"r", 2}, {"p0", 1}, {"v0", 1}, {"var0", 2}}},
      {"kalman_steady_state_constant_velocity", {{"q", 2}, {"r", 2}}},
      {"tabular_cusum", {{"mu0", 1}, {"k", 1}, {"h", 1}}},
      {"penalised_change_points", {{"penalty", 2}}},
  };
  if (const auto cap = listed.find(key); cap != listed.end()) {
    if (const auto in = cap->second.find(input); in != cap->second.end()) return in->second;
  }
  return input == "x" || input == "y" || input == "f" || input == "y_train" ? 1 : 0;
}

// The example with every input in the data's units times 10^(power * exponent); nothing when
// the example has no such input.
std::optional<Inputs> in_other_units(const std::string& key, const Inputs& example,
                                     int exponent) {
  Inputs inputs = example;
  bool scaled = false;
  for (auto& [name, text] : inputs) {
    const int power = units_power(key, name);
    if (power == 0) continue;
    text = scaled_text(text, power * exponent);
    scaled = true;
  }
  if (!scaled) return std::nullopt;
  return inputs;
}

// Money amounts and populations: every capability whose worked example has data answers with
// its data in the billions and in the trillions.
TEST(ScaleProperty, DataInTheBillionsAndTrillionsSolve) {
  for (const auto& [key, example] : worked_examples()) {
    for (int exponent : {9, 12}) {
      const std::optional<Inputs> inputs = in_other_units(key, example, exponent);
      if (!inputs) continue;
      const Answer a = solve(key, *inputs);
      EXPECT_EQ(a.outcome, "SOLVED") << key << " x1e" << exponent << ": " << a.message;
    }
  }
}

// Every answer follows its data into other units: each number output carries a whole power of
// the units (read off the answer for data in units 1e10 times larger) and keeps it from 1e-150
// to 1e150. A log-likelihood moves by n log(scale) instead and is left out.
TEST(ScaleProperty, AnswersFollowTheirDataIntoOtherUnits) {
  const auto numbers = [](const JsonValue& v) {
    std::vector<double> out;
    for (const JsonValue& item : v.is_array() ? v.items() : std::vector<JsonValue>{v}) {
      out.push_back(item.is_number() ? number_value(item) : NAN);
    }
    return out;
  };
  for (const auto& [key, example] : worked_examples()) {
    const std::optional<Inputs> tenfold = in_other_units(key, example, 10);
    if (!tenfold) continue;
    const Answer base = solve(key, example);
    const Answer ten = solve(key, *tenfold);
    ASSERT_EQ(ten.outcome, "SOLVED") << key << ": " << ten.message;
    for (int exponent : {-150, -100, 100, 150}) {
      const Answer got = solve(key, *in_other_units(key, example, exponent));
      ASSERT_EQ(got.outcome, "SOLVED") << key << " x1e" << exponent << ": " << got.message;
      for (const auto& [name, want] : base.values) {
        if (name == "log_likelihood") continue;
        const std::vector<double> a = numbers(want), t = numbers(ten.values.at(name)),
                                  g = numbers(got.values.at(name));
        ASSERT_EQ(a.size(), g.size()) << key << " " << name;
        for (std::size_t i = 0; i < a.size(); ++i) {
          if (std::isnan(a[i]) || a[i] == 0) continue;
          const int power = static_cast<int>(std::lround(std::log10(std::fabs(t[i] / a[i])) / 10));
          const double unscaled = divided_by_power_of_ten(g[i], power * exponent);
          EXPECT_LE(std::fabs(unscaled - a[i]), 1e-9 * std::fabs(a[i]))
              << key << " x1e" << exponent << " " << name << "[" << i << "]: " << g[i];
        }
      }
    }
  }
}

// Small moves about a large level are a genuine series, neither an exact trend nor collinear
// with a constant: the worked examples of the unit-root and stationarity tests and of the AR
// fits, shifted onto a level of 1e9 with their moves shrunk to thousandths, are answered, and
// their statistics, which neither a shift nor a scale changes, agree with the example's to the
// digits the level leaves the moves (about four).
TEST(ScaleProperty, SmallMovesAboutALargeLevelAreFitted) {
  const std::map<std::string, Inputs> examples = worked_examples();
  const std::pair<const char*, const char*> statistics[] = {
      {"dickey_fuller_test", "tau"},
      {"augmented_dickey_fuller_test", "tau"},
      {"kpss_test", "kpss"},
      {"ar_least_squares", "phi1"},
      {"ar_yule_walker", "phi1"},
  };
  for (const auto& [key, statistic] : statistics) {
    Inputs inputs = examples.at(key);
    for (auto& [name, text] : inputs) {
      if (name != "x") continue;
      std::vector<std::string> parts = split_list(text);
      for (std::string& v : parts) {
        char shifted[64];
        std::snprintf(shifted, sizeof shifted, "%.7f",
                      1e9 + std::strtod(v.c_str(), nullptr) * 1e-3);
        v = shifted;
      }
      text = join_list(parts);
    }
    const Answer shifted = solve(key, inputs);
    ASSERT_EQ(shifted.outcome, "SOLVED") << key << ": " << shifted.message;
    const Answer base = solve(key, examples.at(key));
    const double want = number_value(base.values.at(statistic));
    const double got = number_value(shifted.values.at(statistic));
    EXPECT_NEAR(got, want, 1e-3 * std::fabs(want)) << key;
  }
}

// Requests at the edges: an answer where one exists, else a refusal that says what is wrong.
TEST(ScaleProperty, RequestsAtTheEdges) {
  struct Case {
    const char* key;
    Inputs inputs;
    const char* outcome;
  };
  const std::string too_large =
      "the values are too large to compute with: rescale them (for example, change the units to "
      "thousands or millions) and try again.";
  const Case cases[] = {
      {"dickey_fuller_test",
       {{"x", "10.2e9, 10.8e9, 10.5e9, 11.3e9, 11.0e9, 11.9e9, 11.6e9, 12.4e9, 12.0e9, 12.9e9"}},
       "SOLVED"},
      {"ar_least_squares", {{"x", "4e11, 6e11, 5e11, 8e11, 7e11, 9e11, 8e11, 10e11, 9e11, 12e11"},
                            {"p", "2"}}, "SOLVED"},
      {"ar2_stationarity", {{"phi1", "0.5"}, {"phi2", "1e308"}}, "SOLVED"},
      {"mean_squared_error", {{"y", "1e160, 2.5, 3"}, {"f", "1, 2, 3"}}, "INVALID_INPUT"},
      {"linear_trend_forecast", {{"x", "1e160, 2e160, 3e160, 4e160"}, {"h", "2"}}, "SOLVED"},
  };
  for (const Case& c : cases) {
    const Answer a = solve(c.key, c.inputs);
    EXPECT_EQ(a.outcome, c.outcome) << c.key << ": " << a.message;
    if (a.outcome == "INVALID_INPUT") {
      EXPECT_NE(a.message.find(too_large), std::string::npos) << c.key << ": " << a.message;
    }
  }
  EXPECT_EQ(solve("ar2_stationarity", {{"phi1", "0.5"}, {"phi2", "1e308"}}).values["stationary"]
                .as_string(),
            "no");
  const std::string huge = "1" + std::string(400, '0');
  const Answer huge_h =
      solve("linear_trend_forecast", {{"x", "12, 15, 17, 20, 22, 25"}, {"h", huge}});
  EXPECT_EQ(huge_h.outcome, "INVALID_INPUT");
  EXPECT_NE(huge_h.message.find("is too large for a whole number"), std::string::npos)
      << huge_h.message;
}


}  // namespace
}  // namespace ts::testing
