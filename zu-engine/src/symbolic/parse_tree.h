// The precedence parser of the expression reader: tokens (symbolic/tokenize.h) to a ParseNode
// tree with Python's precedence levels.
//
// Only what the reader can turn into an expression keeps its content: integer and decimal
// literals, names, + - * / ** between two operands, unary + and -, and calls of a plain name.
// Every other construct of Python's expression grammar is parsed fully and then reduced to an
// Unsupported node that remembers only its weight, so that the reader can first refuse a text
// that is too large and only then one that uses a construct it does not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "num/integer.h"
#include "symbolic/tokenize.h"

namespace zu::expr_reader {

struct ParseNode;
using ParseNodePtr = std::unique_ptr<ParseNode>;

struct ParseNode {
  enum class Kind { IntLiteral, FloatLiteral, Constant, Name, BinOp, UnaryOp, Call, Unsupported };

  Kind kind = Kind::Constant;
  Integer int_value;                  // IntLiteral
  double float_value = 0.0;           // FloatLiteral
  std::string text;                   // Name: the identifier; Call: the callee
  char op = 0;                        // BinOp: + - * / or ^ (the power); UnaryOp: + or -
  std::vector<ParseNodePtr> children; // BinOp {left, right}; UnaryOp {operand}; Call: arguments
  std::uint64_t weight = 0;           // Unsupported: its weight; Call: the keyword weight
};

// The size measure of a tree: 1 for a literal or constant, 2 for a name, 2 plus the operands for
// an operator, 3 plus the keyword weight and the arguments for a call, the stored weight of an
// Unsupported node.
std::uint64_t node_weight(const ParseNode& node);

// The tokens and the position of the next one. The list always ends with End, which no rule
// consumes.
struct TokenCursor {
  std::vector<Token> tokens;
  std::size_t pos = 0;

  const Token& peek() const { return tokens[pos]; }
  bool at_op(std::string_view op) const;
  bool at_word(std::string_view word) const;
  void advance() {
    if (tokens[pos].kind != TokenKind::End) ++pos;
  }
};

// Whether the identifier is one of Python's 35 keywords.
bool is_keyword(std::string_view name);

// A star expression or an assignment expression, the reader's entry; null when the tokens do not
// parse. After a failure the cursor is of no further use.
ParseNodePtr parse_star_or_named(TokenCursor& c);

ParseNodePtr parse_test(TokenCursor& c);
// Operands of `next` joined by the keyword `word` ("or", "and").
ParseNodePtr parse_keyword_chain(TokenCursor& c, std::string_view word,
                                 ParseNodePtr (*next)(TokenCursor&));
ParseNodePtr parse_not_test(TokenCursor& c);
// The binary operator levels from 7 (bitwise or) to 12 (the term level: * / // % @).
ParseNodePtr parse_operator_level(TokenCursor& c, int level);
ParseNodePtr parse_factor(TokenCursor& c);
ParseNodePtr parse_atom(TokenCursor& c);
// The comprehension after its element, with the word "for" next.
ParseNodePtr parse_comprehension(TokenCursor& c, ParseNodePtr element);

// A numeric literal's text: an IntLiteral (decimal, 0x, 0o, 0b), a FloatLiteral, a Constant for
// an imaginary literal; null for a malformed literal.
ParseNodePtr read_number_literal(std::string_view text);
// The text without its "_" digit separators; none when a separator is misplaced (first, last,
// or next to a character that is not a hexadecimal digit).
std::optional<std::string> strip_digit_underscores(std::string_view text);
// Consumes the next token when it is the one-character operator `op`.
bool expect_op(TokenCursor& c, char op);

}  // namespace zu::expr_reader
