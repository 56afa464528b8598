// Readers for the committed reference tables of the text tests (tab-separated, '#' comments).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace zu::test {

using Row = std::vector<std::string>;

// The rows of a table in the text tests folder; empty fields are kept.
inline std::vector<Row> read_table(const std::string& name) {
  std::ifstream in(std::string(KESTOV_TEST_DIR) + "/text/" + name);
  EXPECT_TRUE(in.good()) << "cannot open " << name;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row row;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      row.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  EXPECT_FALSE(rows.empty()) << name << " has no rows";
  return rows;
}

// Blank-separated hexadecimal numbers ("0391 03A3").
inline std::vector<char32_t> parse_hex_list(std::string_view field) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t used = 0;
    out.push_back(static_cast<char32_t>(std::stoul(std::string(field.substr(i)), &used, 16)));
    i += used;
  }
  return out;
}

inline char32_t parse_hex(std::string_view field) { return parse_hex_list(field).at(0); }

// The UTF-8 text of a list of code points.
inline std::string utf8_of(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t c : cps) utf8_append(s, c);
  return s;
}

// The bytes of a blank-separated list of hexadecimal byte values ("C3 A9").
inline std::string bytes_of(std::string_view field) {
  std::string s;
  for (char32_t b : parse_hex_list(field)) s.push_back(static_cast<char>(b));
  return s;
}

// Code points as "U+0391 U+03C2", for failure messages.
inline std::string show(std::string_view utf8) {
  std::string out;
  for (char32_t c : code_points(utf8)) {
    char digits[8];
    const auto end = std::to_chars(digits, digits + 8, static_cast<unsigned>(c), 16).ptr;
    std::string hex(digits, end);
    for (char& d : hex) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    if (!out.empty()) out += ' ';
    out += "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
  }
  return out;
}

}  // namespace zu::test
