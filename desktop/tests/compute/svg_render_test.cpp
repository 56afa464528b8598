// Drawing figure SVG documents into images: worked examples, the elements and styles the figure
// builder writes, the dark theme, image sizes, hostile documents and the font database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "compute/figures.h"
#include "compute/run_capability.h"
#include "compute/svg_fonts.h"
#include "compute/svg_render.h"
#include "data/builtin_models.h"
#include "data/input_form.h"
#include "figures/document.h"
#include "figures/series_plot.h"

namespace {

using kestov::FigureImage;
using kestov::render_svg_to_image;

// Channels are held as int so the differences taken in near() can go below zero.
struct Pixel {
  int r, g, b, a;
};

// The buffer is row-major with four bytes per pixel in R, G, B, A order, so with width 100 the
// pixel (3, 2) starts at (2 * 100 + 3) * 4 = 812; y is widened to size_t before the multiply so
// large images do not wrap 32-bit arithmetic.
Pixel pixel(const FigureImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return Pixel{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Colour channels may differ by rounding through premultiplied alpha.
::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance = 2) {
  // All four channels must lie within the tolerance; one channel off by more fails the whole
  // pixel.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  // The failure message carries both colours so a mismatch can be read without a debugger.
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ","
                                       << got.a << "), want (" << want.r << "," << want.g << ","
                                       << want.b << "," << want.a << ")";
}

// Whether some pixel of the box has this colour, opaque.
bool box_has_colour(const FigureImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                    std::uint32_t y1, const Pixel& colour) {
  // Scans the half-open box [x0, x1) by [y0, y1) row by row with tolerance 1 and stops at the
  // first match; a box with x0 >= x1 or y0 >= y1 scans nothing and gives false.
  for (std::uint32_t y = y0; y < y1; ++y)
    for (std::uint32_t x = x0; x < x1; ++x)
      if (near(pixel(image, x, y), colour, 1)) return true;
  return false;
}

// Transparent black is what an untouched pixel holds, so it stands for nothing drawn.
constexpr Pixel kClear{0, 0, 0, 0};
constexpr Pixel kRed{255, 0, 0, 255};

// A document of this size (100 x 100 unless given) with this body.
std::string doc(const std::string& body, const char* side = "100") {
  // Width and height both take the side, so every document built here is square.
  return std::string(R"~(<svg xmlns="http://www.w3.org/2000/svg" width=")~") + side + "\" height=\"" +
         side + "\">" + body + "</svg>";
}

// A missing image is recorded as a failure through EXPECT_TRUE, and the test then carries on with
// a 1 x 1 clear image instead of the empty optional.
FigureImage draw(const std::string& svg, float scale = 1.0f, bool dark = false) {
  std::optional<FigureImage> image = render_svg_to_image(svg, dark, scale);
  EXPECT_TRUE(image.has_value());
  return image.value_or(FigureImage{{0, 0, 0, 0}, 1, 1});
}

// Dereferences the lookup directly; the BuiltinModels tests check that time_series is present.
const kestov::BuiltinModel& time_series() {
  return *kestov::find_builtin_model("time_series")->model;
}

// The ar1_forecast worked example draws two sweeps, over mu and over x_n. The first has its
// frame at x 96..504, y 44..278 with a 1-unit #8a8794 stroke and its #e0306f curve passing
// through (191.2, 216.7), where mu = 30.
TEST(FigureRendering, WorkedExampleSweepInBothThemes) {
  // The form comes from the capability's stored worked example, and the run must be solved before
  // figures can be built from its request text.
  const std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  const kestov::ComputeResult result = kestov::run_capability(time_series(), *form);
  ASSERT_TRUE(result.view.solved);

  // Both themes are built at scale 2, so a document unit is two pixels: the frame's left edge at x
  // 96 lands on pixel column 192, and the curve point (191.2, 216.7) lands near (382, 433).
  const std::vector<kestov::FigureView> light =
      kestov::build_figures(time_series().pack, result.request_text, false, 2.0f);
  const std::vector<kestov::FigureView> dark =
      kestov::build_figures(time_series().pack, result.request_text, true, 2.0f);
  // One figure for each of the two sweeps, in the order mu then x_n.
  ASSERT_EQ(light.size(), 2u);
  ASSERT_EQ(dark.size(), 2u);
  EXPECT_EQ(light[0].title, "The forecast at h steps ahead as the long-run mean mu varies");
  EXPECT_EQ(light[1].title,
            "The forecast at h steps ahead as the last observed value x_n (latest observation) varies");
  for (std::size_t i = 0; i < light.size(); ++i) {
    EXPECT_EQ(light[i].slug, dark[i].slug);
    EXPECT_EQ(light[i].title, dark[i].title);
    EXPECT_EQ(light[i].caption, dark[i].caption);
    EXPECT_EQ(light[i].svg, dark[i].svg);  // the theme changes the image only
  }
  ASSERT_TRUE(light[0].image && dark[0].image);

  const FigureImage& l = *light[0].image;
  const FigureImage& d = *dark[0].image;
  // 520 x 340 units at scale 2 give 1040 x 680 pixels.
  EXPECT_EQ(l.width, 1040u);
  EXPECT_EQ(l.height, 680u);
  // Four bytes for each of the 1040 x 680 pixels.
  EXPECT_EQ(l.pixels.size(), 1040u * 680u * 4u);
  EXPECT_TRUE(near(pixel(l, 192, 400), {0x8a, 0x87, 0x94, 255}));  // left side of the frame
  // The dark theme turns the frame grey #8a8794 into #a19eac, the same swap recolour_for_dark
  // makes in the guard tests.
  EXPECT_TRUE(near(pixel(d, 192, 400), {0xa1, 0x9e, 0xac, 255}));
  EXPECT_TRUE(near(pixel(l, 382, 433), {0xe0, 0x30, 0x6f, 255}));  // the curve: not a grey
  EXPECT_TRUE(near(pixel(d, 382, 433), {0xe0, 0x30, 0x6f, 255}));
  EXPECT_TRUE(near(pixel(l, 1030, 10), kClear));  // nothing drawn in the corner
  // The headline "forecast = 52.74" in #18a874, baseline at y 20 from x 96.
  EXPECT_TRUE(box_has_colour(l, 192, 14, 500, 42, {0x18, 0xa8, 0x74, 255}));
  // The tick labels left of the frame in #85828f, lighter in the dark theme.
  EXPECT_TRUE(box_has_colour(l, 120, 500, 190, 545, {0x85, 0x82, 0x8f, 255}));
  // The dark image must show the lighter grey and, on the next line, none of the light grey in the
  // same box.
  EXPECT_TRUE(box_has_colour(d, 120, 500, 190, 545, {0xb4, 0xb1, 0xbf, 255}));
  EXPECT_FALSE(box_has_colour(d, 120, 500, 190, 545, {0x85, 0x82, 0x8f, 255}));
}

// A line plot as the figure builder writes it: shaded bands, clipped curves, dots, a marker.
TEST(FigureRendering, BuilderLinePlot) {
  // Twenty-one points on the line y = x from 0 to 20, so the curve crosses the plot box
  // diagonally.
  std::vector<zu::PlotSeries> series(1);
  for (int i = 0; i <= 20; ++i) series[0].points.emplace_back(std::pair{double(i), double(i)});
  // The pair (10, 10) with "here" gives the marker checked below.
  const std::string body =
      zu::series_plot(series, {}, 0, 20, "time", "value", std::pair{10.0, 10.0}, "here", "", false, false);
  std::vector<zu::FigureRecord> figures;
  // finish_figure wraps the body as a full document and appends one record to figures.
  zu::finish_figure("", "line-plot", figures, zu::FigureDraft{"T", body, "C"});
  ASSERT_EQ(figures.size(), 1u);
  const FigureImage image = draw(figures[0].svg);
  // Scale 1, so pixel coordinates equal document units.
  ASSERT_EQ(image.width, 520u);
  // The curve (#e0306f, 2.6 wide) runs from the bottom left to the top right of the plot box;
  // look for it on a few columns.
  for (std::uint32_t x : {150u, 250u, 450u})
    EXPECT_TRUE(box_has_colour(image, x, 44, x + 1, 278, {0xe0, 0x30, 0x6f, 255})) << x;
  // The marker: a #18a874 disc around (10, 10), the middle of the plot box.
  EXPECT_TRUE(box_has_colour(image, 296, 157, 304, 165, {0x18, 0xa8, 0x74, 255}));
}

// Each case draws a 100 x 100 document at scale 1 and checks a single pixel against the expected
// colour.
TEST(FigureRendering, ElementsAndStyles) {
  struct Case {
    const char* what;
    std::string body;
    std::uint32_t x, y;
    Pixel want;
  };
  // For rotate, rotate(90) sends (x, y) to (-y, x), so the 20 x 5 rect covers x 45..50 and y
  // 50..70 after the translation, and (48, 60) falls inside it; for straight alpha, the image
  // holds the colour unpremultiplied, so red stays 255 beside alpha 128.
  const Case cases[] = {
      {"clip path cuts", R"~(<clipPath id="k"><rect x="10" y="10" width="20" height="20"/></clipPath>)~"
                         R"~(<g clip-path="url(#k)"><rect width="100" height="100" fill="#ff0000"/></g>)~",
       50, 50, kClear},
      {"clip path keeps", R"~(<clipPath id="k"><rect x="10" y="10" width="20" height="20"/></clipPath>)~"
                          R"~(<g clip-path="url(#k)"><rect width="100" height="100" fill="#ff0000"/></g>)~",
       15, 15, kRed},
      {"unknown clip is none", R"~(<g clip-path="url(#nothing)"><rect width="100" height="100" fill="#f00"/></g>)~",
       50, 50, kRed},
      {"stroked path", R"~(<path d="M0 50 L100 50" fill="none" stroke="#0000ff" stroke-width="4"/>)~",
       50, 49, {0, 0, 255, 255}},
      {"relative path closed", R"~(<path d="m10 10 h20 v20 h-20 z" fill="#f00"/>)~", 20, 20, kRed},
      {"circle", R"~(<circle cx="50" cy="50" r="10" fill="#00ff00"/>)~", 50, 50, {0, 255, 0, 255}},
      {"outside the circle", R"~(<circle cx="50" cy="50" r="10" fill="#00ff00"/>)~", 65, 50, kClear},
      {"line", R"~(<line x1="0" y1="30" x2="100" y2="30" stroke="#f00" stroke-width="2"/>)~", 50, 30, kRed},
      {"fill is black by default", R"~(<rect width="10" height="10"/>)~", 5, 5, {0, 0, 0, 255}},
      {"translate", R"~(<g transform="translate(50,0)"><rect width="10" height="10" fill="#f00"/></g>)~",
       55, 5, kRed},
      {"rotate", R"~(<rect transform="translate(50,50) rotate(90)" width="20" height="5" fill="#f00"/>)~",
       48, 60, kRed},
      {"straight alpha", R"~(<rect width="10" height="10" fill="#ff000080"/>)~", 5, 5, {255, 0, 0, 128}},
      {"class beats attribute", R"~(<style>.a{fill:#f00}</style><rect class="a" fill="#00f" width="9" height="9"/>)~",
       5, 5, kRed},
      {"style beats class", R"~(<style>.a{fill:#00f}</style><rect class="a" style="fill:#f00" width="9" height="9"/>)~",
       5, 5, kRed},
      {"inherited from group", R"~(<style>.a{fill:#f00}</style><g class="a"><rect width="9" height="9"/></g>)~",
       5, 5, kRed},
      {"clip path not drawn", R"~(<clipPath id="k"><rect width="50" height="50"/></clipPath>)~", 5, 5, kClear},
      {"unknown element not drawn", R"~(<foo><rect width="50" height="50"/></foo>)~", 5, 5, kClear},
      {"singular transform not drawn", R"~(<g transform="scale(0)"><rect width="50" height="50"/></g>)~",
       0, 0, kClear},
  };
  // Every case is drawn into a fresh image.
  for (const Case& c : cases) EXPECT_TRUE(near(pixel(draw(doc(c.body)), c.x, c.y), c.want)) << c.what;
}

// At scale 2, an end-anchored M spans units 33..50 (pixels 66..100), a middle-anchored one
// 41.5..58.5 (pixels 83..117), and a start-anchored one 50..67 (pixels 100..134).
TEST(FigureRendering, TextFollowsItsAnchor) {
  // A 20-unit "M" (17 units wide) ends at x 50, is centred on it, or starts there.
  const char* anchors[] = {"end", "middle", "start"};
  for (int i = 0; i < 3; ++i) {
    const FigureImage image = draw(doc(std::string(R"~(<text x="50" y="60" font-size="20" fill="#f00" text-anchor=")~") +
                                       anchors[i] + R"~(">M</text>)~"), 2.0f);
    // Pixels 80..96 are units 40..48, covered by the end and middle placements only; pixels
    // 104..120 are units 52..60, covered by middle and start only.
    EXPECT_EQ(box_has_colour(image, 80, 90, 96, 120, kRed), i <= 1) << anchors[i];
    EXPECT_EQ(box_has_colour(image, 104, 90, 120, 120, kRed), i >= 1) << anchors[i];
  }
}

// The pixel sides come from the document's width and height times the scale, rounded up, at least
// 1 and at most 4096: 520.2 gives 521, 5000 gives 4096, and 0.001 gives 1.
TEST(FigureRendering, ImageSizes) {
  struct Case {
    const char* size;
    float scale;
    std::uint32_t width, height;
  };
  // Without usable width and height the viewBox sizes the image, so a percentage width falls back
  // to the viewBox width of 300 while the height of 50 is kept.
  const Case cases[] = {
      {R"~(width="520" height="340")~", 2.0f, 1040, 680},
      {R"~(width="520" height="340")~", 1.0f, 520, 340},
      {R"~(width="520" height="340")~", 0.001f, 1, 1},
      {R"~(width="5000" height="340")~", 1.0f, 4096, 340},
      {R"~(width="520.2" height="340px")~", 1.0f, 521, 340},
      {R"~(viewBox="0 0 300 200")~", 1.0f, 300, 200},
      {R"~(width="100%" height="50" viewBox="0 0 300 200")~", 1.0f, 300, 50},
      {R"~(width="1e30" height="1e30")~", 2.0f, 4096, 4096},  // bounded by the guard, then the side limit
      {R"~(width="520" height="340")~", -1.0f, 1, 1},
      {R"~(width="520" height="340")~", 1e30f, 4096, 4096},
  };
  for (const Case& c : cases) {
    // An empty self-closed root, so only the size attributes matter.
    const std::string svg = std::string(R"~(<svg xmlns="http://www.w3.org/2000/svg" )~") + c.size + "/>";
    const std::optional<FigureImage> image = render_svg_to_image(svg, false, c.scale);
    ASSERT_TRUE(image.has_value()) << c.size;
    EXPECT_EQ(image->width, c.width) << c.size << " x" << c.scale;
    EXPECT_EQ(image->height, c.height) << c.size << " x" << c.scale;
    EXPECT_EQ(image->pixels.size(), std::size_t{c.width} * c.height * 4);
  }
  // A NaN scale gives the smallest side, 1, rather than an error.
  EXPECT_EQ(kestov::image_side(520.0, std::numeric_limits<float>::quiet_NaN()), 1u);
}

TEST(FigureRendering, DocumentsThatGiveNoImage) {
  // Each of these must give no image at all, not an empty or 1 x 1 one.
  const char* cases[] = {
      "",
      "<svg width=\"10\" height=\"10\">",             // not closed
      "<svg width=\"10\" height=\"10\"></g></svg>",  // badly nested
      "just text",
      "<html width=\"10\" height=\"10\"/>",            // not an svg root
      "<svg/>",                                        // no size at all
      "<svg width=\"-5\" height=\"10\"/>",             // a negative size
      "<svg width=\"0\" height=\"10\" viewBox=\"0 0 10 10\"/>",
  };
  for (const char* svg : cases) EXPECT_FALSE(render_svg_to_image(svg, false, 1.0f).has_value()) << svg;
}

// Hostile content is drawn within bounds and does not stop the rest of the figure: every
// document ends with a red square at the origin.
TEST(FigureRendering, HostileDocumentsStayBounded) {
  std::string deep;
  // A hundred thousand nested groups, with the closing tags added after the rect.
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  deep += R"~(<rect width="5" height="5"/>)~";
  for (int i = 0; i < 100000; ++i) deep += "</g>";
  // Each body attacks one area: nesting depth, huge or non-finite font sizes, coordinates, radii
  // and transforms, NaN and infinity written as numbers, a NUL character reference, bytes that are
  // not UTF-8, a very long text run, style rules the sheet does not read, and a nested clip path
  // with the same id under a url with no closing bracket.
  const std::string cases[] = {
      deep,
      R"~(<text x="10" y="90" font-size="99999">Huge</text><text y="90" style="font-size:1e300">Huge</text>)~",
      R"~(<text x="10" y="90" font-size="5000" stroke="#000">Huge</text>)~",
      R"~(<path d="M -1e300 -1e300 L 1e300 1e300 L 5 99999 Z" stroke="#000" stroke-width="1e300"/>)~",
      R"~(<circle cx="1e5" cy="-1e5" r="1e308"/><rect x="-1e9" width="1e12" height="1e12"/>)~",
      R"~(<g transform="scale(1e5)"><g transform="scale(1e5)"><rect width="5" height="5"/></g></g>)~",
      R"~(<g transform="matrix(1 1 1 1 0 0)"><rect width="5" height="5"/></g>)~",
      R"~(<rect transform="rotate(1e300)" width="5" height="5"/><rect transform="translate(1e308)" width="5"/>)~",
      R"~(<rect x="NaN" y="nan" width="inf" height="-inf"/><circle cx="nan" r="NaN"/><line x1="1e999"/>)~",
      R"~(<path d="M NaN 0 L 5 5"/><path d="M 0 0 L 1e999 5"/><text x="nan" y="1e999">a&#0;b</text>)~",
      "<text x=\"5\" y=\"20\">\xff\xfe not UTF-8 \xc3</text>",
      R"~(<text x="5" y="20">)~" + std::string(100000, 'W') + "</text>",
      R"~(<style>@media x { .a { fill: #000 } } .b{fill:url(#x)} /* .c{ */</style><rect class="a b"/>)~",
      R"~(<clipPath id="k"><clipPath id="k"/></clipPath><g clip-path="url(#k"><rect width="5"/></g>)~",
  };
  // The 4 x 4 red square is appended last, so pixel (1, 1) shows whether drawing went on past the
  // hostile content.
  for (const std::string& body : cases) {
    const std::string square = R"~(<rect width="4" height="4" fill="#f00"/>)~";
    // A 1 x 1 document drawn 1000 times larger takes the coordinates far beyond the pixels.
    for (const auto& [svg, scale] : {std::pair{doc(body + square), 1.0f}, std::pair{doc(body + square), 2.0f},
                                     std::pair{doc(body + square, "1"), 1000.0f}}) {
      const std::optional<FigureImage> image = render_svg_to_image(svg, false, scale);
      ASSERT_TRUE(image.has_value()) << body.substr(0, 80);
      EXPECT_LE(image->width, kestov::kMaxImageSide);
      EXPECT_LE(image->height, kestov::kMaxImageSide);
      // Pixel (1, 1) lies inside the square at every scale tried: pixels 0..4 at scale 1 and 0..8
      // at scale 2.
      EXPECT_TRUE(near(pixel(*image, 1, 1), kRed)) << body.substr(0, 80) << " x" << scale;
    }
  }
}

TEST(FigureRendering, FarPathCoordinatesAreClippedNotLost) {
  // The far end at x 1e9 is bounded by the guard, so the line is shortened rather than dropped.
  const FigureImage image =
      draw(doc(R"~(<path d="M 0 50 L 1e9 50" fill="none" stroke="#f00" stroke-width="4"/>)~"));
  // Column 90 lies well inside the 100-pixel image, where the clipped line must still be drawn.
  EXPECT_TRUE(near(pixel(image, 90, 50), kRed));
}

// Four threads draw the same dark document at scale 2, and their pixels must equal a drawing made
// alone.
TEST(FigureRendering, SameImageOnSeveralThreads) {
  std::vector<zu::PlotSeries> series(1);
  for (int i = 0; i <= 30; ++i) series[0].points.emplace_back(std::pair{double(i), double(i % 7)});
  std::vector<zu::FigureRecord> figures;
  zu::finish_figure("", "p", figures,
                    zu::FigureDraft{"T", zu::series_plot(series, {}, 0, 30, "x", "y", std::nullopt, "",
                                                         "headline", false, false), "C"});
  const std::string& svg = figures.at(0).svg;
  // The vector is sized before any thread starts and never grows, so each lambda's reference to
  // its own element stays valid until the joins.
  std::vector<std::optional<FigureImage>> images(4);
  std::vector<std::thread> threads;
  for (auto& image : images) threads.emplace_back([&] { image = render_svg_to_image(svg, true, 2.0f); });
  for (std::thread& t : threads) t.join();
  const std::optional<FigureImage> alone = render_svg_to_image(svg, true, 2.0f);
  ASSERT_TRUE(alone.has_value());
  for (const auto& image : images) {
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->pixels == alone->pixels);
  }
}

// Three faces in this order; the database is one object, returned again on every call.
TEST(FigureFonts, ThreeEmbeddedFaces) {
  const kestov::SvgFontDb& db = kestov::svg_font_db();
  ASSERT_EQ(db.faces().size(), 3u);
  EXPECT_EQ(db.faces()[0].family, "DejaVu Sans");
  EXPECT_EQ(db.faces()[0].style, "Book");
  EXPECT_EQ(db.faces()[1].family, "DejaVu Sans");
  EXPECT_EQ(db.faces()[1].style, "Bold");
  EXPECT_EQ(db.faces()[2].family, "DejaVu Sans Mono");
  EXPECT_EQ(db.faces()[2].style, "Book");
  EXPECT_EQ(&db, &kestov::svg_font_db());
}

// match returns a face index; sans weights up to 500 give Book and 600 or more give Bold, mono has
// no bold face, quoted family names match without regard to case, and unknown families or an empty
// list fall back to sans.
TEST(FigureFonts, FamilyListsAndWeights) {
  struct Case {
    const char* families;
    int weight;
    std::size_t face;  // 0 sans, 1 sans bold, 2 mono
  };
  const Case cases[] = {
      {"system-ui, sans-serif", 400, 0},
      {"system-ui, sans-serif", 600, 1},
      {"ui-monospace,Menlo,Consolas,monospace", 400, 2},
      {"ui-monospace,Menlo,Consolas,monospace", 600, 2},  // no bold mono face
      {"serif", 700, 1},
      {"", 400, 0},
      {"Comic Sans", 500, 0},
      {"'DejaVu Sans Mono', sans-serif", 400, 2},
      {"\"dejavu sans\"", 300, 0},
      {"monospace, serif", 400, 2},
  };
  const kestov::SvgFontDb& db = kestov::svg_font_db();
  for (const Case& c : cases) EXPECT_EQ(db.match(c.families, c.weight), c.face) << c.families << " " << c.weight;
}

}  // namespace
