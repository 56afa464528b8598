// Stretchy delimiters drawn as polylines, fenced bodies and matrices.
#include "math/delimiters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "math/layout_parts.h"
#include "runtime/portable_math.h"

namespace kestov {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes the sine through the portable routine, then narrows it to float for point coordinates.
float sine(double x) { return static_cast<float>(zu::sin_f64(x)); }

// The brace from top to bottom as fractions u of the width: straight at 0.45, turning out to
// 0.82 at both ends and in to 0.08 at its point in the middle.
std::vector<MathPoint> brace_points(float a, float d, float w, bool mirrored) {
  // Makes 49 points from y = -a down to y = d, in steps of (a+d)/48. r is the distance from the
  // middle row divided by half the height, capped at 1. At r = 0.91, s = 0.5 and the smoothstep
  // s*s*(3-2s) is 0.5, so u = 0.45 + 0.185 = 0.635.
  const float middle = (d - a) / 2;
  std::vector<MathPoint> pts;
  pts.reserve(49);
  for (int i = 0; i <= 48; ++i) {
    const float y = -a + (static_cast<float>(i) / 48) * (a + d);
    const float r = fmin2(std::fabs(y - middle) / ((a + d) / 2), 1.0f);
    float u = 0.45f;
    if (r > 0.82f) {
      const float s = (r - 0.82f) / 0.18f;
      u = 0.45f + 0.37f * s * s * (3 - 2 * s);
    } else if (r < 0.18f) {
      const float s = (0.18f - r) / 0.18f;
      u = 0.45f - 0.37f * s * s * (3 - 2 * s);
    }
    // A mirrored brace flips u around the width, giving the closing brace from the same curve.
    pts.push_back({(mirrored ? 1 - u : u) * w, y});
  }
  return pts;
}

// The drawn shape of a delimiter text as fractions of the width and the rows top, middle and
// bottom; false for a text without a shape.
bool delimiter_shape(std::string_view text, float a, float d, float w,
                     std::vector<std::vector<MathPoint>>& lines) {
  // y grows downward here: the top is -ascent, the bottom is depth, and middle is halfway between
  // them.
  const float top = -a, bottom = d, middle = (d - a) / 2;
  // Appends one polyline, given as a list of points.
  auto line = [&](std::initializer_list<MathPoint> pts) { lines.emplace_back(pts); };
  // Parentheses use paren_points; the closing one is mirrored.
  if (text == "(" || text == ")") {
    lines.push_back(paren_points(a, d, w, text == ")"));
  } else if (text == "[") {
    // Opening shapes stand at 0.35 of the width, with arms out to 0.8. Closing shapes stand at
    // 0.65, with arms to 0.2. Ceiling and floor shapes keep only their top or bottom arm.
    line({{0.8f * w, top}, {0.35f * w, top}, {0.35f * w, bottom}, {0.8f * w, bottom}});
  } else if (text == "⌈") {
    line({{0.8f * w, top}, {0.35f * w, top}, {0.35f * w, bottom}});
  } else if (text == "⌊") {
    line({{0.35f * w, top}, {0.35f * w, bottom}, {0.8f * w, bottom}});
  } else if (text == "]") {
    line({{0.2f * w, top}, {0.65f * w, top}, {0.65f * w, bottom}, {0.2f * w, bottom}});
  } else if (text == "⌉") {
    line({{0.2f * w, top}, {0.65f * w, top}, {0.65f * w, bottom}});
  } else if (text == "⌋") {
    line({{0.65f * w, top}, {0.65f * w, bottom}, {0.2f * w, bottom}});
  } else if (text == "|") {
    // A single bar is centred. The double bar is two strokes, at 0.35 and 0.65 of the width.
    line({{0.5f * w, top}, {0.5f * w, bottom}});
  } else if (text == "‖") {
    line({{0.35f * w, top}, {0.35f * w, bottom}});
    line({{0.65f * w, top}, {0.65f * w, bottom}});
  } else if (text == "⟨") {
    // The angle brackets have their point at the middle row.
    line({{0.8f * w, top}, {0.25f * w, middle}, {0.8f * w, bottom}});
  } else if (text == "⟩") {
    line({{0.2f * w, top}, {0.75f * w, middle}, {0.2f * w, bottom}});
  } else if (text == "{" || text == "}") {
    lines.push_back(brace_points(a, d, w, text == "}"));
  } else {
    // The caller falls back to a glyph run when no shape is drawn.
    return false;
  }
  return true;
}

}  // namespace

// The bulge is 0.45 x width x sin(pi i/16). It is 0 at both ends and largest at i = 8. So the
// opening bracket runs from x = 0.7w at the ends to 0.25w at the middle, and the mirrored one runs
// from 0.3w to 0.75w.
std::vector<MathPoint> paren_points(float ascent, float depth, float width, bool mirrored) {
  std::vector<MathPoint> pts;
  pts.reserve(17);
  for (int i = 0; i <= 16; ++i) {
    const float bulge = 0.45f * width * sine(kPi * i / 16);
    const float x = mirrored ? 0.3f * width + bulge : 0.7f * width - bulge;
    pts.push_back({x, -ascent + (static_cast<float>(i) / 16) * (ascent + depth)});
  }
  return pts;
}

// The box takes the given ascent and depth as they are, not from the drawn points.
MathBox stretchy_delimiter(const MathFonts& fonts, Rgba colour, std::string_view text, float ascent,
                           float depth, float size) {
  const float w = 0.45f * size;
  std::vector<std::vector<MathPoint>> lines;
  if (!delimiter_shape(text, ascent, depth, w, lines))
    return layout_glyph_run(fonts, text, kMathFamily, size, colour);
  // The stroke scales with the size but is never thinner than 1.3. At size 12, 0.9 becomes 1.3; at
  // size 20, it is 1.5.
  const float stroke = fmax2(0.075f * size, 1.3f);
  MathBox box;
  for (std::vector<MathPoint>& pts : lines) add_item(box, MathPolyline{std::move(pts), stroke});
  box.width = w;
  box.ascent = ascent;
  box.depth = depth;
  return box;
}

MathBox layout_fenced(const MathContext& ctx, std::string_view opening, std::string_view closing,
                      float size, const MathBox& body) {
  const float S = size;
  // For example, with S = 20 a body of ascent 18 and depth 6 is 24 high, which is over 23, so the
  // fences stretch.
  const bool tall = body.ascent + body.depth > 1.15f * S;
  // The floors of 0.74S and 0.22S keep fences for short bodies at least as tall as a normal
  // glyph's reach.
  const float a = fmax2(body.ascent, 0.74f * S);
  const float d = fmax2(body.depth, 0.22f * S);
  auto delimiter = [&](std::string_view text) {
    if (text.empty()) return space_box(0.05f * S);
    // A stretched delimiter reaches 0.08S beyond the body at both top and bottom.
    if (tall) return stretchy_delimiter(*ctx.fonts, ctx.math_colour, text, a + 0.08f * S, d + 0.08f * S, S);
    return layout_glyph_run(*ctx.fonts, text, kMathFamily, S, ctx.math_colour);
  };
  // Stretched fences get a wider gap, 0.10S against 0.04S.
  const float gap = (tall ? 0.10f : 0.04f) * S;
  layout::Row row;
  row.append(delimiter(opening));
  row.space(gap);
  row.append(body);
  row.space(gap);
  row.append(delimiter(closing));
  return std::move(row).finish();
}

MathBox layout_matrix(const MathContext& ctx, const zu::JsonValue& rows, std::string_view opening,
                      std::string_view closing, float size, float base_size, std::string_view alignment) {
  const float S = size;
  const MathStyle cell_style{S, base_size, false};

  // Every cell laid out; a row that is not a list has no cells.
  std::vector<std::vector<MathBox>> cells;
  // When rows is not a list, there are no cells, and the result is an empty block with no rows.
  if (rows.is_array()) {
    for (const zu::JsonValue& row : rows.items()) {
      std::vector<MathBox>& out = cells.emplace_back();
      // A row that is not a list stays as an empty row. It still counts toward the height, with
      // the minimum row height.
      if (!row.is_array()) continue;
      for (const zu::JsonValue& cell : row.items()) out.push_back(layout_math(ctx, cell, cell_style));
    }
  }

  // The column count comes from the longest row; shorter rows leave their later columns empty. cw
  // holds the widest cell in each column.
  std::size_t columns = 0;
  for (const auto& row : cells) columns = std::max(columns, row.size());
  std::vector<float> cw(columns, 0.0f);
  for (const auto& row : cells)
    for (std::size_t k = 0; k < row.size(); ++k) cw[k] = fmax2(cw[k], row[k].width);

  std::vector<float> ra, rd;
  float height = 0;
  for (const auto& row : cells) {
    // A row is never shorter than an ascent of 0.7S and a depth of 0.2S, even when it is empty.
    float a = 0.7f * S, d = 0.2f * S;
    for (const MathBox& c : row) {
      a = fmax2(a, c.ascent);
      d = fmax2(d, c.depth);
    }
    ra.push_back(a);
    rd.push_back(d);
    height += a + d;
  }
  if (!cells.empty()) height += static_cast<float>(cells.size() - 1) * (0.28f * S);
  // For example, with S = 10 and two rows of 7 + 2, the height is 18 + 2.8 = 20.8 and top = 3 +
  // 10.4 = 13.4. The block spans from -13.4 to 7.4, so its centre lies 0.3S above the baseline.
  const float top = 0.3f * S + 0.5f * height;  // centres the block on the math axis

  // Offset of a cell in its column and the gap after the column.
  enum class Align { Left, Centre, RightLeft };
  const Align align = alignment == "l" ? Align::Left : alignment == "rl" ? Align::RightLeft : Align::Centre;
  auto offset = [&](std::size_t k, float width) {
    switch (align) {
      case Align::Left:
        return 0.0f;
      case Align::RightLeft:
        // Even columns are right-aligned and odd columns left-aligned.
        return k % 2 == 0 ? cw[k] - width : 0.0f;
      case Align::Centre:
        break;
    }
    return (cw[k] - width) / 2;
  };
  auto gap_after = [&](std::size_t k) {
    // No gap follows the last column.
    if (k + 1 >= columns) return 0.0f;
    switch (align) {
      case Align::Left:
        return S;
      case Align::RightLeft:
        // A gap of S follows each even column, and none follows an odd column.
        return k % 2 == 0 ? S : 0.0f;
      case Align::Centre:
        break;
    }
    return 0.8f * S;
  };

  MathBox m;
  float c = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    // c is the distance from the block's top edge down to the current row's top. Adding the row's
    // ascent gives its baseline.
    const float y = c - top + ra[r];
    float x = 0;
    for (std::size_t k = 0; k < cells[r].size(); ++k) {
      place_box(m, cells[r][k], x + offset(k, cells[r][k].width), y);
      x += cw[k] + gap_after(k);
    }
    c += ra[r] + rd[r] + 0.28f * S;
  }
  float width = 0;
  for (std::size_t k = 0; k < columns; ++k) width += cw[k] + gap_after(k);
  m.width = width;
  // Takes the larger of what placing the cells produced and the block's own extent, so empty cells
  // and rows still count.
  m.ascent = fmax2(m.ascent, top);
  m.depth = fmax2(m.depth, height - top);

  if (opening.empty() && closing.empty()) return m;
  // Matrix delimiters always stretch to the block, whatever its height.
  const float a = m.ascent + 0.06f * S;
  const float d = m.depth + 0.06f * S;
  layout::Row row;
  if (!opening.empty()) row.append(stretchy_delimiter(*ctx.fonts, ctx.math_colour, opening, a, d, S));
  // The 0.18S spaces are added on both sides even when only one delimiter is drawn.
  row.space(0.18f * S);
  row.append(m);
  row.space(0.18f * S);
  if (!closing.empty()) row.append(stretchy_delimiter(*ctx.fonts, ctx.math_colour, closing, a, d, S));
  return std::move(row).finish();
}

}  // namespace kestov
