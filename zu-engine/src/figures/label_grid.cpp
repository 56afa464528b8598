// The two-input grid figure.
#include "figures/label_grid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/axes.h"
#include "figures/labels.h"
#include "figures/samples.h"

namespace zu {

namespace {

// The planned points stay between 25 and 121, a grid of 5 x 5 up to 11 x 11. A side under 5 is
// refused. The figure needs 2 to 4 distinct answers and at least 8 answered cells.
constexpr std::uint64_t kLeastPlanned = 25;
constexpr std::uint64_t kMostPlanned = 121;
constexpr std::size_t kLeastSide = 5;
constexpr std::size_t kMostAnswers = 4;
constexpr std::size_t kLeastAnswers = 2;
constexpr std::size_t kLeastCells = 8;
constexpr std::size_t kTitleLabelChars = 50;

// i indexes xs and j indexes ys. colour indexes both the answers and kBarClasses.
struct Cell {
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t colour = 0;
};

// The edges of the cell around values[i]: halfway to its neighbours, half a spacing beyond the
// ends.
std::pair<double, double> cell_span(const std::vector<double>& v, std::size_t i) {
  const std::size_t n = v.size();
  if (n == 1) return {v[0], v[0]};
  const double low = i == 0 ? v[0] - (v[1] - v[0]) / 2 : (v[i - 1] + v[i]) / 2;
  const double high = i == n - 1 ? v[i] + (v[i] - v[i - 1]) / 2 : (v[i] + v[i + 1]) / 2;
  return {low, high};
}

PlotAxis grid_axis(const std::vector<double>& v, bool x) {
  const auto [lo, hi] = widen_range(v.front(), v.back());
  return x ? PlotAxis::x(lo, hi) : PlotAxis::y(lo, hi);
}

}  // namespace

std::optional<FigureDraft> label_grid_figure(FigureBudget& budget, const FigureContext& ctx,
                                             const SweptInput& a, const SweptInput& b) {
  // About 60% of the affordable points, but at least min(r, 25) and at most 121. r = 100 gives 60
  // and side 7; r = 400 gives 121 and side 11; r = 10 gives 10 and side 3, which is refused.
  const std::uint64_t r = affordable_points(budget);
  const std::uint64_t planned = std::min(
      std::max(std::min(r, kLeastPlanned), static_cast<std::uint64_t>(0.6 * static_cast<double>(r))),
      kMostPlanned);
  const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(planned)));
  if (side < kLeastSide) return std::nullopt;
  // The pick can return fewer than side values, and the caption reports the actual counts.
  const std::vector<double> xs = spread_pick(sweep_samples(a, side - 1), side);
  const std::vector<double> ys = spread_pick(sweep_samples(b, side - 1), side);
  if (xs.empty() || ys.empty()) return std::nullopt;

  std::vector<std::string> answers;  // distinct, first met first
  std::vector<Cell> cells;
  // Rows over b run in the outer loop and columns over a in the inner loop, and that is the order
  // points are evaluated in.
  for (std::size_t j = 0; j < ys.size(); ++j) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const std::vector<EngineArg> args =
          point_arguments(point_arguments(ctx.args, a, xs[i]), b, ys[j]);
      const std::optional<SolveOutcome> outcome = eval_figure_point(budget, args);
      if (!outcome) continue;
      // Only a's label output is read. Without one no cell gets an answer, and the figure is
      // refused.
      const std::optional<std::string> text =
          a.label_output ? output_value_text(solved_outputs(*budget.pack, budget.key, *outcome),
                                             *a.label_output)
                         : std::nullopt;
      if (!text) continue;
      auto at = std::find(answers.begin(), answers.end(), *text);
      if (at == answers.end()) {
        // A fifth distinct answer abandons the whole figure, since only four colours are used.
        if (answers.size() == kMostAnswers) return std::nullopt;
        answers.push_back(*text);
        at = answers.end() - 1;
      }
      cells.push_back(Cell{i, j, static_cast<std::size_t>(at - answers.begin())});
    }
  }
  if (answers.size() < kLeastAnswers || cells.size() < kLeastCells) return std::nullopt;

  const PlotAxis x = grid_axis(xs, true);
  const PlotAxis y = grid_axis(ys, false);
  std::string body;
  for (const Cell& c : cells) {
    const auto [left_v, right_v] = cell_span(xs, c.i);
    const auto [low_v, high_v] = cell_span(ys, c.j);
    // Edge cells are clipped to the plot box. A cell left with no width or height, NaN included,
    // is skipped.
    const double left = std::max(x.position(left_v), kBoxLeft);
    const double right = std::min(x.position(right_v), kBoxRight);
    const double top = std::max(y.position(high_v), kBoxTop);
    const double bottom = std::min(y.position(low_v), kBoxBottom);
    if (!(right > left) || !(bottom > top)) continue;
    body += std::string("<rect class=\"") + kBarClasses[c.colour] + "\" x=\"" + fixed1(left) +
            "\" y=\"" + fixed1(top) + "\" width=\"" + fixed1(right - left) + "\" height=\"" +
            fixed1(bottom - top) + "\"/>";
  }
  // The axes are drawn after the cells so they lie on top.
  draw_axes(body, x, y, swept_input_axis_label(a), swept_input_axis_label(b), ctx.headline);
  // The ring marks the entered values of both inputs, drawn at their grid positions.
  const std::string cx = fixed1(x.position(a.x0));
  const std::string cy = fixed1(y.position(b.x0));
  body += "<circle class=\"zup-k\" cx=\"" + cx + "\" cy=\"" + cy +
          "\" r=\"8\"/><circle class=\"zup-m\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"4\"/>";
  std::vector<LegendEntry> legend;
  for (std::size_t k = 0; k < answers.size(); ++k) legend.push_back(LegendEntry{answers[k], kBarClasses[k]});
  draw_legend(body, legend);

  // With no label output the empty name is used.
  const std::string label = output_label_base(ctx.outputs, a.label_output.value_or(""));
  const std::string title = shorten_label(capitalize_first(label), kTitleLabelChars) + " over " +
                            swept_input_ref(a) + " and " + swept_input_ref(b);
  // cells.size() can be below xs.size() * ys.size(). The cells without an answer are the blank
  // ones.
  const std::string caption =
      capitalize_first(label) + " for " + std::to_string(cells.size()) + " " +
      std::to_string(xs.size()) + " x " + std::to_string(ys.size()) + " combinations of " +
      swept_input_ref(a) + " and " + swept_input_ref(b) +
      " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
      output_value_text(ctx.outputs, a.label_output).value_or("") +
      ". Blank cells admit no answer.";
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace zu
