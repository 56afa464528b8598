// The expression tokenizer: tokens of one logical line, and the texts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "symbolic/tokenize.h"

namespace zu::test {
namespace {

using namespace expr_reader;

// The tokens as "Kind text" separated by " | ", or "failure".
std::string tokens_text(std::string_view text) {
  // Gives "failure" when tokenize_expression refuses the text; otherwise every token in order, a
  // String token shown by kind alone so that quotes and prefixes need no spelling out.
  std::optional<std::vector<Token>> tokens = tokenize_expression(text);
  if (!tokens) return "failure";
  std::string out;
  for (const Token& t : *tokens) {
    if (!out.empty()) out += " | ";
    switch (t.kind) {
      case TokenKind::Number: out += "Number " + t.text; break;
      case TokenKind::Name: out += "Name " + t.text; break;
      case TokenKind::String: out += "String"; break;
      case TokenKind::Op: out += "Op " + t.text; break;
      case TokenKind::End: out += "End"; break;
    }
  }
  return out;
}

TEST(Tokenizer, TokensAndRefusals) {
  // A newline outside brackets ends the line, so code after it fails while comments and blank
  // lines do not; inside brackets or after a backslash it joins lines. Unbalanced brackets, stray
  // characters, a lone backslash and unclosed strings fail. Numbers are read greedily, so 1.2.3
  // and .5x are one token each, but 0x1e stops at the minus.
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"x\n", "Name x | End"},
      {"x  # note\n\n# more", "Name x | End"},
      {"x \r\n  \t", "Name x | End"},
      {"x\n+1", "failure"},
      {"(x\n+1)", "Op ( | Name x | Op + | Number 1 | Op ) | End"},
      {"x +\\\n1", "Name x | Op + | Number 1 | End"},
      {"x +\\", "failure"},
      {"x \\ y", "failure"},
      {"'abc", "failure"},
      {"'", "failure"},
      {"'a\nb'", "failure"},
      {"'a\\'b'", "String | End"},
      {"'''a\nb'''", "String | End"},
      {"'''ab''", "failure"},
      {"'''", "failure"},
      {"rb'x' f\"x\"", "String | String | End"},
      {"abc'x'", "Name abc | String | End"},
      {"a != b", "Name a | Op != | Name b | End"},
      {"a ! b", "failure"},
      {"x $ y", "failure"},
      {"x ? y", "failure"},
      {")(", "failure"},
      {"((x)", "failure"},
      {"x**=2", "Name x | Op **= | Number 2 | End"},
      {"a...b//c", "Name a | Op ... | Name b | Op // | Name c | End"},
      {"\xce\xb1\xce\xb2" "1", "Name \xce\xb1\xce\xb2" "1 | End"},
      {"x\xe2\x82\x82", "Name x\xe2\x82\x82 | End"},  // a subscript digit continues a name
      {"\xe2\x82\x82", "failure"},                    // but starts none
      {"1e-5+1.5E+3", "Number 1e-5 | Op + | Number 1.5E+3 | End"},
      {"0x1e-5", "Number 0x1e | Op - | Number 5 | End"},
      {"1.2.3", "Number 1.2.3 | End"},
      {".5x", "Number .5x | End"},
      {"x.y", "Name x | Op . | Name y | End"},
      {"", "End"},
  };
  // The failure message names the input text.
  for (const auto& c : cases) EXPECT_EQ(tokens_text(c.text), c.tokens) << c.text;
}

}  // namespace
}  // namespace zu::test
