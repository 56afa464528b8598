// The built-in catalogue entry and model record as the program reads them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/builtin_models.h"

namespace {

using kestov::catalog_index;
using kestov::model_record_of;

// The table holds one model; the lookup gives its index and record, and pack() returns the same
// object on every call.
TEST(BuiltinModels, TableHoldsTheTimeSeriesModelOnly) {
  ASSERT_EQ(kestov::builtin_models().size(), 1u);
  const auto ref = kestov::find_builtin_model("time_series");
  ASSERT_TRUE(ref.has_value());
  EXPECT_EQ(ref->index, 0u);
  EXPECT_EQ(ref->model->id, "time_series");
  EXPECT_EQ(&ref->model->pack(), &ref->model->pack());

  // Another model of the catalogue's family, and near misses of the id.
  for (const char* id : {"other_model", "Time_series", "time_series/", "time-series", ""}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(kestov::find_builtin_model(id).has_value());
    EXPECT_EQ(model_record_of(id), nullptr);
    EXPECT_EQ(kestov::catalog_entry(id), nullptr);
  }
}

TEST(BuiltinModels, CatalogueKeepsTheOneEntryWithItsTopics) {
  const std::vector<kestov::IndexModel>& index = catalog_index();
  // The index is built once and the same vector is returned on every call.
  EXPECT_EQ(&index, &catalog_index());  // built once
  ASSERT_EQ(index.size(), 1u);
  const kestov::IndexModel& m = index[0];
  EXPECT_EQ(m.id, "time_series");
  EXPECT_EQ(m.display, "Time Series");
  EXPECT_EQ(m.field, "Mathematics & Statistics");
  EXPECT_EQ(m.version, "1.0.3");
  ASSERT_EQ(m.topics.size(), 14u);
  EXPECT_EQ(m.topics.front().name, "ARIMA models");
  EXPECT_EQ(m.topics.back().name, "Trend fitting");

  // A set of ids as large as the count shows that all 77 capability ids are distinct across the 14
  // topics.
  std::set<std::string> ids;
  std::size_t count = 0;
  for (const kestov::IndexTopic& t : m.topics) {
    for (const kestov::IndexCapability& c : t.caps) {
      ++count;
      ids.insert(c.id);
      EXPECT_EQ(c.kind, "procedure") << c.id;
    }
  }
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(ids.size(), 77u);

  // catalog_place points into the index at the topic and capability, and gives nullopt when either
  // the model or the capability id is unknown.
  const auto place = kestov::catalog_place("time_series", "ar1_forecast");
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->topic->name, "ARIMA models");
  EXPECT_EQ(place->capability->title, "AR(1) forecast towards the mean");
  EXPECT_EQ(kestov::catalog_place("time_series", "no_such_capability"), std::nullopt);
  EXPECT_EQ(kestov::catalog_place("other_model", "ar1_forecast"), std::nullopt);
}

// Every capability in the catalogue must have a record entry titled the same and an explanation,
// and both lists hold exactly 77 entries.
TEST(BuiltinModels, RecordHoldsEveryCatalogueCapability) {
  const kestov::ModelRecord* record = model_record_of("time_series");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->id, "time_series");
  EXPECT_EQ(record->dist, "time-series-kestov");
  EXPECT_EQ(record->display, "Time Series");
  EXPECT_EQ(record->version, "1.0.3");
  EXPECT_EQ(record->caps.size(), 77u);
  EXPECT_EQ(record->explain.size(), 77u);
  for (const kestov::IndexTopic& t : catalog_index()[0].topics) {
    for (const kestov::IndexCapability& c : t.caps) {
      SCOPED_TRACE(c.id);
      const kestov::CapData* cap = kestov::find_cap(*record, c.id);
      ASSERT_NE(cap, nullptr);
      EXPECT_EQ(cap->name, c.title);
      EXPECT_NE(kestov::find_explain(*record, c.id), nullptr);
    }
  }
}

// The ar1_forecast entry as stored: an equation of 13 styled pieces whose first is x with a
// combining circumflex, three conditions with a parallel list of optional math in which the second
// is empty, four outputs, and an example of four inputs keyed by name.
TEST(BuiltinModels, Ar1ForecastRecord) {
  const kestov::ModelRecord& record = *model_record_of("time_series");
  const kestov::CapData& cap = *kestov::find_cap(record, "ar1_forecast");
  EXPECT_EQ(cap.kind, "procedure");
  ASSERT_EQ(cap.eq.size(), 13u);
  EXPECT_EQ(cap.eq[0].text, "x\u0302");
  EXPECT_EQ(cap.eq[1].text, "n+h");
  EXPECT_EQ(cap.eq[1].style, 2);
  EXPECT_EQ(cap.eq[3].style, 1);
  ASSERT_TRUE(cap.math.has_value());
  ASSERT_EQ(cap.conditions.size(), 3u);
  EXPECT_EQ(cap.conditions[0].as_string(), "|phi| < 1");
  ASSERT_EQ(cap.cond_math.size(), 3u);
  EXPECT_TRUE(cap.cond_math[0].has_value());
  EXPECT_FALSE(cap.cond_math[1].has_value());
  ASSERT_EQ(cap.outputs.size(), 4u);
  EXPECT_EQ(cap.outputs[0].symbol, "forecast");
  EXPECT_EQ(cap.outputs[3].meaning, "the upper 95 % limit (prediction interval)");
  EXPECT_FALSE(cap.target.has_value());
  ASSERT_EQ(cap.example.size(), 4u);
  EXPECT_EQ(cap.example.at("phi").value, "0.7");
  EXPECT_EQ(cap.example.at("phi").unit, "");
  const kestov::Explain& explain = *kestov::find_explain(record, "ar1_forecast");
  // The short explanation holds braced placeholders tagged out, val and in.
  EXPECT_EQ(explain.short_text,
            "The {out:forecast} forecast for horizon {val:h} is pulled toward the mean {in:mu}, "
            "with a prediction interval of [{out:lower}, {out:upper}].");
  EXPECT_TRUE(explain.standard.has_value());
}

}  // namespace
