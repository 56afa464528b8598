// Capability search: reading the engine's hits, their order and cut, and the one-entry cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search.h"

namespace {

using kestov::SearchCache;
using kestov::SearchHit;

// A stand-in engine that answers a fixed text and counts its calls.
struct FakeEngine {
  static inline int calls = 0;
  static inline std::string last_query;
  static inline std::size_t last_limit = 0;
  static inline std::string answer;
  static std::string search(std::string_view query, std::size_t limit) {
    ++calls;
    last_query = std::string(query);
    last_limit = limit;
    return answer;
  }
  static void reset(std::string text) {
    calls = 0;
    last_query.clear();
    answer = std::move(text);
  }
};

std::vector<std::string> keys(const std::vector<SearchHit>& hits) {
  std::vector<std::string> out;
  for (const SearchHit& h : hits) out.push_back(h.key);
  return out;
}

TEST(Search, OrderByScoreThenKeyAndCutToTheLimit) {
  const std::string text =
      R"([{"key":"ar_yule_walker","name":"n","kind":"procedure","topic":"t","score":0.2},)"
      R"({"key":"ar1_forecast","score":0.25},)"
      R"({"key":"ar_forecast","score":0.2},)"
      R"({"key":"zz_unscored"},)"
      R"({"key":"bad_score","score":"high"},)"
      R"({"name":"no key","score":9},)"
      R"({"key":7,"score":9}])";
  EXPECT_EQ(keys(kestov::hits_from_engine_text(text, 60)),
            (std::vector<std::string>{"ar1_forecast", "ar_forecast", "ar_yule_walker",
                                      "bad_score", "zz_unscored"}));
  EXPECT_EQ(keys(kestov::hits_from_engine_text(text, 2)),
            (std::vector<std::string>{"ar1_forecast", "ar_forecast"}));
  EXPECT_TRUE(kestov::hits_from_engine_text("not json", 60).empty());
  EXPECT_TRUE(kestov::hits_from_engine_text(R"({"key":"x"})", 60).empty());
}

// A member named twice counts with its last occurrence, as everywhere the program reads JSON.
TEST(Search, RepeatedMembersOfAHitTakeTheLast) {
  const std::vector<SearchHit> hits = kestov::hits_from_engine_text(
      R"([{"key":"first_key","name":"First","topic":"T1","score":0.5,)"
      R"("key":"not_listed","name":"Last","topic":"T2","score":2}])",
      60);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].key, "not_listed");
  EXPECT_EQ(hits[0].title, "Last");
  EXPECT_EQ(hits[0].topic, "T2");
  EXPECT_FLOAT_EQ(hits[0].score, 2.0f);
}

TEST(Search, HitsAreTitledFromTheCatalogue) {
  const std::vector<SearchHit> hits = kestov::hits_from_engine_text(
      R"([{"key":"ar1_forecast","name":"engine name","topic":"engine topic","score":1.5},)"
      R"({"key":"not_listed","name":"Its own name","topic":"Its topic","score":1},)"
      R"({"key":"nameless","name":"","score":0.5}])",
      60);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].title, "AR(1) forecast towards the mean");
  EXPECT_EQ(hits[0].topic, "ARIMA models");
  EXPECT_EQ(hits[0].model_display, "Time Series");
  EXPECT_EQ(hits[0].model_id, "time_series");
  EXPECT_FLOAT_EQ(hits[0].score, 1.5f);
  EXPECT_EQ(hits[1].title, "Its own name");
  EXPECT_EQ(hits[1].topic, "Its topic");
  EXPECT_EQ(hits[2].title, "nameless");
  EXPECT_EQ(hits[2].topic, "");
}

TEST(Search, CachedByTrimmedQueryAndLimit) {
  SearchCache cache = kestov::init_search_cache();
  FakeEngine::reset(R"([{"key":"a","score":1},{"key":"b","score":2},{"key":"c","score":3}])");
  auto search = [&](std::string_view q, std::size_t limit) {
    return kestov::search_with(cache, FakeEngine::search, q, limit);
  };

  // Blank queries touch neither the engine nor the cache.
  for (std::string_view blank : {"", "  \t ", "\xE3\x80\x80"}) EXPECT_TRUE(search(blank, 60).empty());
  EXPECT_EQ(FakeEngine::calls, 0);

  EXPECT_EQ(keys(search("  trend ", 60)), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(FakeEngine::calls, 1);
  EXPECT_EQ(FakeEngine::last_query, "trend");  // the engine sees the trimmed query
  EXPECT_EQ(FakeEngine::last_limit, 60u);

  // The same trimmed query and limit come from the cache, also when the engine would now
  // answer differently.
  FakeEngine::answer = "[]";
  EXPECT_EQ(keys(search("trend", 60)), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(FakeEngine::calls, 1);
  EXPECT_TRUE(search("   ", 60).empty());  // a blank query leaves the entry as it was
  EXPECT_EQ(keys(search("trend\t", 60)).size(), 3u);
  EXPECT_EQ(FakeEngine::calls, 1);

  // Another limit searches again and replaces the entry; so does another query.
  EXPECT_TRUE(search("trend", 6).empty());
  EXPECT_EQ(FakeEngine::calls, 2);
  EXPECT_TRUE(search("trend", 60).empty());
  EXPECT_EQ(FakeEngine::calls, 3);
  EXPECT_TRUE(search("Trend", 60).empty());
  EXPECT_EQ(FakeEngine::calls, 4);
}

TEST(Search, RealEngineFindsTheForecast) {
  const std::vector<SearchHit> hits = kestov::search_capabilities("ar(1) forecast mean", 6);
  ASSERT_FALSE(hits.empty());
  EXPECT_LE(hits.size(), 6u);
  bool found = false;
  for (const SearchHit& h : hits) found = found || h.key == "ar1_forecast";
  EXPECT_TRUE(found);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);
}

}  // namespace
