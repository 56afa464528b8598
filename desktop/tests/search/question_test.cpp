// Reading a question for the window: the reader's answer record into a reading or a notice,
// with a stand-in reader and search.
#include <gtest/gtest.h>

#include <string>

#include "json/value.h"
#include "search/question.h"

namespace {

using kestov::AskNotice;
using kestov::QuestionReading;

// The state is static so the plain functions in kServices can reach it. Each test sets answer or
// engine before calling read.
struct Fakes {
  static inline std::string answer;     // the reader's record, as JSON text
  static inline std::string engine;     // the engine's search answer
  static inline int searches = 0;       // calls of the cached search
  static inline std::string asked;
  // Records the question exactly as passed, so tests can see its trimming, and parses the record
  // each test wrote as JSON text.
  static zu::JsonValue ask(std::string_view q) {
    asked = std::string(q);
    return zu::json_parse(answer).value();
  }
  // Every engine search made while reading a question must ask for 20 hits, or the test fails
  // here.
  static std::string engine_search(std::string_view, std::size_t limit) {
    EXPECT_EQ(limit, 20u);
    return engine;
  }
  // Gives at most eight hits, hit0 to hit7, and counts its calls. A notice holding six of them
  // shows the cut from eight to six.
  static std::vector<kestov::SearchHit> search(std::string_view, std::size_t limit) {
    ++searches;
    std::vector<kestov::SearchHit> hits;
    for (std::size_t i = 0; i < 8 && i < limit; ++i)
      hits.push_back(kestov::make_search_hit("time_series", "hit" + std::to_string(i), "", "", 1.0f));
    return hits;
  }
};

const kestov::QuestionServices kServices{Fakes::ask, Fakes::engine_search, Fakes::search};

// Resets the search count so each reading counts its own searches from zero.
kestov::QuestionOutcome read(std::string answer, std::string_view question = "what is it?") {
  Fakes::answer = std::move(answer);
  Fakes::searches = 0;
  return kestov::read_question_with(kServices, question);
}

TEST(ReadQuestion, BlankQuestionAsksForOne) {
  Fakes::asked = "untouched";
  // The question holds nothing but whitespace, so the notice comes before the reader is asked, and
  // asked keeps its marker.
  const auto outcome = read("{}", " \t\xE3\x80\x80");
  ASSERT_TRUE(std::holds_alternative<AskNotice>(outcome));
  EXPECT_EQ(std::get<AskNotice>(outcome).message, kestov::kEmptyQuestionMessage);
  EXPECT_TRUE(std::get<AskNotice>(outcome).closest.empty());
  EXPECT_EQ(Fakes::asked, "untouched");
}

TEST(ReadQuestion, NoticeTakesTheAlternativesOrTheClosestSearchHits) {
  // Unread, no alternatives: the reader's message is not used, six search hits stand in.
  auto outcome = read(R"({"outcome":"OUT_OF_SCOPE","message":"m","capability":null})", "  q  ");
  // The surrounding spaces of "  q  " are trimmed before the reader sees it.
  EXPECT_EQ(Fakes::asked, "q");
  AskNotice notice = std::get<AskNotice>(outcome);
  EXPECT_EQ(notice.message, kestov::kUnreadQuestionMessage);
  EXPECT_EQ(notice.closest.size(), 6u);
  EXPECT_EQ(Fakes::searches, 1);

  // Ambiguous with a message: that message and the alternatives, repeats kept, at most six.
  outcome = read(R"({"outcome":"AMBIGUOUS","message":"Which one?","capability":7,"alternatives":[
      {"capability":"ar1_forecast","name":"x"},{"capability":"ar1_forecast"},{"name":"no id"},
      {"capability":"a"},{"capability":"b"},{"capability":"c"},{"capability":"d"},{"capability":"e"}]})");
  // The alternative without a capability is skipped and the repeated ar1_forecast is kept, so
  // ar1_forecast, ar1_forecast, a, b, c and d fill the six places and e is cut. The first takes
  // the catalogue title, not "x".
  notice = std::get<AskNotice>(outcome);
  EXPECT_EQ(notice.message, "Which one?");
  ASSERT_EQ(notice.closest.size(), 6u);
  EXPECT_EQ(notice.closest[0].title, "AR(1) forecast towards the mean");
  EXPECT_EQ(notice.closest[1].key, "ar1_forecast");
  EXPECT_EQ(notice.closest[5].key, "d");
  // With alternatives to show, the search is never called.
  EXPECT_EQ(Fakes::searches, 0);
}

TEST(ReadQuestion, ReadingCarriesValuesTargetAlternativesAndScore) {
  // The reading's score comes from the engine entry whose key matches, here 0.375, not from the
  // higher-scored "other".
  Fakes::engine = R"([{"key":"other","score":9},{"key":"ar1_forecast","score":0.375}])";
  const auto outcome = read(R"({"outcome":"SOLVED","message":"ok","capability":"ar1_forecast",
      "name":"AR one","answer":{"value":1},"needs":["h",3,"sigma2"],
      "inputs":{"ignored":1},
      "request":{"key":"ar1_forecast","inputs":{
          "a":"12 kg","b":"-3.5e-2 m/s","c":"12kg","d":"1e","e":7,"f":null,"g":true,
          "h":[1,2.5,"x"],"i":[[1,2],[3,4]],"j":{"re":1},"k":"  2\u3000kg  ","l":"5e3 ","m":"+.5 s"},
        "target":"y"},
      "alternatives":[{"capability":"ar1_forecast"},{"capability":"b2"},{"capability":"b2"},
        {"capability":"c3","name":"Named"}]})");
  ASSERT_TRUE(std::holds_alternative<QuestionReading>(outcome));
  const QuestionReading& r = std::get<QuestionReading>(outcome);
  EXPECT_EQ(r.hit.key, "ar1_forecast");
  EXPECT_EQ(r.hit.title, "AR(1) forecast towards the mean");  // the catalogue's title
  EXPECT_FLOAT_EQ(r.hit.score, 0.375f);
  EXPECT_EQ(r.outcome, "SOLVED");
  EXPECT_EQ(r.message, "ok");
  EXPECT_TRUE(r.has_answer);
  EXPECT_EQ(r.target, "y");
  // Only the string needs are kept, so the number 3 is dropped.
  EXPECT_EQ(r.needs, (std::vector<std::string>{"h", "sigma2"}));
  // Unlike a notice, a reading drops the alternative equal to its own capability and keeps the
  // repeated b2 once.
  ASSERT_EQ(r.alternatives.size(), 2u);
  EXPECT_EQ(r.alternatives[0].key, "b2");
  EXPECT_EQ(r.alternatives[1].title, "Named");

  struct Row {
    const char* name;
    const char* value;
    const char* unit;
  };
  // Each value is trimmed. A number followed by whitespace and then a word is split into value and
  // unit ("12 kg"). Text with no such break stays whole with no unit ("12kg", "1e"). Arrays are
  // joined with ", ", nested arrays and objects keep compact JSON, and null gives an empty value.
  const Row rows[] = {
      {"a", "12", "kg"},       {"b", "-3.5e-2", "m/s"},  {"c", "12kg", ""},
      {"d", "1e", ""},         {"e", "7", ""},           {"f", "", ""},
      {"g", "true", ""},       {"h", "1, 2.5, x", ""},   {"i", "[[1,2],[3,4]]", ""},
      {"j", "{\"re\":1}", ""}, {"k", "2", "kg"},         {"l", "5e3", ""},
      {"m", "+.5", "s"},
  };
  // The inputs come from the request, in its order, and the record's top-level inputs are ignored.
  ASSERT_EQ(r.inputs_read.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(r.inputs_read[i].name, rows[i].name);
    EXPECT_EQ(r.inputs_read[i].value, rows[i].value);
    EXPECT_EQ(r.inputs_read[i].unit, rows[i].unit);
  }
}

// A member named twice in the reader's record counts with its last occurrence.
TEST(ReadQuestion, RepeatedMembersTakeTheLast) {
  Fakes::engine = "[]";
  // Each of capability, outcome, message and target appears twice. Every expectation below matches
  // the second occurrence.
  const auto outcome = read(R"({"outcome":"NEEDS_INPUT","capability":"nothing_here",
      "message":"first","outcome":"SOLVED","message":"last","capability":"ar1_forecast",
      "request":{"key":"ar1_forecast","inputs":{"a":"1"},"target":"x","target":"y"}})");
  ASSERT_TRUE(std::holds_alternative<QuestionReading>(outcome));
  const QuestionReading& r = std::get<QuestionReading>(outcome);
  EXPECT_EQ(r.hit.key, "ar1_forecast");
  EXPECT_EQ(r.outcome, "SOLVED");
  EXPECT_EQ(r.message, "last");
  EXPECT_EQ(r.target, "y");
}

TEST(ReadQuestion, ShapesThatDoNotFitDegradeFieldByField) {
  // The engine text does not parse, which leaves the score at zero below.
  Fakes::engine = "not json";
  auto outcome = read(R"({"capability":"zz","outcome":"AMBIGUOUS","answer":{"v":1},
      "inputs":{"x":"1"},"request":{"inputs":[1]},"needs":"h","alternatives":{}})");
  const QuestionReading& r = std::get<QuestionReading>(outcome);
  // A capability the catalogue does not list takes its key as its title.
  EXPECT_EQ(r.hit.title, "zz");
  EXPECT_EQ(r.hit.score, 0.0f);
  EXPECT_FALSE(r.has_answer);  // ambiguous readings never count as answered
  // The request's inputs are an array, so no target is read from it.
  EXPECT_FALSE(r.target.has_value());
  ASSERT_EQ(r.inputs_read.size(), 1u);  // the record's own inputs stand in for the request's
  EXPECT_EQ(r.inputs_read[0].name, "x");
  // Needs given as a lone string, and alternatives given as an object, both read as empty.
  EXPECT_TRUE(r.needs.empty());
  EXPECT_TRUE(r.alternatives.empty());

  // A null answer does not count as answered, and a missing outcome reads as "".
  outcome = read(R"({"capability":"zz","answer":null})");
  EXPECT_FALSE(std::get<QuestionReading>(outcome).has_answer);
  EXPECT_EQ(std::get<QuestionReading>(outcome).outcome, "");
}

}  // namespace
