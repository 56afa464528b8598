// The question tokenizer: kinds and texts, number values, the spaced flag, folding and the caps.
#include "ask/token.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zu {
namespace {

// Tokens shown as "W:text", "N:text", "L:text" and "S:text", one per element.
std::vector<std::string> shown(const std::vector<Token>& tokens) {
  static const char* const kinds[] = {"W:", "N:", "L:", "S:"};
  std::vector<std::string> out;
  for (const Token& t : tokens) out.push_back(kinds[static_cast<int>(t.kind)] + t.text);
  return out;
}

struct Case {
  std::string input;
  std::vector<std::string> tokens;
};

TEST(TokenizeQuestion, KindsAndTexts) {
  const std::vector<Case> cases = {
      {"3.5e-2", {"N:3.5e-2"}},
      {"1E5", {"N:1E5"}},
      {"-4", {"N:-4"}},
      {"a -4", {"W:a", "N:-4"}},
      {"x-4", {"W:x", "S:-", "N:4"}},
      {"x=-3", {"W:x", "S:=", "N:-3"}},
      {"x=3", {"W:x", "S:=", "N:3"}},
      {"e-5", {"W:e", "S:-", "N:5"}},
      // Thousands separators make one number where the question writes no list without blanks
      // and the number cannot be such a list (a leading group of one or two digits, a word after
      // it, or lists written with a blank after the comma).
      {"1,000", {"N:1000"}},
      {"about 15,000 people", {"W:about", "N:15000", "W:people"}},
      {"1,234.5", {"N:1234.5"}},
      {"x: 4, 6 and 120,500 then", {"W:x", "S::", "N:4", "S:,", "N:6", "W:and", "N:120500", "W:then"}},
      {"100,120,130", {"N:100", "S:,", "N:120", "S:,", "N:130"}},
      {"1,000 and 1,2", {"N:1", "S:,", "N:000", "W:and", "N:1", "S:,", "N:2"}},
      {"1,0000", {"N:1", "S:,", "N:0000"}},
      {"5.", {"N:5", "S:."}},
      {".5", {"N:.5"}},
      {"-.5", {"N:-.5"}},
      {"1.2.3", {"N:1.2", "N:.3"}},
      {"2e3x", {"N:2", "W:e3x"}},
      {"1e5kg", {"N:1", "W:e5kg"}},
      {"1e+5", {"N:1e+5"}},
      {"1e+x", {"N:1", "W:e", "S:+", "W:x"}},
      {"3kg", {"N:3", "W:kg"}},
      {"2e", {"N:2", "W:e"}},
      {"ARIMA(1,1,1)", {"W:ARIMA", "L:(1, 1, 1)"}},
      {"(1, 2)", {"L:(1, 2)"}},
      {"( 1 ,2 )", {"L:(1, 2)"}},
      {"(1e3, -2.5)", {"L:(1e3, -2.5)"}},
      {"(3)", {"S:(", "N:3", "S:)"}},
      {"(a, b)", {"S:(", "W:a", "S:,", "W:b", "S:)"}},
      {"(1, 2,)", {"S:(", "N:1", "S:,", "N:2", "S:,", "S:)"}},
      {"(1, (2))", {"S:(", "N:1", "S:,", "S:(", "N:2", "S:)", "S:)"}},
      {"(1, 2", {"S:(", "N:1", "S:,", "N:2"}},
      {"[1 2; 3 4]", {"L:[1 2; 3 4]"}},
      {"[1, [2]", {"S:[", "N:1", "S:,", "L:[2]"}},
      {"[[1, 2], [3]] x", {"L:[[1, 2], [3]]", "W:x"}},
      {"AR(1)", {"W:AR", "S:(", "N:1", "S:)"}},
      {"Holt-Winters", {"W:Holt-Winters"}},
      {"non-", {"W:non", "S:-"}},
      {"don't", {"W:don't"}},
      {"what\u2019s", {"W:what's"}},
      {"x\u00B2", {"W:x\u00B2"}},
      {"\u03C3", {"W:\u03C3"}},
      {"_x1", {"W:_x1"}},
      {"\u2264 5", {"S:<", "S:=", "N:5"}},
      {"a\u2265b", {"W:a", "S:>", "S:=", "W:b"}},
      {"5\u00D73\u00B72\u22C51", {"N:5", "S:*", "N:3", "S:*", "N:2", "S:*", "N:1"}},
      {"a\u2013b \u22122", {"W:a-b", "N:-2"}},
      {"a \u2212 2", {"W:a", "S:-", "N:2"}},  // a sign needs its digit right after it
      {"\u201Cq\u201D", {"S:\"", "W:q", "S:\""}},
      {"?!", {"S:?", "S:!"}},
      {"", {}},
      {" \t\n\u00A0\u3000", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(tokenize_question(c.input)), c.tokens) << c.input;
}

TEST(TokenizeQuestion, NumberValuesAndLowerCase) {
  const std::vector<Token> t = tokenize_question("3.5e-2 1E5 1,000 -4 ARIMA (1, 2) [A]");
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[0].value, 0.035);
  EXPECT_EQ(t[1].value, 100000.0);
  EXPECT_EQ(t[1].lower, "1e5");
  EXPECT_EQ(t[2].value, 1000.0);  // "1,000"
  EXPECT_EQ(t[3].value, -4.0);
  EXPECT_EQ(t[4].lower, "arima");
  EXPECT_TRUE(std::isnan(t[4].value));
  EXPECT_EQ(t[5].lower, "(1, 2)");
  EXPECT_TRUE(std::isnan(t[5].value));
  EXPECT_EQ(t[6].lower, "[a]");
  // The whole token is lowered at once: a final capital sigma becomes the final small sigma.
  const std::vector<Token> sigma = tokenize_question("\u03A3\u03A3");
  ASSERT_EQ(sigma.size(), 1u);
  EXPECT_EQ(sigma[0].lower, "\u03C3\u03C2");
}

TEST(TokenizeQuestion, SpacedFlag) {
  const std::vector<Token> t = tokenize_question("a  b,c ARIMA(1,1) 5kg");
  ASSERT_EQ(t.size(), 8u);
  const bool expected[] = {true, true, false, false, true, false, true, false};
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].spaced, expected[i]) << t[i].text;
  EXPECT_TRUE(tokenize_question("  x")[0].spaced);
}

TEST(TokenizeQuestion, ReadsTheFirst2000CharactersOnly) {
  // 1999 blanks and then "ab": the 2000th character is the "a".
  const std::vector<Token> t = tokenize_question(std::string(1999, ' ') + "ab");
  EXPECT_EQ(shown(t), std::vector<std::string>{"W:a"});
  // Characters, not bytes: 1999 two-byte letters and a blank fit, the "x" after them does not.
  std::string wide;
  for (int i = 0; i < 1999; ++i) wide += "\u00E9";
  const std::vector<Token> w = tokenize_question(wide + " x");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].text, wide);
}

TEST(TokenizeQuestion, StopsAt400Tokens) {
  std::string text;
  for (int i = 0; i < 450; ++i) text += "w" + std::to_string(i) + " ";
  const std::vector<Token> t = tokenize_question(text);
  ASSERT_EQ(t.size(), kQuestionTokenLimit);
  EXPECT_EQ(t.back().text, "w399");
}

TEST(TokenizeQuestion, IllFormedBytesReadAsReplacementCharacters) {
  const std::vector<Token> t = tokenize_question("a\xFF" "b");
  EXPECT_EQ(shown(t), (std::vector<std::string>{"W:a", "S:\uFFFD", "W:b"}));
}

}  // namespace
}  // namespace zu
