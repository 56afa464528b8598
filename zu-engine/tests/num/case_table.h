// Reading of the committed tab-separated reference tables: one case per line, "#" lines skipped.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zu::test {

using CaseRow = std::vector<std::string>;

// The rows of KESTOV_TEST_DIR/relative_path; a missing or empty table fails the calling test.
inline std::vector<CaseRow> read_case_table(const std::string& relative_path) {
  std::vector<CaseRow> rows;
  std::ifstream in(std::string(KESTOV_TEST_DIR) + "/" + relative_path);
  if (!in) {
    ADD_FAILURE() << "cannot open case table " << relative_path;
    return rows;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    CaseRow row;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) ADD_FAILURE() << "case table " << relative_path << " has no rows";
  return rows;
}

// A double written with 17 significant digits (or "inf", "-inf", "nan") read back exactly.
inline double table_double(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    ADD_FAILURE() << "bad double in case table: " << text;
  return v;
}

}  // namespace zu::test
