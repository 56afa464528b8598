// The choice figure.
#include "figures/choice_figure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/labels.h"
#include "figures/readers.h"
#include "figures/value_figures.h"
#include "text/unicode.h"

namespace zu {

namespace {

// Inputs with fewer or more choices than these bounds get no choice figure.
constexpr std::size_t kLeastChoices = 2;
constexpr std::size_t kMostChoices = 12;
constexpr std::size_t kMeaningChars = 50;
constexpr std::size_t kTitleLabelChars = 60;
// The relative spread at or below which the values of the choices count as equal.
constexpr double kSpread = 1e-12;

// values follows the order of in.choices, with none where a choice could not be evaluated. yours
// is the index of the choice matching the user's value.
struct ChoiceResults {
  std::vector<std::optional<double>> values;  // one per declared choice
  std::optional<std::size_t> yours;
};

// The given value is trimmed and lowercased, and each choice is lowercased before comparison. The
// matching choice reuses the outputs already solved, so only the other choices are evaluated. If
// several choices match, yours ends on the last of them.
ChoiceResults evaluate_choices(FigureBudget& budget, const FigureContext& ctx,
                               const FigureInput& in, const EngineArg& arg) {
  const QuantityRef& q = ctx.shown.front();
  const std::string current =
      to_lower(strip_white_space(figure_arg_text(arg.value).value_or("")));
  ChoiceResults out;
  for (std::size_t k = 0; k < in.choices.size(); ++k) {
    const std::string& choice = in.choices[k];
    if (to_lower(choice) == current) {
      out.values.push_back(quantity_value(ctx.outputs, q));
      out.yours = k;
      continue;
    }
    const std::optional<SolveOutcome> outcome =
        eval_figure_point(budget, args_with_text(ctx.args, arg.name, choice));
    out.values.push_back(outcome ? quantity_value(solved_outputs(*budget.pack, budget.key, *outcome), q)
                                 : std::nullopt);
  }
  return out;
}

}  // namespace

// Absent values are ignored. Equal values such as 1.0 and 1.0 + 1e-13 give false, since their
// spread 1e-13 is not above 1e-12 x 1.
bool values_differ(std::span<const std::optional<double>> values) {
  std::vector<double> present;
  for (const std::optional<double>& v : values) {
    if (v) present.push_back(*v);
  }
  if (present.size() < 2) return false;
  const double lo = *std::min_element(present.begin(), present.end());
  const double hi = *std::max_element(present.begin(), present.end());
  return hi - lo > kSpread * std::max(std::fabs(hi), std::fabs(lo));
}

namespace {

FigureDraft draw(const FigureContext& ctx, const FigureInput& in, const ChoiceResults& results) {
  const std::string y_label = output_label(ctx.outputs, ctx.shown.front());
  const std::string meaning = shorten_label(in.meaning, kMeaningChars);
  const std::string x_title = in.meaning.empty() ? std::string() : capitalize_first(meaning);
  const BarSeries bars{"", results.values};
  std::string body =
      single_value_bars(in.choices, bars, results.yours, x_title, y_label, ctx.headline);
  // An input declared without a meaning is named by its symbol, so the title never ends empty.
  const std::string named = in.meaning.empty() ? in.name : lowercase_initial(meaning);
  // The title is the y label without its parenthetical, at most 60 characters, followed by " for
  // each choice of " and the input's meaning or name.
  const std::string title = shorten_label(strip_parenthetical(y_label), kTitleLabelChars) +
                            " for each choice of " + named;
  std::string answers;
  // The answer lines are joined by "; " and end the caption.
  for (const std::string& line : answer_lines(in.choices, results.values, 0, in.choices.size()))
    answers += (answers.empty() ? "" : "; ") + line;
  const std::string caption = capitalize_first(strip_parenthetical(y_label)) +
                              " for every choice of " + in.name +
                              ", every other input as you entered it (highlighted: your choice). " +
                              answers + ".";
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace

// Walks the given inputs in request order and skips any that is not a choice or boolean input, has
// too few or too many choices, or cannot be afforded. Only n - 1 points are asked of the budget
// because the user's own choice needs no new evaluation. An input whose values do not differ is
// passed over for the next.
std::optional<FigureDraft> choice_figure(FigureBudget& budget, const FigureContext& ctx) {
  if (ctx.shown.empty() || ctx.args.empty() || ctx.inputs.empty()) return std::nullopt;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in || (in->type != "choice" && in->type != "boolean")) continue;
    const std::size_t n = in->choices.size();
    if (n < kLeastChoices || n > kMostChoices || affordable_points(budget) < n - 1) continue;
    const ChoiceResults results = evaluate_choices(budget, ctx, *in, arg);
    if (values_differ(results.values)) return draw(ctx, *in, results);
  }
  return std::nullopt;
}

}  // namespace zu
