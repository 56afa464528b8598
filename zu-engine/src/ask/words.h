// Word normalisation: the normal form of one word and the normalised content words of a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zu {

// The normal form of a lower-case word: a lone Greek letter spelt out ("σ" -> "sigma"), then a
// plural ending dropped from words of four or more characters ("forecasts" -> "forecast",
// "entries" -> "entry"); "times" and words ending in "ss", "us" or "is" stay as they are.
std::string normalize_word(std::string_view word);

// The normal forms of the words of a text, in text order with duplicates kept: apostrophes are
// removed, stop words left out, and a hyphenated word is followed by its pieces that are not
// stop words ("holt-winters" gives "holt-winter", "holt", "winter").
std::vector<std::string> content_words(std::string_view text);

// The pieces of a word between its hyphens, empty ones included ("a--b" gives "a", "", "b").
std::vector<std::string_view> hyphen_pieces(std::string_view word);

// True when the text is written in capitals: at least two characters, each an upper-case letter
// or an ASCII digit, at least one a letter ("ADF", "AR2").
bool written_in_capitals(std::string_view text);

// The word without its apostrophes ("what's" -> "whats").
std::string without_apostrophes(std::string_view word);

// The stem of a normalised word: up to three common endings cut while four characters or more
// remain, so that the forms of one word meet ("interpolate", "interpolation" and "interpolated"
// give "interpol"; "seasonally" and "seasonal" give "season"). Used where the reader decides
// whether a question said a word, never to rank or place values.
std::string word_stem(std::string_view word);

}  // namespace zu
