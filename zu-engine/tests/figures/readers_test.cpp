// Readers of given inputs: value texts, numbers with units, assignment lists, boolean formulas
// and the graph node filter.
#include "figures/readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "json/value.h"

namespace zu {
namespace {

// Each ArgValue kind becomes text as follows. Floats keep a decimal point and large magnitudes
// such as 1e16 switch to exponent form. JSON booleans and strings give their plain text. JSON null
// and arrays give no text at all, so callers must handle an empty optional.
TEST(FigureReaders, ArgumentTexts) {
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Float{3.0}}), "3.0");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Float{1e16}}), "1e+16");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Int{-3}}), "-3");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Text{"1 2 3"}}), "1 2 3");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Json{JsonValue::boolean(true)}}), "true");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Json{JsonValue::string("a")}}), "a");
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Json{JsonValue::null()}}), std::nullopt);
  EXPECT_EQ(figure_arg_text(ArgValue{ArgValue::Json{JsonValue::array()}}), std::nullopt);
}

// Accepted texts show the sign may be the Unicode minus, and surrounding spaces are dropped. An
// exponent without digits ("2e", "2e+") is left as the unit. Underflow reads as 0, but overflow
// rejects the text. Operators, parentheses, a second decimal point, a bare point, a bare unit and
// empty text all reject.
TEST(FigureReaders, NumbersWithUnits) {
  struct Case {
    const char* text;
    bool reads;
    double value;
    const char* unit;
  };
  const Case cases[] = {
      {"3 kg", true, 3, "kg"},
      {"\u22122.5e3 m/s", true, -2500, "m/s"},
      {"2e", true, 2, "e"},
      {"2e+", true, 2, "e+"},
      {"  12  ", true, 12, ""},
      {"+.5", true, 0.5, ""},
      {"5.", true, 5, ""},
      {"1e-400", true, 0, ""},
      {"4 + x", false, 0, ""},
      {"4 (m)", false, 0, ""},
      {"2^3", false, 0, ""},
      {"1e400", false, 0, ""},
      {".", false, 0, ""},
      {"1.2.3", false, 0, ""},
      {"kg", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    const auto r = read_figure_number(c.text);
    // The test stops at the first case whose accept or reject outcome is wrong, so the value
    // checks below never look inside an empty result. Streaming c.text names the failing case.
    ASSERT_EQ(r.has_value(), c.reads) << c.text;
    if (!r) continue;
    // Compares the doubles exactly; every expected value here is exactly representable.
    EXPECT_EQ(r->first, c.value) << c.text;
    EXPECT_EQ(r->second, c.unit) << c.text;
  }
}

// The cases pin several rules. Names and values join by '=' or ':', with optional spaces. Entries
// are separated by commas, semicolons or plain spaces. Values are truth words or the digits 0 and
// 1, so "1." and "2" reject. Names are case sensitive, and a repeated name rejects. Six entries
// pass and seven reject. With trailing spaces, a text of 400 characters passes while 401 rejects.
TEST(FigureReaders, AssignmentLists) {
  struct Case {
    std::string text;
    std::vector<std::string> names;  // empty: does not read
  };
  const Case cases[] = {
      {"a=1, b=false", {"a", "b"}},
      {"a = 1 b = 0", {"a", "b"}},
      {"a:T;b:f", {"a", "b"}},
      {"A=1,a=0", {"A", "a"}},
      {"a=1.", {}},
      {"a=2", {}},
      {"a=1,a=0", {}},
      {"x_1=yes", {}},
      {"a=", {}},
      {"=1", {}},
      {"a b=1", {}},
      {"a=1,b=1,c=1,d=1,e=1,f=1", {"a", "b", "c", "d", "e", "f"}},
      {"a=1,b=1,c=1,d=1,e=1,f=1,g=1", {}},
      {"", {}},
      {" , ", {}},
      {"a=1" + std::string(397, ' '), {"a"}},
      {"a=1" + std::string(398, ' '), {}},
  };
  for (const Case& c : cases) {
    const auto r = read_assignments(c.text);
    // An empty names list in a case means the text must be rejected.
    ASSERT_EQ(r.has_value(), !c.names.empty()) << c.text;
    if (!r) continue;
    std::vector<std::string> names;
    for (const Assignment& a : *r) names.push_back(a.name);
    // Names must come back in the order they appear in the text.
    EXPECT_EQ(names, c.names) << c.text;
  }
  // In "p = TRUE; q:0" the value TRUE begins at offset 4. value_end 8 is one past its last
  // character, a half-open range into the original text.
  const auto r = read_assignments("p = TRUE; q:0");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].value_start, 4u);
  EXPECT_EQ((*r)[0].value_end, 8u);
  EXPECT_TRUE(assignment_truth("TRUE"));
  EXPECT_TRUE(assignment_truth("t"));
  EXPECT_FALSE(assignment_truth("0"));
}

// Variables come back deduplicated in order of first appearance. tokens counts each occurrence, so
// "a ∧ ¬a" gives one variable and two tokens. The constants 1 and true count as neither, while 10
// and 1.5 reject the formula. A formula with no variable, or with only a lone variable, rejects.
// Comparison and arithmetic signs reject, as do two names without an operator. Six variables pass
// and seven reject. A trailing operator, as in "a and", is accepted.
TEST(FigureReaders, Formulas) {
  struct Case {
    const char* text;
    std::vector<std::string> variables;  // empty: does not read
    std::size_t tokens;
  };
  const Case cases[] = {
      {"a and not b", {"a", "b"}, 2},
      {"(p -> q) & !r", {"p", "q", "r"}, 3},
      {"A | a", {"A", "a"}, 2},
      {"1 | x", {"x"}, 1},
      {"a ∧ ¬a", {"a"}, 2},
      {"p <=> q", {"p", "q"}, 2},
      {"x XOR true", {"x"}, 1},
      {"a and", {"a"}, 1},
      {"p = q", {}, 0},
      {"x1 < y", {}, 0},
      {"a + b", {}, 0},
      {"p q", {}, 0},
      {"x", {}, 0},
      {"10 | x", {}, 0},
      {"1.5 | x", {}, 0},
      {"true and false", {}, 0},
      {"a|b|c|d|e|f|g", {}, 0},
      {"a|b|c|d|e|f", {"a", "b", "c", "d", "e", "f"}, 6},
  };
  for (const Case& c : cases) {
    const auto r = read_formula(c.text);
    ASSERT_EQ(r.has_value(), !c.variables.empty()) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->variables, c.variables) << c.text;
    EXPECT_EQ(r->tokens.size(), c.tokens) << c.text;
  }
  // The second token is the q in "(p -> q) & !r": '(' is offset 0, p is 1, and q sits at 6, so its
  // span is 6 to 7.
  const auto r = read_formula("(p -> q) & !r");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tokens[1].start, 6u);
  EXPECT_EQ(r->tokens[1].end, 7u);
  EXPECT_EQ(r->tokens[1].name, "q");
}

// The checks record what must hold for nodes "1" to "3". For the number input w, 2.0 fails while
// 2.5 and 4.0 pass. The integer input k passes 2.0. The vector input v fails 3.0. A symbol without
// a spec passes, and so does NaN.
TEST(FigureReaders, NodeFilter) {
  std::vector<InputSpec> specs(3);
  specs[0].symbol = "w";
  specs[0].type = "number";
  specs[1].symbol = "k";
  specs[1].type = "integer";
  specs[2].symbol = "v";
  specs[2].type = "vector";
  const std::vector<std::string> nodes = {"1", "2", "3"};
  EXPECT_FALSE(passes_node_filter(nodes, specs, "w", 2.0));
  EXPECT_TRUE(passes_node_filter(nodes, specs, "w", 2.5));
  EXPECT_TRUE(passes_node_filter(nodes, specs, "w", 4.0));
  EXPECT_TRUE(passes_node_filter(nodes, specs, "k", 2.0));
  EXPECT_FALSE(passes_node_filter(nodes, specs, "v", 3.0));
  EXPECT_TRUE(passes_node_filter(nodes, specs, "other", 2.0));
  EXPECT_TRUE(passes_node_filter(nodes, specs, "w", std::nan("")));
}

}  // namespace
}  // namespace zu
