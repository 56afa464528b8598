// Expr: the canonical symbolic expression, its fifteen named functions (FuncId), the total order
// expr_cmp that sorts terms and factors, and the walks that collect free symbols.
//
// An Expr is a small handle: a variant tag and a counted pointer to an immutable node. Copies
// share the node, so copying is constant-time. The counts are plain (not atomic): an expression
// stays on the thread that built it, like every runtime value.
//
// Only the leaves are made here. Sums, products, powers and function values are built by the
// canonical constructors in symbolic/canonical.h, which simplify and sort; the raw_* node makers
// below skip all of that and exist for those constructors (and for tests that need a shape no
// constructor returns).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "num/rational.h"

namespace zu {

// The named functions. The numbering orders Func nodes in expr_cmp and is the order of the name
// table (func_name).
enum class FuncId : std::uint8_t {
  Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs
};
inline constexpr int kFuncCount = 15;

// "sin", "cos", ..., "exp", "log", "Abs".
std::string_view func_name(FuncId id);
// The function of an exact, case-sensitive name; none for any other text.
std::optional<FuncId> func_by_name(std::string_view name);

class Expr {
 public:
  // The variants in the order that expr_cmp ranks them.
  enum class Kind : std::uint8_t {
    Number, Pi, E, Symbol, Add, Mul, Pow, Func, ComplexInfinity, NaN
  };

  // The Number 0.
  Expr();

  static Expr number(Rational q);
  static Expr integer(std::int64_t n);
  static Expr pi();
  static Expr e();
  static Expr symbol(std::string name);
  static Expr zoo();  // complex infinity
  static Expr nan();

  // Nodes taken as they are: no flattening, sorting or simplification.
  static Expr raw_add(std::vector<Expr> terms);
  static Expr raw_mul(std::vector<Expr> factors);
  static Expr raw_pow(Expr base, Expr exponent);
  static Expr raw_func(FuncId id, Expr arg);

  Kind kind() const { return kind_; }
  bool is(Kind k) const { return kind_ == k; }
  bool is_number() const { return kind_ == Kind::Number; }
  bool is_symbol() const { return kind_ == Kind::Symbol; }
  bool is_add() const { return kind_ == Kind::Add; }
  bool is_mul() const { return kind_ == Kind::Mul; }
  bool is_pow() const { return kind_ == Kind::Pow; }
  bool is_func() const { return kind_ == Kind::Func; }
  bool is_func(FuncId id) const;
  bool is_zoo() const { return kind_ == Kind::ComplexInfinity; }
  bool is_nan() const { return kind_ == Kind::NaN; }

  // A Number: its value. Calling the accessor of another variant is a broken invariant (fatal).
  const Rational& number_value() const;
  // A Symbol: its name.
  const std::string& name() const;
  // An Add: its terms; a Mul: its factors.
  std::span<const Expr> args() const;
  // A Pow: base and exponent.
  const Expr& base() const;
  const Expr& exponent() const;
  // A Func: the function and its argument.
  FuncId func() const;
  const Expr& arg() const;

  // Whether the two handles share one node (a shortcut for equality, never a test of it).
  bool same_node(const Expr& o) const { return kind_ == o.kind_ && node_.get() == o.node_.get(); }

  struct Node;

 private:
  Expr(Kind k, Ref<Node> node) : kind_(k), node_(std::move(node)) {}
  Kind kind_;
  Ref<Node> node_;  // null for Pi, E, ComplexInfinity and NaN
};

// One node type for every variant that carries data; each variant uses its own fields. Nodes
// never change after construction.
struct Expr::Node : HeapObject {
  Rational number;          // Number
  std::string name;         // Symbol
  std::vector<Expr> items;  // Add terms, Mul factors, Pow {base, exponent}, Func {argument}
  FuncId func = FuncId::Sin;
};

// The total order of canonical construction: by variant; Numbers by value; Symbols by the bytes
// of their names (a prefix first); Add and Mul lists element by element (a prefix first); Pow by
// base, then exponent; Func by FuncId, then argument.
std::strong_ordering expr_cmp(const Expr& a, const Expr& b);

// Structural equality: expr_cmp finds the two equal.
bool expr_eq(const Expr& a, const Expr& b);

// A copy sharing the node.
inline Expr expr_clone(const Expr& x) { return x; }

// Whether x is the Number 1, the Number 0.
bool expr_is_one(const Expr& x);
bool expr_is_zero(const Expr& x);

// Appends every Symbol name of x that `names` does not hold yet, depth first (a power's base
// before its exponent), so the names come in order of first appearance.
void expr_free_symbols(const Expr& x, std::vector<std::string>& names);
// Whether x holds no Symbol.
bool expr_is_constant(const Expr& x);

// The printed text of an expression (symbolic/print.cpp).
std::string expr_to_string(const Expr& e);

// The key of the ordered maps that collect like terms and equal bases.
struct ExprLess {
  bool operator()(const Expr& a, const Expr& b) const { return expr_cmp(a, b) < 0; }
};

}  // namespace zu
