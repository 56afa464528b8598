// Readings of SVG colours, lengths, style sheets, transforms, path data and text content.
#include <gtest/gtest.h>

#include <string>

#include "compute/svg_style.h"

namespace {

using kestov::Rgba;

// Three- and four-digit hex forms double each digit, so A becomes aa; other digit counts and
// non-hex digits are refused, and names are trimmed and matched without regard to case.
TEST(SvgStyle, Colours) {
  const std::pair<const char*, std::optional<Rgba>> cases[] = {
      {"#e0306f", Rgba{0xe0, 0x30, 0x6f, 255}},
      {"#8a879455", Rgba{0x8a, 0x87, 0x94, 0x55}},
      {"#ABC", Rgba{0xaa, 0xbb, 0xcc, 255}},
      {"#abc8", Rgba{0xaa, 0xbb, 0xcc, 0x88}},
      {" white ", Rgba{255, 255, 255, 255}},
      {"Black", Rgba{0, 0, 0, 255}},
      {"transparent", Rgba{0, 0, 0, 0}},
      {"#12345", std::nullopt},
      {"#1234567890", std::nullopt},
      {"#ggg", std::nullopt},
      {"red-ish", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(kestov::read_colour(text), want) << text;
  // none and any url() both read as an empty paint, while currentColor is not read at all.
  EXPECT_EQ(kestov::read_paint("none"), kestov::Paint{});
  EXPECT_EQ(kestov::read_paint("url(#gradient)"), kestov::Paint{});
  EXPECT_FALSE(kestov::read_paint("currentColor").has_value());
}

TEST(SvgStyle, LengthsAndNumberLists) {
  // A px suffix and surrounding blanks are accepted; other units, percentages, overflowing values
  // and NaN give no length.
  EXPECT_EQ(kestov::read_length(" 12.5px "), 12.5);
  EXPECT_EQ(kestov::read_length("-3"), -3.0);
  for (const char* bad : {"12em", "50%", "1e999", "NaN", "", "px"})
    EXPECT_FALSE(kestov::read_length(bad).has_value()) << bad;
  EXPECT_EQ(kestov::read_number_list("0 0,520 340"), (std::vector<double>{0, 0, 520, 340}));
  // A sign starts a new number, and so does a second dot: 1-2.5.5 reads as 1, -2.5 and .5.
  EXPECT_EQ(kestov::read_number_list("1-2.5.5"), (std::vector<double>{1, -2.5, 0.5}));
  EXPECT_EQ(kestov::read_number_list(""), std::vector<double>{});
  // One unreadable token fails the whole list, whereas an empty text gives an empty list.
  EXPECT_FALSE(kestov::read_number_list("1 x 2").has_value());
}

TEST(SvgStyle, SheetRulesApplyInOrder) {
  // Only rules with plain class selectors are kept: the comma list becomes one rule per class, and
  // the svg descendant rule, the id and element rules and the @media block are all dropped.
  const kestov::StyleSheet sheet = kestov::StyleSheet::read(
      "/* figures */ .zup-c2,.zup-c3{fill:none;stroke-width:2.4;stroke-linejoin:round}"
      ".zup-c3{stroke:#7a5cf0} svg .zup-c2{stroke:#000} #id{fill:#000} rect{fill:#000}"
      "@media print{.zup-c2{stroke:#fff}} .zup-t{font-family:ui-monospace,monospace;font-size:14px;"
      "font-weight:600 !important;text-anchor:end}");
  EXPECT_EQ(sheet.rule_count(), 4u);  // .zup-c2, .zup-c3 (twice) and .zup-t

  kestov::Style style;
  // Both .zup-c3 rules apply in sheet order, so fill none and the join come from the first and the
  // stroke from the second.
  sheet.apply(style, "zup-c3");
  EXPECT_EQ(style.fill, kestov::Paint{});
  EXPECT_EQ(style.stroke, (kestov::Paint{Rgba{0x7a, 0x5c, 0xf0, 255}}));
  EXPECT_EQ(style.stroke_width, 2.4);
  EXPECT_EQ(style.line_join, kestov::LineJoin::Round);

  kestov::Style text;
  // The class attribute is split on blanks, and a class with no rule changes nothing.
  sheet.apply(text, " other  zup-t ");
  EXPECT_EQ(text.font_family, "ui-monospace,monospace");
  EXPECT_EQ(text.font_size, 14.0);
  // The !important mark does not stop 600 from being read.
  EXPECT_EQ(text.font_weight, 600);
  EXPECT_EQ(text.text_anchor, kestov::TextAnchor::End);
  EXPECT_EQ(text.fill, (kestov::Paint{Rgba{0, 0, 0, 255}}));  // untouched
}

TEST(SvgStyle, UnreadableValuesKeepTheInheritedOnes) {
  kestov::Style style;
  // bold reads as weight 700.
  kestov::apply_declarations(style, "fill:#0f0;stroke-width:3;font-size:20;font-weight:bold");
  // Every value here is unreadable, unknown or lacks a colon, so each one leaves the property as
  // it was.
  kestov::apply_declarations(style, "fill:rgb(1,2,3);stroke-width:-1;font-size:0;font-weight:bolder;"
                                    "text-anchor:left;stroke-linecap:pointy;unknown:1;nocolon");
  EXPECT_EQ(style.fill, (kestov::Paint{Rgba{0, 255, 0, 255}}));
  EXPECT_EQ(style.stroke_width, 3.0);
  EXPECT_EQ(style.font_size, 20.0);
  EXPECT_EQ(style.font_weight, 700);
  // left is not an accepted anchor, so the default Start stays.
  EXPECT_EQ(style.text_anchor, kestov::TextAnchor::Start);
  // An oversized font size is capped at kMaxStyleSize instead of being refused.
  kestov::apply_declaration(style, "font-size", "1e300");
  EXPECT_EQ(style.font_size, kestov::kMaxStyleSize);
}

TEST(SvgStyle, Transforms) {
  using kestov::Matrix;
  // Transforms compose in text order: in scale(2) translate(1 1) the translation is scaled to e =
  // 2, while in translate(1,1) scale(2,3) it stays 1; a product that overflows, a NaN, an unknown
  // function or a wrong argument count gives nothing.
  const std::pair<const char*, std::optional<Matrix>> cases[] = {
      {"translate(16,161.0)", Matrix{1, 0, 0, 1, 16, 161}},
      {"translate(5)", Matrix{1, 0, 0, 1, 5, 0}},
      {"scale(2) translate(1 1)", Matrix{2, 0, 0, 2, 2, 2}},
      {"translate(1,1) scale(2,3)", Matrix{2, 0, 0, 3, 1, 1}},
      {"matrix(1 2 3 4 5 6)", Matrix{1, 2, 3, 4, 5, 6}},
      {"", Matrix{}},
      {"skewX(30)", std::nullopt},
      {"translate(1,2,3)", std::nullopt},
      {"translate(1", std::nullopt},
      {"scale(1e200) scale(1e200)", std::nullopt},
      {"translate(NaN)", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(kestov::read_transform(text), want) << text;

  // The figures' rotation of the y-axis label: (1, 0) turns to (0, -1) around the translation.
  const std::optional<Matrix> r = kestov::read_transform("translate(16,161.0) rotate(-90)");
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(r->a, 0.0, 1e-15);
  EXPECT_EQ(r->b, -1.0);
  EXPECT_EQ(r->c, 1.0);
  EXPECT_NEAR(r->d, 0.0, 1e-15);
  EXPECT_EQ(r->e, 16.0);
  EXPECT_EQ(r->f, 161.0);
  // Rotating 180 degrees about (10, 10) equals translate(10,10) rotate(180) translate(-10,-10),
  // which sends the origin to (20, 20).
  const std::optional<Matrix> about = kestov::read_transform("rotate(180 10 10)");
  ASSERT_TRUE(about.has_value());
  EXPECT_NEAR(about->e, 20.0, 1e-12);
  EXPECT_NEAR(about->f, 20.0, 1e-12);
}

TEST(SvgStyle, PathData) {
  using Kind = kestov::PathSegment::Kind;
  // Each segment is written as its kind letter and its end point truncated to int; any kind other
  // than Move, Line or Cubic prints as Z.
  auto summary = [](const char* d) {
    std::string out;
    for (const kestov::PathSegment& s : kestov::read_path_data(d)) {
      out += s.kind == Kind::Move ? "M" : s.kind == Kind::Line ? "L" : s.kind == Kind::Cubic ? "C" : "Z";
      out += std::to_string(static_cast<int>(s.x)) + "," + std::to_string(static_cast<int>(s.y)) + " ";
    }
    return out;
  };
  // In the relative case, the pair after m draws to (30, 10), v5 reaches (30, 15), h-5 reaches
  // (25, 15), z goes back to (10, 10), and l1 1 ends at (11, 11); a relative c adds its end to the
  // current point, so 3,3 becomes 6,6.
  const std::pair<const char*, const char*> cases[] = {
      {"M96.0,120.5 L200.0,80.0 L300,90", "M96,120 L200,80 L300,90 "},
      {"M0,0 10,0 10,10", "M0,0 L10,0 L10,10 "},  // pairs after a move draw lines
      {"m10 10 20 0 v5 h-5 z l1 1", "M10,10 L30,10 L30,15 L25,15 Z10,10 L11,11 "},
      {"M0 0 C 1 1 2 2 3 3 c 1 1 2 2 3 3", "M0,0 C3,3 C6,6 "},
      {"M0-5e+1L1e1-1", "M0,-50 L10,-1 "},
      {"M0 0 L5 5 Q 1 1 2 2 L9 9", "M0,0 L5,5 "},  // stops at what it does not read
      {"M0 0 L5", "M0,0 "},
      {"L5 5", ""},                                 // a path starts with a move
      {"M NaN 0", ""},
      {"M 0 0 L 1e999 5", "M0,0 "},
      {"", ""},
  };
  for (const auto& [d, want] : cases) EXPECT_EQ(summary(d), want) << d;
}

TEST(SvgStyle, TextContent) {
  // Leading and trailing blanks go and inner runs shrink to one blank; a line break is removed
  // rather than turned into a blank.
  const std::pair<const char*, const char*> cases[] = {
      {"  forecast =  52.74 ", "forecast = 52.74"},
      {"a\n\tb", "a b"},  // the line break goes, the tab is a blank
      {"a \t b", "a b"},
      {"\n", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(kestov::collapse_text(in), want) << in;
}

}  // namespace
