// Run measures from the embedded faces.
#include <gtest/gtest.h>

#include <thread>

#include "math/freetype_fonts.h"
#include "math/measure.h"
#include "math_test_util.h"

namespace kestov {
namespace {

const FreeTypeMathFonts& fonts() {
  static const FreeTypeMathFonts f;
  return f;
}

TEST(FreeTypeFonts, MeasuresRunsInEachFamily) {
  for (std::string_view family : {kProseFamily, kMathFamily, kMathItalicFamily, kMathBoldFamily}) {
    SCOPED_TRACE(family);
    const RunMetrics x = fonts().measure_run(family, "x", 21);
    EXPECT_GT(x.width, 0.4f * 21);
    EXPECT_LT(x.width, 0.8f * 21);
    ASSERT_TRUE(x.baseline.has_value());
    EXPECT_GT(*x.baseline, 0.7f * 21);
    EXPECT_LT(*x.baseline, 0.9f * 21);
    // Widths add up and scale with the size.
    EXPECT_NEAR(fonts().measure_run(family, "xx", 21).width, 2 * x.width, 1e-4f);
    EXPECT_NEAR(fonts().measure_run(family, "x", 42).width, 2 * x.width, 1e-4f);
    // No glyph, no baseline.
    const RunMetrics empty = fonts().measure_run(family, "", 21);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_FALSE(empty.baseline.has_value());
  }
  // DejaVu Serif's "x" advances 1155 units; the face spans 1901 above and 483 below the baseline.
  EXPECT_NEAR(fonts().measure_run(kMathFamily, "x", 23.84f).width, 11.55f, 1e-3f);
  EXPECT_NEAR(*fonts().measure_run(kMathFamily, "x", 23.84f).baseline, 19.01f, 1e-3f);
  // The faces differ: italic, bold and sans are not the upright serif.
  const float serif = fonts().measure_run(kMathFamily, "Wm", 21).width;
  EXPECT_NE(fonts().measure_run(kMathBoldFamily, "Wm", 21).width, serif);
  EXPECT_NE(fonts().measure_run(kProseFamily, "Wm", 21).width, serif);
  // An unknown family measures as prose.
  EXPECT_EQ(fonts().measure_run("nothing", "Wm", 21).width, fonts().measure_run(kProseFamily, "Wm", 21).width);
}

TEST(FreeTypeFonts, CharactersMissingFromTheSerifFacesComeFromSans) {
  // "ℓ" is in DejaVu Sans only.
  const float sans = fonts().measure_run(kProseFamily, "ℓ", 21).width;
  EXPECT_GT(sans, 0.0f);
  EXPECT_EQ(fonts().measure_run(kMathFamily, "ℓ", 21).width, sans);
  EXPECT_EQ(fonts().measure_run(kMathItalicFamily, "ℓ", 21).width, sans);
}

TEST(FreeTypeFonts, MeasuresFromSeveralThreads) {
  const zu::JsonValue t = mathtest::tree(R"(["g", [["i", "x"], ["o", "="], ["f", ["n", "1"], ["i", "n"]]]])");
  const auto first = measure_formula(fonts(), t, 21);
  ASSERT_TRUE(first.ok());
  std::vector<std::thread> threads;
  std::vector<float> widths(4);
  for (std::size_t i = 0; i < widths.size(); ++i)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 50; ++k) widths[i] = measure_formula(fonts(), t, 21)->width;
    });
  for (std::thread& th : threads) th.join();
  for (float w : widths) EXPECT_EQ(w, first->width);
}

}  // namespace
}  // namespace kestov
