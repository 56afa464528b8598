// The truth table figure in its two forms: a list of assignments, or boolean formulas.
#include "figures/truth_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/json_number.h"
#include "figures/labels.h"
#include "figures/truth_table_layout.h"
#include "runtime/repr.h"

namespace zu {

namespace {

constexpr std::size_t kMaxFormulas = 3;
constexpr std::size_t kMaxVariables = 6;
constexpr std::size_t kMaxTableVariables = 4;  // more are drawn as a Karnaugh map
// A figure is dropped unless at least this many cells carry a value.
constexpr std::size_t kLeastValues = 2;
constexpr std::size_t kTitleVariableChars = 40;
constexpr std::size_t kCaptionTextChars = 40;
constexpr std::size_t kFormulaTitleChars = 30;

// A boolean as 1 or 0, or a finite number; none for any other value.
std::optional<double> logic_value(const JsonValue& v) {
  // Booleans become 1 or 0 before the number check, so true and 1 compare equal in every later
  // comparison.
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  return json_finite_number(v);
}

std::optional<double> output_logic_value(std::span<const OutputEntry> outputs,
                                         std::string_view name) {
  const OutputEntry* o = find_output(outputs, name);
  return o ? logic_value(o->value) : std::nullopt;
}

// The value of `output` after one evaluation at `args`.
std::optional<double> point_value(FigureBudget& budget, std::span<const EngineArg> args,
                                  std::string_view output) {
  const std::optional<SolveOutcome> outcome = eval_figure_point(budget, args);
  // A missing outcome, a missing output and a value that is neither boolean nor finite all give
  // none.
  if (!outcome) return std::nullopt;
  return output_logic_value(solved_outputs(*budget.pack, budget.key, *outcome), output);
}

// Bit k of an n-variable assignment, the first variable being the most significant. With n = 3 and
// assignment 0b101, k = 0 is true, k = 1 false and k = 2 true.
bool bit_of(std::uint64_t assignment, std::size_t n, std::size_t k) {
  return ((assignment >> (n - 1 - k)) & 1U) != 0;
}

std::string joined(std::span<const std::string> parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::size_t present_count(std::span<const std::optional<double>> values) {
  return static_cast<std::size_t>(
      std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }));
}

std::size_t nonzero_count(std::span<const std::optional<double>> values) {
  return static_cast<std::size_t>(
      std::count_if(values.begin(), values.end(), [](const auto& v) { return v && *v != 0; }));
}

bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }

// `value` written as the user wrote the value it replaces: a digit stays a digit, a one-letter
// t/f stays one letter, anything else becomes a word; all capitals stay capitals and a capital
// first letter stays capital.
std::string assignment_literal(std::string_view written, bool value) {
  std::string out;
  // "0" and "1" are checked before the one-letter case, so a written 1 stays a digit rather than
  // becoming t.
  if (written == "0" || written == "1") return value ? "1" : "0";
  if (written.size() == 1) {
    out = value ? "t" : "f";
  } else {
    out = value ? "true" : "false";
  }
  // "TRUE" gives "FALSE" for a false bit, "True" gives "False", and "T" counts as all capitals and
  // gives "F". An empty written value also counts as all capitals and gives "TRUE" or "FALSE".
  const bool all_upper = std::all_of(written.begin(), written.end(), is_upper_ascii);
  if (all_upper) {
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  } else if (is_upper_ascii(written.front())) {
    out.front() = static_cast<char>(out.front() - 'a' + 'A');
  }
  return out;
}

// The assignment text with every value replaced by the bit of `assignment`.
std::string rewrite_assignments(std::string_view text, std::span<const Assignment> list,
                                std::uint64_t assignment) {
  std::string out;
  std::size_t at = 0;
  // The spans must come in text order without overlap. Text between the previous value's end and
  // the next value's start is copied unchanged. For example "a=1, b=0" with assignment 0b01
  // becomes "a=0, b=1".
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Assignment& as = list[k];
    out += text.substr(at, as.value_start - at);
    out += assignment_literal(text.substr(as.value_start, as.value_end - as.value_start),
                              bit_of(assignment, list.size(), k));
    at = as.value_end;
  }
  out += text.substr(at);
  return out;
}

// The output drawn in the assignment form: the target when it has a truth value or a number,
// else the first output that has one.
const OutputEntry* plotted_output(const FigureContext& ctx) {
  // The first loop looks only at the target. If the target exists without a logic value it breaks
  // out, and the second loop takes the first output that has one.
  for (const OutputEntry& o : ctx.outputs) {
    if (o.name == ctx.primary) {
      if (logic_value(o.value)) return &o;
      break;
    }
  }
  for (const OutputEntry& o : ctx.outputs) {
    if (logic_value(o.value)) return &o;
  }
  return nullptr;
}

// The output the formula form compares: the target when it is a boolean, else the first boolean.
const OutputEntry* answer_output(const FigureContext& ctx) {
  // Unlike plotted_output, only booleans qualify here, so a numeric target is passed over for the
  // first boolean output.
  for (const OutputEntry& o : ctx.outputs) {
    if (o.name == ctx.primary) {
      if (o.value.is_bool()) return &o;
      break;
    }
  }
  for (const OutputEntry& o : ctx.outputs) {
    if (o.value.is_bool()) return &o;
  }
  return nullptr;
}

std::optional<FigureDraft> assignment_figure(FigureBudget& budget, const FigureContext& ctx,
                                             const OutputEntry& plotted, const TextInput& input,
                                             const std::vector<Assignment>& list) {
  const std::size_t n = list.size();
  // There are 2^n rows, for example 8 for three assignments.
  const std::uint64_t rows = std::uint64_t{1} << n;
  // Every row is evaluated except the user's own, which reuses the value already computed, so rows
  // − 1 points are needed. With n = 3, 7 affordable points suffice.
  if (affordable_points(budget) + 1 < rows) return std::nullopt;
  std::vector<std::string> variables;
  std::uint64_t yours = 0;
  for (std::size_t k = 0; k < n; ++k) {
    variables.push_back(list[k].name);
    const std::string_view written = std::string_view(input.text).substr(
        list[k].value_start, list[k].value_end - list[k].value_start);
    // `yours` is the row number of the values as entered, the first assignment being the most
    // significant bit. That matches bit_of and the row order of the table.
    if (assignment_truth(written)) yours |= std::uint64_t{1} << (n - 1 - k);
  }
  const std::optional<double> own = logic_value(plotted.value);

  LogicColumn column{plotted.name, {}};
  for (std::uint64_t a = 0; a < rows; ++a) {
    if (a == yours) {
      // The user's own row takes the output already computed instead of spending an evaluation.
      column.values.push_back(own);
      continue;
    }
    // Every other row rewrites only this text input and keeps the remaining args as given.
    column.values.push_back(point_value(
        budget, args_with_text(ctx.args, input.name, rewrite_assignments(input.text, list, a)),
        plotted.name));
  }
  if (present_count(column.values) < kLeastValues) return std::nullopt;

  // More than four variables (32 rows and up) are drawn as a Karnaugh map. The map indexes the
  // same row-numbered values.
  const bool map = n > kMaxTableVariables;
  std::string body = map ? karnaugh_map_body(variables, column.values, yours, ctx.headline)
                         : truth_table_body(variables, std::span(&column, 1), yours, ctx.headline);
  const std::string names = joined(variables, ", ");
  const std::string label = output_label_base(ctx.outputs, plotted.name);
  const std::string title = "Truth table: " + plotted.name + " for every value of " +
                            shorten_label(names, kTitleVariableChars);
  const std::string count = std::to_string(rows);
  // When the user's own value is missing, the caption ends with nothing after "=".
  const std::string caption =
      capitalize_first(strip_parenthetical(label)) + " for each of the " + count +
      " assignments of 0 and 1 to " + names + (map ? " (cells ordered as a Karnaugh map)" : "") +
      ", each computed with that assignment as " + input.name +
      " and your other inputs as entered; " + std::to_string(nonzero_count(column.values)) +
      " of " + count + " give a nonzero value. " + (map ? "Ringed cell" : "Ringed row") +
      ": your " + input.name + " (" + shorten_label(input.text, kCaptionTextChars) + ") gives " +
      plotted.name + " = " + (own ? format_significant(4, *own) : std::string()) + ".";
  return FigureDraft{title, std::move(body), caption};
}

// The first output that maps some of the variables (and nothing else) to truth values or finite
// numbers, as an assignment number with the name of that output.
std::optional<std::pair<std::uint64_t, std::string>> ringed_assignment(
    std::span<const OutputEntry> outputs, std::span<const std::string> variables) {
  // Variables the object does not name keep bit 0, so a partial object rings the row where they
  // are false. For a repeated key, the last occurrence decides the bit.
  const std::size_t n = variables.size();
  for (const OutputEntry& o : outputs) {
    if (!o.value.is_object()) continue;
    const JsonObject& members = o.value.members();
    // An object with more members than there are variables cannot fit and is skipped without a
    // scan.
    if (members.empty() || members.size() > n) continue;
    std::uint64_t a = 0;
    bool fits = true;
    for (const JsonMember& m : members) {
      const auto at = std::find(variables.begin(), variables.end(), m.key);
      const std::optional<double> v = logic_value(m.value);
      // One key outside the variables, or one value without a truth value, rejects the whole
      // output, and the scan moves on to the next output.
      if (at == variables.end() || !v) {
        fits = false;
        break;
      }
      const std::size_t k = static_cast<std::size_t>(at - variables.begin());
      const std::uint64_t bit = std::uint64_t{1} << (n - 1 - k);
      if (*v != 0) {
        a |= bit;
      } else {
        a &= ~bit;
      }
    }
    if (fits) return std::pair{a, o.name};
  }
  return std::nullopt;
}

std::optional<FigureDraft> formula_figure(FigureBudget& budget, const FigureContext& ctx,
                                          std::span<const TextInput> texts) {
  const OutputEntry* answer = answer_output(ctx);
  if (!answer) return std::nullopt;
  // formula_inputs keeps at most three formulas.
  const std::vector<FormulaInput> formulas = formula_inputs(texts);
  if (formulas.empty()) return std::nullopt;
  std::vector<std::string> variables;
  for (const FormulaInput& f : formulas) {
    for (const FormulaToken& t : f.tokens) variables.push_back(t.name);
  }
  // Sorted and made distinct, so the bit order follows byte order of the names, not their first
  // appearance.
  std::sort(variables.begin(), variables.end());
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  const std::size_t n = variables.size();
  if (n == 0 || n > kMaxVariables) return std::nullopt;
  const std::uint64_t rows = std::uint64_t{1} << n;
  // One evaluation per row plus one for the reference probe. Three variables need 9 affordable
  // points.
  if (affordable_points(budget) < rows + 1) return std::nullopt;

  // The literals the capability reads: digits when it answers to them, else words.
  std::string true_literal = "1";
  std::string false_literal = "0";
  // Probes with every formula set to "1". If that gives no usable answer, it retries with "true",
  // and the pair of literals that worked is used for every later substitution.
  std::optional<double> reference = probe_formulas(ctx.args, formulas, answer->name, "1", budget);
  if (!reference) {
    true_literal = "true";
    false_literal = "false";
    reference = probe_formulas(ctx.args, formulas, answer->name, "true", budget);
  }
  if (!reference) return std::nullopt;
  // `all_true` is the baseline from which each formula is perturbed and filled in row by row.
  const std::vector<EngineArg> all_true = set_formula_inputs(formulas, ctx.args, true_literal);

  // A formula is drawn when making it false, the others true, changes the answer.
  std::vector<const FormulaInput*> relevant;
  for (const FormulaInput& f : formulas) {
    // A relevance probe is made only if, after it, the budget still covers one column of `rows`
    // evaluations for each formula kept so far, this one and the answer column. With rows = 8 and
    // none kept yet, that needs 17 points.
    const std::uint64_t left = affordable_points(budget);
    const std::uint64_t after_one = left == 0 ? 0 : left - 1;
    if (after_one < (relevant.size() + 2) * rows) continue;
    const std::optional<double> v =
        point_value(budget, args_with_text(all_true, f.name, false_literal), answer->name);
    // A failed probe, or an answer equal to the reference, leaves the formula out.
    if (v && *v != *reference) relevant.push_back(&f);
  }

  std::vector<LogicColumn> columns;
  for (const FormulaInput* f : relevant) {
    LogicColumn column{f->name, {}};
    for (std::uint64_t a = 0; a < rows; ++a) {
      const std::string text =
          substitute_variables(f->text, f->tokens, variables, a, true_literal, false_literal);
      const std::optional<double> v =
          point_value(budget, args_with_text(all_true, f->name, text), answer->name);
      // A formula cell is 1 when the answer, with only that formula substituted, equals the
      // all-true reference, and 0 otherwise. A cell is none when the evaluation fails.
      column.values.push_back(v ? std::optional<double>(*v == *reference ? 1.0 : 0.0)
                                : std::nullopt);
    }
    columns.push_back(std::move(column));
  }
  const std::size_t formula_columns = columns.size();
  // A single formula that proved relevant stands alone. Otherwise (several formulas, or none
  // relevant) a column that substitutes every formula together is added last.
  const bool answer_column = !(formulas.size() == 1 && relevant.size() == 1);
  if (answer_column) {
    LogicColumn column{answer->name, {}};
    for (std::uint64_t a = 0; a < rows; ++a) {
      // Each row starts from the original args, not `all_true`, and gives every formula that row's
      // values.
      std::vector<EngineArg> args = clone_engine_args(ctx.args);
      for (const FormulaInput& f : formulas) {
        args = args_with_text(args, f.name,
                              substitute_variables(f.text, f.tokens, variables, a, true_literal,
                                                   false_literal));
      }
      column.values.push_back(point_value(budget, args, answer->name));
    }
    columns.push_back(std::move(column));
  }
  // The figure needs some column with at least two values.
  if (std::none_of(columns.begin(), columns.end(), [](const LogicColumn& c) {
        return present_count(c.values) >= kLeastValues;
      })) {
    return std::nullopt;
  }

  const auto ringed = ringed_assignment(ctx.outputs, variables);
  const std::optional<std::uint64_t> ringed_number =
      ringed ? std::optional<std::uint64_t>(ringed->first) : std::nullopt;
  const bool map = n > kMaxTableVariables;
  // The map draws only the last column: the answer column when there is one, else the single
  // formula column.
  const LogicColumn& last = columns.back();
  std::string body = map ? karnaugh_map_body(variables, last.values, ringed_number, ctx.headline)
                         : truth_table_body(variables, columns, ringed_number, ctx.headline);

  std::vector<std::string> formula_names;
  for (const FormulaInput& f : formulas) formula_names.push_back(f.name);
  const std::string inputs_named = joined(formula_names, " and ");
  const std::string variables_named = joined(variables, ", ");
  const std::string count = std::to_string(rows);
  // Counts the nonzero cells of the last column, which is the column the caption describes as
  // true.
  const std::string trues = std::to_string(nonzero_count(last.values));
  const std::string title = "Truth table of " + shorten_label(inputs_named, kFormulaTitleChars) +
                            " over " + shorten_label(variables_named, kFormulaTitleChars);
  std::string caption = "Every assignment of true (1) and false (0) to " + variables_named +
                        " (" + count + " " + (map ? "cells, ordered as a Karnaugh map" : "rows") +
                        "), each computed with the variables of " + inputs_named +
                        " replaced by those values. ";
  if (formula_columns == 1 && !answer_column) {
    caption += "Column " + columns.front().name + ": the formula's value in that row; " + trues +
               " of " + count + " rows make it true.";
  } else {
    // In map form the formula columns are not drawn, so the caption does not name them.
    if (!map && formula_columns > 0) {
      std::vector<std::string> names;
      for (std::size_t j = 0; j < formula_columns; ++j) names.push_back(columns[j].name);
      caption += "Columns " + joined(names, ", ") + ": each formula's value in that row; ";
    }
    caption += "column " + answer->name + " (" +
               lowercase_initial(output_label_base(ctx.outputs, answer->name)) +
               "): the answer for that row's values alone; " + trues + " of " + count +
               " rows give true.";
  }
  if (ringed) {
    std::vector<std::string> pairs;
    for (std::size_t k = 0; k < n; ++k)
      pairs.push_back(variables[k] + " = " + (bit_of(ringed->first, n, k) ? "1" : "0"));
    caption += " Ringed: " + ringed->second + " (" + joined(pairs, ", ") + ").";
  }
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace

// The first text input that reads as an assignment list decides. If its figure fails, none is
// returned without trying formulas.
std::optional<FigureDraft> truth_table_figure(FigureBudget& budget, const FigureContext& ctx) {
  const OutputEntry* plotted = plotted_output(ctx);
  if (!plotted) return std::nullopt;
  const std::vector<TextInput> texts = text_inputs(ctx);
  for (const TextInput& t : texts) {
    if (const std::optional<std::vector<Assignment>> list = read_assignments(t.text))
      return assignment_figure(budget, ctx, *plotted, t, *list);
  }
  return formula_figure(budget, ctx, texts);
}

std::vector<TextInput> text_inputs(const FigureContext& ctx) {
  std::vector<TextInput> out;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    // Skips args that are not declared as text inputs and values that figure_arg_text gives no
    // text for.
    if (!in || in->type != "text") continue;
    std::optional<std::string> text = figure_arg_text(arg.value);
    if (!text) continue;
    out.push_back(TextInput{arg.name, std::move(*text)});
  }
  return out;
}

std::vector<FormulaInput> formula_inputs(std::span<const TextInput> texts) {
  std::vector<FormulaInput> out;
  for (const TextInput& t : texts) {
    if (out.size() == kMaxFormulas) break;
    std::optional<FormulaReading> reading = read_formula(t.text);
    // Text inputs that do not read as a formula are skipped and do not count toward the three.
    if (!reading) continue;
    out.push_back(FormulaInput{t.name, t.text, std::move(reading->tokens)});
  }
  return out;
}

std::vector<EngineArg> set_formula_inputs(std::span<const FormulaInput> formulas,
                                          std::span<const EngineArg> args,
                                          std::string_view literal) {
  std::vector<EngineArg> out = clone_engine_args(args);
  // Each formula input is replaced in turn on the copy, so `args` itself is left as it was.
  for (const FormulaInput& f : formulas) out = args_with_text(out, f.name, literal);
  return out;
}

std::optional<double> probe_formulas(std::span<const EngineArg> args,
                                     std::span<const FormulaInput> formulas,
                                     std::string_view answer, std::string_view literal,
                                     FigureBudget& budget) {
  // Spends one evaluation.
  return point_value(budget, set_formula_inputs(formulas, args, literal), answer);
}

std::string substitute_variables(std::string_view formula, std::span<const FormulaToken> tokens,
                                 std::span<const std::string> variables, std::uint64_t assignment,
                                 std::string_view true_literal, std::string_view false_literal) {
  // Variables beyond six are ignored so the bits fit the fixed array. bit_of gets this n, so the
  // first variable stays the most significant.
  const std::size_t n = std::min(variables.size(), kMaxVariables);
  std::array<bool, kMaxVariables> bits{};
  for (std::size_t k = 0; k < n; ++k) bits[k] = bit_of(assignment, n, k);
  std::string out;
  std::size_t at = 0;
  for (const FormulaToken& t : tokens) {
    // Tokens that start before the previous one ended, run past the text or are reversed are
    // skipped, and their text is kept as written.
    if (t.start < at || t.end > formula.size() || t.end < t.start) continue;
    out += formula.substr(at, t.start - at);
    // The literal follows row_variable_value of the token's name over the first n variables and
    // their bits.
    out += row_variable_value(variables.first(n), std::span<const bool>(bits.data(), n), t.name)
               ? true_literal
               : false_literal;
    at = t.end;
  }
  out += formula.substr(at);
  return out;
}

}  // namespace zu
