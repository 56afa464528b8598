// Figure documents: the draft a figure builder hands over, the finished record, the shared style
// sheet and palettes, the SVG wrapper with its element ids, and the escaping and number texts
// every document is written with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu {

// One finished figure.
struct FigureRecord {
  std::string slug;     // "<base>-live-<n>"
  std::string title;    // for people, unescaped
  std::string svg;      // the whole document
  std::string caption;  // unescaped, caption suffix included
};

// What a builder draws: the body may hold the placeholder "CLIPID" where its clip path's id
// belongs; texts taken from data in the body are already escaped.
struct FigureDraft {
  std::string title;
  std::string body;
  std::string caption;
};

// A computation never shows more figures than this.
inline constexpr std::size_t kMaxFigures = 4;

// Document size in user units.
inline constexpr int kFigureWidth = 520;
inline constexpr int kFigureHeight = 340;

// The style sheet shared by every figure (30 rules, written without separators).
std::string_view figure_style_sheet();

// Class names of series 1 to 4.
inline constexpr std::array<const char*, 4> kCurveClasses = {"zup-c", "zup-c2", "zup-c3",
                                                             "zup-c4"};
inline constexpr std::array<const char*, 4> kDotClasses = {"zup-d", "zup-d2", "zup-d3", "zup-d4"};
inline constexpr std::array<const char*, 4> kBarClasses = {"zup-b", "zup-b2", "zup-b3", "zup-b4"};
inline constexpr std::array<const char*, 4> kBandClasses = {"zup-s", "zup-s2", "zup-s3", "zup-s4"};

// "&", "<", ">" and '"' as entities (the ampersand first, so existing entities are escaped
// again); every other character, the apostrophe included, is copied.
std::string xml_escape(std::string_view text);

// A number with exactly one decimal: the nearest such decimal to its exact binary value, ties
// to the even digit ("96.0", "0.2" for 0.25).
std::string fixed1(double x);
// The same with exactly two decimals ("0.12").
std::string fixed2(double x);
// The shortest decimal that reads back as x, never in exponent form; whole numbers without a
// point ("96", "0.5", "1000000").
std::string plain_number(double x);

// The figure base name of a capability key: every "_" replaced by "-".
std::string figure_base_name(std::string_view key);

// Wraps a draft into its document and appends the record as figure n = figures.size() + 1:
// element id "zur-<base>-<n>", clip id "<element id>-k" in place of every "CLIPID", slug
// "<base>-live-<n>", caption followed by `caption_suffix`. An absent draft, or a list that
// already holds kMaxFigures figures, leaves the list unchanged.
void finish_figure(std::string_view caption_suffix, std::string_view base_name,
                   std::vector<FigureRecord>& figures, std::optional<FigureDraft> draft);

}  // namespace zu
