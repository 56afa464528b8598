// Capability search: query words, open last words, bonuses, worked scores, snippets, hit shape.
#include "ask/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask_test_util.h"
#include "engine/pack.h"
#include "json/value.h"

namespace zu {
namespace {

using test::procedure;
using Strings = std::vector<std::string>;

// A text of exactly 160 characters.
std::string exact_160() {
  std::string text;
  for (int i = 0; i < 16; ++i) text += "exactly x ";
  return text;
}

ModelPack search_pack() {
  ModelPack pack = test::fresh_pack();
  Procedure hw =
      procedure("holt_winters", "Holt-Winters seasonal forecast", "Exponential smoothing");
  hw.method = "additive level, trend and season recursions";
  hw.templates = {"seasonal smoothing with level, trend and season",
                  "total of the smoothed components"};
  pack.procedures.push_back(hw);

  Procedure lb = procedure("ljung_box_test", "Ljung-Box test", "autocorrelation");
  lb.method = "portmanteau statistic";
  lb.templates = {"autocorrelation test of residuals"};
  pack.procedures.push_back(lb);

  Procedure sn = procedure("seasonal_naive", "Seasonal naive forecast", "benchmarks");
  sn.method = "last season's value";
  pack.procedures.push_back(sn);

  Procedure cut = procedure("cut_texts", "Long texts", "");
  cut.templates = {"lengthy " + std::string(152, 'z'), "\u00E9 " + exact_160().substr(0, 159)};
  cut.method = exact_160();
  pack.procedures.push_back(cut);
  return pack;
}

JsonValue search(const ModelPack& pack, std::string_view query, std::size_t limit = 60) {
  const std::string text = engine_search(pack, query, limit);
  JsonParseResult r = json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? std::move(r).value() : JsonValue::array();
}

Strings keys(const JsonValue& hits) {
  Strings out;
  for (const JsonValue& h : hits.items()) out.push_back(h.find_last("key")->as_string());
  return out;
}

// The score of `key` among the hits of `query`; NaN when it is not among them.
double score_of(const ModelPack& pack, std::string_view query, std::string_view key) {
  const JsonValue hits = search(pack, query);
  for (const JsonValue& h : hits.items()) {
    if (h.find_last("key")->as_string() == key) {
      return std::stod(std::string(h.find_last("score")->number_text()));
    }
  }
  return std::nan("");
}

TEST(EngineSearch, NothingToLookFor) {
  const ModelPack pack = search_pack();
  for (const char* query : {"", "   ", "3 + [1, 2] ?", "what is to ", "qqq "}) {
    EXPECT_EQ(engine_search(pack, query, 60), "[]") << query;
  }
  EXPECT_EQ(engine_search(pack, "holt", 0), "[]");
}

TEST(EngineSearch, HitsInOrderWithTheirFields) {
  const ModelPack pack = search_pack();
  const JsonValue hits = search(pack, "holt winters");
  ASSERT_EQ(hits.items().size(), 1u);
  const JsonValue& h = hits.items()[0];
  Strings member_keys;
  for (const JsonMember& m : h.members()) member_keys.push_back(m.key);
  EXPECT_EQ(member_keys, (Strings{"key", "name", "kind", "topic", "score", "snippet"}));
  EXPECT_EQ(h.find_last("name")->as_string(), "Holt-Winters seasonal forecast");
  EXPECT_EQ(h.find_last("kind")->as_string(), "procedure");
  EXPECT_EQ(h.find_last("topic")->as_string(), "Exponential smoothing");

  EXPECT_EQ(keys(search(pack, "seasonal forecast")), (Strings{"holt_winters", "seasonal_naive"}));
  EXPECT_EQ(keys(search(pack, "seasonal forecast", 1)), Strings{"holt_winters"});
}

TEST(EngineSearch, OpenLastWord) {
  const ModelPack pack = search_pack();
  // A closed stop word is skipped; open, it may still be the start of a word ("to" of "total").
  EXPECT_EQ(keys(search(pack, "what is to")), Strings{"holt_winters"});
  // A closed two-letter word matches only itself.
  EXPECT_EQ(keys(search(pack, "lj")), Strings{"ljung_box_test"});
  EXPECT_EQ(keys(search(pack, "lj ")), Strings{});
}

TEST(EngineSearch, OnlyTwelveWordsAndTheTwelfthMayBeOpen) {
  const ModelPack pack = search_pack();
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "qqq ";
  EXPECT_EQ(keys(search(pack, eleven + "qqq ljung")), Strings{});
  EXPECT_EQ(keys(search(pack, eleven + "ho extra")), Strings{"holt_winters"});
  EXPECT_EQ(keys(search(pack, eleven + "ho extra ")), Strings{});
}

TEST(EngineSearch, HyphenPiecesMatchOnTheirOwn) {
  const ModelPack pack = search_pack();
  EXPECT_EQ(keys(search(pack, "box-ljung ")), Strings{"ljung_box_test"});
}

TEST(EngineSearch, KeyAndNameBonuses) {
  const ModelPack pack = search_pack();
  // The query is the key with blanks, in any letter case: 10 more than the same words reversed.
  EXPECT_NEAR(score_of(pack, "HOLT Winters ", "holt_winters") -
                  score_of(pack, "winters holt ", "holt_winters"),
              10.0, 0.0015);
  // The name contains the query: 3 more.
  EXPECT_NEAR(score_of(pack, "seasonal forecast ", "holt_winters") -
                  score_of(pack, "forecast seasonal ", "holt_winters"),
              3.0, 0.0015);
  EXPECT_EQ(score_of(pack, "seasonal forecast ", "seasonal_naive"),
            score_of(pack, "forecast seasonal ", "seasonal_naive"));
}

TEST(EngineSearch, WorkedScoresOfAOneCapabilityPack) {
  struct Case {
    std::string name;
    std::string key;
    std::string query;
    double score;
  };
  // One capability: every word weighs ln 2. For "ab ": the name field 4 x ln 2, the ranking's
  // name bonus 4, the name coverage 3; a two-letter query earns no name bonus.
  const std::vector<Case> cases = {
      {"Ab", "ab_x", "ab ", 9.773},
      {"Ab", "ab_x", "Ab", 9.773},
      {"Abc", "abc_x", "abc ", 12.773},
      {"Abc", "abc_x", "abc x ", 22.199},      // x from the key field, and the key bonus
      {"Abcdef", "abcdef_x", "abcd ", 7.041},  // a prefix: 0.7, no exact name word
      {"Abcdef", "abcdef_x", "abcd", 7.907},   // an open prefix: 0.85
  };
  for (const Case& c : cases) {
    ModelPack pack = test::fresh_pack();
    Procedure p = procedure(c.key, c.name, "");
    p.method = "m";
    pack.procedures.push_back(p);
    const JsonValue hits = search(pack, c.query);
    ASSERT_EQ(hits.items().size(), 1u) << c.query;
    EXPECT_EQ(std::stod(std::string(hits.items()[0].find_last("score")->number_text())), c.score) << c.query;
  }
}

TEST(EngineSearch, Snippets) {
  const ModelPack pack = search_pack();
  auto snippet = [&](std::string_view query) {
    const JsonValue hits = search(pack, query);
    return hits.items().empty() ? std::string("(none)")
                                : hits.items()[0].find_last("snippet")->as_string();
  };
  EXPECT_EQ(snippet("autocorrelation "), "autocorrelation test of residuals");
  EXPECT_EQ(snippet("ljung "), "portmanteau statistic");  // no sentence shares a word
  EXPECT_EQ(snippet("total "), "total of the smoothed components");
  // "season's" loses its apostrophe and its "s".
  EXPECT_EQ(snippet("seasons "), "last season's value");
  EXPECT_EQ(snippet("lengthy "), "lengthy " + std::string(152, 'z'));  // 160: whole
  // 161 characters (162 bytes): cut to 160 characters and an ellipsis.
  EXPECT_EQ(snippet("exactly "), "\u00E9 " + exact_160().substr(0, 158) + "\u2026");
  EXPECT_EQ(snippet("long "), exact_160());  // the method, exactly 160 characters
}

TEST(EngineSearch, ScoresHaveAtMostThreeDecimals) {
  const ModelPack pack = search_pack();
  for (const char* query : {"seasonal", "test of residuals", "hold winter", "forecasts"}) {
    const JsonValue hits = search(pack, query);
    for (const JsonValue& h : hits.items()) {
      const std::string_view text = h.find_last("score")->number_text();
      const std::size_t point = text.find('.');
      EXPECT_TRUE(point == std::string_view::npos || text.size() - point - 1 <= 3) << text;
    }
  }
}

}  // namespace
}  // namespace zu
