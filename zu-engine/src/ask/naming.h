// What names a capability by itself: the words of its name that a question must say for the
// question to be about that capability rather than merely share a word with its name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/phrase.h"

namespace zu {

struct IndexEntry;

// The name words that name a capability on their own, and the pairs of consecutive main words
// of its name that do so together.
// - on their own: an abbreviation written in capitals ("HW", "KPSS", "CUSUM"), a proper name
//   ("Holt", "Kalman", "Ljung": written with a capital other than as the first word of some
//   capability's name, or as part of a hyphenated name), or a word that at most two
//   capabilities use at all ("differencing", "seasonally");
// - together: two main words that stand next to each other in the name, stop words aside, as
//   "change point", "moving average" or "exponential smoothing".
// Words that many names share ("mean", "average", "sum", "change") name no capability alone.
struct NamingTerms {
  WordSet exact;  // abbreviations and proper names, normalised: said only as themselves
  WordSet rare;   // rare words, normalised: said as themselves or another rare form of theirs
  std::vector<std::pair<std::string, std::string>> pairs;  // stems of consecutive main words
};

// One main word of a question: its normal form, its stem and whether it is rare (at most two
// capabilities use it, or none).
struct MainWord {
  std::string normal;
  std::string stem;
  bool rare = false;
};

// A count that a capability's name writes in words before two main words: "Two change points"
// gives 2 with the stems of "change" and "point".
struct NameCount {
  int count = 0;
  std::string word;           // the count as the name writes it, lower-cased ("two", "single")
  std::string first, second;  // stems of the two main words after it
};

// The counts of all the entries' names.
std::vector<NameCount> build_name_counts(std::span<const IndexEntry> entries);

// The naming terms of every entry, parallel to `entries`; `document_counts` gives, for a
// normalised word, how many entries use it in any field.
std::vector<NamingTerms> build_naming_terms(
    std::span<const IndexEntry> entries,
    const std::function<std::size_t(const std::string&)>& document_counts);

// The question's main words in question order (word_parts, normalised, stop words left out);
// `document_counts` as above.
std::vector<MainWord> main_words(std::span<const Token> tokens,
                                 const std::function<std::size_t(const std::string&)>& document_counts);
// The same from the question's word_parts.
std::vector<MainWord> main_words(std::span<const std::string> words,
                                 const std::function<std::size_t(const std::string&)>& document_counts);

// True when the question, given as its main words, says one of the single terms or one of the
// pairs as two consecutive main words.
bool names_capability_itself(const NamingTerms& terms, std::span<const MainWord> words);

}  // namespace zu
