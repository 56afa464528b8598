// Question-reading terms and the readings of relations, on a small pack with one relation.
#include "ask/terms.h"

#include <gtest/gtest.h>

#include "ask/ask.h"
#include "ask/general.h"
#include "ask/index.h"
#include "ask/rank.h"
#include "ask_test_util.h"
#include "engine/pack.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

// Speed built here as length 1, time -1 is what lets a stated "20 m/s" match the speed kind's
// dims, as checked in ReadTerms.
Kind kind(std::string name, int length, int time) {
  Kind k;
  k.name = std::move(name);
  k.dims[units::Dim::Length] = units::Exponent{length, 1};
  k.dims[units::Dim::Time] = units::Exponent{time, 1};
  return k;
}

// Every symbol gets the role "plain", the same role used by the labels and the implied "one hour"
// below.
RelationSymbol symbol(std::string name, std::string kind_name, std::string desc) {
  RelationSymbol s;
  s.name = std::move(name);
  s.kind = std::move(kind_name);
  s.role = "plain";
  s.desc = std::move(desc);
  return s;
}

// d = v t, with t defaulted unless the motion speeds up, and no reading near light speed.
ModelPack motion_pack(bool with_labels = true) {
  ModelPack pack = test::fresh_pack();
  for (Kind k : {kind("length", 1, 0), kind("time", 0, 1), kind("speed", 1, -1),
                 kind("number", 0, 0)}) {
    pack.kinds.emplace(k.name, k);
  }
  Relation r;
  r.key = "uniform_motion";
  r.name = "Uniform motion";
  r.equation = "d = v t";
  r.family = "kinematics";
  RelationSymbol t = symbol("t", "time", "the travel time");
  // The tests below show the effect: t may be left out and the default stands in, unless "speeds
  // up" sets the accelerating tag, in which case t is listed under needs.
  t.default_value = SymbolDefault{"s", {"accelerating"}, std::nullopt, 1.0};
  r.symbols = {symbol("d", "length", "the distance travelled"), symbol("v", "speed", "the speed"), t};
  // Without "flat road" in the question, the reading stays but the answer is NEEDS_INPUT with a
  // doubt about the level road. "near light" sets relativistic and removes the reading entirely.
  r.requires_ = {"level_road"};
  r.excludes = {"relativistic"};
  pack.relations.push_back(r);
  // Without these labels nothing names the asked quantity, which the out-of-scope test relies on.
  if (with_labels) {
    pack.labels.emplace("distance", std::pair<std::string, std::string>{"length", "plain"});
    pack.labels.emplace("how far", std::pair<std::string, std::string>{"length", "plain"});
    pack.labels.emplace("speed", std::pair<std::string, std::string>{"speed", "plain"});
  }
  // The ReadTerms test expects no doubt from the number 3 among the unsupported wordings, and none
  // from "brake" when the question says "braking". The plural "decelerations" still yields a doubt
  // naming "deceleration".
  pack.terms = test::json(R"({"unsupported": ["per unit", 3], "sign": ["deceleration", "brake"],
    "context": [{"phrase": "speeds up", "tag": "accelerating"},
                {"phrase": "near light", "tag": "relativistic"},
                {"phrase": "flat road", "tag": "level_road"}],
    "implied": [{"phrase": "one hour", "kind": "time", "role": "plain", "value": 3600,
                 "unit": "s"}]})");
  return pack;
}

// A string member gives its text, any other member its JSON form, and a missing member gives "-".
std::string text_of(const JsonValue& v, std::string_view key) {
  const JsonValue* m = v.find_last(key);
  return m != nullptr && m->is_string() ? m->as_string() : std::string(m ? json_write(*m) : "-");
}

// "2^3" contributes only its base "2" as a quantity, and "[1, 2]" adds the "a list of values"
// doubt. Of the asked words "how far", only "far" counts as content.
TEST(ReadTerms, WordingsQuantitiesAndAskedWords) {
  const ModelPack pack = motion_pack();
  const TermsReading t = read_terms(
      tokenize_question("How far per unit does a car go at 20 m/s in 30 s with decelerations, "
                        "braking and 2^3 [1, 2] when it speeds up?"),
      pack);
  EXPECT_EQ(t.general_doubts, (Strings{"the wording 'per unit' is not read by this reader",
                                       "the wording 'deceleration' is not read by this reader",
                                       "a list of values"}));
  Strings stated;
  for (const StatedQuantity& q : t.stated_quantities) stated.push_back(q.text);
  EXPECT_EQ(stated, (Strings{"20 m/s", "30 s", "2"}));
  EXPECT_EQ(t.stated_quantities[0].dims, pack.kinds.at("speed").dims);
  EXPECT_TRUE(t.context_tags.contains("accelerating"));
  EXPECT_EQ(t.asked_word_list, (Strings{"how", "far"}));
  EXPECT_EQ(t.asked_content, (WordSet{"far"}));
}


TEST(RelationReadings, LabelTargetAndPlacedQuantities) {
  const ModelPack pack = motion_pack();
  const JsonValue a = ask(pack, "How far does a car travel at a speed of 20 m/s in 30 s on a flat road?");
  EXPECT_EQ(text_of(a, "capability"), "uniform_motion");
  EXPECT_EQ(text_of(a, "kind"), "formula");
  // "how far" picks d through the length label. Speed and time fill v and t, and the flat road
  // satisfies the required situation.
  EXPECT_EQ(json_write(*a.find_last("request")),
            R"({"key":"uniform_motion","inputs":{"v":"20 m/s","t":"30 s"},"target":"d"})");
  // The relation declares no solved forms, so the engine finds no value; the answer passes
  // the engine's outcome on.
  EXPECT_EQ(text_of(a, "outcome"), text_of(*a.find_last("answer"), "outcome"));

  // An implied value fills the time; without a stated road the situation is doubted.
  const JsonValue implied = ask(pack, "How far does a car travel at a speed of 20 m/s in one hour?");
  // The implied 3600 is written as "3600.0 s", and it fills t even though the road is not stated.
  EXPECT_EQ(json_write(*implied.find_last("inputs")), R"({"v":"20 m/s","t":"3600.0 s"})");
  EXPECT_EQ(text_of(implied, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(text_of(implied, "message").find("the situation 'level road' is not stated"),
            std::string::npos);

  // A default stands in for the time unless the car speeds up.
  const JsonValue defaulted = ask(pack, "How far does a car travel at a speed of 20 m/s on a flat road?");
  // The defaulted t is not listed among the inputs, yet the question is not sent back for more
  // input.
  EXPECT_EQ(json_write(*defaulted.find_last("inputs")), R"({"v":"20 m/s"})");
  EXPECT_NE(text_of(defaulted, "outcome"), "NEEDS_INPUT");
  const JsonValue speeding =
      ask(pack, "How far does a car travel at a speed of 20 m/s on a flat road when it "
                       "speeds up?");
  EXPECT_EQ(json_write(*speeding.find_last("needs")), R"(["t"])");
}

TEST(RelationReadings, NoReadingGivesOutOfScopeWithTheGeneralDoubts) {
  // An excluded situation removes the relation's reading.
  const ModelPack pack = motion_pack();
  const JsonValue excluded = ask(pack, "How far does a car travel at a speed of 20 m/s near light speed?");
  EXPECT_EQ(text_of(excluded, "outcome"), "OUT_OF_SCOPE");
  // Even when the excluded situation drops the reading, the relation is still offered as an
  // alternative.
  EXPECT_EQ(json_write(*excluded.find_last("alternatives")),
            R"([{"capability":"uniform_motion","name":"Uniform motion"}])");

  // No label names the asked quantity.
  const ModelPack unlabelled = motion_pack(false);
  const JsonValue a = ask(unlabelled, "What is the speed of a car going 20 m/s per unit?");
  EXPECT_EQ(text_of(a, "outcome"), "OUT_OF_SCOPE");
  // The general doubt and the missing-label reason are joined with "; " inside the parentheses of
  // the out-of-scope message.
  EXPECT_EQ(text_of(a, "message"),
            "No capability of this model reads this question (the wording 'per unit' is not read "
            "by this reader; the asked quantity is not named). Search the capabilities, or use a "
            "documented example.");
}

TEST(RelationReadings, AskedWordsTheTargetDoesNotCover) {
  const ModelPack pack = motion_pack();
  TermsReading t = read_terms(
      tokenize_question("What overall distance does a car cover at 20 m/s in 30 s on a flat road?"),
      pack);
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  // Each ranked entry pairs the relation's position in the pack with its rank score.
  const std::vector<RankedCapability> ranked = {{0, 1.0f}};
  const std::vector<CandidateReading> rs = read_relations(*index, ranked, pack, t);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].target, "d");
  EXPECT_EQ(rs[0].doubts,
            (Strings{"the asked 'overall' is not part of the distance travelled"}));
  // The doubt about "overall" leaves the ranked score of 1.0 unchanged.
  EXPECT_EQ(rs[0].score, 1.0f);
}

TEST(GeneralReading, FormulaReadingsAndKeys) {
  const ModelPack pack = motion_pack();
  std::vector<CandidateReading> rs(3);
  rs[0].key = "a";
  rs[1].key = "uniform_motion";
  rs[2].key = "b";
  // Only the reading whose key names one of the pack's relations is kept, and keys "a" and "b" are
  // dropped. The limit of 4 below still yields one key, because only one entry is ranked.
  const std::vector<CandidateReading> kept = keep_formula_readings(rs, pack.relations);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].key, "uniform_motion");
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  const std::vector<RankedCapability> ranked = {{0, 2.0f}};
  EXPECT_EQ(top_ranked_keys(*index, ranked, 4), (Strings{"uniform_motion"}));
}

}  // namespace
}  // namespace zu
