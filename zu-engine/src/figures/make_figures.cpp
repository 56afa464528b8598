// The figure builder's entry: context of the solved result and the fixed order of figure kinds.
#include "figures/make_figures.h"

#include <algorithm>
#include <cmath>

#include "engine/json_number.h"
#include "engine/pack.h"
#include "figures/choice_figure.h"
#include "figures/genotype_figure.h"
#include "figures/graph_figure.h"
#include "figures/label_grid.h"
#include "figures/letter_shift.h"
#include "figures/labels.h"
#include "figures/matrix_cells.h"
#include "figures/plane_figure.h"
#include "figures/point_eval.h"
#include "figures/prefix_figure.h"
#include "figures/readers.h"
#include "figures/root_plot.h"
#include "figures/series_figure.h"
#include "figures/swept.h"
#include "figures/swept_selection.h"
#include "figures/sweep_figure.h"
#include "figures/truth_table.h"
#include "figures/value_figures.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Lists of up to 400 numbers are read; a list output is shown only with at most 6 entries, 4 of
// them listed; at most 2 extra same-unit numbers join the main one when within a factor of 30.
constexpr std::size_t kMaxListValues = 400;
constexpr std::size_t kMaxShownList = 6;
constexpr std::size_t kShownEntries = 4;
constexpr std::size_t kMaxShownExtra = 2;
constexpr double kShownRatio = 30;
// The headline is cut to 64 characters, and the caption lists at most 8 inputs, each value cut to
// 28.
constexpr std::size_t kHeadlineChars = 64;
constexpr std::size_t kCaptionInputs = 8;
constexpr std::size_t kCaptionValueChars = 28;
constexpr std::size_t kPrimaryFiguresKept = 2;

bool unit_shown(std::string_view unit) { return !unit.empty() && unit != "1"; }

std::optional<double> finite_number(const OutputEntry& o) { return json_finite_number(o.value); }

// The values of a JSON list of 1 to 400 finite numbers.
std::optional<std::vector<double>> number_list(const JsonValue& v) {
  return json_number_list(v, 1, kMaxListValues);
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::vector<QuantityRef> shown_quantities(std::span<const OutputEntry> outputs,
                                          std::string_view primary) {
  // The primary output is taken only when it is a finite number; otherwise the first finite number
  // in output order.
  const OutputEntry* shown = nullptr;
  for (const OutputEntry& o : outputs) {
    if (o.name == primary && finite_number(o)) {
      shown = &o;
      break;
    }
  }
  if (!shown) {
    for (const OutputEntry& o : outputs) {
      if (finite_number(o)) {
        shown = &o;
        break;
      }
    }
  }
  std::vector<QuantityRef> out;
  if (shown) {
    out.push_back(QuantityRef{shown->name, std::nullopt});
    // A main number with no shown unit is shown alone.
    if (!unit_shown(shown->unit)) return out;
    const double a = std::fabs(*finite_number(*shown));
    for (const OutputEntry& o : outputs) {
      if (out.size() == 1 + kMaxShownExtra) break;
      const std::optional<double> v = finite_number(o);
      if (!v || o.name == shown->name || o.unit != shown->unit) continue;
      const double b = std::fabs(*v);
      // A zero on either side is skipped; with a = 2, b = 50 the ratio is 25 and b joins, while b
      // = 100 gives 50 and is left out.
      if (a != 0 && b != 0 && std::max(a / b, b / a) <= kShownRatio)
        out.push_back(QuantityRef{o.name, std::nullopt});
    }
    return out;
  }
  // No single number: the first few entries of a short list, the primary output's first.
  std::vector<const OutputEntry*> candidates;
  for (const OutputEntry& o : outputs) {
    if (o.name == primary) candidates.push_back(&o);
  }
  for (const OutputEntry& o : outputs) {
    if (o.name != primary) candidates.push_back(&o);
  }
  // Only the first list of 1 to 6 numbers is used, the primary output's first; a list of 5 gives
  // index refs 0 to 3.
  for (const OutputEntry* o : candidates) {
    const std::optional<std::vector<double>> list = number_list(o->value);
    if (!list || list->size() > kMaxShownList) continue;
    for (std::size_t i = 0; i < list->size() && i < kShownEntries; ++i)
      out.push_back(QuantityRef{o->name, i});
    break;
  }
  return out;
}

// "t1;  t2", leaving out an empty part.
std::string joined_headline(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ";  " + b;
}

std::string headline_text(std::span<const OutputEntry> outputs, std::string_view primary,
                          std::span<const QuantityRef> shown) {
  const OutputEntry* head = nullptr;
  for (const OutputEntry& o : outputs) {
    if (o.name == primary && value_line(o)) {
      head = &o;
      break;
    }
  }
  // Without a primary value line, the output of the first shown quantity is used when it is a
  // single number, else the first output.
  if (!head && !shown.empty() && !shown.front().index) {
    for (const OutputEntry& o : outputs) {
      if (o.name == shown.front().output) {
        head = &o;
        break;
      }
    }
  }
  if (!head) head = &outputs.front();
  // A head with no value line leaves t1 empty, and joined_headline then drops it.
  const std::string t1 = value_line(*head).value_or("");

  // A second number beside a headline that is not a number, the shorter one first when both do
  // not fit.
  if (!finite_number(*head)) {
    for (const OutputEntry& o : outputs) {
      if (o.name == head->name || !finite_number(o)) continue;
      const std::string t2 = *value_line(o);
      // Together under 61 characters the head's line leads; otherwise the number's line leads, so
      // the 64-character cut falls on the head's line.
      const std::string text = utf8_count(t1) + utf8_count(t2) < 61 ? joined_headline(t1, t2)
                                                                    : joined_headline(t2, t1);
      return shorten_label(text, kHeadlineChars);
    }
  }
  std::string text = t1;
  for (const OutputEntry& o : outputs) {
    if (o.name == head->name) continue;
    const std::optional<std::string> t2 = value_line(o);
    if (!t2) continue;
    const std::size_t n1 = utf8_count(t1);
    // Only the first other output with a value line is considered; it is joined when the head line
    // has at most 34 characters and both at most 55, e.g. 20 + 30.
    if (n1 <= 34 && n1 + utf8_count(*t2) <= 55) text = joined_headline(t1, *t2);
    break;
  }
  return shorten_label(text, kHeadlineChars);
}

std::vector<FigureInput> input_declarations(const ModelPack& pack, std::string_view key) {
  std::vector<FigureInput> out;
  const Procedure* proc = find_procedure(pack.procedures, key);
  if (!proc) return out;  // relations are not solved by this engine, so they draw nothing
  for (const InputSpec& spec : proc->inputs) {
    FigureInput in;
    // Bounds come from the declared min and max; an empty type means "number", and a boolean
    // offers "true" and "false".
    if (spec.min) in.minimum = spec.min->value;
    if (spec.max) in.maximum = spec.max->value;
    in.declaration = &spec;
    in.name = spec.symbol;
    in.meaning = spec.meaning;
    in.type = spec.type.empty() ? "number" : spec.type;
    // Inputs of kind "number" carry no unit; other kinds look theirs up in the pack.
    in.unit = spec.kind == "number" ? std::string() : unit_of_kind(pack, spec.kind);
    in.choices = in.type == "boolean" ? std::vector<std::string>{"true", "false"} : spec.choices;
    out.push_back(std::move(in));
  }
  return out;
}

}  // namespace

std::optional<std::string> value_line(const OutputEntry& o) {
  // The unit follows a number or a list, never a complex value or a label.
  const std::string unit = unit_shown(o.unit) ? " " + o.unit : std::string();
  if (const std::optional<double> x = finite_number(o))
    return o.name + " = " + format_significant(4, *x) + unit;
  if (o.value.is_object()) {
    if (const auto c = json_complex(o.value)) return o.name + " = " + complex_text(c->first, c->second);
  }
  // A list shows its first four numbers, e.g. [1, 2, 3, 4, 5] gives "x = [1, 2, 3, 4, ...]" and
  // then the unit.
  if (const std::optional<std::vector<double>> list = number_list(o.value)) {
    std::string text = o.name + " = [";
    for (std::size_t i = 0; i < list->size() && i < kShownEntries; ++i) {
      if (i > 0) text += ", ";
      text += format_significant(4, (*list)[i]);
    }
    if (list->size() > kShownEntries) text += ", ...";
    return text + "]" + unit;
  }
  // Booleans and short strings come last; anything else, such as an object that is not complex,
  // has no line.
  if (const std::optional<std::string> label = label_text_of(o.value)) return o.name + " = " + *label;
  return std::nullopt;
}

std::string caption_suffix(std::span<const EngineArg> inputs) {
  if (inputs.empty()) return std::string();
  std::string listed;
  for (std::size_t i = 0; i < inputs.size() && i < kCaptionInputs; ++i) {
    if (i > 0) listed += ", ";
    const std::optional<std::string> text = figure_arg_text(inputs[i].value);
    // Arguments that read as no text appear as "(list)".
    listed += inputs[i].name + " = " + shorten_label(text.value_or("(list)"), kCaptionValueChars);
  }
  return " Your inputs: " + listed + ".";
}

FigureContext figure_context(const ModelPack& pack, std::string_view key,
                             const SolveOutcome& solved, std::span<const EngineArg> inputs) {
  FigureContext ctx;
  ctx.outputs = solved_outputs(pack, key, solved);
  if (const Procedure* proc = find_procedure(pack.procedures, key)) {
    // The procedure's primary output wins; the solve's target is used only when no procedure
    // matches.
    ctx.primary = proc->primary;
  } else if (solved.target) {
    ctx.primary = *solved.target;
  }
  ctx.shown = shown_quantities(ctx.outputs, ctx.primary);
  for (const OutputEntry& o : ctx.outputs) {
    // The first output with a category text whose name neither ends in "_exact" nor contains
    // "form" becomes the label output.
    if (label_text_of(o.value) && !ends_with(o.name, "_exact") &&
        o.name.find("form") == std::string::npos) {
      ctx.label_output = o.name;
      break;
    }
  }
  // headline_text falls back to outputs.front(), so it runs only on a non-empty list.
  if (!ctx.outputs.empty()) ctx.headline = headline_text(ctx.outputs, ctx.primary, ctx.shown);
  ctx.inputs = input_declarations(pack, key);
  ctx.args = clone_engine_args(inputs);
  return ctx;
}

void make_figures(std::vector<FigureRecord>& figures, const ModelPack& pack, std::string_view key,
                  std::span<const EngineArg> inputs, std::optional<double> ms,
                  std::optional<std::string_view> target,
                  std::optional<std::uint64_t> point_budget, std::optional<CachedSolve> cached) {
  FigureBudget budget = make_figure_budget(pack, key, target, point_budget, ms);
  std::optional<SolveOutcome> solved;
  // A cached outcome counts only when it is Solved; its steps calibrate the budget instead of
  // spending an evaluation at the user's point.
  if (cached && cached->outcome.outcome == outcome_code_text(OutcomeCode::Solved)) {
    solved = std::move(cached->outcome);
    calibrate_from_cache(budget, cached->steps);
  } else {
    solved = eval_figure_point(budget, inputs);
  }
  if (!solved) return;
  const FigureContext ctx = figure_context(pack, key, *solved, inputs);
  if (ctx.outputs.empty()) return;
  const std::string suffix = caption_suffix(inputs);
  const std::string base = figure_base_name(key);
  // Every draft goes to finish_figure with the same caption suffix, base name and figure list.
  const auto finish = [&](std::optional<FigureDraft> draft) {
    finish_figure(suffix, base, figures, std::move(draft));
  };

  // The inputs that sweeps, the two-input grid and the root plot vary, largest effect first.
  const std::vector<SweptInput> swept = select_swept_inputs(budget, ctx);

  // The kinds in their fixed order.
  bool first_swept = false;
  // first_swept records whether the leading swept input already has a sweep, which decides where
  // the further sweeps start.
  if (!swept.empty() && !figure_budget_spent(budget)) {
    std::optional<FigureDraft> sweep =
        sweep_figure(budget, ctx, swept.front(), first_sweep_points(affordable_points(budget)));
    first_swept = sweep.has_value();
    finish(std::move(sweep));
  }
  finish(choice_figure(budget, ctx));
  finish(truth_table_figure(budget, ctx));
  for (FigureDraft& draft : genotype_figures(budget, ctx)) finish(std::move(draft));

  // Primary figures: every builder of this group runs (so the evaluations they spend are the
  // same whichever draft is kept), then the first two drafts are kept in the group's order:
  // graph, pairs and vectors, root plot, series, matrix cells, object members, letter shift.
  std::vector<std::optional<FigureDraft>> primary;
  primary.push_back(graph_figure(ctx));
  primary.push_back(plane_figure(ctx));
  primary.push_back(root_plot_figure(budget, ctx, swept));
  primary.push_back(series_figure(ctx));
  primary.push_back(matrix_cell_figure(ctx));
  primary.push_back(dict_bars_figure(ctx, 2));
  primary.push_back(letter_shift_figure(ctx));
  // Once two drafts are kept the rest are dropped, though their builders have already run.
  std::size_t kept = 0;
  for (std::optional<FigureDraft>& draft : primary) {
    if (!draft || kept == kPrimaryFiguresKept) continue;
    finish(std::move(draft));
    ++kept;
  }

  // The categorical answer over the first two swept inputs, when both are plain numbers.
  const auto plain = [](const SweptInput& s) { return !s.entry_index && !s.embedded; };
  // The grid also needs a label output on the first swept input.
  if (swept.size() >= 2 && swept[0].label_output && plain(swept[0]) && plain(swept[1]))
    finish(label_grid_figure(budget, ctx, swept[0], swept[1]));

  // Further sweeps: the next swept input not yet shown, and when it gives no figure the one
  // after it.
  const std::size_t next = first_swept ? 1 : 0;
  // At most two inputs are tried, only while figures holds 2 or fewer; with first_swept true,
  // swept[1] is tried and swept[2] only if swept[1] draws nothing.
  for (std::size_t i = next; i < swept.size() && i < next + 2 && figures.size() <= 2; ++i) {
    const std::optional<std::size_t> n = further_sweep_points(affordable_points(budget));
    // No affordable point count left ends the further sweeps.
    if (!n) break;
    std::optional<FigureDraft> sweep = sweep_figure(budget, ctx, swept[i], *n);
    const bool made = sweep.has_value();
    finish(std::move(sweep));
    if (made) break;
  }

  // The answer over growing prefixes of word inputs, which have no number to sweep.
  if (figures.size() < 2) finish(prefix_figure(budget, ctx));

  // Fallbacks for results that no other kind suits.
  if (figures.size() < 2) finish(side_by_side_figure(ctx, 2));
  // The single-value fallbacks run only when nothing at all has been drawn.
  if (figures.empty()) finish(dict_bars_figure(ctx, 1));
  if (figures.empty()) finish(side_by_side_figure(ctx, 1));
}

}  // namespace zu
