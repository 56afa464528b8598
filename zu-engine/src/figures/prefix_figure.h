// Prefix figures of word inputs: the answer computed again for the first 1, 2, ... characters
// of a text input, as a curve over the prefix length, or with two such texts as a grid over the
// prefixes of both.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"

namespace zu {

// A given text input whose prefixes a figure computes.
struct WordInput {
  std::string name;
  std::string text;
};

// Where next_word_input goes on from: the next given input to look at and how many have been
// yielded.
struct WordInputCursor {
  std::size_t next = 0;
  std::size_t yielded = 0;
};

// The next given input, at most two in all, that is declared "text" and holds 3 to 400
// characters that are all blanks or alphabetic; none when there is no further one.
std::optional<WordInput> next_word_input(const FigureContext& ctx, WordInputCursor& cursor);

// At most c prefix lengths of a text of a characters, 1 first and a last, evenly spread; the
// single length a when c is at most 1.
std::vector<std::size_t> prefix_lengths(std::size_t a, std::size_t c);

// The prefix of each length, cut from the left to at most 6 characters (".." and its last 4).
std::vector<std::string> prefix_labels(std::span<const std::size_t> lengths, std::string_view text);

// The curve over the prefixes of the first word input, or the grid over the prefixes of the
// first two, of the first shown quantity when it is a whole output; none when there is no word
// input, the budget allows too few points or the answer does not change.
std::optional<FigureDraft> prefix_figure(FigureBudget& budget, const FigureContext& ctx);

}  // namespace zu
