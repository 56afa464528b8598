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
// and one documented question of ses_step with its checks, and an OUT_OF_SCOPE one.
inline ModelPack reader_pack() {
  ModelPack pack = fresh_pack();
  pack.kinds.emplace("number", make_kind("number", "1", 0));
  pack.kinds.emplace("length", make_kind("length", "m", 1));

  Procedure ses = procedure("ses_step", "Exponential smoothing step", "exponential_smoothing");
  ses.method = "F + alpha (A - F)";
  ses.primary = "forecast";
  ses.keywords = {"SES", "smoothing"};
  ses.inputs = {input("previous", "number", true, "the previous forecast F"),
                input("actual", "number", true, "the actual value A"),
                input("alpha", "number", true, "the smoothing constant alpha")};
  ses.outputs = {output("forecast", "the new forecast"),
                 output("error", "the forecast error A - F")};
  ses.native = true;
  pack.procedures.push_back(ses);

  Procedure mean = procedure("series_mean", "Mean of a series", "descriptive_statistics");
  mean.method = "sum divided by count";
  mean.primary = "mean";
  mean.inputs = {input("x", "vector", true, "the observations")};
  mean.outputs = {output("mean", "the mean of the observations")};
  mean.native = true;
  pack.procedures.push_back(mean);

  Procedure acc = procedure("accuracy", "Mean absolute error", "forecast_accuracy");
  acc.method = "mean of |A - F|";
  acc.primary = "mae";
  acc.inputs = {input("actual", "vector", true, "the actual values"),
                input("forecast", "vector", true, "the forecasts")};
  acc.outputs = {output("mae", "the mean absolute error")};
  acc.native = true;
  pack.procedures.push_back(acc);

  Procedure drop = procedure("drop_time", "Drop time", "mechanics");
  drop.method = "sqrt(2 h / g)";
  drop.primary = "t";
  InputSpec h = input("h", "number", true, "the height of the drop");
  h.kind = "length";
  drop.inputs = {h, input("n", "integer", false, "the number of bounces")};
  drop.outputs = {output("t", "the fall time")};
  drop.native = true;
  pack.procedures.push_back(drop);

  Procedure ur = procedure("unit_root", "Unit root test", "stationarity_tests");
  ur.method = "Dickey-Fuller regression";
  ur.primary = "stat";
  InputSpec regression = input("regression", "choice", false, "the deterministic terms");
  regression.choices = {"c", "ct", "n"};
  ur.inputs = {input("x", "vector", true, "the series"), regression,
               input("lags", "integer", false, "the number of lagged differences")};
  ur.outputs = {output("stat", "the test statistic")};
  ur.native = true;
  pack.procedures.push_back(ur);

  Procedure square = procedure("square_of", "Square of a number", "arithmetic");
  square.method = "v times v";
  square.primary = "sq";
  square.inputs = {input("v", "number", true, "the value")};
  square.outputs = {output("sq", "the square")};
  square.native = true;
  pack.procedures.push_back(square);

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

}  // namespace zu::test
