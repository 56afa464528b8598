// Expr: the symbolic expression. This is the minimal form the runtime's values need (a number, a
// symbol, or an already printed compound); the symbolic layer replaces it with the canonical tree.
#pragma once

#include <cstdint>
#include <string>

#include "num/rational.h"

namespace zu {

class Expr {
 public:
  enum class Kind : std::uint8_t { Number, Symbol, Compound };

  // The number expression of a Rational.
  static Expr number(Rational q);
  static Expr symbol(std::string name);
  // A compound expression known only by its printed text.
  static Expr compound(std::string text);

  Kind kind() const { return kind_; }
  bool is_number() const { return kind_ == Kind::Number; }
  // The Rational of a number expression.
  const Rational& number_value() const { return number_; }
  // The name of a symbol, the text of a compound.
  const std::string& name() const { return text_; }

 private:
  Kind kind_ = Kind::Number;
  Rational number_;
  std::string text_;
};

// Structural equality of canonical expressions.
bool expr_eq(const Expr& a, const Expr& b);

// The printed text of an expression.
std::string expr_to_string(const Expr& e);

}  // namespace zu
