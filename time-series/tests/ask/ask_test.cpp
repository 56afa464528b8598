// Questions to the built-in Time Series pack through ask: every documented question gives its
// documented outcome, the answered ones with their capability and the values they state.
#include "ask/ask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ask/values.h"
#include "engine/pack.h"
#include "json/value.h"
#include "lib/registration.h"

namespace ts {
namespace {

using zu::JsonValue;

std::string text_of(const JsonValue& answer, std::string_view key) {
  const JsonValue* v = answer.find_last(key);
  return v != nullptr && v->is_string() ? v->as_string() : std::string();
}

std::optional<JsonValue> as_list(const JsonValue& v) {
  if (v.is_array()) return v;
  if (!v.is_string()) return std::nullopt;
  if (auto list = zu::read_list_value(v.as_string())) return list;
  return zu::read_list_value("[" + v.as_string() + "]");
}

// A value the answer sent to the engine against the value the distribution writes for it.
bool agrees(const JsonValue& got, const JsonValue& expected) {
  if (got.is_number() && expected.is_number()) return zu::values_close(got, expected);
  const std::optional<JsonValue> a = as_list(got);
  const std::optional<JsonValue> b = as_list(expected);
  if (a && b) return zu::values_close(*a, *b);
  return got == expected;
}

// The answer read exactly the inputs `json` writes (values compared as the reader's own check).
void expect_inputs(const JsonValue& answer, const char* json, std::string_view question) {
  const JsonValue* inputs = answer.member("inputs");
  ASSERT_NE(inputs, nullptr) << question;
  const zu::JsonParseResult expected = zu::json_parse(json);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(inputs->members().size(), expected.value().members().size()) << zu::json_write(answer);
  for (const zu::JsonMember& m : expected.value().members()) {
    const JsonValue* got = inputs->member(m.key);
    ASSERT_NE(got, nullptr) << m.key << " not read in " << question;
    EXPECT_TRUE(agrees(*got, m.value)) << m.key << " read as " << zu::json_write(*got);
  }
}

TEST(TimeSeriesAsk, EveryDocumentedQuestionGivesItsOutcome) {
  const zu::ModelPack& pack = time_series_model();
  std::size_t solved = 0;
  for (const JsonValue& form : pack.forms) {
    const std::string q = zu::json_string(form, "q");
    const std::string expected = zu::json_string(form, "outcome");
    const JsonValue answer = zu::ask(pack, q);
    const std::string shown = zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "outcome"), expected) << q << "\n" << shown;
    if (expected != "SOLVED") continue;
    ++solved;
    EXPECT_EQ(text_of(answer, "capability"), zu::json_string(form, "key")) << q;
    const JsonValue* inputs = answer.find_last("inputs");
    const JsonValue* documented = form.find_last("inputs");
    ASSERT_TRUE(inputs != nullptr && inputs->is_object() && documented != nullptr) << q;
    EXPECT_EQ(inputs->members().size(), documented->members().size()) << q << "\n" << shown;
    for (const zu::JsonMember& m : documented->members()) {
      const JsonValue* got = inputs->find_last(m.key);
      ASSERT_NE(got, nullptr) << m.key << " in " << q;
      EXPECT_TRUE(agrees(*got, m.value))
          << m.key << " read as " << zu::json_write(*got) << " in " << q;
    }
  }
  EXPECT_GT(solved, 0u);
}

// The README says so: in a question a series is read when its numbers are joined by commas (in
// brackets or as a run ending in "and") or stand one after another with blanks between them;
// inside brackets the commas are needed.
TEST(TimeSeriesAsk, WhichWrittenSeriesAreRead) {
  const zu::ModelPack& pack = time_series_model();
  const std::string head = "What is the sample autocorrelation at lag 3 of the series ";
  struct Row {
    const char* series;
    bool read;
  };
  const Row rows[] = {{"[4, 6, 5, 8, 7, 9, 8, 10]?", true},
                      {"4, 6, 5, 8, 7, 9, 8 and 10?", true},
                      {"4 6 5 8 7 9 8 10?", true},
                      {"4 6?", true},
                      {"[4 6 5 8 7 9 8 10]?", false}};
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, head + row.series);
    const JsonValue* inputs = answer.member("inputs");
    ASSERT_TRUE(inputs != nullptr && inputs->is_object()) << row.series;
    EXPECT_EQ(inputs->member("x") != nullptr, row.read) << row.series << "\n" << zu::json_write(answer);
  }
}

// One list goes to the input its label names; without such a label, to the first in order.
TEST(TimeSeriesAsk, OneListGoesToTheInputItsLabelNames) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* read;     // the input that holds the list
    const char* needed;   // the input asked for
  };
  const Row rows[] = {{"RMSE of my forecasts 4, 5, 6?", "f", "y"},
                      {"RMSE of 4, 5, 6?", "y", "f"},
                      {"RMSE of the actual values 4, 5, 6?", "y", "f"}};
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    const std::string shown = zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "outcome"), "NEEDS_INPUT") << row.question << "\n" << shown;
    const JsonValue* inputs = answer.member("inputs");
    ASSERT_TRUE(inputs != nullptr && inputs->is_object()) << row.question;
    EXPECT_NE(inputs->member(row.read), nullptr) << row.question << "\n" << shown;
    EXPECT_EQ(inputs->member(row.needed), nullptr) << row.question << "\n" << shown;
  }
}

// A number beyond the doubles in a question is refused as it was written, in a series of any
// written form, as a value at its point and as a single value, rather than as None or nan.
TEST(TimeSeriesAsk, NumbersBeyondTheDoublesAreQuotedAsWritten) {
  const zu::ModelPack& pack = time_series_model();
  const std::string mae = "What is the mean absolute error of actual ";
  const std::string tail = " is too large a number; numbers go up to about 1.8e308 in size.";
  const std::pair<std::string, std::string> rows[] = {
      {mae + "1e999, 2, 3 and forecast 1, 2, 3?", "y: 1e999" + tail},
      {mae + "[1e999, 2, 3] and forecast [1, 2, 3]?", "y: 1e999" + tail},
      {mae + "[-1e999, 2, 3] and forecast [1, 2, 3]?", "y: -1e999" + tail},
      {mae + "1 2 3 and forecast 1 2 -2.5e400?", "f: -2.5e400" + tail},
      {"What is the Kalman measurement update with prior mean m = 1e999, prior variance p = 4, "
       "measurement z = 12 and r = 1?",
       "m: 1e999" + tail},
      {"It was 1e999 people in year 3 and 1894 people in year 10, interpolate linearly to 0?",
       "y: 1e999" + tail},
  };
  for (const auto& [question, message] : rows) {
    const JsonValue answer = zu::ask(pack, question);
    EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << question;
    EXPECT_EQ(text_of(answer, "message"), message) << question << "\n" << zu::json_write(answer);
  }
}

// Ordinary ways of asking that the reader once left unanswered: a typing error, "what's" after
// the givens, a yes-or-no question, the capability's name as the whole request, an
// abbreviation beside its sibling measures, a request word the capability's texts lack, and
// notes that put each value right after its name.
TEST(TimeSeriesAsk, OrdinaryWaysOfAskingAreAnswered) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* capability;
    const char* inputs;
  };
  const Row rows[] = {
      {"what is the simple moving averge of 10, 12, 14, 13, 15 with a window of 3?",
       "simple_moving_average", R"({"x":[10,12,14,13,15],"k":3})"},
      {"for an AR(1) with phi 0.9 and noise variance 6, what's the variance?", "ar1_properties",
       R"({"phi":0.9,"sigma2":6})"},
      {"Is the MA(2) process with theta1 = 0.5 and theta2 = 0.4 invertible?", "ma2_invertibility",
       R"({"theta1":0.5,"theta2":0.4})"},
      {"mann-kendall on 4.2, 5.6, 3.9, 6.1, 6.8", "mann_kendall_test",
       R"({"x":[4.2,5.6,3.9,6.1,6.8]})"},
      // "psi1 to psi4" asks for the first four terms; "σ²" is sigma2; the symbol "z" that an
      // input's meaning writes names it; "real" values are the actual ones.
      // A quantity the capability gives, asked in words of its own; the counts it finds; the
      // method itself written with "-style".
      {"Is the trend in 3, 5, 4, 6, 8, 7, 9 significant? Use Mann-Kendall.", "mann_kendall_test",
       R"({"x":[3,5,4,6,8,7,9]})"},
      {"R-squared of a linear trend fit to 3, 5, 6, 8, 9, 11", "linear_trend_forecast",
       R"({"x":[3,5,6,8,9,11]})"},
      {"Split the series 1, 1, 1, 5, 5, 5, 9, 9, 9 into three segments with different means",
       "two_change_points", R"({"x":[1,1,1,5,5,5,9,9,9]})"},
      {"PELT-style penalised change points, penalty=2: 4.1, 4.3, 3.9, 4.2, 6.8, 7.1, 6.9, 7.2",
       "penalised_change_points", R"({"x":[4.1,4.3,3.9,4.2,6.8,7.1,6.9,7.2],"penalty":2})"},
      // An arrow hands over to what is asked.
      {"ACF → PACF via Durbin-Levinson: rho = 0.8, 0.6, 0.45, 0.3",
       "partial_autocorrelations_from_autocorrelations", R"({"rho":[0.8,0.6,0.45,0.3]})"},
      // A sibling denied in words leaves this one ("not Ljung-Box", "not its square root",
      // "rather than RMSE", "(not sMAPE)", "not the partial one").
      {"Box-Pierce, not Ljung-Box, with 4 lags on 0.5, -0.2, 0.8, -0.6, 0.1, 0.4, -0.9, 0.3, -0.1, 0.7",
       "box_pierce_test", R"({"x":[0.5,-0.2,0.8,-0.6,0.1,0.4,-0.9,0.3,-0.1,0.7],"h":4})"},
      {"I need the MSE of actual 3, 4, 5, 6 vs forecast 2, 4, 6, 6, not its square root",
       "mean_squared_error", R"({"y":[3,4,5,6],"f":[2,4,6,6]})"},
      {"MSE rather than RMSE for actual 3, 4, 5, 6 and forecast 2, 4, 6, 6", "mean_squared_error",
       R"({"y":[3,4,5,6],"f":[2,4,6,6]})"},
      {"the MAPE (not sMAPE) for actual 100, 110, 120 and forecast 98, 115, 118",
       "mean_absolute_percentage_error", R"({"y":[100,110,120],"f":[98,115,118]})"},
      {"the plain ACF, not the partial one, at lag 2 of 3, 5, 4, 6, 8, 7, 9, 11",
       "sample_autocorrelation", R"({"x":[3,5,4,6,8,7,9,11],"k":2})"},
      {"compute the psi weights psi1 to psi4 for an arma(1,1) with phi = 0.7 and theta = -0.2",
       "psi_weights", R"({"phi":[0.7],"theta":[-0.2],"K":4})"},
      // ... and so does the last term alone after "through" or "up to", or a range from the
      // 0th term or written with an ellipsis.
      {"psi weights through psi_6 for an ARMA(1,1) with phi 0.5 and theta 0.3", "psi_weights",
       R"({"phi":[0.5],"theta":[0.3],"K":6})"},
      {"ARMA(1,1) with phi 0.6 and theta 0.4: autocorrelations up to rho_8",
       "arma11_theoretical_acf", R"({"phi":0.6,"theta":0.4,"K":8})"},
      {"Find rho_1, rho_2 and rho_3 for the ARMA(1,1) process with phi = 0.7 and theta = 0.3.",
       "arma11_theoretical_acf", R"({"phi":0.7,"theta":0.3,"K":3})"},
      {"YW from ACF: rho1 = 0.4, rho2 = 0.2 -> phi1, phi2?",
       "yule_walker_from_autocorrelations", R"({"rho":[0.4,0.2]})"},
      {"ARMA(1,1) phi .5 theta .3, the psi weights psi_0 through psi_7", "psi_weights",
       R"({"phi":[0.5],"theta":[0.3],"K":7})"},
      {"the pi weights pi1 ... pi5 of an ARMA(1,1) with phi=.4, theta=.3", "pi_weights",
       R"({"phi":[0.4],"theta":[0.3],"K":5})"},
      {"For the ARMA(1,1) model with φ = 0.5, θ = 0.4 and σ² = 1, find the "
       "variance of the 3-step-ahead forecast error.",
       "forecast_error_variance", R"({"phi":[0.5],"theta":[0.4],"sigma2":1,"h":3})"},
      {"RTS smoother (RW): q=.5 r=1 m0=0 p0=10, z=[1.2,0.8,1.5,2.1,1.9]", "rts_smoother_local_level",
       R"({"x":[1.2,0.8,1.5,2.1,1.9],"q":0.5,"r":1,"m0":0,"p0":10})"},
      {"Our weather app claimed highs of 21, 24, 19, 25 and 23 degrees this week, and the real "
       "highs were 20, 25, 22, 24 and 21. What's its root mean squared error?",
       "root_mean_squared_error", R"({"y":[20,25,22,24,21],"f":[21,24,19,25,23]})"},
      // A symbol of this capability's own that its sibling lacks tells the two apart ("mu" and
      // "phi" the AR(1) forecast, "F", "A" and "alpha" the smoothing update); "best" is the
      // strongest cross-correlation.
      {"AR(1) fcst, mu 5, phi 0.4, last value 7, h 2", "ar1_forecast",
       R"({"x":7,"phi":0.4,"mu":5,"h":2})"},
      {"F=30, A=36, alpha .2 — next forecast?", "exponential_smoothing_update",
       R"({"F":30,"A":36,"alpha":0.2})"},
      {"best lag up to 2 for x 1 4 2 5 3 6 and y 2 1 4 2 5 3", "cross_correlation_best_lag",
       R"({"x":[1,4,2,5,3,6],"y":[2,1,4,2,5,3],"K":2})"},
      // A count of the series' own values is no value; a count of periods to come is.
      {"Apply the KPSS test with 2 lags to the 10 observations 6.1, 6.5, 6.2, 6.9, 7.3, 7.0, 7.6, "
       "7.9, 7.5, 8.2",
       "kpss_test", R"({"x":[6.1,6.5,6.2,6.9,7.3,7.0,7.6,7.9,7.5,8.2],"nlags":2})"},
      {"I have 8 months of sales, 12, 14, 13, 15, 17, 16, 18, 19: simple moving average with "
       "window 3",
       "simple_moving_average", R"({"x":[12,14,13,15,17,16,18,19],"k":3})"},
      {"AR(2) with constant 12 and coefficients 0.5 and 0.3; the last days were 80, 84, 90. "
       "Forecast the next 3 days.",
       "ar_forecast", R"({"x":[80,84,90],"phi":[0.5,0.3],"c":12,"h":3})"},
      // "next week", "the next 3 days", "6 steps ahead" ask for the forecast.
      {"Weekly orders were 210, 218, 225, 229, 240. Double exponential smoothing with alpha 0.6 "
       "and beta 0.2, starting level 205 and starting trend 5. What's next week?",
       "holt_linear_trend", R"({"x":[210,218,225,229,240],"alpha":0.6,"beta":0.2,"l0":205,"b0":5})"},
      {"random walk with drift on my visitors 310, 325, 330, 348, 360. What do the next 3 days "
       "look like?",
       "drift_forecast", R"({"x":[310,325,330,348,360],"h":3})"},
      // A significance level and a measure in a unit no input takes, tied by no word to any
      // input, tell of the user's world: no stated values, alone in their sentence or beside the
      // data.
      {"I need the KPSS statistic for trend stationarity with 3 lags on 10, 12, 13, 15, 14, 17, "
       "19, 18, 21, 22, 24, 23. Is the null rejected at 5%?",
       "kpss_test", R"({"x":[10,12,13,15,14,17,19,18,21,22,24,23],"nlags":3,"regression":"ct"})"},
      {"Pump vibration readings 2.1, 2.3, 2.0, 2.2, 3.5, 3.7, 3.6, 3.4, 5.0, 5.2, 4.9, 5.1. Could "
       "you detect all the change points in the mean, with a penalty of 1 per change? The pump is "
       "rated for 15 kW.",
       "penalised_change_points", R"({"x":[2.1,2.3,2.0,2.2,3.5,3.7,3.6,3.4,5.0,5.2,4.9,5.1],"penalty":1})"},
      {"Run a KPSS test for level stationarity with 2 lags at the 5% level on 5, 6, 8, 7, 9, 11, 10, "
       "12, 14, 13.",
       "kpss_test", R"({"x":[5,6,8,7,9,11,10,12,14,13],"nlags":2,"regression":"c"})"},
      {"Holt's linear trend with alpha 0.5 and beta 0.3 on my 5 km run times 31.2, 30.8, 30.1, 29.9, "
       "29.5: what is the forecast?",
       "holt_linear_trend", R"({"x":[31.2,30.8,30.1,29.9,29.5],"alpha":0.5,"beta":0.3})"},
      // An asked word that no capability names anything with ("rolling") leaves the capability's
      // own words to say which result is meant.
      {"I've been told to forecast next month's paint sales as the average of the last 4 months. "
       "Sales were 120, 135, 128, 142, 150 and 138 gallons. What are the rolling averages?",
       "simple_moving_average", R"({"x":[120,135,128,142,150,138],"k":4})"},
      // ... and, where the question names the capability, such a head word asks for its main
      // result; "interpolated" is a form of a word capabilities name things with.
      {"Could you seasonally adjust my quarterly bookings, 50, 70, 40, 60, 55, 75, 45, 65, with an "
       "additive model, period 4?",
       "seasonally_adjusted_additive", R"({"x":[50,70,40,60,55,75,45,65],"m":4})"},
      {"what's the linearly interpolated value at t = 3 if t = 1, 2, 4, 5 and y = 10, 14, 22, 25?",
       "linear_interpolation", R"({"t":[1,2,4,5],"y":[10,14,22,25],"t0":3})"},
      // "predictions" label the forecasts.
      {"MSE of my predictions 12, 15, 11 vs what happened 14, 13, 12", "mean_squared_error",
       R"({"y":[14,13,12],"f":[12,15,11]})"},
      // A number alone in a sentence or a bracketed aside that says nothing of the computation
      // tells of the user's world; "15,000" is one number.
      {"The membership at our gym has gone 210, 225, 238, 244, 260, 271 over the past six months. "
       "We're thinking of adding a wall that would cost about 15,000. If I just extend the "
       "average monthly change, what's the drift forecast 4 months out?",
       "drift_forecast", R"({"x":[210,225,238,244,260,271],"h":4})"},
      {"I forecast 85 burritos for Friday and actually sold 97 (there was a concert nearby with "
       "maybe 5,000 people). Update my forecast with exponential smoothing, alpha 0.3: what should "
       "my new forecast be?",
       "exponential_smoothing_update", R"({"F":85,"A":97,"alpha":0.3})"},
      {"A town had 12,000 inhabitants in 2000, 15,000 in 2010 and 21,000 in 2020. Assuming "
       "exponential growth between census years, estimate the population in 2014.",
       "exponential_interpolation", R"({"t":[2000,2010,2020],"y":[12000,15000,21000],"t0":2014})"},
      // The other names a method goes by ("autoregressive", "shifts", "OLS", "double
      // exponential smoothing", "unconditional variance") are its own words.
      {"how do I fit an autoregressive model of order 1 by least squares to 0.9, 1.4, 1.1, 1.8, "
       "1.5, 2.0, 1.7?",
       "ar_least_squares", R"({"x":[0.9,1.4,1.1,1.8,1.5,2.0,1.7],"p":1})"},
      {"I have sensor levels 20, 21, 20, 22, 30, 31, 29, 30, 21, 20. Could you find all the shifts "
       "in mean, with a penalty of 10 per change?",
       "penalised_change_points", R"({"x":[20,21,20,22,30,31,29,30,21,20],"penalty":10})"},
      {"OLS trend + seasonal dummies, m=4, x=10 14 8 12 11 15 9 13, h=4", "trend_seasonal_regression",
       R"({"x":[10,14,8,12,11,15,9,13],"m":4,"h":4})"},
      {"For a capacity model I need the unconditional variance of an ARMA(1,1): AR part 0.8, MA "
       "part -0.3, white noise variance 0.5.",
       "arma_variance", R"({"phi":[0.8],"theta":[-0.3],"sigma2":0.5})"},
      {"what's the partial autocorrelation function of an MA(1) with theta = -0.4?",
       "ma1_theoretical_pacf", R"({"theta":-0.4})"},
      // "without drift" says what the forecast "with zero drift" is.
      {"Forecast the series 50, 53, 55, 59, 62 with an ARIMA(2,1,0) model without drift, AR "
       "coefficients 0.3, 0.15, for 4 steps ahead.",
       "arima_p10_forecast", R"({"x":[50,53,55,59,62],"phi":[0.3,0.15],"h":4})"},
      // A qualifier saying when ("for the next period") or of what kind of thing ("of an ARMA
      // model") says nothing of which result is meant.
      {"Last period's forecast was 120 units and actual demand turned out to be 132. Using "
       "exponential smoothing with alpha = 0.2, what is the forecast for the next period?",
       "exponential_smoothing_update", R"({"F":120,"A":132,"alpha":0.2})"},
      {"partial autocorrelations of an ARMA model with AR terms 0.4, 0.1 and MA term -0.2",
       "arma_theoretical_pacf", R"({"phi":[0.4,0.1],"theta":[-0.2]})"},
      // A count of periods to come is the horizon, not the season's length "quarterly" gives.
      {"Quarterly takings were 30, 55, 80, 40, 33, 58, 85, 43. I'd like an additive Holt-Winters "
       "forecast for the coming year, 4 quarters, with alpha 0.4, beta 0.1, gamma 0.3.",
       "holt_winters_additive",
       R"({"x":[30,55,80,40,33,58,85,43],"m":4,"alpha":0.4,"beta":0.1,"gamma":0.3,"h":4})"},
      // "in five weeks was", "the 12 monthly values" count the data; "since 2005" says when they
      // begin.
      {"The actual demand in five weeks was 240, 255, 230, 262, 248 and the forecasts were 250, "
       "245, 238, 255, 260. Compute the mean absolute error.",
       "mean_absolute_error", R"({"y":[240,255,230,262,248],"f":[250,245,238,255,260]})"},
      {"Compute the KPSS statistic for level stationarity with 3 lags for the 12 monthly values "
       "22, 25, 21, 24, 26, 23, 22, 27, 24, 25, 23, 26.",
       "kpss_test", R"({"x":[22,25,21,24,26,23,22,27,24,25,23,26],"nlags":3,"regression":"c"})"},
      {"Annual values since 2005: 88.2, 90.1, 91.5, 90.3, 92.8, 95.0, 96.2, 97.9, 99.1, 100.0. Run "
       "the KPSS test with 2 lags for trend stationarity.",
       "kpss_test", R"({"x":[88.2,90.1,91.5,90.3,92.8,95.0,96.2,97.9,99.1,100.0],"nlags":2,"regression":"ct"})"},
      // A slash between two words joins them; "z" names the measured positions.
      {"DF test, no const/no trend (n): [0.5, -0.3, 0.8, 0.1, -0.6, 0.4, -0.2, 0.7, -0.5]",
       "dickey_fuller_test", R"({"x":[0.5,-0.3,0.8,0.1,-0.6,0.4,-0.2,0.7,-0.5],"regression":"n"})"},
      {"CV KF: z=[2.0, 4.1, 5.9, 8.2], dt=1, q=0.05, r=0.5, p0=0, v0=2, var0=1",
       "kalman_filter_constant_velocity",
       R"({"x":[2.0,4.1,5.9,8.2],"dt":1,"q":0.05,"r":0.5,"p0":0,"v0":2,"var0":1})"},
      // An exercise's label and a bracketed aside of several numbers, each with its word, are no
      // values.
      {"Problem 5: test 2.5, 2.9, 2.7, 3.2, 3.0, 3.4, 3.1, 3.6, 3.3, 3.8 for a unit root with the "
       "Dickey-Fuller test that includes a constant.",
       "dickey_fuller_test", R"({"x":[2.5,2.9,2.7,3.2,3.0,3.4,3.1,3.6,3.3,3.8],"regression":"c"})"},
      {"I keep the books for a garden centre (3 generations, 22 staff in spring!). Quarterly sales "
       "80, 120, 150, 60, 88, 132, 165, 66: seasonally adjust them with the multiplicative model, "
       "season length 4.",
       "seasonally_adjusted_multiplicative", R"({"x":[80,120,150,60,88,132,165,66],"m":4})"},
      // "starting from the first observation" states the starting level's default.
      {"Apply simple exponential smoothing with alpha = 0.3 to the series 30, 32, 29, 35, 33, "
       "starting from the first observation. What is the forecast for the next period?",
       "simple_exponential_smoothing", R"({"x":[30,32,29,35,33],"alpha":0.3})"},
      // A yes-or-no question about the method after the request asks nothing the capability gives.
      {"how do I find the partial autocorrelation at lag 1, and is it the same as the ACF? data is "
       "12, 10, 13, 11, 14, 12",
       "sample_partial_autocorrelation", R"({"x":[12,10,13,11,14,12],"k":1})"},
      // A value said twice ("the last 4 days ... those 4-day moving averages"), how long the data
      // run ("for the last 2 years: ..."), "3 weeks out" and "missed" of the missing time.
      {"My cousin says just average the last 4 days each time. Sales: 88, 95, 102, 90, 110, 97, "
       "105. Can you compute those 4-day moving averages?",
       "simple_moving_average", R"({"x":[88,95,102,90,110,97,105],"k":4})"},
      {"I want to forecast next quarter with additive Holt-Winters. Quarterly sales for the last 2 "
       "years: 40, 90, 120, 50, 44, 98, 130, 54. Use alpha 0.3, beta 0.1, gamma 0.2 and season "
       "length 4.",
       "holt_winters_additive",
       R"({"x":[40,90,120,50,44,98,130,54],"m":4,"alpha":0.3,"beta":0.1,"gamma":0.2})"},
      {"Weekly averages: 120, 128, 141, 160, 184, 213, 249. Could you fit a quadratic trend and "
       "project 3 weeks out?",
       "quadratic_trend_forecast", R"({"x":[120,128,141,160,184,213,249],"h":3})"},
      {"Bacteria counts were 100 at hour 0, 400 at hour 2 and 1600 at hour 4. I missed the reading "
       "at hour 3. Can you fill it in with log-linear interpolation?",
       "exponential_interpolation", R"({"t":[0,2,4],"y":[100,400,1600],"t0":3})"},
      // A keyword of one sibling ("parabola") says it, and not the plain one.
      {"Can you fit a parabola trend to 100, 96, 95, 97, 102, 110 and predict 3 steps ahead?",
       "quadratic_trend_forecast", R"({"x":[100,96,95,97,102,110],"h":3})"},
      // "... and need ..." asks like "I need ...": the words before it ("ARIMA-like") are not
      // what is asked.
      {"I'm preparing a lecture and need the theoretical ACF of an AR(2) with coefficients 0.5 and "
       "0.2, the first 6 lags please.",
       "ar2_theoretical_acf", R"({"phi1":0.5,"phi2":0.2,"K":6})"},
      {"For a course project I'm modelling bike rentals with something ARIMA-like and need the psi "
       "weights of an ARMA(1,1) with phi 0.6 and theta 0.3, the first 5.",
       "psi_weights", R"({"phi":[0.6],"theta":[0.3],"K":5})"},
      // How often the data were taken is no quantity the capability must mention.
      {"Apply the Dickey-Fuller test with a constant to the annual output series 101, 99, 102, 104, "
       "103, 107, 106, 110, 109, 112, 115, 113",
       "dickey_fuller_test",
       R"({"x":[101,99,102,104,103,107,106,110,109,112,115,113],"regression":"c"})"},
      // "average" says the "mean" of a name.
      {"Actuals 20, 22, 25 and forecasts 21, 21, 27: what's the average forecast error?",
       "mean_forecast_error", R"({"y":[20,22,25],"f":[21,21,27]})"},
      // "linearly" says the "linear" that the log-linear sibling has only inside a hyphenated word.
      {"Readings were 12.0 at hour 2 and 15.0 at hour 5. Linearly interpolate the reading at hour 3.",
       "linear_interpolation", R"({"t":[2,5],"y":[12,15],"t0":3})"},
      // A straight-line trend is a linear one.
      {"Fit a straight-line trend to 12, 15, 17, 20, 24 and forecast 2 periods ahead",
       "linear_trend_forecast", R"({"x":[12,15,17,20,24],"h":2})"},
      // "via" ends the asked phrase.
      {"PACF via Durbin-Levinson from rho = 0.7, 0.4, 0.2",
       "partial_autocorrelations_from_autocorrelations", R"({"rho":[0.7,0.4,0.2]})"},
      // A piece of the capability's key ("ses" of ses_best_alpha) is one of its words.
      {"best SES alpha among 0.2, 0.5, 0.8 for 10, 12, 11, 14, 13, 15", "ses_best_alpha",
       R"({"x":[10,12,11,14,13,15],"alphas":[0.2,0.5,0.8]})"},
      // An abbreviation another name spells out ("KF") names this capability by its words.
      {"KF measurement update with prior mean 4, P = 1, measurement z = 5 and R = 2", "kalman_update",
       R"({"m":4,"p":1,"z":5,"r":2})"},
      {"AR(2) φ1=0.6 φ2=-0.3 → theoretical ρ1..ρ6?", "ar2_theoretical_acf",
       R"({"phi1":0.6,"phi2":-0.3,"K":6})"},
      // The capability's own name words before a value ("ADF with 2 lags") describe no result.
      {"ADF with 2 lags on 88, 91, 87, 93, 95, 92, 97, 99, 96, 101, 103, 100, 105",
       "augmented_dickey_fuller_test", R"({"x":[88,91,87,93,95,92,97,99,96,101,103,100,105],"p":2})"},
      // Settings of the capability asked about ("DF regression ct"); a bar with blanks around it
      // parts fields.
      {"DF regression ct, x = [1200, 1340, 1290, 1410, 1380, 1520, 1475, 1600, 1550, 1690]",
       "dickey_fuller_test",
       R"({"regression":"ct","x":[1200,1340,1290,1410,1380,1520,1475,1600,1550,1690]})"},
      {"ADF | deterministic: none | p=2 | x=[1.4, -0.6, 0.9, -1.1, 0.3, 0.8, -0.5, 1.2, -0.9, 0.4]",
       "augmented_dickey_fuller_test",
       R"({"regression":"n","p":2,"x":[1.4,-0.6,0.9,-1.1,0.3,0.8,-0.5,1.2,-0.9,0.4]})"},
      {"MAE: actual 12 15 11 / predicted 13 14 12", "mean_absolute_error",
       R"({"y":[12,15,11],"f":[13,14,12]})"},
      // "95%" names the prediction interval, which the outputs give at 95 %.
      {"A stationary AR(1) model has long-run mean 120 and autoregressive coefficient 0.45; the "
       "innovation variance is 9. If the latest value is 131, compute the 2-step-ahead forecast "
       "and its 95% prediction interval.",
       "ar1_forecast", R"({"x":131,"phi":0.45,"mu":120,"h":2,"sigma2":9})"},
      // A count in figures before the words a name counts is the name's count, not a penalty.
      {"2 change pts in mean: 1 1.2 0.9 5 5.1 4.9 9 9.2 8.8 9.1", "two_change_points",
       R"({"x":[1,1.2,0.9,5,5.1,4.9,9,9.2,8.8,9.1]})"},
      {"MAE actual 10, 12, 15, 11 forecast 9, 13, 14, 12.5", "mean_absolute_error",
       R"({"y":[10,12,15,11],"f":[9,13,14,12.5]})"},
      {"mean absolute error of actual 10, 12, 15, 11 and forecast 9, 13, 14, 12.5",
       "mean_absolute_error", R"({"y":[10,12,15,11],"f":[9,13,14,12.5]})"},
      {"MAPE of actual 10, 12, 15, 11 and forecast 9, 13, 14, 12.5",
       "mean_absolute_percentage_error", R"({"y":[10,12,15,11],"f":[9,13,14,12.5]})"},
      {"For the series 220, 246, 270, 301, 335, 372 state the compound average growth rate.",
       "compound_average_growth_rate", R"({"x":[220,246,270,301,335,372]})"},
      // The capability itself asked for, with a qualifier that names an input.
      {"Fit an AR model of order 2 by least squares to 0.9, 1.4, 1.1, 1.8, 1.5, 2.0, 1.7, 2.2.",
       "ar_least_squares", R"({"p":2,"x":[0.9,1.4,1.1,1.8,1.5,2.0,1.7,2.2]})"},
      // The capability's own name in the asked phrase, beside an input that repeats its words.
      {"Perform the KPSS stationarity test with 2 lags on the series 4.1, 3.8, 4.4, 4.0, 3.7, 4.3, "
       "4.2, 3.9, 4.5, 4.0.",
       "kpss_test", R"({"nlags":2,"x":[4.1,3.8,4.4,4.0,3.7,4.3,4.2,3.9,4.5,4.0]})"},
      // Asked for in words that name nothing in particular.
      {"my team reports symmetric MAPE - actuals were 3.5, 4.2, 3.9, 4.8 and forecasts 3.7, 4.0, "
       "4.1, 4.6, what's the number?",
       "symmetric_mape", R"({"y":[3.5,4.2,3.9,4.8],"f":[3.7,4.0,4.1,4.6]})"},
      {"someone told me to use a linearly weighted moving average with window 4 on my prices 25, "
       "27, 26, 29, 31, 30, what does it give?",
       "linearly_weighted_moving_average", R"({"k":4,"x":[25,27,26,29,31,30]})"},
      {"how do I run a Box-Pierce test on 0.6, -0.2, 0.9, -0.5, 0.3, -0.8, 0.4, -0.1, 0.7 using 2 "
       "lags?",
       "box_pierce_test", R"({"x":[0.6,-0.2,0.9,-0.5,0.3,-0.8,0.4,-0.1,0.7],"h":2})"},
      // A wish after the one who asks is a request.
      {"trader here. I want the exponential moving average with a span of 5 over closing prices "
       "101.2, 102.5, 101.8, 103.0, 104.1, 103.7, 105.2. thanks!",
       "exponential_moving_average", R"({"k":5,"x":[101.2,102.5,101.8,103.0,104.1,103.7,105.2]})"},
      // Smoothing constants by their initials.
      {"HW additive, m=3, a=.4 b=.2 g=.3, x: 20 14 17 23 16 19 25 18 21", "holt_winters_additive",
       R"({"m":3,"alpha":0.4,"beta":0.2,"gamma":0.3,"x":[20,14,17,23,16,19,25,18,21]})"},
      // "or not" asks; it negates nothing.
      {"is the AR(2) with phi1=0.9, phi2=0.2 stationary or not", "ar2_stationarity",
       R"({"phi1":0.9,"phi2":0.2})"},
      // A choice written as its word.
      {"Run a KPSS test for trend stationarity with 2 lags on 5, 6, 8, 7, 9, 11, 10, 12, 14, 13.",
       "kpss_test", R"({"x":[5,6,8,7,9,11,10,12,14,13],"nlags":2,"regression":"ct"})"},
      // Greek letters, and two coefficients with a blank between them.
      {"PACF of ARMA(2,1) \u03C6 0.5 0.2 \u03B8=-0.5, lags 1 to 4", "arma_theoretical_pacf",
       R"({"phi":[0.5,0.2],"theta":[-0.5],"K":4})"},
      // One coefficient after "=" is a list of one; numbered items make a list.
      {"What is the variance of an ARMA(1,1) with phi = 0.6, theta = 0.2 and noise variance 1.5?",
       "arma_variance", R"({"phi":[0.6],"theta":[0.2],"sigma2":1.5})"},
      {"What AR coefficients do the Yule-Walker equations give for rho1 = 0.6 and rho2 = 0.3?",
       "yule_walker_from_autocorrelations", R"({"rho":[0.6,0.3]})"},
      // The model written with its orders is the capability named after that very model.
      {"ARMA(1,1) acf, phi 0.9 theta -0.5, 5 lags", "arma11_theoretical_acf",
       R"({"phi":0.9,"theta":-0.5,"K":5})"},
      // A sign between two words of the capability joins parts of its name.
      {"trend + seasonal dummies regression, m=4, on 10, 15, 20, 12, 13, 18, 24, 14, 16, 21, 27, "
       "17, forecast 2 ahead",
       "trend_seasonal_regression", R"({"m":4,"x":[10,15,20,12,13,18,24,14,16,21,27,17],"h":2})"},
      // A time step written in seconds is the time step.
      {"we track a cart at dt = 0.25 s, q = 0.8, r = 0.04 - what are the steady state position "
       "and velocity gains?",
       "kalman_steady_state_constant_velocity", R"({"dt":0.25,"q":0.8,"r":0.04})"},
      // Without a request word, words before the capability's own are no part of what is asked.
      {"rts smoother, data 6.6, 7.1, 6.9, 7.5, q 0.05, r 0.4, m0 6.5, p0 1.5",
       "rts_smoother_local_level", R"({"x":[6.6,7.1,6.9,7.5],"q":0.05,"r":0.4,"m0":6.5,"p0":1.5})"},
      // The words place one list, and the other list goes to the other input.
      {"best alpha for SES among 0.15, 0.45, 0.85 on 70, 74, 69, 77, 72", "ses_best_alpha",
       R"({"alphas":[0.15,0.45,0.85],"x":[70,74,69,77,72]})"},
      {"log-linear interpolation at t = 2.5, times 1, 2, 3, 4, values 100, 150, 210, 300",
       "exponential_interpolation", R"({"t":[1,2,3,4],"y":[100,150,210,300],"t0":2.5})"},
      // A word in capitals that is a piece of the capability's own symbol ("DF" of model_df) is
      // one it mentions, in the request's sentence or another.
      {"Box-Pierce test with 4 lags, DF 1, on 0.5, -0.3, 0.2, 0.7, -0.6, 0.1, -0.2, 0.4, -0.5, 0.3",
       "box_pierce_test", R"({"x":[0.5,-0.3,0.2,0.7,-0.6,0.1,-0.2,0.4,-0.5,0.3],"h":4,"model_df":1})"},
      {"Model DF 1. Compute the Ljung-Box statistic with 4 lags of 0.5, -0.3, 0.2, 0.7, -0.6, 0.1, "
       "-0.2, 0.4, -0.5, 0.3.",
       "ljung_box_test", R"({"x":[0.5,-0.3,0.2,0.7,-0.6,0.1,-0.2,0.4,-0.5,0.3],"h":4,"model_df":1})"},
      // The capability's name word, held by two outputs, asks for the main one.
      {"scalar Kalman measurement update: prior mean 25, prior variance 9, measurement 28, "
       "measurement variance 3",
       "kalman_update", R"({"m":25,"p":9,"z":28,"r":3})"},
      // A series written after a symbol that this capability's input does not have ("z", which
      // its meaning writes, or another capability's) keeps its first number.
      {"random-walk Kalman filter: z = 3.3, 3.6, 3.1, 3.9; q = 0.01, r = 0.2, m0 = 3, p0 = 0.5",
       "kalman_filter_local_level", R"({"x":[3.3,3.6,3.1,3.9],"q":0.01,"r":0.2,"m0":3,"p0":0.5})"},
      {"Mann-Kendall test on z = 4.2, 5.6, 3.9, 6.1, 6.8", "mann_kendall_test",
       R"({"x":[4.2,5.6,3.9,6.1,6.8]})"},
      {"3-point simple moving average of y: 4 6 5 8 7", "simple_moving_average",
       R"({"x":[4,6,5,8,7],"k":3})"},
      // Notes that name each value right before it.
      {"holt linear trend, alpha 0.45 beta 0.15, data 8, 9.5, 11, 12.2, 13.9", "holt_linear_trend",
       R"({"alpha":0.45,"beta":0.15,"x":[8,9.5,11,12.2,13.9]})"},
      {"SES alpha 0.2, initial level 10, data 11, 9.5, 12, 10.5", "simple_exponential_smoothing",
       R"({"alpha":0.2,"l0":10,"x":[11,9.5,12,10.5]})"},
      {"damped holt alpha 0.7 beta 0.25 phi 0.95 data 2.4, 2.7, 3.1, 3.3, 3.6", "holt_damped_trend",
       R"({"alpha":0.7,"beta":0.25,"phi":0.95,"x":[2.4,2.7,3.1,3.3,3.6]})"},
      // The asked phrase names the method or nothing at all: the main result is meant.
      {"Apply Holt's linear exponential smoothing with alpha = 0.3 and beta = 0.1 to the data 5, 6, "
       "8, 9, 11.",
       "holt_linear_trend", R"({"alpha":0.3,"beta":0.1,"x":[5,6,8,9,11]})"},
      {"what would the partial autocorrelations of an MA(1) with theta 0.6 look like up to lag 3?",
       "ma1_theoretical_pacf", R"({"theta":0.6,"K":3})"},
      // A variance written right after a value is that value's; a value whose other inputs went
      // to values that fit them better takes the one left.
      {"kalman measurement update: prior 8 var 4, reading 9, noise var 2", "kalman_update",
       R"({"m":8,"p":4,"z":9,"r":2})"},
      {"one Kalman step, prior estimate 5, variance 3, measurement 6, process variance 0.2, "
       "measurement variance 1",
       "kalman_step", R"({"m":5,"p":3,"z":6,"q":0.2,"r":1})"},
      // The season length said by the data's period, and a window written after the method's
      // own name.
      {"additive seasonal indices of the quarterly figures 12, 20, 15, 9, 13, 22, 16, 10",
       "seasonal_indices_additive", R"({"m":4,"x":[12,20,15,9,13,22,16,10]})"},
      {"SMA(3) of 4, 6, 5, 8, 7", "simple_moving_average", R"({"k":3,"x":[4,6,5,8,7]})"},
      // Another form of a name word says it ("differences" of "differencing"), and an ordinal
      // before it is the order.
      {"take the second differences of 2, 5, 9, 14, 20", "differencing",
       R"({"d":2,"x":[2,5,9,14,20]})"},
      {"what are the first differences of 4, 7, 5, 9?", "differencing",
       R"({"d":1,"x":[4,7,5,9]})"},
      // Two inputs whose symbols differ only in case are told apart by case.
      {"seasonal differencing with D=1, s=4 and d=0 on 10, 14, 8, 12, 11, 15, 9, 13",
       "differencing", R"({"D":1,"s":4,"d":0,"x":[10,14,8,12,11,15,9,13]})"},
      // Values written at their points make the two lists, and the point left is the one asked.
      {"A herd had 120 animals in 2001 and 180 in 2011. Assuming exponential growth, estimate it "
       "in 2005.",
       "exponential_interpolation", R"({"t":[2001,2011],"y":[120,180],"t0":2005})"},
      {"what's the value at t = 1.5 if at t = 1 it's 8 and at t = 2 it's 12, by linear "
       "interpolation?",
       "linear_interpolation", R"({"t":[1,2],"y":[8,12],"t0":1.5})"},
      // Models written as equations.
      {"what is the variance of x_t = 2 + 0.5 x_{t-1} + e_t when the noise variance is 3?",
       "ar1_properties", R"({"phi":0.5,"c":2,"sigma2":3})"},
      {"is the process x(t) = e(t) - 0.4 e(t-1) + 0.2 e(t-2) invertible?", "ma2_invertibility",
       R"({"theta1":-0.4,"theta2":0.2})"},
      // Two numbers written together for two numbered inputs of one name.
      {"is an AR(2) with coefficients 0.7 and 0.2 stationary?", "ar2_stationarity",
       R"({"phi1":0.7,"phi2":0.2})"},
      // A count after "first", in a request, is the number of values asked for.
      {"Find the first five psi weights of an ARMA(1,1) with phi = 0.5 and theta = 0.2.",
       "psi_weights", R"({"phi":[0.5],"theta":[0.2],"K":5})"},
      // The residuals of a model written with its orders count its fitted parameters.
      {"Ljung-Box test with 4 lags on the residuals 0.4, -0.3, 0.5, -0.6, 0.2, 0.1, -0.4, 0.3 of "
       "an ARMA(1,1) fit",
       "ljung_box_test", R"({"h":4,"model_df":2,"x":[0.4,-0.3,0.5,-0.6,0.2,0.1,-0.4,0.3]})"},
      // A denied choice: with no other said, the one named "none".
      {"Dickey-Fuller test, no constant, on 0.4, -0.1, 0.3, 0.2, -0.3, 0.1, -0.2, 0.5",
       "dickey_fuller_test", R"({"regression":"n","x":[0.4,-0.1,0.3,0.2,-0.3,0.1,-0.2,0.5]})"},
      {"DF test with a constant and no trend on 0.4, -0.1, 0.3, 0.2, -0.3, 0.1, -0.2, 0.5",
       "dickey_fuller_test", R"({"regression":"c","x":[0.4,-0.1,0.3,0.2,-0.3,0.1,-0.2,0.5]})"},
      // The plain kind of a method is meant when the question says nothing of the other kinds.
      {"where does the mean shift in 10, 11, 10.5, 10.8, 14, 14.6, 13.9, 14.2, 14.4? min segment "
       "length 3",
       "change_point_mean_shift", R"({"x":[10,11,10.5,10.8,14,14.6,13.9,14.2,14.4],"min_size":3})"},
      {"what's the 3-period moving average of 4, 6, 5, 7, 9?", "simple_moving_average",
       R"({"k":3,"x":[4,6,5,7,9]})"},
      // Words right before the next value name it, not the value before them; a value that fits
      // one required input and an optional one takes the required one when the rest are taken.
      {"holt update: level 40 trend 1 new obs 43 alpha .2 beta .1", "holt_update",
       R"({"l":40,"b":1,"y":43,"alpha":0.2,"beta":0.1})"},
      // The sample autocorrelation written as its symbol.
      {"r2 of 5, 7, 6, 8, 7, 9, 8, 10", "sample_autocorrelation", R"({"k":2,"x":[5,7,6,8,7,9,8,10]})"},
      // A word naming the data written after it is no quantity asked; rho(k) gives the lag.
      {"Our weekly signups are 12, 15, 14, 18, 17. Can you run an LWMA with window 3?",
       "linearly_weighted_moving_average", R"({"k":3,"x":[12,15,14,18,17]})"},
      {"AR(1) with phi = 0.5 and sigma2 = 2: variance and rho(3)?", "ar1_properties",
       R"({"phi":0.5,"sigma2":2,"k":3})"},
      // A window written as a span of time; an American spelling of a name word; Q(h) of a
      // portmanteau test.
      {"Just want a 3-week moving average of these: 20, 24, 22, 27, 25", "simple_moving_average",
       R"({"k":3,"x":[20,24,22,27,25]})"},
      {"centered moving average with k = 4 of 10, 12, 14, 11, 13, 15, 12, 14",
       "centred_moving_average", R"({"k":4,"x":[10,12,14,11,13,15,12,14]})"},
      {"LB Q(3) on residuals 0.5 -0.2 0.3 -0.6 0.1 0.4 -0.3 0.2", "ljung_box_test",
       R"({"h":3,"x":[0.5,-0.2,0.3,-0.6,0.1,0.4,-0.3,0.2]})"},
      // Numbered items written without "=", and a pair right after the model with its order.
      {"YW coefs from rho1 .5 rho2 .2", "yule_walker_from_autocorrelations", R"({"rho":[0.5,0.2]})"},
      {"MA(2) 0.4, 0.3 invertible?", "ma2_invertibility", R"({"theta1":0.4,"theta2":0.3})"},
      // A reading the engine refuses (a series read as autocorrelations above 1) is no rival.
      {"Yule-Walker AR(2) fit, data 5 7 6 8 7 9 8 10", "ar_yule_walker",
       R"({"p":2,"x":[5,7,6,8,7,9,8,10]})"},
      // Shorthand of notes.
      {"3-pt SMA: 8 10 9 12 11", "simple_moving_average", R"({"k":3,"x":[8,10,9,12,11]})"},
      {"HW additive, m=2, a=.4 b=.2 g=.3: 10 14 11 15 12 16", "holt_winters_additive",
       R"({"m":2,"alpha":0.4,"beta":0.2,"gamma":0.3,"x":[10,14,11,15,12,16]})"},
      {"var of ARMA(1,1), phi 0.4, theta 0.2, sigma^2 2", "arma_variance",
       R"({"phi":[0.4],"theta":[0.2],"sigma2":2})"},
      {"quad trend, 2 ahead: 3 6 11 18 27", "quadratic_trend_forecast", R"({"h":2,"x":[3,6,11,18,27]})"},
      {"exponential trend forecast for 2, 3.1, 4.4, 6.5, 9.6? three more periods",
       "exponential_trend_forecast", R"({"h":3,"x":[2,3.1,4.4,6.5,9.6]})"},
      {"seas adj (mult), m 2: 10 20 12 24 14 28", "seasonally_adjusted_multiplicative",
       R"({"m":2,"x":[10,20,12,24,14,28]})"},
      // Signs that are notation, not arithmetic on results: a mark glued to a symbol, the next
      // period, a level's interval added to what is asked, the size of the capability's own
      // quantity, a setting joined to a setting.
      {"tabular CUSUM: mu0=20, k=0.5, h=4, x = 20.2, 19.8, 20.5, 21.1, 21.4 -> C+, C-", "tabular_cusum",
       R"({"x":[20.2,19.8,20.5,21.1,21.4],"mu0":20,"k":0.5,"h":4})"},
      {"SES, α=0.3, l0=50 | 52, 49, 51, 53 → F(n+1)", "simple_exponential_smoothing",
       R"({"x":[52,49,51,53],"alpha":0.3,"l0":50})"},
      {"Bartlett SE of r_2 + 95% band, x = 3, 5, 2, 6, 4, 7, 5, 8, 4, 6", "bartlett_standard_error",
       R"({"x":[3,5,2,6,4,7,5,8,4,6],"k":2})"},
      {"best CCF lag, |k| <= 2; x 2 4 3 5 4 6; y 1 1 3 2 4 3", "cross_correlation_best_lag",
       R"({"x":[2,4,3,5,4,6],"y":[1,1,3,2,4,3],"K":2})"},
      {"ADF with 1 lag and a constant plus trend on 5, 7, 6, 9, 10, 11, 9, 13, 12, 16, 14, 15",
       "augmented_dickey_fuller_test", R"({"x":[5,7,6,9,10,11,9,13,12,16,14,15],"p":1,"regression":"ct"})"},
      // Initials of the capability's own words: of its name, its key, an output's meaning, and
      // another name's abbreviation of its words.
      {"steady-state CV KF gains: dt=0.5, q=0.2, r=1", "kalman_steady_state_constant_velocity",
       R"({"dt":0.5,"q":0.2,"r":1})"},
      {"ES update: old fcst 60, actual 66, alpha 0.25", "exponential_smoothing_update",
       R"({"F":60,"A":66,"alpha":0.25})"},
      {"AR(1): x_n=20, phi=.5, mu=15, h=2, sigma2=2 -> point + 95% PI", "ar1_forecast",
       R"({"x":20,"phi":0.5,"mu":15,"h":2,"sigma2":2})"},
      {"augmented DF regression ct with 2 lags: 61, 64, 62, 67, 66, 70, 68, 74, 71, 76, 75, 79, 77, 83",
       "augmented_dickey_fuller_test",
       R"({"x":[61,64,62,67,66,70,68,74,71,76,75,79,77,83],"p":2,"regression":"ct"})"},
      // A count before the head word, a verb that asks, an extreme the capability finds.
      {"single kalman step, previous estimate 1.0, previous variance 0.5, new measurement 1.4, "
       "process variance 0.1, measurement variance 0.3",
       "kalman_step", R"({"m":1.0,"p":0.5,"z":1.4,"q":0.1,"r":0.3})"},
      {"My homework asks for the MAPE of the forecasts 20, 22, 25 for the actual values 21, 23, 24.",
       "mean_absolute_percentage_error", R"({"y":[21,23,24],"f":[20,22,25]})"},
      {"find the two best change points in the mean for 1, 2, 1, 7, 8, 7, 3, 4, 3", "two_change_points",
       R"({"x":[1,2,1,7,8,7,3,4,3]})"},
      // A word that labels a value read, a test's hypothesis, when the data were taken, time to
      // come of a forecast, a word naming the series after it: none asks for another quantity.
      {"Find the linearly weighted moving average of order 3 for the data 5, 7, 6, 9, 8.",
       "linearly_weighted_moving_average", R"({"x":[5,7,6,9,8],"k":3})"},
      {"KPSS(nlags=1), H0: level-stationary; x = 2.3, 2.1, 2.6, 2.4, 2.2, 2.7, 2.5, 2.0, 2.6, 2.3",
       "kpss_test", R"({"x":[2.3,2.1,2.6,2.4,2.2,2.7,2.5,2.0,2.6,2.3],"nlags":1,"regression":"c"})"},
      {"My manager wants the MAPE of last quarter's forecasts. We sold 300, 320 and 310 units and had "
       "forecast 290, 330 and 300.",
       "mean_absolute_percentage_error", R"({"y":[300,320,310],"f":[290,330,300]})"},
      {"linear trend forcast next period for 10, 12, 15, 17, 20", "linear_trend_forecast",
       R"({"x":[10,12,15,17,20]})"},
      {"I have to apply the Mann-Kendall test to the annual rainfall totals 812, 790, 845, 860, 835, "
       "880. is there a trend?",
       "mann_kendall_test", R"({"x":[812,790,845,860,835,880]})"},
      // ... but a series is no value a word labels, nor is a model's order.
      {"AR fcst: series 1.2 0.8 1.5 2.0, phi [0.6], 2 steps", "ar_forecast",
       R"({"x":[1.2,0.8,1.5,2.0],"phi":[0.6],"h":2})"},
      {"psi weights ARMA(1,1), phi 0.7, theta 0.2", "psi_weights", R"({"phi":[0.7],"theta":[0.2]})"},
      // A symbol of the capability's own with an index, or one its meanings write indexed.
      {"YW from ACF: rho1 = 0.4, rho2 = 0.2 -> phi1, phi2?", "yule_walker_from_autocorrelations",
       R"({"rho":[0.4,0.2]})"},
      {"Bartlett SE of r at lag 2: 3, 5, 2, 6, 4, 7, 5, 8, 4, 6", "bartlett_standard_error",
       R"({"x":[3,5,2,6,4,7,5,8,4,6],"k":2})"},
      {"YW AR(2) | x = 1.3, 0.9, 1.8, 2.1, 1.5, 1.2, 1.9, 2.4, 2.0, 1.6 → φ̂, σ̂²", "ar_yule_walker",
       R"({"x":[1.3,0.9,1.8,2.1,1.5,1.2,1.9,2.4,2.0,1.6],"p":2})"},
      // The model whose residuals a test takes.
      {"After fitting an AR(1) to my data, the residuals are 0.3, -0.2, 0.4, -0.5, 0.1, 0.2, -0.3, "
       "0.4, -0.1, 0.2. Could you do a Box-Pierce test up to lag 4?",
       "box_pierce_test", R"({"x":[0.3,-0.2,0.4,-0.5,0.1,0.2,-0.3,0.4,-0.1,0.2],"h":4,"model_df":1})"},
      // The plain kind of the method named after it, how much of it is run, what was done to the
      // head word, how far ahead, a word of a result where no result is named.
      {"Could you run the simple Dickey-Fuller test with a constant and a trend on 1.12, 1.15, 1.13, "
       "1.18, 1.21, 1.19, 1.24, 1.22, 1.27, 1.30, 1.28, 1.33?",
       "dickey_fuller_test", R"({"x":[1.12,1.15,1.13,1.18,1.21,1.19,1.24,1.22,1.27,1.30,1.28,1.33],"regression":"ct"})"},
      {"After fitting a simple model to my errors, the residuals are 3, -2, 4, -1, -3, 2, 5, -4, 1, "
       "-2. Run Ljung-Box with 4 lags please.",
       "ljung_box_test", R"({"x":[3,-2,4,-1,-3,2,5,-4,1,-2],"h":4})"},
      {"Carry out one full Kalman filter step: previous estimate 5, previous variance 2, process "
       "variance 0.5, new measurement 6.2, measurement variance 1.",
       "kalman_step", R"({"m":5,"p":2,"z":6.2,"q":0.5,"r":1})"},
      {"Estimate an AR(2) model for 2.1, 1.4, 2.8, 3.0, 1.9, 2.5, 3.3, 2.2, 1.7, 2.9 using the "
       "Yule-Walker equations, and state the estimated innovation variance.",
       "ar_yule_walker", R"({"x":[2.1,1.4,2.8,3.0,1.9,2.5,3.3,2.2,1.7,2.9],"p":2})"},
      {"Holt linear trend smoothing with alpha = 0.3 and beta = 0.2 on 12, 14, 15, 17, 20, 21, 23: "
       "what's the one-step forecast?",
       "holt_linear_trend", R"({"x":[12,14,15,17,20,21,23],"alpha":0.3,"beta":0.2})"},
      {"Kalman filter for a local level model: measurements 5.2, 4.8, 5.5, 5.1, process variance 0.2, "
       "measurement variance 1, prior mean 5 with prior variance 2. What log-likelihood comes out?",
       "kalman_filter_local_level", R"({"x":[5.2,4.8,5.5,5.1],"q":0.2,"r":1,"m0":5,"p0":2})"},
      // A unit of steps or time after the value it labels, a word for what was done to the head
      // word, the long run of a steady state; not what a count counts ("5 psi weights").
      {"what's the 5 period moving average of 12, 15, 11, 18, 16, 14, 19?", "simple_moving_average",
       R"({"x":[12,15,11,18,16,14,19],"k":5})"},
      {"One Kalman filter step: previous estimate 10 with variance 2, process variance 0.5, "
       "measurement variance 1, new measurement 12. Compute the updated estimate.",
       "kalman_step", R"({"m":10,"p":2,"z":12,"q":0.5,"r":1})"},
      {"Process variance 0.04, sensor noise variance 0.25 for a random walk: what Kalman gain does "
       "the filter settle to in the long run?",
       "kalman_steady_state_gain", R"({"q":0.04,"r":0.25})"},
      {"the first 5 psi weights of ARMA(1,1) with phi = 0.5 and theta = 0.4", "psi_weights",
       R"({"phi":[0.5],"theta":[0.4],"K":5})"},
      // The words of the method a capability works on qualify its result; "the sum of squared
      // one-step errors" is the best constant's SSE.
      {"Among the smoothing constants 0.3, 0.5 and 0.7, which gives the smallest sum of squared "
       "one-step errors for simple exponential smoothing of 20, 22, 21, 24, 23, 26?",
       "ses_best_alpha", R"({"x":[20,22,21,24,23,26],"alphas":[0.3,0.5,0.7]})"},
      // The model's formula, an ordinal of time before the head word, the kind of thing a method
      // is after its name, a verb of checking written with "-".
      {"exp trend a*e^(bt) on 2.0, 2.4, 2.9, 3.5, 4.2, h=2", "exponential_trend_forecast",
       R"({"x":[2.0,2.4,2.9,3.5,4.2],"h":2})"},
      {"Kalman filter on readings 5.3, 4.9, 5.6, 5.2 for a random walk with process variance 0.05, "
       "measurement variance 0.4, starting at 5 with variance 2. What's the last filtered estimate?",
       "kalman_filter_local_level", R"({"x":[5.3,4.9,5.6,5.2],"q":0.05,"r":0.4,"m0":5,"p0":2})"},
      {"counts were 100 at hour 0 and 400 at hour 4 - can you fill in hour 2 on a log-linear curve?",
       "exponential_interpolation", R"({"t":[0,4],"y":[100,400],"t0":2})"},
      {"Our vendor reports sMAPE and I want to double-check it. Actuals were 80, 95 and 110 and their "
       "forecasts 85, 90 and 100. What do you get?",
       "symmetric_mape", R"({"y":[80,95,110],"f":[85,90,100]})"},
      // The shape of a setting said after it; a qualifier that names the series after it.
      {"adf with linear trend, lag 1: 3.4, 3.9, 3.1, 3.6, 4.2, 3.8, 3.3, 3.7, 4.0, 3.5, 3.2, 3.9",
       "augmented_dickey_fuller_test",
       R"({"x":[3.4,3.9,3.1,3.6,4.2,3.8,3.3,3.7,4.0,3.5,3.2,3.9],"p":1,"regression":"ct"})"},
      {"Using a multiplicative decomposition with period 4, find the seasonal indices of the "
       "quarterly revenue 120, 95, 110, 150, 128, 101, 117, 162.",
       "seasonal_indices_multiplicative", R"({"x":[120,95,110,150,128,101,117,162],"m":4})"},
      // A sign between the capability's words and symbols joins them; a verb of fitting before
      // its object says what was done.
      {"CLS AR(2) w/ const on [1.1, 1.5, 1.2, 1.9, 2.1, 1.8, 2.4, 2.6, 2.3, 2.9] — coefs + sigma2",
       "ar_least_squares", R"({"x":[1.1,1.5,1.2,1.9,2.1,1.8,2.4,2.6,2.3,2.9],"p":2})"},
      {"so my colleague fit an AR(2) to our volumes and got coefficients 0.4 and 0.3, is that thing "
       "actually stationary?",
       "ar2_stationarity", R"({"phi1":0.4,"phi2":0.3})"},
      // A piece of the key qualifies the asked word.
      {"pacf of ma1 theta=0.5 lags 1 to 4", "ma1_theoretical_pacf", R"({"theta":0.5,"K":4})"},
      // Without a request word, an opening sentence that states values gives the data.
      {"The first two autocorrelations of a stationary process are 0.5 and 0.2. Solve the "
       "Yule-Walker equations for the AR(2) coefficients.",
       "yule_walker_from_autocorrelations", R"({"rho":[0.5,0.2]})"},
      {"Population counts were 100 in year 2000 and 160 in year 2010. Assuming exponential growth, "
       "interpolate the population in 2004.",
       "exponential_interpolation", R"({"t":[2000,2010],"y":[100,160],"t0":2004})"},
      // Without a request word the last sentence may set the task.
      {"An AR(1) process has mean 20 and coefficient 0.5. The last value is 24. Forecast it two "
       "periods ahead.",
       "ar1_forecast", R"({"mu":20,"phi":0.5,"x":24,"h":2})"},
      // A model written with numbers for the letter orders of a capability's name.
      {"ARIMA(1,1,0) forecast, phi = 0.5, series 10 12 13 15 16, h = 2", "arima_p10_forecast",
       R"({"phi":[0.5],"x":[10,12,13,15,16],"h":2})"},
      // The main result stands in where the question names the capability and asks for nothing
      // it does not give: a symbol of the asker's own after an arrow, a head word that is denied
      // or that names what the capability computes from, a task set without a request word.
      {"Holt linear, α=0.5, β=0.2 | 10, 12, 15, 16, 19, 21 → ŷ(h=2)", "holt_linear_trend",
       R"({"x":[10,12,15,16,19,21],"alpha":0.5,"beta":0.2,"h":2})"},
      {"holt winters but multiplicative seasonality not additive, season of 2, alpha .4 beta .2 "
       "gamma .3, data 10 20 12 24 14 28",
       "holt_winters_multiplicative", R"({"x":[10,20,12,24,14,28],"m":2,"alpha":0.4,"beta":0.2,"gamma":0.3})"},
      {"trying to model quarterly sales 10 14 12 16 11 15 13 17 with a straight trend plus quarter "
       "dummies. can you give me the fit and the next 2 quarters?",
       "trend_seasonal_regression", R"({"x":[10,14,12,16,11,15,13,17],"m":4,"h":2})"},
      {"Use the cumulative sum of deviations from the mean to locate the change point in 5, 6, 5, "
       "4, 9, 10, 9, 11.",
       "cusum_change_point", R"({"x":[5,6,5,4,9,10,9,11]})"},
      // ... and where it names it by an abbreviation another name spells out ("KF"), by a keyword
      // of several words, or by its name's words around a bracketed aside ("autocovariance
      // (ACVF) at lag k"), as "it" does after the sentence that names it.
      {"KF update: m=3, p=2, z=4, r=1", "kalman_update", R"({"m":3,"p":2,"z":4,"r":1})"},
      {"how do I do double exponential smoothing on 3, 5, 6, 8, 9 with alpha 0.5 and beta 0.3 and "
       "forecast 2 ahead?",
       "holt_linear_trend", R"({"x":[3,5,6,8,9],"alpha":0.5,"beta":0.3,"h":2})"},
      {"Is the population variance the same as the autocovariance at lag 0? Can you compute it for "
       "3, 6, 4, 8, 5?",
       "sample_autocovariance", R"({"x":[3,6,4,8,5],"k":0})"},
      // What someone asks for, or wants where the asker asks nothing in words of their own, is the
      // request; a request word after "no" asks for nothing; one that ends its sentence asks
      // about the phrase opening its clause.
      {"My worksheet asks for the KPSS statistic of 3, 5, 4, 6, 8, 7, 9, 11, 10, 12 with 2 lags.",
       "kpss_test", R"({"x":[3,5,4,6,8,7,9,11,10,12],"nlags":2})"},
      {"I'm asked for the theoretical autocorrelations of an ARMA(1,1) with phi 0.6 and theta 0.2, "
       "up to 3 lags.",
       "arma11_theoretical_acf", R"({"phi":0.6,"theta":0.2,"K":3})"},
      {"my manager gave me these counts: 12, 15, 11, 14, 16, 13, 17, 15, 18 and wants an AR(2) "
       "estimated with Yule-Walker. can you do that?",
       "ar_yule_walker", R"({"x":[12,15,11,14,16,13,17,15,18],"p":2})"},
      {"kalman measurement update only, no predict step: prior mean 5, prior var 2, reading 6, "
       "sensor variance 1",
       "kalman_update", R"({"m":5,"p":2,"z":6,"r":1})"},
      {"for my daily visits 120, 130, 125, 140, 150, a 3-day moving average would be what?",
       "simple_moving_average", R"({"x":[120,130,125,140,150],"k":3})"},
      // An earlier sentence that asks ("partial") is checked for words the MA(q) ACF lacks; the
      // MA(1) PACF gives its main result for the lags the last sentence asks for.
      {"What is the partial autocorrelation of an MA(1) with theta = 0.6? We need the first 4 lags.",
       "ma1_theoretical_pacf", R"({"theta":0.6,"K":4})"},
      // A head word that is a piece of the key names the capability; "best" says the strongest
      // one; an abbreviation names it also in its plural ("CPs").
      {"regression with a trend and seasonal dummies, m=2, series 5 9 6 10 7 11 8 12",
       "trend_seasonal_regression", R"({"x":[5,9,6,10,7,11,8,12],"m":2})"},
      {"best-lag CCF within ±2: x=[1, 3, 2, 5, 4, 6, 5, 8], y=[2, 1, 3, 2, 5, 4, 6, 5]",
       "cross_correlation_best_lag", R"({"x":[1,3,2,5,4,6,5,8],"y":[2,1,3,2,5,4,6,5],"K":2})"},
      {"two CPs in mean: 1 1 2 1 6 6 5 6 2 2 1 2", "two_change_points",
       R"({"x":[1,1,2,1,6,6,5,6,2,2,1,2]})"},
      // ... so do a name's word before two alternatives joined by "or" with the second ("seasonal
      // factors" of "Seasonal indices or factors"), a keyword of one word that at most two
      // capabilities use ("parabola") and an abbreviation in capitals that is a piece of the key
      // ("SES" of ses_best_alpha). What the asker means ("I mean ...") is asked.
      {"seasonal factors multiplicative, period 2, data 10, 20, 12, 24, 14, 28",
       "seasonal_indices_multiplicative", R"({"x":[10,20,12,24,14,28],"m":2})"},
      {"Can you fit a parabola to 3, 6, 11, 18, 27 and tell me what to expect in 2 steps?",
       "quadratic_trend_forecast", R"({"x":[3,6,11,18,27],"h":2})"},
      {"which of alpha = 0.2, 0.4, 0.6 gives the best SES fit for 50, 48, 53, 51, 55, 52?",
       "ses_best_alpha", R"({"x":[50,48,53,51,55,52],"alphas":[0.2,0.4,0.6]})"},
      {"Working on an ARMA(1,1) with AR term 0.5, MA term 0.3 and noise variance 2. How uncertain "
       "is the forecast 3 steps ahead? I mean its error variance.",
       "forecast_error_variance", R"({"phi":[0.5],"theta":[0.3],"sigma2":2,"h":3})"},
      // "how far off" asks for the mean absolute error.
      {"I run a stall and predicted sales of 20, 25, 30, 35 and actually sold 22, 24, 33, 31. On "
       "average how far off was I?",
       "mean_absolute_error", R"({"y":[22,24,33,31],"f":[20,25,30,35]})"},
      // "the average change" is another name of the drift method.
      {"Visitors to the museum by year were 820, 865, 890, 940 and 970. If I just extend the "
       "average change from first to last year, what do I get 2 years out?",
       "drift_forecast", R"({"x":[820,865,890,940,970],"h":2})"},
      // After "not sure" a request word voices a doubt; the request before it stays.
      {"We use Holt-Winters with multiplicative seasonality: season length 2, alpha 0.4, beta 0.2, "
       "gamma 0.3, data 10, 20, 12, 24, 14, 28. What's the forecast and the final level and trend? "
       "I'm not sure how the seasonal factors start.",
       "holt_winters_multiplicative", R"({"x":[10,20,12,24,14,28],"m":2,"alpha":0.4,"beta":0.2,"gamma":0.3})"},
      // The verb after "let's" is the task asked for.
      {"I read that more lags are safer, so let's do the augmented Dickey-Fuller with 2 lagged "
       "differences on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12, 13, 12.",
       "augmented_dickey_fuller_test", R"({"x":[3,5,4,6,8,7,9,11,10,12,13,12],"p":2})"},
      // An opening phrase that a value follows after "is" states a given; a request word joined
      // to one more word that ends its clause names a step ("(predict and update)"); "too" after
      // the head, and "relative to" ending it, change nothing of what is asked.
      {"The previous estimate is 30 with variance 5. A new measurement of 33 arrives. With process "
       "variance 1 and measurement variance 2, perform one Kalman filter step (predict and update).",
       "kalman_step", R"({"m":30,"p":5,"z":33,"q":1,"r":2})"},
      {"The previous estimate of a temperature is 18.0 with variance 1.0. The process variance is "
       "0.1 and a new reading of 19.5 arrives from a sensor with variance 0.5. Perform one Kalman "
       "filter step.",
       "kalman_step", R"({"m":18,"p":1,"z":19.5,"q":0.1,"r":0.5})"},
      {"After filtering I'd like the backwards smoothed estimates too. Readings 10, 12, 9, 13, 11; "
       "q = 0.5, r = 2, start 10 with variance 5.",
       "rts_smoother_local_level", R"({"x":[10,12,9,13,11],"q":0.5,"r":2,"m0":10,"p0":5})"},
      {"A model was trained on 10, 12, 11, 15, 14, 16. Over the test period the actual values were "
       "17, 18, 16 and the forecasts 16, 17, 18. Compute the MASE relative to the one-step naive "
       "forecast (sp = 1).",
       "mean_absolute_scaled_error", R"({"y_train":[10,12,11,15,14,16],"y":[17,18,16],"f":[16,17,18],"sp":1})"},
      // A spaced dash, a colon or a comma after the values hands over to what is asked, as an
      // arrow does; an output's symbol written short there says all of it.
      {"prev fcst 100, actual 110, alpha .2 - new forecast?", "exponential_smoothing_update",
       R"({"F":100,"A":110,"alpha":0.2})"},
      {"old forecast 50, actual 54, alpha .3, new forecast?", "exponential_smoothing_update",
       R"({"F":50,"A":54,"alpha":0.3})"},
      {"steady-state KF, CV model | dt=0.5, q=1, r=0.5 → K_pos, K_vel",
       "kalman_steady_state_constant_velocity", R"({"dt":0.5,"q":1,"r":0.5})"},
      // An ordinal in the qualifiers says which or how many.
      {"I need the theoretical autocorrelations for the first 3 lags of an ARMA(1,1) with phi 0.6 "
       "and theta 0.2",
       "arma11_theoretical_acf", R"({"phi":0.6,"theta":0.2,"K":3})"},
      // A denial of another result than the one asked changes nothing computed; a word of how
      // often the data come asks for nothing; the first two words of another name name it.
      {"Fit an exponential trend to 150, 190, 245, 310, 400, 515 and give me the growth rate; I don't "
       "need a forecast.",
       "exponential_trend_forecast", R"({"x":[150,190,245,310,400,515]})"},
      {"Exponential trend of 80, 96, 118, 140, 171: what is the yearly growth rate?", "exponential_trend_forecast",
       R"({"x":[80,96,118,140,171]})"},
      {"Exponential trend of 80, 96, 118, 140, 171: what is the growth rate?", "exponential_trend_forecast",
       R"({"x":[80,96,118,140,171]})"},
      // A capitalised word of the capability's own name before "method" is its name.
      {"the Holt method with alpha 0.5 and beta 0.3 on 10, 12, 15, 16, 19", "holt_linear_trend",
       R"({"x":[10,12,15,16,19],"alpha":0.5,"beta":0.3})"},
      // The robust trend is robust.
      {"Theil-Sen slope, robust to outliers, of 3.1, 3.4, 9.9, 3.9, 4.2, 4.4", "sens_slope",
       R"({"x":[3.1,3.4,9.9,3.9,4.2,4.4]})"},
      // A word the question names a symbol by labels the list after it.
      {"Sales (y) and ad spend (x). sales: 20, 24, 23, 29, 31, 30. spend: 5, 6, 8, 7, 9, 10. "
       "cross-correlation at lag 1?",
       "cross_correlation_at_lag", R"({"x":[5,6,8,7,9,10],"y":[20,24,23,29,31,30],"k":1})"},
      // A word of time to come before the count of periods ("carried forward three months").
      {"drift forecast of 10, 12, 13, 15, 18, carried forward three months", "drift_forecast",
       R"({"x":[10,12,13,15,18],"h":3})"},
      {"lag of the largest cross-correlation within +-2 of x = 4, 2, 5, 7, 3, 6, 8, 5 and y = 3, 5, 2, 4, 7, "
       "3, 6, 8",
       "cross_correlation_best_lag", R"({"x":[4,2,5,7,3,6,8,5],"y":[3,5,2,4,7,3,6,8],"K":2})"},
      // The partial autocorrelations written with the index twice, as a range.
      {"MA(1) theta=0.7 -> theoretical PACF phi_11..phi_33", "ma1_theoretical_pacf", R"({"theta":0.7,"K":3})"},
      // A count of any things from now, out or ahead counts steps ahead.
      {"Closing prices 20, 21, 23, 22, 24, 26. As a random walk with drift, where are they four sessions "
       "from now?",
       "drift_forecast", R"({"x":[20,21,23,22,24,26],"h":4})"},
      {"AR(1) with phi 0.5 around a mean of 50; the last reading was 53. What about 2 readings out?",
       "ar1_forecast", R"({"x":53,"phi":0.5,"mu":50,"h":2})"},
      // A count in words after "first" is read as in figures, unless values it counts follow.
      {"first five autocorrelations of an MA(2) with theta 0.4 and 0.2", "ma_theoretical_acf",
       R"({"theta":[0.4,0.2],"K":5})"},
      {"the first two autocorrelations of a process are 0.6 and 0.2; Yule-Walker AR(2) coefficients?",
       "yule_walker_from_autocorrelations", R"({"rho":[0.6,0.2]})"},
      // A search for the largest is the strongest lag's, within a bound written with a sign.
      {"argmax |ccf| for |k| <= 2, x = 3, 5, 4, 7, 6, 8 and y = 2, 4, 3, 6, 7, 5", "cross_correlation_best_lag",
       R"({"x":[3,5,4,7,6,8],"y":[2,4,3,6,7,5],"K":2})"},
      // The residuals of a model that was estimated take its coefficients off the degrees of freedom.
      {"My ARIMA(1,0,1) has been estimated; run Ljung-Box with 5 lags on its residuals 0.4, -0.3, 0.6, "
       "-0.5, 0.2, 0.1, -0.4, 0.3, -0.2, 0.5, -0.1, 0.2",
       "ljung_box_test", R"({"x":[0.4,-0.3,0.6,-0.5,0.2,0.1,-0.4,0.3,-0.2,0.5,-0.1,0.2],"h":5,"model_df":2})"},
      // Counts of differences of each kind are the orders; the seasonal words alone count one;
      // the words of the seasonal order shared with the regular one read are no mention of it.
      {"seasonal diff lag 4 then 1 regular diff: 10 14 8 12 11 15 9 13 12 16", "differencing",
       R"({"x":[10,14,8,12,11,15,9,13,12,16],"s":4,"D":1,"d":1})"},
      {"Take a seasonal difference at lag 4 followed by two ordinary differences of 31, 18, 15, 29, "
       "32, 19, 16, 30, 34, 33",
       "differencing", R"({"x":[31,18,15,29,32,19,16,30,34,33],"s":4,"D":1,"d":2})"},
      {"seasonal difference at lag 4, no regular differencing: 12, 15, 9, 20, 14, 17, 10, 23",
       "differencing", R"({"x":[12,15,9,20,14,17,10,23],"s":4,"D":1,"d":0})"},
      {"Take second differences (d = 2) of the series 3, 7, 13, 21, 31, 43.", "differencing",
       R"({"x":[3,7,13,21,31,43],"d":2})"},
      {"second order differencing of 1 4 9 16 25 36", "differencing", R"({"x":[1,4,9,16,25,36],"d":2})"},
      // The linear weights of a weighted average written out are its rule, and their count its
      // window.
      {"Calculate the 3-period linearly weighted moving average (weights 1, 2, 3) of 40, 44, 43, 48, 50.",
       "linearly_weighted_moving_average", R"({"x":[40,44,43,48,50],"k":3})"},
      {"compute the weighted moving average with weights 1, 2, 3, 4 (newest gets 4) over the data 30, "
       "28, 33, 35, 31, 36",
       "linearly_weighted_moving_average", R"({"x":[30,28,33,35,31,36],"k":4})"},
      {"linearly weighted moving average, weights (3, 2, 1), of 40, 44, 43, 48, 50",
       "linearly_weighted_moving_average", R"({"x":[40,44,43,48,50],"k":3})"},
      // "at least n" of each part is a minimum, in figures or in words.
      {"Find the optimal two change points in the mean of 3, 3, 4, 9, 9, 10, 9, 4, 3, 3, with at least "
       "three points in each segment.",
       "two_change_points", R"({"x":[3,3,4,9,9,10,9,4,3,3],"min_size":3})"},
      {"where are the two change points in 30, 31, 29, 45, 44, 46, 38, 37 if each segment needs at "
       "least 2 values?",
       "two_change_points", R"({"x":[30,31,29,45,44,46,38,37],"min_size":2})"},
      // Ranges written "1..4", a lag or lag count written as an indexed symbol ("c_2", "r_3:",
      // "r_1..r_4", "rho_3", "phi_33").
      {"PACF of ARMA(1,1) φ=0.8 θ=-0.5, lags 1..4", "arma_theoretical_pacf",
       R"({"phi":[0.8],"theta":[-0.5],"K":4})"},
      {"MA(1), θ=0.6 → theoretical PACF φ_kk, k=1..5", "ma1_theoretical_pacf", R"({"theta":0.6,"K":5})"},
      {"ACVF c_2, x=[1.5, 2.5, 2.0, 3.0, 2.5, 3.5]", "sample_autocovariance",
       R"({"x":[1.5,2.5,2.0,3.0,2.5,3.5],"k":2})"},
      {"Bartlett SE of r_3: 4, 7, 5, 8, 6, 9, 7, 5, 8, 6", "bartlett_standard_error",
       R"({"x":[4,7,5,8,6,9,7,5,8,6],"k":3})"},
      {"ACF r_1..r_4, x = 8, 6, 9, 7, 10, 8, 11, 9, 12, 10", "sample_autocorrelation",
       R"({"x":[8,6,9,7,10,8,11,9,12,10],"k":4})"},
      {"AR(1): x_t = 1 - 0.5 x_{t-1} + e_t, sigma^2 = 2 -> mean, var, rho_3, gamma_3", "ar1_properties",
       R"({"phi":-0.5,"sigma2":2,"k":3,"c":1})"},
      {"PACF phi_33: 10 12 11 13 15 14 16 15 17 18", "sample_partial_autocorrelation",
       R"({"x":[10,12,11,13,15,14,16,15,17,18],"k":3})"},
      // Numbered items with "_" before the index or the index in brackets, or by the initial of
      // the list's symbol.
      {"AR coefficients from rho_1 = 0.5, rho_2 = 0.4 (Yule-Walker, not PACF)",
       "yule_walker_from_autocorrelations", R"({"rho":[0.5,0.4]})"},
      {"YW from ACF r1=0.5, r2=0.2 -> AR(2) coefs", "yule_walker_from_autocorrelations",
       R"({"rho":[0.5,0.2]})"},
      {"partial autocorrelations from rho(1)=0.5 and rho(2)=0.1", "partial_autocorrelations_from_autocorrelations",
       R"({"rho":[0.5,0.1]})"},
      // "s2" and "sig2" are sigma2; a value right after a model written with its order is its
      // coefficient; "[0]" writes the no terms of an order 0.
      {"forecast error variance ARMA(1,1) phi=.5 theta=.3 sig2=2 h=5", "forecast_error_variance",
       R"({"phi":[0.5],"theta":[0.3],"sigma2":2,"h":5})"},
      {"h=4 fcst err var, AR(1) 0.5, theta 0, s2 1", "forecast_error_variance",
       R"({"phi":[0.5],"theta":[0],"sigma2":1,"h":4})"},
      {"var ARMA(2,0): phi=[0.3,0.4], theta=[0], s2=1.5", "arma_variance",
       R"({"phi":[0.3,0.4],"theta":[0],"sigma2":1.5})"},
      // A count of periods after the data ("from now", "out", "after the end of the series") is
      // the horizon, in figures, in words and with a slip in "ahead"; so is "two-step-ahead".
      {"Fit a linear trend to 6, 8, 9, 11, 12, 15. What does it predict 2 periods from now?",
       "linear_trend_forecast", R"({"x":[6,8,9,11,12,15],"h":2})"},
      {"Fit a quadratic trend to 120, 128, 141, 160, 184, 213, 249 and project it 4 weeks out",
       "quadratic_trend_forecast", R"({"x":[120,128,141,160,184,213,249],"h":4})"},
      {"Using the drift method, forecast the value three periods after the end of the series 45, 48, "
       "47, 52, 55, 54.",
       "drift_forecast", R"({"x":[45,48,47,52,55,54],"h":3})"},
      {"fit an exponentail trend to 3.0, 3.6, 4.4, 5.3, 6.4 and forcast two periods ahaed",
       "exponential_trend_forecast", R"({"x":[3,3.6,4.4,5.3,6.4],"h":2})"},
      {"What's the two-step-ahead forecast of the AR(1) with mean 10, phi -0.5 and last value 8?",
       "ar1_forecast", R"({"x":8,"phi":-0.5,"mu":10,"h":2})"},
      // A number the user believes or asks to have checked, with no input left for it, is a
      // result guessed; a pair of coefficients right after the model's order may be joined by "/".
      {"For the AR(1) x_t = 2 + 0.5 x_{t-1} + e_t with noise variance 4, what are the mean and the "
       "variance? I think the mean is 4 but I'm not sure.",
       "ar1_properties", R"({"phi":0.5,"sigma2":4,"c":2})"},
      {"what is the autocovariance at lag 1 for 2, 4, 6, 5, 3? do we divide by n or n-1?",
       "sample_autocovariance", R"({"x":[2,4,6,5,3],"k":1})"},
      {"EMA with a span of 4 for 60, 62, 61, 65, 64, 66 - is alpha 2/(k+1)?", "exponential_moving_average",
       R"({"x":[60,62,61,65,64,66],"k":4})"},
      {"For an MA(3) with coefficients 0.4, 0.2 and 0.1, what are the theoretical autocorrelations up "
       "to lag 5? I expect lags 4 and 5 to be zero, right?",
       "ma_theoretical_acf", R"({"theta":[0.4,0.2,0.1],"K":5})"},
      {"theoretical ACF, AR(2), 0.3 / 0.4, K=8", "ar2_theoretical_acf", R"({"phi1":0.3,"phi2":0.4,"K":8})"},
      {"Find the sample autocorrelation at lag 2 of 2, 4, 3, 5, 6, 4, 7, 5. Is r_2 supposed to be "
       "smaller than r_1?",
       "sample_autocorrelation", R"({"x":[2,4,3,5,6,4,7,5],"k":2})"},
      {"Holt's linear trend on 40, 46, 55, 61, 70, 74, 83: I'd guess alpha 0.6 and beta 0.2 will do.",
       "holt_linear_trend", R"({"x":[40,46,55,61,70,74,83],"alpha":0.6,"beta":0.2})"},
      // A lag written as a bound, in a question whether the result does something, is no count
      // of lags.
      {"I need the theoretical ACF for an MA(3) model with coefficients 0.4, -0.2 and 0.1. Does it "
       "cut off after lag 3?",
       "ma_theoretical_acf", R"({"theta":[0.4,-0.2,0.1]})"},
      // "Could you ..." asks for the computation: its numbers are no guess, and the test without
      // lags is no rival.
      {"Could you do an augmented Dickey-Fuller test with 1 lagged difference on -1.2, 0.8, 0.3, "
       "-0.9, 1.4, 0.2, -0.5, 1.1, -0.3, 0.6, -1.0, 0.9, 0.1?",
       "augmented_dickey_fuller_test", R"({"x":[-1.2,0.8,0.3,-0.9,1.4,0.2,-0.5,1.1,-0.3,0.6,-1.0,0.9,0.1],"p":1})"},
      // Lags counted one by one before as many values only say which lag each value is.
      {"The autocorrelations at lags 1 and 2 are 0.5 and 0.1. Use Durbin-Levinson to get the partial "
       "autocorrelations, please.",
       "partial_autocorrelations_from_autocorrelations", R"({"rho":[0.5,0.1]})"},
      {"what's the PACF if the autocorrelations at lags 1, 2, 3 are 0.8, 0.6, 0.45?",
       "partial_autocorrelations_from_autocorrelations", R"({"rho":[0.8,0.6,0.45]})"},
      // A measure in a unit of the user's world beside an input's words is the value of an input
      // in the data's units ("starting level 205 kg", "50 cm"), not of a smoothing constant.
      {"Holt's linear trend with alpha 0.6 and beta 0.2, starting level 205 kg and starting trend 3, "
       "on weekly flour use 210, 218, 225, 229, 240: what is the forecast?",
       "holt_linear_trend", R"({"x":[210,218,225,229,240],"alpha":0.6,"beta":0.2,"l0":205,"b0":3})"},
      {"Kalman update: the prior estimate of a tank level is 50 cm with variance 9, and a sensor with "
       "noise variance 4 reads 54 cm. What is the posterior mean?",
       "kalman_update", R"({"m":50,"p":9,"z":54,"r":4})"},
      // The word after "for" names the value before it; a number outside a smoothing constant's
      // range that other words tie to another input is not that constant; words right beside a
      // value that only one of the inputs it fits has tell which.
      {"Holt's linear trend on 40, 46, 49, 55, 61, 64, 70, 75 using 0.5 for the level and 0.2 for the "
       "trend, starting the level at 38 and the trend at 5: forecast 3 months ahead",
       "holt_linear_trend", R"({"x":[40,46,49,55,61,64,70,75],"alpha":0.5,"beta":0.2,"l0":38,"b0":5,"h":3})"},
      {"Holt's linear trend on 40, 46, 55, 61, 70, 74, 83 with alpha = 0.6 and beta = 0.2, starting "
       "from an initial level of 38 and an initial trend of 5: forecast 3 steps ahead",
       "holt_linear_trend", R"({"x":[40,46,55,61,70,74,83],"alpha":0.6,"beta":0.2,"l0":38,"b0":5,"h":3})"},
      {"Using a random walk plus noise Kalman filter on 21.3, 21.8, 21.1, 22.0, 21.6 with process "
       "variance 0.05, sensor variance 0.3, starting estimate 21 and starting variance 2, what are the "
       "filtered values?",
       "kalman_filter_local_level", R"({"x":[21.3,21.8,21.1,22.0,21.6],"q":0.05,"r":0.3,"m0":21,"p0":2})"},
      {"Holt-Winters additive forecast of 10, 14, 8, 12, 11, 15, 9, 13 with season length 4, "
       "smoothing 0.5 for the level, 0.1 for the trend and 0.2 for the seasonal component",
       "holt_winters_additive", R"({"x":[10,14,8,12,11,15,9,13],"m":4,"alpha":0.5,"beta":0.1,"gamma":0.2})"},
      // A count of a span lived through ("for 3 years") or of things no capability speaks of
      // ("40 drones"), tied to no input, tells of the user's world.
      {"I'm modelling the error of a temperature sensor we've had in the field for 3 years as an "
       "ARMA(2,1): AR terms 0.4 and 0.2, MA term 0.5, white-noise variance 0.25. What's the overall "
       "variance of that process?",
       "arma_variance", R"({"phi":[0.4,0.2],"theta":[0.5],"sigma2":0.25})"},
      {"Random-walk Kalman filter with process variance 0.5, sensor noise variance 2, starting guess 10 "
       "with variance 5, on the readings 10.4, 11.1, 10.8, 11.9, 12.3. What are the filtered "
       "estimates? We have about 40 drones.",
       "kalman_filter_local_level", R"({"x":[10.4,11.1,10.8,11.9,12.3],"q":0.5,"r":2,"m0":10,"p0":5})"},
      // "four periods were ..." counts the data; an average is a mean.
      {"The actual sales in four periods were 200, 250, 180 and 220, and the forecasts were 210, "
       "240, 190 and 200. Compute the mean absolute percentage error.",
       "mean_absolute_percentage_error", R"({"y":[200,250,180,220],"f":[210,240,190,200]})"},
      {"AR(1) forecast, phi 0.6, average 40, last value 52", "ar1_forecast", R"({"x":52,"phi":0.6,"mu":40})"},
      // Once one list input takes its value, the values its words made ambiguous are read again;
      // a part denied ("no MA", "no AR part") has no coefficients, written [0].
      {"For an AR(1) with coefficient 0.9 and an MA term of 0.2, list the first 6 psi weights.",
       "psi_weights", R"({"phi":[0.9],"theta":[0.2],"K":6})"},
      {"PACF of AR(2) 0.5, 0.3 (no MA), 4 lags", "arma_theoretical_pacf",
       R"({"phi":[0.5,0.3],"theta":[0],"K":4})"},
      {"pi weights for MA(1) theta 0.6 (no AR part), first 6", "pi_weights",
       R"({"phi":[0],"theta":[0.6],"K":6})"},
      // A symbol with the time index of the latest period is that input ("F_t", "x_n"); a count
      // after "t+" or "n+" is a count of steps ahead.
      {"exponential smoothing update: F_t=1250, A_t=1190, α=.15 → F_{t+1}?", "exponential_smoothing_update",
       R"({"F":1250,"A":1190,"alpha":0.15})"},
      {"AR(1): mu=120, phi=0.85, x_n=131.5 -> x_hat(n+2)?", "ar1_forecast",
       R"({"x":131.5,"phi":0.85,"mu":120,"h":2})"},
      // The terms listed before the dots start the range; periods after the latest figure or
      // this observation are ahead; "I'd just like plain ..." asks for the plain kind.
      {"For the MA(1) process x_t = e_t + 0.6 e_{t-1}, compute the theoretical partial autocorrelations "
       "phi_11, phi_22, ..., phi_66.",
       "ma1_theoretical_pacf", R"({"theta":0.6,"K":6})"},
      {"We've had monthly active users of 1200, 1260, 1310, 1405, 1450 and 1530 over the last six months. "
       "Nothing fancy needed: just draw the line from the first month to the last, random-walk-with-drift "
       "style, and tell me where we'd be six months after the latest figure.",
       "drift_forecast", R"({"x":[1200,1260,1310,1405,1450,1530],"h":6})"},
      {"Practising for the exam: the previous level is 120 and the previous trend is -3. The new observation "
       "comes in at 112. Using alpha = 0.5 and beta = 0.4, what are the updated level and trend, and the "
       "forecast two periods after this observation?",
       "holt_update", R"({"l":120,"b":-3,"y":112,"alpha":0.5,"beta":0.4,"h":2})"},
      {"Monthly sales of our hand-made candles for the past eight months were 64, 71, 68, 75, 70, 73, 77 and "
       "72. I don't see much of a trend, so I'd just like plain exponential smoothing with a weight of 0.2 to "
       "get a forecast for next month. What does it come out to, and what's the sum of squared errors?",
       "simple_exponential_smoothing", R"({"x":[64,71,68,75,70,73,77,72],"alpha":0.2})"},
      // The seasonal effect taken out is the series seasonally adjusted.
      {"quarterly sales 200, 320, 410, 180, 215, 335, 430, 190 with the seasonal effect taken out, additive",
       "seasonally_adjusted_additive", R"({"x":[200,320,410,180,215,335,430,190],"m":4})"},
      // "keep the trend out", "lft out".
      {"Hey, quick one. I've got ten weekly readings: 101, 99, 104, 102, 107, 103, 106, 110, 108, 111. Can you "
       "run a plain Dickey-Fuller on them? I only want a constant in the regression, so please keep the trend out "
       "of it.",
       "dickey_fuller_test", R"({"x":[101,99,104,102,107,103,106,110,108,111],"regression":"c"})"},
      {"kpss tst on 4.2 3.9 4.5 4.1 4.8 4.4 4.0 4.6 4.3 with the trend lft out, 1 lag", "kpss_test",
       R"({"x":[4.2,3.9,4.5,4.1,4.8,4.4,4.0,4.6,4.3],"nlags":1,"regression":"c"})"},
      // A choice given with "=" ends at a bar that parts fields or at a closing bracket.
      {"ADF | lags=1 | regression=ct | x: 5.2 5.8 5.1 6.3 6.9 6.2 7.4 7.0 8.1 7.7 8.6 8.2 -> tau",
       "augmented_dickey_fuller_test", R"({"x":[5.2,5.8,5.1,6.3,6.9,6.2,7.4,7.0,8.1,7.7,8.6,8.2],"p":1,"regression":"ct"})"},
      {"DF unit-root test, no deterministic terms (regression=n) | x=[0.5,-0.3,0.8,0.1,-0.6,0.4,-0.2,0.7,-0.5,0.3] "
       "-> tau",
       "dickey_fuller_test", R"({"x":[0.5,-0.3,0.8,0.1,-0.6,0.4,-0.2,0.7,-0.5,0.3],"regression":"n"})"},
      // "plain" says the plain kind ("simple") as its sibling test asks.
      {"a plain moving average over 3 periods of 8, 11, 9, 12, 14, 13, last value", "simple_moving_average",
       R"({"x":[8,11,9,12,14,13],"k":3})"},
      // A median the method of the main result takes is no other quantity.
      {"we've got some noisy water-level readings, 3.2 3.5 3.1 4.0 4.3 4.1 4.8, and I'd like a robust trend "
       "estimate, the Theil-Sen median of pairwise slopes",
       "sens_slope", R"({"x":[3.2,3.5,3.1,4.0,4.3,4.1,4.8]})"},
      // "in the long run" says when; "abs" is short for "absolute"; periods "beyond the series"
      // are ahead.
      {"mean abs error actual 5 7 6 9 forcast 6 6 7 8", "mean_absolute_error", R"({"y":[5,7,6,9],"f":[6,6,7,8]})"},
      {"Using Holt's linear trend method with no damping, alpha = 0.4 and beta = 0.2, forecast two periods "
       "beyond the series 52, 55, 59, 60, 64, 69, 71.",
       "holt_linear_trend", R"({"x":[52,55,59,60,64,69,71],"alpha":0.4,"beta":0.2,"h":2})"},
      {"For a tracking widget I'm building, the process noise variance is 0.04 and the sensor noise "
       "variance is 0.25. Where does the Kalman gain settle in the long run?",
       "kalman_steady_state_gain", R"({"q":0.04,"r":0.25})"},
      {"AR(2), c=1.5, phi=(0.6,0.2) | x = 9.2, 9.8, 10.4, 10.1 -> xhat_{n+1}..xhat_{n+5}", "ar_forecast",
       R"({"x":[9.2,9.8,10.4,10.1],"phi":[0.6,0.2],"c":1.5,"h":5})"},
      // A lag an output's meaning writes names that output where no input takes a lag.
      {"An ARMA(1,1) process has phi = 0.5, theta = 0.3 and white noise variance 2. Find its variance "
       "and its lag-1 autocovariance.",
       "arma_variance", R"({"phi":[0.5],"theta":[0.3],"sigma2":2})"},
      // Values at points written after a scale word, with "had" or "values were", at clock times
      // (the afternoon on the 24-hour clock, the minutes going with the hour), or as bracketed
      // pairs; a list that says the points again is no other value.
      {"Day 1 had 2.0 mm, day 2 3.5, day 3 1.0, day 5 4.0 and day 6 2.5. Linearly interpolate day 4.",
       "linear_interpolation", R"({"t":[1,2,3,5,6],"y":[2.0,3.5,1.0,4.0,2.5],"t0":4})"},
      {"linear interpolation: at t=3 values were 15, at t=7 they were 27, what is t=4?",
       "linear_interpolation", R"({"t":[3,7],"y":[15,27],"t0":4})"},
      {"We have 11 am: 14.2 degrees, 1 pm: 16.0, 3 pm: 17.1, 5 pm: 15.4 (hours 11, 13, 15, 17). Could "
       "you linearly interpolate at 14?",
       "linear_interpolation", R"({"t":[11,13,15,17],"y":[14.2,16.0,17.1,15.4],"t0":14})"},
      {"Our data logger dropped a reading. At 8:00 we had -18.4, at 9:00 -17.6 and at 11:00 -18.2, but "
       "the 10:00 one is missing. Could you linearly interpolate the temperature at 10?",
       "linear_interpolation", R"({"t":[8,9,11],"y":[-18.4,-17.6,-18.2],"t0":10})"},
      {"lin interp: points (0, 5), (10, 25); at 7", "linear_interpolation",
       R"({"t":[0,10],"y":[5,25],"t0":7})"},
      // A variance named by one word right after a value is the variance of that value's thing.
      {"Kalman update: prior 3.0 var 0.5, measurement 3.4 var 0.3", "kalman_update",
       R"({"m":3.0,"p":0.5,"z":3.4,"r":0.3})"},
      {"measurement update. prior 0.5 var 0.09, reading 0.62 var 0.04", "kalman_update",
       R"({"m":0.5,"p":0.09,"z":0.62,"r":0.04})"},
      // A number right after the method's short name or the head of its name is its setting;
      // one that counts the data is not.
      {"LWMA 4: 3, 5, 4, 6, 7, 8", "linearly_weighted_moving_average", R"({"x":[3,5,4,6,7,8],"k":4})"},
      {"SMA 3 of 4 8 6 10 12", "simple_moving_average", R"({"x":[4,8,6,10,12],"k":3})"},
      {"simple moving average of 3 for 101 104 99 107 110 106", "simple_moving_average",
       R"({"x":[101,104,99,107,110,106],"k":3})"},
      // A Greek letter one input's meaning writes, or the start of a number input's symbol, names
      // that input; "reg=ct" stays the choice said.
      {"PELT beta=5 x=[1,1.2,0.9,4,4.2,3.9,4.1,8,8.3,7.9]", "penalised_change_points",
       R"({"x":[1,1.2,0.9,4,4.2,3.9,4.1,8,8.3,7.9],"penalty":5})"},
      {"PELT CPs on 20 21 19 20 30 31 29 30 30 42 41 43, pen=10", "penalised_change_points",
       R"({"x":[20,21,19,20,30,31,29,30,30,42,41,43],"penalty":10})"},
      {"ADF p=2 reg=ct x=[12,14,13,16,15,17,19,18,21,20,23,22,25,24,26,28]", "augmented_dickey_fuller_test",
       R"({"x":[12,14,13,16,15,17,19,18,21,20,23,22,25,24,26,28],"p":2,"regression":"ct"})"},
      // "autoregressive" and "moving-average" name the AR and MA parts; "first-order" written
      // as one word is an ordinal order; "r_xy(0)" a lag; a frequency of the unit's own said
      // beside another leaves a count of that unit the data's.
      {"An ARMA(1,1) process has autoregressive coefficient 0.5, moving-average coefficient 0.4 and "
       "white-noise variance 2. Find the variance of the process.",
       "arma_variance", R"({"phi":[0.5],"theta":[0.4],"sigma2":2})"},
      {"Using the Yule-Walker equations, estimate a first-order autoregressive model for the series "
       "14, 16, 15, 18, 17, 19, 16, 15, 17, 18.",
       "ar_yule_walker", R"({"x":[14,16,15,18,17,19,16,15,17,18],"p":1})"},
      {"cross-correlation r_xy(0) of x = 2.1, 2.5, 3.0, 2.7, 3.4, 3.8 and y = 10, 12, 13, 12, 15, 17",
       "cross_correlation_at_lag", R"({"x":[2.1,2.5,3.0,2.7,3.4,3.8],"y":[10,12,13,12,15,17],"k":0})"},
      {"Our app's daily active users keep growing; weekly averages: 120, 128, 141, 160, 184, 213, 249. "
       "Fit a quadratic trend and project 3 weeks out.",
       "quadratic_trend_forecast", R"({"x":[120,128,141,160,184,213,249],"h":3})"},
      // "up to n" says the largest.
      {"Which lag, up to 2 in either direction, gives the strongest cross-correlation of x = 3, 6, 4, "
       "8, 5, 9, 7 and y = 10, 12, 15, 11, 16, 13, 18?",
       "cross_correlation_best_lag", R"({"x":[3,6,4,8,5,9,7],"y":[10,12,15,11,16,13,18],"K":2})"},
      // A figure with an ordinal's ending is an ordinal; a measure glued to a thing of the user's
      // world, or a span lived "for about" some time, is no value.
      {"2nd diff of 1 4 9 16 25 36", "differencing", R"({"x":[1,4,9,16,25,36],"d":2})"},
      {"For our 12-room guesthouse the occupied rooms were 7, 9, 8, 10, 9, 11, 8, 10, 12, 9, 11, 10. "
       "Augmented Dickey-Fuller test with 1 lag and a constant, please.",
       "augmented_dickey_fuller_test", R"({"x":[7,9,8,10,9,11,8,10,12,9,11,10],"p":1,"regression":"c"})"},
      {"We've had the thermostat for about 18 months; hourly temperatures 20.1, 20.6, 21.0, 21.3, 20.8, "
       "20.2, 19.7, 19.9, 20.4, 20.9. What is the partial autocorrelation at lag 3?",
       "sample_partial_autocorrelation", R"({"x":[20.1,20.6,21.0,21.3,20.8,20.2,19.7,19.9,20.4,20.9],"k":3})"},
      // A count of periods glued before the method's short name or its name's head is its
      // setting; said again elsewhere it is that value.
      {"what's the 4-period EMA of 100, 102, 101, 105, 107?", "exponential_moving_average",
       R"({"x":[100,102,101,105,107],"k":4})"},
      {"Compute the 4-quarter centred moving average of 24, 30, 36, 28, 26, 33, 39, 31.",
       "centred_moving_average", R"({"x":[24,30,36,28,26,33,39,31],"k":4})"},
      {"My cousin says just average the last 4 days each time: 88, 95, 102, 90, 110, 97, 105. Can you "
       "compute those 4-day moving averages?",
       "simple_moving_average", R"({"x":[88,95,102,90,110,97,105],"k":4})"},
      // "then" joins the items of a series.
      {"Our revenue has gone 82,000 then 95,000 then 101,000 then 118,000 then 131,000 over five "
       "years. What is the compound annual growth rate?",
       "compound_average_growth_rate", R"({"x":[82000,95000,101000,118000,131000]})"},
      // A last "or" joins candidates as "and" does; smoothing constants lie between 0 and 1, so of
      // two lists the one beyond that range is the data.
      {"which smoothing constant, 0.2, 0.4 or 0.6, gives the smallest sum of squared errors for "
       "simple exponential smoothing of 50, 48, 53, 51, 55, 52?",
       "ses_best_alpha", R"({"x":[50,48,53,51,55,52],"alphas":[0.2,0.4,0.6]})"},
      {"Trying to choose a smoothing constant for my weekly demand 40, 44, 41, 47, 45, 50 — which of "
       "0.2, 0.4 or 0.6 gives the smallest squared errors?",
       "ses_best_alpha", R"({"x":[40,44,41,47,45,50],"alphas":[0.2,0.4,0.6]})"},
      // A count before the short name of the words a name counts is the name's count.
      {"2 CPs in mean | x = 1.0, 1.1, 0.9, 3.0, 3.2, 2.9, 1.5, 1.4, 1.6 → i, j, segment means",
       "two_change_points", R"({"x":[1.0,1.1,0.9,3.0,3.2,2.9,1.5,1.4,1.6]})"},
      // Another form of a word right beside a value ties it to the one input left.
      {"how do I get the posterior mean after one Kalman step if the previous estimate is 0 with "
       "variance 1, q = 0.1, r = 0.4, and I measure 0.8?",
       "kalman_step", R"({"m":0,"p":1,"z":0.8,"q":0.1,"r":0.4})"},
      // "no intercept" of a constant that is 0 unless given says that 0.
      {"My boss gave me an AR model with coefficients 0.4, 0.25 and 0.1 and no intercept. The recent "
       "numbers were 12, 15, 11, 14, 13. Could you project the next value for me?",
       "ar_forecast", R"({"x":[12,15,11,14,13],"phi":[0.4,0.25,0.1],"c":0})"},
      // A count of things right before as many values counts them.
      {"I've got 12 residuals from a model: 0.5, -0.3, 0.8, -1.1, 0.2, 0.6, -0.4, 0.9, -0.7, 0.1, 0.3, "
       "-0.2. What's the Bartlett standard error of the lag-2 autocorrelation?",
       "bartlett_standard_error", R"({"x":[0.5,-0.3,0.8,-1.1,0.2,0.6,-0.4,0.9,-0.7,0.1,0.3,-0.2],"k":2})"},
      // A number in a symbol's index ("x_{t-1}") is no value.
      {"Fit an AR(1) by conditional least squares (OLS of x_t on x_{t-1} with an intercept) to 3.1, "
       "2.8, 3.5, 3.9, 3.4, 3.0, 3.6, 4.1.",
       "ar_least_squares", R"({"x":[3.1,2.8,3.5,3.9,3.4,3.0,3.6,4.1],"p":1})"},
      // "2x4" and "2×4" of a centred average: the 2-term average of 4-term averages.
      {"2x4 CMA | qtrly sales 120, 95, 110, 140, 128, 100, 118, 150", "centred_moving_average",
       R"({"x":[120,95,110,140,128,100,118,150],"k":4})"},
      {"Compute the centred 4-point moving average (the 2×4 MA) of 20, 34, 28, 16, 22, 38, 30, 18.",
       "centred_moving_average", R"({"x":[20,34,28,16,22,38,30,18],"k":4})"},
      // A sentence after the request telling what the asker knows or thinks of the method names
      // its parts, not another question.
      {"An ARMA(1,1) with phi = 0.6 and theta = 0.3 has white noise variance 1.5. What is the "
       "variance of the 4-step-ahead forecast error? I know it uses the psi weights somehow.",
       "forecast_error_variance", R"({"phi":[0.6],"theta":[0.3],"sigma2":1.5,"h":4})"},
      {"The quarterly data are 24, 30, 36, 22, 26, 33, 38, 25. What are the additive seasonal "
       "indices? I think the trend is some kind of centred moving average first?",
       "seasonal_indices_additive", R"({"x":[24,30,36,22,26,33,38,25],"m":4})"},
      // A word that names the series where the data are written names the data elsewhere too.
      {"So our defect rate per batch looked fine until someone swapped the supplier. The rates were "
       "2.1, 1.9, 2.2, 2.0, 2.3, 2.1, 3.4, 3.6, 3.3. Someone suggested the cumulative-sum-of-deviations "
       "trick to locate the shift. Where does it put the change?",
       "cusum_change_point", R"({"x":[2.1,1.9,2.2,2.0,2.3,2.1,3.4,3.6,3.3]})"},
      // A clause of purpose ("so I can ...") tells what the asker will do with the answer.
      {"I need the theoretical autocorrelations of an ARMA(1,1) with phi 0.8 and theta 0.3, lags 1 "
       "through 5, so I can overlay them on the sample ACFs.",
       "arma11_theoretical_acf", R"({"phi":0.8,"theta":0.3,"K":5})"},
      // A compound joined by "-" that only this capability's texts write names it among its
      // siblings; a sibling's own words said still name the sibling.
      {"ratio-to-moving-average seasonal indices, period 2: 10 20 12 24 14 28",
       "seasonal_indices_multiplicative", R"({"m":2,"x":[10,20,12,24,14,28]})"},
      {"ratio-to-moving-average seasonally adjusted series, period 2: 10 20 12 24 14 28",
       "seasonally_adjusted_multiplicative", R"({"m":2,"x":[10,20,12,24,14,28]})"},
      // "model" after a model written with its orders names no sibling ("... of an ARMA model"),
      // and the constant of a model written as an equation is written by its place.
      {"Given the AR(2) model x_t = 3 + 0.5 x_{t-1} + 0.2 x_{t-2} + e_t and the observations 10, "
       "12, 11, 13 (oldest first), forecast the next 3 values.",
       "ar_forecast", R"({"x":[10,12,11,13],"phi":[0.5,0.2],"c":3,"h":3})"},
      {"Quarterly sales over three years were 60, 35, 20, 75, 65, 38, 24, 80, 70, 42, 27, 86. I'd "
       "like the additive seasonal effects for each quarter so I know how far above or below trend "
       "each one runs.",
       "seasonal_indices_additive", R"({"x":[60,35,20,75,65,38,24,80,70,42,27,86],"m":4})"},
      // A setting's word after a word of the capability's own, the setting given, says how it is
      // set.
      {"MASE seasonal naive sp=4 | train 20 35 40 25 22 37 43 27 | actual 24 39 | fcst 23 41",
       "mean_absolute_scaled_error", R"({"y_train":[20,35,40,25,22,37,43,27],"y":[24,39],"f":[23,41],"sp":4})"},
      // "scalar" of a filter whose state is a random walk: one number.
      {"A scalar Kalman filter for a random walk has previous estimate 20 with variance 4. The "
       "process variance is 1 and a new measurement of 23 arrives with noise variance 2. Perform "
       "one predict-and-update step.",
       "kalman_step", R"({"m":20,"p":4,"q":1,"z":23,"r":2})"},
      {"steady-state Kalman gain, scalar random walk, q=1, r=4", "kalman_steady_state_gain",
       R"({"q":1,"r":4})"},
      // Smoothing is what a moving average does.
      {"I want a smooth trend, so a centred moving average of order 3 on my weekly averages: 6200, "
       "7100, 6800, 7500, 8100, 7900, 8600. Can you compute those for me?",
       "centred_moving_average", R"({"x":[6200,7100,6800,7500,8100,7900,8600],"k":3})"},
      // "+-" and "+/-" before a number say plus or minus.
      {"which lag has the stronest cross corelation within +-2? x = 10, 12, 11, 15, 14, 17, 16  y = "
       "20, 21, 25, 23, 27, 26, 29",
       "cross_correlation_best_lag", R"({"x":[10,12,11,15,14,17,16],"y":[20,21,25,23,27,26,29],"K":2})"},
      {"which lag has the strongest cross correlation within +/- 2? x = 10, 12, 11, 15, 14, 17, 16  y "
       "= 20, 21, 25, 23, 27, 26, 29",
       "cross_correlation_best_lag", R"({"x":[10,12,11,15,14,17,16],"y":[20,21,25,23,27,26,29],"K":2})"},
      // ", in units?" says in what the answer is given, and asks for nothing else.
      {"Planner A's forecasts were 210, 198, 225, 240 and the actual demand was 205, 210, 220, 230. "
       "What's A's mean absolute error, in units?",
       "mean_absolute_error", R"({"y":[205,210,220,230],"f":[210,198,225,240]})"},
      {"App A predicted highs of 24, 27, 29, 26 and the real highs were 25, 26, 31, 24. What's the "
       "root mean squared error of App A's forecasts, in degrees?",
       "root_mean_squared_error", R"({"y":[25,26,31,24],"f":[24,27,29,26]})"},
      // "add" after a name in capitals, or with a full stop glued to it, is "additive".
      {"HW add m=3 a=.4 b=.2 g=.3: 5, 9, 7, 6, 10, 8, 7, 11, 9", "holt_winters_additive",
       R"({"m":3,"alpha":0.4,"beta":0.2,"gamma":0.3,"x":[5,9,7,6,10,8,7,11,9]})"},
      {"add. seasonal idx, period 3: 12 8 15 11 7 14 13 9 16", "seasonal_indices_additive",
       R"({"m":3,"x":[12,8,15,11,7,14,13,9,16]})"},
      // "min" before the words of a bound is its minimum.
      {"single mean shift, min segment 3: 4 5 4 5 9 8 9 10 9", "change_point_mean_shift",
       R"({"x":[4,5,4,5,9,8,9,10,9],"min_size":3})"},
      {"two change points, min seg length 2: 1 1 5 5 5 9 9", "two_change_points",
       R"({"x":[1,1,5,5,5,9,9],"min_size":2})"},
      // A count of segments one more than the change points counted says their count again.
      {"find the 2 change points in the mean (3 segments) for 1 1 1 5 5 5 9 9 9", "two_change_points",
       R"({"x":[1,1,1,5,5,5,9,9,9]})"},
      // Values at their points after an arrow, glued by "=" to a point, or in brackets after the
      // point's unit.
      {"gap at t=6, have t=4 -> 10.0 and t=9 -> 20.0, linear interp?", "linear_interpolation",
       R"({"t":[4,9],"y":[10,20],"t0":6})"},
      {"missing value at year 2016, have 2014=200 and 2019=260, straight line estimate?",
       "linear_interpolation", R"({"t":[2014,2019],"y":[200,260],"t0":2016})"},
      {"The tank was read at t = 1 hours (level 10) and t = 5 hours (level 18). Linearly interpolate "
       "the value at t = 3 hours.",
       "linear_interpolation", R"({"t":[1,5],"y":[10,18],"t0":3})"},      // A model's order glued to its short name is written as "AR(2)" is.
      {"fit an ar2 by least squares to 4.1 3.8 4.5 4.9 4.2 3.9 4.4 4.8 5.0 4.6", "ar_least_squares",
       R"({"x":[4.1,3.8,4.5,4.9,4.2,3.9,4.4,4.8,5.0,4.6],"p":2})"},
      {"acf of ma1 with theta .7, first 3 lags", "ma_theoretical_acf", R"({"theta":[0.7],"K":3})"},
      // The KPSS lags are also written "l" and called its bandwidth.
      {"KPSS ct l=2 on [71, 74, 72, 77, 79, 76, 81, 84, 80, 86, 88, 85]", "kpss_test",
       R"({"x":[71,74,72,77,79,76,81,84,80,86,88,85],"nlags":2,"regression":"ct"})"},
      {"KPSS, H0 = trend stationarity, bandwidth 3: 102, 105, 104, 109, 111, 110, 115, 118, 116, 121, 124, 122",
       "kpss_test", R"({"x":[102,105,104,109,111,110,115,118,116,121,124,122],"nlags":3,"regression":"ct"})"},
      // The variance of a random walk, or of a drift, is the process variance.
      {"My sensor noise variance is 2 and the level drifts like a random walk with variance 0.5 each step. "
       "What gain does the Kalman filter settle at eventually?",
       "kalman_steady_state_gain", R"({"q":0.5,"r":2})"},
      {"We watch a tank. The current estimate is 3.0 m with variance 0.6, the level wanders with variance "
       "0.02 per day, and the gauge just read 3.4 with noise variance 0.3. Can you do one Kalman step?",
       "kalman_step", R"({"m":3.0,"p":0.6,"q":0.02,"z":3.4,"r":0.3})"},
      {"I'd like smoothed estimates (Rauch-Tung-Striebel) of the readings 52, 49, 55, 51, 53, 50 with level "
       "drift variance 0.5, sensor variance 4, starting guess 50 with variance 10.",
       "rts_smoother_local_level", R"({"x":[52,49,55,51,53,50],"q":0.5,"r":4,"m0":50,"p0":10})"},
      // One value written twice, tied to one input both times, is said twice.
      {"My sheet has a cell 'autocov lag 2' with a hardcoded number. The counts are 14, 17, 13, 16, 18, 15, "
       "19, 16. Can you compute the sample autocovariance at lag 2?",
       "sample_autocovariance", R"({"x":[14,17,13,16,18,15,19,16],"k":2})"},
      {"whats the avg of the last 3 values, and the 3 pt moving avg all the way along: 17 19 16 21 23 20",
       "simple_moving_average", R"({"x":[17,19,16,21,23,20],"k":3})"},
      // The period right after the data is the one step ahead.
      {"Simple exponential smoothing with alpha = 0.4 of the monthly sales 50, 54, 52, 57, 55: what's the "
       "forecast for month 6?",
       "simple_exponential_smoothing", R"({"x":[50,54,52,57,55],"alpha":0.4})"},
      // An observation is the measurement of a Kalman update, as of a Kalman step.
      {"scalar KF update, prior 2 var .4, obs 2.6 with R .3", "kalman_update",
       R"({"m":2,"p":0.4,"z":2.6,"r":0.3})"},
      // The lag of a naive forecast is its seasonal period.
      {"MASE: train=[10,12,11,14,13,15,14,16], actual=[17,18], fcst=[16,19], naive lag 2",
       "mean_absolute_scaled_error", R"({"y_train":[10,12,11,14,13,15,14,16],"y":[17,18],"f":[16,19],"sp":2})"},
      {"train 12, 14, 13, 15, 16, 15, 17; actuals 18, 17; forecasts 17, 18. MASE scaled by the lag-1 naive "
       "forecast?",
       "mean_absolute_scaled_error", R"({"y_train":[12,14,13,15,16,15,17],"y":[18,17],"f":[17,18],"sp":1})"},
      // Values each written at its lag are one list.
      {"The autocorrelations are 0.6 at lag 1, 0.3 at lag 2 and 0.1 at lag 3. Solve the Yule-Walker "
       "equations for the AR(3) coefficients.",
       "yule_walker_from_autocorrelations", R"({"rho":[0.6,0.3,0.1]})"},
      // The noise's letter alone ends a model's equation.
      {"AR(1) x_t = 1 + 0.5 x_{t-1} + e, sigma^2 = 2: mean and variance?", "ar1_properties",
       R"({"phi":0.5,"c":1,"sigma2":2})"},
      // "three periods on" ending its clause counts periods ahead.
      {"Our app downloads seem to be accelerating: 3, 4, 6, 9, 13, 18, 24. Could you fit a quadratic trend "
       "and forecast three periods on?",
       "quadratic_trend_forecast", R"({"x":[3,4,6,9,13,18,24],"h":3})"},
      // "at the first time point" is a time.
      {"For the local level model with process variance q = 0.1 and measurement variance r = 1, prior mean 0 "
       "and prior variance 5, apply the Rauch-Tung-Striebel smoother to the measurements 1.2, 0.8, 1.5, 1.1, "
       "1.4. Report the smoothed estimate at the first time point.",
       "rts_smoother_local_level", R"({"x":[1.2,0.8,1.5,1.1,1.4],"q":0.1,"r":1,"m0":0,"p0":5})"},
      // "equal weights" is the plain kind of a moving average.
      {"trailing 4 point moving avg, equal weights (not centred!!) of 23 27 25 30 28 32 31", "simple_moving_average",
       R"({"x":[23,27,25,30,28,32,31],"k":4})"},
      // The verb asked for names the task ("deseasonalise"), and a sibling denied ("not additive")
      // tells the two apart.
      {"Our ice-cream sales swing much harder in summer when the business is bigger, so I think the seasonality "
       "is proportional, not additive. Could you deseasonalise the quarterly figures 30, 55, 80, 35, 36, 64, "
       "95, 41 by dividing out the seasonal factors?",
       "seasonally_adjusted_multiplicative", R"({"x":[30,55,80,35,36,64,95,41],"m":4})"},
      {"straight line interpolaton not exponential, t=1,3 y=8.5,12.1 value at t=2", "linear_interpolation",
       R"({"t":[1,3],"y":[8.5,12.1],"t0":2})"},
      // "three periods after that observation" counts ahead.
      {"Stuck on a tutorial question: the previous level is 120, the previous trend is -3 and the new observation "
       "is 114. With alpha = 0.2 and beta = 0.1, what are the updated level and trend, and the forecast three "
       "periods after that observation?",
       "holt_update", R"({"l":120,"b":-3,"y":114,"alpha":0.2,"beta":0.1,"h":3})"},
      // "no ordinary first difference": the regular differences denied.
      {"I've got quarterly sales: 20, 35, 28, 15, 22, 38, 30, 16, 25, 41. I only want the seasonal difference at "
       "lag 4 - no ordinary first difference on top of it. What's the resulting series?",
       "differencing", R"({"x":[20,35,28,15,22,38,30,16,25,41],"d":0,"D":1,"s":4})"},
      // A range of lags written "from lag 1 to lag 5" of a capability that lists the correlogram.
      {"Compute the sample autocorrelations from lag 1 to lag 5 of 4, 7, 5, 8, 6, 9, 7, 10, 8, 11.",
       "sample_autocorrelation", R"({"x":[4,7,5,8,6,9,7,10,8,11],"k":5})"},
      // "thru" is "through"; an indexed symbol after the words labels what they name.
      {"psi weights thru psi_5 for arma(1,1) phi .6 theta .2", "psi_weights", R"({"phi":[0.6],"theta":[0.2],"K":5})"},
      {"sample partial autocorrelations phi_11 through phi_22 of 3, 5, 4, 6, 5, 7, 6, 8",
       "sample_partial_autocorrelation", R"({"x":[3,5,4,6,5,7,6,8],"k":2})"},
      // "MA" after a word that says which average is the moving average.
      {"linearly weighted MA, window 4: 10 12 11 14 13 16", "linearly_weighted_moving_average",
       R"({"x":[10,12,11,14,13,16],"k":4})"},
      // "s=4" is the season's length; a scale glued to every number is no word.
      {"seasonally adjusted series, multiplicative decomposition, s=4 | x = 12, 18, 25, 14, 13, 20, 27, 15",
       "seasonally_adjusted_multiplicative", R"({"x":[12,18,25,14,13,20,27,15],"m":4})"},
      {"compound annual growth rate of sales 2.1m, 2.4m, 2.8m, 3.3m", "compound_average_growth_rate",
       R"({"x":[2.1,2.4,2.8,3.3]})"},
      // "the first six." ending its sentence counts the terms; what is expected ahead is the forecast.
      {"what are the psi weights of an ARMA(1,1) with phi 0.5 and theta 0.4? I'd like the first six.", "psi_weights",
       R"({"phi":[0.5],"theta":[0.4],"K":6})"},
      {"An AR(2) with constant 5 has coefficients 0.5 and 0.3. The last three values were 20, 22 and 21. What should "
       "we expect over the next three periods?",
       "ar_forecast", R"({"x":[20,22,21],"phi":[0.5,0.3],"c":5,"h":3})"},
      // Values dated by years, each or around a run, are one series; the years are no values.
      {"What is the compound annual growth rate of a club's membership: 410 in 2020, 455 in 2021, 470 in 2022 and "
       "520 in 2023?",
       "compound_average_growth_rate", R"({"x":[410,455,470,520]})"},
      {"Sales were 120 units in 2018, then 135, 150, 149 and finally 171 in 2022. What's the compound average "
       "growth rate?",
       "compound_average_growth_rate", R"({"x":[120,135,150,149,171]})"},
      // (The year that dates the first value is no item of the series.)
      {"Our newsletter had 4800 subscribers at the end of 2019, then 5300, 6100, 6900, 7400 and 8200 at the "
       "end of each following year. My boss wants one headline figure: the average annual growth rate, "
       "compounded. What is it?",
       "compound_average_growth_rate", R"({"x":[4800,5300,6100,6900,7400,8200]})"},
      // A value of the present ("today") is the latest one.
      {"Our queue follows an AR(1) with phi 0.6 around a long-run mean of 40, and today we had 52 people waiting. "
       "What's the forecast 2 days ahead?",
       "ar1_forecast", R"({"x":52,"phi":0.6,"mu":40,"h":2})"},
      // The count of lags that is the length of the list given says it again.
      {"A stationary process has autocorrelations rho_1 = 0.5, rho_2 = 0.3 and rho_3 = 0.1. Find its partial "
       "autocorrelations at lags 1 to 3.",
       "partial_autocorrelations_from_autocorrelations", R"({"rho":[0.5,0.3,0.1]})"},
      // Autocorrelations lie within -1 and 1, so these values are a series.
      {"Yule-Walker AR(2): 1.4 0.9 2.1 1.2 1.8 0.7 2.3 1.1 1.6", "ar_yule_walker",
       R"({"x":[1.4,0.9,2.1,1.2,1.8,0.7,2.3,1.1,1.6],"p":2})"},
      // A cycle's length is the seasonal period; "quarter 1" names a quarter.
      {"The series 120, 150, 90, 126, 160, 95, 131, 168, 99 follows a three-period seasonal cycle. Seasonally "
       "adjust it under a multiplicative decomposition.",
       "seasonally_adjusted_multiplicative", R"({"x":[120,150,90,126,160,95,131,168,99],"m":3})"},
      {"Fit a linear trend with quarterly dummies (quarter 1 as the baseline) to 14, 20, 25, 17, 16, 22, 28, 19, 18, "
       "25, 30, 21 and forecast one quarter ahead.",
       "trend_seasonal_regression", R"({"x":[14,20,25,17,16,22,28,19,18,25,30,21],"m":4,"h":1})"},
      // A result's indexed symbol tells a capability from a sibling; "interpolate" alone is the plain kind.
      {"ARMA(2,1): phi=[0.4, 0.2], theta=[0.5] -> rho_1..rho_6", "arma_theoretical_acf",
       R"({"phi":[0.4,0.2],"theta":[0.5],"K":6})"},
      {"interpolate y at t=2.5: t=1,2,3,4 y=10,14,13,18", "linear_interpolation",
       R"({"t":[1,2,3,4],"y":[10,14,13,18],"t0":2.5})"},
      // A number inside a formula of words is no value.
      {"Holt linear trend forecast 2 periods ahead for 11, 13, 14, 16, 18, 19, 21 with alpha = 0.4 and beta = 0.2. "
       "Am I right that it's level + 2 x trend?",
       "holt_linear_trend", R"({"x":[11,13,14,16,18,19,21],"alpha":0.4,"beta":0.2,"h":2})"},
      // The name of the capability's own method in brackets.
      {"rho = 0.7, 0.4, 0.2 -> PACF (Durbin-Levinson)", "partial_autocorrelations_from_autocorrelations",
       R"({"rho":[0.7,0.4,0.2]})"},
      // Units counted, a weight that "counts more", a total that is a sum: no words asked.
      {"Our machine's output in units per hour seemed to drop at some point: 52, 51, 53, 50, 52, 46, 45, 47, 44, 46. "
       "Where's the single best split if the mean shifted once?",
       "change_point_mean_shift", R"({"x":[52,51,53,50,52,46,45,47,44,46]})"},
      {"My notebook uses a linearly weighted moving average where recent days count more. Closing prices 88, 90, 87, "
       "92, 95, 94 and a 4-day window, please.",
       "linearly_weighted_moving_average", R"({"x":[88,90,87,92,95,94],"k":4})"},
      {"Find the single change point in the mean of 10, 11, 9, 10, 12, 15, 16, 14, 15 by minimising the total "
       "within-segment sum of squares.",
       "change_point_mean_shift", R"({"x":[10,11,9,10,12,15,16,14,15]})"},
      // Periods "after the observation" count ahead; "the lag-1 autocorrelation" names that result.
      {"In Holt's method the previous level is 40 and the previous trend is 3. A new observation of 45 arrives. With "
       "alpha = 0.5 and beta = 0.3, find the updated level and trend and the forecast two periods after the "
       "observation.",
       "holt_update", R"({"l":40,"b":3,"y":45,"alpha":0.5,"beta":0.3,"h":2})"},
      {"For an ARMA(1,2) with phi = 0.6 and MA coefficients 0.3 and 0.2, what is the theoretical lag-1 "
       "autocorrelation?",
       "arma_theoretical_acf", R"({"phi":[0.6],"theta":[0.3,0.2]})"},
      // "six per year", "three blocks a year": the count of periods in a year is the season's length.
      {"I have two years of bimonthly figures, six per year: 12, 18, 25, 20, 15, 10, 14, 21, 29, 23, 17, 12. What are "
       "the multiplicative seasonal factors?",
       "seasonal_indices_multiplicative", R"({"x":[12,18,25,20,15,10,14,21,29,23,17,12],"m":6})"},
      // A count of steps ahead after numbers written with blanks ends the data.
      {"drift method forecast for 8.2 8.9 9.1 9.8 10.4 two periods ahead", "drift_forecast",
       R"({"x":[8.2,8.9,9.1,9.8,10.4],"h":2})"},
      // "changepoints" are change points; "five-month" before a moving average is its window; the
      // locations of change points are their indices.
      {"find 2 changepoints in the mean: 5 5 6 5 9 10 9 10 4 3 4", "two_change_points", R"({"x":[5,5,6,5,9,10,9,10,4,3,4]})"},
      {"A shop's monthly sales were 230, 245, 238, 260, 255, 270, 265. Using a five-month simple moving average, "
       "forecast next month's sales.",
       "simple_moving_average", R"({"x":[230,245,238,260,255,270,265],"k":5})"},
      {"With a penalty of 5 per change point, find the number and locations of the mean shifts in 1, 1.2, 0.9, 1.1, "
       "4.0, 4.2, 3.9, 4.1, 1.0, 0.8, 1.2, 1.1.",
       "penalised_change_points", R"({"x":[1,1.2,0.9,1.1,4.0,4.2,3.9,4.1,1.0,0.8,1.2,1.1],"penalty":5})"},
      // "equal-weight" is the plain kind.
      {"We have to compute a 3-period moving average of 21, 24, 19, 26, 28, 25, the plain equal-weight one.",
       "simple_moving_average", R"({"x":[21,24,19,26,28,25],"k":3})"},
      // A method meant at first and given up after "but".
      {"I was going to use Ljung-Box, but my supervisor insists on the original Box-Pierce Q. Residuals: 0.5, -1.2, "
       "0.8, 0.3, -0.6, 1.1, -0.9, 0.2, 0.7, -0.4, -0.1, 0.6. Use 4 lags, please.",
       "box_pierce_test", R"({"x":[0.5,-1.2,0.8,0.3,-0.6,1.1,-0.9,0.2,0.7,-0.4,-0.1,0.6],"h":4})"},
      // Other names: the mean absolute deviation of forecasts, impulse response weights; a window
      // written "10 day" before the average's name.
      {"A forecaster predicted 52, 48, 60, 55 and 50; actual demand was 50, 51, 57, 58 and 49. Compute the mean "
       "absolute deviation (MAD) of the forecasts.",
       "mean_absolute_error", R"({"y":[50,51,57,58,49],"f":[52,48,60,55,50]})"},
      {"For an ARMA(1,1) with AR coefficient 0.9 and MA coefficient 0.2, give me the impulse response weights for the "
       "first 5 lags.",
       "psi_weights", R"({"phi":[0.9],"theta":[0.2],"K":5})"},
      {"10 day ema of closing prices 101.2 102.5 101.8 103.1 104.0 103.6", "exponential_moving_average",
       R"({"x":[101.2,102.5,101.8,103.1,104.0,103.6],"k":10})"},
      // What "actually happened" are the actual values.
      {"My forecasts for the last six weeks were 120, 135, 128, 140, 150, 145 and what actually happened was 118, "
       "131, 133, 138, 155, 141. What is the mean absolute error?",
       "mean_absolute_error", R"({"y":[118,131,133,138,155,141],"f":[120,135,128,140,150,145]})"},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    const std::string shown = zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "outcome"), "SOLVED") << row.question << "\n" << shown;
    EXPECT_EQ(text_of(answer, "capability"), row.capability) << row.question;
    expect_inputs(answer, row.inputs, row.question);
  }
}

// A question that only shares a word with a capability is out of the model's scope; one that
// names a capability without its values asks for them; one that does not say which of two
// sibling capabilities it means is asked back.
TEST(TimeSeriesAsk, QuestionsThatAreNotAnswered) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* outcome;
    const char* capability;
  };
  const Row rows[] = {
      {"What is the boiling point of water at sea level?", "OUT_OF_SCOPE", ""},
      // "Fourth differences" ask for d = 4, beyond what the capability takes.
      {"Fourth differences: 1 4 9 16 25 36 49", "INVALID_INPUT", "differencing"},
      // A measure in a unit speaks of a capability only where the question names it.
      {"convert 72 km/h to m/s", "OUT_OF_SCOPE", ""},
      {"State the second law of thermodynamics.", "OUT_OF_SCOPE", ""},
      {"Convert a sequence of autocorrelations into partial autocorrelations with the "
       "Durbin-Levinson recursion.",
       "NEEDS_INPUT", "partial_autocorrelations_from_autocorrelations"},
      // Numbered items with a gap make no list.
      {"What AR coefficients do the Yule-Walker equations give for rho1 = 0.6 and rho3 = 0.3?",
       "NEEDS_INPUT", "ar_yule_walker"},
      // Between two change-point capabilities, a question that asks for shifts but names neither
      // method is asked back, not answered by the wrong one. ("The two change points", which
      // names the one that finds two, is answered.)
      {"where are the shifts in 30, 31, 29, 45, 44, 46, 38, 37 if each segment needs at least 2 "
       "values?",
       "NEEDS_INPUT", "change_point_mean_shift"},
      // Words after a colon hand over to what is asked only after a value.
      {"risotto: ratio of rice to stock?", "OUT_OF_SCOPE", ""},
      // A smoothing constant's initial is read only with "=": "a .4" could be an article.
      {"HW additive, m=2, a .4 b .2 g .3: 10 14 11 15 12 16", "NEEDS_INPUT", "holt_winters_additive"},      // A piece of a hyphenated word before the data ("four-season pattern: ...") does not name
      // them: "the next season" still tells Holt-Winters from Holt's linear trend.
      {"Bookings have a clear four-season pattern: 20, 60, 80, 30, 24, 66, 88, 33. I've settled on "
       "alpha 0.4 and beta 0.2 for additive Holt-Winters with period 4. What would it forecast for "
       "the next season?",
       "NEEDS_INPUT", "holt_winters_additive"},
      // An equation not written right after the model's name and "model" reads no label.
      {"We keep a small AR(2) for weekly orders, with a constant of 3: x_t = 3 + 0.5 x_{t-1} + 0.2 "
       "x_{t-2} + noise. The last four weeks, oldest first, were 10, 12, 11, 13. Could you roll it "
       "forward 4 weeks?",
       "NEEDS_INPUT", "ar_forecast"},
      // The same model with the forecast error variance asked is no forecast.
      {"What is the forecast error variance 3 steps ahead of the AR(2) model x_t = 3 + 0.5 x_{t-1} "
       "+ 0.2 x_{t-2} + e_t with sigma^2 = 1?",
       "NEEDS_INPUT", "forecast_error_variance"},
      // The setting's word before the capability's own asks for the setting.
      {"What is the seasonal period of the MASE with sp=4: train 8 12 15 9 9 13 16 10, test 10 14, "
       "fcst 9.5 14.5?",
       "NEEDS_INPUT", "mean_absolute_scaled_error"},
      // A constant-velocity state is no scalar.
      {"steady-state Kalman gains of a scalar constant-velocity model, dt=1, q=0.1, r=1", "NEEDS_INPUT",
       "kalman_steady_state_constant_velocity"},
      // Exponential smoothing with a span names no moving average.
      {"exponential smoothing of 12, 15, 14, 18, 20, 17 with a span of 4", "NEEDS_INPUT",
       "exponential_smoothing_update"},
      // The answer's units are passed over, a transform is not.
      {"Planner A's forecasts were 210, 198, 225 and the actual demand was 205, 210, 220. What's "
       "A's mean absolute error, in logs?",
       "NEEDS_INPUT", "mean_absolute_error"},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    EXPECT_EQ(text_of(answer, "outcome"), row.outcome)
        << row.question << "\n" << zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "capability"), row.capability) << row.question;
  }
}

// Questions that no capability answers, close to the model's words: a generic statistic of a
// list, arithmetic, another field's formula, a method the model does not have. None may end
// SOLVED: a word that a capability's name merely contains ("mean", "average", "sum") does not
// make the question about that capability.
TEST(TimeSeriesAsk, NoConfidentAnswerToAnotherQuestion) {
  const zu::ModelPack& pack = time_series_model();
  const char* const questions[] = {
      "What is the sum of 1, 2, 3?",
      "What is the average of 1, 2, 3, 4?",
      "What is the mean of 4, 8, 6 and 9?",
      "total sales over 5 weeks: 120, 135, 128, 140, 150",
      "median of my monthly demand 14, 18, 11, 20, 16",
      "standard deviation of 3.2, 4.1, 3.8, 4.4, 3.9",
      "What is the average monthly rainfall of 78, 64, 59, 41, 30, 12?",
      "whats the avrage of my weekly sales 230, 245, 210, 260, 255",
      "moving median with window 3 of 5, 9, 2, 8, 7, 3, 6",
      "What is 12 percent of 250?",
      // An extreme of the other end than the capability's result, or one that a name's "least
      // squares" does not find.
      "which lag gives the smallest cross-correlation between x = 3, 5, 4, 7, 6, 8 and y = 1, 3, 5, "
      "4, 7, 6, up to 2 lags",
      "the smallest change point in the mean of 1, 2, 1, 7, 8, 7",
      // A piece of the capability's own abbreviation is something else.
      "MSE and SE of 3, 4, 5 against 3, 5, 6",
      "Fit a GARCH(1,1) to the returns 0.5, -0.3, 1.2, -0.8, 0.4, 0.9, -1.1",
      "Durbin-Watson statistic of the residuals 0.5, -0.2, 0.3, -0.6, 0.1, 0.4",
      // Two words no capability uses before a capability's own name another method.
      "phillips perron unit root test on 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8",
      // ... also hyphenated, and before the name's own words ("unit-root test"), anywhere in the
      // question ("by cubic spline interpolation").
      "Run the Zivot-Andrews unit-root test on 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8",
      "Readings were 4.0 at t = 1, 5.5 at t = 2 and 5.1 at t = 3. Fill in t = 1.5 by cubic spline "
      "interpolation.",
      // Ordinals joined by "and" say which of something the question does not name.
      "Determine the first and third quartiles of the monthly production figures 23, 27, 31, 25, "
      "29, 35, 28, 30.",
      // A quantity that none of the capability's results, inputs, name or keywords gives: a
      // p-value, a change in the variance, a critical value, a significance.
      "linear trend fit to 3,5,6,8,9,11: p-value of slope?",
      "When did the variance of this series change: 5, 5.1, 4.9, 5.2, 8, 2, 9, 1, 10, 0.5?",
      "Detect a change in volatility in 0.1, -0.1, 0.2, -0.2, 2, -3, 2.5, -2, 3, -2.5",
      "Ljung-Box test with 5 lags on 0.5, -0.2, 0.8, -0.6, 0.1, 0.4, -0.9, 0.3, -0.1, 0.7: what's "
      "the critical value?",
      "Sen's slope of 12, 14, 13, 17, 16, 19, 25 and its significance",
      "ADF test with 1 lag on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12 - is it significant at 5%?",
      "KPSS 2 lags 3 5 4 6 8 7 9 11 10 12 -> pval",
      "Box-Pierce with 3 lags on 0.5 -0.2 0.8 -0.6 0.1 0.4 -0.9 0.3: the t-stat?",
      // What an arrow asks for, when the capability gives nothing of the kind.
      "holt winters mult m=4 a=.3 b=.1 g=.2: 10 14 8 12 11 15 9 13 -> seasonal factors pls",
      // A count of change points or segments that the capability does not find.
      "Split 1, 1, 1, 5, 5, 5, 9, 9, 9, 2, 2, 2 into four segments of constant mean",
      "Optimal segmentation of 1, 1, 1, 5, 5, 5, 9, 9, 9, 2, 2, 2: where are the three change "
      "points?",
      "one split only: optimal segmentation of 3, 4, 3, 9, 10, 8, 4, 3, 4",
      // A model fitted before says where the data came from only for residuals of a test.
      "After fitting an ARIMA(1,1,1) to sales 10, 12, 13, 15, 16, 18, forecast the next 3 values.",
      "After fitting a GARCH(1,1), the residuals are 0.5, -0.4, 0.2, 0.1, -0.6, 0.3, -0.2, 0.4. Run "
      "the ARCH-LM test with 2 lags.",
      // Another capability's name before the data does not say what the data are.
      "Bartlett SE of r at lag 2 and the Ljung-Box Q: 3, 5, 2, 6, 4, 7, 5, 8, 4, 6",
      // Another name a capability is known by names it, not a plainer one.
      "I read about Brown's double exponential smoothing. Could you apply it with alpha 0.4 to 20, 23, "
      "27, 30, 35 and forecast the next value?",
      // A qualifier of another kind of quantity, though no capability names it.
      "coefficient of variation of 0.5, 0.2, 0.1",
      "Coefficient of variation: 0.5, 0.2, 0.1",
      // A symbol labels its value; the word before it names another method.
      "seasonal naive m=4: 30, 45, 38, 52, 33, 47, 41, 55 -> forecast next quarter",
      // An indexed symbol of another kind than the capability's.
      "ar(2) phi1 .5 phi2 .2: what is theta_1?",
      // Another version of the method, named beside its name.
      "Run a DF-GLS (Elliott-Rothenberg-Stock) unit root test on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12",
      "Perform a modified Dickey-Fuller (GLS-detrended) test on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12",
      "Modified Mann-Kendall (Hamed-Rao) trend test for 3, 5, 4, 6, 8, 7, 9, 11, 10, 12",
      "cubic trend fit to 1, 3, 8, 20, 40, 70 and forecast 2 steps",
      "Dickey-Fuller (Elliott-Rothenberg-Stock) unit root test on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12",
      "Run the Box-Ljung test on the squared residuals 0.5 -0.2 0.8 -0.6 0.1 0.4 -0.9 0.3 with 3 "
      "lags (McLeod-Li)",
      "Compute the Theil-Sen estimator with a Siegel repeated-medians variant on 3 5 4 6 8",
      // A name written with "'s" before the method's words, a keyword of another method written
      // whole, and an unknown word in the place of the plain kind.
      "I read about Brown's double exponential smoothing. Could you apply it with alpha 0.3 to 40, "
      "43, 47, 50, 55, 58 and forecast the next value?",
      "Hull moving average, period 4: 10, 11, 13, 12, 15, 17, 16, 19",
      // A model of other orders than the capability's name writes.
      "Is the AR(3) process with phi1 = 0.5 and phi2 = 0.2 stationary?",
      "ARIMA(1,2,0) with phi 0.5 on 10, 12, 15, 19, 24, 30, h=3",
      // A symbol after an arrow that begins as one of the outputs' symbols and goes on otherwise
      // names a result the capability does not give; a yes-or-no question sets no task.
      "steady-state KF, CV model | dt=0.5, q=1, r=0.5 → K_acc",
      "Is the AR(1) with phi 0.5 and noise variance 1 persistent?",
      // Another method named in a sentence of the asker's beliefs is asked all the same where
      // the asker says it is what ought to be done.
      "What's the mean absolute error of actual 3, 4, 5, 6 and forecast 3, 5, 4, 6? I think it "
      "should be the mean absolute scaled error.",
      // A terse question's first word, a name no capability uses, before "forecast"; a version
      // word before the method's name with a bracketed aside between.
      "Croston forecast: 0 0 3 0 0 0 5 0 2 0",
      "Is there a way to do Brown's triple (quadratic) exponential smoothing with alpha = 0.3 on 5, 7, "
      "10, 14, 19, 25? I need the next forecast for a lab.",
      // What a result is computed from ("the log-likelihood of the innovations", "the variance of
      // the residuals") is no result; a wish to do something to it asks nothing more.
      "With the local-level Kalman filter (q 1, r 2, prior mean 0, prior variance 5) on 0.5, 1.2, 0.8, "
      "1.9, could you list the innovations, i.e. each measurement minus its one-step prediction? I "
      "want to eyeball them.",
      "After fitting an AR(2) by OLS to 4.1, 3.7, 4.5, 4.9, 4.2, 3.8, 4.0, 4.6, 4.8, 4.3, 3.9, 4.4, "
      "I'd like to see the residuals themselves, one per fitted row, to eyeball them.",
      "After fitting a straight-line trend to 3, 5, 4, 7, 8, 7, 10, my exercise asks for the list of "
      "residuals. Can you give them?",
      "binary segmentation change points on 1 1 2 1 8 9 8 9 3 3 2 3",
      "3-point simple moving average of 4, 6, 5, 8, 9, 7; I also want the kurtosis.",
      // A ranking of all candidates, several peaks of what a change-point method finds one of, a
      // bracketed other name inside the asked phrase, and a capitalised name joined by "-".
      "For simple exponential smoothing of 20, 23, 21, 25, 24, 27, could you rank all of the alphas 0.1, "
      "0.3, 0.5, 0.7 and 0.9 from best to worst by their SSE?",
      "For the cumulative sum of deviations from the mean of 4, 5, 4, 9, 10, 9, 3, 2, 3, I need the two "
      "biggest peaks of |S_k|, not just the top one. How?",
      "Using classical additive decomposition with period 4, find the irregular (remainder) component of "
      "the series 31, 44, 58, 36, 33, 47, 62, 39, 35, 50, 66, 41.",
      "for my econometrics class: does x Granger-cause y with 2 lags? x = 1.2, 1.5, 1.1, 1.9, 2.2, 1.8, "
      "2.5, 2.7, 2.3, 3.0 and y = 0.8, 1.0, 1.3, 1.0, 1.7, 2.0, 1.6, 2.3, 2.5, 2.1",
      "How do I compute the McLeod-Li statistic (Ljung-Box applied to the squared residuals) at lag 4 for "
      "0.3, -1.1, 0.2, 1.8, -0.4, 0.1, -1.6, 0.5, 0.2, -0.9? It's for an assignment.",
      // Several lags of a capability that computes at one; running totals of the values.
      "cross-correlations for lags -2 to 2 between x = 1, 3, 2, 5, 4, 6 and y = 2, 1, 4, 3, 6, 5",
      "cumulative sum of 2, 4, 6, 8",
      // "I'd love to see ..." asks; "need all of them", "Can you list them?" refer back; a first
      // word in the plural that names things is what is asked.
      "I ran additive Holt-Winters (season 4, alpha 0.3, beta 0.1, gamma 0.2) on my shop's quarterly "
      "takings 40, 55, 62, 38, 44, 59, 67, 41. Forget the forecast - I'd love to see the four final "
      "seasonal components the method ends up with. Can you list them?",
      "residuals frm the linear trend fit of 5 7 8 12 13 15 - need all of them",
      // What an arrow asks for that is only what a result is computed from; an unknown word
      // before "component"; "how do I get it?", "What are they?" refer back; "how many of".
      "AR(2) fit by OLS, x = [2.1, 2.5, 2.2, 2.8, 3.0, 2.7, 3.3, 3.5, 3.1, 3.6] -> residual series e_t (all of "
      "them)",
      "For my assignment on multiplicative decomposition (m = 4) I need the irregular component for every "
      "quarter of 40, 62, 75, 48, 44, 70, 83, 52, 49, 76, 90, 57. How do I get it?",
      "Running the local-level Kalman filter on my scale readings - 70.2, 70.8, 69.9, 70.5, 71.1, with q = 0.1, "
      "r = 0.5, starting at 70 with variance 1 - gives me the filtered values, but what I actually need are the "
      "one-step prediction errors (the innovations) at each reading. What are they?",
      "Homework question: for 5, 7, 6, 9, 8, 11, 10, 12, 11, 14, 13, 15, how many of the sample autocorrelations "
      "at lags 1 to 6 lie outside their 95% Bartlett bands? Only the count is needed.",
      "residuals of the ar(1) least squares fit for 5 6 5.5 7 6.8 7.4 7.1 8 7.7 8.3",
      "ARMA(1,2): phi=0.6, theta=(0.3, -0.2) -> theoretical phi_11 ... phi_44",
      "augmented dickey fuler with intercept and trend on 5 7 6 9 8 11 10 13 12 14 , just give me tau",
      // Another mean; a wish passed on, then "What is it?"; a capitalised first word before a
      // numbered name; things in the plural after an arrow; words alone before a question mark.
      "Random one from a spreadsheet I'm cleaning up: the geometric mean of 4, 9, 16, 25 and 36. Nothing "
      "time-related, just need the number.",
      "Besides the Mann-Kendall S, my assignment wants Kendall's tau for 7, 9, 8, 11, 12, 10, 14. What is it?",
      "Spencer 15-point moving average: 5 7 6 8 9 8 10 11 10 12 13 12 14 15 14 16",
      "linear trend fit -> residuals e_t | x = [4.1, 4.8, 5.0, 5.9, 6.2, 6.8]",
      "HW multiplicative, m=4, a=.3 b=.1 g=.2: final seasonal factors? 30 22 35 45 33 24 38 50",
      "Holt-Winters additive m=4 a=.4 b=.1 g=.3, fitted values: 30 42 55 35 33 46 60 38",
      // The method a request's sentence says it uses, before the request word, is asked too.
      "My electricity usage for the last eight months was 310, 295, 330, 360, 345, 320, 300, 315 kWh. If I use "
      "a plain 3-month moving average, what's my forecast for next month?",
      // A terse wish that opens its clause asks.
      "kalman filter local level q .5 r 2 m0 0 p0 10 on 1.2 0.8 1.5 1.1 1.9, want the innovations (prediction "
      "errors) at each step",
      // Lower-case method names as the first word; "second-strongest"; "-> R^2 ?"; "list".
      "croston method forcast for intermitent demand 0 0 3 0 0 0 5 0 2",
      "spencer 15 point moving avrage of my data 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
      "second-strongest cross-correlation lag, K=3: x 1 4 2 5 3 6 4, y 2 1 5 3 6 4 7",
      "quad trend fit on x=[3,4,7,12,19,28] -> R^2 ?",
      "We learned the Kalman filter in class. For the local level filter with q = 1, r = 2, m0 = 0, p0 = 5 on "
      "1.2, 0.8, 1.9, list the innovations (prediction errors) at each step?",
      // A term of the results' letters at an index none of them has.
      "ARMA(1,1) phi 0.6 theta 0.3 sigma2 1: gamma_3",
      // A capitalised name before a kind of result names another method.
      "Apply Whittaker smoothing with alpha 0.3 to 3, 5, 4, 6, 8, 7, 9 and give the next forecast",
      // Another capability's symbols without "_".
      "ARMA(1,1) phi=0.5 theta=0.3 -> gamma0, gamma1",
      // A "what" after a comma says the request again; a word no text uses before "method"; a place
      // other than the first of a change point.
      "For a multiplicative decomposition of the quarterly sales 40, 56, 70, 48, 45, 61, 75, 51, 49, 66, 80, 55 I "
      "have the seasonal factors. What I still need is the irregular component, what's left after dividing out "
      "trend and season.",
      "ar(2) coefficients by burg method for 2.0 2.4 2.1 2.7 2.5 2.9 2.8 3.2",
      "second-best split point for a single mean shift: 2 2 3 6 7 6 10 10",
      // "count" opening a request; "extract" asking for what the capability does not give.
      "For the series 3, 6, 4, 8, 7, 10, 9, count the concordant pairs that enter the Mann-Kendall statistic.",
      "Using classical additive decomposition with period 4, extract the irregular component of 21, 34, 29, 16, 23, "
      "37, 31, 18, 25, 41, 34, 20.",
      // A person's name a few words before the method's name; words that end the question after an
      // arrow name what is asked.
      "My notes mention Brown's one-parameter linear exponential smoothing; with alpha 0.3 on 14, 16, 15, 19, 21, "
      "20, 24, what's the forecast for the next period?",
      "HW additive, m = 4, alpha = 0.3, beta = 0.1, gamma = 0.2 | x = 40, 58, 73, 47, 44, 62, 77, 50 -> the final "
      "seasonal components s_(n-3)..s_n",
      // A symbol asked with "= ?"; a term's coefficient written before "coefficient"; a search for the
      // largest lag; a named filter of a count of terms.
      "ARMA(2,1) phi=(0.5, 0.2) theta=0.4 sigma2=1 -> gamma_3 = ?",
      "DF, regression=ct | x = 3.4, 3.9, 3.6, 4.4, 4.1, 4.8, 5.2, 4.9, 5.6, 5.3 -> t-stat on the trend coefficient",
      "argmax_k ACF(k), k=1..5 | x = 3, 8, 4, 9, 5, 10, 4, 9, 3, 8",
      "Is the Henderson 13-term moving average the same as a centred one? Could you apply it to 10, 12, 11, 13, 15, "
      "14, 16, 18, 17, 19, 21, 20, 22, 24?",
      // A quadratic trend with quarterly dummies, which neither capability fits.
      "Can I fit a quadratic trend plus quarterly dummies to 12, 18, 22, 15, 16, 24, 30, 21, 23, 33, 41, 29 and "
      "forecast the next quarter?",
      // The irregular component, which no result of the seasonal indices is.
      "additive decomposition, m=4: irregular/remainder component (x - trend - seasonal) | x = [41, 56, 47, 33, 44, 58, "
      "51, 34, 46, 61, 54, 38]",
      // One statistic asked for each value of an input; a method named by a Greek letter.
      "Ljung-Box Q for each h = 1..5 separately: 0.3 -0.2 0.5 -0.4 0.1 0.6 -0.3 0.2 -0.5 0.4",
      "forecast with the theta method 30 32 35 33 37 40 next 2 periods",
      // A count of months to come is no penalty.
      "Subscriber counts by month were 410, 425, 418, 440, 452, 461. I'm after the average change per month between "
      "the first and the last month, and then that change carried forward 3 months past the last one.",
      // A value a method makes, asked at each of several times; a kind of trend the method does not have.
      "I fit a quadratic trend to 2, 3, 6, 10, 15, 22 and need the fitted value at each of the six time points.",
      "Holt-Winters with a multiplicative trend and multiplicative seasons, m = 4, alpha .3 beta .1 gamma .2: "
      "30, 42, 55, 38, 34, 48, 62, 43 -> forecast 1 ahead",
      // A sentence asking "where" after the data asks too.
      "Our sales trend seems to flatten partway through: 10, 12, 14, 16, 18, 19, 19.5, 20, 20.3. "
      "Where does the slope of the trend change?",
      // Fitted values at every time; values a method makes named by a label or before "?", with
      // their symbols after them; "report the" asks.
      "fitted values at each t from the quadratic trend fit of 4 7 12 19 28 39 52",
      "HW additive m=4, a=.3 b=.1 g=.2, final seasonal components: 10 16 22 12 11 18 24 13",
      "HW additive m=4 \u03b1=.3 \u03b2=.1 \u03b3=.2 on 12 18 23 15 14 20 25 17 -> final seasonal components s_{n-3..n}?",
      "HW multiplicative, m=4, alpha=0.3 beta=0.1 gamma=0.2, x = [30, 42, 55, 38, 33, 46, 60, 41, 36, 50, 65, 45] "
      "-> final seasonal factors s_(n-3)..s_n?",
      "Using multiplicative Holt-Winters with m = 4, alpha = 0.2, beta = 0.1 and gamma = 0.3 on 30, 50, 70, 40, "
      "33, 55, 77, 44, report the four final seasonal factors.",
      // A compound of the name with another second word names another model.
      "for the tracking lab we need the steady-state Kalman gains of a constant-acceleration model (position, "
      "velocity and acceleration, three states) with dt = 1, q = 0.1 and r = 1",
      // Values a method makes, then a word for values, after an arrow; the estimate of a term the
      // test sets; two words side by side of a capability that takes more; names joined by "-"
      // after the name.
      "lin trend OLS -> residual series e_t | x = 5.0, 5.9, 7.2, 7.8, 9.1, 9.7",
      "For my assignment: in the Dickey-Fuller regression of the differences on the lagged level with a "
      "constant, using 9, 11, 10, 13, 12, 15, 14, 17, what's the estimated intercept?",
      "Can I fit a quadratic trend plus quarterly seasonal dummies to 10, 14, 19, 13, 15, 21, 28, 20, 23, 31, "
      "40, 30 and forecast the next quarter?",
      "mann kendall hamed-rao modifed version (autocorr corrected) on 3 4 6 5 7 9 8 10",
      // Segments counted in the plural with "es"; what a wish after "what" is.
      "Where's the single best place to split 7, 8, 6, 7, 12, 13, 11, 12, 13 into two flat stretches, each at "
      "least 3 points long? And how much does the split cut the sum of squares?",
      "We run multiplicative Holt-Winters on quarterly demand (alpha 0.4, beta 0.1, gamma 0.3, m = 4) on 95, 64, "
      "118, 160, 104, 70, 129, 171, and what I actually need for planning are the final seasonal factors, one per "
      "quarter.",
      // A version word before a word of a result's meaning; a request restated after "i.e."; a
      // label after a model written with its orders that names what a result is computed from; a
      // word of time with "of" after an arrow.
      "The lecture on change points covered PELT, but the homework wants binary segmentation with penalty 3 on "
      "1, 1, 2, 6, 7, 6, 2, 1, 2. What does binary segmentation give?",
      "In class we did multiplicative decomposition. For 60, 90, 110, 70, 66, 98, 121, 77 with period 4, can you "
      "give me the irregular component, i.e. what's left after dividing out both trend and season?",
      "AR(1) OLS residuals: 2, 3, 5, 4, 6, 7, 6, 8",
      "AR(2) \u03c61 = 1.2, \u03c62 = -0.6 -> period of the pseudo-cycle (in periods)",
      // A test on a transform of the data; a rate converted; names joined by "-" of other methods;
      // a model fitted, not a moving average.
      "Ljung-Box test on squared values of 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8 with 4 lags",
      "Box-Pierce test with 3 lags on the absolute values of 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8",
      "annualised growth rate of 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2 monthly",
      "CAGR of 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2 in continuous compounding",
      "phillips-perron unit root on 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8, 6.5, 7.0",
      "Bai-Perron breaks on 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8, 6.5, 7.0",
      "Fit an MA(1) to 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2, 6.0, 6.4, 6.8, 6.5, 7.0",
      // The sibling's verb setting the task; a version word before "one"; several seasons; names
      // joined by "-" in a bracket after the name.
      "deseasonalize w additive seasonal indices, period 4: 30 42 50 36 33 45 54 39",
      "Last time I fitted a quadratic trend, but now I'd like a cubic one (with a t^3 term as well) on 3, 5, 10, "
      "19, 35, 58, 91. What does it forecast for the next period?",
      "holt winters additive with 2 seasonal periods at once (4 and 5), alpha .3 beta .1 gamma .2 on 5 8 6 9 12 "
      "10 6 9 7 10 13 11",
      "ljung box (varga-lindholm corrected) stat lag 5 for 0.2 -0.4 0.1 0.5 -0.3 0.6 -0.1 0.2 -0.5 0.3",
      // A word of time with "of" (not after an arrow); one result asked for each of a list's items.
      "AR(2) \u03c61=1.0, \u03c62=-0.5, complex roots; period of the pseudo-cycle (in periods)?",
      "For exponential smoothing homework I need the SSE for each of alpha = 0.2, 0.4, 0.6 and 0.8 on 25, 27, 24, "
      "29, 31, 28 - all four SSEs, so I can make a table.",
      // A label of states; joined names before a word for a version; Kendall's tau; a word that
      // begins with the capability's abbreviation and goes on with another's letters; a variance
      // asked at every step where only the estimates are a series.
      "HW additive m=4 a=.3 b=.1 g=.2, final seasonal states: 10 14 8 12 11 15 9 13",
      "ljung box w/ the hjorth-strand small sample correction, lag 3: 0.1 0.4 -0.2 0.3 -0.5 0.2 0.6 -0.1",
      "Mann-Kendall: Kendall's tau for 2 6 3 8 9 7 12",
      "dfgls unit root test (the gls detrended dickey fuller) on 3 4 4 5 7 6 8 9 9 11",
      "rts smoother, smoothed variance at every time step: q 1 r 2 m0 0 p0 5 z 1 2 1.5 2.5",
      // A model that learns from data.
      "lstm neural net forecast next 5 values 100 102 105 103 108 110",
      // Words after a colon that end the question; a result rescaled.
      "linear interpolation at t=2.5 for t=1,2,3,4 y=5,7,6,8: the error bound",
      "RMSE of actual 3 4 5 forecast 3 5 5: the normalised RMSE",
      // The model's order and another order said in words.
      "Yule-Walker AR(12) (one lag per month), x = 5.2, 4.8, 5.5, 6.1, 5.7, 5.0, 4.6, 5.3, 6.0, 6.4, 5.9, 5.1, "
      "4.9, 5.4, 6.2, 6.5, 5.8, 5.2, 4.7, 5.5, 6.1, 6.6, 6.0, 5.3, 5.0, 5.6 -> phi",
      // A result that is one number, asked at every step.
      "the local-level Kalman filter gives the final variance, but I need the filtered variance at every step "
      "for 5.1, 5.4, 5.0, 5.6 with q = 0.2, r = 1, prior mean 5 and prior variance 3. can I get the whole list?",
      // A count of things that share the extreme the capability finds one of.
      "Run simple exponential smoothing on 62, 66, 61, 70, 68, 73 with each of the constants 0.1, 0.3, 0.5 and "
      "0.7, and report the two constants with the smallest sums of squared one-step errors.",
  };
  for (const char* q : questions) {
    const JsonValue answer = zu::ask(pack, q);
    EXPECT_NE(text_of(answer, "outcome"), "SOLVED") << q << "\n" << zu::json_write(answer);
  }
}

// Readings that once ended SOLVED with values the question did not give, or with another
// quantity than the one asked for, are asked back; the values they read rightly stay read.
TEST(TimeSeriesAsk, NoConfidentWrongReading) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* outcome;
    const char* inputs;  // the inputs read when SOLVED
  };
  const Row rows[] = {
      // A coefficient list of another length than the model's order.
      {"Theoretical ACF of an MA(2) process with theta 0.6", "NEEDS_INPUT", ""},
      {"psi weights of ARMA(2,1) with phi1 = 0.5 and theta1 = 0.4", "NEEDS_INPUT", ""},
      // One number is no data series: the step of the random-walk filter takes the values one by
      // one.
      {"The current estimate is 10 with variance 2. A new measurement of 12 arrives. With process "
       "variance 0.5 and measurement variance 1, perform one Kalman filter step (predict and "
       "update).",
       "SOLVED", R"({"m":10,"p":2,"z":12,"q":0.5,"r":1})"},
      // A number right after a single-value input's symbol starts no series.
      {"Holt alpha .5 beta .3 h 2 10 12 13 15 16", "SOLVED",
       R"({"x":[10,12,13,15,16],"alpha":0.5,"beta":0.3,"h":2})"},
      {"Linear trend forecast h 3 5 7 9 11 13 15", "SOLVED", R"({"x":[5,7,9,11,13,15],"h":3})"},
      // ... but an extreme or another summary of a list asks for a quantity of another kind.
      {"which lag gives the biggest cross corelation between x = 3, 5, 4, 7, 6, 8 and y = 1, 3, "
       "5, 4, 7, 6, checking up to 2 lags either way",
       "NEEDS_INPUT", ""},
      {"What is the median of the 3-point simple moving averages of 4, 8, 6, 9, 7?", "NEEDS_INPUT", ""},
      // Bars take a size only of what a capability takes absolute values of: the cross-correlation
      // at one lag maximises nothing; the lag that does is searched up to the bound said. A reach
      // of more than one period is a horizon.
      {"which lag up to 2 maximises |ccf| between x = 0.5, 1.2, 0.8, 1.9, 1.1, 2.4 and y = 1.0, 0.7, "
       "1.5, 1.3, 2.2, 1.4",
       "SOLVED", R"({"x":[0.5,1.2,0.8,1.9,1.1,2.4],"y":[1,0.7,1.5,1.3,2.2,1.4],"K":2})"},
      {"AR(1): mu=50, phi=0.6, x_n=58 -> x_hat(n+3)?", "SOLVED", R"({"x":58,"phi":0.6,"mu":50,"h":3})"},
      {"How big is the variance of an ARMA(1,1) process with phi 0.5 and theta 0.5?", "NEEDS_INPUT", ""},
      {"Give me the midpoint of the simple moving averages of 4, 8, 6, 9, 7 with window 2.",
       "NEEDS_INPUT", ""},
      // An extreme of what the capability computes, which it does not find.
      {"Which lag between -2 and 2 gives the biggest cross-correlation between advertising 3, 5, "
       "4, 6, 8, 7, 9 and sales 10, 11, 14, 13, 15, 18, 17?",
       "NEEDS_INPUT", ""},
      // A method's name before "model" or "method": another method.
      {"can u fit a prophet modle to daily visits 230, 245, 260, 238, 251, 270, 290 and forcast "
       "next week",
       "NEEDS_INPUT", ""},
      {"Use Croston's method with smoothing constant 0.1 to forecast the intermittent demand 0, 3, "
       "0, 0, 5, 0, 2, 0, 0, 4.",
       "NEEDS_INPUT", ""},
      // The data written after a single value's name and a colon are no value of it.
      {"multiple change points with a penalty: 3, 3, 4, 8, 9, 8, 2, 2, 3", "NEEDS_INPUT", ""},
      // Another method's whole name: the mean absolute scaled error, not the mean absolute error.
      {"Over 4 weeks it predicted 510, 495, 530, 520 and the actual shipments were 500, 505, 540, "
       "515. My manager insists on the mean absolute scaled error. Can you compute it?",
       "NEEDS_INPUT", ""},
      // A number beside other numbers, after a symbol, or beside an input's word (or its start,
      // "param") in its sentence is no aside; a series goes on across an aside of words.
      {"Yearly peak river levels at our gauge: 2.1, 2.3, 2.2, 5.9 (that was the flood year), 2.6, "
       "2.7 metres. What is the Theil-Sen slope?",
       "SOLVED", R"({"x":[2.1,2.3,2.2,5.9,2.6,2.7]})"},
      {"My teacher mentioned a Hodrick-Prescott filter with lambda 1600 for quarterly GDP. Our GDP "
       "index was 100, 101.2, 102.5, 101.8, 103.0, 104.4. Can you apply it and give me the trend?",
       "NEEDS_INPUT", ""},
      {"LB Q(6) on resids of AR(1) (1 param): 0.5 -0.3 0.2 0.7 -0.6 0.1 -0.2 0.4 -0.5 0.3 0.0 "
       "-0.1 0.6 -0.4",
       "NEEDS_INPUT", ""},
      // ... and "1..4", which reads as 1 and .4, is the range of lags 1 to 4, no 1 and no .4.
      {"PACF of ARMA(1,1) phi=0.8 theta=-0.5, lags 1..4", "SOLVED",
       R"({"phi":[0.8],"theta":[-0.5],"K":4})"},
      // What the capability's name leaves out, asked for: "with drift" of the zero-drift forecast.
      {"Forecast 3 steps ahead with an ARIMA(1,1,0) with drift, phi 0.4, on 100, 103, 105, 110, 112",
       "NEEDS_INPUT", ""},
      // A quantity no capability gives, or a modifier of the asked one.
      {"How persistent is an AR(1) with phi 0.9, mean 10 and last value 12?", "NEEDS_INPUT", ""},
      {"What is the pessimistic forecast 2 steps ahead for an AR(1) with mean 10, phi 0.5 and "
       "last value 12?",
       "NEEDS_INPUT", ""},
      {"prediction error variance of ARMA(1,1), phi 0.7 theta 0.2, sigma2 = 1", "NEEDS_INPUT", ""},
      // The article "a" is no alpha.
      {"Holt's linear trend with beta 0.3 on 10, 12, 13, 15, 16, a 1-step forecast please",
       "NEEDS_INPUT", ""},
      // A count after "first" is how many of what follows it.
      {"first 4 autocorrelations of ARMA(1,1) with phi 0.6 and theta 0.2", "SOLVED",
       R"({"phi":0.6,"theta":0.2,"K":4})"},
      // "that's not what I want" may deny the words just before it.
      {"My friend computed the partial autocorrelation, but that's not what I want; I need the "
       "sample autocorrelation at lag 2 of 14, 19, 11, 17, 22, 13, 18, 24",
       "NEEDS_INPUT", ""},
      // A model written with its orders is asked for, even where its own reading has a doubt.
      {"We forecast with an ARIMA(1,1,0) and phi = 1.3 on the differences. Visits were 820, 840, "
       "870, 905 and 950. Can you forecast the next 2 days with that?",
       "NEEDS_INPUT", ""},
      // A percentage after numbers written without "%" is no item of their series.
      {"Dickey-Fuller test with a constant on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12, 14, 13, 10% "
       "significance",
       "SOLVED", R"({"x":[3,5,4,6,8,7,9,11,10,12,14,13],"regression":"c"})"},
      // ... nor is a count of steps, lags or periods to come.
      {"drift forecast of 10, 12, 13, 15, 16, two steps ahead", "SOLVED",
       R"({"x":[10,12,13,15,16],"h":2})"},
      {"Ljung-Box Q on 0.4, -0.2, 0.5, -0.3, 0.1, -0.6, 0.7, 0.3, -0.2, 3 lags", "SOLVED",
       R"({"x":[0.4,-0.2,0.5,-0.3,0.1,-0.6,0.7,0.3,-0.2],"h":3})"},
      // Weights written out whose count is not the window read.
      {"3-period linearly weighted moving average with weights 1, 2, 3, 4 of 40, 44, 43, 48, 50",
       "NEEDS_INPUT", ""},
      {"centred moving average of length 3 (the 2x4 MA) of 20, 34, 28, 16, 22, 38, 30, 18",
       "NEEDS_INPUT", ""},
      // The index of a sum is no lag asked.
      {"sum_{k=1..5} ACF(k) for x=[4, 6, 5, 8, 7, 9, 6, 10, 8, 11]", "NEEDS_INPUT", ""},
      // A count of time to come is no span lived through: the horizon, not the user's world.
      {"our monthly headcount went 120, 118, 125, 131, 129, 136. if I just extend the average change "
       "per month, where are we in 2 months?",
       "SOLVED", R"({"x":[120,118,125,131,129,136],"h":2})"},
      // ... another lag is no output of it.
      {"An ARMA(1,1) process has phi = 0.5, theta = 0.3 and white noise variance 2. Find its variance "
       "and its lag-2 autocovariance.",
       "NEEDS_INPUT", ""},
      // More steps ahead than a capability without a horizon gives are asked back.
      {"exponential smoothing update: F_t=1250, A_t=1190, α=.15 → F_{t+3}?", "NEEDS_INPUT", ""},
      {"Compute the simple moving average of 5 values: 4, 8, 6, 9, 7", "NEEDS_INPUT", ""},
      // An ARIMA model differenced once is no AR model of the series itself.
      {"Our monthly subscriber count has been 1520, 1544, 1561, 1590, 1602, 1630. A colleague fitted "
       "an ARIMA(2,1,0) with no constant and AR coefficients 0.3 and -0.1. What's the forecast for the "
       "next 4 months?",
       "NEEDS_INPUT", ""},
      // A horizon written as a count beyond the data is no default horizon.
      {"Annual enrolments at a college over seven years were 410, 432, 447, 470, 478, 501, 515. Fit "
       "a least-squares straight-line trend and project enrolment two years beyond the last year.",
       "SOLVED", R"({"x":[410,432,447,470,478,501,515],"h":2})"},
      // A quantity of the asker's own named by a word of a result's meaning ("level" of "level
      // shift") is no such result.
      {"Fit a logistic curve to the cumulative sales 3, 9, 20, 41, 70, 92, 104, 110 and estimate the "
       "saturation level.",
       "NEEDS_INPUT", ""},
      // Authors' names joined by "-" before the name name another version of the test.
      {"My professor mentioned a Novak-Lindqvist adjusted Box-Pierce test for short samples; run it on "
       "0.3, -0.5, 0.2, 0.6, -0.4, 0.1, -0.2, 0.5 with 2 lags.",
       "NEEDS_INPUT", ""},
      // The coefficient of a term the test sets is none of its results.
      {"Dickey-Fuller with a constant and a trend on 3, 5, 4, 7, 6, 8, 9, 8, 11, 12: what is the "
       "coefficient of the trend?",
       "NEEDS_INPUT", ""},
      // Another kind of the same family, or a curve a linear method is not.
      {"robust Box-Pierce test with 2 lags on 0.3, -0.5, 0.2, 0.6, -0.4, 0.1, -0.2, 0.5", "NEEDS_INPUT", ""},
      {"median absolute error of actuals 20, 22, 25, 24 and forecasts 21, 21, 26, 22", "NEEDS_INPUT", ""},
      {"linear interpolation with a cubic spline at t = 3 from (1, 5), (2, 8), (4, 11), (5, 12)", "NEEDS_INPUT",
       ""},
      // The weakest is no strongest; a time to double, a step after the result and a result
      // rescaled are computed by no capability.
      {"Which lag between -3 and 3 gives the weakest cross-correlation of x = 2, 4, 3, 6, 5, 8 and y = "
       "1, 3, 2, 5, 6, 4?",
       "NEEDS_INPUT", ""},
      {"exponential trend of 12, 15, 19, 24, 30: the doubling time", "NEEDS_INPUT", ""},
      {"differencing once of 4, 6, 9, 13, 18 and then the mean of the differences", "NEEDS_INPUT", ""},
      {"MAE of actuals 10, 12, 14 and forecasts 11, 12, 16 normalised by the mean of the actuals", "NEEDS_INPUT",
       ""},
      // A growth against the same period a year before is no growth rate over the span.
      {"year-over-year growth of the quarterly sales 80, 90, 95, 100, 88, 99, 104, 110", "NEEDS_INPUT", ""},
      // "R²" is the r-squared, which no capability gives.
      {"trend + seasonal dummies m=4 | 10 14 8 12 11 15 9 13 → R² of the regression", "NEEDS_INPUT", ""},
      // A capitalised name before "method", and a version word of the family ("quadruple"),
      // name other methods; a coefficient of a term the test sets is asked wherever it stands.
      {"My manager likes the Theta method. Could you run it on 120, 134, 129, 145, 150, 162 and give me "
       "the next 2 months?",
       "NEEDS_INPUT", ""},
      {"quadruple exponential smoothing with alpha 0.3 on 5, 7, 6, 9, 8, 11", "NEEDS_INPUT", ""},
      {"DF test with trend: coefficient on the trend term? 4, 6, 5, 8, 9, 11, 10, 12, 14, 13", "NEEDS_INPUT", ""},
      // An extreme after the result's short name is a search for it; "±3" a bound.
      {"ccf peak within ±2 lags: x = 4,2,5,7,3,6,8,5 ; y = 3,5,2,4,7,3,6,8", "NEEDS_INPUT", ""},
      // An AR(1) forecast from one value, with no mean or constant said, is not taken towards 0.
      {"AR(1) fcst: x_n = 31, phi = 0.6, h = 3", "NEEDS_INPUT", ""},
      // A name joined to a version word, and an indexed symbol of another capability's results.
      {"run the nordahl-corrected ljung box (small sample version) on 0.3 -0.2 0.5 -0.4 0.1 0.2 -0.3 0.4 "
       "lag 2",
       "NEEDS_INPUT", ""},
      {"For homework I have to list rho_1 up to rho_5 for an AR(2) with phi1 = 0.4 and phi2 = 0.2. Is there "
       "a quick way to get them?",
       "NEEDS_INPUT", ""},
      // The mean of each segment is a result of the searches that give their segments' means only.
      {"Penalised change points with a penalty of 4 on 2, 2, 3, 2, 7, 8, 7, 8, 3, 3: the mean of each segment",
       "NEEDS_INPUT", ""},
      // One more change point than the one found.
      {"CUSUM change point of 2, 3, 2, 8, 9, 8, 3, 2 and a second one after it", "NEEDS_INPUT", ""},
      // A person's name with "s" before "method" names another method.
      {"crostons method forecast for the intermittent demand 0 0 4 0 0 0 6 0 3 0", "NEEDS_INPUT", ""},
      // A place in a ranking other than the first is found by no capability.
      {"Which smoothing constant among 0.2, 0.4, 0.6, 0.8 gives the second smallest SSE for SES on 12, "
       "14, 13, 16, 15, 18?",
       "NEEDS_INPUT", ""},
      {"SES on 12 14 13 16 15 18, candidates 0.2 0.4 0.6 0.8: the 2 best alphas, ranked", "NEEDS_INPUT", ""},
      {"For x = 3, 5, 4, 7, 6, 8, 7, 9 and y = 4, 3, 6, 5, 8, 7, 9, 8, which lag up to 3 has the second "
       "largest cross-correlation in absolute value?",
       "NEEDS_INPUT", ""},
      // Fitting a curve of one capability and a rate another computes too: asked back, never
      // the other's rate.
      {"Members of my club grow by a percentage each year: 80, 96, 118, 140, 171. Fit an exponential "
       "curve and tell me the yearly growth rate; I don't need a forecast yet.",
       "AMBIGUOUS", ""},
      // Two lists joined by "and" after the words of both are not paired by their order.
      {"MASE: forecasts [15, 14, 16]; test values and history: [14, 15, 15] and [10, 12, 11]",
       "NEEDS_INPUT", ""},
      // A capability that takes every input of the reading and more, named by two words side by
      // side ("kalman step", "augmented Dickey-Fuller"), asks for what it lacks.
      {"kalman step prev est 4.0 var 0.5 new reading 4.6 meas noise r 0.4", "NEEDS_INPUT", ""},
      {"Carry out an augmented Dickey-Fuller unit-root test with a constant on the series 5.2, 5.5, 5.1, 5.9, "
       "6.3, 6.0, 6.6, 6.4, 7.1, 6.9 and compute the test statistic.",
       "NEEDS_INPUT", ""},
      // A period further ahead than the one step a capability gives is asked back.
      {"Simple exponential smoothing with alpha = 0.4 of the monthly sales 50, 54, 52, 57, 55: what's the "
       "forecast for month 8?",
       "NEEDS_INPUT", ""},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    const std::string shown = zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "outcome"), row.outcome) << row.question << "\n" << shown;
    if (std::string_view(row.outcome) != "SOLVED") continue;
    expect_inputs(answer, row.inputs, row.question);
  }
}

// A capability the question denies ("I don't want the Ljung-Box test", "not the Box-Pierce
// one") is never its reading, solved or asked back.
TEST(TimeSeriesAsk, DeniedCapabilityIsNeverTheReading) {
  const zu::ModelPack& pack = time_series_model();
  const std::string residuals = "0.5, -0.2, 0.8, -0.6, 0.1, 0.4, -0.9, 0.3, -0.1, 0.7";
  struct Row {
    std::string question;
    const char* denied;
  };
  const Row rows[] = {
      {"I don't want the Ljung-Box test on " + residuals + " with 4 lags", "ljung_box_test"},
      {"portmanteau test with 4 lags on " + residuals + ", not the Box-Pierce one", "box_pierce_test"},
      {"Not the symmetric MAPE: actual 100, 110, 120, forecast 98, 115, 118", "symmetric_mape"},
      {"the ordinary autocorrelation, not the partial one, at lag 2 of 3, 5, 4, 6, 8, 7, 9, 11",
       "sample_partial_autocorrelation"},
      // A word taken back by "? no,".
      {"Holt-Winters multiplicative? no, additive. m=4 a=.3 b=.1 g=.2 on 10 14 8 12 11 15 9 13",
       "holt_winters_multiplicative"},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    EXPECT_NE(text_of(answer, "capability"), row.denied) << row.question << "\n" << zu::json_write(answer);
  }
}

// A negation is followed where it denies something the capability does not compute with; one
// that picks values out of the data, or acts on them, is asked back.
TEST(TimeSeriesAsk, NegationsFollowedOnlyWhereTheyChangeNothingRead) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* outcome;
  };
  const Row rows[] = {
      {"Could you give me a 4-week exponential moving average of 12, 15, 14, 18, 20, 17 so I can "
       "see the trend without the noise?",
       "SOLVED"},
      {"how do I get the first four partial autocorrelations of an MA(1) with theta 0.6? they "
       "don't cut off, right?",
       "SOLVED"},
      {"What is the sample autocorrelation at lag 1 of 3, 5, 4, 6, 5, 7 without the first value?",
       "NEEDS_INPUT"},
      {"MAE of actual 3, 5, 4, 6 and forecast 3, 4, 5, 6, excluding the outlier", "NEEDS_INPUT"},
      {"Holt's linear trend forecast of 10, 12, 13, 15, 16 with alpha 0.5 and beta 0.3, but don't "
       "use the trend",
       "NEEDS_INPUT"},
      // A verb that takes values away from the data ("drop", "remove", "dropping") changes them;
      // the same word as a noun or without an object does not.
      {"Dickey-Fuller test on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12, 14, 13, drop the first value",
       "NEEDS_INPUT"},
      {"MAE of actual 3, 5, 4, 6 and forecast 3, 4, 5, 6, remove the outlier", "NEEDS_INPUT"},
      {"sample autocorrelation at lag 1 of 3, 5, 4, 6, 5, 7 after dropping the first two values",
       "NEEDS_INPUT"},
      {"Where did the level drop in 5, 5, 6, 5, 2, 2, 1, 2? Single change point in the mean, please",
       "SOLVED"},
      // The default of an optional input denied beside a value given for it is replaced by that
      // value; denied without one, it changes what is computed.
      {"simple exponential smoothing of 34, 29, 38, 41, 36, 40 at alpha 0.4, but start the level "
       "at 35 rather than the first week",
       "SOLVED"},
      {"simple exponential smoothing with alpha 0.5 of 31, 28, 33, 30, 35; the starting level should "
       "be 30, not the first value",
       "SOLVED"},
      {"simple exponential smoothing with alpha 0.5 of 31, 28, 33, 30, 35, but not from the first "
       "value",
       "NEEDS_INPUT"},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    EXPECT_EQ(text_of(answer, "outcome"), row.outcome) << row.question << "\n" << zu::json_write(answer);
  }
}

// A count of calendar time is a count of the data's periods only when the data come at that
// frequency, or the question does not say.
// The result asked: the capability's name at the opening names the capability, and a last
// sentence names which of its results is meant.
TEST(TimeSeriesAsk, ResultAskedAfterTheCapabilitysName) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    const char* target;
  };
  const Row rows[] = {
      {"Holt's linear trend with alpha 0.5 and beta 0.3 on 10, 12, 15, 16, 19, 21: only the final level.", "level"},
      {"Holt's linear trend with alpha 0.5 and beta 0.3 on 10, 12, 15, 16, 19, 21: what is the final level?",
       "level"},
      {"Holt's linear trend with alpha 0.5 and beta 0.3 on 10, 12, 15, 16, 19, 21. The forecast, please.",
       "forecast"},
      {"KPSS with 2 lags on 3, 4, 6, 5, 7, 8, 7, 9, 10: the long-run variance.", "long_run_variance"},
      {"Holt alpha .3 beta .1 on 5.1, 5.3, 5.0, 5.6, 5.9, 5.7, 6.2: the final level.", "level"},
      // "report the ..." asks; the coefficient of determination, R² and R^2 are the R-squared, of
      // the fitted line.
      {"Fit a straight-line trend by least squares to the annual enrolments 340, 352, 349, 371, 380, 377, 395, "
       "404 and report the coefficient of determination R² of the fitted line.",
       "r_squared"},
      {"R² of a straight-line trend: 11, 13, 12, 15, 17, 16, 19", "r_squared"},
      {"Fit a linear trend to 8.2, 8.9, 9.1, 9.8, 10.4, 10.9 and report the coefficient of determination R^2 of "
       "the fit.",
       "r_squared"},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    EXPECT_EQ(text_of(answer, "outcome"), "SOLVED") << row.question << "\n" << zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "target"), row.target) << row.question;
  }
}

TEST(TimeSeriesAsk, CalendarTimeCountsPeriodsOfItsOwnFrequency) {
  const zu::ModelPack& pack = time_series_model();
  struct Row {
    const char* question;
    bool solved;
  };
  const Row rows[] = {
      {"Monthly demand 50, 52, 55, 53, 58, 60. Drift forecast in 3 months?", true},
      {"Demand 50, 52, 55, 53, 58, 60. Drift forecast in 3 months?", true},
      {"Weekly demand 50, 52, 55, 53, 58, 60. Drift forecast in 3 months?", false},
      {"Daily sales were 10, 12, 13, 15, 16, 18, 19. What is the linear trend forecast in two weeks?",
       false},
      {"Weekly sales were 10, 12, 13, 15, 16, 18, 19. What is the linear trend forecast in two weeks?",
       true},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    EXPECT_EQ(text_of(answer, "outcome") == "SOLVED", row.solved)
        << row.question << "\n" << zu::json_write(answer);
  }
}

// A unit-root test's deterministic terms said in words, as people say them; a negation that
// does not fit the choices is asked back, never read as the choice of none.
TEST(TimeSeriesAsk, ChoicesSaidInWords) {
  const zu::ModelPack& pack = time_series_model();
  const std::string series = " on 3, 5, 4, 6, 8, 7, 9, 11, 10, 12, 14, 13";
  struct Row {
    std::string question;
    const char* outcome;
    const char* regression;  // the choice read; "" when none is read (the default holds)
  };
  const Row rows[] = {
      {"Dickey-Fuller test without trend" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with a constant but no trend" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with drift" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with out trend but with a constant" + series, "SOLVED", "c"},
      {"Dickey-Fuller test without a trend term" + series, "SOLVED", "c"},
      {"KPSS w/o trend, 2 lags" + series, "SOLVED", "c"},
      // A negation carried to the choice by a verb ("don't put a trend in", "don't care about").
      {"Dickey-Fuller test; don't put a trend in, just the intercept" + series, "SOLVED", "c"},
      {"KPSS test with 2 lags; I don't care about trend stationarity, only about a constant level" +
           series,
       "SOLVED", "c"},
      {"Dickey-Fuller test with an intercept only" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with no constant" + series, "SOLVED", "n"},
      {"Dickey-Fuller test with no intercept or trend" + series, "SOLVED", "n"},
      {"Dickey-Fuller test with no deterministic terms" + series, "SOLVED", "n"},
      {"Dickey-Fuller test with a constant and a linear trend" + series, "SOLVED", "ct"},
      {"Dickey-Fuller test with trend" + series, "SOLVED", "ct"},
      {"Dickey-Fuller test" + series, "SOLVED", ""},
      // Choices weighed as alternatives make none.
      {"KPSS test with 2 lags; I've no idea whether level or trend is right, so use the default" +
           series,
       "SOLVED", ""},
      {"KPSS test for trend-stationarity with 2 lags" + series, "SOLVED", "ct"},
      {"KPSS test with 2 lags, stationary around a level, not around a trend" + series, "SOLVED",
       "c"},
      // A trend model keeps its constant: the two cannot both hold.
      {"Dickey-Fuller test with a trend but no constant" + series, "NEEDS_INPUT", ""},
      {"Dickey-Fuller test; there shouldn't be any intercept or trend" + series, "SOLVED", "n"},
      {"KPSS with 2 lags, I do not want the trend-stationarity version" + series, "SOLVED", "c"},
      // The choice's code beside words that say another.
      {"Dickey-Fuller test with trend, regression n" + series, "NEEDS_INPUT", ""},
      // A colon ends the word value of an assignment.
      {"DF, regression=n:" + series.substr(3), "SOLVED", "n"},
      // A verb that takes the word away denies it as "no" does; "and" carries it to the next
      // choice's word ("drop the constant and the trend").
      {"Dickey-Fuller test; drop the constant and the trend" + series, "SOLVED", "n"},
      {"Dickey-Fuller test with the trend left out" + series, "SOLVED", "c"},
      {"KPSS test with 2 lags, leave the trend out" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with an intercept, skip the trend term" + series, "SOLVED", "c"},
      {"Dickey-Fuller test, leaving the constant out" + series, "SOLVED", "n"},
      // Participles and verbs of losing deny as the verbs do, never mended into other words.
      {"Dickey-Fuller test with the trend removed" + series, "SOLVED", "c"},
      {"Dickey-Fuller test; keep the intercept, lose the trend" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with a constant; forget the trend" + series, "SOLVED", "c"},
      // "nc", the older code of no constant.
      {"Dickey-Fuller test, the 'nc' version" + series, "SOLVED", "n"},
      // "nothing about" denies as "no" does, and over another thing joined by "or".
      {"Dickey-Fuller test; they said nothing about lags or trends" + series, "SOLVED", "c"},
      {"Dickey-Fuller test with no lags or trend" + series, "SOLVED", "c"},
      {"Dickey-Fuller test, leave out both constant and trend" + series, "SOLVED", "n"},
      {"Dickey-Fuller test; remove the deterministic trend, keep the intercept" + series, "SOLVED",
       "c"},
      {"Dickey-Fuller test, constant but trend excluded" + series, "SOLVED", "c"},
      // A line's slope is its trend.
      {"The KPSS null is stationarity around a straight line (intercept plus slope). With 2 lags, what is the "
       "statistic" +
           series,
       "SOLVED", "ct"},
      // "can stay out", "should be left out"; the kind word after a choice's word is that choice's.
      {"Dickey-Fuller test, put just a constant in; the trend term can stay out" + series, "SOLVED", "c"},
      {"Dickey-Fuller test; the trend should be left out" + series, "SOLVED", "c"},
      // Words that say how plain the denied thing is stand between the two.
      {"KPSS test with 2 lags; I see no obvious trend" + series, "SOLVED", "c"},
      // A negation of something else than the choices is not followed.
      {"Dickey-Fuller test, not on the logs" + series, "NEEDS_INPUT", ""},
      {"Dickey-Fuller test, not on the levels but on the differences" + series, "NEEDS_INPUT", ""},
  };
  for (const Row& row : rows) {
    const JsonValue answer = zu::ask(pack, row.question);
    const std::string shown = zu::json_write(answer);
    EXPECT_EQ(text_of(answer, "outcome"), row.outcome) << row.question << "\n" << shown;
    const JsonValue* inputs = answer.member("inputs");
    ASSERT_NE(inputs, nullptr) << row.question;
    const JsonValue* regression = inputs->member("regression");
    EXPECT_EQ(regression != nullptr && regression->is_string() ? regression->as_string() : "",
              row.regression)
        << row.question << "\n" << shown;
  }
}

}  // namespace
}  // namespace ts
