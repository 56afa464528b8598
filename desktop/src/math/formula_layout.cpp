// Line breaking and shrinking of the capability page's formulas.
#include "math/formula_layout.h"

#include "engine/json_number.h"
#include "math/layout_parts.h"

namespace kestov {

namespace {

using zu::JsonValue;

JsonValue group_node(zu::JsonArray nodes) {
  // Wraps nodes as ["g", [nodes...]].
  return JsonValue::array({JsonValue::string("g"), JsonValue::array(std::move(nodes))});
}

// A top-level ["s", v] with v >= 0.99: a quad or wider space, where the equation may break.
bool is_break_space(const JsonValue& node) {
  // ["s", 1.0] and ["s", 2] count as break spaces; ["s", 0.5] does not, and neither does a
  // non-number argument.
  if (layout::tag_of(node) != "s") return false;
  const JsonValue& v = layout::arg(node, 1);
  if (!v.is_number()) return false;
  const std::optional<double> em = zu::json_number_double(v.number_text());
  return em && *em >= 0.99;
}

// Lays out in display style, with the same colour for both context colours.
MathBox layout_display(const MathFonts& fonts, const JsonValue& tree, Rgba colour, float size) {
  return layout_math(MathContext{&fonts, colour, colour}, tree, MathStyle{size, size, true});
}

}  // namespace

// The width is never taken as less than 80, however narrow the available space.
float formula_available_width(float available) { return fmax2(available, 80.0f); }

std::vector<JsonValue> split_formula_chunks(const JsonValue& tree) {
  // A tree that is not a group with a list becomes a single chunk.
  if (layout::tag_of(tree) != "g" || !layout::arg(tree, 1).is_array()) return {tree};
  std::vector<JsonValue> chunks;
  zu::JsonArray current;
  for (const JsonValue& node : layout::arg(tree, 1).items()) {
    // Break spaces are dropped between chunks. One met while current is empty is kept as a node,
    // so [a, s, b, s, s, c] gives [a], [b], [s, c].
    if (is_break_space(node) && !current.empty()) {
      chunks.push_back(group_node(std::move(current)));
      current.clear();
      continue;
    }
    current.push_back(node);
  }
  if (!current.empty()) chunks.push_back(group_node(std::move(current)));
  return chunks;
}

// Fills lines greedily, with a quad of the formula size between chunks. Taking the quad as 16,
// widths 40, 40, 40 and an available width of 100 give [0, 1] and then [2]: 16+40+40 = 96 fits,
// but 16+96+40 does not. A chunk wider than the available width still gets a line of its own.
std::vector<std::vector<std::size_t>> fill_formula_lines(std::span<const float> chunk_widths, float available) {
  const float quad = kCapabilityFormulaSize;  // the ["s", 1.0] between pieces of one line
  std::vector<std::vector<std::size_t>> lines;
  std::vector<std::size_t> line;
  float running = 0;
  for (std::size_t i = 0; i < chunk_widths.size(); ++i) {
    const float w = chunk_widths[i];
    if (!line.empty() && quad + running + w > available) {
      lines.push_back(std::move(line));
      line.clear();
      running = 0;
    }
    if (!line.empty()) running += quad;
    line.push_back(i);
    running += w;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<MathBox> layout_capability_formula(const MathFonts& fonts, const JsonValue& tree, Rgba colour,
                                               float available) {
  const float size = kCapabilityFormulaSize;
  std::vector<MathBox> out;
  MathBox whole = layout_display(fonts, tree, colour, size);
  // A formula that fits whole is laid out once and never split.
  if (whole.width <= available) {
    out.push_back(std::move(whole));
    return out;
  }
  const std::vector<JsonValue> chunks = split_formula_chunks(tree);
  std::vector<float> widths;
  for (const JsonValue& c : chunks) widths.push_back(layout_display(fonts, c, colour, size).width);
  for (const std::vector<std::size_t>& line : fill_formula_lines(widths, available)) {
    zu::JsonArray nodes;
    for (std::size_t i : line) {
      if (!nodes.empty())
        nodes.push_back(JsonValue::array({JsonValue::string("s"), JsonValue::number_text("1.0")}));
      nodes.push_back(chunks[i]);
    }
    const JsonValue node = group_node(std::move(nodes));
    MathBox box = layout_display(fonts, node, colour, size);
    if (box.width > available)
      box = layout_display(fonts, node, colour, fmax2(available / box.width, kCapabilityFormulaMinScale) * size);
    out.push_back(std::move(box));
  }
  return out;
}

MathBox layout_condition_formula(const MathFonts& fonts, const JsonValue& tree, Rgba colour, float available) {
  const MathContext ctx{&fonts, colour, colour};
  const float size = kConditionFormulaSize;
  // Uses text style. A box that is too wide is shrunk in proportion, but never below
  // kConditionFormulaMinSize.
  MathBox box = layout_math(ctx, tree, MathStyle{size, size, false});
  if (box.width > available) {
    const float s = fmax2(size * available / box.width, kConditionFormulaMinSize);
    box = layout_math(ctx, tree, MathStyle{s, s, false});
  }
  return box;
}

FormulaFrame capability_formula_frame(const MathBox& box, float available) {
  // The width is clipped to the available width. The height adds 4 of padding, and the baseline
  // sits 2 below the top.
  return {fmin2(box.width, available), box.ascent + box.depth + 4, box.ascent + 2};
}

FormulaFrame condition_formula_frame(const MathBox& box, float available) {
  // Same as the capability frame, with half the padding: 2 in height and a baseline 1 below the
  // top.
  return {fmin2(box.width, available), box.ascent + box.depth + 2, box.ascent + 1};
}

}  // namespace kestov
