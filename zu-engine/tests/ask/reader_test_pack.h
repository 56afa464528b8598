// A small pack for the question reader's tests: a few procedures whose inputs exercise numbers,
// lists, units, choices and outputs named by the question, and a dispatcher that computes them.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ask_test_util.h"
#include "engine/native.h"
#include "engine/pack.h"

namespace zu::test {

inline Kind make_kind(std::string name, std::string unit, int length_exponent) {
  Kind k;
  k.name = std::move(name);
  k.unit = std::move(unit);
  k.dims[units::Dim::Length] = units::Exponent{length_exponent, 1};
  return k;
}

inline OutputSpec output(std::string symbol, std::string meaning) {
  return OutputSpec{std::move(symbol), "number", std::move(meaning), std::nullopt};
}

inline Procedure native_procedure(std::string key, std::string name, std::string topic,
                                  std::string method, std::string primary,
                                  std::vector<InputSpec> inputs, std::vector<OutputSpec> outputs) {
  Procedure p = procedure(std::move(key), std::move(name), std::move(topic));
  p.method = std::move(method);
  p.primary = std::move(primary);
  p.inputs = std::move(inputs);
  p.outputs = std::move(outputs);
  p.native = true;
  return p;
}

inline double number_arg(const ArgMap& args, const char* name, double fallback = 0.0) {
  const auto it = args.find(name);
  if (it == args.end()) return fallback;
  if (const auto* n = std::get_if<InputValue::Number>(&it->second.data)) return n->value;
  if (const auto* i = std::get_if<InputValue::Integer>(&it->second.data)) {
    return static_cast<double>(i->value);
  }
  return fallback;
}

// ses_step: forecast = previous + alpha (actual - previous), error = actual - previous, and an
// alpha above 1 rejected; series_mean: the mean; every other key: zeros for its outputs.
inline void reader_test_native(NativeOutcome& out, std::string_view key, const ArgMap& args) {
  if (key == "ses_step") {
    const double f = number_arg(args, "previous");
    const double a = number_arg(args, "actual");
    const double alpha = number_arg(args, "alpha");
    if (alpha > 1.0) {
      out = NativeOutcome::rejected("the smoothing constant alpha must be at most 1");
      return;
    }
    out = NativeOutcome::outputs({{"forecast", JsonValue::number(f + alpha * (a - f))},
                                  {"error", JsonValue::number(a - f)}},
                                 0.0);
    return;
  }
  if (key == "series_mean") {
    const auto& xs = std::get<InputValue::Vector>(args.find("x")->second.data).values;
    double sum = 0.0;
    for (double x : xs) sum += x;
    out = NativeOutcome::outputs({{"mean", JsonValue::number(sum / static_cast<double>(xs.size()))}},
                                 0.0);
    return;
  }
  out = NativeOutcome::outputs({{"result", JsonValue::number(0.0)}}, 0.0);
}

// Kinds "number" (no unit) and "length" (m). Procedures:
//   ses_step      previous, actual, alpha -> forecast (primary), error
//   series_mean   x (vector) -> mean
//   accuracy      actual, forecast (vectors) -> mae
//   drop_time     h (length), n (integer, optional) -> t
//   unit_root     x (vector), regression (choice c/ct/n, optional), lags (integer, optional)
//                 -> stat
//   square_of     v ("the value") -> sq
//   ar_fit        x (vector), p (integer, "the order p of the model"), sigma2 (optional)
//                 -> phi
// and one documented question of ses_step with its checks, and an OUT_OF_SCOPE one.
inline ModelPack reader_pack() {
  ModelPack pack = fresh_pack();
  pack.kinds.emplace("number", make_kind("number", "1", 0));
  pack.kinds.emplace("length", make_kind("length", "m", 1));

  Procedure ses = native_procedure(
      "ses_step", "Exponential smoothing step", "exponential_smoothing", "F + alpha (A - F)",
      "forecast",
      {input("previous", "number", true, "the previous forecast F"),
       input("actual", "number", true, "the actual value A"),
       input("alpha", "number", true, "the smoothing constant alpha")},
      {output("forecast", "the new forecast"), output("error", "the forecast error A - F")});
  ses.keywords = {"SES", "smoothing"};
  pack.procedures.push_back(ses);
  pack.procedures.push_back(native_procedure(
      "series_mean", "Mean of a series", "descriptive_statistics", "sum divided by count", "mean",
      {input("x", "vector", true, "the observations")},
      {output("mean", "the mean of the observations")}));
  pack.procedures.push_back(native_procedure(
      "accuracy", "Mean absolute error", "forecast_accuracy", "mean of |A - F|", "mae",
      {input("actual", "vector", true, "the actual values"),
       input("forecast", "vector", true, "the forecasts")},
      {output("mae", "the mean absolute error")}));
  InputSpec h = input("h", "number", true, "the height of the drop");
  h.kind = "length";
  pack.procedures.push_back(native_procedure(
      "drop_time", "Drop time", "mechanics", "sqrt(2 h / g)", "t",
      {h, input("n", "integer", false, "the number of bounces")},
      {output("t", "the fall time")}));
  InputSpec regression = input("regression", "choice", false, "the deterministic terms");
  regression.choices = {"c", "ct", "n"};
  pack.procedures.push_back(native_procedure(
      "unit_root", "Unit root test", "stationarity_tests", "Dickey-Fuller regression", "stat",
      {input("x", "vector", true, "the series"), regression,
       input("lags", "integer", false, "the number of lagged differences")},
      {output("stat", "the test statistic")}));
  pack.procedures.push_back(native_procedure(
      "square_of", "Square of a number", "arithmetic", "v times v", "sq",
      {input("v", "number", true, "the value")}, {output("sq", "the square")}));
  pack.procedures.push_back(native_procedure(
      "ar_fit", "AR model fit", "models", "least squares", "phi",
      {input("x", "vector", true, "the series"),
       input("p", "integer", true, "the order p of the model"),
       input("sigma2", "number", false, "the noise variance")},
      {output("phi", "the coefficients of the fit")}));

  pack.forms.push_back(json(R"({"q": "Smooth with alpha = 0.5 from the forecast 10 and the actual 14.",
    "outcome": "SOLVED", "key": "ses_step",
    "inputs": {"alpha": 0.5, "previous": 10.0, "actual": 14.0},
    "checks": [
      {"q": "Smooth with alpha = 0.25 from the forecast 10 and the actual 14.",
       "inputs": {"alpha": 0.25, "previous": 10.0, "actual": 14.0}},
      {"q": "Smooth with alpha = 0.5 from the forecast 12 and the actual 14.",
       "inputs": {"alpha": 0.5, "previous": 12.0, "actual": 14.0}},
      {"q": "Smooth with alpha = 0.5 from the forecast 10 and the actual 20.",
       "inputs": {"alpha": 0.5, "previous": 10.0, "actual": 20.0}}]})"));
  pack.forms.push_back(json(R"({"q": "Which stock will rise tomorrow?", "outcome": "OUT_OF_SCOPE"})"));
  pack.native = reader_test_native;
  return pack;
}

// One reader pack for all the tests of the program, built on first use.
inline const ModelPack& shared_reader_pack() {
  static const ModelPack pack = reader_pack();
  return pack;
}

}  // namespace zu::test
