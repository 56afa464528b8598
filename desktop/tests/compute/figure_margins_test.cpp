// Figures stay inside their documents as the program's own renderer draws them: every figure of
// every worked example keeps the outermost two pixels clear, the figure builder measures its
// texts as the renderer draws them, a long headline is shortened to fit, the value under a
// negative bar stays clear of the frame line, and the letter shift figure of a long text is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compute/figures.h"
#include "compute/run_capability.h"
#include "data/builtin_models.h"
#include "data/input_form.h"
#include "compute/svg_render.h"
#include "engine/pack.h"
#include "figures/axes.h"
#include "figures/document.h"
#include "figures/letter_shift.h"
#include "figures/text_width.h"
#include "figures/value_figures.h"

namespace {

using kestov::FigureImage;

constexpr std::uint32_t kMargin = 2;

const kestov::BuiltinModel& time_series() {
  return *kestov::find_builtin_model("time_series")->model;
}

bool drawn_at(const FigureImage& image, std::uint32_t x, std::uint32_t y) {
  return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 0;
}

// Whether anything is drawn in the columns x0..x1 and rows y0..y1 (inclusive).
bool drawn_in(const FigureImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
              std::uint32_t y1) {
  for (std::uint32_t y = y0; y <= y1; ++y)
    for (std::uint32_t x = x0; x <= x1; ++x)
      if (drawn_at(image, x, y)) return true;
  return false;
}

// A figure document around `body`, drawn in the light theme at `scale`.
FigureImage figure_of(const std::string& body, float scale) {
  std::vector<zu::FigureRecord> records;
  zu::finish_figure("", "margins", records, zu::FigureDraft{"T", body, "C"});
  std::optional<FigureImage> image = kestov::render_svg_to_image(records.at(0).svg, false, scale);
  EXPECT_TRUE(image);
  return image.value_or(FigureImage{{0, 0, 0, 0}, 1, 1});
}

// The first drawn pixel (any alpha) in the outer `kMargin` pixels of the image, as "side at
// (x, y)"; none when the border is clear. The background is transparent.
std::optional<std::string> first_pixel_on_border(const FigureImage& image) {
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const bool border = x < kMargin || y < kMargin || x + kMargin >= image.width ||
                          y + kMargin >= image.height;
      if (!border) continue;
      if (!drawn_at(image, x, y)) continue;
      const char* side = x < kMargin                  ? "left"
                         : x + kMargin >= image.width ? "right"
                         : y < kMargin                ? "top"
                                                      : "bottom";
      std::ostringstream where;
      where << side << " at (" << x << ", " << y << ")";
      return where.str();
    }
  }
  return std::nullopt;
}

TEST(FigureMargins, EveryWorkedExampleFigureStaysInsideItsDocument) {
  std::size_t figures = 0;
  for (const zu::Procedure& procedure : time_series().pack().procedures) {
    const std::optional<kestov::CapabilityForm> form = kestov::build_input_form(procedure.key);
    ASSERT_TRUE(form.has_value()) << procedure.key;
    const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
    ASSERT_TRUE(result.view.solved) << procedure.key << ": " << result.view.message;
    for (const kestov::FigureView& figure :
         kestov::build_figures(time_series().pack, result.request_text, false, 1.0f)) {
      ++figures;
      ASSERT_TRUE(figure.image) << figure.slug;
      EXPECT_EQ(figure.image->width, 520u);
      EXPECT_EQ(figure.image->height, 340u);
      const std::optional<std::string> hit = first_pixel_on_border(*figure.image);
      EXPECT_FALSE(hit) << figure.slug << " (" << figure.title << ") draws on the " << *hit;
    }
  }
  // Every capability has at least one figure.
  EXPECT_GE(figures, 77u);
}

// A text starting at x 10 ends its ink where the builder's width says its advance ends, less
// the last glyph's small side bearing, for every text class the builder measures.
TEST(FigureMargins, TextWidthsAreTheRenderersWidths) {
  constexpr float kScale = 4;
  const std::string sample = "Wq9 (x) = mean_i, -0.25H";
  for (const zu::TextClass& cls : {zu::kMarkerText, zu::kBarText, zu::kAxisText, zu::kLegendText}) {
    const FigureImage image = figure_of(
        "<text class=\"" + std::string(cls.name) + "\" x=\"10\" y=\"100\">" + sample + "</text>", kScale);
    std::uint32_t right = 0;
    for (std::uint32_t x = 0; x < image.width; ++x)
      if (drawn_in(image, x, 0, x, image.height - 1)) right = x + 1;
    const double ink_end = right / kScale;
    const double advance_end = 10 + zu::text_width(sample, cls);
    EXPECT_LE(ink_end, advance_end + 0.5) << cls.name;
    EXPECT_GE(ink_end, advance_end - 2.5) << cls.name;
  }
}

// A headline too long for the document ends in "..." just inside its right edge.
TEST(FigureMargins, LongHeadlineIsShortenedToTheDocument) {
  const std::string headline = "acf = -0.2137;  acf_list = [0.2722, 0.4448, -0.2137, 0.1207, 0.3]";
  std::string body;
  zu::draw_headline(body, headline);
  EXPECT_TRUE(body.ends_with(">acf = -0.2137;  acf_list = [0.2722, 0.4448,...</text>")) << body;
  const FigureImage image = figure_of(body, 1);
  EXPECT_FALSE(first_pixel_on_border(image));
  EXPECT_TRUE(drawn_in(image, 490, 5, 515, 25));  // the dots
}

// The text under the lowest negative bar sits between the bar's end (y 265.5) and the frame
// line (y 278), touching neither the line nor the rows just above it.
TEST(FigureMargins, ValueUnderANegativeBarIsClearOfTheFrame) {
  const std::vector<std::string> categories = {"a"};
  const zu::BarSeries bars{"s", {-5.0}};
  const std::string body = zu::value_bars(categories, std::span(&bars, 1), {}, "", "", "");
  ASSERT_NE(body.find(">-5</text>"), std::string::npos);
  const FigureImage image = figure_of(body, 2);
  EXPECT_TRUE(drawn_in(image, 584, 532, 616, 550));   // the text, below the bar
  EXPECT_FALSE(drawn_in(image, 584, 551, 616, 554));  // nothing between it and the line
  EXPECT_TRUE(drawn_in(image, 584, 555, 616, 556));   // the frame line
}

// Fifty letters shifted by 13: forty bars, drawn in the bar colour, inside the document.
TEST(FigureMargins, LetterShiftFigureIsDrawn) {
  zu::FigureContext ctx;
  zu::FigureInput plain;
  plain.name = "plain";
  plain.type = "text";
  ctx.inputs.push_back(plain);
  std::string from;
  std::string to;
  for (int i = 0; i < 50; ++i) {
    from += static_cast<char>('a' + i % 26);
    to += static_cast<char>('a' + (i + 13) % 26);
  }
  ctx.args.push_back(zu::EngineArg{"plain", zu::ArgValue{zu::ArgValue::Text{from}}});
  ctx.outputs.push_back(zu::OutputEntry{"cipher", "", "", zu::JsonValue::string(to)});
  ctx.headline = "cipher = " + to.substr(0, 40) + "...";
  const std::optional<zu::FigureDraft> draft = zu::letter_shift_figure(ctx);
  ASSERT_TRUE(draft);
  const FigureImage image = figure_of(draft->body, 1);
  EXPECT_FALSE(first_pixel_on_border(image));
  // The bars of height 13 on an axis to 13.78 fill the box from its bottom to above its middle.
  std::size_t bar_pixels = 0;
  for (std::uint32_t x = 96; x < 504; ++x) {
    const std::size_t at = (static_cast<std::size_t>(150) * image.width + x) * 4;
    if (image.pixels[at] > 200 && image.pixels[at + 1] < 120) ++bar_pixels;  // #e0306f99 on clear
  }
  EXPECT_GT(bar_pixels, 200u);
}

}  // namespace
