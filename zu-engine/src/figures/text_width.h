// Widths of figure texts as the desktop's renderer draws them: the advance widths of the faces
// it draws figures with, added up (it neither kerns nor hints), so that a builder can keep a
// text inside its document whatever the text says.
#pragma once

#include <string>
#include <string_view>

namespace zu {

// The faces the style sheet's text classes come out in.
enum class FigureFace { Sans, SansBold, Mono };

// A text class of the style sheet: its name, face and font size in document units.
struct TextClass {
  std::string_view name;
  FigureFace face;
  double size;
};

// The headline and the texts at markers.
inline constexpr TextClass kMarkerText{"zup-mt", FigureFace::Mono, 15};
// Texts on bars, cells and nodes.
inline constexpr TextClass kBarText{"zup-bt", FigureFace::SansBold, 13};
// Tick labels and the category labels under bars.
inline constexpr TextClass kTickText{"zup-t", FigureFace::Mono, 14};
// Axis labels.
inline constexpr TextClass kAxisText{"zup-l", FigureFace::SansBold, 15};
// Legend texts and row labels.
inline constexpr TextClass kLegendText{"zup-lt", FigureFace::Sans, 13};

// Width in document units of `text` in the class. Characters beyond ASCII count as the face's
// widest Latin-1 or Greek letter.
double text_width(std::string_view text, const TextClass& cls);

// `text` when it is at most `width` wide; else shorten_label of it to the most characters that
// are (at least its first character and "...").
std::string fit_text(std::string_view text, const TextClass& cls, double width);

}  // namespace zu
