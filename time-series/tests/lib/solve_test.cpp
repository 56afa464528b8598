// Whole computations on the built-in pack through the engine's JSON entry, as the desktop makes
// them: request text in, response text out.
#include <gtest/gtest.h>

#include <string>

#include "engine/solve.h"
#include "json/value.h"
#include "lib/registration.h"

namespace ts {
namespace {

struct SolveCase {
  const char* request;
  const char* outcome;
  const char* detail;  // the compact "values" member when SOLVED, else the message
};

TEST(TimeSeriesSolve, Ar1ForecastRequests) {
  const SolveCase cases[] = {
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3"},"target":null})",
       "SOLVED", R"([["forecast",52.744,""]])"},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","h":"3","sigma2":"4"},)"
       R"("target":null})",
       "SOLVED",
       R"([["forecast",52.744,""],["variance",6.9204,""],["lower",47.5879907271,""],)"
       R"(["upper",57.9000092729,""]])"},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"1","mu":"50"},"target":null})",
       "INVALID_INPUT",
       "AR(1) forecast towards the mean: |phi| must be less than 1 (stationarity)."},
      {R"({"key":"ar1_forecast","inputs":{"x":"58","phi":"0.7","mu":"50","sigma2":"0"}})",
       "INVALID_INPUT", "AR(1) forecast towards the mean: the innovation variance must be positive."},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.request);
    const zu::JsonParseResult response =
        zu::json_parse(zu::solve_json(time_series_model(), c.request));
    ASSERT_TRUE(response);
    const zu::JsonValue& r = response.value();
    EXPECT_EQ(r.find_first("outcome")->as_string(), c.outcome);
    if (std::string(c.outcome) == "SOLVED") {
      ASSERT_NE(r.find_first("values"), nullptr);
      EXPECT_EQ(zu::json_write(*r.find_first("values")), c.detail);
    } else {
      EXPECT_EQ(r.find_first("message")->as_string(), c.detail);
    }
  }
}

}  // namespace
}  // namespace ts
