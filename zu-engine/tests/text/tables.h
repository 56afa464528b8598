// The committed reference tables of the text tests and readers for the fields they hold.
#pragma once

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "../num/case_table.h"
#include "text/utf8.h"

namespace zu::test {

// The rows of a table in this folder.
inline std::vector<CaseRow> read_table(const std::string& name) {
  return read_case_table("text/" + name);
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
