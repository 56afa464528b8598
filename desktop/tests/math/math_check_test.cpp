// The math tree check: malformed trees are refused with their reason, well-formed ones pass.
#include <gtest/gtest.h>

#include "math/math_check.h"
#include "math_test_util.h"

namespace kestov {
namespace {

using mathtest::tree;

TEST(MathCheck, RefusesMalformedTreesWithTheirReason) {
  struct Row {
    const char* tree;
    const char* reason;
  };
  // A node is an array whose first item is a string. A name that is unknown, or known but given
  // the wrong number of arguments after it, is reported as unknown with that count. This is why
  // "f" with one argument and "^_" with two fail. Known shapes then report the first argument of
  // the wrong kind, as "name: kind".
  const Row rows[] = {
      {"5", "not a node: 5"},
      {"[]", "not a node: []"},
      {"[5, \"i\"]", "not a node: [5,\"i\"]"},
      {"[\"x\"]", "unknown node x with 0 arguments"},
      {"[\"f\", [\"n\", \"1\"]]", "unknown node f with 1 arguments"},
      {"[\"^_\", [\"i\", \"a\"], [\"i\", \"b\"]]", "unknown node ^_ with 2 arguments"},
      {"[\"_\", [\"i\", \"a\"], [\"i\", \"b\"], [\"i\", \"c\"]]", "unknown node _ with 3 arguments"},
      {"[\"a\", \"hat\"]", "unknown node a with 1 arguments"},
      {"[\"q\"]", "unknown node q with 0 arguments"},
      {"[\"gg\", []]", "unknown node gg with 1 arguments"},
      {"[\"g\", 5]", "g: row"},
      {"[\"g\"]", "g: row"},
      {"[\"r\", 5]", "r: text"},
      {"[\"i\"]", "i: text"},
      {"[\"t\", null]", "t: text"},
      {"[\"s\", \"1\"]", "s: em"},
      {"[\"a\", 1, [\"i\", \"x\"]]", "a: text"},
      {"[\"L\", 5, null, null]", "L: text"},
      {"[\"d\", \"(\", 5, [\"i\", \"x\"]]", "d: text"},
      {"[\"m\", 5, \"(\", \")\"]", "m: rows"},
      {"[\"m\", [5], \"(\", \")\"]", "m: row"},
      {"[\"m\", [[]], 1, \")\"]", "m: text"},
      {"[\"m\", [[]], \"(\"]", "unknown node m with 2 arguments"},
      // Depth first: the first fault in document order wins, wherever it sits.
      {"[\"g\", [[\"i\", \"x\"], [1], [\"r\", 5]]]", "not a node: [1]"},
      {"[\"f\", [\"g\", [[\"n\", \"1\"]]], [\"g\", [[\"i\"]]]]", "i: text"},
      {"[\"L\", \"∑\", [\"g\", 7], null]", "g: row"},
      {"[\"q\", [\"i\", \"x\"], [\"s\", \"3\"]]", "s: em"},
      {"[\"m\", [[[\"i\", \"x\"], 5]], 7, \")\"]", "not a node: 5"},
      {"[\"m\", [[[\"i\", \"x\"]], 5], \"(\", \")\"]", "m: row"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tree);
    // Only the message is returned. The fault's node is available through find_math_tree_fault.
    const std::optional<std::string> fault = check_math_tree(tree(r.tree));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(*fault, r.reason);
  }
}

TEST(MathCheck, AcceptsWellFormedTrees) {
  // A fraction's third argument is its bar flag, and null stands for an absent large-operator
  // limit. Both pass.
  const char* rows[] = {
      "[\"g\", []]",
      "[\"L\", \"∑\", null, null]",
      "[\"L\", \"∑\", [\"g\", [[\"i\", \"j\"], [\"o\", \"=\"], [\"n\", \"1\"]]], [\"g\", [[\"i\", \"p\"]]]]",
      "[\"_\", [\"a\", \"hat\", [\"g\", [[\"i\", \"x\"]]]], [\"g\", [[\"i\", \"n\"], [\"o\", \"+\"], [\"i\", \"h\"]]]]",
      "[\"f\", [\"n\", \"1\"], [\"i\", \"n\"], 0]",
      "[\"q\", [\"i\", \"x\"], [\"n\", \"3\"]]",
      "[\"d\", \"|\", \"|\", [\"i\", \"x\"]]",
      "[\"m\", [[[\"i\", \"a\"], [\"i\", \"b\"]], [[\"i\", \"c\"]]], \"(\", \")\"]",
      "[\"m\", [], \"\", \"\", 5]",  // the alignment is never checked
      "[\"s\", 0.25]",
      // Arguments beyond those named are neither checked nor used.
      "[\"i\", \"x\", 5]",
      "[\"g\", [], \"extra\"]",
      "[\"f\", [\"n\", \"1\"], [\"n\", \"2\"], 0, {\"x\": 1}]",
      "[\"q\", [\"i\", \"x\"], [\"n\", \"3\"], 7]",
  };
  // No fault means the check returns nullopt, not an empty message.
  for (const char* t : rows) {
    SCOPED_TRACE(t);
    EXPECT_EQ(check_math_tree(tree(t)), std::nullopt);
  }
}

TEST(MathCheck, NamesTheNodeWhereTheFaultWasFound) {
  const zu::JsonValue t = tree(R"(["g", [["i", "x"], ["_", ["i", "y"], ["r", 5]]]])");
  // The fault points at the innermost offending node, the ["r",5] inside the subscript, not at the
  // "_" or the group around it.
  const std::optional<MathTreeFault> f = find_math_tree_fault(t);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->message, "r: text");
  ASSERT_NE(f->node, nullptr);
  EXPECT_EQ(zu::json_write(*f->node), R"(["r",5])");
}

}  // namespace
}  // namespace kestov
