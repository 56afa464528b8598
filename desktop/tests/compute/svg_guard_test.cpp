// Bounding a figure's coordinates before it is drawn, and the dark theme's recolouring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/svg_guard.h"

namespace {

using kestov::clamp_number_list;
using kestov::clip_path_data;
using kestov::format_coordinate;
using kestov::guard_svg_geometry;

struct TextCase {
  const char* in;
  const char* out;
};

TEST(SvgGuard, PathData) {
  const TextCase cases[] = {
      // Within the trigger: copied character for character.
      {"M 0 0 L 100 100", "M 0 0 L 100 100"},
      {"M96.0,120.5 L200.0,80.0 L3000,-3000", "M96.0,120.5 L200.0,80.0 L3000,-3000"},
      {"", ""},
      {" , ", " , "},
      // Clipped at the box's right edge.
      {"M 0 0 L 10000 0", "M0,0 L4520,0"},
      // Leaves the box and comes back: a new move at the re-entry point.
      {"M0,0 L9000,0 L9000,100 L0,100", "M0,0 L4520,0 M4520,100 L0,100"},
      // Segments meeting inside the box stay one line.
      {"M-5000,0 L0,0 L10,10 L20,0", "M-4000,0 L0,0 L10,10 L20,0"},
      // Nothing inside the box.
      {"M 9000 9000 L 9500 9500", "M0,0"},
      // The second pair of an M draws a line; an L with no point before it moves.
      {"M0,0 5000,0", "M0,0 L4520,0"},
      {"L0,0 L5000,0", "M0,0 L4520,0"},
      // Two decimals at most.
      {"M0,0 L10000,1", "M0,0 L4520,0.45"},
      // Signs split numbers, but not after an exponent mark.
      {"M0-5e+3L1e1-1", "M2,-4000 L10,-1"},
      // Anything but absolute M and L, or an odd count of numbers: clamped number by number.
      {"M0 0 C 1e9 0 0 0 5 5", "M0 0 C 100000 0 0 0 5 5"},
      {"M0 0 l 9000 0", "M0 0 l 9000 0"},
      {"M0 0 L 9000", "M0 0 L 9000"},
      {"M0 0 Z", "M0 0 Z"},
      {"M0 0 L 5e5 0 Z", "M0 0 L 100000 0 Z"},
      // Tabs and line breaks join numbers, which then do not read: never clipped.
      {"M0\t0 L9000\t0", "M0\t0 L9000\t0"},
      {"M0\n0 L2e5\n0", "M0\n0 L100000\n0"},
      // A number before the first command.
      {"5 M0 0 L9000 0", "5 M0 0 L9000 0"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(clip_path_data(c.in), c.out) << c.in;
}

TEST(SvgGuard, NumberLists) {
  const TextCase cases[] = {
      {"1e400", "0"},
      {"-1e400", "0"},
      {"-250000.5", "-100000"},
      {"250000.5", "100000"},
      {"100000", "100000"},
      {"12abc", "12abc"},
      {"NaN", "NaN"},
      {"inf", "inf"},
      {"1e", "1e"},
      {"e5", "e5"},
      {"5-300000", "5-100000"},
      {"1e+6,2E-3 3e5", "100000,2E-3 100000"},
      {"0 0 520 340", "0 0 520 340"},
      {"1.5.5", "1.5.5"},
      {"+3e5", "100000"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(clamp_number_list(c.in), c.out) << c.in;
}

TEST(SvgGuard, CoordinateTexts) {
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5"}, {3.0, "3"},        {123.456, "123.46"}, {-0.001, "-0"},
      {0.0, "0"},     {100000.0, "100000"}, {-4000.0, "-4000"}, {0.005, "0.01"},
      {0.125, "0.12"},  // the nearest double to 0.125 is exact: ties go to the even digit
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(format_coordinate(v), text) << v;
}

TEST(SvgGuard, OnlyDoubleQuotedValuesAfterABlankAreGuarded) {
  const TextCase cases[] = {
      {R"(<rect x="1e400" width="-250000.5"/>)", R"(<rect x="0" width="-100000"/>)"},
      {R"(<circle cx="12abc" r="7e5"/>)", R"(<circle cx="12abc" r="100000"/>)"},
      {R"(<path d="M 0 0 L 10000 0"/>)", R"(<path d="M0,0 L4520,0"/>)"},
      // Not a guarded name, a name after a line break or at the very start, single quotes.
      {R"(<text font-size="9e9" dx="9e9">)", R"(<text font-size="9e9" dx="9e9">)"},
      {"<rect\nx=\"9e9\"/>", "<rect\nx=\"9e9\"/>"},
      {R"(x="9e9")", R"(x="9e9")"},
      {R"(<rect x='9e9'/>)", R"(<rect x='9e9'/>)"},
      // Longer names that end in a guarded one are not guarded.
      {R"(<g data-x="9e9" max-width="9e9"/>)", R"(<g data-x="9e9" max-width="9e9"/>)"},
      // An opener without a closing quote: the rest is copied.
      {R"(<rect x="5" y="9e9)", R"(<rect x="5" y="9e9)"},
      // Text outside values is copied, openers included wherever they stand.
      {R"(<text> a ="9e9" </text>)", R"(<text> a ="9e9" </text>)"},
      {R"(<t> x="9e9"</t>)", R"(<t> x="100000"</t>)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(guard_svg_geometry(c.in), c.out) << c.in;
}

TEST(SvgGuard, DarkThemeSwapsTheThreeGreys) {
  EXPECT_EQ(kestov::recolour_for_dark(
                ".a{fill:#85828f}.b{fill:#7f7c8a}.c{stroke:#8a8794}.d{fill:#8a879473}"
                ".e{fill:#8A8794}.f{fill:#e0306f}"),
            ".a{fill:#b4b1bf}.b{fill:#b9b6c4}.c{stroke:#a19eac}.d{fill:#a19eac73}"
            ".e{fill:#8A8794}.f{fill:#e0306f}");
}

TEST(SvgGuard, DecimalReading) {
  EXPECT_EQ(kestov::read_decimal("+.5e1"), 5.0);
  EXPECT_EQ(kestov::read_decimal("5."), 5.0);
  EXPECT_EQ(kestov::read_decimal("-1e400"), -HUGE_VAL);
  for (const char* bad : {"", "+", ".", "e5", "1e", "1e+", "inf", "nan", "1_0", " 1", "1 ", "0x10"})
    EXPECT_FALSE(kestov::read_decimal(bad).has_value()) << bad;
}

}  // namespace
