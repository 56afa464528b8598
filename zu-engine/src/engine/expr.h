// Expression trees of the distribution: the node type, its JSON reader, and evaluation in
// complex double arithmetic against symbol bindings (with the complex kernels and Lambert W).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/or_message.h"

namespace zu {

class JsonValue;

// The function of a Call node; the codes are stable (one byte).
enum class ExprFunc : std::uint8_t {
  Sin = 0,
  Cos = 1,
  Tan = 2,
  Asin = 3,
  Acos = 4,
  Atan = 5,
  Exp = 6,
  Expm1 = 7,
  Log = 8,
  Log1p = 9,
  Abs = 10,
  Sinh = 11,
  Cosh = 12,
  Tanh = 13,
  LambertW = 14,       // principal branch
  LambertWLower = 15,  // branch -1
};
inline constexpr int kExprFuncCount = 16;

// The name a Call node gives its function in JSON ("LambertW" for both branches).
std::string_view expr_func_name(ExprFunc f);

enum class ExprKind : std::uint8_t { Number, Ratio, Complex, Symbol, Sum, Product, Power, Call };

// One node of an expression tree; a node owns its children. Payload by kind:
//   Number: x.  Ratio: x / y (kept apart).  Complex: x + y i.  Symbol: name.
//   Sum: children are the terms.  Product: children are the factors.
//   Power: children are {base, exponent}.  Call: func, children are the arguments.
struct ExprNode {
  ExprKind kind = ExprKind::Number;
  ExprFunc func = ExprFunc::Sin;
  double x = 0.0;
  double y = 0.0;
  std::string name;
  std::vector<ExprNode> children;

  static ExprNode number(double v);
  static ExprNode ratio(double num, double den);
  static ExprNode complex(double re, double im);
  static ExprNode symbol(std::string name);
  static ExprNode sum(std::vector<ExprNode> terms);
  static ExprNode product(std::vector<ExprNode> factors);
  static ExprNode power(ExprNode base, ExprNode exponent);
  static ExprNode call(ExprFunc f, std::vector<ExprNode> args);

  const ExprNode& base() const { return children[0]; }
  const ExprNode& exponent() const { return children[1]; }
};

// Symbol name to value in base units; one map serves one computation.
using Bindings = std::unordered_map<std::string, double>;

// Inserts the symbol or replaces its earlier value.
void bindings_insert(Bindings& b, std::string_view name, double value);

// A complex double; a real number is (x, 0).
struct ComplexPair {
  double re = 0.0;
  double im = 0.0;
  friend bool operator==(const ComplexPair&, const ComplexPair&) = default;
};

// ---------------------------------------------------------------------------------------------
// Reading from JSON. Every failure is one of the reader's fixed texts, or one of them followed
// by the offending text ("unknown constant E"); a child's failure is the whole tree's failure.

OrMessage<ExprNode> read_expr_node(const JsonValue& v);
// `v` must be an array ("bad list" otherwise); its elements read by read_expr_items.
OrMessage<std::vector<ExprNode>> read_expr_array(const JsonValue& v);
// The nodes in order, or the first failure.
OrMessage<std::vector<ExprNode>> read_expr_items(std::span<const JsonValue> items);

// ---------------------------------------------------------------------------------------------
// Evaluation. Never throws; overflow, division by zero and invalid operations give infinities
// and NaNs, not failures. Failures: a symbol without a binding, the complex arguments atan and
// LambertW do not take, and Lambert W outside its real domain.

OrMessage<ComplexPair> eval_expr(const ExprNode& node, const Bindings& bindings);

// Complex kernels on (re, im) pairs, written out so that results are the same on every machine.
ComplexPair complex_pow(ComplexPair z, ComplexPair w);
ComplexPair complex_log(ComplexPair z);
ComplexPair complex_exp(ComplexPair z);
ComplexPair complex_sin(ComplexPair z);
ComplexPair complex_cos(ComplexPair z);
ComplexPair complex_asin(ComplexPair z);
ComplexPair complex_acos(ComplexPair z);
// a * b; when both are real (imaginary parts exactly 0) the product stays real, so that
// inf * 0 gives (NaN, 0) rather than a NaN imaginary part.
ComplexPair complex_mul(ComplexPair a, ComplexPair b);
// sqrt(re² + im²) without intermediate overflow or underflow; +inf beside a NaN.
double complex_abs(ComplexPair z);

// The real Lambert W of x: the principal branch, or W₋₁ when `lower` is set.
OrMessage<double> lambert_w(double x, bool lower);

}  // namespace zu
