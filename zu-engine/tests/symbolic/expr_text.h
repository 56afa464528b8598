// Test helpers: an expression written as text built through the canonical constructors, and the
// shape of a tree written out node by node.
//
// The text is a small Python-style language: integers, names (pi, E, zoo, nan, a symbol, or one of
// the named functions and sqrt followed by an argument in parentheses), + - * / ** with Python's
// precedence (** binds to the right and tighter than a unary minus on its left), unary minus and
// parentheses. Each operator is one constructor call, as the runtime's operators make them:
// + expr_add, - expr_sub, * expr_mul, / expr_div, ** expr_pow, unary - expr_neg, f(a)
// expr_func, sqrt(a) expr_sqrt. The same text, read by sympy, gives the reference tables.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "symbolic/canonical.h"

namespace zu::test {

class ExprTextReader {
 public:
  explicit ExprTextReader(std::string_view text) : s_(text) {}

  Expr read() {
    Expr e = sum();
    skip_blanks();
    if (pos_ != s_.size()) fail("trailing text");
    return e;
  }
  bool failed() const { return failed_; }

 private:
  Expr sum() {
    Expr acc = product();
    for (;;) {
      if (eat("+")) acc = expr_add(std::move(acc), product());
      else if (eat("-")) acc = expr_sub(std::move(acc), product());
      else return acc;
    }
  }
  Expr product() {
    Expr acc = unary();
    for (;;) {
      if (peek("**")) return acc;
      if (eat("*")) acc = expr_mul(std::move(acc), unary());
      else if (eat("/")) acc = expr_div(std::move(acc), unary());
      else return acc;
    }
  }
  Expr unary() {
    if (eat("-")) return expr_neg(unary());
    if (eat("+")) return unary();
    return power();
  }
  Expr power() {
    Expr base = atom();
    if (eat("**")) return expr_pow(std::move(base), unary());
    return base;
  }
  Expr atom() {
    skip_blanks();
    if (eat("(")) {
      Expr e = sum();
      expect(")");
      return e;
    }
    if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      const std::size_t start = pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      return Expr::number(Rational(*Integer::from_decimal(s_.substr(start, pos_ - start))));
    }
    const std::size_t start = pos_;
    while (pos_ < s_.size() &&
           (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) {
      ++pos_;
    }
    const std::string_view name = s_.substr(start, pos_ - start);
    if (name.empty()) {
      fail("expected a number, a name or (");
      return Expr();
    }
    if (name == "pi") return Expr::pi();
    if (name == "E") return Expr::e();
    if (name == "zoo") return Expr::zoo();
    if (name == "nan") return Expr::nan();
    if (name == "sqrt" || func_by_name(name)) {
      expect("(");
      Expr arg = sum();
      expect(")");
      return name == "sqrt" ? expr_sqrt(std::move(arg)) : expr_func(*func_by_name(name), std::move(arg));
    }
    return Expr::symbol(std::string(name));
  }

  void skip_blanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  bool peek(std::string_view token) {
    skip_blanks();
    return s_.substr(pos_, token.size()) == token;
  }
  bool eat(std::string_view token) {
    if (!peek(token)) return false;
    pos_ += token.size();
    return true;
  }
  void expect(std::string_view token) {
    if (!eat(token)) fail(std::string("expected ") + std::string(token));
  }
  void fail(const std::string& why) {
    if (!failed_) ADD_FAILURE() << "cannot read test expression '" << s_ << "': " << why;
    failed_ = true;
    pos_ = s_.size();
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// The expression of a text (see above).
inline Expr ex(std::string_view text) { return ExprTextReader(text).read(); }

// The tree node by node: numbers and names as printed, Add(...), Mul(...), Pow(b, e), f(a).
inline std::string shape(const Expr& e) {
  auto list = [](const char* head, std::span<const Expr> items) {
    std::string out = head;
    out += '(';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ", ";
      out += shape(items[i]);
    }
    return out + ")";
  };
  switch (e.kind()) {
    case Expr::Kind::Add: return list("Add", e.args());
    case Expr::Kind::Mul: return list("Mul", e.args());
    case Expr::Kind::Pow: return "Pow(" + shape(e.base()) + ", " + shape(e.exponent()) + ")";
    case Expr::Kind::Func:
      return std::string(func_name(e.func())) + "(" + shape(e.arg()) + ")";
    default: return expr_to_string(e);
  }
}

}  // namespace zu::test
