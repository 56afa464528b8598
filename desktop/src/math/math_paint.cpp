// Painting a box's items in order.
#include "math/math_paint.h"

namespace kestov {

// Items paint in vector order, so later items cover earlier ones. Each point is shifted by the
// origin, and `moved` is reused between polylines. Variant kinds not tested below paint nothing.
void paint_math_box(MathPainter& painter, const std::vector<MathItem>& items, Rgba colour, float origin_x,
                    float origin_y) {
  auto at = [&](MathPoint p) { return MathPoint{origin_x + p.x, origin_y + p.y}; };
  std::vector<MathPoint> moved;
  for (const MathItem& item : items) {
    if (const auto* t = std::get_if<MathText>(&item)) {
      if (t->run && !t->run->text.empty()) painter.text(*t->run, at(t->top_left));
    } else if (const auto* r = std::get_if<MathRect>(&item)) {
      painter.fill_rect(at(r->p0), at(r->p1), colour);
    } else if (const auto* l = std::get_if<MathPolyline>(&item)) {
      // Written as a negated comparison so that a NaN stroke is skipped as well.
      if (!(l->stroke > 0)) continue;
      moved.clear();
      for (MathPoint p : l->points) moved.push_back(at(p));
      painter.polyline(moved, l->stroke, colour);
    } else if (const auto* d = std::get_if<MathDot>(&item)) {
      painter.fill_circle(at(d->centre), d->radius, colour);
    } else if (const auto* g = std::get_if<MathRing>(&item)) {
      painter.stroke_circle(at(g->centre), g->radius, g->stroke, colour);
    }
  }
}

}  // namespace kestov
