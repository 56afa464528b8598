// Word matching and capability ranking over the reader index.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zu {

struct ReaderIndex;

// One index word matched by a query word, with the match's weight.
struct WordMatch {
  std::string word;
  float weight = 0.0f;
};

// The matches of one query word: at most kMatchListLimit, best weight first, then byte order.
using MatchList = std::vector<WordMatch>;

// A capability (its position in the index's entries) and its score, always above zero.
struct RankedCapability {
  std::size_t index = 0;
  float score = 0.0f;
};

inline constexpr float kExactMatchWeight = 1.0f;
inline constexpr float kOpenPrefixWeight = 0.85f;
inline constexpr float kPrefixWeight = 0.7f;
inline constexpr float kNearMissWeight = 0.65f;   // edit distance 0 or 1
inline constexpr float kFarMissWeight = 0.5f;     // edit distance 2
inline constexpr std::size_t kEditCompareChars = 40;
inline constexpr std::size_t kMatchListLimit = 40;
inline constexpr float kNameBonusFactor = 4.0f;

// The vocabulary words that `word` (already normalised) matches: itself; words that begin with
// it (from three characters, or two when `open_word` says it may be unfinished); and from four
// characters, words within edit distance 1 (up to six characters) or 2 (seven or more).
MatchList expand_word(std::span<const std::string> vocabulary, std::string_view word,
                      bool open_word);

// Every capability that some match weighs above zero, scored by its best-weighted field per
// query word plus a bonus for the name words matched exactly; best first, ties by key.
std::vector<RankedCapability> rank_capabilities(const ReaderIndex& index,
                                                std::span<const MatchList> match_lists);

// Orders ranked capabilities by score, best first, ties by key in byte order (stable).
void sort_ranked(const ReaderIndex& index, std::vector<RankedCapability>& ranked);

}  // namespace zu
