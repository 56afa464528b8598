// Word matching (exact, prefix, edit distance) and capability ranking.
#include "ask/rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ask/index.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

// "word weight" per match, the weight with two decimals.
Strings shown(const MatchList& list) {
  Strings out;
  for (const WordMatch& m : list) {
    const int hundredths = static_cast<int>(m.weight * 100.0f + 0.5f);
    out.push_back(m.word + " " + std::to_string(hundredths / 100) + "." +
                  (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100));
  }
  return out;
}

Strings sorted(Strings words) {
  std::sort(words.begin(), words.end());
  return words;
}

TEST(ExpandWord, ExactPrefixAndNearMisses) {
  const Strings vocabulary = sorted({"ab", "abc", "abcd", "lag", "lagged", "lat", "season",
                                     "seasonal", "seasons", "reason", "stationary", "mu", "x",
                                     "\u03C3\u03C3\u03C3\u03C3"});
  struct Case {
    std::string word;
    bool open;
    Strings matches;
  };
  const std::vector<Case> cases = {
      {"x", true, {"x 1.00"}},
      {"a", true, {}},
      {"ab", false, {"ab 1.00"}},
      {"ab", true, {"ab 1.00", "abc 0.85", "abcd 0.85"}},
      {"abc", false, {"abc 1.00", "abcd 0.70"}},
      {"lag", false, {"lag 1.00", "lagged 0.70"}},  // three characters: no edit distance
      {"lax", false, {}},
      {"season", false, {"season 1.00", "seasonal 0.70", "seasons 0.70", "reason 0.65"}},
      {"seasen", true, {"season 0.65"}},      // "seasons" is two edits away
      {"seaxxn", false, {}},                         // six characters allow one edit
      {"statoinary", false, {"stationary 0.50"}},    // a swap is two edits
      {"stationery", false, {"stationary 0.65"}},
      {"\u03C3\u03C3\u03C3\u03C4", false, {"\u03C3\u03C3\u03C3\u03C3 0.65"}},  // characters
      {"", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(expand_word(vocabulary, c.word, c.open)), c.matches) << c.word;
  }
}

TEST(ExpandWord, KeepsTheFortyBest) {
  Strings vocabulary = {"pre", "prf"};
  for (int i = 0; i < 50; ++i) {
    vocabulary.push_back("pre" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  vocabulary = sorted(vocabulary);
  const MatchList list = expand_word(vocabulary, "pre", false);
  ASSERT_EQ(list.size(), kMatchListLimit);
  EXPECT_EQ(list[0].word, "pre");
  EXPECT_EQ(list[1].word, "pre00");
  EXPECT_EQ(list[39].word, "pre38");
  // Exact and prefix matches fill the list before any near miss ("stam" is one edit away).
  Strings v2 = {"stem", "stems", "stam", "stim", "stom"};
  for (int i = 0; i < 40; ++i) v2.push_back("stem" + std::to_string(100 + i));
  v2 = sorted(v2);
  const MatchList l2 = expand_word(v2, "stem", false);
  ASSERT_EQ(l2.size(), kMatchListLimit);
  for (const WordMatch& m : l2) EXPECT_GE(m.weight, kPrefixWeight) << m.word;
}

TEST(ExpandWord, ComparesTheFirstFortyCharacters) {
  const std::string head(40, 'a');
  const Strings vocabulary = {head + "bbbbb"};
  // Equal in the first forty characters, different after: distance 0, a near miss.
  EXPECT_EQ(shown(expand_word(vocabulary, head + "ccccc", false)),
            Strings{head + "bbbbb 0.65"});
}

// An index built by hand, with word weights chosen for easy arithmetic.
ReaderIndex hand_index() {
  ReaderIndex ix;
  auto entry = [](std::string key, std::vector<WordField> fields) {
    IndexEntry e;
    e.key = std::move(key);
    e.fields = std::move(fields);
    return e;
  };
  ix.entries.push_back(entry("b_first", {{4.0f, {"alpha"}}, {1.0f, {"beta", "alpha"}}}));
  ix.entries.push_back(entry("c_second", {{2.0f, {"beta"}}}));
  ix.entries.push_back(entry("a_second", {{2.0f, {"beta"}}}));
  ix.entries.push_back(entry("d_none", {{4.0f, {"gamma"}}}));
  ix.name_words = {{{"alpha"}, 2.0f}, {{"beta", "gamma"}, 1.5f}, {{"beta"}, 0.0f},
                   {{"alpha"}, 2.0f}};
  ix.idf = {{"alpha", 2.0f}, {"beta", 1.0f}, {"gamma", 0.5f}};
  return ix;
}

TEST(RankCapabilities, BestFieldPerWordPlusNameBonus) {
  const ReaderIndex ix = hand_index();
  const std::vector<MatchList> lists = {{{"alpha", 1.0f}}, {{"beta", 0.7f}}, {}};
  const std::vector<RankedCapability> ranked = rank_capabilities(ix, lists);
  ASSERT_EQ(ranked.size(), 3u);
  // alpha: the better of 4 x 1 x 2 and 1 x 1 x 2; beta: 1 x 0.7 x 1; name: alpha matched
  // exactly, 2 x 4 / 2.
  EXPECT_EQ(ranked[0].index, 0u);
  EXPECT_FLOAT_EQ(ranked[0].score, 8.0f + 0.7f + 4.0f);
  // beta only (2 x 0.7 x 1), matched at 0.7 so no name bonus; equal scores in key order.
  EXPECT_EQ(ranked[1].index, 2u);
  EXPECT_EQ(ranked[2].index, 1u);
  EXPECT_FLOAT_EQ(ranked[1].score, 1.4f);
  EXPECT_FLOAT_EQ(ranked[2].score, 1.4f);
  // d_none's name holds alpha, but none of its fields does: it is not ranked at all.
}

TEST(RankCapabilities, ExactNameWordsAndWordsWithoutWeight) {
  const ReaderIndex ix = hand_index();
  const std::vector<RankedCapability> ranked =
      rank_capabilities(ix, std::vector<MatchList>{{{"beta", 1.0f}, {"unknown", 1.0f}}});
  ASSERT_EQ(ranked.size(), 3u);
  // c_second: 2 x 1 x 1, and its name words beta (matched) and gamma (not): 1 x 4 / 1.5.
  EXPECT_EQ(ix.entries[ranked[0].index].key, "c_second");
  EXPECT_FLOAT_EQ(ranked[0].score, 2.0f + 4.0f / 1.5f);
  // a_second's name words weigh nothing: no bonus.
  EXPECT_EQ(ix.entries[ranked[1].index].key, "a_second");
  EXPECT_FLOAT_EQ(ranked[1].score, 2.0f);
  EXPECT_EQ(ix.entries[ranked[2].index].key, "b_first");
  EXPECT_FLOAT_EQ(ranked[2].score, 1.0f);
}

TEST(RankCapabilities, NothingToRank) {
  const ReaderIndex ix = hand_index();
  EXPECT_TRUE(rank_capabilities(ix, {}).empty());
  EXPECT_TRUE(rank_capabilities(ix, std::vector<MatchList>{{}, {{"unknown", 1.0f}}}).empty());
  EXPECT_TRUE(rank_capabilities(ReaderIndex{}, std::vector<MatchList>{{{"alpha", 1.0f}}}).empty());
}

}  // namespace
}  // namespace zu
