// A laid-out formula: drawing instructions in points around a baseline, and the style a
// construct is laid out in.
//
// Coordinates: x grows to the right, y downward, the origin is the left end of the baseline.
// A box nominally spans x from 0 to its width and y from -ascent to depth; its items may lie
// outside that span (nothing is clipped).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestov {

// A colour, 8 bits per channel.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct MathPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const MathPoint&, const MathPoint&) = default;
};

// One run of text as the fonts laid it out: shared by the boxes that hold it, never changed.
struct TextRun {
  std::string text;    // UTF-8
  std::string family;  // "prose", "math", "math-it", "math-bf"
  float size = 0;      // points
  Rgba colour;
  float width = 0;     // as the fonts measured it
};

// The drawing instructions of a box, in the order they are painted.
struct MathText {
  std::shared_ptr<const TextRun> run;
  MathPoint top_left;
};
struct MathRect {  // filled, square corners
  MathPoint p0, p1;
};
struct MathPolyline {  // open, unfilled
  std::vector<MathPoint> points;
  float stroke = 0;
};
struct MathDot {  // a filled circle
  MathPoint centre;
  float radius = 0;
};
struct MathRing {  // a circle outline
  MathPoint centre;
  float radius = 0;
  float stroke = 0;
};
using MathItem = std::variant<MathText, MathRect, MathPolyline, MathDot, MathRing>;

struct MathBox {
  std::vector<MathItem> items;
  float width = 0;
  float ascent = 0;  // above the baseline
  float depth = 0;   // below the baseline
  bool single_letter = false;  // the box of an identifier of exactly one character
};

// Appends one item. Built in place: assigning a whole temporary variant trips false
// uninitialised-use warnings.
template <typename T>
void add_item(MathBox& box, T item) {
  box.items.emplace_back(std::in_place_type<T>, std::move(item));
}

// An empty box of the given width (a space).
MathBox space_box(float width);

// Merges `child` into `parent` at offset (dx, dy): the parent's ascent and depth grow to cover
// the moved child, every item of the child is moved and appended in order. The parent's width
// is left alone: every construct sets its own width.
void place_box(MathBox& parent, const MathBox& child, float dx, float dy);

// The style a node is laid out in.
struct MathStyle {
  float size = 0;       // points, of the current node
  float base_size = 0;  // of the whole formula; script sizes never fall below half of it
  bool display = false; // a formula set on its own line at full size

  // The style of sub- and superscripts, limits and fraction parts outside display.
  MathStyle script() const;
};

// max and min that return the other operand when one of them is not a number, so that a NaN
// measure never wins over a real one.
float fmax2(float a, float b);
float fmin2(float a, float b);

}  // namespace kestov
