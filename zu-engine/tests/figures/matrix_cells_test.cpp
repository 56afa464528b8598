// Matrix values read from JSON, the cell grid's geometry and texts, and the matrix cell figure.
#include "figures/matrix_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "svg_text.h"

namespace zu {
namespace {

using test::count;
using test::has;
using Strings = std::vector<std::string>;

// Each literal handed to this helper is expected to parse, so the result is taken directly and the
// matrix rules are then tested on the parsed value.
JsonValue json(const std::string& text) { return json_parse(text).value(); }

// Builds a rows by columns JSON table of distinct integers r * columns + c; rows_json(2, 3) gives
// "[[0,1,2],[3,4,5]]".
std::string rows_json(int rows, int columns) {
  std::string out = "[";
  for (int r = 0; r < rows; ++r) {
    // The first row opens with "[" and every later one with ",[", so no leading comma appears.
    out += r ? ",[" : "[";
    for (int c = 0; c < columns; ++c) out += (c ? "," : "") + std::to_string(r * columns + c);
    out += "]";
  }
  return out + "]";
}

// Accepted are only rectangular tables of numbers up to 40 by 40. Ragged rows, empty tables or
// rows, flat lists, strings, nulls, an overflowing literal and an object are all refused.
TEST(MatrixValue, OnlySmallRectangularNumberTables) {
  EXPECT_EQ(matrix_value(json("[[1, 2], [3, 4]]")), (MatrixRows{{1, 2}, {3, 4}}));
  // Exactly 40 by 40 is still accepted; it is the bound.
  EXPECT_EQ(matrix_value(json(rows_json(40, 40)))->size(), 40u);
  for (const std::string text :
       {"[[1, 2], [3]]", "[]", "[[]]", "[1, 2]", "[[1, \"a\"]]", "[[1, null]]", "[[1e999]]",
        "{\"a\": [[1]]}"}) {
    EXPECT_FALSE(matrix_value(json(text))) << text;
  }
  // One row or column past the bound fails even when the other side is only 2.
  EXPECT_FALSE(matrix_value(json(rows_json(41, 2))));
  EXPECT_FALSE(matrix_value(json(rows_json(2, 41))));
}

TEST(CellGrid, ASmallGridWithNumbers) {
  const MatrixRows rows = {{1, -2, 0}, {3, 4, 5}, {6, 7, 8}};
  const std::string body = cell_grid(rows, Strings{"1", "2", "3"}, Strings{"a", "b", "c"}, "");
  // h = min(394 / 3, 254 / 3, 70) = 70 and x0 = 110 + (394 - 210) / 2 = 202.
  EXPECT_TRUE(has(body, "<rect class=\"zup-hp\" x=\"202.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                        "fill-opacity=\"0.22\"/>"))
      << body;
  // The -2 cell takes the negative class zup-hn, one pitch of 70 to the right (202 + 70 = 272),
  // while each rect is drawn 69 wide.
  EXPECT_TRUE(has(body, "<rect class=\"zup-hn\" x=\"272.0\" y=\"52.0\""));
  // The largest magnitude is the most opaque.
  EXPECT_TRUE(has(body, "x=\"342.0\" y=\"192.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.90\""));
  // fs = 14 (0.32 h lowered), lf = 12.
  EXPECT_TRUE(has(body, "<text class=\"zup-ht\" x=\"237.0\" y=\"91.9\" text-anchor=\"middle\" "
                        "font-size=\"14\">1</text>"));
  // Row labels are end-anchored 5 to the left of the grid edge at 202.
  EXPECT_TRUE(has(body, "<text class=\"zup-lt\" x=\"197.0\" y=\"91.0\" text-anchor=\"end\" "
                        "font-size=\"12\">1</text>"));
  // Column labels are centred under their column (202 + 35 = 237), 15 below the grid bottom at 52
  // + 3 x 70 = 262.
  EXPECT_TRUE(has(body, "<text class=\"zup-lt\" x=\"237.0\" y=\"277.0\" text-anchor=\"middle\" "
                        "font-size=\"12\">a</text>"));
  EXPECT_FALSE(has(body, "class=\"zup-mt\""));  // no headline
}

TEST(CellGrid, LargeGridsAndOddEntries) {
  MatrixRows big(12, std::vector<double>(13, 1.0));
  // In a 12 by 13 grid the cells are too small for value texts, so no zup-ht text is drawn.
  EXPECT_FALSE(has(cell_grid(big, {}, {}, "h"), "zup-ht"));

  // 40 columns: every third column label, each its last character after "..".
  MatrixRows wide(25, std::vector<double>(40, 0.0));
  Strings columns;
  for (int k = 1; k <= 40; ++k) columns.push_back("col" + std::to_string(k));
  // 25 by 40 gives 1000 cells, all zero, which the opacity count below relies on.
  const std::string body = cell_grid(wide, {}, columns, "");
  // Columns 1, 4, ..., 40 are labelled, that is 1 + 3j for j = 0 to 13: fourteen labels.
  EXPECT_EQ(count(body, "text-anchor=\"middle\" font-size=\"8\">"), 14u);
  EXPECT_TRUE(has(body, ">..1</text>"));   // col1, col4, ..., col40
  EXPECT_TRUE(has(body, ">..0</text>"));
  // All zeros: the faintest positive shade.
  EXPECT_EQ(count(body, "fill-opacity=\"0.12\""), 1000u);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With one row, h stays at the cap of 70 and x0 = 110 + (394 - 140) / 2 = 237, so the NaN cell
  // sits first at x0.
  const std::string odd = cell_grid(MatrixRows{{nan, 1}}, Strings{"a row label"}, {}, "");
  // The NaN cell is a plain zup-f rect at the full 70 pitch, with no opacity.
  EXPECT_TRUE(has(odd, "<rect class=\"zup-f\" x=\"237.0\" y=\"52.0\" width=\"70.0\" height=\"70.0\"/>"))
      << odd;
  // Only the finite 1 receives a value text.
  EXPECT_EQ(count(odd, "zup-ht"), 1u);
  // The row label is cut to its first seven characters plus "...".
  EXPECT_TRUE(has(odd, ">a row l...</text>"));
}

// Builds a context in which only the outputs are set.
FigureContext context_of(std::vector<OutputEntry> outputs) {
  FigureContext ctx;
  ctx.outputs = std::move(outputs);
  return ctx;
}

// The figure is drawn from weights, not from the earlier one or edges outputs. Its title
// capitalises the meaning and appends the shape.
TEST(MatrixCellFigure, TheFirstMatrixOutput) {
  const std::optional<FigureDraft> d = matrix_cell_figure(context_of(
      {{"one", "", "", json("[[5]]")},
       {"edges", "", "", json("[[1, 2], [3, 4]]")},
       {"weights", "", "the weight matrix", json("[[1, -2], [3, 4]]")},
       {"other", "", "", json("[[1, 2, 3]]")}}));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The weight matrix, as computed (2 x 2)");
  EXPECT_EQ(d->caption,
            "Each cell is one entry of weights for your inputs (row by row; shade by size and sign).");
  // There are four shaded cells, one per entry of the 2 by 2 matrix.
  EXPECT_EQ(count(d->body, "<rect class=\"zup-h"), 4u);

  // With no meaning, the title falls back to the output name.
  const std::optional<FigureDraft> row = matrix_cell_figure(context_of({{"m", "", "", json("[[1, 2, 3]]")}}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->title, "The computed m (1 x 3)");
  EXPECT_EQ(count(row->body, "<text class=\"zup-lt\""), 4u);  // row 1, columns 1 to 3

  // A one-row number table named edges gives no figure at all.
  EXPECT_FALSE(matrix_cell_figure(context_of({{"edges", "", "", json("[[1, 2]]")}})));
}

}  // namespace
}  // namespace zu
