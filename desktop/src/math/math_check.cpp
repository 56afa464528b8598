// The math tree check: node shapes and argument counts, depth first, first fault wins.
#include "math/math_check.h"

#include <string_view>

namespace kestov {

namespace {

using zu::JsonValue;
using Fault = std::optional<MathTreeFault>;

// The fault keeps the address of the offending value, so it is valid only while the checked tree
// lives.
Fault fault(std::string message, const JsonValue& at) { return MathTreeFault{std::move(message), &at}; }

// Declared ahead because check_optional_node calls it and it recurses into every child.
Fault check_node(const JsonValue& v);

// This also covers known tags given the wrong count, e.g. ["f", x] reports "unknown node f with 1
// arguments".
Fault unknown(const JsonValue& node, std::string_view tag, std::size_t n) {
  return fault("unknown node " + std::string(tag) + " with " + std::to_string(n) + " arguments", node);
}

// JSON null stands for an absent operand, as for the limits of "L".
Fault check_optional_node(const JsonValue& v) { return v.is_null() ? Fault{} : check_node(v); }

Fault check_node(const JsonValue& v) {
  // An empty array, or one whose first element is not a string, is rejected before any tag is
  // read.
  if (!v.is_array() || v.items().empty() || !v.items()[0].is_string())
    return fault("not a node: " + zu::json_write(v), v);
  const zu::JsonArray& a = v.items();
  const std::string& tag = a[0].as_string();
  const std::size_t n = a.size() - 1;
  auto text_fault = [&] { return fault(tag + ": text", v); };

  // An empty row passes; children are checked in order and the first failing child ends the check,
  // so later siblings are never looked at.
  if (tag == "g") {
    if (n < 1 || !a[1].is_array()) return fault("g: row", v);
    for (const JsonValue& child : a[1].items())
      if (Fault f = check_node(child)) return f;
    return {};
  }
  // Only the first argument must be a string; further arguments are ignored.
  if (tag == "i" || tag == "k" || tag == "n" || tag == "o" || tag == "p" || tag == "r" || tag == "t") {
    if (n < 1 || !a[1].is_string()) return text_fault();
    return {};
  }
  if (tag == "s") {
    if (n < 1 || !a[1].is_number()) return fault("s: em", v);
    return {};
  }
  // Exactly two operands are needed; any other count falls through to the unknown-node fault.
  if ((tag == "_" || tag == "^") && n == 2) {
    if (Fault f = check_node(a[1])) return f;
    return check_node(a[2]);
  }
  if (tag == "^_" && n == 3) {
    for (std::size_t i = 1; i <= 3; ++i)
      if (Fault f = check_node(a[i])) return f;
    return {};
  }
  // Only the two parts are checked; a third argument (the bar flag) is not examined.
  if (tag == "f" && n >= 2) {
    if (Fault f = check_node(a[1])) return f;
    return check_node(a[2]);
  }
  if (tag == "a" && n == 2) {
    if (!a[1].is_string()) return text_fault();
    return check_node(a[2]);
  }
  if (tag == "L" && n == 3) {
    if (!a[1].is_string()) return text_fault();
    if (Fault f = check_optional_node(a[2])) return f;
    return check_optional_node(a[3]);
  }
  // The index is optional by count, not by null: a null second argument fails as "not a node".
  if (tag == "q" && n >= 1) {
    if (Fault f = check_node(a[1])) return f;
    return n >= 2 ? check_node(a[2]) : Fault{};
  }
  if (tag == "d" && n == 3) {
    if (!a[1].is_string() || !a[2].is_string()) return text_fault();
    return check_node(a[3]);
  }
  // Rows may differ in length and may be empty; a fourth argument (alignment) is not checked.
  if (tag == "m" && n >= 3) {
    if (!a[1].is_array()) return fault("m: rows", v);
    for (const JsonValue& row : a[1].items()) {
      if (!row.is_array()) return fault("m: row", v);
      for (const JsonValue& cell : row.items())
        if (Fault f = check_node(cell)) return f;
    }
    if (!a[2].is_string() || !a[3].is_string()) return text_fault();
    return {};
  }
  return unknown(v, tag, n);
}

}  // namespace

std::optional<MathTreeFault> find_math_tree_fault(const zu::JsonValue& tree) { return check_node(tree); }

// Keeps only the message and drops the node pointer.
std::optional<std::string> check_math_tree(const zu::JsonValue& tree) {
  if (std::optional<MathTreeFault> f = check_node(tree)) return std::move(f->message);
  return std::nullopt;
}

}  // namespace kestov
