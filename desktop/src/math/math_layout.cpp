// Node dispatch, glyph runs, groups with their operator spacing, and scripts.
#include "math/math_layout.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/json_number.h"
#include "math/delimiters.h"
#include "math/layout_parts.h"
#include "math/math_chars.h"

namespace kestov {

namespace layout {

// Returns the i-th item of an array node, or a function-local static null value when the node is
// not an array or `i` is past its end. Because the null has static storage, callers may keep its
// address: layout_math passes `&arg(node, 2)` as a script, so that pointer is never null but may
// point at this null value, which layout_math lays out as an empty box.
const zu::JsonValue& arg(const zu::JsonValue& node, std::size_t i) {
  static const zu::JsonValue kNull;
  if (!node.is_array() || i >= node.items().size()) return kNull;
  return node.items()[i];
}

// The view points into the node's own string, so it stays valid as long as the tree does; a
// missing or non-string argument gives an empty view.
std::string_view text_arg(const zu::JsonValue& node, std::size_t i) {
  const zu::JsonValue& a = arg(node, i);
  return a.is_string() ? std::string_view(a.as_string()) : std::string_view();
}

// A node is an array whose first item is a string tag; tag_of returns that tag, or an empty view
// for anything else.
bool is_node(const zu::JsonValue& v) {
  return v.is_array() && !v.items().empty() && v.items()[0].is_string();
}

std::string_view tag_of(const zu::JsonValue& node) {
  return is_node(node) ? std::string_view(node.items()[0].as_string()) : std::string_view();
}

namespace {

// Out-of-range doubles become infinities (a plain conversion would be undefined).
float to_float(double v) {
  if (std::fabs(v) > std::numeric_limits<float>::max()) return v > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(v);
}

// What the previous element of a group was, for the spacing of the next one.
enum class Prev { None, Opening, Closing, Tag };
// `kind` is None before the first laid-out child of a group; `tag` is read only when `kind` is Tag
// and views the previous child's tag text inside the tree.
struct PrevClass {
  Prev kind = Prev::None;
  std::string_view tag;
  bool is_tag(std::string_view t) const { return kind == Prev::Tag && tag == t; }
};

// Tags after (or before) which a word such as "Var" or "log" keeps a thin space.
bool spaced_from_words(std::string_view tag) {
  for (std::string_view t : {"^", "_", "a", "d", "f", "g", "i", "k", "n", "q", "^_"})
    if (tag == t) return true;
  return false;
}

// An "r" node whose whole text is one opening bracket counts as Opening and one closing bracket as
// Closing. Every other node, including "r" nodes with other text, is classed by its tag alone.
PrevClass class_of(std::string_view tag, const zu::JsonValue& node) {
  if (tag == "r") {
    const std::string_view text = text_arg(node, 1);
    if (text == "(" || text == "[" || text == "{") return {Prev::Opening, {}};
    if (text == ")" || text == "]" || text == "}") return {Prev::Closing, {}};
  }
  return {Prev::Tag, tag};
}

}  // namespace

// Children are appended left to right to one Row; the spacing before and after each depends on the
// class of the previous child that was laid out and, for words, on the next item's tag.
MathBox layout_group(const MathContext& ctx, const zu::JsonValue& children, const MathStyle& style) {
  const float S = style.size;
  // Display spacing applies when the style says so, or when the size has not shrunk below 99% of
  // the base size. Example: base 10 at script size 7 is not display, so operator gaps are
  // multiplied by 0.6.
  const bool display = style.display || S >= 0.99f * style.base_size;
  Row row;
  if (!children.is_array()) return std::move(row).finish();
  const zu::JsonArray& list = children.items();
  PrevClass prev;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const zu::JsonValue& child = list[i];
    if (!is_node(child)) continue;  // not a node: nothing is laid out, the previous class stays
    const std::string_view tag = tag_of(child);

    if (tag == "o") {
      // An operator counts as unary when it starts the group or follows an opening bracket,
      // another operator, a "p" or an "s" node. So in "(-x" the minus gets no gap.
      const bool unary = prev.kind == Prev::None || prev.kind == Prev::Opening || prev.is_tag("o") ||
                         prev.is_tag("p") || prev.is_tag("s");
      const std::string_view text = text_arg(child, 1);
      float gap;
      // Example at S = 10 in display: a binary "+" between two operands gets 2.2 on each side, and
      // 1.32 inline. Any other operator text gets 0.28 x S even when it is unary.
      if (char_count(text) == 1 && is_binary_operator_char(only_char(text)))
        gap = unary ? 0.0f : 0.22f;
      else
        gap = 0.28f;  // relations and operators of several characters
      gap *= S;
      if (!display) gap *= 0.6f;
      // The same gap goes on both sides. The operator text goes straight to a glyph run rather
      // than through layout_math.
      row.space(gap);
      row.append(layout_glyph_run(*ctx.fonts, text, kMathFamily, S, ctx.math_colour));
      row.space(gap);
      prev = {Prev::Tag, tag};
      continue;
    }

    // Thin spaces come from two rules: before a word that follows a closing bracket or a listed
    // tag, and after a word whose next item has a listed tag. "r" is not in the list, so two
    // adjacent words get no space from either rule.
    const bool word = tag == "r" && is_word_text(text_arg(child, 1));
    if (word && (prev.kind == Prev::Closing || (prev.kind == Prev::Tag && spaced_from_words(prev.tag))))
      row.space(0.2f * S);
    row.append(layout_math(ctx, child, style));
    if (tag == "p") row.space(0.17f * S);
    // The look-ahead reads the raw next item. A non-node gives an empty tag, which is not in the
    // list.
    if (word && i + 1 < list.size() && spaced_from_words(tag_of(list[i + 1]))) row.space(0.2f * S);
    prev = class_of(tag, child);
  }
  return std::move(row).finish();
}

// Scripts on a plain base are placed after the base box, which keeps its own origin, and the
// resulting width covers the base, any prime and the wider script.
MathBox layout_scripts(const MathContext& ctx, const zu::JsonValue& base, const zu::JsonValue* sub,
                       const zu::JsonValue* sup, const MathStyle& style) {
  if (tag_of(base) == "L") {
    // Scripts on a large operator are its limits; the operator's own limits are ignored.
    return layout_large_operator(ctx, text_arg(base, 1), sub, sup, style);
  }
  const float S = style.size;
  MathBox x = layout_math(ctx, base, style);
  // `single` comes from the "i" case of layout_math and selects the tighter kerning used for one
  // italic letter; `pen` is where the prime or scripts begin.
  bool single = x.single_letter;
  float pen = x.width;

  // A prime leading the superscript sits right after the base, not raised as a script.
  zu::JsonValue rest_of_sup;
  if (sup != nullptr) {
    const std::string_view sup_tag = tag_of(*sup);
    const zu::JsonValue* prime = nullptr;
    // A prime is found either when the superscript is itself a prime "r" node, or when it is a "g"
    // group whose first child is one.
    if (sup_tag == "r" && is_prime_text(text_arg(*sup, 1))) {
      prime = sup;
    } else if (sup_tag == "g") {
      const zu::JsonValue& list = arg(*sup, 1);
      if (list.is_array() && !list.items().empty() && tag_of(list.items()[0]) == "r" &&
          is_prime_text(text_arg(list.items()[0], 1)))
        prime = &list.items()[0];
    }
    if (prime != nullptr) {
      const MathBox p = layout_glyph_run(*ctx.fonts, text_arg(*prime, 1), kMathFamily, 0.92f * S, ctx.math_colour);
      // Example at S = 10 after a single letter of width 5: the prime starts at x = 6.7, raised by
      // 0.6, at 0.92 x S.
      const float px = x.width + (single ? 0.17f : 0.04f) * S;
      place_box(x, p, px, -0.06f * S);
      pen = px + p.width;
      // When the prime was the whole superscript, nothing is left to raise. Otherwise the group's
      // remaining children are rebuilt into a new "g" node; a group holding only the prime leaves
      // no superscript.
      if (prime == sup) {
        sup = nullptr;
      } else {
        const zu::JsonArray& list = arg(*sup, 1).items();
        if (list.size() > 1) {
          rest_of_sup = zu::JsonValue::array(
              {zu::JsonValue::string("g"), zu::JsonValue::array(zu::JsonArray(list.begin() + 1, list.end()))});
          sup = &rest_of_sup;
        } else {
          sup = nullptr;
        }
      }
      if (sub == nullptr && sup == nullptr) {
        x.width = pen;
        x.single_letter = false;
        return x;
      }
      // Once a prime sits between the base and the scripts, the scripts use the non-letter
      // offsets.
      single = false;
    }
  }

  const MathStyle ss = style.script();
  MathBox sb, sp;
  if (sub != nullptr) sb = layout_math(ctx, *sub, ss);
  if (sup != nullptr) sp = layout_math(ctx, *sup, ss);

  float u = 0;
  // The superscript shift up is the largest of: base ascent minus 0.3S, 0.42S, and superscript
  // depth plus 0.25S. Example at S = 10 with base ascent 7.4: 7.4 - 3 = 4.4 beats 4.2, so u = 4.4
  // unless the script's depth is over 1.9.
  if (sup != nullptr) u = fmax2(fmax2(x.ascent - 0.3f * S, 0.42f * S), sp.depth + 0.25f * S);
  float v = 0;
  if (sub != nullptr) {
    // The subscript shift down is the largest of: 0.18S, base depth plus 0.06S, and subscript
    // ascent minus 0.55S.
    v = fmax2(fmax2(0.18f * S, x.depth + 0.06f * S), sb.ascent - 0.55f * S);
    if (sup != nullptr) {
      v = fmax2(v, 0.25f * S);
      // `q` is the clear gap between the superscript's bottom and the subscript's top; when it is
      // under 0.12S, the subscript drops by the shortfall. Example at S = 10 with u = 4.2, sup
      // depth 0.14, sub ascent 5.18 and v = 2.5: q = 4.06 - 2.68 = 1.38, so nothing moves.
      const float q = (u - sp.depth) - (sb.ascent - v);
      if (q < 0.12f * S) v += 0.12f * S - q;
    }
  }

  // The superscript is kerned 0.06S after a single letter and 0.02S otherwise; the subscript
  // always sits 0.02S after the pen.
  const float h = single ? 0.06f : 0.02f;
  float extent = 0;
  if (sup != nullptr) {
    place_box(x, sp, pen + h * S, -u);
    extent = fmax2(extent, h * S + sp.width);
  }
  if (sub != nullptr) {
    place_box(x, sb, pen + 0.02f * S, v);
    extent = fmax2(extent, 0.02f * S + sb.width);
  }
  // The width runs to the end of the wider script plus 0.04S. single_letter is cleared so that an
  // enclosing script does not kern this box as a letter.
  x.width = pen + extent + 0.04f * S;
  x.single_letter = false;
  return x;
}

}  // namespace layout

// The font's baseline is used when it reports one, else 0.93 x size. The text item's top-left goes
// at y = -b so the baseline lands on y = 0, with y growing downward. The run is shared through a
// shared_ptr, so copies of the box share it.
MathBox layout_glyph_run(const MathFonts& fonts, std::string_view text, std::string_view family,
                         float size, Rgba colour) {
  const RunMetrics m = fonts.measure_run(family, text, size);
  const float b = m.baseline.value_or(0.93f * size);
  auto run = std::make_shared<TextRun>();
  run->text = std::string(text);
  run->family = std::string(family);
  run->size = size;
  run->colour = colour;
  run->width = m.width;
  MathBox box;
  add_item(box, MathText{std::move(run), MathPoint{0, -b}});
  box.width = m.width;
  box.ascent = (text_has_tall_char(text) ? 0.74f : 0.54f) * size;
  box.depth = (text_has_descending_char(text) ? 0.22f : 0.02f) * size;
  return box;
}

// Dispatches on a one-character tag or "^_"; any other tag, including the empty tag of a non-node,
// gives an empty box. The size check also keeps `tag[0]` in range.
MathBox layout_math(const MathContext& ctx, const zu::JsonValue& node, const MathStyle& style) {
  using namespace layout;
  const std::string_view tag = tag_of(node);
  if (tag.size() != 1 && tag != "^_") return MathBox{};
  const float S = style.size;
  const MathFonts& fonts = *ctx.fonts;
  switch (tag[0]) {
    // Outside a group, an "o" node is a bare glyph run with no operator spacing.
    case 'n':
    case 'o':
    case 'p':
    case 'r':
      return layout_glyph_run(fonts, text_arg(node, 1), kMathFamily, S, ctx.math_colour);
    case 'i': {
      const std::string_view text = text_arg(node, 1);
      MathBox b = layout_glyph_run(fonts, text, kMathItalicFamily, S, ctx.math_colour);
      // Only a one-character italic run is marked; layout_scripts reads the mark for its kerning.
      b.single_letter = char_count(text) == 1;
      return b;
    }
    case 'k':
      return layout_glyph_run(fonts, text_arg(node, 1), kMathBoldFamily, S, ctx.math_colour);
    case 't':
      return layout_glyph_run(fonts, text_arg(node, 1), kProseFamily, 0.94f * S, ctx.text_colour);
    case 's': {
      const zu::JsonValue& a = arg(node, 1);
      std::optional<double> em;
      // The width is the em count times S. A non-number, or a number that json_number_double does
      // not read, gives zero width; to_float turns an overflowing value into an infinity.
      if (a.is_number()) em = zu::json_number_double(a.number_text());
      return space_box(em ? to_float(*em) * S : 0.0f);
    }
    case 'g':
      return layout_group(ctx, arg(node, 1), style);
    case '_':
      // The subscript pointer is never null from here; a missing argument points at the static
      // null and lays out empty.
      return layout_scripts(ctx, arg(node, 1), &arg(node, 2), nullptr, style);
    case '^':
      // "^_" shares its first character with "^", so it is told apart here; its arguments are
      // base, subscript and superscript in that order.
      if (tag == "^_") return layout_scripts(ctx, arg(node, 1), &arg(node, 2), &arg(node, 3), style);
      return layout_scripts(ctx, arg(node, 1), nullptr, &arg(node, 2), style);
    case 'f': {
      // Only a third argument that is exactly the integer 0 takes the bar away (0.0 keeps it).
      const zu::JsonValue& flag = arg(node, 3);
      const bool no_bar = flag.is_number() && zu::json_number_int64(flag.number_text()) == 0;
      return layout_fraction(ctx, arg(node, 1), arg(node, 2), !no_bar, style);
    }
    case 'a':
      return layout_accent(ctx, text_arg(node, 1), arg(node, 2), style);
    case 'L': {
      const zu::JsonValue& lower = arg(node, 2);
      const zu::JsonValue& upper = arg(node, 3);
      // Only a null bound is dropped. Any other value, node or not, is passed on as a limit.
      return layout_large_operator(ctx, text_arg(node, 1), lower.is_null() ? nullptr : &lower,
                                   upper.is_null() ? nullptr : &upper, style);
    }
    case 'q': {
      // The index counts as present whenever the node has a third item, even when that item is
      // null.
      const bool has_index = node.items().size() > 2;
      return layout_root(ctx, arg(node, 1), has_index ? &arg(node, 2) : nullptr, style);
    }
    case 'd': {
      // The body is laid out first at the current style, then fenced by the two delimiter texts at
      // size S.
      const MathBox body = layout_math(ctx, arg(node, 3), style);
      return layout_fenced(ctx, text_arg(node, 1), text_arg(node, 2), S, body);
    }
    case 'm': {
      const zu::JsonValue& align = arg(node, 4);
      // The alignment falls back to "c" when the fourth argument is missing or is not a string.
      return layout_matrix(ctx, arg(node, 1), text_arg(node, 2), text_arg(node, 3), S, style.base_size,
                           align.is_string() ? std::string_view(align.as_string()) : std::string_view("c"));
    }
    default:
      return MathBox{};
  }
}

}  // namespace kestov
