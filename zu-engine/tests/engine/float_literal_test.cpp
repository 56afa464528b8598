// parse_py_float against CPython's float() on a table of literals.
#include "engine/float_literal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "../num/case_table.h"

namespace zu {
namespace {

// Checks parse_py_float, and the shorter parse_plain_decimal, against a table of literals paired
// with what CPython's float() returns for them. Each row holds the literal as pairs of hex digits,
// which from_hex turns into raw bytes so any byte can appear. It also holds the expected result
// (none, nan, or a number read by test::table_double) and two fields that only label failures.
// Doubles are compared bit for bit, so the sign of zero and the last rounded bit both count.
std::string from_hex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(ParsePyFloat, MatchesCPythonFloat) {
  for (const test::CaseRow& row : test::read_case_table("engine/float_literal_cpython311.tsv")) {
    ASSERT_EQ(row.size(), 4u);
    SCOPED_TRACE(row[3] + " (" + row[2] + ")");
    const std::optional<double> got = parse_py_float(from_hex(row[0]));
    const std::string& want = row[1];
    if (want == "none") {
      // The streamed *got is evaluated only when this check fails, that is, when a value is
      // present.
      EXPECT_FALSE(got.has_value()) << *got;
    } else if (want == "nan") {
      ASSERT_TRUE(got.has_value());
      EXPECT_TRUE(std::isnan(*got));
      // A NaN result must also have a clear sign bit.
      EXPECT_FALSE(std::signbit(*got));
    } else {
      ASSERT_TRUE(got.has_value());
      const double w = test::table_double(want);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(w))
          << "got " << *got << ", want " << w;
    }
  }
}

// The short reader either declines a literal or gives exactly CPython's double for it.
TEST(ParsePlainDecimal, DeclinesOrAgreesWithCPython) {
  int taken = 0;
  for (const test::CaseRow& row : test::read_case_table("engine/float_literal_cpython311.tsv")) {
    SCOPED_TRACE(row[3]);
    const std::optional<double> got = parse_plain_decimal(from_hex(row[0]));
    if (!got) continue;
    ++taken;
    // Any literal the short reader accepts must be one CPython accepts too, and the result must
    // have the same bits.
    ASSERT_NE(row[1], "none");
    const double w = test::table_double(row[1]);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(w));
  }
  EXPECT_GT(taken, 100);  // the table exercises it, not only the long way
}

TEST(ParsePlainDecimal, LeavesOtherShapesToTheFullReader) {
  // Every one of these shapes (separators, spaces, special words, partial exponents, hex, suffixes
  // and long digit strings) must be declined, so that the full reader decides it.
  for (const char* text : {"1_000", " 1", "1 ", "inf", "nan", "1e", "1e+", ".", "+", "",
                           "\xE2\x88\x92" "1", "9007199254740993", "1e23", "1e-23",
                           "12345678901234567890", "0x10", "1.5f",
                           "18446744073709551617"}) {  // 2^64 + 1, which 64 bits would wrap to 1
    EXPECT_EQ(parse_plain_decimal(text), std::nullopt) << text;
  }
}

TEST(ParsePyFloat, ReadsOnlyTheGivenLength) {
  const char buffer[] = "12.5e3";
  // Only the first four characters, 12.5, are read and the exponent past the view is ignored; an
  // empty view gives no value.
  EXPECT_EQ(parse_py_float(std::string_view(buffer, 4)), 12.5);
  EXPECT_EQ(parse_py_float(std::string_view(buffer, 0)), std::nullopt);
}

}  // namespace
}  // namespace zu
