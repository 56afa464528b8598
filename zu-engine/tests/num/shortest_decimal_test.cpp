// The shortest decimal of a double against std::to_chars' shortest scientific text, which the
// C++ library computes its own way (the fewest digits that read back, the nearest of those).
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

#include "../support/splitmix.h"
#include "num/shortest_decimal.h"

namespace {

// The decimal as to_chars writes its scientific text: "d.ddde+XX".
std::string scientific(zu::ShortestDecimal d) {
  const std::string digits = std::to_string(d.digits);
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int e = d.exponent + static_cast<int>(digits.size()) - 1;
  const std::string magnitude = std::to_string(e < 0 ? -e : e);
  return out + (e < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

std::string library(double x) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr);
}

}  // namespace

TEST(ShortestDecimal, KnownDoubles) {
  struct Case {
    double x;
    std::uint64_t digits;
    int exponent;
  };
  const Case cases[] = {
      {0.1, 1, -1},
      {1.0, 1, 0},
      {20.5, 205, -1},
      // Decimals on the midpoint between two doubles belong to the one with the even
      // significand: 1e23 to the double below it, not to the one above; 18014398509481990 to
      // 18014398509481992, not to 18014398509481988.
      {1e23, 1, 23},
      {1.0000000000000001e23, 10000000000000001, 7},
      {18014398509481988.0, 18014398509481988, 0},
      {9007199254740993.0, 9007199254740992, 0},
      {0.30000000000000004, 30000000000000004, -17},
      {1.7976931348623157e308, 17976931348623157, 292},
      {2.2250738585072014e-308, 22250738585072014, -324},  // the least normal double
      {5e-324, 5, -324},
  };
  for (const Case& c : cases) {
    const zu::ShortestDecimal d = zu::shortest_decimal(c.x);
    EXPECT_EQ(d.digits, c.digits) << c.x;
    EXPECT_EQ(d.exponent, c.exponent) << c.x;
  }
}

// Every binary exponent, with the least and greatest significands, those next to them and
// pseudo-random ones: each power of ten the method takes, the binades whose spacing is uneven
// and the subnormal ones the library answers.
TEST(ShortestDecimal, AgreesWithTheLibraryInEveryBinade) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    std::uint64_t fractions[40] = {0, 1, 2, kFraction, kFraction - 1};
    for (std::size_t i = 5; i < std::size(fractions); ++i) fractions[i] = zu::test::splitmix64(state) & kFraction;
    for (const std::uint64_t fraction : fractions) {
      const double x = std::bit_cast<double>(biased << 52 | fraction);
      if (x == 0.0) continue;
      ASSERT_EQ(scientific(zu::shortest_decimal(x)), library(x)) << std::bit_cast<std::uint64_t>(x);
    }
  }
}
