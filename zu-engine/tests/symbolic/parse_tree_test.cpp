// The precedence parser: tree shapes, weights, number literals and the texts it does not parse.
#include <gtest/gtest.h>

#include <string>

#include "symbolic/parse_tree.h"

namespace zu::test {
namespace {

using namespace expr_reader;

// Writes a parse tree out with every operator node in parentheses, so the grouping the parser
// chose can be compared as text: "a-b-c" comes out as "((a - b) - c)".
std::string node_text(const ParseNode& n) {
  using K = ParseNode::Kind;
  switch (n.kind) {
    case K::IntLiteral: return n.int_value.to_string();
    // std::to_string prints six decimals, so 1e5 gives "f100000.000000" and the overflowing 1e400
    // gives "finf".
    case K::FloatLiteral: return "f" + std::to_string(n.float_value);
    // Constant nodes print no value, so True, string literals, ... and 2j all read "Constant".
    case K::Constant: return "Constant";
    case K::Name: return n.text;
    case K::BinOp:
      return std::string("(") + node_text(*n.children[0]) + " " + n.op + " " +
             node_text(*n.children[1]) + ")";
    // No space follows a unary operator: "+x" gives "(+x)".
    case K::UnaryOp: return std::string("(") + n.op + node_text(*n.children[0]) + ")";
    case K::Call: {
      // Positional children come first, then the node's weight after "; kw". In the table, "f(x,
      // k=1)" keeps only x as a child and shows 2 there.
      std::string s = n.text + "(";
      for (std::size_t i = 0; i < n.children.size(); ++i) {
        s += (i ? ", " : "") + node_text(*n.children[i]);
      }
      return s + "; kw " + std::to_string(n.weight) + ")";
    }
    case K::Unsupported: return "Unsupported";
  }
  // Reached only when kind matches none of the cases above.
  return "?";
}

// "shape / weight" of the whole text, or "no parse" when it does not parse or leaves tokens over.
std::string parsed(std::string_view text) {
  // A text the tokenizer refuses reads "no tokens", which is kept apart from "no parse". Every
  // text in TextsWithoutAParse must therefore tokenize and then fail in the parser.
  std::optional<std::vector<Token>> tokens = tokenize_expression(text);
  if (!tokens) return "no tokens";
  TokenCursor c{std::move(*tokens), 0};
  ParseNodePtr n = parse_star_or_named(c);
  // A parse that stops before the End token also counts as a failure: "x y" reads x and leaves y
  // over.
  if (!n || c.peek().kind != TokenKind::End) return "no parse";
  // The weight is node_weight of the root, written after the shape.
  return node_text(*n) + " / " + std::to_string(node_weight(*n));
}

// The first rows pin Python precedence: "-x**2" negates the power, "2**3**2" groups to the right,
// and "2**-1" takes a unary minus as its exponent. The parser writes ** as ^. Texts outside the
// subset still parse, into an Unsupported node that carries a weight.
TEST(PrecedenceParser, ShapesAndWeights) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"-x**2", "(-(x ^ 2)) / 7"},
      {"2**3**2", "(2 ^ (3 ^ 2)) / 7"},
      {"2**-1", "(2 ^ (-1)) / 6"},
      {"a-b-c", "((a - b) - c) / 10"},
      {"a+b*c/d", "(a + ((b * c) / d)) / 14"},
      {"(x)", "x / 2"},
      {"+x", "(+x) / 4"},
      {"f()", "f(; kw 0) / 3"},
      {"f(x, k=1)", "f(x; kw 2) / 7"},
      {"f(x,)", "f(x; kw 0) / 5"},
      {"(f)(x)", "f(x; kw 0) / 5"},
      {"f(x)(y)", "Unsupported / 8"},
      {"f(*a)", "Unsupported / 7"},
      {"f(**a)", "Unsupported / 6"},
      {"f(x for x in y)", "Unsupported / 11"},
      {"x<y<z", "Unsupported / 9"},
      {"x not in y", "Unsupported / 6"},
      {"x is not y", "Unsupported / 6"},
      {"a or b or c", "Unsupported / 8"},
      {"a and b", "Unsupported / 6"},
      {"lambda x, y: x", "Unsupported / 8"},
      {"lambda: 1", "Unsupported / 3"},
      {"x if y else z", "Unsupported / 7"},
      {"not x", "Unsupported / 4"},
      {"~x", "Unsupported / 4"},
      {"a[1:2]", "Unsupported / 7"},
      {"a[::]", "Unsupported / 5"},
      {"a[]", "Unsupported / 4"},
      {"a[1, 2]", "Unsupported / 6"},
      {"x.y", "Unsupported / 4"},
      {"x // y", "Unsupported / 6"},
      {"x % y | z", "Unsupported / 10"},
      {"x @ y", "Unsupported / 6"},
      {"x << 1", "Unsupported / 5"},
      {"*x", "Unsupported / 4"},
      {"(y := 2)", "Unsupported / 4"},
      {"()", "Unsupported / 2"},
      {"(1,)", "Unsupported / 3"},
      {"(1, x)", "Unsupported / 5"},
      {"[x for x in y if x]", "Unsupported / 12"},
      {"[1, 2]", "Unsupported / 4"},
      {"[]", "Unsupported / 2"},
      {"{1: x, 2: y}", "Unsupported / 7"},
      {"{x for x in y}", "Unsupported / 9"},
      {"{**a}", "Unsupported / 3"},
      {"(x for x in y)", "Unsupported / 8"},
      {"True", "Constant / 1"},
      {"'a' 'b'", "Constant / 1"},
      {"...", "Constant / 1"},
      {"2j", "Constant / 1"},
      {"0x1F", "31 / 1"},
      {"0o17", "15 / 1"},
      {"0b11", "3 / 1"},
      {"0X_f", "15 / 1"},
      {"1_000", "1000 / 1"},
      {"000", "0 / 1"},
      {"123456789012345678901234567890", "123456789012345678901234567890 / 1"},
      {"1e5", "f100000.000000 / 1"},
      {".5", "f0.500000 / 1"},
      {"1.", "f1.000000 / 1"},
      {"1_e5", "f100000.000000 / 1"},
      {"1e400", "finf / 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.result) << c.text;
}

// Each text must give exactly "no parse", so malformed literals such as "0777" and "1__0" get past
// the tokenizer.
TEST(PrecedenceParser, TextsWithoutAParse) {
  const char* cases[] = {
      "f(k=1, x)", "f(**a, x)", "lambda x=1: x", "await x", "yield", "x if y", "x not y",
      "(a b)", "x.1", "x.if", "a[,]", "[x for a, b in y]", "{1: 2 3}", "(1 for x y)",
      "1__0", "0777", "0b102", "0x", "0x_", "1e", "1.2.3", "1_", "1e+", "1ej", "._5",
      "x +", "import", "x y",
  };
  for (const char* text : cases) EXPECT_EQ(parsed(text), "no parse") << text;
}

// Underscores between two digits, hex digits included, are dropped. One at either end, a doubled
// one, or one next to the decimal point gives a false result.
TEST(PrecedenceParser, DigitSeparators) {
  EXPECT_EQ(strip_digit_underscores("1_000_000"), "1000000");
  EXPECT_EQ(strip_digit_underscores("ff_ff"), "ffff");
  for (const char* bad : {"_1", "1_", "1__0", "1_.5", "1._5"}) {
    EXPECT_FALSE(strip_digit_underscores(bad)) << bad;
  }
}

}  // namespace
}  // namespace zu::test
