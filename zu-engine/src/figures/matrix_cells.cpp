// Matrix values, cell grids and the matrix cell figure.
#include "figures/matrix_cells.h"

#include <algorithm>
#include <cmath>

#include "engine/json_number.h"
#include "figures/axes.h"
#include "figures/labels.h"
#include "runtime/repr.h"

namespace zu {

namespace {

constexpr std::size_t kMaxSide = 40;
// The grid is fitted into the box from x 110 to 504 and y 52 to 306 with square cells, so the
// shorter share of width or height sets every cell's side.
constexpr double kGridLeft = 110;
constexpr double kGridWidth = 394;
constexpr double kGridTop = 52;
constexpr double kGridHeight = 254;
constexpr double kMaxCell = 70;
// Numbers are written into cells only up to 144 cells in all, for example a 12 x 12 matrix; bigger
// grids show shading alone.
constexpr std::size_t kMaxNumberedCells = 144;
// At most about 16 labels go along each side; a longer side labels every ceil(n / 16)-th row or
// column.
constexpr double kLabelsPerSide = 16;
constexpr std::size_t kRowLabelChars = 10;
constexpr std::size_t kTitleChars = 60;

}  // namespace

std::optional<MatrixRows> matrix_value(const JsonValue& value) {
  if (!value.is_array()) return std::nullopt;
  const JsonArray& items = value.items();
  if (items.empty() || items.size() > kMaxSide) return std::nullopt;
  MatrixRows rows;
  rows.reserve(items.size());
  for (const JsonValue& item : items) {
    if (!item.is_array()) return std::nullopt;
    std::vector<double> row;
    for (const JsonValue& cell : item.items()) {
      // A single cell that json_finite_number does not give as a number rejects the whole matrix,
      // not just that cell.
      const std::optional<double> v = json_finite_number(cell);
      if (!v) return std::nullopt;
      row.push_back(*v);
    }
    rows.push_back(std::move(row));
  }
  // The check on items above guarantees at least one row. The first row's length sets the column
  // count, so a ragged array such as [[1, 2], [3]] gives none.
  const std::size_t columns = rows.front().size();
  if (columns == 0 || columns > kMaxSide) return std::nullopt;
  for (const std::vector<double>& row : rows) {
    if (row.size() != columns) return std::nullopt;
  }
  return rows;
}

std::string cell_grid(const MatrixRows& rows, std::span<const std::string> row_labels,
                      std::span<const std::string> column_labels, std::string_view headline) {
  std::string body;
  draw_headline(body, headline);
  const double n_rows = static_cast<double>(rows.size());
  // The max with 1 keeps the divisor above zero when the first row is empty.
  const double n_cols = static_cast<double>(std::max<std::size_t>(rows.front().size(), 1));
  // For a 3 x 4 matrix: 394 / 4 = 98.5 and 254 / 3 ≈ 84.7, so h is capped at 70. Then x0 = 110 +
  // (394 − 280) / 2 = 167, which centres the grid across.
  const double h = std::min({kGridWidth / n_cols, kGridHeight / n_rows, kMaxCell});
  const double x0 = kGridLeft + (kGridWidth - h * n_cols) / 2;
  // For h = 70, the cell font is 0.32 × 70 = 22.4, clamped to 14, and the label font is capped at
  // 12.
  const double fs = std::clamp(0.32 * h, 8.0, 14.0);
  const double lf = std::max(std::min(0.6 * h, 12.0), 8.0);
  const bool numbered = rows.size() * rows.front().size() <= kMaxNumberedCells;

  // m is the largest magnitude among finite entries; shading is scaled to it, and non-finite
  // entries are ignored here.
  double m = 0;
  for (const std::vector<double>& row : rows) {
    for (double v : row) {
      if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const double v = rows[r][k];
      const double x = x0 + static_cast<double>(k) * h;
      const double y = kGridTop + static_cast<double>(r) * h;
      if (!std::isfinite(v)) {
        body += "<rect class=\"zup-f\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y) + "\" width=\"" +
                fixed1(h) + "\" height=\"" + fixed1(h) + "\"/>";
        continue;
      }
      // Opacity runs from 0.12 to 0.90 in proportion to |v| / m. For m = 10 and v = −5 it is 0.39
      // + 0.12 = 0.51, drawn with the negative class. An all-zero grid gets 0.12 everywhere.
      const double opacity = m > 0 ? std::fabs(v) * 0.78 / m + 0.12 : 0.12;
      // The shaded square is h − 1 wide, which leaves a one-unit gap between neighbouring cells.
      body += std::string("<rect class=\"") + (v < 0 ? "zup-hn" : "zup-hp") + "\" x=\"" + fixed1(x) +
              "\" y=\"" + fixed1(y) + "\" width=\"" + fixed1(h - 1) + "\" height=\"" +
              fixed1(h - 1) + "\" fill-opacity=\"" + fixed2(opacity) + "\"/>";
      if (numbered) {
        body += "<text class=\"zup-ht\" x=\"" + fixed1(x + h / 2) + "\" y=\"" +
                fixed1(y + h / 2 + 0.35 * fs) + "\" text-anchor=\"middle\" font-size=\"" +
                plain_number(fs) + "\">" + xml_escape(format_significant(3, v)) + "</text>";
      }
    }
  }
  // For 40 rows, step gives ceil(40 / 16) = 3, so rows 0, 3, 6 and so on are labelled.
  const auto step = [](double count) {
    return static_cast<std::size_t>(std::max(std::ceil(count / kLabelsPerSide), 1.0));
  };
  const std::size_t s = step(n_rows);
  // Label positions follow the label index r, so labels line up with rows only when the caller
  // passes one label per row.
  for (std::size_t r = 0; r < row_labels.size(); r += s) {
    body += "<text class=\"zup-lt\" x=\"" + fixed1(x0 - 5) + "\" y=\"" +
            fixed1(kGridTop + (static_cast<double>(r) + 0.5) * h + 4) +
            "\" text-anchor=\"end\" font-size=\"" + plain_number(lf) + "\">" +
            xml_escape(shorten_label(row_labels[r], kRowLabelChars)) + "</text>";
  }
  const std::size_t t = step(n_cols);
  // Each column label gets the width of t cells at about 7.5 units per character, clamped to 2 to
  // 8 characters. For 40 columns, h ≈ 9.85 and t = 3, which gives floor(3.94) = 3 characters.
  const auto chars = static_cast<std::size_t>(
      std::clamp(std::floor(h * static_cast<double>(t) / 7.5), 2.0, 8.0));
  for (std::size_t k = 0; k < column_labels.size(); k += t) {
    body += "<text class=\"zup-lt\" x=\"" + fixed1(x0 + (static_cast<double>(k) + 0.5) * h) +
            "\" y=\"" + fixed1(kGridTop + n_rows * h + 15) + "\" text-anchor=\"middle\" font-size=\"" +
            plain_number(lf) + "\">" + xml_escape(shorten_label_tail(column_labels[k], chars)) +
            "</text>";
  }
  return body;
}

std::optional<FigureDraft> matrix_cell_figure(const FigureContext& ctx) {
  for (const OutputEntry& o : ctx.outputs) {
    // Outputs with "edge" in the name are skipped even when they are valid matrices.
    if (o.name.find("edge") != std::string::npos) continue;
    const std::optional<MatrixRows> rows = matrix_value(o.value);
    // A 1 x 1 matrix is skipped, so the first output with at least two entries is drawn.
    if (!rows || rows->size() * rows->front().size() < 2) continue;
    std::vector<std::string> row_labels;
    for (std::size_t r = 1; r <= rows->size(); ++r) row_labels.push_back(std::to_string(r));
    std::vector<std::string> column_labels;
    for (std::size_t k = 1; k <= rows->front().size(); ++k) column_labels.push_back(std::to_string(k));
    std::string body = cell_grid(*rows, row_labels, column_labels, ctx.headline);
    // The output's meaning is preferred over its name for the title, shortened to 60 characters.
    const std::string named = shorten_label(o.meaning.empty() ? o.name : o.meaning, kTitleChars);
    const std::string title = computed_title(named) + " (" + std::to_string(rows->size()) + " x " +
                              std::to_string(rows->front().size()) + ")";
    const std::string caption = "Each cell is one entry of " + o.name +
                                " for your inputs (row by row; shade by size and sign).";
    return FigureDraft{title, std::move(body), caption};
  }
  return std::nullopt;
}

}  // namespace zu
