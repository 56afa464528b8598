// The tokenizer of the expression reader: one logical line of Python source split into numbers,
// names, string literals and operators, for the precedence parser (symbolic/parse_tree.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// In a namespace of their own: the question reader has Token and TokenKind of its own.
namespace zu::expr_reader {

enum class TokenKind { Number, Name, String, Op, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // Number, Name and Op only; empty for String and End

  friend bool operator==(const Token&, const Token&) = default;
};

// The tokens of a UTF-8 text, the last one End; none when the text holds an unterminated string,
// a character that starts no token, a stray backslash, unbalanced brackets, or a further line
// with more than a comment. Keywords come out as Name tokens; the parser tells them apart. The
// failure carries no reason: the reader reports one sentence for every unreadable text.
std::optional<std::vector<Token>> tokenize_expression(std::string_view text);

}  // namespace zu::expr_reader
