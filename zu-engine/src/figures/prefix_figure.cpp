// The prefix curve and the prefix grid.
#include "figures/prefix_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "figures/choice_figure.h"
#include "figures/labels.h"
#include "figures/matrix_cells.h"
#include "figures/readers.h"
#include "figures/series_plot.h"
#include "runtime/repr.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// At most this many word inputs are yielded, because prefix_figure draws a curve for one and a
// grid for two.
constexpr std::size_t kWordInputs = 2;
// A text needs 3 to 400 characters, counted as code points, to be a word input.
constexpr std::size_t kLeastWordChars = 3;
constexpr std::size_t kMostWordChars = 400;
// Width of each grid row or column label. The label keeps the end of the prefix, where
// neighbouring prefixes differ.
constexpr std::size_t kPrefixLabelChars = 6;
// The curve plans at most this many prefix lengths, whatever the budget affords.
constexpr std::size_t kMostCurvePoints = 40;
// Fewer than this many values on the curve, the full input's value included, and no curve is
// drawn.
constexpr std::size_t kLeastCurveValues = 3;
// The grid side comes from the budget. Below 3 no grid is drawn, and above 10 it is cut to 10, so
// a grid has at most 100 cells.
constexpr std::uint64_t kLeastGridSide = 3;
constexpr std::uint64_t kMostGridSide = 10;
// Least count of finite cells, the full input's cell included, for a grid to be drawn.
constexpr std::size_t kLeastGridValues = 4;
constexpr std::size_t kTitleLabelChars = 50;

// The length check runs before the scan, so an overlong text is refused without being decoded.
// Only the plain space counts as a blank: "hello world" passes, "ab" (too short) and "abc1"
// (digit) do not.
bool is_word(std::string_view text) {
  const std::size_t n = utf8_count(text);
  if (n < kLeastWordChars || n > kMostWordChars) return false;
  for (char32_t c : code_points(text)) {
    if (c != U' ' && !is_alphabetic(c)) return false;
  }
  return true;
}

// k counts characters the way utf8_count does, and utf8_offset turns it into the byte position to
// cut at.
std::string prefix_of(std::string_view text, std::size_t k) {
  return std::string(text.substr(0, utf8_offset(text, k)));
}

// The quantity computed with every named input holding its prefix; none when that does not
// solve or has no value.
std::optional<double> prefix_value(FigureBudget& budget, const FigureContext& ctx,
                                   std::span<const std::pair<const WordInput*, std::size_t>> prefixes) {
  // The user's arguments are cloned, so ctx.args keeps the full texts for the next point. Each
  // listed word input then has its text replaced by its prefix.
  std::vector<EngineArg> args = clone_engine_args(ctx.args);
  for (const auto& [word, k] : prefixes) args = args_with_text(args, word->name, prefix_of(word->text, k));
  // Every call is charged to the shared budget. A spent budget, a step-limited run or an unsolved
  // result all give none here.
  const std::optional<SolveOutcome> outcome = eval_figure_point(budget, args);
  if (!outcome) return std::nullopt;
  return quantity_value(solved_outputs(*budget.pack, budget.key, *outcome), ctx.shown.front());
}

std::optional<FigureDraft> prefix_curve(FigureBudget& budget, const FigureContext& ctx,
                                        const WordInput& word, const std::string& y_label) {
  const QuantityRef& q = ctx.shown.front();
  const std::size_t a = utf8_count(word.text);
  // The count of lengths is the least of what the budget affords and 40. For a 12-character word
  // and 5 affordable points, prefix_lengths gives 1, 3, 6, 9, 12.
  const std::uint64_t r = affordable_points(budget);
  const std::vector<std::size_t> lengths =
      prefix_lengths(a, static_cast<std::size_t>(std::min<std::uint64_t>(r, kMostCurvePoints)));
  // The value at the user's own inputs is reused for the full length, so that point costs no
  // evaluation.
  const std::optional<double> yours = quantity_value(ctx.outputs, q);
  std::vector<std::optional<double>> values;
  PlotSeries series;
  for (std::size_t k : lengths) {
    const std::pair<const WordInput*, std::size_t> prefix[] = {{&word, k}};
    const std::optional<double> v = k == a ? yours : prefix_value(budget, ctx, prefix);
    values.push_back(v);
    // A length without a value becomes an empty point, which leaves a gap in the series rather
    // than joining its neighbours.
    if (v) {
      series.points.emplace_back(std::pair{static_cast<double>(k), *v});
    } else {
      series.points.emplace_back(std::nullopt);
    }
  }
  const auto present = static_cast<std::size_t>(
      std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }));
  // The curve is dropped unless at least 3 lengths have values, those values are not all the same,
  // and the full input has a value to mark.
  if (present < kLeastCurveValues || !values_differ(values) || !yours) return std::nullopt;

  const double whole = static_cast<double>(a);
  // The full input is marked at x = a with its own value and labelled "your full input".
  std::string body = series_plot(std::span(&series, 1), {}, 1, whole,
                                 "Length of the prefix of " + word.name, y_label,
                                 std::pair{whole, *yours}, "your full input", ctx.headline, true,
                                 false);
  // The label without its parenthetical part serves the title and caption.
  const std::string plain = strip_parenthetical(y_label);
  return FigureDraft{
      shorten_label(plain, kTitleLabelChars) + " for growing prefixes of " + word.name,
      std::move(body),
      capitalize_first(plain) + " for the first 1, 2, ... letters of " + word.name +
          "; the last point is your full input (" + q.output + " = " +
          format_significant(4, *yours) + ")."};
}

std::optional<FigureDraft> prefix_grid(FigureBudget& budget, const FigureContext& ctx,
                                       const WordInput& first, const WordInput& second,
                                       const std::string& y_label) {
  const std::size_t a1 = utf8_count(first.text);
  const std::size_t a2 = utf8_count(second.text);
  // s is the largest side with s × s not above r. For example, r = 50 gives s = 7, because 8 × 8 =
  // 64. So at least 9 affordable points are needed for a grid.
  const std::uint64_t r = affordable_points(budget);
  std::uint64_t s = 0;
  while ((s + 1) * (s + 1) <= r) ++s;
  if (s < kLeastGridSide) return std::nullopt;
  // prefix_lengths may give fewer than c lengths when a text is shorter than c characters, so the
  // grid need not be square.
  const auto c = static_cast<std::size_t>(std::min(s, kMostGridSide));
  const std::vector<std::size_t> rows = prefix_lengths(a1, c);
  const std::vector<std::size_t> columns = prefix_lengths(a2, c);

  // NaN marks a cell that has no value; such cells stay NaN when their evaluation gives none.
  MatrixRows grid(rows.size(),
                  std::vector<double>(columns.size(), std::numeric_limits<double>::quiet_NaN()));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::pair<const WordInput*, std::size_t> prefixes[] = {{&first, rows[i]},
                                                                   {&second, columns[j]}};
      // Only the bottom-right cell, where both prefixes are whole, reads the user's result instead
      // of evaluating.
      const std::optional<double> v = rows[i] == a1 && columns[j] == a2
                                          ? quantity_value(ctx.outputs, ctx.shown.front())
                                          : prefix_value(budget, ctx, prefixes);
      if (!v) continue;
      grid[i][j] = *v;
      // A non-finite value is still stored in its cell but does not count toward the minimum of 4.
      if (std::isfinite(*v)) ++finite;
    }
  }
  if (finite < kLeastGridValues) return std::nullopt;

  // Rows are labelled from the first text's prefixes, columns from the second's.
  std::string body = cell_grid(grid, prefix_labels(rows, first.text),
                               prefix_labels(columns, second.text), ctx.headline);
  const std::string plain = strip_parenthetical(y_label);
  return FigureDraft{shorten_label(plain, kTitleLabelChars) + " for the prefixes of " +
                         first.name + " and " + second.name,
                     std::move(body),
                     "Each cell: " + lowercase_initial(plain) + " for the first letters of " +
                         first.name + " (row, its last letters shown) and of " + second.name +
                         " (column); the bottom-right cell is your full input."};
}

}  // namespace

// The cursor carries over between calls, so a second call resumes after the first word input. An
// argument is consumed even when it is rejected, and nothing is yielded after two.
std::optional<WordInput> next_word_input(const FigureContext& ctx, WordInputCursor& cursor) {
  while (cursor.yielded < kWordInputs && cursor.next < ctx.args.size()) {
    const EngineArg& arg = ctx.args[cursor.next++];
    const FigureInput* in = find_figure_input(ctx, arg.name);
    // Only arguments declared as "text" inputs of the figure are considered. Their value must then
    // read as text and pass is_word.
    if (!in || in->type != "text") continue;
    std::optional<std::string> text = figure_arg_text(arg.value);
    if (!text || !is_word(*text)) continue;
    ++cursor.yielded;
    return WordInput{arg.name, std::move(*text)};
  }
  return std::nullopt;
}

// With c at least a, every length from 1 to a is returned. With c of 0 or 1, only a is returned.
// Otherwise i·(a−1)/(c−1)+1, with integer division, runs from 1 at i = 0 to a at i = c−1. An a of
// 0 gives no lengths.
std::vector<std::size_t> prefix_lengths(std::size_t a, std::size_t c) {
  std::vector<std::size_t> out;
  if (c >= a) {
    for (std::size_t k = 1; k <= a; ++k) out.push_back(k);
    return out;
  }
  if (c <= 1) return {a};
  for (std::size_t i = 0; i < c; ++i) {
    const std::size_t k = i * (a - 1) / (c - 1) + 1;
    if (out.empty() || out.back() != k) out.push_back(k);
  }
  return out;
}

// Each label is the prefix shortened from the left by shorten_label_tail, so its last characters
// show.
std::vector<std::string> prefix_labels(std::span<const std::size_t> lengths, std::string_view text) {
  std::vector<std::string> out;
  out.reserve(lengths.size());
  for (std::size_t k : lengths) out.push_back(shorten_label_tail(prefix_of(text, k), kPrefixLabelChars));
  return out;
}

std::optional<FigureDraft> prefix_figure(FigureBudget& budget, const FigureContext& ctx) {
  // Only a first shown quantity without an index, a whole output, can be drawn.
  if (ctx.shown.empty() || ctx.shown.front().index) return std::nullopt;
  WordInputCursor cursor;
  const std::optional<WordInput> first = next_word_input(ctx, cursor);
  if (!first) return std::nullopt;
  const std::optional<WordInput> second = next_word_input(ctx, cursor);
  const std::string y_label = output_label(ctx.outputs, ctx.shown.front());
  // With two word inputs the grid is the only choice; when the grid is refused, no curve is tried.
  if (second) return prefix_grid(budget, ctx, *first, *second, y_label);
  return prefix_curve(budget, ctx, *first, y_label);
}

}  // namespace zu
