// Math trees of the content sources: the compact notation authors write and its expansion into
// the typesetter's node form, checked node by node.
//
// A node is a JSON array whose first element is its tag: ["i", "x"], ["^", base, exponent], ...
// Two short forms may stand wherever a node is expected:
//   - "tag:text" for a leaf node of the tags i, n, o, r, p, k, t ("i:x" is ["i", "x"]), and
//     "s:<number>" for a space ("s:0.25" is ["s", 0.25]);
//   - an array that does not begin with a tag is a group: ["i:x", "o:+", "n:1"] is
//     ["g", [["i", "x"], ["o", "+"], ["n", "1"]]].
// The full form is always accepted as well.
#pragma once

#include "base/or_message.h"
#include "json/value.h"
#include "source_node.h"

namespace content_gen {

// The tree at `node` in full node form, or the first fault with its path. Every node must have
// one of the typesetter's tags with its arguments.
zu::OrMessage<zu::JsonValue> expand_math(const Node& node);

}  // namespace content_gen
