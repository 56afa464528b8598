// Shared by the layout's files: argument access, a row being filled, and the constructs that
// the node dispatch hands out.
#pragma once

#include <cstddef>
#include <string_view>

#include "json/value.h"
#include "math/math_layout.h"

namespace kestov::layout {

// Argument i of a node (1 is the first after the tag); null when absent.
const zu::JsonValue& arg(const zu::JsonValue& node, std::size_t i);
// Argument i as a text; empty when absent or not a string.
std::string_view text_arg(const zu::JsonValue& node, std::size_t i);
// An array whose first element is a string (the tag).
bool is_node(const zu::JsonValue& v);
// The tag of a node, or empty when the value is not a node.
std::string_view tag_of(const zu::JsonValue& node);

// Boxes appended left to right from pen position 0.
class Row {
 public:
  void append(const MathBox& b) {
    place_box(box_, b, pen_, 0);
    pen_ += b.width;
  }
  void space(float w) { append(space_box(w)); }
  float pen() const { return pen_; }
  MathBox finish() && {
    box_.width = pen_;
    return std::move(box_);
  }

 private:
  MathBox box_;
  float pen_ = 0;
};

MathBox layout_group(const MathContext& ctx, const zu::JsonValue& children, const MathStyle& style);
MathBox layout_fraction(const MathContext& ctx, const zu::JsonValue& numerator,
                        const zu::JsonValue& denominator, bool bar, const MathStyle& style);
MathBox layout_root(const MathContext& ctx, const zu::JsonValue& body, const zu::JsonValue* index,
                    const MathStyle& style);
// Either script may be null (absent).
MathBox layout_scripts(const MathContext& ctx, const zu::JsonValue& base, const zu::JsonValue* sub,
                       const zu::JsonValue* sup, const MathStyle& style);
MathBox layout_large_operator(const MathContext& ctx, std::string_view text, const zu::JsonValue* lower,
                              const zu::JsonValue* upper, const MathStyle& style);
MathBox layout_accent(const MathContext& ctx, std::string_view name, const zu::JsonValue& body,
                      const MathStyle& style);

}  // namespace kestov::layout
