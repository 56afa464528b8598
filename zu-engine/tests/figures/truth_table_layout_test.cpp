// Truth table and Karnaugh map bodies: sizes and places for the numbers of variables and
// columns, Gray-code order, and cells without a value.
#include "figures/truth_table_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "svg_text.h"

namespace zu {
namespace {

using test::count;
using test::has;
using Strings = std::vector<std::string>;

std::vector<std::string> names(std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < n; ++k) out.push_back(std::string(1, static_cast<char>('a' + k)));
  return out;
}

// A column of 2^n values: the assignment number mod 3, absent where listed.
LogicColumn column(std::string name, std::size_t n, std::vector<std::size_t> absent = {}) {
  LogicColumn c{std::move(name), {}};
  for (std::size_t a = 0; a < (std::size_t{1} << n); ++a)
    c.values.push_back(static_cast<double>(a % 3));
  for (std::size_t a : absent) c.values[a] = std::nullopt;
  return c;
}

TEST(TruthTableLayout, SizesAndPlaces) {
  struct Case {
    std::size_t variables;
    std::vector<LogicColumn> columns;
    Strings markup;  // pieces the body must hold
  };
  const Case cases[] = {
      // h = 24, w = 72, y0 = 124, x0 = 152, font 14, names cut to 10 characters.
      {2,
       {column("probability", 2)},
       {"<text class=\"zup-bt\" x=\"188.0\" y=\"141.3\" text-anchor=\"middle\" "
        "font-size=\"14\">a</text>",
        "<text class=\"zup-bt\" x=\"332.0\" y=\"141.3\" text-anchor=\"middle\" "
        "font-size=\"14\">probabi...</text>",
        "<line class=\"zup-g\" x1=\"296.0\" y1=\"124.0\" x2=\"296.0\" y2=\"244.0\"/>"
        "<line class=\"zup-g\" x1=\"152.0\" y1=\"148.0\" x2=\"368.0\" y2=\"148.0\"/>",
        // Row 3 (a = 1, b = 1): value 0 in the grey class.
        "<rect class=\"zup-b4\" x=\"299.0\" y=\"221.0\" width=\"66.0\" height=\"22.0\"/>"
        "<text class=\"zup-bt\" x=\"332.0\" y=\"237.3\" text-anchor=\"middle\" "
        "font-size=\"14\">0</text>"}},
      // h = 300 / 17, y0 = 34, x0 = 80.
      {4,
       {column("y", 4)},
       {"<text class=\"zup-bt\" x=\"116.0\" y=\"46.7\" text-anchor=\"middle\" "
        "font-size=\"12.705882352941178\">a</text>"}},
      // w = 440 / 7, x0 = 40, names cut to 9 characters.
      {3,
       {column("abcdefghij", 3), column("q", 3), column("r", 3), column("s", 3)},
       {"<text class=\"zup-bt\" x=\"71.4\" y=\"", ">abcdef...</text>"}},
  };
  for (const Case& c : cases) {
    const std::string body = truth_table_body(names(c.variables), c.columns, std::nullopt, "");
    for (const std::string& piece : c.markup) EXPECT_TRUE(has(body, piece)) << piece;
    EXPECT_FALSE(has(body, "zup-k"));
  }
}

TEST(TruthTableLayout, CellWithoutValueAndRingedRow) {
  const std::vector<LogicColumn> cols{column("y", 2, {1})};
  const std::string body = truth_table_body(names(2), cols, 3, "x = 1");
  EXPECT_TRUE(body.starts_with("<text class=\"zup-mt\" x=\"96\" y=\"20\">x = 1</text>"));
  // Row 1 has no value: a dash where the cell would be.
  EXPECT_TRUE(has(body, "<text class=\"zup-t\" x=\"332.0\" y=\"189.3\" text-anchor=\"middle\" "
                        "font-size=\"14\">-</text>"));
  EXPECT_EQ(count(body, "<rect class=\"zup-b"), 3u);
  EXPECT_TRUE(has(body, "<rect class=\"zup-k\" x=\"150.0\" y=\"220.0\" width=\"220.0\" "
                        "height=\"24.0\"/>"));
}

TEST(KarnaughLayout, FiveVariables) {
  // Rows a b, columns c d e; s = 47.5, x0 = 120.
  const LogicColumn c = column("y", 5, {0});
  const std::string body = karnaugh_map_body(names(5), c.values, 6, "");
  EXPECT_TRUE(body.starts_with("<text class=\"zup-l\" x=\"310.0\" y=\"48\" "
                               "text-anchor=\"middle\">c d e</text><text class=\"zup-l\" "
                               "x=\"80.0\" y=\"68.0\" text-anchor=\"end\">a b</text>"));
  std::string codes;
  for (std::size_t at = body.find("y=\"68.0\" text-anchor=\"middle\">"); at != std::string::npos;
       at = body.find("y=\"68.0\" text-anchor=\"middle\">", at + 1)) {
    codes += body.substr(at + 30, 3) + " ";
  }
  EXPECT_EQ(codes, "000 001 011 010 110 111 101 100 ");
  // Assignment 0 (row 00, column 000) has no value.
  EXPECT_TRUE(has(body, "<rect class=\"zup-f\" x=\"120.0\" y=\"74.0\" width=\"45.5\" "
                        "height=\"45.5\"/>"));
  // Assignment 6 = 00110 is in row 00, column 110 (the fifth): value 0.
  EXPECT_TRUE(has(body, "<rect class=\"zup-b4\" x=\"310.0\" y=\"74.0\" width=\"45.5\" "
                        "height=\"45.5\"/><text class=\"zup-bt\" x=\"332.8\" y=\"102.7\" "
                        "text-anchor=\"middle\" font-size=\"14\">0</text>"));
  EXPECT_TRUE(has(body, "<rect class=\"zup-k\" x=\"308.0\" y=\"72.0\" width=\"49.5\" "
                        "height=\"49.5\"/>"));
  // Row codes: 00, 01, 11, 10.
  EXPECT_TRUE(has(body, "y=\"196.8\" text-anchor=\"end\">11</text>"));
}

TEST(KarnaughLayout, SixVariables) {
  // 8 x 8 cells of 30, x0 = 190, font 12.
  const LogicColumn c = column("y", 6);
  const std::string body = karnaugh_map_body(names(6), c.values, std::nullopt, "");
  EXPECT_EQ(count(body, "<rect class=\"zup-b"), 64u);
  EXPECT_TRUE(has(body, "<rect class=\"zup-b4\" x=\"190.0\" y=\"74.0\" width=\"28.0\" "
                        "height=\"28.0\"/><text class=\"zup-bt\" x=\"204.0\" y=\"93.2\" "
                        "text-anchor=\"middle\" font-size=\"12\">0</text>"));
  EXPECT_TRUE(has(body, ">d e f</text>"));
  EXPECT_TRUE(has(body, ">a b c</text>"));
}

}  // namespace
}  // namespace zu
