// The truth table figure: the answer for every assignment of true and false to the variables of
// a text input, either an assignment list (a=1, b=0) whose values are changed row by row, or up
// to three boolean formulas whose variables are replaced by literals and left to the capability
// to evaluate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_arg.h"
#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"
#include "figures/readers.h"

namespace zu {

// A given input declared as text, with its value text.
struct TextInput {
  std::string name;
  std::string text;
};

// A text input whose value reads as a boolean formula.
struct FormulaInput {
  std::string name;
  std::string text;
  std::vector<FormulaToken> tokens;
};

// The table (up to 4 variables) or Karnaugh map (5 or 6) of the answer over every assignment;
// none when no text input is an assignment list or a formula, when the budget cannot fill the
// table, or when too few cells get a value.
std::optional<FigureDraft> truth_table_figure(FigureBudget& budget, const FigureContext& ctx);

// The given inputs declared "text" that have a value text, in the order given.
std::vector<TextInput> text_inputs(const FigureContext& ctx);

// The first three text inputs whose value reads as a formula, in order.
std::vector<FormulaInput> formula_inputs(std::span<const TextInput> texts);

// A copy of `args` with every formula input holding `literal`.
std::vector<EngineArg> set_formula_inputs(std::span<const FormulaInput> formulas,
                                          std::span<const EngineArg> args,
                                          std::string_view literal);

// The value (a boolean as 1 or 0, or a finite number) of output `answer` after one evaluation
// with every formula input set to `literal`; none when the evaluation or the value is missing.
std::optional<double> probe_formulas(std::span<const EngineArg> args,
                                     std::span<const FormulaInput> formulas,
                                     std::string_view answer, std::string_view literal,
                                     FigureBudget& budget);

// The formula with each variable occurrence replaced by `true_literal` or `false_literal`, as
// the variable's bit in `assignment` (the first variable the most significant bit); the text
// between occurrences is kept as written.
std::string substitute_variables(std::string_view formula, std::span<const FormulaToken> tokens,
                                 std::span<const std::string> variables, std::uint64_t assignment,
                                 std::string_view true_literal, std::string_view false_literal);

}  // namespace zu
