// The output a question asks for.
#include "ask/target.h"

#include <gtest/gtest.h>

#include "reader_test_pack.h"

namespace zu {
namespace {

using test::output;

std::optional<std::string> target(const Procedure& p, std::string_view question) {
  return read_target(p, tokenize_question(question));
}

Procedure with_outputs(std::string name, std::string primary, std::vector<OutputSpec> outputs) {
  Procedure p = test::procedure("k", std::move(name), "t");
  p.primary = std::move(primary);
  p.outputs = std::move(outputs);
  return p;
}

TEST(ReadTarget, HeadWordNamesOneOutput) {
  const ModelPack pack = test::reader_pack();
  const Procedure& ses = pack.procedures[0];
  struct Case {
    const char* question;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      // Both outputs hold "forecast", but only the first is named by it.
      {"With exponential smoothing, the previous forecast was 100, the actual value was 110 and "
       "alpha = 0.2. What is the new forecast?", "forecast"},
      {"What is the forecast error?", "error"},
      // No asked phrase: the request sentence's words decide.
      {"Is the smoothing right for the actual 5 with the new forecast?", "forecast"},
      {"Is it right? The new forecast", std::nullopt},
      // Only data nouns and stop words asked: the fallback finds no word either.
      {"What is the value of the data?", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(target(ses, c.question), c.target) << c.question;
}

TEST(ReadTarget, TiesAndTheCapabilityName) {
  const Procedure tie = with_outputs("Pair", "a", {output("a", "the upper level"),
                                                   output("b", "the lower level")});
  EXPECT_EQ(target(tie, "What is the level?"), std::nullopt);
  EXPECT_EQ(target(tie, "What is the upper level?"), "a");
  // A tie goes to the one output that the head names by its meaning, else by its whole symbol
  // (not by a piece of a longer one).
  const Procedure path = with_outputs("Path", "f", {output("forecasts", "the path of the steps"),
                                                    output("forecast", "the forecast at the end")});
  EXPECT_EQ(target(path, "What is the forecast?"), "forecast");
  const Procedure acf = with_outputs("Sample ACF", "acf", {output("acf_list", "the correlogram"),
                                                           output("acf", "the value at lag k")});
  EXPECT_EQ(target(acf, "What is the ACF?"), "acf");

  const Procedure growth = with_outputs("Growth rate", "g", {output("g", "the ratio"),
                                                             output("h", "the other ratio")});
  EXPECT_EQ(target(growth, "What is the growth rate?"), "g");
  const Procedure no_primary = with_outputs("Growth rate", "z", {output("g", "the ratio"),
                                                                 output("h", "the other")});
  EXPECT_EQ(target(no_primary, "What is the growth rate?"), std::nullopt);
  const Procedure single = with_outputs("Growth rate", "z", {output("g", "the ratio")});
  EXPECT_EQ(target(single, "What is the growth rate?"), "g");
  EXPECT_EQ(target(single, "What is the speed?"), std::nullopt);
}

TEST(ReadTarget, HyphenatedAndSymbolHeads) {
  const Procedure ccf = with_outputs("Lags", "r", {output("r", "the cross-correlation at lag k"),
                                                   output("k_best", "the best lag")});
  // "cross-correlation" gives cross-correlation, cross and correlation; the head is the last.
  EXPECT_EQ(target(ccf, "Find the cross-correlation of x and y"), "r");
  // The last main word of an output's meaning names it.
  EXPECT_EQ(target(ccf, "Find the best lag"), "k_best");
  // Several one-letter target words: the request sentence decides.
  EXPECT_EQ(target(ccf, "Find x y for the best lag"), "k_best");
}

TEST(ReadTarget, TrailingWordsStandForTheHead) {
  const Procedure sma = with_outputs("Moving average", "last", {output("sma", "the sequence of averages"),
                                                                output("last", "the latest average")});
  // "one" stands for what the word before it qualifies; "too" adds nothing.
  EXPECT_EQ(target(sma, "state the latest one"), "last");
  EXPECT_EQ(target(sma, "I'd like the sequence too"), "sma");
  EXPECT_EQ(target(sma, "what is one"), std::nullopt);
}

TEST(ReadTarget, SymbolsWrittenShort) {
  const Procedure gains = with_outputs("Gains", "k_position", {output("k_position", "the gain of the position"),
                                                               output("k_velocity", "the gain of the speed")});
  const Procedure acf = with_outputs("ACF", "rho1", {output("acf", "the autocorrelations"),
                                                     output("rho1", "the first autocorrelation")});
  struct Case {
    const Procedure* procedure;
    const char* question;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      // Each piece begins the symbol's piece at the same place.
      {&gains, "What is K_vel?", "k_velocity"},
      {&gains, "What is K_pos?", "k_position"},
      {&gains, "What is K_acc?", std::nullopt},
      {&acf, "what is rho_1?", "rho1"},
      {&acf, "what is rho_2?", std::nullopt},
      // A word without "_" or a final digit is no symbol written short.
      {&gains, "What is K?", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(target(*c.procedure, c.question), c.target) << c.question;
  EXPECT_TRUE(shortens_symbol("k_po", "k_position"));
  EXPECT_FALSE(shortens_symbol("k_pos_x", "k_position"));
  EXPECT_FALSE(shortens_symbol("acf", "acf_list"));
}

}  // namespace
}  // namespace zu
