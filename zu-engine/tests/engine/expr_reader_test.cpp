// Reading expression trees from JSON: the node kinds, the lenient fields, and every failure text.
#include <gtest/gtest.h>

#include "engine/expr.h"
#include "expr_test_util.h"

namespace zu {
namespace {

using test::describe;
using test::json;

// Checks read_expr_node, which turns a parsed JSON value into an ExprNode tree, against tables of
// ReadCase rows. Each row holds JSON text and one expected string: the tree as test::describe
// writes it, or the exact failure message. The success table covers every node kind, the lenient
// fields and which key decides when several appear. The failure table covers every message,
// including failures deep in a tree. Two more tests fix the integer code of each function name and
// show that a list of items is read in order and stops at its first failing item.
struct ReadCase {
  const char* json;
  const char* expected;  // the tree described, or the failure message
};

// Tiny numbers read as the nearest double, keeping the sign of zero, while overflowing ones fail
// as bad number. q and c members that are not finite numbers read as 0/1 and 0,0. A power keeps
// only its last two children. A LambertW branch of -1 or -1.0 selects the lower branch, which
// describe marks with a -1 suffix.
TEST(ExprReader, ReadsEveryNodeKind) {
  const ReadCase cases[] = {
      {R"({"n": 2.5})", "N(2.5)"},
      {R"({"n": 0.1})", "N(0.1)"},
      {R"({"n": 1e-400})", "N(0)"},  // below the double range: the nearest double
      {R"({"n": -1e-400})", "N(-0)"},
      {R"({"n": 4.9e-324})", "N(5e-324)"},
      {R"({"k": "e"})", "N(2.718281828459045)"},
      {R"({"k": "pi"})", "N(3.141592653589793)"},
      {R"({"q": [1, 3]})", "Q(1/3)"},
      {R"({"q": ["a", "b"]})", "Q(0/1)"},
      {R"({"q": [1e400, 1e400, 7]})", "Q(0/1)"},
      {R"({"c": [1, -2]})", "C(1,-2)"},
      {R"({"c": [1e400, "x", 5]})", "C(0,0)"},
      {R"({"s": "x"})", "S(x)"},
      {R"({"s": ""})", "S()"},
      {R"({"+": []})", "+()"},
      {R"({"+": [{"n": 1}, {"s": "y"}]})", "+(N(1),S(y))"},
      {R"({"*": [{"n": 2}, {"+": [{"s": "a"}]}]})", "*(N(2),+(S(a)))"},
      {R"({"^": [{"s": "x"}, {"n": 2}]})", "^(S(x),N(2))"},
      {R"({"^": [{"n": 1}, {"n": 2}, {"n": 3}]})", "^(N(2),N(3))"},
      {R"({"f": "sin", "a": [{"s": "x"}]})", "sin(S(x))"},
      {R"({"f": "log1p", "a": [{"s": "x"}, {"s": "y"}]})", "log1p(S(x),S(y))"},
      {R"({"f": "exp", "a": []})", "exp()"},
      {R"({"f": "LambertW", "a": [{"n": 1}]})", "LambertW(N(1))"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0}]})", "LambertW(N(1),N(0))"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1}]})", "LambertW-1(N(1),N(-1))"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1.0}]})", "LambertW-1(N(1),N(-1))"},
      // Keys are tried in a fixed order; the first that applies decides.
      {R"({"s": "x", "n": 2})", "N(2)"},
      {R"({"k": 2, "s": "x"})", "S(x)"},
      {R"({"q": 2, "c": [1, 2]})", "C(1,2)"},
      {R"({"s": "x", "+": 5})", "S(x)"},
      {R"({"+": [], "f": "sin", "a": 5})", "+()"},
      // A key given twice: the last member counts.
      {R"({"n": 1, "n": 2})", "N(2)"},
  };
  // ASSERT ends the whole test at the first row that does not read, so the rows after it go
  // unchecked until that row is mended.
  for (const ReadCase& c : cases) {
    // If the text itself does not parse, test::json records a failure and hands back an empty
    // JsonValue.
    OrMessage<ExprNode> r = read_expr_node(json(c.json));
    ASSERT_TRUE(r.ok()) << c.json << ": " << r.message();
    // describe prints the shortest text that reads back to the same double, so 4.9e-324 appears as
    // 5e-324 and -1e-400 appears as -0.
    EXPECT_EQ(describe(*r), c.expected) << c.json;
  }
}

// Messages are compared in full, so a trailing space matters: an empty constant name, or a
// function name that is not a string, leaves the message ending in a space. When a key's value has
// the wrong JSON type, n, c, s and the lists each give their own message, but k and q fall through
// to unknown expression node.
TEST(ExprReader, FailureMessages) {
  const ReadCase cases[] = {
      {R"(5)", "an expression node must be an object"},
      {R"([{"n": 1}])", "an expression node must be an object"},
      {R"({"n": "2"})", "bad number"},
      {R"({"n": null})", "bad number"},
      {R"({"n": 1e400})", "bad number"},
      {R"({"n": -1e400})", "bad number"},
      {R"({"k": "E"})", "unknown constant E"},
      {R"({"k": ""})", "unknown constant "},
      {R"({"q": [1]})", "bad ratio"},
      {R"({"c": 3})", "bad complex"},
      {R"({"c": [1]})", "bad complex"},
      {R"({"s": 1})", "bad symbol"},
      {R"({"+": {"n": 1}})", "bad list"},
      {R"({"*": 3})", "bad list"},
      {R"({"^": 3})", "bad list"},
      {R"({"^": [{"s": "x"}]})", "bad power"},
      {R"({"^": []})", "bad power"},
      {R"({"f": "sin", "a": {"n": 1}})", "bad list"},
      {R"({"f": "Sin", "a": [{"n": 1}]})", "unsupported function Sin"},
      {R"({"f": "sqrt", "a": [{"n": 1}]})", "unsupported function sqrt"},
      {R"({"f": "lambertw", "a": [{"n": 1}]})", "unsupported function lambertw"},
      {R"({"f": 3, "a": [{"n": 1}]})", "unsupported function "},
      {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0}, {"n": 0}]})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"s": "k"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"n": 1}, -1]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": "-1"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 1}]})", "unsupported LambertW branch 1"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -2.0}]})", "unsupported LambertW branch -2"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 1e21}]})",
       "unsupported LambertW branch 1000000000000000000000"},
      {R"({"f": "LambertW", "a": [{"k": "x"}]})", "unknown constant x"},
      {R"({"f": "sin"})", "unknown expression node"},
      {R"({"a": []})", "unknown expression node"},
      {R"({})", "unknown expression node"},
      {R"({"k": 2})", "unknown expression node"},
      {R"({"q": {"n": 1}})", "unknown expression node"},
      // A failure deep in the tree is the failure of the whole tree.
      {R"({"+": [{"n": 1}, {"*": [{"s": "x"}, {"k": "tau"}]}]})", "unknown constant tau"},
      {R"({"^": [{"s": "x"}, {"f": "sin", "a": [{"n": "1"}]}]})", "bad number"},
  };
  for (const ReadCase& c : cases) {
    OrMessage<ExprNode> r = read_expr_node(json(c.json));
    // The streamed describe(*r) runs only when the assertion fails, that is, when the row did
    // read, so it shows the tree that was produced.
    ASSERT_FALSE(r.ok()) << c.json << " read as " << describe(*r);
    EXPECT_EQ(r.message(), c.expected) << c.json;
  }
}

// The cast compares each ExprFunc with a fixed integer, so reordering or inserting enumerators
// breaks this test. LambertW with one argument keeps code 14, not the lower-branch value.
TEST(ExprReader, FunctionCodesByName) {
  const std::pair<const char*, int> names[] = {
      {"sin", 0},  {"cos", 1},   {"tan", 2},  {"asin", 3},  {"acos", 4},  {"atan", 5},
      {"exp", 6},  {"expm1", 7}, {"log", 8},  {"log1p", 9}, {"Abs", 10},  {"sinh", 11},
      {"cosh", 12}, {"tanh", 13}, {"LambertW", 14},
  };
  for (auto [name, code] : names) {
    // For sin this builds {"f": "sin", "a": [{"n": 0.5}]}.
    std::string text = std::string(R"({"f": ")") + name + R"(", "a": [{"n": 0.5}]})";
    OrMessage<ExprNode> r = read_expr_node(json(text));
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_EQ(static_cast<int>(r->func), code) << name;
  }
}

TEST(ExprReader, ItemsStopAtTheFirstFailure) {
  // The second item fails as bad symbol, and the unknown constant in the third is never reported,
  // because only the first failure is carried.
  JsonValue items = json(R"([{"n": 1}, {"s": 2}, {"k": "nope"}])");
  OrMessage<std::vector<ExprNode>> r = read_expr_items(items.items());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "bad symbol");

  OrMessage<std::vector<ExprNode>> ok = read_expr_array(json(R"([{"n": 1}, {"s": "b"}])"));
  ASSERT_TRUE(ok.ok());
  ASSERT_EQ(ok->size(), 2u);
  EXPECT_EQ(describe((*ok)[1]), "S(b)");
  // read_expr_array takes the JSON array itself and refuses an object as bad list.
  EXPECT_EQ(read_expr_array(json(R"({"n": 1})")).message(), "bad list");
}

}  // namespace
}  // namespace zu
