// The nearest-double conversions of Integer and Rational against CPython's float().
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "case_table.h"
#include "num/integer.h"
#include "num/rational.h"

namespace zu {
namespace {

// Ties at 2^53 + 1 and 2^53 + 3, exact halves, subnormal quotients, signed zeros and both sides
// of the overflow threshold, compared bit for bit.
TEST(ToDouble, CorrectlyRoundedLikeCPython) {
  for (const test::CaseRow& row : test::read_case_table("num/to_double_cpython311.tsv")) {
    ASSERT_EQ(row.size(), 4u);
    SCOPED_TRACE(row[0] + " " + row[1] + " / " + row[2]);
    const std::optional<Integer> num = Integer::from_decimal(row[1]);
    const std::optional<Integer> den = Integer::from_decimal(row[2]);
    ASSERT_TRUE(num && den);
    const std::optional<double> got = row[0] == "int"
                                          ? num->to_double()
                                          : Rational::from_integers(*num, *den).to_double();
    if (row[3] == "overflow") {
      EXPECT_FALSE(got.has_value()) << *got;
      continue;
    }
    ASSERT_TRUE(got.has_value());
    const double want = test::table_double(row[3]);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(want))
        << "got " << *got << ", want " << want;
  }
}

}  // namespace
}  // namespace zu
