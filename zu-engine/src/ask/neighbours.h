// The words around a value in a question, their score against an input's words, and the
// one-to-one assignment of values to inputs from a table of such scores.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/phrase.h"
#include "ask/token.h"
#include "base/text_map.h"

namespace zu {

struct WeightedWord {
  std::string word;  // normalised
  float weight = 0.0f;
};

// True when the word token at i names the value right after it, alone or with "=" between
// ("alpha 0.45 beta 0.15", "F=75 A=69"): it belongs to that value, not to the one before it.
bool labels_next_value(std::span<const Token> tokens, std::size_t i);

// True for a normalised word that is a span of calendar time (day, week, month, quarter, year).
bool time_unit(std::string_view w);
// A word for a span of time counted in a series (a time unit, "period", "step"), in the singular.
bool period_word(std::string_view w);

// The calendar unit of a word that says how often data are taken ("weekly" gives "week",
// "annual" "year"), or none.
std::optional<std::string_view> frequency_unit(std::string_view w);

// True when the question says its data come at another frequency than the calendar unit `unit`
// ("weekly demand ... in 3 months"): a count of that unit is then no count of the data's periods.
bool other_frequency(std::span<const Token> tokens, std::string_view unit);

// True when the word at i opens the words that name the one value after them: "trend 2", "new obs
// 53", "min segment length 3" (up to three words right before a number, none a stop word but the
// first). A word before a series ("seasonally adjust 6, 10, 8") names what is done to it.
bool opens_label(std::span<const Token> tokens, std::size_t i);

// True when the number at v is the first of a series: another number follows after a comma, or
// right after a blank ("3.3, 3.6, 3.1", "1.1 1.9 3.2").
bool starts_series(std::span<const Token> tokens, std::size_t v);

// Numbers in a series that make it the data rather than a few stated values.
inline constexpr std::size_t kDataSeriesMin = 3;

// True when a series of kDataSeriesMin numbers or more (joined by commas or blanks) starts at the
// number at v.
bool starts_data_series(std::span<const Token> tokens, std::size_t v);

// Up to six words before the value at `index` (weights 1, 1, 0.8, 0.8, 0.8, 0.8, nearest first)
// and three after it (1.5, 0.5, 0.5), the `skip` tokens right after the value (its unit) left
// out. A number, a list, "and" or a clause mark (".", "?", "!", ";", ",") ends either walk, and
// so does, after the value, a word that names the next value; other symbols are passed over;
// stop words count among the words but are not listed.
std::vector<WeightedWord> neighbour_words(std::span<const Token> tokens, std::size_t index,
                                          std::size_t skip);

// The sum of weight x max(idf, 0.5) (1 for a word without a weight) over the distinct words of
// the list that the set holds, each at its first weight.
float neighbour_score(std::span<const WeightedWord> words, const WordSet& set,
                      const TextMap<float>& weights);

struct ValueAssignment {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column), in the order made
  std::vector<std::size_t> free_rows;
  std::vector<std::size_t> free_columns;
};

// Assigns rows (values) to columns (inputs) one to one, best score first; a pair whose row or
// column has a rival scoring more than best / factor is not made and that row or column is
// closed. Scores of 0 or below and NaN are never assigned. Rows must be as long as the first.
ValueAssignment assign_values(const std::vector<std::vector<float>>& scores, float factor);

}  // namespace zu
