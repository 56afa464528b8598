// Tables of numbers: reading a small numeric matrix from a JSON value, drawing a grid of shaded
// cells, and the figure of a computed matrix.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/context.h"
#include "figures/document.h"
#include "json/value.h"

namespace zu {

using MatrixRows = std::vector<std::vector<double>>;

// The rows of a JSON array of 1 to 40 rows of 1 to 40 finite numbers each, all of one length;
// none for anything else.
std::optional<MatrixRows> matrix_value(const JsonValue& value);

// The body of a grid of cells shaded by size and sign (a non-finite entry is an empty framed
// square), with the numbers written in when there are at most 144 cells, row labels on the left
// and column labels (their ends) below. `rows` holds at least one row.
std::string cell_grid(const MatrixRows& rows, std::span<const std::string> row_labels,
                      std::span<const std::string> column_labels, std::string_view headline);

// The first matrix output of more than one entry (outputs whose name holds "edge" are graphs),
// cell by cell.
std::optional<FigureDraft> matrix_cell_figure(const FigureContext& ctx);

}  // namespace zu
