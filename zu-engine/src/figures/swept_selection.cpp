// Swept input selection: candidates, node filter, budget cut, screening and ordering.
#include "figures/swept_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/coerce.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "figures/labels.h"
#include "figures/readers.h"
#include "figures/samples.h"

namespace zu {

namespace {

// Caps on candidate generation: vector and matrix sizes, how many entries or cells become
// candidates, text length, digits per embedded number, and how many edges are read for graph
// nodes.
constexpr std::size_t kMaxVectorLength = 64;
constexpr std::size_t kVectorEntries = 6;
constexpr std::size_t kMaxMatrixCells = 400;
constexpr std::size_t kMatrixCells = 4;
constexpr std::size_t kMaxTextBytes = 400;
constexpr std::size_t kTextNumbers = 2;
constexpr std::size_t kMaxNumberDigits = 6;
constexpr std::size_t kEmbeddedLabelChars = 24;
constexpr std::size_t kMaxEntriesAppended = 8;
constexpr std::size_t kMaxGraphEdges = 200;
constexpr double kMaxIntegerMagnitude = 1e15;

// Screening limits: quantities and labels compared, points tried before only the run group
// remains, the run's reach and answer count, and the least score that counts as an effect.
constexpr std::size_t kProbeQuantities = 12;
constexpr std::size_t kProbeLabels = 4;
constexpr std::size_t kProbesBeforeRun = 14;
constexpr int kRunDistance = 40;
constexpr std::size_t kRunAnswers = 8;
constexpr std::uint64_t kLeastProbePoints = 3;
constexpr double kEffect = 1e-9;

// Unscreened explicit values: the fractions of a large integer, and the factors of a number.
constexpr double kIntegerFractions[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125};
// Fractions are offered only for integers of at least this size. Smaller values give few distinct
// rounded fractions.
constexpr double kLeastFractionedInteger = 16;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// For an infinity the difference is NaN, so infinities never count as whole.
bool is_whole(double v) { return v - std::trunc(v) == 0.0; }

SweptInput candidate_of(const FigureInput& in, std::string label, double x0) {
  SweptInput s;
  s.name = in.name;
  s.label = std::move(label);
  s.x0 = x0;
  s.minimum = in.minimum;
  s.maximum = in.maximum;
  return s;
}

// The byte ranges of the whole numbers in a text: runs of 1 to 6 ASCII digits that are no part
// of a decimal number; at most two.
std::vector<std::pair<std::size_t, std::size_t>> whole_numbers(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  // The scan stops once two numbers are found. A run that is rejected is still skipped whole,
  // because i jumps to j.
  for (std::size_t i = 0; i < text.size() && out.size() < kTextNumbers;) {
    if (!is_digit(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && is_digit(text[j])) ++j;
    const bool after_point = i > 0 && text[i - 1] == '.';
    const bool before_fraction = j + 1 < text.size() && text[j] == '.' && is_digit(text[j + 1]);
    // Runs touching a decimal point are dropped. In "3.5", "3" precedes a fraction and "5" follows
    // the point. Runs longer than six digits are dropped too, so "v2 of 1234567" yields only the
    // "2".
    if (!after_point && !before_fraction && j - i <= kMaxNumberDigits) out.emplace_back(i, j);
    i = j;
  }
  return out;
}

// There are three priority tiers. Direct numbers come first. List entries and embedded text
// numbers come next. Matrix cells are used only when the other two tiers give nothing.
struct CandidateLists {
  std::vector<SweptInput> direct;
  std::vector<SweptInput> entries;
  std::vector<SweptInput> cells;
};

void add_candidates(CandidateLists& lists, const FigureInput& in, const ArgValue& value) {
  const std::string label = in.meaning.empty() ? in.name : in.meaning;
  if (in.type == "number" || in.type == "integer") {
    const std::optional<std::string> text = figure_arg_text(value);
    if (!text) return;
    const std::optional<std::pair<double, std::string>> number = read_figure_number(*text);
    if (!number) return;
    const auto& [x0, unit] = *number;
    SweptInput s = candidate_of(in, label, x0);
    if (in.type == "integer") {
      // An integer input is not swept when it carries a unit, exceeds 1e15 in magnitude, or is
      // fractional.
      if (!unit.empty() || std::fabs(x0) > kMaxIntegerMagnitude || !is_whole(x0)) return;
      s.integer = true;
    } else {
      s.argument_unit = unit;
      // A unit typed with the value wins for display. Otherwise the input's declared unit is used.
      s.display_unit = unit.empty() ? in.unit : unit;
    }
    lists.direct.push_back(std::move(s));
  } else if (in.type == "vector") {
    const std::optional<InputValue> v = coerced_input(in, value);
    if (!v || v->tag() != InputValue::Tag::Vector) return;
    const std::vector<double>& values = std::get<InputValue::Vector>(v->data).values;
    if (values.empty() || values.size() > kMaxVectorLength) return;
    // Only the first six entries become candidates. Each one copies the whole vector, so it can
    // rewrite the full list text.
    for (std::size_t i = 0; i < values.size() && i < kVectorEntries; ++i) {
      SweptInput s = candidate_of(in, label + ", entry " + std::to_string(i + 1), values[i]);
      s.entry_index = i;
      s.entries = values;
      s.display_unit = in.unit;
      lists.entries.push_back(std::move(s));
    }
  } else if (in.type == "matrix") {
    const std::optional<InputValue> v = coerced_input(in, value);
    if (!v || v->tag() != InputValue::Tag::Matrix) return;
    const std::vector<std::vector<double>>& rows = std::get<InputValue::Matrix>(v->data).rows;
    if (rows.empty() || rows.size() * rows.front().size() > kMaxMatrixCells) return;
    const std::size_t row_length = rows.front().size();
    std::vector<double> cells;
    for (const std::vector<double>& row : rows) cells.insert(cells.end(), row.begin(), row.end());
    for (std::size_t i = 0; i < cells.size() && i < kMatrixCells; ++i) {
      // The row and column come from the flat index. With row length 3, index 4 is row 2, column
      // 2.
      SweptInput s = candidate_of(in, label + ", row " + std::to_string(i / row_length + 1) +
                                          " column " + std::to_string(i % row_length + 1),
                                  cells[i]);
      s.entry_index = i;
      s.entries = cells;
      s.matrix = true;
      s.row_length = row_length;
      s.display_unit = in.unit;
      lists.cells.push_back(std::move(s));
    }
  } else if (in.type == "text") {
    const std::optional<std::string> text = figure_arg_text(value);
    // Text that reads as assignments or a formula is not mined for numbers.
    if (!text || text->size() > kMaxTextBytes || read_assignments(*text) || read_formula(*text))
      return;
    for (const auto& [start, end] : whole_numbers(*text)) {
      double x0 = 0;
      // The digits are accumulated in decimal. At most six digits are allowed, so x0 stays below
      // one million.
      for (std::size_t i = start; i < end; ++i) x0 = x0 * 10 + ((*text)[i] - '0');
      SweptInput s = candidate_of(in,
                                  "the number " + whole_number_text(x0) + " in " + label + " (" +
                                      shorten_label(*text, kEmbeddedLabelChars) + ")",
                                  x0);
      s.integer = true;
      s.embedded = EmbeddedNumber{*text, start, end};
      lists.entries.push_back(std::move(s));
    }
  }
}

// Screening.

enum class ProbeForm { Plain, Symmetric, Log, Run };

struct ProbeGroup {
  std::optional<double> step;
  std::vector<double> values;
  ProbeForm form = ProbeForm::Plain;
};

// Groups are tried in order, and the first that moves the answer decides the candidate's range
// form. For an integer, d = max(round(0.4|x0|), 1). For x0 = 25, d = 10, giving the pairs (15,35),
// (24,26), (23,27), (22,28), (21,29), (19,31).
std::vector<ProbeGroup> probe_groups(const SweptInput& c) {
  const double x0 = c.x0;
  std::vector<ProbeGroup> groups;
  const auto pair = [&](double a, double b) { groups.push_back(ProbeGroup{std::nullopt, {a, b}}); };
  if (c.integer) {
    const double d = std::max(std::round(0.4 * std::fabs(x0)), 1.0);
    for (double k : {d, 1.0, 2.0, 3.0, 4.0, 6.0}) pair(x0 - k, x0 + k);
    if (std::fabs(x0) >= 10 && !c.entry_index && !c.embedded) {
      // The run alternates nearer values first, x0-1, x0+1, x0-2 and so on, out to 40 steps. The
      // answers it gathers are therefore the closest ones.
      ProbeGroup run{std::nullopt, {}, ProbeForm::Run};
      for (int k = 1; k <= kRunDistance; ++k) {
        run.values.push_back(x0 - k);
        run.values.push_back(x0 + k);
      }
      groups.push_back(std::move(run));
    }
    return groups;
  }
  if (x0 != 0) {
    // Real values are probed at ±40%, then ±10%, then ±1% of x0.
    pair(0.6 * x0, 1.4 * x0);
    pair(0.9 * x0, 1.1 * x0);
    pair(0.99 * x0, 1.01 * x0);
  } else {
    pair(-0.5, 0.5);
    pair(-0.05, 0.05);
  }
  // Half-unit and unit steps are probed only for small values that sit on a half-unit grid. These
  // groups carry a step, which take_effect copies into the candidate.
  if (std::fabs(x0) <= 50 && is_whole(2 * x0) && !c.entry_index && !c.embedded) {
    groups.push_back(ProbeGroup{0.5, {x0 - 0.5, x0 + 0.5}});
    groups.push_back(ProbeGroup{1.0, {x0 - 1, x0 + 1}});
  }
  // The symmetric group spans twice |x0| on each side, or 3 at zero. For x0 = 2 it probes -2 and
  // 6.
  const double w = x0 == 0 ? 3.0 : 2 * std::fabs(x0);
  groups.push_back(ProbeGroup{std::nullopt, {x0 - w, x0 + w}, ProbeForm::Symmetric});
  // The log group probes factors of 10 and 3 around a positive x0. Embedded numbers and matrix
  // cells are excluded.
  if (x0 > 0 && !c.embedded && !c.matrix)
    groups.push_back(ProbeGroup{std::nullopt, {x0 / 10, 10 * x0, x0 / 3, 3 * x0}, ProbeForm::Log});
  return groups;
}

// What the probes compare against the solved result.
struct Probes {
  std::vector<QuantityRef> quantities;
  std::vector<std::optional<double>> solved_values;
  std::vector<std::string> labels;
  std::vector<std::optional<std::string>> solved_labels;
};

Probes probes_of(const FigureContext& ctx) {
  Probes p;
  // An indexed first shown quantity makes the shown list the probe set. Otherwise up to twelve
  // outputs with finite numbers are probed whole.
  if (!ctx.shown.empty() && ctx.shown.front().index) {
    p.quantities = ctx.shown;
  } else {
    for (const OutputEntry& o : ctx.outputs) {
      if (p.quantities.size() == kProbeQuantities) break;
      if (json_finite_number(o.value)) p.quantities.push_back(QuantityRef{o.name, std::nullopt});
    }
  }
  for (const QuantityRef& q : p.quantities) p.solved_values.push_back(quantity_value(ctx.outputs, q));
  if (ctx.label_output) p.labels.push_back(*ctx.label_output);
  // The context's label output comes first. Then other outputs with label text are added, skipping
  // names ending in "_exact" and duplicates, up to four labels in all.
  for (const OutputEntry& o : ctx.outputs) {
    if (p.labels.size() == kProbeLabels) break;
    if (!label_text_of(o.value) || o.name.ends_with("_exact")) continue;
    if (std::find(p.labels.begin(), p.labels.end(), o.name) != p.labels.end()) continue;
    p.labels.push_back(o.name);
  }
  for (const std::string& l : p.labels) p.solved_labels.push_back(output_value_text(ctx.outputs, l));
  return p;
}

// The largest relative change of each probe quantity and which probe labels changed, over the
// answered values of one group.
struct Tally {
  std::vector<double> change;
  std::vector<bool> label_changed;

  explicit Tally(const Probes& p)
      : change(p.quantities.size(), 0.0), label_changed(p.labels.size(), false) {}

  void add(const Probes& p, std::span<const OutputEntry> outputs) {
    for (std::size_t i = 0; i < p.quantities.size(); ++i) {
      const std::optional<double> v = quantity_value(outputs, p.quantities[i]);
      const std::optional<double>& s = p.solved_values[i];
      if (!v || !s) continue;
      // The change is relative to both values, so it never exceeds 1 and equals 1 when the signs
      // differ. For solved 10 and probed 12 it is 2/22 ≈ 0.091. The tiny term yields 0 instead of
      // a division by zero when both values are 0.
      change[i] = std::max(change[i], std::fabs(*v - *s) / (std::fabs(*s) + std::fabs(*v) + 1e-300));
    }
    for (std::size_t j = 0; j < p.labels.size(); ++j) {
      if (output_value_text(outputs, p.labels[j]) != p.solved_labels[j]) label_changed[j] = true;
    }
  }

  double score() const {
    double s = change.empty() ? 0.0 : *std::max_element(change.begin(), change.end());
    // Any label change adds 1. A change of category therefore outranks every purely numeric
    // change.
    if (std::find(label_changed.begin(), label_changed.end(), true) != label_changed.end()) s += 1.0;
    return s;
  }
};

// The candidate as its effect showed it: range flags, step, label output and quantities.
void take_effect(SweptInput& c, const ProbeGroup& g, const Tally& t, const Probes& p,
                 const FigureContext& ctx) {
  c.step = g.step;
  c.symmetric = g.form == ProbeForm::Symmetric;
  c.log_scale = g.form == ProbeForm::Log;
  c.stepped = g.form == ProbeForm::Run;
  c.label_output = ctx.label_output;
  // The first probe label that changed becomes the label output. If none changed, the context's
  // label output stays.
  for (std::size_t j = 0; j < p.labels.size(); ++j) {
    if (t.label_changed[j]) {
      c.label_output = p.labels[j];
      break;
    }
  }
  bool shown_moved = false;
  if (!ctx.shown.empty()) {
    // An indexed shown list is kept without checking whether it moved.
    if (ctx.shown.front().index) {
      shown_moved = true;
    } else {
      for (std::size_t i = 0; i < p.quantities.size(); ++i) {
        if (p.quantities[i] == ctx.shown.front() && t.change[i] > kEffect) shown_moved = true;
      }
    }
  }
  c.quantities.clear();
  if (shown_moved) {
    c.quantities = ctx.shown;
    return;
  }
  // When the shown quantity did not move, only the probe quantities that moved beyond kEffect are
  // plotted.
  for (std::size_t i = 0; i < p.quantities.size(); ++i) {
    if (t.change[i] > kEffect) c.quantities.push_back(p.quantities[i]);
  }
}

struct Screened {
  double score = 0;
  SweptInput input;
};

// The score of the first probe group that moves the answer, none when no group does; `spent` is
// set when the budget gave out before the groups were done.
std::optional<double> screen(FigureBudget& budget, const FigureContext& ctx, const Probes& p,
                             SweptInput& c, bool& spent) {
  const auto [lo, hi] = sweep_range(c);
  std::size_t probes = 0;
  for (const ProbeGroup& g : probe_groups(c)) {
    // The budget is checked before each group. Running short sets `spent`, so the caller stops
    // screening further candidates.
    if (affordable_points(budget) < kLeastProbePoints) {
      spent = true;
      return std::nullopt;
    }
    const bool run = g.form == ProbeForm::Run;
    // Once fourteen points have been tried, counting failures, only the run group is still
    // evaluated.
    if (probes >= kProbesBeforeRun && !run) continue;
    Tally tally(p);
    std::size_t answered = 0;
    for (double v : g.values) {
      if (run) {
        // Run values outside the input's bounds are skipped. The run ends after eight answers or
        // when the budget runs short.
        if ((c.minimum && v < *c.minimum) || (c.maximum && v > *c.maximum)) continue;
        if (affordable_points(budget) < kLeastProbePoints || answered >= kRunAnswers) break;
      } else if (c.integer && (v < lo || v > hi || v == c.x0)) {
        continue;
      }
      const std::optional<SolveOutcome> outcome =
          eval_figure_point(budget, point_arguments(ctx.args, c, v));
      ++probes;
      // A point without an outcome still counts toward the fourteen but adds nothing to the tally.
      if (!outcome) continue;
      ++answered;
      tally.add(p, solved_outputs(*budget.pack, budget.key, *outcome));
    }
    const double score = tally.score();
    // Later groups are never tried once one group scores above kEffect.
    if (score > kEffect) {
      take_effect(c, g, tally, p, ctx);
      return score;
    }
  }
  return std::nullopt;
}

// The one candidate kept when the budget allows no screening, with a few explicit values when it
// allows hardly any points.
SweptInput unscreened(FigureBudget& budget, const FigureContext& ctx, SweptInput c) {
  c.quantities = ctx.shown;
  c.label_output = ctx.label_output;
  const std::uint64_t r = affordable_points(budget);
  // For a direct integer of at least 16 with at most two points affordable, the sweep uses
  // fractions of x0. Each is rounded half away from zero, kept if at least the minimum (or 0) and
  // below x0, and deduplicated. For x0 = 16 this gives 8, 4, 12, 2, 6, 1, 14, because 0.5 rounds
  // to an existing 1.
  if (c.integer && !c.entry_index && !c.embedded && c.x0 >= kLeastFractionedInteger && r <= 2) {
    const double least = c.minimum.value_or(0.0);
    std::vector<double> values;
    for (double f : kIntegerFractions) {
      const double v = std::round(f * c.x0);
      if (v >= least && v < c.x0 && std::find(values.begin(), values.end(), v) == values.end())
        values.push_back(v);
    }
    c.explicit_values = std::move(values);
  } else if (!c.integer && c.x0 != 0 && r <= 5) {
    c.explicit_values = std::vector<double>{0.7 * c.x0, 1.3 * c.x0};
  }
  return c;
}

}  // namespace

std::vector<SweptInput> sweep_candidates(const FigureContext& ctx) {
  CandidateLists lists;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (in) add_candidates(lists, *in, arg.value);
  }
  std::vector<SweptInput> out = std::move(lists.direct);
  if (out.size() < kMaxSweepCandidates) {
    // At most eight entry or embedded candidates are appended, and only into the room the direct
    // ones leave.
    const std::size_t room = std::min(kMaxSweepCandidates - out.size(), kMaxEntriesAppended);
    for (std::size_t i = 0; i < lists.entries.size() && i < room; ++i)
      out.push_back(std::move(lists.entries[i]));
  }
  if (out.empty()) {
    for (std::size_t i = 0; i < lists.cells.size() && i < kMaxSweepCandidates; ++i)
      out.push_back(std::move(lists.cells[i]));
  }
  if (out.size() > kMaxSweepCandidates) out.resize(kMaxSweepCandidates);
  return out;
}

// The result holds distinct node names from every edges input, in first-seen order, reading at
// most 200 edges per input.
std::vector<std::string> graph_node_names(const FigureContext& ctx) {
  std::vector<std::string> names;
  const auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in || in->type != "edges") continue;
    const std::optional<InputValue> v = coerced_input(*in, arg.value);
    if (!v || v->tag() != InputValue::Tag::Edges) continue;
    const std::vector<InputEdge>& edges = std::get<InputValue::Edges>(v->data).edges;
    for (std::size_t i = 0; i < edges.size() && i < kMaxGraphEdges; ++i) {
      add(edges[i].from);
      add(edges[i].to);
    }
  }
  return names;
}

std::vector<SweptInput> select_swept_inputs(FigureBudget& budget, const FigureContext& ctx) {
  std::vector<SweptInput> candidates = sweep_candidates(ctx);
  if (const std::vector<std::string> nodes = graph_node_names(ctx); !nodes.empty()) {
    std::vector<InputSpec> specs;
    for (const FigureInput& in : ctx.inputs) {
      if (in.declaration) specs.push_back(*in.declaration);
    }
    // When graph nodes exist, candidates are kept only if passes_node_filter accepts their name
    // and value against the declared input specs.
    std::erase_if(candidates, [&](const SweptInput& c) {
      return !passes_node_filter(nodes, specs, c.name, c.x0);
    });
  }
  const std::uint64_t r = affordable_points(budget);
  // One candidate is kept per ten affordable points, at least one. For r = 35, three candidates
  // are kept.
  const std::uint64_t keep = std::max<std::uint64_t>(r / 10, 1);
  if (candidates.size() > keep) candidates.resize(keep);
  if (candidates.empty()) return {};
  // With nine or fewer points, screening is skipped and only the first candidate is returned.
  if (r <= 9) return {unscreened(budget, ctx, std::move(candidates.front()))};

  const Probes p = probes_of(ctx);
  std::vector<Screened> kept;
  for (SweptInput& c : candidates) {
    if (affordable_points(budget) < kLeastProbePoints) break;
    bool spent = false;
    const std::optional<double> score = screen(budget, ctx, p, c, spent);
    // A spent budget ends the loop. Candidates not yet screened are dropped, as are those whose
    // probes moved nothing.
    if (spent) break;
    if (score) kept.push_back(Screened{*score, std::move(c)});
  }
  // The stable sort keeps the tier order among equal scores.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Screened& a, const Screened& b) { return a.score > b.score; });
  std::vector<SweptInput> out;
  out.reserve(kept.size());
  for (Screened& s : kept) out.push_back(std::move(s.input));
  return out;
}

}  // namespace zu
