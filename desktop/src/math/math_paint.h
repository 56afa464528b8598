// Painting a laid-out box through a painter that the window supplies.
#pragma once

#include <span>
#include <vector>

#include "math/math_box.h"

namespace kestov {

// What painting needs of the window: text runs, filled rectangles, open polylines and circles,
// all under the painter's own clip rectangle. Coordinates are absolute, in points.
class MathPainter {
 public:
  virtual ~MathPainter() = default;
  // The run with the top-left corner of its layout at `top_left`, in the run's own colour.
  virtual void text(const TextRun& run, MathPoint top_left) = 0;
  virtual void fill_rect(MathPoint p0, MathPoint p1, Rgba colour) = 0;
  virtual void polyline(std::span<const MathPoint> points, float stroke, Rgba colour) = 0;
  virtual void fill_circle(MathPoint centre, float radius, Rgba colour) = 0;
  virtual void stroke_circle(MathPoint centre, float radius, float stroke, Rgba colour) = 0;
};

// Paints every item in order, moved by the origin (the left end of the box's baseline). Shapes
// take `colour`; text keeps the colour it was laid out in. Empty runs and polylines without a
// positive stroke paint nothing.
void paint_math_box(MathPainter& painter, const std::vector<MathItem>& items, Rgba colour, float origin_x,
                    float origin_y);

}  // namespace kestov
