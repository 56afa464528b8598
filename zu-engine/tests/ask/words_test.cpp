// Word normal forms, content words and the reader's fixed word lists.
#include "ask/words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask/word_lists.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

// The pairs pin the suffix rules by example. "ies" becomes "y" in longer words ("entries", and so
// "series" becomes "sery"), but only the "s" goes in "ties" and "dies". Words such as "yes",
// "gas", "status" and "analysis" keep their "s". A lone Greek letter is spelt out; the micro sign
// and mu both give "mu".
TEST(NormalizeWord, SuffixRulesAndGreekLetters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"forecasts", "forecast"}, {"lags", "lag"},        {"ties", "tie"},
      {"dies", "die"},           {"entries", "entry"},   {"studies", "study"},
      {"series", "sery"},        {"times", "times"},     {"time", "time"},
      {"yes", "yes"},            {"gas", "gas"},         {"status", "status"},
      {"process", "process"},    {"analysis", "analysis"}, {"beta", "beta"},
      {"\u03C3", "sigma"},       {"\u03B4", "delta"},    {"\u0394", "delta"},
      {"\u00B5", "mu"},          {"\u03BC", "mu"},       {"\u03C9", "omega"},
      {"\u03C3\u03C3", "\u03C3\u03C3"},  // only a lone letter is spelt out
      {"\u00E9t\u00E9s", "\u00E9t\u00E9"},  // four characters (six bytes): the "s" goes
      {"\u00E9s", "\u00E9s"},                 // two characters, though four bytes
      {"", ""},
  };
  // Each word is printed on failure so the failing pair is named.
  for (const auto& [word, normal] : cases) EXPECT_EQ(normalize_word(word), normal) << word;
}

// content_words lowers, normalizes and drops stop words, numbers, symbols and lists. A hyphenated
// word is kept whole and then as its pieces, and pieces that are stop words ("up", "to") are
// dropped. The apostrophe goes ("dont"), and repeats stay ("lag" twice).
TEST(ContentWords, DropStopWordsAndKeepHyphenPieces) {
  const std::vector<std::pair<std::string, Strings>> cases = {
      {"What's the AR(1) forecast?", {"ar", "forecast"}},
      {"Holt-Winters seasonal forecasts",
       {"holt-winter", "holt", "winter", "seasonal", "forecast"}},
      {"\u03C3", {"sigma"}},
      {"\u0394", {"delta"}},
      {"\u00B5", {"mu"}},
      {"the value of x", {"x"}},
      {"What is the 3 + [1, 2] ?", {}},
      {"non-stop", {"non-stop", "non", "stop"}},
      {"up-to-date", {"up-to-date", "date"}},
      {"lag and lags", {"lag", "lag"}},
      {"Don't stop", {"dont", "stop"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(content_words(text), words) << text;
}

// contains compares exact bytes with no lowering or normalizing: "What" is not a stop word
// although "what's" and "whats" are.
TEST(WordLists, MembershipIsExactBytes) {
  struct Row {
    // The rows hold references to the shared global lists, not copies.
    const WordList& list;
    const char* word;
    bool member;
  };
  const std::vector<Row> rows = {
      {STOP_WORDS, "what's", true},       {STOP_WORDS, "whats", true},
      {STOP_WORDS, "What", false},        {STOP_WORDS, "answer", true},
      {STOP_WORDS, "answers", false},     {REQUEST_WORDS, "how", true},
      {REQUEST_WORDS, "what's", false},   {REQUEST_WORDS, "predict", true},
      {VERIFY_WORDS, "three", true},      {VERIFY_WORDS, "given", true},
      {CONNECTIVE_WORDS, "vs", true},     {CONNECTIVE_WORDS, "versus", true},
      {CONNECTIVE_WORDS, "v", false},     {CONNECTIVE_WORDS, "given", true},
      {PHRASE_FILLER_WORDS, "value", true}, {PHRASE_FILLER_WORDS, "values", true},
      {PHRASE_FILLER_WORDS, "valued", false}, {LINKING_WORDS, "around", true},
      {LINKING_WORDS, "with", false},     {QUALIFIER_SKIP_WORDS, "each", true},
      {DATA_NOUNS, "series", true},       {DATA_NOUNS, "sery", false},
      {DATA_NOUNS, "entry", true},        {DATA_NOUNS, "reading", true},
      {DATA_NOUNS, "given", true},        {SENTENCE_END_MARKS, ";", true},
      {SENTENCE_END_MARKS, ",", false},   {CLAUSE_END_MARKS, ",", true},
  };
  // The failing word is printed, since one list can appear in several rows.
  for (const Row& r : rows) EXPECT_EQ(r.list.contains(r.word), r.member) << r.word;
  // The normal form of "series" is not the data noun "series".
  EXPECT_FALSE(DATA_NOUNS.contains(normalize_word("series")));
  EXPECT_TRUE(DATA_NOUNS.contains(normalize_word("entries")));
}

// The size and fixed positions catch any reordering, dropping or adding of entries in the stored
// lists.
TEST(WordLists, KeepTheirStoredOrder) {
  EXPECT_EQ(STOP_WORDS.size(), 110u);
  EXPECT_EQ(STOP_WORDS.words().front(), "a");
  EXPECT_EQ(STOP_WORDS.words().back(), "answer");
  EXPECT_EQ(VERIFY_WORDS.words()[7], "is");
  EXPECT_EQ(CONNECTIVE_WORDS.words()[54], "through");
  EXPECT_EQ(CONNECTIVE_WORDS.words().back(), "via");  // added after the stated list
}

TEST(WordStem, FormsOfOneWordMeetAndShortWordsStay) {
  // Every form in a group must reach the same stem, whichever of its suffixes it carries.
  const std::vector<std::vector<std::string>> same = {
      {"interpolate", "interpolation", "interpolated", "interpolating"},
      {"seasonal", "seasonally", "seasonality", "season"},
      {"difference", "differencing", "differenced"},
      {"exponential", "exponentially"},
      {"smooth", "smoother", "smoothing", "smoothed"},
      {"invertible", "invertibility", "inverted"},
      {"autocorrelation", "autocorrelated"},
      {"stationary", "stationarity"},
      {"update", "updated", "updating"},
  };
  for (const std::vector<std::string>& forms : same) {
    // Each form is compared with the group's first form.
    for (const std::string& w : forms) EXPECT_EQ(word_stem(w), word_stem(forms[0])) << w;
  }
  // Nothing is cut that would leave fewer than four characters.
  for (const char* w : {"mean", "rate", "lag", "moving", "need", "sery"}) EXPECT_EQ(word_stem(w), w);
  // Two unrelated words must keep separate stems.
  EXPECT_NE(word_stem("linear"), word_stem("level"));
}

}  // namespace
}  // namespace zu
