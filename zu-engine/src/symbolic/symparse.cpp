// The expression reader: the text is rewritten for the conveniences of handwritten formulas,
// tokenized, parsed, weighed, and converted through the canonical constructors.
#include "symbolic/symparse.h"

#include <array>
#include <cmath>

#include "base/fatal.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/messages.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "symbolic/canonical.h"
#include "symbolic/rewrite.h"
#include "symbolic/tokenize.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

using namespace expr_reader;

namespace {

// The order of this array is the order in which name_to_expr lists the known symbols in its
// message.
constexpr std::array<std::string_view, 4> kSymbols = {"x", "y", "z", "t"};

// sqrt has no FuncId; node_to_expr builds it through expr_sqrt. The rewriting of powers joins
// these names, in this order, into a regex alternation.
constexpr std::array<ReaderFunction, 19> kFunctions = {{
    {"arcsin", FuncId::Asin}, {"arccos", FuncId::Acos}, {"arctan", FuncId::Atan},
    {"sinh", FuncId::Sinh},   {"cosh", FuncId::Cosh},   {"tanh", FuncId::Tanh},
    {"asin", FuncId::Asin},   {"acos", FuncId::Acos},   {"atan", FuncId::Atan},
    {"sqrt", std::nullopt},   {"sin", FuncId::Sin},     {"cos", FuncId::Cos},
    {"tan", FuncId::Tan},     {"sec", FuncId::Sec},     {"csc", FuncId::Csc},
    {"cot", FuncId::Cot},     {"exp", FuncId::Exp},     {"log", FuncId::Log},
    {"ln", FuncId::Log},
}};

// This is a linear exact-name search. Any other name, including "pi" and "e", gives null.
const ReaderFunction* find_function(std::string_view name) {
  for (const ReaderFunction& f : kFunctions) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The patterns are fixed texts, so a failed compile stops the program through fatal instead of
// returning an error.
Ref<PyPattern> fixed_pattern(std::string_view pattern) {
  Result<Ref<PyPattern>> p = compile_pattern(pattern);
  if (!p) fatal("a fixed pattern of the expression reader does not compile: " + std::string(pattern));
  return std::move(*p);
}

// Hits are replaced left to right without overlap. For example, "a^b^c" with "^" → "**" becomes
// "a**b**c".
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
    out += to;
  }
  out.append(text, at, std::string::npos);
  return out;
}

// Each pair is applied to the whole text in turn. For example, "x²" becomes "x**2", and brackets
// and braces become parentheses, so later steps only need to handle "**" and "(".
std::string substitute_characters(std::string text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSubstitutions = {{
      {"^", "**"},  {"\u2212", "-"}, {"\u00b7", "*"},  {"\u00d7", "*"},
      {"\u03c0", "pi"}, {"\u00b2", "**2"}, {"\u00b3", "**3"}, {"\u03b8", "theta"},
      {"[", "("},   {"{", "("},   {"]", ")"},   {"}", ")"},
  }};
  for (const auto& [from, to] : kSubstitutions) text = replace_all(std::move(text), from, to);
  return text;
}

// sin**2(x) becomes (sin(x))**2, for at most four such powers.
std::string rewrite_function_powers(std::string text) {
  static const std::string pattern = [] {
    std::string names;
    for (const ReaderFunction& f : kFunctions) {
      if (!names.empty()) names += '|';
      names += f.name;
    }
    return "\\b(" + names + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
  }();
  const Ref<PyPattern> p = fixed_pattern(pattern);
  // Trace for "sin**2(x+1)": the match is "sin**2(", open is the "(" at 6, and the depth scan
  // stops at the matching ")" at 10. The text becomes "(sin(x+1))**2". Each round searches from
  // the start; a rewritten power no longer matches because its "**" now follows ")". An unbalanced
  // "(" ends the loop.
  for (int round = 0; round < 4; ++round) {
    ProcedureResult found = pattern_match(*p, "search", py_new_str(text), 0);
    if (!found || !found->is(Tag::Match)) break;
    const PyMatch& m = found->as_match();
    // The match always ends with the "(", so open is its position.
    const std::size_t open = m.spans[0].end - 1;
    std::size_t close = open;
    long depth = 0;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    if (close >= text.size()) break;
    const auto group = [&](std::size_t g) {
      return std::string_view(text).substr(m.spans[g].start, m.spans[g].end - m.spans[g].start);
    };
    std::string next = text.substr(0, m.spans[0].start);
    next += '(';
    next += group(1);
    next.append(text, open, close + 1 - open);
    next += ")**";
    next += group(2);
    next.append(text, close + 1, std::string::npos);
    text = std::move(next);
  }
  return text;
}

// "e" is accepted as well, so "xe" splits into x*e. The regex only supplies non-empty runs.
bool all_implicit_letters(std::string_view run) {
  return run.find_first_not_of("xyzte") == std::string_view::npos;
}

// Runs of letters: xy becomes x*y, and a run of symbols or a constant before "(" gets a "*"
// (tx(y) becomes t*x*(y)); function names and other names stay as they are.
std::string split_letter_runs(const std::string& text) {
  // Examples: "xy(t)" becomes "x*y*(t)", "pi(" becomes "pi*(", "e(x)" becomes "e*(x)", while
  // "sin(" and "theta" stay whole. If matching fails, the text is returned unchanged.
  const Ref<PyPattern> p = fixed_pattern("[A-Za-z_]+");
  Result<std::vector<MatchSpans>> runs = re_captures_all(*p, text);
  if (!runs) return text;
  std::string out;
  std::size_t at = 0;
  for (const MatchSpans& m : *runs) {
    const std::size_t start = m[0].start, end = m[0].end;
    out.append(text, at, start - at);
    at = end;
    const std::string_view run = std::string_view(text).substr(start, end - start);
    const std::string_view star = end < text.size() && text[end] == '(' ? "*" : "";
    if (find_function(run)) {
      out += run;
    } else if (run == "pi") {
      (out += run) += star;
    } else if (all_implicit_letters(run)) {
      for (std::size_t k = 0; k < run.size(); ++k) {
        if (k > 0) out += '*';
        out += run[k];
      }
      out += star;
    } else {
      out += run;
    }
  }
  out.append(text, at, std::string::npos);
  return out;
}

OrMessage<Expr> cannot_read(std::string_view input) {
  return Failure{msg(Msg::ReaderCannotRead, str_repr(input))};
}
OrMessage<Expr> unsupported_syntax(std::string_view input) {
  return Failure{msg(Msg::ReaderUnsupportedSyntax, str_repr(input))};
}

// Only pi, e and the four symbols are accepted. Any other name, such as "theta", fails with a
// message listing "x, y, z, t".
OrMessage<Expr> name_to_expr(const std::string& name) {
  if (name == "pi") return Expr::pi();
  if (name == "e") return Expr::e();
  for (std::string_view s : kSymbols) {
    if (name == s) return Expr::symbol(name);
  }
  std::string listed;
  for (std::string_view s : kSymbols) {
    if (!listed.empty()) listed += ", ";
    listed += s;
  }
  return Failure{msg(Msg::ReaderUnknownName, str_repr(name), listed)};
}

// The left child is converted first, so its error wins. Unlike sym_value_binop, an exact zero
// divisor is an error here. Any op other than + - * / is taken as a power, and a constant exponent
// with |value| > 64 is refused (x**65 fails). A symbolic exponent such as x**y passes because its
// magnitude is none.
OrMessage<Expr> binop_to_expr(const ParseNode& node, std::string_view input) {
  Expr left = ZU_TRY_MSG(node_to_expr(*node.children[0], input));
  Expr right = ZU_TRY_MSG(node_to_expr(*node.children[1], input));
  switch (node.op) {
    case '+': return expr_add(std::move(left), std::move(right));
    case '-': return expr_sub(std::move(left), std::move(right));
    case '*': return expr_mul(std::move(left), std::move(right));
    case '/':
      if (expr_is_zero(right)) return Failure{msg(Msg::ReaderDivisionByZero)};
      return expr_product({std::move(left), expr_pow(std::move(right), Expr::integer(-1))});
    default: {
      std::optional<double> size = exponent_magnitude(right);
      if (size && *size > kReaderMaxExponent) return Failure{msg(Msg::ReaderExponentLimit)};
      return expr_pow(std::move(left), std::move(right));
    }
  }
}

}  // namespace

std::span<const std::string_view> reader_symbols() { return kSymbols; }
std::span<const ReaderFunction> reader_functions() { return kFunctions; }

// The pattern is compiled on every call. A failed or non-string result leaves the text as it was.
std::string replace_by_pattern(std::string_view pattern, std::string_view replacement,
                               std::string_view text) {
  const Ref<PyPattern> p = fixed_pattern(pattern);
  ProcedureResult r = re_sub(*p, py_new_str(replacement), py_new_str(text));
  if (!r || !r->is(Tag::Str)) return std::string(text);
  return std::string(r->as_str());
}

// The constant check comes first, so the lookup, which finds no symbol, is never relied on for a
// free symbol. A failed evaluation gives none.
std::optional<double> exponent_magnitude(const Expr& e) {
  if (!expr_is_constant(e)) return std::nullopt;
  const ExprFloat v = expr_eval_float(e, [](std::string_view) { return std::optional<double>(); });
  if (!v.ok) return std::nullopt;
  return std::fabs(v.value);
}

// A float literal becomes the exact rational that fraction_from gives, and a float it cannot
// convert is unsupported syntax. Unary "+" returns the operand as it is. A call must name a known
// function, have exactly one argument and have weight 0.
OrMessage<Expr> node_to_expr(const ParseNode& node, std::string_view input) {
  using K = ParseNode::Kind;
  switch (node.kind) {
    case K::IntLiteral: return Expr::number(Rational(node.int_value));
    case K::FloatLiteral: {
      std::optional<Rational> q = fraction_from(node.float_value);
      if (!q) return unsupported_syntax(input);
      return Expr::number(std::move(*q));
    }
    case K::Constant:
    case K::Unsupported: return unsupported_syntax(input);
    case K::Name: return name_to_expr(node.text);
    case K::BinOp: return binop_to_expr(node, input);
    case K::UnaryOp: {
      Expr operand = ZU_TRY_MSG(node_to_expr(*node.children[0], input));
      return node.op == '-' ? expr_neg(std::move(operand)) : operand;
    }
    case K::Call: {
      const ReaderFunction* f = find_function(node.text);
      if (!f || node.children.size() != 1 || node.weight != 0) return unsupported_syntax(input);
      Expr arg = ZU_TRY_MSG(node_to_expr(*node.children[0], input));
      if (!f->func) return expr_sqrt(std::move(arg));
      return expr_func(*f->func, std::move(arg));
    }
  }
  // This is reached only for a kind that the switch does not return for.
  return unsupported_syntax(input);
}

OrMessage<Expr> parse_expression(std::string_view input) {
  const std::string_view trimmed = strip_white_space(input);
  // The character limit counts the code points of the untrimmed input, so surrounding white space
  // counts toward the 300.
  if (trimmed.empty() || utf8_count(input) > kReaderMaxChars) {
    return Failure{msg(Msg::ReaderMissingOrTooLong)};
  }
  // Order matters. "^" and "²" must already be "**" for the power rewrite. Letter runs are split
  // before the digit rule, so "2xy" becomes "2x*y" and then "2*x*y".
  std::string text = substitute_characters(std::string(trimmed));
  text = rewrite_function_powers(std::move(text));
  text = split_letter_runs(text);
  // A digit followed by a letter or "(" gets "*", so "2(x+1)" becomes "2*(x+1)". The lookahead
  // keeps exponents such as "2e5" and "1e-3" intact.
  text = replace_by_pattern("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
  // Examples: ")(" becomes ")*(", ")x" becomes ")*x", and ")2" becomes ")*2".
  text = replace_by_pattern("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);

  std::optional<std::vector<Token>> tokens = tokenize_expression(text);
  // front() always exists because the scanner ends every list with End. A list holding only End
  // means there was nothing to read.
  if (!tokens || tokens->front().kind == TokenKind::End) return cannot_read(input);
  TokenCursor c{std::move(*tokens), 0};
  ParseNodePtr root = parse_star_or_named(c);
  // A top-level comma list is still parsed in full for syntax and then replaced by an Unsupported
  // node that weighs 2 plus its items. A heavy tuple therefore reports "too complex", and a light
  // one reports unsupported syntax. A trailing comma, as in "x,", stops at End.
  if (root && c.at_op(",")) {
    std::uint64_t sum = node_weight(*root);
    while (root && expect_op(c, ',')) {
      if (c.peek().kind == TokenKind::End) break;
      ParseNodePtr item = parse_star_or_named(c);
      if (!item) root = nullptr;
      else sum += node_weight(*item);
    }
    if (root) {
      root = std::make_unique<ParseNode>();
      root->kind = ParseNode::Kind::Unsupported;
      root->weight = 2 + sum;
    }
  }
  // Tokens left after the expression mean the text could not be read.
  if (!root || c.peek().kind != TokenKind::End) return cannot_read(input);
  // A weight of 160 or more is refused before any conversion.
  if (node_weight(*root) >= kReaderMaxWeight) return Failure{msg(Msg::ReaderTooComplex)};
  Expr e = ZU_TRY_MSG(node_to_expr(*root, input));
  if (expr_is_undefined(e)) return Failure{msg(Msg::ReaderUndefined)};
  return e;
}

}  // namespace zu
