// Figure documents: the exact wrapper text, ids and slugs, the four-figure limit, escaping, the
// clip placeholder and the number texts of documents.
#include "figures/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zu {
namespace {

TEST(FigureDocument, FirstFigureIsTheWholeDocument) {
  std::vector<FigureRecord> figures;
  // The suffix is appended to the draft's caption as given, so it brings its own leading space.
  finish_figure(" Your inputs: h = 3.", "ar1-forecast", figures,
                FigureDraft{"Forecast", "<g/>", "The forecast."});
  ASSERT_EQ(figures.size(), 1u);
  const FigureRecord& f = figures[0];
  // The slug is the base name, "-live-" and the figure's 1-based position in the list. The SVG ids
  // use "zur-", the base name and the same number.
  EXPECT_EQ(f.slug, "ar1-forecast-live-1");
  EXPECT_EQ(f.title, "Forecast");
  EXPECT_EQ(f.caption, "The forecast. Your inputs: h = 3.");
  EXPECT_EQ(f.svg,
            "<svg class=\"zup\" viewBox=\"0 0 520 340\" role=\"img\" "
            "aria-labelledby=\"zur-ar1-forecast-1-t\" aria-describedby=\"zur-ar1-forecast-1-d\" "
            "xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" "
            "font-size=\"12\" width=\"520\" height=\"340\"><style>" +
                std::string(figure_style_sheet()) +
                "</style><title id=\"zur-ar1-forecast-1-t\">Forecast</title>"
                "<desc id=\"zur-ar1-forecast-1-d\">The forecast. Your inputs: h = 3.</desc>"
                "<g/></svg>");
}

TEST(FigureDocument, StyleSheetHasThirtyRulesAndTheThemeColours) {
  const std::string_view sheet = figure_style_sheet();
  // Thirty rules are counted by their closing braces. The sheet has no spaces or newlines at all,
  // so it embeds compactly.
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '}'), 30);
  EXPECT_TRUE(sheet.starts_with(".zup-g{stroke:#8a879455;stroke-width:1}.zup-f{"));
  EXPECT_TRUE(sheet.ends_with(
      ".zup-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}"));
  for (std::string_view colour : {"#85828f", "#7f7c8a", "#8a8794"})
    EXPECT_NE(sheet.find(colour), std::string_view::npos) << colour;
  EXPECT_EQ(sheet.find_first_of(" \n"), std::string_view::npos);
}

TEST(FigureDocument, TitleAndCaptionAreEscapedInTheDocumentOnly) {
  std::vector<FigureRecord> figures;
  finish_figure("", "k", figures, FigureDraft{"a<b & c", "", "It's \"x\" > 1"});
  ASSERT_EQ(figures.size(), 1u);
  // The record keeps the raw title and caption; only the SVG text is escaped.
  EXPECT_EQ(figures[0].title, "a<b & c");
  EXPECT_EQ(figures[0].caption, "It's \"x\" > 1");
  EXPECT_NE(figures[0].svg.find("<title id=\"zur-k-1-t\">a&lt;b &amp; c</title>"),
            std::string::npos);
  EXPECT_NE(figures[0].svg.find("<desc id=\"zur-k-1-d\">It's &quot;x&quot; &gt; 1</desc>"),
            std::string::npos);
}

TEST(FigureDocument, ClipPlaceholderGetsEachFiguresOwnId) {
  std::vector<FigureRecord> figures;
  finish_figure("", "ar1-forecast", figures, FigureDraft{"one", "", ""});
  finish_figure("", "ar1-forecast", figures,
                FigureDraft{"two", "<clipPath id=\"CLIPID\"/><g clip-path=\"url(#CLIPID)\"/>", ""});
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[1].slug, "ar1-forecast-live-2");
  // Every CLIPID in the body, here two, becomes the figure's own id, so clip paths of figures on
  // one page do not clash.
  EXPECT_TRUE(figures[1].svg.ends_with(
      "<clipPath id=\"zur-ar1-forecast-2-k\"/><g clip-path=\"url(#zur-ar1-forecast-2-k)\"/></svg>"));
}

TEST(FigureDocument, AtMostFourFiguresAndAbsentDraftsLeaveNoTrace) {
  std::vector<FigureRecord> figures;
  // An absent draft adds nothing and does not use up a number.
  finish_figure("", "k", figures, std::nullopt);
  EXPECT_TRUE(figures.empty());
  // The fifth figure is dropped, so the last slug is k-live-4.
  for (int i = 0; i < 5; ++i) finish_figure("", "k", figures, FigureDraft{"t", "", ""});
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures.back().slug, "k-live-4");
}

TEST(FigureDocument, EscapingEscapesAmpersandsFirst) {
  // '&' is escaped first, so an existing "&lt;" becomes "&amp;lt;". The apostrophe and é are left
  // as they are.
  EXPECT_EQ(xml_escape("&lt; <a href=\"x\">'é'</a>"),
            "&amp;lt; &lt;a href=&quot;x&quot;&gt;'é'&lt;/a&gt;");
}

TEST(FigureDocument, NumberTexts) {
  struct Case {
    double x;
    const char* one_decimal;
    const char* plain;
  };
  // fixed1 rounds the stored double to one decimal. 0.25 and 278.25 are exact ties and go to the
  // even digit (0.2, 278.2), while 0.35 is stored just below 0.35 and gives 0.3. plain_number
  // never uses exponent notation: 1e20 and 1e-7 are written out in full.
  const Case cases[] = {
      {96, "96.0", "96"},        {0.25, "0.2", "0.25"},   {0.35, "0.3", "0.35"},
      {161, "161.0", "161"},     {-2.04, "-2.0", "-2.04"}, {1e20, "100000000000000000000.0",
                                                             "100000000000000000000"},
      {1e-7, "0.0", "0.0000001"}, {278.25, "278.2", "278.25"}, {278.75, "278.8", "278.75"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed1(c.x), c.one_decimal) << c.x;
    EXPECT_EQ(plain_number(c.x), c.plain) << c.x;
  }
  // Underscores become hyphens.
  EXPECT_EQ(figure_base_name("ar1_forecast_x"), "ar1-forecast-x");
}

}  // namespace
}  // namespace zu
