// The request word, the asked phrase and the reader's word sets.
#include "ask/phrase.h"
#include "ask/word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ask_test_util.h"
#include "engine/pack.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

Strings sorted(const WordSet& set) {
  Strings out(set.begin(), set.end());
  std::sort(out.begin(), out.end());
  return out;
}

struct PhraseCase {
  const char* question;
  Strings head;        // asked_phrase
  Strings qualifiers;  // of phrase_words from the request to the sentence's end
};

TEST(AskedPhrase, HeadAndQualifiers) {
  const PhraseCase cases[] = {
      {"What is the CAGR of the yearly revenues [2000, 2300, 2100, 2600]?", {"cagr"},
       {"yearly", "revenues"}},
      {"What is the standard error of the sample autocorrelation at lag 1 of [12, 15, 11]?",
       {"standard", "error"}, {"sample", "autocorrelation"}},
      {"Kalman filter: prior estimate -3.5, measurement -2.0. Find the posterior.",
       {"posterior"}, {}},
      {"Is the AR(2) process with phi1 = 0.5 and phi2 = 0.3 stationary?", {}, {}},
      {"Forecast 3 steps ahead for an AR(1) process with mean 50.", {"forecast"}, {}},
      // The first head word is never a connective; fillers after it stay in the head.
      {"Compute of the mean", {"of", "the", "mean"}, {}},
      {"What", {}, {}},
      {"What is 5 % growth", {"growth"}, {}},
      // A word glued to a number by "-" goes with the number; a spaced "-" still ends the head.
      {"What is the 3-step forecast error variance of the model?", {"forecast", "error", "variance"},
       {"model"}},
      {"What is the 3 - step forecast", {}, {}},
      // An auxiliary verb before the head asks; the head is what follows it.
      {"What does the PACF of an ARMA model with phi 0.5 look like?", {"pacf"}, {"arma", "model"}},
      {"Run a tabular CUSUM on the readings.", {"tabular", "cusum"}, {}},
      {"Carry out the Box-Pierce test with 4 lags.", {"out", "the", "box-pierce", "test"}, {}},
      {"What is (the) rate", {}, {}},
      // A word that names the value right after it is a given, and what "no" or "without" denies
      // a setting: neither is part of what is asked.
      {"seasonal diff s=4, D=1: 10, 14, 8, 12, 11", {"seasonal", "diff"}, {}},
      {"What is the SES forecast alpha 0.2 of [3, 4, 5]?", {"ses", "forecast"}, {}},
      {"What is the DF statistic no constant of [3, 4, 5]?", {"df", "statistic"}, {}},
      {"What is the Dickey-Fuller statistic without a trend term of [3, 4, 5]?",
       {"dickey-fuller", "statistic"}, {}},
      {"What is the what's-up value", {"whats-up", "value"}, {}},
      // Without a request word, an opening phrase with its article that a value follows after
      // "is" states a given; "relative to" ends the head.
      {"The previous estimate is 25 with variance 4.", {}, {}},
      {"The previous estimate of the level", {"previous", "estimate"}, {"level"}},
      {"The previous estimate of the level is 25.", {}, {"level"}},
      {"Compute the MASE relative to the naive forecast", {"mase"}, {}},
      // A request word that ends its sentence asks about the phrase opening its clause.
      {"for my data 1, 2, 3, a 2-week moving average would be what?", {"moving", "average"}, {}},
      {"Find one two three four five six seven eight nine of ten",
       {"one", "two", "three", "four", "five", "six", "seven", "eight"}, {}},
      {"Find one two three four five six seven eight of a b c d e f g h",
       {"one", "two", "three", "four", "five", "six", "seven", "eight"},
       {"b", "c", "d", "e", "f", "g"}},
  };
  for (const PhraseCase& c : cases) {
    const std::vector<Token> tokens = tokenize_question(c.question);
    EXPECT_EQ(asked_phrase(tokens), c.head) << c.question;
    const RequestSpan span = find_request(tokens);
    const bool request_word = tokens[span.request].lower == "what" ||
                              tokens[span.request].lower == "find" ||
                              tokens[span.request].lower == "compute";
    const std::size_t start = span.request + (request_word ? 1 : 0);
    EXPECT_EQ(phrase_words(tokens, start, span.end).qualifiers, c.qualifiers) << c.question;
  }
}

TEST(FindRequest, LastRequestWordAndItsSentence) {
  const std::vector<Token> t =
      tokenize_question("Find x; what is the rate? Then compute the mean of it. More");
  const RequestSpan span = find_request(t);
  EXPECT_EQ(t[span.request].lower, "compute");
  EXPECT_EQ(t[span.end].text, ".");
  EXPECT_EQ(find_request({}).end, 0u);
  // Without a request word the sentence is searched from the second token.
  const std::vector<Token> u = tokenize_question("Rate. Now");
  EXPECT_EQ(find_request(u).request, 0u);
  EXPECT_EQ(find_request(u).end, 1u);
}

TEST(FindRequest, WordsThatAskOnlyWhereTheyCanAsk) {
  struct Case {
    const char* question;
    const char* request;  // the request word found, "" for none
  };
  const Case cases[] = {
      {"CUSUM change point estimate for 1, 2, 9", ""},
      {"what is the steady state gain", "what"},
      {"what is the estimate of the slope", "what"},
      {"Estimate the slope of 1, 2, 4", "estimate"},
      {"for 1, 2, 4 estimate the slope", "estimate"},
      {"fit a trend to 1, 2, 4 and state the slope", "state"},
      {"please estimate the slope", "estimate"},
      {"the AR(2) estimate, p = 2", ""},
      // A wish after the one who asks is a request; the same words elsewhere are not.
      {"I need the theoretical ACF of an AR(2)", "need"},
      {"we'd like a KPSS test", "like"},
      {"tell me the next forecast", "tell"},
      {"I like this series", ""},
      {"Could you fit a quadratic trend?", "fit"},
      {"can you please run a Box-Pierce test", "run"},
      {"can you see it", "see"},
      {"each segment needs 2 values", ""},
      // ... and so is one after "and" or "also", the one who asks said before it.
      {"I'm prepping a slide and need the ACF", "need"},
      {"the model is ARIMA-like; we also want the psi weights", "want"},
      // A request word that ends its sentence leaves an earlier one the request.
      {"what does it give?", "what"},
      {"a 2-week moving average would be what?", "what"},
      // What someone asks for is the request; so is what someone else wants, where the asker
      // asks nothing in words of their own. A request word after "no" asks for nothing.
      {"My homework asks for the Ljung-Box Q", "for"},
      {"I'm asked for the ACF", "for"},
      {"She wants a plain Dickey-Fuller test on them.", "wants"},
      {"my boss wants to know whether it has a unit root. Could you run a test?", "run"},
      {"measurement update only, no predict step", ""},
      {"How uncertain is it? I mean its error variance.", "mean"},
      // A request word joined to one more word that ends its clause names a step of a method.
      {"perform one Kalman filter step (predict and update).", ""},
      {"predict and update the level", "predict"},
      // After "sure" a request word voices a doubt, where an earlier one asks.
      {"What is the forecast? I'm not sure how the factors start.", "what"},
      {"I'm not sure how to check it", "how"},
      // The verb after "let's" is the task, unless it sets a given.
      {"so let's do the ADF with 2 lags", "do"},
      {"let's say phi is 0.5", ""},
      {"the mean of it", ""},
      {"not estimate the slope", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Token> t = tokenize_question(c.question);
    const RequestSpan span = find_request(t);
    const bool asks = opens_request(t, span.request);
    EXPECT_EQ(asks ? t[span.request].lower : std::string(), c.request) << c.question;
  }
}

TEST(WordSets, PartsTextWordsAndInputs) {
  EXPECT_EQ(word_parts(tokenize_question("Holt-Winters don't 3 [1] +")),
            (Strings{"holt", "winters", "dont"}));
  EXPECT_EQ(text_words("Local_level-Model"), (Strings{"local", "level", "model"}));
  EXPECT_EQ(sorted(input_word_set(test::input("min_size", "integer", true, "smallest segments"))),
            (Strings{"min", "segment", "size", "smallest"}));
  EXPECT_EQ(sorted(input_word_set(test::input("alphas", "number", true, ""))), (Strings{"alpha"}));
  const Strings a = {"x", "y", "z"};
  const Strings b = {"z", "y", "w", "y"};
  EXPECT_EQ(shared_word_count(word_set(a), word_set(b)), 2u);
  EXPECT_EQ(shared_word_count(word_set(a), WordSet{}), 0u);
}

}  // namespace
}  // namespace zu
