// Words around a value, their score against an input's words, and the assignment of values.
#include "ask/neighbours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zu {
namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
using Indexes = std::vector<std::size_t>;

std::string shown(const std::vector<WeightedWord>& words) {
  std::string out;
  for (const WeightedWord& w : words) {
    if (!out.empty()) out += " ";
    out += w.word + ":" + std::to_string(w.weight).substr(0, 3);
  }
  return out;
}

std::size_t position_of(const std::vector<Token>& t, std::string_view text) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].text == text) return i;
  }
  return t.size();
}

TEST(NeighbourWords, WalksStopAtClausesNumbersAndAnd) {
  struct Case {
    const char* text;
    const char* value;
    std::size_t skip;
    const char* words;
  };
  const Case cases[] = {
      {"previous estimate = 10, previous variance = 4", "4", 0, "variance:1.0 previous:1.0"},
      {"previous estimate = 10, previous variance = 4", "10", 0, "estimate:1.0 previous:1.0"},
      {"12 apples", "12", 0, "apple:1.5"},
      {"the height of the Holt-Winters drop is 5 m above ground level today", "5", 1,
       "drop:1.0 holt:0.8 winter:0.8 height:0.8 above:1.5 ground:0.5 level:0.5"},
      {"alpha and 0.3 and beta", "0.3", 0, ""},
      {"a b c d e f g h 7", "7", 0, "h:1.0 g:1.0 f:0.8 e:0.8 d:0.8 c:0.8"},
      {"weight [1, 2] 7 kilos", "7", 0, "kilo:1.5"},
      // A word that names the next value is not a word after this one.
      {"alpha 0.45 beta 0.15", "0.45", 0, "alpha:1.0"},
      {"F=75 A=69", "75", 0, "f:1.0"},
      {"window 4 on my prices [25, 27]", "4", 0, "window:1.0"},
      {"3 steps ahead", "3", 0, "step:1.5 ahead:0.5"},
      // A colon before the value's own words ends them; right before the value it links them.
      {"KF measurement update: prior 10", "10", 0, "prior:1.0"},
      {"measurement update, alpha: 0.3", "0.3", 0, "alpha:1.0"},
      // The variance of a random walk is the process variance.
      {"a random walk with variance 0.1", "0.1", 0, "process:1.0 variance:1.0 walk:0.8 random:0.8"},
      // The lag of a naive forecast is its seasonal period.
      {"naive lag 1", "1", 0, "lag:1.0 seasonal:1.0 period:1.0"},
  };
  for (const Case& c : cases) {
    const std::vector<Token> t = tokenize_question(c.text);
    EXPECT_EQ(shown(neighbour_words(t, position_of(t, c.value), c.skip)), c.words) << c.text;
  }
}

TEST(NeighbourScore, DistinctWordsWeightedByTheirIdfAtLeastHalf) {
  const std::vector<WeightedWord> words = {{"level", 1.0f}, {"rare", 0.8f}, {"level", 1.5f},
                                           {"common", 1.5f}, {"other", 1.0f}};
  const WordSet set = {"level", "rare", "common"};
  const TextMap<float> idf = {{"rare", 4.0f}, {"common", 0.2f}};
  // level: 1.0 x 1 (no weight), rare: 0.8 x 4, common: 1.5 x 0.5.
  EXPECT_FLOAT_EQ(neighbour_score(words, set, idf), 1.0f + 3.2f + 0.75f);
  EXPECT_EQ(neighbour_score(words, WordSet{}, idf), 0.0f);
  EXPECT_EQ(neighbour_score({}, set, idf), 0.0f);
}

TEST(AssignValues, DominanceClosesRowsAndColumns) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<std::vector<float>> scores;
    float factor;
    Pairs pairs;
    Indexes free_rows;
    Indexes free_columns;
  };
  const Case cases[] = {
      {{{1.0f, 0.8f}}, 1.25f, {{0, 0}}, {}, {1}},
      {{{1.0f, 0.9f}}, 1.25f, {}, {0}, {0, 1}},
      {{{1.0f}, {1.0f}}, 1.25f, {}, {0, 1}, {0}},
      {{{0.0f, -1.0f}, {nan, 0.0f}}, 1.5f, {}, {0, 1}, {0, 1}},
      {{{0.5f}}, 1.5f, {{0, 0}}, {}, {}},
      // The best pair first; a row whose rival is an assigned column still loses to it.
      {{{3.0f, 1.0f}, {2.0f, 2.5f}}, 1.5f, {{0, 0}}, {1}, {1}},
      {{{3.0f, 0.0f}, {1.0f, 2.5f}}, 1.5f, {{0, 0}, {1, 1}}, {}, {}},
      {{}, 1.5f, {}, {}, {}},
      // A rival counts wherever it belongs best: "q 0.2, r 0.6, initial variance 5" places only
      // the variance, whose rivals on q and r close them.
      {{{2.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {1.5f, 1.5f, 4.0f}}, 1.5f, {{2, 2}}, {0, 1}, {0, 1}},
      {{{1.7f, 1.7f}, {0.0f, 3.4f}}, 1.5f, {{1, 1}}, {0}, {0}},
      // A rival with nowhere better to go still closes the column.
      {{{2.0f, 0.0f}, {1.5f, 0.0f}}, 1.5f, {}, {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    const ValueAssignment a = assign_values(c.scores, c.factor);
    EXPECT_EQ(a.pairs, c.pairs);
    EXPECT_EQ(a.free_rows, c.free_rows);
    EXPECT_EQ(a.free_columns, c.free_columns);
  }
}

}  // namespace
}  // namespace zu
