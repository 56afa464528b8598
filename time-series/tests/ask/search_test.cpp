// Capability search over the built-in Time Series pack: the capabilities a user means come first.
#include "ask/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "json/value.h"
#include "lib/registration.h"
#include "text/unicode.h"

namespace ts {
namespace {

// One result of engine_search, read from the JSON array it returns.
struct Hit {
  std::string key;
  std::string name;
  std::string topic;
};

// Parses the JSON text engine_search returns. A reply that is not an array fails the test and
// yields no hits, so the callers' size assertions stop before any indexing.
std::vector<Hit> search(std::string_view query, std::size_t limit = 60) {
  const std::string text = zu::engine_search(time_series_model(), query, limit);
  zu::JsonParseResult parsed = zu::json_parse(text);
  EXPECT_TRUE(parsed.ok() && parsed.value().is_array()) << text;
  std::vector<Hit> hits;
  if (!parsed.ok() || !parsed.value().is_array()) return hits;
  for (const zu::JsonValue& h : parsed.value().items()) {
    // Each hit object is expected to carry key, name and topic strings.
    hits.push_back({h.find_last("key")->as_string(), h.find_last("name")->as_string(),
                    h.find_last("topic")->as_string()});
  }
  return hits;
}

// Only the name is lowered, so the words passed in must already be lower case.
bool name_has(const Hit& h, std::string_view words) {
  return zu::to_lower(h.name).find(words) != std::string::npos;
}

TEST(TimeSeriesSearch, NamedMethodsComeFirst) {
  ASSERT_FALSE(search("ljung box").empty());
  EXPECT_EQ(search("ljung box")[0].key, "ljung_box_test");
  EXPECT_EQ(search("Ljung-Box")[0].key, "ljung_box_test");

  const std::vector<Hit> hw = search("holt winters");
  ASSERT_GE(hw.size(), 2u);
  // The two Holt-Winters variants may come in either order, so they are sorted before comparing.
  std::vector<std::string> first_two = {hw[0].key, hw[1].key};
  std::sort(first_two.begin(), first_two.end());
  EXPECT_EQ(first_two, (std::vector<std::string>{"holt_winters_additive",
                                                 "holt_winters_multiplicative"}));

  const std::vector<Hit> df = search("dickey fuller");
  ASSERT_GE(df.size(), 2u);
  EXPECT_TRUE(name_has(df[0], "dickey-fuller") && name_has(df[1], "dickey-fuller"));
}

TEST(TimeSeriesSearch, AbbreviationsAndTopics) {
  const std::vector<Hit> acf = search("ACF");
  ASSERT_FALSE(acf.empty());
  EXPECT_TRUE(name_has(acf[0], "acf")) << acf[0].name;

  const std::vector<Hit> ma = search("moving average");
  ASSERT_GE(ma.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(name_has(ma[i], "moving average")) << ma[i].name;

  // All seven leading results must share the topic "Kalman filtering", not just contain the word.
  const std::vector<Hit> kalman = search("kalman ");
  ASSERT_GE(kalman.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(kalman[i].topic, "Kalman filtering") << kalman[i].key;
}

TEST(TimeSeriesSearch, TyposAndUnfinishedWords) {
  const std::vector<Hit> typo = search("sample autocorelation ");
  ASSERT_FALSE(typo.empty());
  EXPECT_TRUE(name_has(typo[0], "autocorrelation")) << typo[0].name;

  // "ljun" has no trailing space, so as an unfinished last word it must still put ljung_box_test
  // first.
  const std::vector<Hit> open = search("ljun");
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(open[0].key, "ljung_box_test");
}

TEST(TimeSeriesSearch, WarmUpQueryAndLimits) {
  // The limit caps the count: 1 allows at most one hit, and 3 for "test" must give exactly three.
  EXPECT_LE(search("energy", 1).size(), 1u);
  EXPECT_EQ(search("test", 3).size(), 3u);
  // The raw text is compared, so a query of only "the of " must give exactly "[]".
  EXPECT_EQ(zu::engine_search(time_series_model(), "the of ", 60), "[]");
}

}  // namespace
}  // namespace ts
