// Drawing a column of answers per assignment of truth values: a table with one row per
// assignment for up to 4 variables, a Karnaugh map of one column for 5 or 6.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zu {

// A named column with one optional value per assignment, indexed by the assignment number (the
// first variable is the most significant bit); an absent value is a cell without an answer.
struct LogicColumn {
  std::string name;
  std::vector<std::optional<double>> values;
};

// The table of 1 to 6 variables: a header row, then per assignment its bits and one cell per
// column (a "-" where the column has no value), the ringed assignment framed.
std::string truth_table_body(std::span<const std::string> variables,
                             std::span<const LogicColumn> columns,
                             std::optional<std::uint64_t> ringed, std::string_view headline);

// The Karnaugh map of 5 or 6 variables: the first half (rounded down) label the rows, the others
// the columns, both in Gray-code order; a cell without a value is an empty framed square.
std::string karnaugh_map_body(std::span<const std::string> variables,
                              std::span<const std::optional<double>> values,
                              std::optional<std::uint64_t> ringed, std::string_view headline);

}  // namespace zu
