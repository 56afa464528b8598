// Painting a box: every item in order, moved to the origin, shapes in the given colour.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "math/math_paint.h"
#include "math_test_util.h"

namespace kestov {
namespace {

// Writes every call as one line.
class RecordingPainter final : public MathPainter {
 public:
  // Each override appends exactly one line, so after painting the vector lists the painter's calls
  // in the order paint_math_box made them, and a test can compare it as a whole.
  std::vector<std::string> calls;
  void text(const TextRun& run, MathPoint p) override {
    // The recorded colour is the run's own colour, because text() is given no other colour to use.
    calls.push_back("text " + run.text + " " + pt(p) + " " + rgba(run.colour));
  }
  void fill_rect(MathPoint a, MathPoint b, Rgba c) override { calls.push_back("rect " + pt(a) + " " + pt(b) + " " + rgba(c)); }
  void polyline(std::span<const MathPoint> pts, float stroke, Rgba c) override {
    std::string s = "line";
    for (MathPoint p : pts) s += " " + pt(p);
    calls.push_back(s + " w" + num(stroke) + " " + rgba(c));
  }
  void fill_circle(MathPoint m, float r, Rgba c) override { calls.push_back("dot " + pt(m) + " r" + num(r) + " " + rgba(c)); }
  void stroke_circle(MathPoint m, float r, float w, Rgba c) override {
    calls.push_back("ring " + pt(m) + " r" + num(r) + " w" + num(w) + " " + rgba(c));
  }

 private:
  // Default stream formatting drops trailing zeros: 1.5f prints as "1.5" and 101.0f as "101". The
  // expected strings rely on this.
  static std::string num(float x) {
    std::ostringstream o;
    o << x;
    return o.str();
  }
  static std::string pt(MathPoint p) { return "(" + num(p.x) + "," + num(p.y) + ")"; }
  // Only the red and alpha parts are written, which is enough to tell ink {7, …, 255} from own {9,
  // …, 128}.
  static std::string rgba(Rgba c) { return "#" + std::to_string(c.r) + "." + std::to_string(c.a); }
};

// The family and size are fixed. Only the text and the colour show up in the recorded lines.
std::shared_ptr<const TextRun> run(std::string text, Rgba colour) {
  auto r = std::make_shared<TextRun>();
  r->text = std::move(text);
  r->family = "math";
  r->size = 10;
  r->colour = colour;
  return r;
}

TEST(MathPaint, PaintsEveryItemInOrderAtTheOrigin) {
  // The offset (100, 50) is added to every point. For example, text at (1,-8) lands at (101,42),
  // the rect (0,-2)-(4,-1) lands at (100,48)-(104,49), and the dot at (3,-4) lands at (103,46).
  const Rgba ink{7, 0, 0, 255}, own{9, 0, 0, 128};
  MathBox b;
  add_item(b, MathText{run("x", own), {1, -8}});
  add_item(b, MathText{run("", own), {1, -8}});  // an empty run paints nothing
  add_item(b, MathRect{{0, -2}, {4, -1}});
  add_item(b, MathPolyline{{{0, 0}, {1, 1}, {2, 0}}, 1.5f});
  // The polylines with zero and with negative stroke are both missing from the expected calls, so
  // neither reaches the painter.
  add_item(b, MathPolyline{{{0, 0}, {1, 1}}, 0.0f});  // no stroke
  add_item(b, MathPolyline{{{0, 0}, {1, 1}}, -1.0f});
  add_item(b, MathDot{{3, -4}, 0.5f});
  add_item(b, MathRing{{3, -4}, 0.75f, 0.25f});
  add_item(b, MathText{run("y", own), {5, -8}});
  RecordingPainter p;
  paint_math_box(p, b.items, ink, 100, 50);
  EXPECT_EQ(p.calls, (std::vector<std::string>{
                         "text x (101,42) #9.128",  // text keeps its own colour
                         "rect (100,48) (104,49) #7.255",
                         "line (100,50) (101,51) (102,50) w1.5 #7.255",
                         "dot (103,46) r0.5 #7.255",
                         "ring (103,46) r0.75 w0.25 #7.255",
                         "text y (105,42) #9.128",
                     }));
}

TEST(MathPaint, LaidOutFormulaPaintsItsParts) {
  const MathBox b = mathtest::lay(R"(["f", ["a", "dot", ["i", "x"]], ["q", ["n", "2"]]])");
  RecordingPainter p;
  paint_math_box(p, b.items, Rgba{}, 0, 0);
  ASSERT_EQ(p.calls.size(), 5u);  // x, its dot, the root sign, 2, the bar
  // rfind with start position 0 can only match at the front, so each check is a prefix test on the
  // call's kind and text.
  EXPECT_EQ(p.calls[0].rfind("text x", 0), 0u);
  EXPECT_EQ(p.calls[1].rfind("dot", 0), 0u);
  EXPECT_EQ(p.calls[2].rfind("line", 0), 0u);
  EXPECT_EQ(p.calls[3].rfind("text 2", 0), 0u);
  EXPECT_EQ(p.calls[4].rfind("rect", 0), 0u);
}

}  // namespace
}  // namespace kestov
