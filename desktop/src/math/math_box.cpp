// Boxes: spaces, merging a child into its parent, and the script style.
#include "math/math_box.h"

#include <cmath>

namespace kestov {

// Both bounds go through std::fmax and std::fmin, which return the other operand when one of them
// is NaN.
float fmax2(float a, float b) { return std::fmax(a, b); }
float fmin2(float a, float b) { return std::fmin(a, b); }

// A space has no items and zero ascent and depth, so it only moves the pen of a row.
MathBox space_box(float width) {
  MathBox b;
  b.width = width;
  return b;
}

namespace {

void shift(MathPoint& p, float dx, float dy) {
  p.x += dx;
  p.y += dy;
}

struct Shifter {
  float dx, dy;
  void operator()(MathText& t) const { shift(t.top_left, dx, dy); }
  void operator()(MathRect& r) const {
    shift(r.p0, dx, dy);
    shift(r.p1, dx, dy);
  }
  void operator()(MathPolyline& l) const {
    for (MathPoint& p : l.points) shift(p, dx, dy);
  }
  void operator()(MathDot& d) const { shift(d.centre, dx, dy); }
  void operator()(MathRing& r) const { shift(r.centre, dx, dy); }
};

}  // namespace

void place_box(MathBox& parent, const MathBox& child, float dx, float dy) {
  // The child's top now lies `child.ascent - dy` above the baseline: a child of ascent 10 placed
  // at dy = -4 reaches 14, and its depth grows by dy.
  parent.ascent = fmax2(parent.ascent, child.ascent - dy);
  parent.depth = fmax2(parent.depth, child.depth + dy);
  // The count is taken before the insert so that only the child's copied items get shifted and the
  // parent's own items stay put.
  const std::size_t first = parent.items.size();
  parent.items.insert(parent.items.end(), child.items.begin(), child.items.end());
  for (std::size_t i = first; i < parent.items.size(); ++i) std::visit(Shifter{dx, dy}, parent.items[i]);
}

// Each level takes 71 % of the current size, floored at half the base: from 21 it goes 14.91,
// 10.59, then stays at 10.5.
MathStyle MathStyle::script() const {
  return MathStyle{fmax2(0.71f * size, 0.5f * base_size), base_size, false};
}

}  // namespace kestov
