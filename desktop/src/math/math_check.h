// The check every math tree passes before it is laid out.
//
// A node is a JSON array whose first element is a string, the tag; the rest are its arguments:
//   "g" [nodes]                      a row of nodes with group spacing
//   "i" "n" "o" "r" "p" "k" "t" text identifier, number, operator, upright text, punctuation,
//                                    bold symbol, prose
//   "s" number                       a horizontal space of number x size
//   "_" base sub, "^" base sup, "^_" base sub sup
//   "f" num den [0: no bar]          fraction
//   "a" name body                    accent ("hat", "bar", "vec", "dot", "ddot", "ring", ...)
//   "L" text lower|null upper|null   large operator with limits
//   "q" body [index]                 root
//   "d" open close body              fenced body
//   "m" [[cells]] open close [align] matrix
// Arguments beyond those named are never checked and never used.
#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace kestov {

// The first fault of a tree, depth first: its text and the node (or value) it was found at.
struct MathTreeFault {
  std::string message;
  const zu::JsonValue* node = nullptr;  // points into the checked tree
};

std::optional<MathTreeFault> find_math_tree_fault(const zu::JsonValue& tree);

// Nothing for a valid tree, else the fault's text ("g: row", "unknown node f with 1 arguments").
std::optional<std::string> check_math_tree(const zu::JsonValue& tree);

}  // namespace kestov
