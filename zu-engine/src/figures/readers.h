// Readers that decide what a given input is to the figures: its value as a short text, a number
// with a unit, a list of truth-value assignments, a boolean formula, or a graph node's name.
// Each gives nothing for a text it does not read; none reports an error.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/arg_value.h"

namespace zu {

struct InputSpec;

// A given value as a short text: a text itself, an integer in decimal, a float as its repr
// ("2.0"), a JSON boolean "true"/"false" and a JSON string itself; none for other JSON values.
// (The engine's arg_value_text shows every value in the runtime's notation; the figures name
// only values a user types.)
std::optional<std::string> figure_arg_text(const ArgValue& value);

// A number and the unit after it: "3 kg", "−2.5e3 m/s", "12". None when there is no number,
// the number is not finite, or the rest begins like an expression ("(", "*", "+", "-", "/",
// "^").
std::optional<std::pair<double, std::string>> read_figure_number(std::string_view text);

// One truth-value assignment: the name as written and the byte range of its value.
struct Assignment {
  std::string name;
  std::size_t value_start = 0;
  std::size_t value_end = 0;
};

// True for the assignment values "true", "1" and "t" in any ASCII letter case.
bool assignment_truth(std::string_view value);

// "a=1, b=false", "a:T;b:f": 1 to 6 assignments of distinct names to true/false/1/0/t/f, in a
// text of 1 to 400 bytes; none for anything else.
std::optional<std::vector<Assignment>> read_assignments(std::string_view text);

// One variable occurrence in a formula.
struct FormulaToken {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string name;
};

// The variables of a formula (distinct, in byte order, 1 to 6) and their occurrences in order.
struct FormulaReading {
  std::vector<std::string> variables;
  std::vector<FormulaToken> tokens;
};

// A text of at most 400 bytes whose characters are boolean operators (symbols, arrows or the
// words and, or, not, xor, nand, nor, xnor, iff, implies), constants (0, 1, true, false),
// parentheses, white space and variable names, with at least one operator. Only the alphabet is
// checked, not the grammar.
std::optional<FormulaReading> read_formula(std::string_view text);

// False when the candidate of a "number" or "vector" input has an integral value that names one
// of the graph's nodes (such a number picks a node and is not a quantity to sweep); true
// otherwise, also for inputs without a declaration.
bool passes_node_filter(std::span<const std::string> node_names, std::span<const InputSpec> specs,
                        std::string_view input_name, double x);

}  // namespace zu
