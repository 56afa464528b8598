// Questions answered through ask: limits, documented questions, the general reading and the
// choice among readings.
#include "ask/ask.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ask/answer.h"
#include "ask/choose.h"
#include "engine/pack.h"
#include "reader_test_pack.h"

namespace zu {
namespace {

const ModelPack& pack() { return test::shared_reader_pack(); }

std::string text_of(const JsonValue& v, std::string_view key) {
  const JsonValue* m = v.find_last(key);
  return m != nullptr && m->is_string() ? m->as_string() : std::string(m ? json_write(*m) : "-");
}

std::vector<std::string> keys_of(const JsonValue& v) {
  std::vector<std::string> out;
  for (const JsonMember& m : v.members()) out.push_back(m.key);
  return out;
}

TEST(Ask, RefusesWhatItCannotRead) {
  const std::string at_limit(2000, 'x');
  EXPECT_EQ(text_of(ask(pack(), at_limit), "outcome"), "UNRECOGNIZED_FORMAT");
  // Characters are counted, not bytes: 2001 two-byte letters are refused, 2000 are not.
  std::string greek;
  for (int i = 0; i < 2001; ++i) greek += "\u03B1";
  const JsonValue too_long = ask(pack(), greek);
  EXPECT_EQ(json_write(too_long),
            R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,)"
            R"("message":"The question is longer than 2000 characters."})");
  std::string tokens;
  for (int i = 0; i < 400; ++i) tokens += "a ";
  EXPECT_EQ(text_of(ask(pack(), tokens), "message"), "The question is too long to read.");
  tokens.resize(tokens.size() - 2);
  EXPECT_NE(text_of(ask(pack(), tokens), "message"), "The question is too long to read.");
  EXPECT_EQ(text_of(ask(pack(), " \t\n"), "message"),
            "Type a question, e.g. one of the documented examples.");
  const JsonValue mark = ask(pack(), "?");
  EXPECT_EQ(text_of(mark, "outcome"), "UNRECOGNIZED_FORMAT");
  EXPECT_EQ(text_of(mark, "message"),
            "No capability of this model matches these words. Search the capabilities or use one "
            "of the documented examples.");
}

TEST(Ask, QueryWordsAreDistinctNormalisedContentWords) {
  EXPECT_EQ(query_words(tokenize_question("What's the forecast of forecasts, Forecast and 3 sales")),
            (std::vector<std::string>{"forecast", "sale"}));
  std::string many;
  for (int i = 0; i < 70; ++i) many += "w" + std::to_string(i) + " ";
  const std::vector<std::string> words = query_words(tokenize_question(many));
  ASSERT_EQ(words.size(), 60u);
  EXPECT_EQ(words.back(), "w59");
}

TEST(Ask, DocumentedQuestionWithOtherValues) {
  const JsonValue a = ask(pack(), "Smooth with alpha = 0.3 from the forecast 12 and the actual 15.");
  EXPECT_EQ(keys_of(a), (std::vector<std::string>{"capability", "name", "kind", "inputs", "target",
                                                  "request", "reading", "outcome", "message",
                                                  "answer"}));
  EXPECT_EQ(json_write(*a.find_last("request")),
            R"({"key":"ses_step","inputs":{"alpha":0.3,"previous":12.0,"actual":15.0},)"
            R"("target":null})");
  EXPECT_EQ(text_of(a, "reading"), "form");
  EXPECT_EQ(text_of(a, "outcome"), "SOLVED");
  EXPECT_EQ(text_of(a, "message"), "Exponential smoothing step.");
  const JsonValue& answer = *a.find_last("answer");
  EXPECT_EQ(text_of(answer, "outcome"), "SOLVED");
  EXPECT_EQ(json_write(*answer.find_last("value")), "12.9");

  const JsonValue rejected =
      ask(pack(), "Smooth with alpha = 1.5 from the forecast 12 and the actual 15.");
  EXPECT_EQ(text_of(rejected, "outcome"), "INVALID_INPUT");
  EXPECT_EQ(text_of(*rejected.find_last("answer"), "outcome"), "INVALID_INPUT");
  EXPECT_EQ(text_of(rejected, "message"), text_of(*rejected.find_last("answer"), "message"));

  EXPECT_EQ(json_write(ask(pack(), "which stock will rise tomorrow")),
            R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,)"
            R"("message":"This documented question is not answered by the package: see the )"
            R"(capability's guide for what it computes.","reading":"form"})");
}

TEST(Ask, DocumentedQuestionsThatDisagree) {
  ModelPack two = test::reader_pack();
  const std::string q = "Smooth with alpha = 0.5 from the forecast 10 and the actual 14.";
  two.forms.push_back(test::json(R"({"q": ")" + q +
                                 R"(", "outcome": "SOLVED", "key": "series_mean",
                                 "inputs": {"x": "[1, 2]"}})"));
  two.forms.push_back(test::json(R"({"q": ")" + q + R"(", "outcome": "NEEDS_INPUT"})"));
  const JsonValue a = ask(two, q);
  EXPECT_EQ(text_of(a, "outcome"), "AMBIGUOUS");
  ASSERT_NE(a.find_last("alternatives"), nullptr);
  EXPECT_EQ(json_write(*a.find_last("alternatives")),
            R"([{"capability":"series_mean","name":"Mean of a series"},)"
            R"({"capability":"ses_step","name":"Exponential smoothing step"}])");
  EXPECT_EQ(text_of(a, "reading"), "form");
}

TEST(Ask, GeneralReadingComputesTheBestReading) {
  const JsonValue a =
      ask(pack(), "What is the new forecast with previous = 10, actual = 14 and alpha = 0.5?");
  EXPECT_EQ(text_of(a, "capability"), "ses_step");
  EXPECT_EQ(text_of(a, "reading"), "reader");
  EXPECT_EQ(text_of(a, "target"), "forecast");
  EXPECT_EQ(text_of(a, "outcome"), "SOLVED") << json_write(a);
  EXPECT_EQ(json_write(*a.find_last("request")->find_last("target")), "null");
  EXPECT_EQ(json_write(*a.find_last("answer")->find_last("value")), "12");

  const JsonValue missing = ask(pack(), "What is the new forecast with previous = 10 and alpha = 0.5?");
  EXPECT_EQ(text_of(missing, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(text_of(missing, "capability"), "ses_step");
  EXPECT_EQ(json_write(*missing.find_last("needs")), R"(["actual"])");
  EXPECT_EQ(text_of(missing, "message"),
            "This looks like Exponential smoothing step, but the question could not be read "
            "completely (it needs: actual). Check the inputs and solve it from the form.");
  EXPECT_EQ(missing.find_last("answer"), nullptr);
}

TEST(Ask, NegationKeepsEveryReadingFromBeingComputed) {
  const JsonValue a = ask(pack(), "What isn't the new forecast with previous = 10, actual = 14 "
                                  "and alpha = 0.5?");
  EXPECT_EQ(text_of(a, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(text_of(a, "message").find("the word 'isnt' changes the meaning in a way this reader "
                                       "does not read"),
            std::string::npos)
      << text_of(a, "message");
}

TEST(Ask, DebugLinesOnlyForTheExactValueOne) {
  const char* question = "What is the mean of [1, 2, 3]?";
  for (const char* value : {"1", "true", "01"}) {
    setenv("ZU_ASK_DEBUG", value, 1);
    testing::internal::CaptureStderr();
    ask(pack(), question);
    const std::string err = testing::internal::GetCapturedStderr();
    if (std::string_view(value) == "1") {
      EXPECT_EQ(err.rfind("series_mean", 0), 0u) << err;
      const auto lines = std::count(err.begin(), err.end(), '\n');
      EXPECT_GE(lines, 1);
      EXPECT_LE(lines, 8);
    } else {
      EXPECT_EQ(err, "") << value;
    }
  }
  unsetenv("ZU_ASK_DEBUG");
}

// Hand-made readings for the choice among readings.
CandidateReading reading(std::string key, float score, bool complete) {
  CandidateReading r;
  r.key = std::move(key);
  r.score = score;
  if (r.key == "ses_step") {
    r.inputs = {EngineArg{"previous", ArgValue{ArgValue::Float{10.0}}},
                EngineArg{"actual", ArgValue{ArgValue::Float{14.0}}},
                EngineArg{"alpha", ArgValue{ArgValue::Float{0.5}}}};
  }
  if (r.key == "square_of") r.inputs = {EngineArg{"v", ArgValue{ArgValue::Float{7.0}}}};
  if (!complete) r.needs = {"x"};
  return r;
}

TEST(ChooseReading, AnswersTheBestCompleteReadingOrSaysItIsAmbiguous) {
  // A much better incomplete reading stands first.
  JsonValue a = choose_reading(pack(), std::vector{reading("series_mean", 10.0f, false),
                                                    reading("ses_step", 5.0f, true)});
  EXPECT_EQ(text_of(a, "outcome"), "AMBIGUOUS");
  EXPECT_EQ(text_of(a, "message"),
            "This could be Mean of a series or Exponential smoothing step: choose one.");
  EXPECT_EQ(json_write(*a.find_last("alternatives")),
            R"([{"capability":"ses_step","name":"Exponential smoothing step"}])");
  EXPECT_NE(a.find_last("needs"), nullptr);
  EXPECT_EQ(a.find_last("answer"), nullptr);

  // Less far ahead, it stands first only where it lacks nothing but inputs and is 1.3 times
  // ahead or more; one with a doubt of its own, or nearer, leaves the complete reading answered.
  a = choose_reading(pack(), std::vector{reading("series_mean", 7.4f, false),
                                          reading("ses_step", 5.0f, true)});
  EXPECT_EQ(text_of(a, "outcome"), "AMBIGUOUS");
  CandidateReading doubted = reading("series_mean", 7.4f, false);
  doubted.doubts = {"a doubt"};
  a = choose_reading(pack(), std::vector{doubted, reading("ses_step", 5.0f, true)});
  EXPECT_EQ(text_of(a, "outcome"), "SOLVED");
  EXPECT_EQ(a.find_last("alternatives"), nullptr);
  a = choose_reading(pack(), std::vector{reading("series_mean", 6.4f, false),
                                          reading("ses_step", 5.0f, true)});
  EXPECT_EQ(text_of(a, "outcome"), "SOLVED");

  // A complete reading close behind is a rival.
  a = choose_reading(pack(), std::vector{reading("ses_step", 6.0f, true),
                                          reading("square_of", 5.5f, true)});
  EXPECT_EQ(text_of(a, "outcome"), "AMBIGUOUS");
  EXPECT_EQ(text_of(a, "message"),
            "This question can be read by several capabilities (ses_step, square_of): choose one.");
  EXPECT_EQ(a.find_last("answer"), nullptr);
  EXPECT_EQ(keys_of(a).back(), "message");

  // Further behind, only one that asks for the same quantity.
  std::vector<CandidateReading> rs = {reading("ses_step", 6.0f, true),
                                      reading("square_of", 4.9f, true)};
  EXPECT_EQ(text_of(choose_reading(pack(), rs), "outcome"), "SOLVED");
  rs[0].target = "forecast";
  rs[1].target = "forecast";
  EXPECT_EQ(text_of(choose_reading(pack(), rs), "outcome"), "AMBIGUOUS");
  rs[1].score = 2.9f;
  EXPECT_EQ(text_of(choose_reading(pack(), rs), "outcome"), "SOLVED");

  // A complete reading that the engine refuses is no rival.
  rs = {reading("ses_step", 6.0f, true), reading("square_of", 5.5f, true)};
  rs[1].inputs.clear();
  EXPECT_EQ(text_of(choose_reading(pack(), rs), "outcome"), "SOLVED");

  // No complete reading: the best one's needs, other capabilities as alternatives.
  a = choose_reading(pack(), std::vector{reading("series_mean", 3.0f, false),
                                          reading("series_mean", 2.0f, false),
                                          reading("square_of", 1.0f, false)});
  EXPECT_EQ(text_of(a, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(json_write(*a.find_last("alternatives")),
            R"([{"capability":"square_of","name":"Square of a number"}])");
}

TEST(AnswerRecord, NeedsInputMessagePieces) {
  CandidateReading r = reading("series_mean", 1.0f, true);
  r.needs = {"phi", "mu"};
  r.unread = 2;
  r.doubts = {"d"};
  const JsonValue a = build_answer(pack(), r, "reader", JsonValue::array());
  EXPECT_EQ(text_of(a, "message"),
            "This looks like Mean of a series, but the question could not be read completely (it "
            "needs: phi, mu; 2 stated value(s) could not be placed; d). Check the inputs and solve "
            "it from the form.");
  EXPECT_EQ(json_write(*a.find_last("needs")), R"(["phi","mu"])");
  // A name given twice keeps its first place and its last value.
  CandidateReading twice = reading("nowhere", 1.0f, true);
  twice.inputs = {EngineArg{"a", ArgValue{ArgValue::Int{2}}},
                  EngineArg{"b", ArgValue{ArgValue::Text{"t"}}},
                  EngineArg{"a", ArgValue{ArgValue::Float{2.0}}}};
  const JsonValue u = build_answer(pack(), twice, "form", JsonValue::array());
  EXPECT_EQ(json_write(*u.find_last("inputs")), R"({"a":2.0,"b":"t"})");
  EXPECT_EQ(text_of(u, "name"), "");
  EXPECT_EQ(text_of(u, "kind"), "");
  EXPECT_EQ(text_of(u, "outcome"), "INVALID_INPUT");
  EXPECT_EQ(text_of(u, "message"), "unknown capability 'nowhere'");
}

}  // namespace
}  // namespace zu
