// Widths of figure texts from the renderer's faces, counted per character, and texts shortened
// to a width.
#include "figures/text_width.h"

#include <gtest/gtest.h>

#include <string>

namespace zu {
namespace {

TEST(FigureTextWidth, AdvancesPerCharacter) {
  struct Case {
    const char* text;
    TextClass cls;
    double width;
  };
  const Case cases[] = {
      {"", kMarkerText, 0},
      {"0", kMarkerText, 1233 * 15 / 2048.0},
      {"\xCF\x83\xC3\xA9", kMarkerText, 2 * 1233 * 15 / 2048.0},  // two characters of 4 bytes
      {"Wi", kAxisText, (2259 + 702) * 15 / 2048.0},
      {"Wi", kLegendText, (2025 + 569) * 13 / 2048.0},
      {"\xCF\x83", kLegendText, 13},  // beyond ASCII: the widest Latin-1 or Greek letter, 1 em
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(text_width(c.text, c.cls), c.width) << c.text;
}

TEST(FigureTextWidth, FitShortensToTheWidth) {
  EXPECT_EQ(fit_text("mean", kBarText, 40), "mean");
  // Nine characters of 9.03 each fit 82 units; "..." takes three of them.
  EXPECT_EQ(fit_text("forecast values", kMarkerText, 82), "foreca...");
  // A blank before the cut goes with it.
  EXPECT_EQ(fit_text("stock price", kMarkerText, 82), "stock...");
  // Never shorter than one character and the dots.
  EXPECT_EQ(fit_text("WWWWWW", kAxisText, 1), "W...");
}

}  // namespace
}  // namespace zu
