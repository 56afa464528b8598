// Small drawing helpers of the window's pages on top of the toolkit: styled and flowing text
// with links, cards and inset boxes, vertical space, spinners and column grids. They act on the
// toolkit's current context and window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fonts.h"
#include "app/state.h"

namespace kestov {

// How a piece of text looks. No colour: the toolkit's text colour.
struct TextStyle {
  FontFamily family = FontFamily::Proportional;
  float size = kBodySize;
  std::optional<Colour> colour;
  bool italic = false;
  bool underline = false;
};

inline TextStyle body() { return {}; }
inline TextStyle small(std::optional<Colour> c = std::nullopt) { return {FontFamily::Proportional, kSmallSize, c}; }
inline TextStyle bold(float size = kBodySize, std::optional<Colour> c = std::nullopt) {
  return {FontFamily::Bold, size, c};
}

// Where a piece sits in its line when the line is taller than the piece.
enum class VAlign : std::uint8_t { Baseline, Top, Bottom, Centre };

// A piece of flowing text: either words that wrap (`words`) or one unbreakable item; a link is
// an unbreakable item that can be clicked.
struct Piece {
  std::string text;
  TextStyle style;
  bool words = true;
  bool link = false;
  VAlign align = VAlign::Baseline;
  float gap_before = 0.0f;  // space before the piece when it is not the first of its line
};

// Lays the pieces out from the cursor in lines at most `width` wide, draws them and reserves
// their rectangle as one item (so that hover tests after the call see the whole text). Returns
// the index of a link clicked in this frame, or -1.
int flow(const std::vector<Piece>& pieces, float width);

// The width text may take from the cursor: up to the current wrap position (set by a column of a
// ColumnRow), else to the right edge of the available region.
float wrap_width();

// One label of wrapping words, as wide as wrap_width().
void label(std::string_view text, const TextStyle& style = {});

// A label that does not wrap (for rows whose width is known).
void label_line(std::string_view text, const TextStyle& style = {});

// A clickable text that wraps like a label (underlined while hovered); true when clicked.
bool link(std::string_view text, const TextStyle& style);

// The label of a section: "bold" at 11.5 points.
void section_label(Colour colour, std::string_view text);

// Extra vertical space before the next item (in addition to the usual item spacing).
void space(float points);
// Space that also counts as content, for the end of a page or card.
void end_space(float points);

// A framed box of the page: children windows that keep their height from the last frame.
struct BoxStyle {
  Colour fill;
  std::optional<Colour> stroke;  // 1 point wide
  float rounding = 10.0f;
  float pad_x = 16.0f, pad_y = 16.0f;
};
BoxStyle card_style(const Palette& p);
BoxStyle inset_style(const Palette& p);

// Starts a box `width` wide (the available width when 0) whose content follows; end_box closes
// it. `id` is unique among the current window's boxes.
void begin_box(std::string_view id, const BoxStyle& style, float width = 0.0f);
void end_box();

// A turning spinner of the given side.
void spinner(float side, Colour colour);

// The number of columns for `available` points at `per_column` each: between 1 and 3.
int column_count(float available, float per_column);

// A row of `n` equal columns `available` wide: call column(k) before drawing column k, then
// finish() to continue below the tallest column.
class ColumnRow {
 public:
  ColumnRow(int n, float available);
  float column_width() const { return width_; }
  void column(int k);
  void finish();

 private:
  int n_;
  float width_;
  float spacing_;
  float x0_, y0_;
  float bottom_;
  bool open_ = false;
};

// One line of a card grid: cards `start` .. `start + n - 1` (those below `count`) in a ColumnRow
// of n columns `available` wide, each card in the card style with its content drawn by
// `content(index)`.
void card_columns(int n, float available, std::size_t start, std::size_t count, const Palette& palette,
                  const std::function<void(std::size_t index)>& content);

// Whether any Enter key was pressed in this frame.
bool enter_pressed();

// Colour conversion to the toolkit's packed form.
std::uint32_t packed(Colour c);

// Whether the frame's drawing changed the height of a box; the shell then draws the frame again
// before showing it. Reset by take_relayout.
bool take_relayout();
// Whether the frame drew a spinner. Reset by take_animate.
bool take_animate();

}  // namespace kestov
