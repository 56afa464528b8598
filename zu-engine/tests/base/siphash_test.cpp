// SipHash-1-3 with the zero key against CPython 3.11's hash() of bytes.
#include "base/siphash.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "../num/case_table.h"

namespace zu {
namespace {

// Reads two hex digits per byte; the i + 1 < size test drops a lone trailing digit.
std::string from_hex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

TEST(SipHash13, MatchesCPythonBytesHashWithZeroSeed) {
  // Each row holds the input as hex and the expected hash in decimal.
  for (const test::CaseRow& row : test::read_case_table("base/siphash13_cpython311.tsv")) {
    ASSERT_EQ(row.size(), 2u);
    std::uint64_t expected = 0;
    // The expected value is parsed as an unsigned decimal.
    std::from_chars(row[1].data(), row[1].data() + row[1].size(), expected);
    // The failure note gives the input length in bytes, half its hex length.
    EXPECT_EQ(siphash13(0, 0, from_hex(row[0])), expected) << row[0].size() / 2 << " bytes";
  }
}

}  // namespace
}  // namespace zu
