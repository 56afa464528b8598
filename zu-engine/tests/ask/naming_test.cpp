// The words that name a capability by themselves, and the choices said in words.
#include "ask/naming.h"

#include <gtest/gtest.h>

#include "ask/index.h"
#include "ask/reader.h"
#include "engine/pack.h"

namespace zu {
namespace {

IndexEntry entry(std::string name) {
  IndexEntry e;
  e.name = std::move(name);
  return e;
}

TEST(Naming, NameWordsThatNameACapabilityByThemselves) {
  const std::vector<IndexEntry> entries = {
      entry("Holt-Winters additive method (HW)"), entry("Single change point in the mean"),
      entry("Mean absolute error (MAE)"), entry("Regular and seasonal differencing"),
      entry("CUSUM estimate of a change point (cumulative sum, CP)"),
      entry("One Kalman filter step"), entry("Kalman filter for a local level model"),
      entry("Sample autocovariance (ACVF) at lag k"), entry("Mean of the ar(2) process"),
      entry("Change in the mean (least squares, CP) at lag k"),
      entry("Seasonal indices or factors (multiplicative decomposition)")};
  // "differencing" is used by one entry only; the other words by several.
  const auto counts = [](const std::string& w) -> std::size_t {
    return w == "differencing" || w == "cusum" ? 1 : 5;
  };
  const std::vector<NamingTerms> terms = build_naming_terms(entries, counts);
  const auto names = [&](std::size_t k, std::string_view question) {
    return names_capability_itself(terms[k], main_words(tokenize_question(question), counts));
  };
  struct Row {
    std::size_t entry;
    const char* question;
    bool named;
  };
  const Row rows[] = {
      {0, "HW on 1, 2, 3", true},                  // an abbreviation in capitals
      {0, "holt winters on 1, 2, 3", true},        // proper names of a hyphenated name
      {0, "additive method on 1, 2, 3", true},     // two consecutive main words
      {0, "additive on 1, 2, 3", false},           // one shared word
      {1, "What is the mean of 4, 8, 6 and 9?", false},
      {1, "the change point of 4, 8, 6, 9", true},
      {2, "What is the mean of 4, 8, 6 and 9?", false},
      {2, "mean absolute error of 1, 2", true},
      {3, "second differencing of 1, 4, 9, 16", true},  // a word of one entry only
      {4, "What is the sum of 1, 2, 3?", false},
      {4, "the cumulative sum of 1, 2, 3", true},
      {4, "CUSUM of 1, 2, 3", true},
      {4, "two CPs in 1, 2, 3", true},  // an abbreviation in its plural
      {4, "two Cs in 1, 2, 3", false},
      // Kalman is a proper name (not the first word of the step's name), also where it is first.
      {6, "Kalman on 1, 2, 3", true},
      {6, "the local level of 1, 2, 3", true},
      {6, "the level of 1, 2, 3", false},
      // A bracketed aside after a blank interrupts the name, which goes on after it; not a
      // model's order glued to its word, nor an aside holding a comma.
      {7, "the autocovariance at lag 0 of 1, 2, 3", true},
      {7, "the sample autocovariance of 1, 2, 3", true},
      {7, "the autocovariance of 1, 2, 3", false},
      {8, "the ar process of 1, 2", false},
      {9, "the mean at lag 2 of 1, 2, 3", false},
      // The word before two alternatives joined by "or" goes with each of them.
      {10, "seasonal factors of 1, 2, 3", true},
      {10, "seasonal indices of 1, 2, 3", true},
      {10, "indices factors of 1, 2, 3", true},
      {10, "seasonal decomposition of 1, 2, 3", false},
  };
  for (const Row& row : rows) EXPECT_EQ(names(row.entry, row.question), row.named) << row.question;
}

TEST(Naming, ChoicesSaidInWords) {
  InputSpec in;
  in.symbol = "regression";
  in.type = "choice";
  in.choices = {"c", "ct", "n"};
  in.meaning = "the deterministic terms (constant, trend, none)";
  struct Row {
    const char* question;
    std::optional<std::size_t> choice;
    bool contradictory;
    std::size_t negations;
  };
  const Row rows[] = {
      {"with a constant", 0, false, 0},
      {"with an intercept", 0, false, 0},
      {"with drift", 0, false, 0},
      {"with a constant and a trend", 1, false, 0},
      {"with a linear time trend", 1, false, 0},
      {"without trend", 0, false, 1},
      {"constant but no trend", 0, false, 1},
      {"no constant", 2, false, 1},
      {"no constant and no trend", 2, false, 2},
      {"no intercept or trend", 2, false, 1},
      {"no deterministic terms", 2, false, 1},
      {"regression none", 2, false, 0},
      {"a trend but no constant", std::nullopt, true, 1},
      {"a constant, not a constant", std::nullopt, true, 1},
      {"none, with a constant", std::nullopt, true, 0},
      {"not the logs", std::nullopt, false, 0},
      {"the series", std::nullopt, false, 0},
  };
  for (const Row& row : rows) {
    const ChoiceByWords c = choice_by_words(in, word_parts(tokenize_question(row.question)));
    EXPECT_EQ(c.choice, row.choice) << row.question;
    EXPECT_EQ(c.contradictory, row.contradictory) << row.question;
    EXPECT_EQ(c.negations.size(), row.negations) << row.question;
  }
  // Level and trend stationarity: the level is said as a constant too.
  in.choices = {"c", "ct"};
  in.meaning = "the stationarity under the null (level, trend)";
  EXPECT_EQ(choice_by_words(in, word_parts(tokenize_question("around a constant"))).choice, 0u);
  EXPECT_EQ(choice_by_words(in, word_parts(tokenize_question("trend-stationary"))).choice, 1u);
  const ChoiceByWords no_level = choice_by_words(in, word_parts(tokenize_question("no level")));
  EXPECT_TRUE(no_level.contradictory);  // there is no choice of none
}

}  // namespace
}  // namespace zu
