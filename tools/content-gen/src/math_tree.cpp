// Expansion of the compact math-tree notation, with the typesetter's rules for each tag.
#include "math_tree.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace content_gen {

using zu::JsonArray;
using zu::JsonValue;
using zu::OrMessage;

namespace {

// The tags a full-form node may start with. An array whose first element equals one of them
// exactly is read as a tagged node. Any other array becomes a group, or fails as an unknown tag.
constexpr std::array<std::string_view, 18> kTags = {"g", "i", "n", "o", "r", "p", "k", "t", "s",
                                                    "_", "^", "^_", "f", "a", "L", "q", "d", "m"};
// Single letters, looked up both by char for short leaves and by one-letter tag for full nodes.
// "s" is left out because a space holds a number rather than a text.
constexpr std::string_view kTextLeaves = "inorpkt";  // leaf tags that hold a text

// Only an exact match counts, so a leading short leaf such as "i:x" is not a tag, and its array is
// treated as a group.
bool is_tag(const JsonValue& v) {
  return v.is_string() && std::find(kTags.begin(), kTags.end(), v.as_string()) != kTags.end();
}

// Declared ahead because expand_group and expand_tagged recurse into nested nodes through expand.
OrMessage<JsonValue> expand(const Node& node);

// The colon must sit at index 1, so the tag is one character and the text is everything after it,
// further colons included: "r:a:b" gives ["r", "a:b"]. A missing colon, or one at any other place,
// fails.
OrMessage<JsonValue> expand_short_leaf(const Node& node) {
  const std::string& s = node.value().as_string();
  std::size_t colon = s.find(':');
  if (colon != 1) return node.fail("\"" + s + "\" is not a node (short leaves are written \"i:x\")");
  char tag = s[0];
  std::string text = s.substr(2);
  if (tag == 's') {
    // "s:0.25" becomes ["s", 0.25], the number built from its written text. "s:x" fails.
    if (!JsonValue::is_number_text(text)) return node.fail("the space \"" + s + "\" needs a number");
    return JsonValue::array({JsonValue::string("s"), JsonValue::number_text(text)});
  }
  // Short form is only for the seven text leaves and "s". "q:x" fails even though "q" is a valid
  // full-form tag.
  if (kTextLeaves.find(tag) == std::string_view::npos)
    return node.fail("\"" + s + "\": no leaf node has the tag \"" + std::string(1, tag) + "\"");
  return JsonValue::array({JsonValue::string(std::string(1, tag)), JsonValue::string(text)});
}

// The caller guarantees an array. Each item is expanded under the path "[i]", and the first
// failing item ends the group. An empty list still yields ["g", []].
OrMessage<JsonValue> expand_group(const Node& node) {
  JsonArray row;
  for (std::size_t i = 0; i < node.value().items().size(); ++i) row.push_back(ZU_TRY_MSG(expand(node.at(i))));
  return JsonValue::array({JsonValue::string("g"), JsonValue::array(std::move(row))});
}

// A node in full form: its tag, then its arguments checked and expanded by the tag's rule.
OrMessage<JsonValue> expand_tagged(const Node& node) {
  // expand has already checked that a[0] is a tag string, so the array is non-empty. n counts only
  // the arguments after the tag, and out starts with the tag.
  const JsonArray& a = node.value().items();
  const std::string& tag = a[0].as_string();
  const std::size_t n = a.size() - 1;
  JsonArray out{a[0]};
  // For "^" given one argument, lo = hi = 2, giving "takes 2 arguments, not 1". A range such as
  // f's gives "takes 2 to 3 arguments".
  auto arity = [&](std::size_t lo, std::size_t hi) -> OrMessage<Done> {
    if (n < lo || n > hi)
      return node.fail("the node \"" + tag + "\" takes " + std::to_string(lo) +
                       (hi > lo ? " to " + std::to_string(hi) : std::string()) + " arguments, not " +
                       std::to_string(n));
    return Done{};
  };
  // A failure inside argument i carries the path of that argument, for example record.math[1].
  auto sub = [&](std::size_t i) -> OrMessage<Done> {
    out.push_back(ZU_TRY_MSG(expand(node.at(i))));
    return Done{};
  };
  // Copies a string argument unchanged. Unlike Node::text, an empty string is accepted here.
  auto text = [&](std::size_t i) -> OrMessage<Done> {
    if (!a[i].is_string()) return node.at(i).fail("expected a text");
    out.push_back(a[i]);
    return Done{};
  };
  // Null stands for an absent part, such as a missing limit of "L". It is kept as null rather than
  // expanded.
  auto sub_or_null = [&](std::size_t i) -> OrMessage<Done> {
    if (a[i].is_null()) {
      out.push_back(a[i]);
      return Done{};
    }
    return sub(i);
  };

  // Returns the expanded group directly instead of wrapping it in out. This gives ["g", [...]] the
  // same shape a bare list produces.
  if (tag == "g") {
    ZU_TRY_MSG(arity(1, 1));
    if (!a[1].is_array()) return node.at(1).fail("a group holds a list of nodes");
    return expand_group(node.at(1));
  }
  if (kTextLeaves.find(tag) != std::string_view::npos) {
    ZU_TRY_MSG(arity(1, 1));
    ZU_TRY_MSG(text(1));
  } else if (tag == "s") {
    ZU_TRY_MSG(arity(1, 1));
    if (!a[1].is_number()) return node.at(1).fail("a space takes a number");
    out.push_back(a[1]);
  } else if (tag == "_" || tag == "^" || tag == "^_") {
    std::size_t count = tag == "^_" ? 3 : 2;
    ZU_TRY_MSG(arity(count, count));
    for (std::size_t i = 1; i <= count; ++i) ZU_TRY_MSG(sub(i));
  } else if (tag == "f") {
    ZU_TRY_MSG(arity(2, 3));
    ZU_TRY_MSG(sub(1));
    ZU_TRY_MSG(sub(2));
    if (n == 3) {
      if (!a[3].is_number()) return node.at(3).fail("the bar flag of a fraction is a number");
      out.push_back(a[3]);
    }
  } else if (tag == "a") {
    ZU_TRY_MSG(arity(2, 2));
    ZU_TRY_MSG(text(1));
    ZU_TRY_MSG(sub(2));
  } else if (tag == "L") {
    ZU_TRY_MSG(arity(3, 3));
    ZU_TRY_MSG(text(1));
    ZU_TRY_MSG(sub_or_null(2));
    ZU_TRY_MSG(sub_or_null(3));
  } else if (tag == "q") {
    ZU_TRY_MSG(arity(1, 2));
    for (std::size_t i = 1; i <= n; ++i) ZU_TRY_MSG(sub(i));
  } else if (tag == "d") {
    ZU_TRY_MSG(arity(3, 3));
    ZU_TRY_MSG(text(1));
    ZU_TRY_MSG(text(2));
    ZU_TRY_MSG(sub(3));
  } else {  // "m": rows of cells, the delimiters, an optional alignment
    ZU_TRY_MSG(arity(3, 4));
    Node rows = node.at(1);
    if (!a[1].is_array()) return rows.fail("a matrix holds a list of rows");
    JsonArray out_rows;
    // Each row must be a list, and each cell is expanded on its own. A row is not wrapped as a
    // group, but a cell written as a list becomes one.
    for (std::size_t r = 0; r < a[1].items().size(); ++r) {
      Node row = rows.at(r);
      if (!row.value().is_array()) return row.fail("a matrix row is a list of nodes");
      JsonArray cells;
      for (std::size_t c = 0; c < row.value().items().size(); ++c)
        cells.push_back(ZU_TRY_MSG(expand(row.at(c))));
      out_rows.push_back(JsonValue::array(std::move(cells)));
    }
    out.push_back(JsonValue::array(std::move(out_rows)));
    // The delimiters are checked only after every cell, so a bad cell is reported before a bad
    // delimiter.
    ZU_TRY_MSG(text(2));
    ZU_TRY_MSG(text(3));
    if (n == 4) ZU_TRY_MSG(text(4));
  }
  return JsonValue::array(std::move(out));
}

// A string becomes a short leaf, and any other non-array (number, null, object) fails. An array
// led by a colon-free string that is not a tag fails at the array's own path. Everything else is a
// group, including an empty array and one led by a short leaf or a nested list.
OrMessage<JsonValue> expand(const Node& node) {
  const JsonValue& v = node.value();
  if (v.is_string()) return expand_short_leaf(node);
  if (!v.is_array()) return node.fail("not a node");
  if (!v.items().empty() && is_tag(v.items()[0])) return expand_tagged(node);
  if (!v.items().empty() && v.items()[0].is_string() && v.items()[0].as_string().find(':') == std::string::npos)
    return node.fail("unknown node tag \"" + v.items()[0].as_string() + "\"");
  return expand_group(node);
}

}  // namespace

OrMessage<JsonValue> expand_math(const Node& node) { return expand(node); }

}  // namespace content_gen
