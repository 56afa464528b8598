// Reading the runtime's committed case tables and the values written in them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json/value.h"
#include "runtime/notation.h"

namespace zu::testing {

// The rows of a tab-separated table in this folder; blank lines and lines starting with '#' are
// skipped.
inline std::vector<std::vector<std::string>> read_table(const std::string& name) {
  std::ifstream in(std::string(KESTOV_TEST_DIR) + "/runtime/" + name);
  EXPECT_TRUE(in.good()) << "missing table " << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) row.push_back(cell);
    rows.push_back(std::move(row));
  }
  return rows;
}

// A field written as a JSON string.
inline std::string json_text(const std::string& field) {
  JsonParseResult j = json_parse(field);
  EXPECT_TRUE(j.ok() && j.value().is_string()) << "not a JSON string: " << field;
  return j.ok() && j.value().is_string() ? j.value().as_string() : std::string();
}

// The value written in the notation of runtime/notation.h.
inline PyValue value_of(std::string_view notation) {
  NotationResult r = parse_value_notation(notation);
  EXPECT_TRUE(r.ok()) << notation << ": " << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : PyValue::no_value();
}

}  // namespace zu::testing
