// Plot box, axes, ticks and drawing primitives.
#include "figures/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "figures/document.h"
#include "figures/labels.h"
#include "runtime/kernels.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Caps the number of linear ticks. log_ticks bounds its own count through its decade stride.
constexpr std::size_t kMaxTicks = 12;
// The legend shows at most this many labelled entries, each label shortened to kLegendChars
// characters.
constexpr std::size_t kLegendShown = 4;
constexpr std::size_t kLegendChars = 22;
constexpr std::size_t kXLabelChars = 62;
constexpr std::size_t kYLabelChars = 34;
// The centre of the box across: 96 + 408 / 2 = 300.
constexpr double kXLabelCentre = 300;  // across
// The centre of the box down: 44 + 234 / 2 = 161.
constexpr double kYLabelCentre = 161;  // down, the label turned upright
// A line that changes sign and jumps further than this is a pole, not a steep stretch.
constexpr double kSignJump = 0.6 * kBoxHeight;

// 10^e for an integer e; a negative power as 1 over the positive one.
double power_of_ten(std::int64_t e) {
  // A negative exponent is computed as a reciprocal, so 10^-2 is 1 / 100.
  return e >= 0 ? math_pow(10.0, static_cast<double>(e))
                : 1.0 / math_pow(10.0, static_cast<double>(-e));
}

// Saturating conversion to a 32-bit integer; NaN gives 0.
std::int64_t to_i32(double x) {
  // Clamping before the cast keeps an infinite or huge exponent, such as the floor of an infinite
  // logarithm, from an undefined float-to-integer conversion.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483648LL;
  return static_cast<std::int64_t>(x);
}

// Aims at about five intervals and rounds the step to 1, 2, 5 or 10 times a power of ten. For
// 0..7: raw 1.4, magnitude 1, f 1.4, step 1, ticks 0 to 7. For 0..100: raw 20, magnitude 10, f 2,
// step 20, ticks 0, 20, ..., 100.
std::vector<double> linear_ticks(double lo, double hi) {
  const double span = hi - lo;
  // An empty, reversed, NaN or infinite span gives the single tick lo.
  if (!(span > 0.0) || !std::isfinite(span)) return {lo};
  const double raw = span / 5.0;
  const double magnitude = power_of_ten(to_i32(std::floor(log10_f64(raw))));
  const double f = raw / magnitude;
  const double nice = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
  const double step = nice * magnitude;
  // The smallest multiple of the step at or above lo.
  const double first = std::ceil(lo / step) * step;
  // The tolerance keeps hi as a tick when the running sum lands just past it. It also shows a sum
  // that lands within it of zero as exactly 0, not as a tiny residue.
  const double eps = 1e-9 * step;
  const double limit = hi + eps;
  std::vector<double> ticks;
  for (double v = first; v <= limit && ticks.size() < kMaxTicks; v += step) {
    ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
  }
  return ticks;
}

// e0 is the lowest decade at or above lo, and e1 the highest at or below hi. For 2..8, e0 is 1 and
// e1 is 0, so no power of ten fits and the one tick is the geometric middle, sqrt(4) x 2 = 4.
std::vector<double> log_ticks(double lo, double hi) {
  const std::int64_t e0 = to_i32(std::ceil(log10_f64(lo)));
  const std::int64_t e1 = to_i32(std::floor(log10_f64(hi)));
  if (e1 < e0) return {std::sqrt(hi / lo) * lo};
  std::int64_t n = e1 - e0 + 1;
  if (n < 2) n = 1;
  // The stride ceil(n / 6) keeps the ticks to at most six decades. For 1e-3..1e9, n is 13 and k is
  // 3, giving 1e-3, 1, 1e3, 1e6 and 1e9.
  const std::int64_t k = std::max<std::int64_t>((n + 5) / 6, 1);
  std::vector<double> ticks;
  for (std::int64_t e = e0; e <= e1; e += k) ticks.push_back(power_of_ten(e));
  return ticks;
}

}  // namespace

// The fraction t of the way from lo to hi, in log10 on a log axis, is mapped linearly from start
// to end. On x 0..10, v = 5 gives 0.5 x 408 + 96 = 300. A y axis runs from 278 to 44, so larger
// values sit higher.
double PlotAxis::position(double v) const {
  const double t = log ? (log10_f64(v) - log10_f64(lo)) / (log10_f64(hi) - log10_f64(lo))
                       : (v - lo) / (hi - lo);
  return t * (end - start) + start;
}

// For lo = hi = 5: d is 0.5, giving 4.5..5.5, and the margin of 0.06 then gives 4.44..5.56.
std::pair<double, double> widen_range(double lo, double hi, bool margin) {
  if (!(lo < hi) || !std::isfinite(hi - lo)) {
    const double d = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  if (margin) {
    const double w = (hi - lo) * 0.06;
    lo -= w;
    hi += w;
  }
  return {lo, hi};
}

std::vector<double> axis_ticks(const PlotAxis& axis) {
  return axis.log ? log_ticks(axis.lo, axis.hi) : linear_ticks(axis.lo, axis.hi);
}

void draw_axes(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
               std::string_view x_label, std::string_view y_label, std::string_view headline) {
  if (x) {
    for (double v : axis_ticks(*x)) {
      // Each x tick draws a vertical grid line from the box top (44) to its bottom (278), with its
      // label centred below at 298.
      const std::string px = fixed1(x->position(v));
      body += "<line class=\"zup-g\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px +
              "\" y2=\"278\"/><text class=\"zup-t\" x=\"" + px +
              "\" y=\"298\" text-anchor=\"middle\">" + xml_escape(format_significant(4, v)) +
              "</text>";
    }
  }
  if (y) {
    for (double v : axis_ticks(*y)) {
      const double py = y->position(v);
      const std::string p = fixed1(py);
      // Each y tick draws a horizontal grid line across the box, with its label ending at x 90
      // left of the box and its baseline 5 units below the line.
      body += "<line class=\"zup-g\" x1=\"96\" y1=\"" + p + "\" x2=\"504\" y2=\"" + p +
              "\"/><text class=\"zup-t\" x=\"90\" y=\"" + fixed1(py + 5) +
              "\" text-anchor=\"end\">" + xml_escape(format_significant(4, v)) + "</text>";
    }
  }
  // The frame follows the grid lines, so it is painted over them.
  body += "<rect class=\"zup-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  // Each label is centred on the box and shortened further when it would reach past the
  // document's edges.
  if (!x_label.empty()) {
    // 2 x min(300 - 4, 520 - 4 - 300) = 432 units.
    const double room = centred_room(kXLabelCentre, kFigureWidth);
    body += "<text class=\"zup-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
            xml_escape(fit_text(shorten_label(x_label, kXLabelChars), kAxisText, room)) + "</text>";
  }
  if (!y_label.empty()) {
    // 2 x min(161 - 4, 340 - 4 - 161) = 314 units, measured along the height because the label is
    // turned upright.
    const double room = centred_room(kYLabelCentre, kFigureHeight);
    // Translating to (16, 161) and rotating by -90 sets the label along the left edge, reading
    // bottom to top.
    body += "<text class=\"zup-l\" transform=\"translate(16,161.0) rotate(-90)\" "
            "text-anchor=\"middle\">" +
            xml_escape(fit_text(shorten_label(y_label, kYLabelChars), kAxisText, room)) + "</text>";
  }
  draw_headline(body, headline);
}

void draw_headline(std::string& body, std::string_view headline) {
  if (headline.empty()) return;
  // The headline starts at the box's left edge (96) and may run to 4 inside the right edge: 520 -
  // 4 - 96 = 420.
  const double room = kFigureWidth - kTextEdge - kBoxLeft;
  body += "<text class=\"zup-mt\" x=\"96\" y=\"20\">" +
          xml_escape(fit_text(headline, kMarkerText, room)) + "</text>";
}

void draw_side_label(std::string& body, const TextClass& cls, double x, double y, double gap,
                     std::string_view text) {
  // Fitted first to the full width less both edges (512), so the clamp below can always place it.
  const std::string fitted = fit_text(text, cls, kFigureWidth - 2 * kTextEdge);
  const double room = kFigureWidth - kTextEdge - text_width(fitted, cls);
  // A text 100 wide asked at 450 ends up at 520 - 4 - 100 = 416. A start left of kTextEdge is
  // moved to kTextEdge.
  body += "<text class=\"" + std::string(cls.name) + "\" x=\"" +
          fixed1(std::max(std::min(x + gap, room), kTextEdge)) + "\" y=\"" + fixed1(y) + "\">" +
          xml_escape(fitted) + "</text>";
}

// pen_down says whether the previous point was placed, which chooses L over M. written says
// whether any point has been placed, which allows the sign-jump test.
std::string path_data(std::span<const PathPoint> points, const PlotAxis& x, const PlotAxis& y) {
  std::string out;
  bool pen_down = false;
  bool written = false;
  double last_y = 0.0;
  double last_py = 0.0;
  for (const PathPoint& p : points) {
    // The negated tests also reject NaN coordinates on a log axis.
    if (!p || (y.log && !(p->second > 0.0)) || (x.log && !(p->first > 0.0))) {
      pen_down = false;
      continue;
    }
    const double px = x.position(p->first);
    const double py = y.position(p->second);
    if (!std::isfinite(px) || !std::isfinite(py)) {
      pen_down = false;
      continue;
    }
    // A product below zero means the two values have strictly opposite signs. A jump above 0.6 x
    // 234 = 140.4 units then starts a new subpath instead of drawing a line across a pole.
    const bool jump = written && last_y * p->second < 0.0 && std::fabs(py - last_py) > kSignJump;
    out += jump ? "M" : pen_down ? "L" : "M";
    out += fixed1(px) + "," + fixed1(py) + " ";
    pen_down = true;
    written = true;
    last_y = p->second;
    last_py = py;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Entries are placed from the last backwards, each to the left of the one before, starting at the
// box's right edge. The estimated width is 7 per character plus 22 for the swatch and gap, so
// "speed" puts its swatch at 504 - 57 = 447 and its text at 463. Unlabelled entries are skipped
// and not counted.
void draw_legend(std::string& body, std::span<const LegendEntry> entries) {
  double x = kBoxRight;
  std::size_t drawn = 0;
  for (std::size_t i = entries.size(); i > 0 && drawn < kLegendShown; --i) {
    const LegendEntry& e = entries[i - 1];
    if (e.label.empty()) continue;
    const std::string label = shorten_label(e.label, kLegendChars);
    x -= 7.0 * static_cast<double>(utf8_count(label)) + 22.0;
    body += "<rect class=\"" + e.swatch_class + "\" x=\"" + fixed1(x) +
            "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"zup-lt\" x=\"" +
            fixed1(x + 16) + "\" y=\"37\">" + xml_escape(label) + "</text>";
    ++drawn;
  }
}

// The index i x (n - 1) / (count - 1) uses integer division. With 10 values and count 4, it picks
// indices 0, 3, 6 and 9.
std::vector<double> spread_pick(std::span<const double> values, std::size_t count) {
  if (values.size() <= count) return std::vector<double>(values.begin(), values.end());
  std::vector<double> out;
  out.reserve(count);
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < count; ++i) out.push_back(values[i * (n - 1) / (count - 1)]);
  return out;
}

}  // namespace zu
