// Fractions, roots, large operators with limits, and accents.
#include "math/layout_parts.h"
#include "math/math_chars.h"
#include "runtime/portable_math.h"

namespace kestov::layout {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

MathBox layout_fraction(const MathContext& ctx, const zu::JsonValue& numerator,
                        const zu::JsonValue& denominator, bool bar, const MathStyle& style) {
  const float S = style.size;
  const bool display = style.display;
  // In display the parts keep the full size; otherwise they take the script size. Parts are never
  // display, so nested fractions keep shrinking.
  const MathStyle part{display ? S : style.script().size, style.base_size, false};
  const MathBox n = layout_math(ctx, numerator, part);
  const MathBox d = layout_math(ctx, denominator, part);

  // The rule is at least one point thick at any size.
  const float t = fmax2(0.055f * S, 1.0f);  // rule thickness
  const float g = (display ? 0.16f : 0.10f) * S;
  const float p = 0.12f * S;
  const float a = 0.3f * S;  // the math axis, where the bar sits
  const float w = 2 * p + fmax2(n.width, d.width);

  MathBox box;
  // The numerator's bottom sits g above the bar's top: at S = 21 in display (a = 6.3, t = 1.155, g
  // = 3.36) a numerator of depth 0 has its baseline at -10.24.
  place_box(box, n, (w - n.width) / 2, -(a + t / 2 + g + n.depth));
  // Mirrors the numerator: the denominator's top sits g below the bar's bottom edge at t/2 - a.
  place_box(box, d, (w - d.width) / 2, g + t / 2 - a + d.ascent);
  // The bar is inset p/2 at each end, so it overhangs the wider part by p/2 on each side.
  if (bar) add_item(box, MathRect{{p / 2, -a - t / 2}, {w - p / 2, t / 2 - a}});
  box.width = w;
  return box;
}

MathBox layout_root(const MathContext& ctx, const zu::JsonValue& body, const zu::JsonValue* index,
                    const MathStyle& style) {
  const float S = style.size;
  const float B = style.base_size;
  const MathBox r = layout_math(ctx, body, style);
  const float w0 = 0.62f * S;              // the sign's width
  const float h = r.ascent + 0.16f * S;    // its height above the baseline
  const float e = r.depth + 0.04f * S;     // and its depth below

  MathBox box;
  float x0 = 0;
  if (index != nullptr) {
    // The index takes the script of the script size inline: at S = B = 21 it is 0.71 × 14.91 =
    // 10.59.
    const MathStyle is{fmax2(0.71f * fmax2(0.71f * S, 0.5f * B), 0.5f * B), B, false};
    const MathBox i = layout_math(ctx, *index, is);
    // The index's bottom is raised 0.1·S + 0.15·h above the baseline, so it sits higher for taller
    // bodies.
    place_box(box, i, 0, -(0.1f * S + 0.15f * h + i.depth));
    // The sign moves right so the index overlaps 35 % of the sign's width; a narrow index leaves
    // it at 0.
    x0 = fmax2(i.width - 0.35f * w0, 0.0f);
  }
  const float t = fmax2(0.06f * S, 1.0f);
  // A short upstroke, a fall to depth e, a rise to height h, then the overbar across the body plus
  // 0.1·S.
  add_item(box, MathPolyline{{{x0, -0.3f * h},
                                    {x0 + 0.18f * w0, -0.4f * h},
                                    {x0 + 0.48f * w0, e},
                                    {x0 + w0, -h},
                                    {x0 + w0 + r.width + 0.1f * S, -h}},
                                   t});
  place_box(box, r, x0 + w0 + 0.05f * S, 0);
  // The ascent covers the overbar's stroke and the depth the sign's foot, which the polyline alone
  // would not add.
  box.ascent = fmax2(box.ascent, h + t);
  box.depth = fmax2(box.depth, e);
  box.width = x0 + w0 + r.width + 0.16f * S;
  return box;
}

MathBox layout_large_operator(const MathContext& ctx, std::string_view text, const zu::JsonValue* lower,
                              const zu::JsonValue* upper, const MathStyle& style) {
  const float S = style.size;
  const MathStyle ss = style.script();
  MathBox lo, up;
  if (lower != nullptr) lo = layout_math(ctx, *lower, ss);
  if (upper != nullptr) up = layout_math(ctx, *upper, ss);

  MathBox op;
  bool centred;
  bool integral = false;
  if (char_count(text) >= 2) {
    // A word operator ("min", "max") is set at text size with its limits below and above it.
    op = layout_glyph_run(*ctx.fonts, text, kMathFamily, S, ctx.math_colour);
    centred = true;
  } else {
    integral = is_integral_text(text);
    // Single signs are enlarged: in display integrals ×1.75 and others ×1.45; in text ×1.25 and
    // ×1.1.
    const float k = style.display ? (integral ? 1.75f : 1.45f) : (integral ? 1.25f : 1.1f);
    const MathBox run = layout_glyph_run(*ctx.fonts, text, kMathFamily, k * S, ctx.math_colour);
    // Height and depth come from fixed factors, not from font measures. For a display "∑" at S =
    // 21 (k·S = 30.45), h = 23.45, e = 7.61 and s = 1.62, so ascent 21.83 and depth 9.23.
    const float h = (integral ? 0.93f : 0.77f) * k * S;
    const float e = (integral ? 0.26f : 0.25f) * k * S;
    const float s = (h - e) / 2 - 0.3f * S;  // centres the symbol on the math axis
    place_box(op, run, 0, s);
    op.width = run.width;
    op.ascent = h - s;
    op.depth = e + s;
    // Integrals always take their limits at the side, even in display.
    centred = style.display && !integral;
  }

  MathBox box;
  if (centred) {
    float w = op.width;
    if (lower != nullptr) w = fmax2(w, lo.width);
    if (upper != nullptr) w = fmax2(w, up.width);
    place_box(box, op, (w - op.width) / 2, 0);
    // Limits stack 0.12·S away from the operator, each centred on the widest of the three.
    if (upper != nullptr) place_box(box, up, (w - up.width) / 2, -(op.ascent + 0.12f * S + up.depth));
    if (lower != nullptr) place_box(box, lo, (w - lo.width) / 2, op.depth + 0.12f * S + lo.ascent);
    box.width = w + 0.1f * S;
  } else {
    place_box(box, op, 0, 0);
    float extent = 0;
    if (upper != nullptr) {
      const float c = integral ? 0.0f : 0.04f * S;
      // The upper limit's baseline sits 0.35·S below the operator's top, counting at most 0.1·S of
      // its depth; non-integrals shift it 0.04·S right.
      place_box(box, up, op.width + c, -(op.ascent - 0.35f * S + fmin2(up.depth, 0.1f * S)));
      extent = fmax2(extent, up.width);
    }
    if (lower != nullptr) {
      const float d = integral ? 0.18f * S : 0.0f;  // tucks the lower limit under the slant
      // The lower limit's baseline lies 0.1·S above the operator's bottom, lowered by half the
      // limit's ascent.
      place_box(box, lo, op.width - d, op.depth - 0.1f * S + 0.5f * lo.ascent);
      extent = fmax2(extent, lo.width);
    }
    box.width = op.width + extent + 0.12f * S;
  }
  return box;
}

MathBox layout_accent(const MathContext& ctx, std::string_view name, const zu::JsonValue& body,
                      const MathStyle& style) {
  const float S = style.size;
  MathBox x = layout_math(ctx, body, style);
  // The accent's centre m moves 0.08·S right over a single italic letter.
  const float c = x.single_letter ? 0.08f * S : 0.0f;  // leans over an italic letter
  const float top = x.ascent + 0.1f * S;
  const float m = 0.5f * x.width + c;
  const float t = fmax2(0.05f * S, 1.0f);
  // The half-width is 45 % of the body width, held between 0.18·S and 2·S: a body 10 wide at S =
  // 21 gives 4.5.
  const float w = fmin2(fmax2(0.45f * x.width, 0.18f * S), 2 * S);

  if (name == "hat") {
    add_item(x, MathPolyline{{{m - w, -top}, {m, -top - 0.16f * S}, {m + w, -top}}, t});
  } else if (name == "bar") {
    add_item(x, MathRect{{m - w, -top - t}, {m + w, -top}});
  } else if (name == "vec") {
    const float y = -top - 0.08f * S;
    add_item(x, MathPolyline{{{m - w, y}, {m + w, y}}, t});
    add_item(x, MathPolyline{
        {{m + w - 0.12f * S, y - 0.08f * S}, {m + w, y}, {m + w - 0.12f * S, y + 0.08f * S}}, t});
  } else if (name == "dot") {
    add_item(x, MathDot{{m, -top - 0.06f * S}, 0.055f * S});
  } else if (name == "ddot") {
    add_item(x, MathDot{{m - 0.12f * S, -top - 0.06f * S}, 0.055f * S});
    add_item(x, MathDot{{m + 0.12f * S, -top - 0.06f * S}, 0.055f * S});
  } else if (name == "ring") {
    add_item(x, MathRing{{m, -top - 0.09f * S}, 0.08f * S, 0.8f * t});
  } else {
    // Any other accent is drawn as a tilde-like wave.
    MathPolyline wave{{}, t};
    // Thirteen points trace one full sine period across 2w with an amplitude of 0.06·S.
    for (int i = 0; i <= 12; ++i) {
      const float f = static_cast<float>(i) / 12;
      const auto sine = static_cast<float>(zu::sin_f64(2 * kPi * i / 12));
      wave.points.push_back({m - w + 2 * w * f, -top - 0.08f * S - 0.06f * S * sine});
    }
    add_item(x, std::move(wave));
  }
  // Raising the ascent to top + 0.22·S covers every accent drawn above.
  x.ascent = fmax2(x.ascent, top + 0.22f * S);
  // Cleared so that an accent set over this box is not shifted as over a lone letter.
  x.single_letter = false;
  return x;
}

}  // namespace kestov::layout
