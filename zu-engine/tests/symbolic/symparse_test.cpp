// The expression reader: texts written with the conveniences of handwritten formulas, against
// sympy's reading of the same expression spelled out; and every refusal with its message.
#include <gtest/gtest.h>

#include <string>

#include "symbolic/symparse.h"
#include "sympy_tables.h"

namespace zu::test {
namespace {

// Our reading as a single string: the expression on success, or the refusal prefixed with
// "message: ", the form that both the sympy table and the refusal cases use.
std::string read_text(std::string_view text) {
  OrMessage<Expr> r = parse_expression(text);
  return r ? expr_to_string(*r) : "message: " + r.message();
}

TEST(ExpressionReader, ReadsAgainstSympy) {
  // Column 0 is the text and the case key; column 1 is sympy's reading, unless
  // symparse_sympy111_departures.tsv lists another answer for that text.
  check_sympy_table("symparse_sympy111.tsv", 1, [](const CaseRow& row) { return read_text(row[0]); });
}

// n copies of item with between after every copy but the last; an n of 1 or less gives the item
// once, e.g. repeated("x", "+", 3) is "x+x+x".
std::string repeated(std::string_view item, std::string_view between, int n) {
  std::string s(item);
  for (int i = 1; i < n; ++i) (s += between) += item;
  return s;
}

TEST(ExpressionReader, Refusals) {
  // The term limits lie between 40 and 41 symbols and between 53 and 54 ones, so each pair holds
  // the last text accepted and the first refused.
  const std::string x40 = repeated("x", "+", 40), x41 = repeated("x", "+", 41);
  const std::string one53 = repeated("1", "+", 53), one54 = repeated("1", "+", 54);
  // "x" and 299 blanks make 300 characters, the longest text accepted; trailing blanks still count
  // toward the length.
  const std::string long300 = "x" + std::string(299, ' '), long301 = "x" + std::string(300, ' ');
  // U+2212 takes three bytes, so minus299 is 898 bytes but 300 characters, and minus300 is one
  // character too long.
  const std::string minus299 = repeated("\u2212", "", 299) + "x", minus300 = "\u2212" + minus299;
  const struct {
    std::string text;
    std::string result;
  } cases[] = {
      {"", "message: the expression is missing or too long"},
      {" \t\u3000", "message: the expression is missing or too long"},
      {long300, "x"},
      {long301, "message: the expression is missing or too long"},
      // Characters, not bytes, count: 299 three-byte minus signs and a letter pass the length
      // check (and then weigh too much).
      {minus299, "message: the expression is too complex"},
      {minus300, "message: the expression is missing or too long"},
      {std::string(149, '(') + "x" + std::string(149, ')'), "x"},
      {x40, "40*x"},
      {x41, "message: the expression is too complex"},
      {one53, "53"},
      {one54, "message: the expression is too complex"},
      {"x y", "message: cannot read the expression 'x y'"},
      {"x 2", "message: cannot read the expression 'x 2'"},
      {"pi r", "message: cannot read the expression 'pi r'"},
      {"# note", "message: cannot read the expression '# note'"},
      {"x\n+1", "message: cannot read the expression 'x\\n+1'"},
      {"x$", "message: cannot read the expression 'x$'"},
      {"sin\u00b2x", "message: unknown name 'sin' (this capability uses x, y, z, t)"},
      {"0x10", "message: unknown name 'x10' (this capability uses x, y, z, t)"},
      {"a+1", "message: unknown name 'a' (this capability uses x, y, z, t)"},
      {"\u03b8", "message: unknown name 'theta' (this capability uses x, y, z, t)"},
      {"E", "message: unknown name 'E' (this capability uses x, y, z, t)"},
      {"f(x)", "message: unsupported syntax in 'f(x)'"},
      {"sin(x, y)", "message: unsupported syntax in 'sin(x, y)'"},
      {"sin(x=1)", "message: unsupported syntax in 'sin(x=1)'"},
      {"sin()", "message: unsupported syntax in 'sin()'"},
      {"Abs(x)", "message: unsupported syntax in 'Abs(x)'"},
      {"x < 1", "message: unsupported syntax in 'x < 1'"},
      {"True", "message: unsupported syntax in 'True'"},
      {"x, y", "message: unsupported syntax in 'x, y'"},
      {"x,", "message: unsupported syntax in 'x,'"},
      {"x if y else z", "message: unsupported syntax in 'x if y else z'"},
      {"'x'", "message: unsupported syntax in \"'x'\""},
      {"x // 2", "message: unsupported syntax in 'x // 2'"},
      // Implicit multiplication splits literals with letters: 2j is 2*j, 0b101 is 0*b101.
      {"2j", "message: unknown name 'j' (this capability uses x, y, z, t)"},
      {"0b101", "message: unknown name 'b101' (this capability uses x, y, z, t)"},
      {"2.5j", "message: unknown name 'j' (this capability uses x, y, z, t)"},
      {"1e400", "message: unsupported syntax in '1e400'"},
      {"1/0", "message: division by zero in the expression"},
      {"x/(x-x)", "message: division by zero in the expression"},
      {"a/0", "message: unknown name 'a' (this capability uses x, y, z, t)"},
      {"1/0+a", "message: division by zero in the expression"},
      {"sin**99(x)", "message: exponents are limited to 64 in size"},
      {"x**65", "message: exponents are limited to 64 in size"},
      {"2**(-65)", "message: exponents are limited to 64 in size"},
      {"x**(130/2)", "message: exponents are limited to 64 in size"},
      {"log(0)", "message: the expression is undefined"},
      {"0**(-1)", "message: the expression is undefined"},
  };
  // A failure shows the input text, since many cases share one message.
  for (const auto& c : cases) EXPECT_EQ(read_text(c.text), c.result) << c.text;
}

TEST(ExpressionReader, RewritingHelpers) {
  // A backreference in the template copies the captured digit, as in a regular-expression
  // substitution.
  EXPECT_EQ(replace_by_pattern("(\\d)x", "\\1*x", "2x+3x"), "2*x+3*x");
  // A template that the substitution refuses leaves the text as it was.
  EXPECT_EQ(replace_by_pattern("(\\d)x", "\\9", "2x"), "2x");
  // The magnitude of an integer exponent comes back as a double, -65 giving 65; a symbol gives
  // none.
  EXPECT_EQ(exponent_magnitude(Expr::integer(-65)), 65.0);
  EXPECT_FALSE(exponent_magnitude(Expr::symbol("x")));
  // The reader knows 19 function names, listed from arcsin.
  EXPECT_EQ(reader_functions().size(), 19u);
  EXPECT_EQ(reader_functions().front().name, "arcsin");
}

}  // namespace
}  // namespace zu::test
