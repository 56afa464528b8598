#include "lib/registration.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../procedures/native_call.h"
#include "base/fatal.h"
#include "procedures/capability.h"
#include "procedures/dispatch.h"

namespace ts {
namespace {

using test::arg_map;
using test::describe;
using test::integer;
using test::number;

TEST(TimeSeriesModel, OnePackWithItsDispatcher) {
  const zu::ModelPack& pack = time_series_model();
  EXPECT_EQ(&pack, &time_series_model());
  EXPECT_EQ(pack.native, &dispatch_native);
  EXPECT_EQ(pack.procedures.size(), 77u);
}

TEST(TimeSeriesModel, ConcurrentFirstCallersShareIt) {
  std::vector<const zu::ModelPack*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = &time_series_model(); });
  }
  for (std::thread& t : threads) t.join();
  for (const zu::ModelPack* p : seen) EXPECT_EQ(p, &time_series_model());
}

// A distribution that does not load is broken built-in data: fatal, with the loader's message.
TEST(LoadTimeSeriesPack, BrokenDistributionIsFatal) {
  for (const char* text : {"", "[1, 2]", "{\"procedures\": 3}"}) {
    const zu::OrMessage<zu::ModelPack> direct = zu::load_pack(text);
    ASSERT_FALSE(direct.ok()) << text;
    try {
      (void)load_time_series_pack(text);
      ADD_FAILURE() << "no fatal error for " << text;
    } catch (const zu::FatalError& e) {
      EXPECT_EQ(std::string(e.what()),
                "the bundled model data is valid: " + zu::debug_quote(direct.message()));
    }
  }
}

// The dispatcher's table and the distribution declare the same capabilities, each with the
// same inputs in the same order, required or not alike, under the same topic.
TEST(CapabilityTable, AgreesWithTheDistribution) {
  const zu::ModelPack& pack = time_series_model();
  ASSERT_EQ(pack.procedures.size(), capabilities().size());
  for (const Capability& cap : capabilities()) {
    SCOPED_TRACE(cap.key);
    const zu::Procedure* p = zu::find_procedure(pack.procedures, cap.key);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->native);
    EXPECT_EQ(p->topic, cap.topic);
    ASSERT_EQ(p->inputs.size(), cap.inputs.size());
    for (std::size_t i = 0; i < cap.inputs.size(); ++i) {
      EXPECT_EQ(p->inputs[i].symbol, cap.inputs[i].name);
      EXPECT_EQ(p->inputs[i].required, cap.inputs[i].required()) << cap.inputs[i].name;
    }
  }
}

// The worked example through the pack's dispatcher: first run, replay, residual 0.
TEST(TimeSeriesModel, Ar1ForecastThroughTheDispatcher) {
  const zu::ArgMap args = arg_map(
      {{"x", number(58)}, {"phi", number(0.7)}, {"mu", number(50)}, {"h", integer(3)},
       {"sigma2", number(4)}});
  zu::NativeOutcome out;
  time_series_model().native(out, "ar1_forecast", args);
  EXPECT_EQ(describe(out),
            "outputs {forecast: 52.744, variance: 6.9204, lower: 47.5879907271, "
            "upper: 57.9000092729} residual 0");
}

}  // namespace
}  // namespace ts
