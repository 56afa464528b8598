// The precedence parser: recursive descent over Python's expression grammar, from the star or
// named expression down to atoms. A failed rule returns null; the nodes it built die with it.
#include "symbolic/parse_tree.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/float_literal.h"

namespace zu::expr_reader {

namespace {

// Searched linearly by is_keyword. True, False and None are in the list, but parse_atom tests them
// before the keyword check.
constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",    "and",    "as",   "assert", "async",  "await", "break",
    "class", "continue", "def",     "del",    "elif", "else",   "except", "finally", "for",
    "from",  "global",   "if",      "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise",   "return", "try",  "while",  "with",   "yield"};

// Every field other than kind keeps its default.
ParseNodePtr make(ParseNode::Kind kind) {
  auto n = std::make_unique<ParseNode>();
  n->kind = kind;
  return n;
}
// An Unsupported node keeps only its weight; its subtree is discarded.
ParseNodePtr unsupported(std::uint64_t weight) {
  ParseNodePtr n = make(ParseNode::Kind::Unsupported);
  n->weight = weight;
  return n;
}
// The children are stored in the order left, then right.
ParseNodePtr binop(char op, ParseNodePtr left, ParseNodePtr right) {
  ParseNodePtr n = make(ParseNode::Kind::BinOp);
  n->op = op;
  n->children.push_back(std::move(left));
  n->children.push_back(std::move(right));
  return n;
}

// The operators of levels 7 to 12; level 12 reads factors.
constexpr std::array<std::string_view, 1> kBitOr = {"|"};
constexpr std::array<std::string_view, 1> kBitXor = {"^"};
constexpr std::array<std::string_view, 1> kBitAnd = {"&"};
constexpr std::array<std::string_view, 2> kShift = {"<<", ">>"};
constexpr std::array<std::string_view, 2> kArith = {"+", "-"};
constexpr std::array<std::string_view, 5> kTerm = {"*", "/", "//", "%", "@"};

// Level 12 and any level above 11 return the term operators.
std::span<const std::string_view> level_ops(int level) {
  switch (level) {
    case 7: return kBitOr;
    case 8: return kBitXor;
    case 9: return kBitAnd;
    case 10: return kShift;
    case 11: return kArith;
    default: return kTerm;
  }
}

// at_op compares the whole token text, so a "<<" token does not count as "<".
bool at_any_op(const TokenCursor& c, std::span<const std::string_view> ops) {
  return std::any_of(ops.begin(), ops.end(), [&](std::string_view o) { return c.at_op(o); });
}

// The word comparisons in, not in, is and is not are handled separately in comparison.
constexpr std::array<std::string_view, 6> kCompareOps = {"<", ">", "==", ">=", "<=", "!="};
// These operators are skipped inside lambda parameters and add no weight. A default after "="
// parses only when it is a single name, which is then counted as one more name.
constexpr std::array<std::string_view, 5> kLambdaOps = {"**", "*", ",", "/", "="};
constexpr std::array<std::string_view, 3> kSubscriptEnds = {":", ",", "]"};

ParseNodePtr or_test(TokenCursor& c);
// "and" binds tighter than "or" because the operands of or_test are and_tests.
ParseNodePtr and_test(TokenCursor& c) { return parse_keyword_chain(c, "and", parse_not_test); }
ParseNodePtr or_test(TokenCursor& c) { return parse_keyword_chain(c, "or", and_test); }
ParseNodePtr level7(TokenCursor& c) { return parse_operator_level(c, 7); }

// A chain of n comparisons weighs n plus its operands plus 1. Example a < b: 1 + 2 + 2 + 1 = 6.
// For a < b < c the weight is 2 + 6 + 1 = 9.
ParseNodePtr comparison(TokenCursor& c) {
  ParseNodePtr first = level7(c);
  if (!first) return nullptr;
  std::uint64_t count = 0, sum = node_weight(*first);
  for (;;) {
    if (at_any_op(c, kCompareOps) || c.at_word("in")) {
      c.advance();
    } else if (c.at_word("not")) {
      c.advance();
      // A bare "not" inside a comparison must be followed by "in".
      if (!c.at_word("in")) return nullptr;
      c.advance();
    } else if (c.at_word("is")) {
      c.advance();
      if (c.at_word("not")) c.advance();
    } else {
      break;
    }
    ParseNodePtr next = level7(c);
    if (!next) return nullptr;
    ++count;
    sum += node_weight(*next);
  }
  // Without an operator the operand is returned as is, so its content survives.
  if (count == 0) return first;
  return unsupported(count + sum + 1);
}

// lambda's parameters up to and including the ":"; the number of names, or none.
std::optional<std::uint64_t> lambda_parameters(TokenCursor& c) {
  // Example "lambda x, y:" consumes through the colon and returns 2.
  std::uint64_t names = 0;
  for (;;) {
    const Token& t = c.peek();
    // A keyword ends the parameter list with failure, so "lambda if:" does not parse.
    if (t.kind == TokenKind::Name && !is_keyword(t.text)) {
      ++names;
    } else if (at_any_op(c, kLambdaOps)) {
    } else if (c.at_op(":")) {
      c.advance();
      return names;
    } else {
      return std::nullopt;
    }
    c.advance();
  }
}

// An optional test inside a subscript: absent before ":", "," and "]".
bool subscript_test(TokenCursor& c, std::uint64_t& sum) {
  // An empty test before ":", "," or "]" is allowed, as in a[:] or a[1:].
  if (at_any_op(c, kSubscriptEnds)) return true;
  ParseNodePtr t = parse_test(c);
  if (!t) return false;
  sum += node_weight(*t);
  return true;
}

// After "[": the items up to and including "]"; the weight they add, or none.
std::optional<std::uint64_t> subscript(TokenCursor& c) {
  // Each item adds the weights of its tests, plus 1 when it is a slice. Example a[1:2]: the
  // subscript weighs 1 + 1 + 1 = 3, and primary adds 2 plus the weight of a, giving 7 in total.
  std::uint64_t sum = 0;
  while (!c.at_op("]")) {
    // The position is saved so that an item that consumed nothing can be detected.
    const std::size_t before = c.pos;
    if (!subscript_test(c, sum)) return std::nullopt;
    bool slice = false;
    while (c.at_op(":")) {
      c.advance();
      slice = true;
      if (!subscript_test(c, sum)) return std::nullopt;
    }
    if (slice) ++sum;
    else if (c.pos == before) return std::nullopt;  // an empty item, as in a[,]
    // A trailing comma before "]" is accepted.
    if (c.at_op(",")) c.advance();
    else if (!c.at_op("]")) return std::nullopt;
  }
  c.advance();
  return sum;
}

// After "(": the arguments up to and including ")", then the Call or Unsupported node.
ParseNodePtr call(TokenCursor& c, ParseNodePtr callee) {
  // Each keyword argument adds its value's weight plus 1. Each *x adds its weight plus 2 and each
  // **x its weight plus 1. Comprehensions add their weight to star_weight, and any nonzero
  // star_weight forces an Unsupported result.
  std::uint64_t keyword_weight = 0, star_weight = 0;
  bool keywords_seen = false;
  std::vector<ParseNodePtr> positional;
  while (!c.at_op(")")) {
    const Token& t = c.peek();
    // Lookahead for the pattern Name "=". The pos + 1 check keeps the index inside the token list.
    const bool keyword = t.kind == TokenKind::Name && c.pos + 1 < c.tokens.size() &&
                         c.tokens[c.pos + 1].kind == TokenKind::Op && c.tokens[c.pos + 1].text == "=";
    if (keyword) {
      c.advance();
      c.advance();
      ParseNodePtr v = parse_test(c);
      if (!v) return nullptr;
      keyword_weight += node_weight(*v) + 1;
      keywords_seen = true;
    } else if (c.at_op("*") || c.at_op("**")) {
      const bool mapping = c.at_op("**");
      c.advance();
      ParseNodePtr v = parse_test(c);
      if (!v) return nullptr;
      star_weight += node_weight(*v) + (mapping ? 1 : 2);
      // After ** or a keyword argument, a plain positional argument fails, as in f(a=1, b). A
      // single * does not set the flag, so f(*a, b) parses.
      keywords_seen = keywords_seen || mapping;
    } else {
      ParseNodePtr v = parse_test(c);
      if (!v) return nullptr;
      if (c.at_word("for")) {
        // A generator argument, as in f(x for x in y).
        ParseNodePtr g = parse_comprehension(c, std::move(v));
        if (!g) return nullptr;
        star_weight += node_weight(*g);
      } else if (keywords_seen) {
        return nullptr;
      } else {
        positional.push_back(std::move(v));
      }
    }
    if (c.at_op(",")) c.advance();
    else if (!c.at_op(")")) return nullptr;
  }
  c.advance();
  // Only a plain name called without star or comprehension arguments becomes a Call. Keyword
  // values survive only as weight. Example f(x, k=1): the stored weight is 2, so node_weight gives
  // 3 + 2 + 2 = 7.
  if (callee->kind == ParseNode::Kind::Name && star_weight == 0) {
    ParseNodePtr n = make(ParseNode::Kind::Call);
    n->text = std::move(callee->text);
    n->children = std::move(positional);
    n->weight = keyword_weight;
    return n;
  }
  // Any other callee, such as an attribute, becomes Unsupported with the weight of all parts plus
  // 1.
  std::uint64_t w = keyword_weight + star_weight + node_weight(*callee) + 1;
  for (const ParseNodePtr& a : positional) w += node_weight(*a);
  return unsupported(w);
}

// Trailers are applied left to right. An attribute adds 2, a subscript adds 2 plus its items, and
// a call goes through call(). A failed call leaves p null, which ends the loop.
ParseNodePtr primary(TokenCursor& c) {
  ParseNodePtr p = parse_atom(c);
  while (p) {
    if (c.at_op(".")) {
      c.advance();
      const Token& t = c.peek();
      // The attribute must be a name that is not a keyword.
      if (t.kind != TokenKind::Name || is_keyword(t.text)) return nullptr;
      c.advance();
      p = unsupported(node_weight(*p) + 2);
    } else if (c.at_op("[")) {
      c.advance();
      std::optional<std::uint64_t> inside = subscript(c);
      if (!inside) return nullptr;
      p = unsupported(node_weight(*p) + 2 + *inside);
    } else if (c.at_op("(")) {
      c.advance();
      p = call(c, std::move(p));
    } else {
      break;
    }
  }
  return p;
}

// Entered after "(". "()" is the empty tuple, with weight 2.
ParseNodePtr parenthesized(TokenCursor& c) {
  if (expect_op(c, ')')) return unsupported(2);
  ParseNodePtr item = parse_star_or_named(c);
  if (!item) return nullptr;
  if (c.at_word("for")) {
    ParseNodePtr g = parse_comprehension(c, std::move(item));
    if (!g || !expect_op(c, ')')) return nullptr;
    return g;
  }
  // A single parenthesized item is returned itself, so parentheses leave no trace in content or
  // weight.
  if (expect_op(c, ')')) return item;
  std::uint64_t sum = node_weight(*item);
  // A tuple weighs 2 plus its items, and a trailing comma is allowed. Example (x,) weighs 2 + 2 =
  // 4.
  while (expect_op(c, ',')) {
    if (c.at_op(")")) break;
    ParseNodePtr next = parse_star_or_named(c);
    if (!next) return nullptr;
    sum += node_weight(*next);
  }
  if (!expect_op(c, ')')) return nullptr;
  return unsupported(2 + sum);
}

// Entered after "[". A comprehension ends the items, and "]" must follow it.
ParseNodePtr list_display(TokenCursor& c) {
  std::uint64_t sum = 0;
  while (!c.at_op("]")) {
    ParseNodePtr item = parse_star_or_named(c);
    if (!item) return nullptr;
    if (c.at_word("for")) {
      ParseNodePtr g = parse_comprehension(c, std::move(item));
      if (!g) return nullptr;
      sum += node_weight(*g);
      break;
    }
    sum += node_weight(*item);
    // A comma is required between items and optional before "]".
    if (!c.at_op("]") && !expect_op(c, ',')) return nullptr;
  }
  if (!expect_op(c, ']')) return nullptr;
  return unsupported(2 + sum);
}

// Entered after "{". The braces count 1 in total, not 2 as for lists and tuples. A "**" unpacking
// is skipped without weight. Example {a: b} weighs 1 + 2 + 2 = 5.
ParseNodePtr dict_or_set_display(TokenCursor& c) {
  std::uint64_t sum = 0;
  while (!c.at_op("}")) {
    if (c.at_op("**")) c.advance();
    ParseNodePtr item = parse_star_or_named(c);
    if (!item) return nullptr;
    std::uint64_t last = node_weight(*item);
    // For key: value, the key's weight is added at once. The value takes the item's place, so a
    // following comprehension receives the value as its element.
    if (expect_op(c, ':')) {
      ParseNodePtr value = parse_test(c);
      if (!value) return nullptr;
      sum += last;
      last = node_weight(*value);
      item = std::move(value);
    }
    if (expect_op(c, ',')) {
      sum += last;
    } else if (c.at_op("}")) {
      sum += last;
      break;
    } else if (c.at_word("for")) {
      ParseNodePtr g = parse_comprehension(c, std::move(item));
      if (!g) return nullptr;
      sum += node_weight(*g);
      break;
    } else {
      return nullptr;
    }
  }
  if (!expect_op(c, '}')) return nullptr;
  return unsupported(1 + sum);
}

// Digits 0-9 and lowercase letters a-z map to 0-35, and any other character maps to 99, which no
// base accepts. Example base 8: the digit '8' fails.
bool all_of_base(std::string_view digits, int base) {
  return std::all_of(digits.begin(), digits.end(), [base](char ch) {
    const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'z' ? ch - 'a' + 10 : 99;
    return d < base;
  });
}

// Expects lowercase digits already checked by all_of_base. Example "ff" in base 16: 15 * 16 + 15 =
// 255.
Integer read_in_base(std::string_view digits, int base) {
  Integer acc;
  for (char ch : digits) {
    const int d = ch <= '9' ? ch - '0' : ch - 'a' + 10;
    acc *= Integer(base);
    acc += Integer(d);
  }
  return acc;
}

// The underscore check uses hexadecimal digits whatever the base of the literal.
bool is_hex_digit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

ParseNodePtr int_literal(Integer v) {
  ParseNodePtr n = make(ParseNode::Kind::IntLiteral);
  n->int_value = std::move(v);
  return n;
}

}  // namespace

// Indexing at pos stays in range because the token list ends with End and advance never moves past
// it.
bool TokenCursor::at_op(std::string_view op) const {
  return tokens[pos].kind == TokenKind::Op && tokens[pos].text == op;
}
bool TokenCursor::at_word(std::string_view word) const {
  return tokens[pos].kind == TokenKind::Name && tokens[pos].text == word;
}

// Linear search over the 35 entries.
bool is_keyword(std::string_view name) {
  return std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end();
}

// The character is viewed as a one-character string for at_op.
bool expect_op(TokenCursor& c, char op) {
  if (!c.at_op(std::string_view(&op, 1))) return false;
  c.advance();
  return true;
}

// Example a + 1: 2 + 2 + 1 = 5. The return after the switch serves only kinds that no case lists.
std::uint64_t node_weight(const ParseNode& node) {
  using K = ParseNode::Kind;
  switch (node.kind) {
    case K::IntLiteral:
    case K::FloatLiteral:
    case K::Constant: return 1;
    case K::Name: return 2;
    case K::Unsupported: return node.weight;
    case K::BinOp:
    case K::UnaryOp:
    case K::Call: {
      // A Call adds 3 plus its stored keyword weight. Its children are the positional arguments.
      std::uint64_t w = node.kind == K::Call ? 3 + node.weight : 2;
      for (const ParseNodePtr& ch : node.children) w += node_weight(*ch);
      return w;
    }
  }
  return 0;
}

ParseNodePtr parse_star_or_named(TokenCursor& c) {
  // Star expression "*x". The operand is read at level 7 (bitwise or), and the weight is the
  // operand's plus 2.
  if (expect_op(c, '*')) {
    ParseNodePtr operand = level7(c);
    if (!operand) return nullptr;
    return unsupported(node_weight(*operand) + 2);
  }
  ParseNodePtr t = parse_test(c);
  // An assignment expression "t := value" weighs t plus value plus 1. Without ":=" the test is
  // returned with its content.
  if (!t || !c.at_op(":=")) return t;
  c.advance();
  ParseNodePtr value = parse_test(c);
  if (!value) return nullptr;
  return unsupported(node_weight(*t) + node_weight(*value) + 1);
}

ParseNodePtr parse_test(TokenCursor& c) {
  // A lambda weighs its body plus 2 per parameter name plus 2. Example lambda x: x weighs 2 + 2 +
  // 2 = 6.
  if (c.at_word("lambda")) {
    c.advance();
    std::optional<std::uint64_t> names = lambda_parameters(c);
    if (!names) return nullptr;
    ParseNodePtr body = parse_test(c);
    if (!body) return nullptr;
    return unsupported(node_weight(*body) + 2 * *names + 2);
  }
  // Conditional expression "a if c else b". Its weight is the three parts plus 1, and a missing
  // "else" fails.
  ParseNodePtr value = or_test(c);
  if (!value || !c.at_word("if")) return value;
  c.advance();
  ParseNodePtr condition = or_test(c);
  if (!condition || !c.at_word("else")) return nullptr;
  c.advance();
  ParseNodePtr alternative = parse_test(c);
  if (!alternative) return nullptr;
  return unsupported(node_weight(*value) + node_weight(*condition) + node_weight(*alternative) + 1);
}

// A single operand is returned unchanged. A chain weighs its operands plus 2, so a and b and c
// weighs 2 + 2 + 2 + 2 = 8.
ParseNodePtr parse_keyword_chain(TokenCursor& c, std::string_view word,
                                 ParseNodePtr (*next)(TokenCursor&)) {
  ParseNodePtr first = next(c);
  if (!first || !c.at_word(word)) return first;
  std::uint64_t sum = node_weight(*first);
  while (c.at_word(word)) {
    c.advance();
    ParseNodePtr operand = next(c);
    if (!operand) return nullptr;
    sum += node_weight(*operand);
  }
  return unsupported(sum + 2);
}

// Right-recursive: each "not" adds 2, so not not x weighs 6.
ParseNodePtr parse_not_test(TokenCursor& c) {
  if (!c.at_word("not")) return comparison(c);
  c.advance();
  ParseNodePtr operand = parse_not_test(c);
  if (!operand) return nullptr;
  return unsupported(node_weight(*operand) + 2);
}

// Each level reads operands from the next level up to 12, whose operands are factors. The loop
// makes operators left-associative: a - b - c is (a - b) - c. Only + - * / become BinOp nodes;
// "//" fails the exact comparison and becomes Unsupported.
ParseNodePtr parse_operator_level(TokenCursor& c, int level) {
  auto operand = [&]() { return level >= 12 ? parse_factor(c) : parse_operator_level(c, level + 1); };
  ParseNodePtr left = operand();
  while (left && at_any_op(c, level_ops(level))) {
    const std::string op = c.peek().text;
    c.advance();
    ParseNodePtr right = operand();
    if (!right) return nullptr;
    if (op == "+" || op == "-" || op == "*" || op == "/") {
      left = binop(op[0], std::move(left), std::move(right));
    } else {
      left = unsupported(node_weight(*left) + node_weight(*right) + 2);
    }
  }
  return left;
}

ParseNodePtr parse_factor(TokenCursor& c) {
  // Unary + and - are kept. The operand is a factor, so -x**2 parses as -(x**2).
  if (c.at_op("+") || c.at_op("-")) {
    const char op = c.peek().text[0];
    c.advance();
    ParseNodePtr operand = parse_factor(c);
    if (!operand) return nullptr;
    ParseNodePtr n = make(ParseNode::Kind::UnaryOp);
    n->op = op;
    n->children.push_back(std::move(operand));
    return n;
  }
  if (expect_op(c, '~')) {
    ParseNodePtr operand = parse_factor(c);
    if (!operand) return nullptr;
    return unsupported(node_weight(*operand) + 2);
  }
  // "await" is refused outright.
  if (c.at_word("await")) return nullptr;
  ParseNodePtr base = primary(c);
  if (!base || !c.at_op("**")) return base;
  c.advance();
  // The exponent is a factor, so powers are right-associative: 2**3**2 is 2**(3**2). A signed
  // exponent such as 2**-1 is read too.
  ParseNodePtr exponent = parse_factor(c);
  if (!exponent) return nullptr;
  // The power is stored as BinOp with op '^'.
  return binop('^', std::move(base), std::move(exponent));
}

ParseNodePtr parse_atom(TokenCursor& c) {
  const Token& t = c.peek();
  switch (t.kind) {
    case TokenKind::Name: {
      // These three keywords are constants and are checked before keywords are refused.
      if (t.text == "True" || t.text == "False" || t.text == "None") {
        c.advance();
        return make(ParseNode::Kind::Constant);
      }
      if (is_keyword(t.text)) return nullptr;
      ParseNodePtr n = make(ParseNode::Kind::Name);
      n->text = t.text;
      c.advance();
      return n;
    }
    case TokenKind::String:
      while (c.peek().kind == TokenKind::String) c.advance();
      return make(ParseNode::Kind::Constant);
    case TokenKind::Number: {
      // The cursor advances only when the literal is well formed.
      ParseNodePtr n = read_number_literal(t.text);
      if (n) c.advance();
      return n;
    }
    case TokenKind::Op:
      if (expect_op(c, '(')) return parenthesized(c);
      if (expect_op(c, '[')) return list_display(c);
      if (expect_op(c, '{')) return dict_or_set_display(c);
      // The ellipsis literal.
      if (c.at_op("...")) {
        c.advance();
        return make(ParseNode::Kind::Constant);
      }
      return nullptr;
    // End is never consumed, so the cursor stays at the end.
    case TokenKind::End: return nullptr;
  }
  return nullptr;
}

// The weight is the element plus 1, then each "for" adds its target, its iterable and 1, and each
// "if" adds its condition. The target is read at level 7 so that "in" is not taken as a
// comparison. The iterable and conditions are or_tests, so "if" does not start a conditional
// expression.
ParseNodePtr parse_comprehension(TokenCursor& c, ParseNodePtr element) {
  std::uint64_t w = node_weight(*element) + 1;
  while (c.at_word("for")) {
    c.advance();
    ParseNodePtr target = level7(c);
    if (!target || !c.at_word("in")) return nullptr;
    c.advance();
    ParseNodePtr iterable = or_test(c);
    if (!iterable) return nullptr;
    w += node_weight(*target) + node_weight(*iterable) + 1;
    while (c.at_word("if")) {
      c.advance();
      ParseNodePtr condition = or_test(c);
      if (!condition) return nullptr;
      w += node_weight(*condition);
    }
  }
  return unsupported(w);
}

std::optional<std::string> strip_digit_underscores(std::string_view text) {
  // A separator first or last fails. Empty text yields an empty string.
  if (!text.empty() && (text.front() == '_' || text.back() == '_')) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_') {
      out += text[i];
      continue;
    }
    // i is never 0 or the last index here because those cases were refused above, so i - 1 and i +
    // 1 stay in range.
    if (!is_hex_digit(text[i - 1]) || !is_hex_digit(text[i + 1])) return std::nullopt;
  }
  return out;
}

ParseNodePtr read_number_literal(std::string_view literal) {
  if (literal.empty()) return nullptr;
  // Lowercasing lets 0X, 0O, 0B, E and J be tested once, in one case.
  std::string text(literal);
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
    const int base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : 2;
    std::string_view rest = std::string_view(text).substr(2);
    // A single underscore right after the prefix is allowed, as in 0x_ff.
    if (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
    std::optional<std::string> digits = strip_digit_underscores(rest);
    // A prefix without digits, such as "0x", fails.
    if (!digits || digits->empty() || !all_of_base(*digits, base)) return nullptr;
    return int_literal(read_in_base(*digits, base));
  }
  // An imaginary literal is checked by reading the text before the "j". It becomes a Constant and
  // its value is dropped; a bare "j" fails on the empty text.
  if (text.back() == 'j') {
    if (!read_number_literal(std::string_view(text).substr(0, text.size() - 1))) return nullptr;
    return make(ParseNode::Kind::Constant);
  }
  std::optional<std::string> stripped = strip_digit_underscores(text);
  if (!stripped || stripped->empty()) return nullptr;
  const std::string& s = *stripped;
  const auto is_digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (std::all_of(s.begin(), s.end(), is_digit)) {
    // Leading zeros are refused unless every digit is zero: "007" fails and "000" parses.
    if (s.size() >= 2 && s[0] == '0' && s.find_first_not_of('0') != std::string::npos) {
      return nullptr;
    }
    std::optional<Integer> v = Integer::from_decimal(s);
    if (!v) return nullptr;
    return int_literal(std::move(*v));
  }
  std::string_view mantissa = s;
  // The exponent's sign is optional but digits are required: "1e" fails and "1e+5" parses.
  const std::size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string_view exponent = std::string_view(s).substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
    if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), is_digit)) return nullptr;
    mantissa = std::string_view(s).substr(0, e);
  }
  const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
  // The mantissa may be "1." or ".5" but not a lone ".", and it may hold only digits and at most
  // one point.
  const bool mantissa_ok =
      !mantissa.empty() && mantissa != "." && points <= 1 &&
      std::all_of(mantissa.begin(), mantissa.end(), [&](char ch) { return is_digit(ch) || ch == '.'; });
  if (!mantissa_ok || (points == 0 && e == std::string::npos)) return nullptr;
  // The text passed on is lowercased and stripped of separators, so "1_000.5" is read as "1000.5".
  std::optional<double> v = parse_py_float(s);
  if (!v) return nullptr;
  ParseNodePtr n = make(ParseNode::Kind::FloatLiteral);
  n->float_value = *v;
  return n;
}

}  // namespace zu::expr_reader
