// The facts of a question, read once for all its readings.
#include "ask/question_facts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ask/index.h"
#include "engine/pack.h"
#include "reader_test_pack.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

const ModelPack& pack() { return test::shared_reader_pack(); }

struct Read {
  std::vector<Token> tokens;
  QuestionFacts facts;
};

// The tokens are kept beside their facts, which point into them.
std::unique_ptr<Read> read(std::string_view question) {
  auto r = std::make_unique<Read>();
  r->tokens = tokenize_question(question);
  r->facts = question_facts(*reader_index(pack()), r->tokens);
  return r;
}

// The position of the first token of this text.
std::size_t at(const Read& r, std::string_view text) {
  for (std::size_t i = 0; i < r.tokens.size(); ++i) {
    if (r.tokens[i].text == text) return i;
  }
  ADD_FAILURE() << "no token " << text;
  return 0;
}

struct AskedCase {
  const char* question;
  bool request_word;
  Strings head;  // of the asked phrase
  Strings qualifiers;
  const char* head_word;
  bool asks_for_anything;
  std::optional<Strings> last_head;  // the last sentence's asked phrase, when it is read
};

TEST(QuestionFacts, AskedPhraseOfTheQuestionAndOfItsLastSentence) {
  const AskedCase cases[] = {
      {"What is the 3-step forecast of an AR(1) with mean 50?", true, {"forecast"}, {"ar"},
       "forecast", false, std::nullopt},
      {"What is the number?", true, {"number"}, {}, "", true, std::nullopt},
      // Without a request word the opening words state givens; the last sentence may ask.
      {"An AR(1) has mean 15. The last value is 20. Forecast 3 periods ahead.", false, {}, {}, "",
       false, Strings{"forecast"}},
      // A request word anywhere: the last sentence is not read on its own.
      {"An AR(1) has mean 15. What is the forecast?", true, {"forecast"}, {}, "forecast", false,
       std::nullopt},
      // One sentence only: there is no last sentence of its own.
      {"mean of 4, 8, 6", false, {"mean"}, {}, "mean", false, std::nullopt},
  };
  for (const AskedCase& c : cases) {
    const auto r = read(c.question);
    const AskedFacts& a = r->facts.asked;
    EXPECT_EQ(a.request_word, c.request_word) << c.question;
    EXPECT_EQ(a.phrase.head, c.head) << c.question;
    EXPECT_EQ(a.phrase.qualifiers, c.qualifiers) << c.question;
    EXPECT_EQ(a.head, c.head_word) << c.question;
    EXPECT_EQ(a.asks_for_anything, c.asks_for_anything) << c.question;
    EXPECT_EQ(a.phrase.head, asked_phrase(r->tokens)) << c.question;
    ASSERT_EQ(r->facts.last.has_value(), c.last_head.has_value()) << c.question;
    if (c.last_head) EXPECT_EQ(r->facts.last->phrase.head, *c.last_head) << c.question;
  }
}

TEST(QuestionFacts, WordsModelsAndNegation) {
  struct Case {
    const char* question;
    Strings words;
    Strings model_labels;
    std::optional<std::int64_t> ar, ma;
    const char* negation;  // "" for none
  };
  const Case cases[] = {
      {"ARMA(1,1) ACF, no constant", {"arma", "acf", "no", "constant"}, {"arma(1,1)"}, 1, 1, "no"},
      // One order in brackets is no bracketed list: no label, but the model's order.
      {"is the AR(2) stationary or not", {"is", "the", "ar", "stationary", "or", "not"}, {}, 2,
       std::nullopt, ""},
      {"Holt-Winters' don't", {"holt", "winters", "dont"}, {}, std::nullopt, std::nullopt, "dont"},
  };
  for (const Case& c : cases) {
    const auto r = read(c.question);
    const QuestionFacts& q = r->facts;
    EXPECT_EQ(q.words, c.words) << c.question;
    EXPECT_EQ(q.words, word_parts(r->tokens)) << c.question;
    EXPECT_EQ(q.model_labels, c.model_labels) << c.question;
    const bool written = c.ar || c.ma;
    ASSERT_EQ(q.model_orders.has_value(), written) << c.question;
    if (written) {
      EXPECT_EQ(q.model_orders->ar, c.ar) << c.question;
      EXPECT_EQ(q.model_orders->ma, c.ma) << c.question;
    }
    EXPECT_EQ(q.negation.value_or(""), c.negation) << c.question;
  }
}

// The numbers glued to a model's name are its orders; the first single order is kept.
TEST(QuestionFacts, ModelOrderTokens) {
  const auto r = read("fit an AR(2) and an ARMA(1,1), then SMA(5) on 3, 4");
  const QuestionFacts& q = r->facts;
  const std::size_t two = at(*r, "2");
  const std::size_t pair = at(*r, "(1, 1)");
  const std::size_t five = at(*r, "5");
  EXPECT_EQ(q.order_tokens, (std::vector<std::size_t>{two, pair, five}));
  EXPECT_EQ(q.model_order, two);
}

// A final "and" ends a run even when a comma follows ("..., 329 and 336, compute ..."), but not
// when the comma goes on to another number: "1, 2 and 3, 4" are two lists joined by "and".
TEST(QuestionFacts, AFinalAndEndsARun) {
  const auto r = read("for 3, 5, 4 and 6, compute it; then 1, 2 and 7, 8");
  const QuestionFacts& q = r->facts;
  EXPECT_EQ(q.at[at(*r, "3")].number_run.size(), 4u);
  EXPECT_EQ(q.at[at(*r, "3")].number_run.back(), at(*r, "6"));
  EXPECT_EQ(q.at[at(*r, "1")].number_run.size(), 2u);
}

TEST(QuestionFacts, ValuesTheirUnitsWordsAndRuns) {
  const auto r = read("a time step of 0.25 s, alpha = 30 %, x: 3, 5, 4 and 6; y 2.1 1.7 2.6 [1, 2]");
  const QuestionFacts& q = r->facts;
  const TokenFacts& step = q.at[at(*r, "0.25")];
  ASSERT_TRUE(step.unit.has_value());
  EXPECT_EQ(step.unit->text, "s");
  EXPECT_FALSE(step.percent);
  ASSERT_FALSE(step.words.empty());
  EXPECT_EQ(step.words.front().word, "step");

  const TokenFacts& alpha = q.at[at(*r, "30")];
  EXPECT_TRUE(alpha.percent);
  ASSERT_TRUE(alpha.unit.has_value());
  EXPECT_EQ(alpha.unit->text, "%");

  const std::size_t three = at(*r, "3");
  EXPECT_EQ(q.at[three].number_run.size(), 4u);
  EXPECT_EQ(q.at[three].number_run.back(), at(*r, "6"));
  EXPECT_EQ(q.at[three].blank_run, (std::vector<std::size_t>{three}));
  const std::size_t first = at(*r, "2.1");
  EXPECT_EQ(q.at[first].blank_run, (std::vector<std::size_t>{first, first + 1, first + 2}));

  const TokenFacts& list = q.at[at(*r, "[1, 2]")];
  ASSERT_TRUE(list.list.has_value());
  EXPECT_EQ(json_write(*list.list), "[1,2]");
  EXPECT_FALSE(q.at[at(*r, "alpha")].list.has_value());
}

TEST(QuestionFacts, EquationAndValuesAtPoints) {
  const auto r = read("x_t = 2 + 0.8 x_{t-1} + e_t - 0.3 e_{t-1}; 2000 in 2010, at t = 3 it's 16");
  const QuestionFacts& q = r->facts;
  ASSERT_TRUE(q.equation.has_value());
  EXPECT_EQ(q.equation->constant, 2.0);
  EXPECT_EQ(q.equation->ar, (std::map<std::int64_t, double>{{1, 0.8}}));
  EXPECT_EQ(q.equation->ma, (std::map<std::int64_t, double>{{1, -0.3}}));
  EXPECT_EQ(q.equation->start, 0u);
  EXPECT_EQ(q.equation->end, at(*r, ";"));

  const std::size_t value = at(*r, "2000");
  const std::size_t year = at(*r, "2010");
  const std::optional<PointValue>& by_value = q.at[value].point_value;
  ASSERT_TRUE(by_value.has_value());
  EXPECT_EQ(by_value->point, 2010.0);
  EXPECT_EQ(by_value->value, 2000.0);
  EXPECT_EQ(by_value->numbers, (std::array<std::size_t, 2>{value, year}));
  EXPECT_EQ(q.at[at(*r, "in")].point, year);

  const std::size_t word = at(*r, "at");
  const std::optional<PointValue>& by_point = q.at[word].point_value;
  ASSERT_TRUE(by_point.has_value());
  EXPECT_EQ(by_point->point, 3.0);
  EXPECT_EQ(by_point->value, 16.0);
  EXPECT_FALSE(q.at[at(*r, "x_t")].point_value.has_value());
}

}  // namespace
}  // namespace zu
