// Sweep figures: stepped and sampled sweeps, the refinement pass, and the drawing.
#include "figures/sweep_figure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/labels.h"
#include "figures/samples.h"
#include "figures/series_plot.h"
#include "figures/stable_sort.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A sampled sweep asks for at least three samples.
constexpr std::size_t kLeastSamples = 3;
// A spread of at most 1e-12 times the larger magnitude counts as flat. All-zero values are flat.
constexpr double kFlatness = 1e-12;
// Refinement runs only when the budget still affords at least eight points.
constexpr std::uint64_t kLeastRefinementPoints = 8;
// Refinement uses at most 25 intervals, which means at most 24 new samples.
constexpr std::uint64_t kMaxRefinementIntervals = 25;
// A stepped sweep stops after 16 answered points, or 400 units either side of x0, or 4 times
// max(n, 24) evaluations (96 for n = 10), whichever comes first.
constexpr std::size_t kSteppedAnswers = 16;
constexpr int kSteppedDistance = 400;
constexpr std::size_t kSteppedEvaluationsPerSample = 4;
constexpr std::size_t kSteppedLeastSamples = 24;
// Labels shade the plot only when there are two to four distinct ones.
constexpr std::size_t kLeastInformativeLabels = 2;
constexpr std::size_t kMostInformativeLabels = 4;
constexpr std::size_t kTitleQuantityChars = 60;
constexpr std::size_t kTitleInputChars = 50;
constexpr std::size_t kWholeYTitleChars = 34;

constexpr std::size_t kFirstSweepLeast = 9;
constexpr std::size_t kFirstSweepMost = 41;
constexpr std::size_t kFurtherSweepLeast = 5;
constexpr std::size_t kFurtherSweepMost = 29;

bool unit_shown(std::string_view unit) { return !unit.empty() && unit != "1"; }

// A negative or NaN value gives zero.
std::size_t truncated(double x) { return x > 0 ? static_cast<std::size_t>(x) : 0; }

// One value of the swept input that took part: the plotted quantities there (absent where not a
// finite number) and the label text.
struct SweepPoint {
  // Entries line up with the input's quantities, index for index.
  std::vector<std::optional<double>> values;
  double x = 0;
  std::optional<std::string> label;

  // A label alone counts as an answer, even when no quantity is a number.
  bool answered() const {
    return label || std::any_of(values.begin(), values.end(),
                                [](const std::optional<double>& v) { return v.has_value(); });
  }
};

// A Sweep gathers points for one input, either by stepped or by sampled, and spends the shared
// budget. It holds references, so budget, ctx and input must outlive it. points_ is sorted by x
// once stepped or sampled returns.
class Sweep {
 public:
  Sweep(FigureBudget& budget, const FigureContext& ctx, const SweptInput& input)
      : budget_(budget), ctx_(ctx), in_(input) {}

  void stepped(std::size_t n) {
    // The user's own value is read from the solved outputs and costs no evaluation.
    points_.push_back(point_at(ctx_.outputs, in_.x0));
    const std::size_t most = std::max(n, kSteppedLeastSamples) * kSteppedEvaluationsPerSample;
    std::size_t evaluations = 0;
    // Whole units are walked outward, alternating below and above: x0 - 1, x0 + 1, x0 - 2, and so
    // on.
    for (int k = 1; k <= kSteppedDistance; ++k) {
      for (const double x : {in_.x0 - k, in_.x0 + k}) {
        // The stop conditions are checked before every candidate, so a stop can fall between the
        // two sides of a step.
        if (evaluations >= most || answered_count() >= kSteppedAnswers ||
            figure_budget_spent(budget_)) {
          sort_points();
          return;
        }
        // A value outside the declared bounds is skipped without counting as an evaluation.
        if ((in_.minimum && *in_.minimum > x) || (in_.maximum && *in_.maximum < x)) continue;
        evaluate(x);
        ++evaluations;
      }
    }
    sort_points();
  }

  void sampled(std::size_t n) {
    pass(sweep_samples(in_, std::max(n, kLeastSamples)));
    sort_points();
    // Stepped, explicit and integer sweeps are never refined.
    if (in_.step || in_.explicit_values || in_.integer) return;
    std::vector<std::size_t> answered;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (points_[i].answered()) answered.push_back(i);
    }
    // Refinement runs only when some, but fewer than half, of the points answered. For example, 3
    // of 9 answered refines, while 5 of 9 does not, since 10 ≥ 9.
    if (answered.empty() || 2 * answered.size() >= points_.size() ||
        affordable_points(budget_) < kLeastRefinementPoints) {
      return;
    }
    // Sample again between the unanswered samples that border the answered stretch.
    const std::size_t first = answered.front();
    const std::size_t last = answered.back();
    // The refinement range runs between the unanswered neighbours just outside the answered
    // stretch, falling back to the stretch's own end at either edge of the list.
    const double lo = points_[first == 0 ? 0 : first - 1].x;
    const double hi = points_[last + 1 == points_.size() ? last : last + 1].x;
    const std::uint64_t r = affordable_points(budget_);
    // For example, r = 30 gives max(8, 15) = 15 intervals, r = 8 gives 8, and r = 100 is capped at
    // 25.
    const std::uint64_t m =
        std::min(std::max(std::min<std::uint64_t>(r, 8), r / 2), kMaxRefinementIntervals);
    std::vector<double> samples;
    // Only interior points are added, because both ends were sampled already.
    for (std::uint64_t i = 1; i < m; ++i)
      samples.push_back(lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(m));
    pass(samples);
    sort_points();
  }

  std::vector<SweepPoint>& points() { return points_; }
  const std::vector<double>& too_long() const { return too_long_; }

 private:
  SweepPoint point_at(std::span<const OutputEntry> outputs, double x) const {
    SweepPoint p;
    p.x = x;
    for (const QuantityRef& q : in_.quantities) p.values.push_back(quantity_value(outputs, q));
    if (in_.label_output) p.label = output_value_text(outputs, *in_.label_output);
    return p;
  }

  // A failed evaluation becomes a too-long value when the budget hit its limit. Otherwise it
  // becomes a point with every quantity absent, which the caption then counts as unanswered.
  void evaluate(double x) {
    const std::optional<SolveOutcome> outcome =
        eval_figure_point(budget_, point_arguments(ctx_.args, in_, x));
    if (!outcome) {
      if (budget_.hit_limit) {
        too_long_.push_back(x);
      } else {
        points_.push_back(SweepPoint{std::vector<std::optional<double>>(in_.quantities.size()), x,
                                     std::nullopt});
      }
      return;
    }
    points_.push_back(point_at(solved_outputs(*budget_.pack, budget_.key, *outcome), x));
  }

  // Evaluates the samples in bisection order; the user's own value costs no evaluation, and a
  // sample is skipped (leaving no trace) once the budget is spent.
  void pass(const std::vector<double>& samples) {
    // Repeats are detected by exact equality against both the points and the too-long values.
    const double eps = sweep_closeness(in_.x0);
    for (const std::size_t i : bisection_order(samples.size())) {
      const double x = samples[i];
      if (std::any_of(points_.begin(), points_.end(), [x](const SweepPoint& p) { return p.x == x; }) ||
          std::find(too_long_.begin(), too_long_.end(), x) != too_long_.end()) {
        continue;
      }
      if (std::fabs(x - in_.x0) <= eps) {
        // A sample near x0 is stored at x0 itself, from the user's outputs.
        points_.push_back(point_at(ctx_.outputs, in_.x0));
        continue;
      }
      // Once the budget is spent, the remaining samples leave no point and no too-long entry.
      if (figure_budget_spent(budget_)) continue;
      evaluate(x);
    }
  }

  // The sort is stable, so points with equal x keep the order they were added in.
  void sort_points() { stable_sort_by(points_, [](const SweepPoint& p) { return p.x; }); }

  std::size_t answered_count() const {
    return static_cast<std::size_t>(
        std::count_if(points_.begin(), points_.end(), [](const SweepPoint& p) { return p.answered(); }));
  }

  FigureBudget& budget_;
  const FigureContext& ctx_;
  const SweptInput& in_;
  std::vector<SweepPoint> points_;
  std::vector<double> too_long_;
};

// "y" for a whole output, "f[2]" for an entry of a list output.
std::string short_name(const QuantityRef& q) {
  // Indexes are zero-based but shown one-based, so index 1 gives "f[2]".
  return q.index ? q.output + "[" + std::to_string(*q.index + 1) + "]" : q.output;
}

std::string y_title_of(const FigureContext& ctx, const SweptInput& in, std::size_t series) {
  // When no series is drawn, the y title is left empty.
  if (series == 0) return std::string();
  const QuantityRef& q = in.quantities.front();
  const OutputEntry* out = find_output(ctx.outputs, q.output);
  if (in.quantities.size() == 1 || series == 1) {
    std::string label = output_label(ctx.outputs, q);
    // The full label is kept up to 34 code points. Otherwise the short name plus any shown unit
    // stands in.
    if (utf8_count(label) <= kWholeYTitleChars) return label;
    return short_name(q) + (out && unit_shown(out->unit) ? " (" + out->unit + ")" : std::string());
  }
  // A unit is shown for several series only when the first quantity is a whole output.
  if (!q.index && out && unit_shown(out->unit)) return "Value (" + out->unit + ")";
  return "Value";
}

}  // namespace

// least = min(r, 9), and the result is max(least, trunc(0.4 r)) capped at 41. For example, r = 5
// gives 5, r = 50 gives 20, and r = 200 gives 41.
std::size_t first_sweep_points(std::uint64_t r) {
  const std::size_t least = static_cast<std::size_t>(std::min<std::uint64_t>(r, kFirstSweepLeast));
  return std::min(std::max(least, truncated(0.4 * static_cast<double>(r))), kFirstSweepMost);
}

// The result is max(min(r, 9), trunc(0.6 r)), with none below 5 and a cap at 29. For example, r =
// 4 gives none and r = 30 gives 18.
std::optional<std::size_t> further_sweep_points(std::uint64_t r) {
  const std::size_t least = static_cast<std::size_t>(std::min<std::uint64_t>(r, kFirstSweepLeast));
  const std::size_t m = std::max(least, truncated(0.6 * static_cast<double>(r)));
  if (m < kFurtherSweepLeast) return std::nullopt;
  return std::min(m, kFurtherSweepMost);
}

std::optional<FigureDraft> sweep_figure(FigureBudget& budget, const FigureContext& ctx,
                                        const SweptInput& in, std::size_t n) {
  // With neither quantities nor a label output there is nothing to plot.
  if (in.quantities.empty() && !in.label_output) return std::nullopt;
  Sweep sweep(budget, ctx, in);
  if (in.stepped) {
    sweep.stepped(n);
  } else {
    sweep.sampled(n);
  }
  std::vector<SweepPoint>& points = sweep.points();

  // Drawing.
  std::size_t a = 0;
  double xa_lo = 0;
  double xa_hi = 0;
  std::vector<double> ys;
  std::vector<std::string> labels;  // distinct, first seen first along x
  // The x extent and the count a cover only the answered points.
  for (const SweepPoint& p : points) {
    if (!p.answered()) continue;
    xa_lo = a == 0 ? p.x : std::min(xa_lo, p.x);
    xa_hi = a == 0 ? p.x : std::max(xa_hi, p.x);
    ++a;
    for (const std::optional<double>& v : p.values) {
      if (v) ys.push_back(*v);
    }
    if (p.label && std::find(labels.begin(), labels.end(), *p.label) == labels.end())
      labels.push_back(*p.label);
  }
  // Integer and stepped sweeps need two answered points, and other sweeps need three.
  const std::size_t least = in.integer || in.step ? 2 : 3;
  if (a < least) return std::nullopt;
  const bool informative =
      labels.size() >= kLeastInformativeLabels && labels.size() <= kMostInformativeLabels;
  bool flat = ys.empty();
  if (!flat) {
    const double lo = *std::min_element(ys.begin(), ys.end());
    const double hi = *std::max_element(ys.begin(), ys.end());
    // For example, ys of 5 and 5 + 1e-12 give a spread of 1e-12, which is at most 5e-12, so they
    // are flat.
    flat = hi - lo <= kFlatness * std::max(std::fabs(hi), std::fabs(lo));
  }
  if (flat && !informative) return std::nullopt;

  const double x0 = in.x0;
  // The plotted range is stretched to include x0 unless x0 is NaN.
  const double x_lo = std::isnan(x0) ? xa_lo : std::min(xa_lo, x0);
  const double x_hi = std::isnan(x0) ? xa_hi : std::max(xa_hi, x0);
  // Unanswered points beyond that range are dropped. The unanswered count and n_left below refer
  // only to the points that remain.
  std::erase_if(points, [&](const SweepPoint& p) { return p.x < x_lo || p.x > x_hi; });
  const std::size_t n_left = points.size();

  std::vector<PlotSeries> series;
  if (!flat) {
    for (std::size_t i = 0; i < in.quantities.size(); ++i) {
      PlotSeries s{short_name(in.quantities[i]), {}};
      std::size_t present = 0;
      for (const SweepPoint& p : points) {
        if (p.values[i]) {
          s.points.emplace_back(std::pair{p.x, *p.values[i]});
          ++present;
        } else {
          s.points.emplace_back(std::nullopt);
        }
      }
      // A series needs at least two numbers to be drawn. Its absent entries stay in as gaps.
      if (present >= 2) series.push_back(std::move(s));
    }
  }
  std::vector<PlotBand> bands;
  if (informative) {
    // Every remaining point feeds a band. Points without a label leave their stretch unshaded.
    for (const SweepPoint& p : points) bands.push_back(PlotBand{p.x, p.label});
  }

  const std::optional<double> y0 =
      in.quantities.empty() ? std::nullopt : quantity_value(ctx.outputs, in.quantities.front());
  const std::string y_title = y_title_of(ctx, in, series.size());
  // The marker appears only on a plot that is not flat, where the first quantity has a value at
  // the user's inputs.
  const bool marked = !flat && y0.has_value();
  const std::optional<std::pair<double, double>> marker =
      marked ? std::optional<std::pair<double, double>>(std::pair{x0, *y0}) : std::nullopt;
  const std::string ref = swept_input_ref(in);
  const std::string first = in.quantities.empty() ? std::string() : short_name(in.quantities.front());
  // For example, "y = 3.2 at a = 5". Without a marker the label reads "your a = 5" instead.
  const std::string marker_label =
      !in.quantities.empty() && marked
          ? first + " = " + format_significant(4, *y0) + " at " + ref + " = " +
                format_significant(4, x0)
          : "your " + ref + " = " + format_significant(4, x0);
  // Integer and stepped sweeps pad x, which always draws dots. Log-scale inputs may use a log x
  // axis.
  std::string body = series_plot(series, bands, x_lo, x_hi, swept_input_axis_label(in), y_title,
                                 marker, marker_label, ctx.headline, in.integer || in.step.has_value(),
                                 in.log_scale);

  std::string quantity;
  // A flat sweep reaches this point only when it is informative, which needs a label output, so
  // quantity comes from that output.
  if (!in.quantities.empty() && !flat) {
    quantity = output_label(ctx.outputs, in.quantities.front());
  } else if (in.label_output) {
    quantity = output_label_base(ctx.outputs, *in.label_output);
  }
  const std::string title =
      capitalize_first(shorten_label(strip_parenthetical(quantity), kTitleQuantityChars)) + " as " +
      lowercase_initial(shorten_label(in.label, kTitleInputChars)) + " varies";

  const std::string unit = unit_shown(in.display_unit) ? " " + in.display_unit : std::string();
  // The stated range is the answered extent, not the range stretched to x0.
  std::string caption = capitalize_first(strip_parenthetical(quantity)) + " as " + ref +
                        " runs from " + format_significant(4, xa_lo) + " to " +
                        format_significant(4, xa_hi) + unit +
                        ", every other input as you entered it (" + std::to_string(a) +
                        " solutions).";
  // Unanswered points are counted against n_left, the points left after trimming.
  const std::size_t unanswered = static_cast<std::size_t>(std::count_if(
      points.begin(), points.end(), [](const SweepPoint& p) { return !p.answered(); }));
  if (unanswered > 0) {
    caption += " Values in this range where the inputs admit no answer (" +
               std::to_string(unanswered) + " of " + std::to_string(n_left) + ") are left out.";
  }
  const std::vector<double>& too_long = sweep.too_long();
  // Only too-long values inside the plotted range are reported.
  const std::size_t t = static_cast<std::size_t>(std::count_if(
      too_long.begin(), too_long.end(), [&](double v) { return v >= x_lo && v <= x_hi; }));
  if (t > 0) {
    caption += " " + std::to_string(t) + " value" + (t == 1 ? "" : "s") +
               " that would take too long to compute here " + (t == 1 ? "is" : "are") +
               " left out.";
  }
  if (marked) {
    caption += " Marked: your " + ref + " = " + format_significant(4, x0) + unit + " gives " +
               first + " = " + format_significant(4, *y0) + ".";
  }
  if (informative) {
    std::string listed;
    // All distinct labels are listed, which is two to four of them, in order of first appearance
    // along x.
    for (const std::string& l : labels) listed += (listed.empty() ? "" : ", ") + l;
    caption += " Shaded by " + lowercase_initial(output_label_base(ctx.outputs, *in.label_output)) +
               ": " + listed + ".";
  }
  return FigureDraft{title, std::move(body), std::move(caption)};
}

}  // namespace zu
