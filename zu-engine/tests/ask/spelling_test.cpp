// Slips of typing mended before a question is read.
#include "ask/spelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "ask/index.h"
#include "engine/pack.h"
#include "reader_test_pack.h"

namespace zu {
namespace {

ReaderIndex index_of(std::vector<std::string> words, std::vector<std::string> symbols = {}) {
  ReaderIndex index;
  std::sort(words.begin(), words.end());
  index.vocabulary = std::move(words);
  for (std::string& s : symbols) index.input_symbols.insert(std::move(s));
  return index;
}

std::string mended(const ReaderIndex& index, std::string_view question) {
  std::vector<Token> tokens = tokenize_question(question);
  mend_question_words(index, tokens);
  std::string out;
  for (const Token& t : tokens) out += (out.empty() ? "" : " ") + t.lower;
  return out;
}

TEST(MendQuestionWords, MendsOneSlipFromExactlyOneIndexWord) {
  const ReaderIndex index = index_of({"forecast", "update", "later", "lagged", "logged",
                                      "gammas", "betweens", "smoothing", "autocorrelation",
                                      "weight", "correlation", "seasonal", "seasonally", "test", "process"},
                                     {"gamma"});
  struct Case {
    const char* question;
    const char* read;
  };
  const Case cases[] = {
      {"forcast", "forecast"},               // a dropped letter
      {"forecsat", "forecast"},              // two neighbouring letters swapped
      {"forecasst", "forecast"},             // an added letter
      {"forecasts", "forecasts"},            // known through its normal form: as written
      {"Forcasts", "forecast"},              // mended to the normal form
      {"autocorelations", "autocorrelation"},
      {"smoothnig", "smoothing"},
      {"updte", "update"},                   // short: a dropped letter is mended ...
      {"water", "water"},                    // ... a changed one is not,
      {"height", "height"},                  // not below seven characters,
      {"wieght", "weight"},                  // where two swapped letters are
      {"frcast", "frcast"},                  // two slips
      {"AR coefs, fcst", "ar coefficients , forecast"},  // shorthand written out
      {"avg const", "average constant"},
      {"psi wts, meas", "psi weights , measurement"},
      {"lgged", "lgged"},                    // one slip from two unrelated index words
      {"eight", "eight"},                    // a first letter is seldom the one dropped
      {"tset", "test"},                      // four letters: a swap (or see below)
      {"seasonaly", "seasonally"},           // forms of one word: the letter put back
      {"cross-corelation", "cross-correlation"},  // piece by piece
      {"gamma", "gamma"},                    // an input symbol
      {"between", "between"},                // a word of the reader's own lists
      {"ar2 one-stp forcast_x", "ar ( 2 ) one-stp forcast_x"},  // a model's order glued: "AR(2)"
      {"ar2 = 0.4", "ar2 = 0.4"},            // a coefficient's symbol
      {"proces variance", "process variance"},  // a letter short of a double "s"
      {"\u03c6\u03021, \u03c6\u03022", "phi1 , phi2"},  // a hat before a symbol's index
      {"meen", "meen"},                      // too short to mend
      {"What's the forcast?", "what the forecast ?"},
      {"whats it", "what it"},
      {"the partial autocorrelation function", "the partial autocorrelation"},
      {"the autocorrelation function", "the autocorrelation function"},
      {"\u03C6=0.8, \u0393 \u03C61", "phi = 0.8 , gamma phi1"},  // Greek letters spelt out
  };
  for (const Case& c : cases) EXPECT_EQ(mended(index, c.question), c.read) << c.question;
}

// Four letters with one left out are mended only into a word that names something.
TEST(MendQuestionWords, ShortWordsWithALetterLeftOutOnlyIntoNamingWords) {
  ReaderIndex index = index_of({"trend", "error", "scale"});
  index.naming_words = {"trend", "error"};
  EXPECT_EQ(mended(index, "linear trnd, eror"), "linear trend , error");
  EXPECT_EQ(mended(index, "sale"), "sale");  // "scale" names nothing
  EXPECT_EQ(mended(index, "tred"), "trend");
}

TEST(MendQuestionWords, CountsOfLagsAndStepsAhead) {
  const ReaderIndex index = index_of({"forecast"});
  struct Case {
    const char* question;
    const char* read;
  };
  const Case cases[] = {
      {"forecast three steps ahead", "forecast 3 steps ahead"},
      {"twelve periods out", "12 periods ahead"},
      {"with two lags", "with 2 lags"},
      {"with zero lags", "with 0 lags"},
      {"zero augmentation lags", "0 augmentation lags"},
      {"zero mean", "zero mean"},
      {"one step of the filter", "one step of the filter"},
      {"the two change points", "the two change points"},
      {"over four years", "over four years"},
      {"two years ahead", "2 years ahead"},
      {"three", "three"},
      {"lags 1 to 6", "lags 6"},             // a range of lags counts up to its end
      {"lags 1 through 5", "lags 5"},
      {"which lag between -2 and 2", "which lag between 2"},  // up to 2 either way
      {"which lag between -2 and 3", "which lag between -2 and 3"},
      {"lags 1 - 4 of x", "lags 4 of x"},
      {"lag 2 to 6", "lag 2 to 6"},
      {"lags 1..4", "lags 4"},                // "1..4" reads as 1, "." and .4
      {"lags -3..3", "lags 3"},
      {"k=1..5", "k = 5"},
      {"x_t = 1 - 0.5 x", "x_t = 1 - 0.5 x"},  // a sign after "=" is no range
      {"sum_{k=1..5}", "sum_ { k = 1 to 5 }"},  // nor is the index of a sum
      {"5 days from now", "5 days ahead"},     // a count after the data is ahead
      {"three periods after the end of the series", "3 periods ahead the series"},
      {"two years beyond the last year", "2 years ahead year"},
      {"2 terms later", "2 terms ahead"},
      {"the one-step-ahead forecast", "the 1 - step-ahead forecast"},
      {"one-step errors", "one-step errors"},
      {"at least three points", "at least 3 points"},
      {"two more periods", "2 more periods"},
      {"just one more week", "just one more week"},  // one more is no count ahead
      {"ACVF c_2 of 1, 2, 3", "acvf autocovariance lag 2 of 1 , 2 , 3"},  // lags as symbols
      {"r_3: 4, 7, 5", "autocorrelation lag 3 : 4 , 7 , 5"},
      {"r_3: 0.4", "r_3 : 0.4"},
      {"r_1..r_4", "r_1 . . r_4"},
  };
  for (const Case& c : cases) EXPECT_EQ(mended(index, c.question), c.read) << c.question;
  std::vector<Token> tokens = tokenize_question("three steps ahead");
  mend_question_words(index, tokens);
  EXPECT_EQ(tokens[0].kind, TokenKind::Number);
  EXPECT_EQ(tokens[0].value, 3.0);
}

TEST(MendQuestionWords, ATypingErrorIsReadLikeTheWord) {
  static const ModelPack pack = test::reader_pack();
  const JsonValue a =
      ask(pack, "What is the new forcast with previous = 10, actual = 14 and alpha = 0.5?");
  const JsonValue* outcome = a.find_last("outcome");
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->as_string(), "SOLVED") << json_write(a);
  EXPECT_EQ(json_write(*a.find_last("answer")->find_last("value")), "12");
}

}  // namespace
}  // namespace zu
