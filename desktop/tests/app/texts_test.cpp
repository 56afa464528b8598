// The window's small texts and layout numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "app/app.h"
#include "app/widgets.h"

namespace {

// Numbers below 1000 come back unchanged; larger ones get a comma every three digits from the
// right, up to the largest 64-bit value.
TEST(WindowTexts, GroupThousands) {
  const std::pair<std::uint64_t, const char*> rows[] = {
      {0, "0"}, {77, "77"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"},
      {1234567, "1,234,567"}, {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (auto [n, text] : rows) EXPECT_EQ(kestov::group_thousands(n), text);
}

TEST(WindowTexts, TimeText) {
  // The precision follows the unrounded value: two decimals below 1 ms, one below 100 ms, none
  // from 100 ms. So 0.999 shows "1.00 ms" and 99.96 shows "100.0 ms".
  const std::pair<double, const char*> rows[] = {
      {0.0, "0.00 ms"},   {0.4321, "0.43 ms"}, {0.999, "1.00 ms"}, {1.0, "1.0 ms"},
      {12.34, "12.3 ms"}, {99.96, "100.0 ms"}, {100.0, "100 ms"}, {234.6, "235 ms"}};
  for (auto [ms, text] : rows) EXPECT_EQ(kestov::time_text(ms), text) << ms;
}

TEST(WindowTexts, OutcomeTitles) {
  // Only the exact upper-case codes get their own title; any other code, lower case included,
  // shows "Not computed".
  const std::pair<const char*, const char*> rows[] = {
      {"SOLVED", "Answer"},
      {"AMBIGUOUS", "More than one reading"},
      {"NO_SOLUTION", "No admissible answer"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"NEEDS_INPUT", "Not computed"},
      {"INTERNAL_ERROR", "Not computed"},
      {"solved", "Not computed"},
  };
  for (auto [code, title] : rows) EXPECT_EQ(kestov::outcome_title(code), title);
}

TEST(WindowTexts, LongValuesAreCutForDisplay) {
  const std::string exact(1500, '7');
  EXPECT_EQ(kestov::display_value(exact), exact);
  // 1500 characters is the longest value shown whole; one more keeps those 1500 and adds a space
  // and an ellipsis.
  EXPECT_EQ(kestov::display_value(exact + "8"), exact + " …");
  // Characters, not bytes: 1500 two-byte letters fit.
  std::string greek;
  for (int i = 0; i < 1500; ++i) greek += "\xCF\x86";
  EXPECT_EQ(kestov::display_value(greek), greek);
  EXPECT_EQ(kestov::display_value(greek + "x"), greek + " …");
}

TEST(WindowLayout, PageColumnAndColumnCounts) {
  // A narrow window keeps a 7-unit margin on each side (1000 gives 986). A wide one caps the
  // column at 1180 and centres it, so 1500 gives a margin of (1500 - 1180) / 2 = 160.
  auto column = kestov::page_column_geometry(1000.0f);
  EXPECT_FLOAT_EQ(column.width, 986.0f);
  EXPECT_FLOAT_EQ(column.margin, 7.0f);
  column = kestov::page_column_geometry(1500.0f);
  EXPECT_FLOAT_EQ(column.width, 1180.0f);
  EXPECT_FLOAT_EQ(column.margin, 160.0f);

  // Every row fits floor(available / per) kept between 1 and 3, so 700/330 gives 2 and 2000/330
  // gives 3; zero and NaN give 1.
  const std::tuple<float, float, int> rows[] = {
      {700, 330, 2}, {990, 330, 3}, {200, 330, 1}, {2000, 330, 3}, {0, 330, 1},
      {1180, 360, 3}, {700, 360, 1}, {720, 360, 2}, {std::nanf(""), 330, 1}};
  for (auto [available, per, n] : rows) EXPECT_EQ(kestov::column_count(available, per), n) << available;
}

}  // namespace
