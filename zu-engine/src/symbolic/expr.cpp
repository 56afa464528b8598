// The expression handle and its nodes, the function names, the order expr_cmp and the free-symbol
// walk.
#include "symbolic/expr.h"

#include <algorithm>
#include <array>

#include "base/fatal.h"

namespace zu {

namespace {

// Indexed by FuncId. The static_assert ties the last enumerator to the table size, so adding a
// function without a name fails to compile.
constexpr std::array<std::string_view, kFuncCount> kFuncNames = {
    "sin", "cos", "tan", "sec", "csc", "cot", "asin", "acos",
    "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs"};
static_assert(static_cast<int>(FuncId::Abs) == kFuncCount - 1);

Ref<Expr::Node> new_node() { return make_ref<Expr::Node>(); }

[[noreturn]] void wrong_variant(const char* what) { fatal(std::string("expression is not ") + what); }

}  // namespace

std::string_view func_name(FuncId id) { return kFuncNames[static_cast<std::size_t>(id)]; }

std::optional<FuncId> func_by_name(std::string_view name) {
  // A linear scan over fifteen names, compared exactly, so "Sin" and "abs" are not found.
  for (std::size_t i = 0; i < kFuncNames.size(); ++i) {
    if (kFuncNames[i] == name) return static_cast<FuncId>(i);
  }
  return std::nullopt;
}

// The default handle is a real Number node holding Rational(), not a null node.
Expr::Expr() : Expr(number(Rational())) {}

Expr Expr::number(Rational q) {
  Ref<Node> n = new_node();
  n->number = std::move(q);
  return Expr(Kind::Number, std::move(n));
}

Expr Expr::integer(std::int64_t n) { return number(Rational(n)); }
// These four leaves carry no node. Their identity is the kind alone, so two of them compare
// through the kind check and same_node.
Expr Expr::pi() { return Expr(Kind::Pi, Ref<Node>()); }
Expr Expr::e() { return Expr(Kind::E, Ref<Node>()); }
Expr Expr::zoo() { return Expr(Kind::ComplexInfinity, Ref<Node>()); }
Expr Expr::nan() { return Expr(Kind::NaN, Ref<Node>()); }

Expr Expr::symbol(std::string name) {
  Ref<Node> n = new_node();
  n->name = std::move(name);
  return Expr(Kind::Symbol, std::move(n));
}

// The vector is stored as given: the canonical constructors are responsible for order and
// flatness.
Expr Expr::raw_add(std::vector<Expr> terms) {
  Ref<Node> n = new_node();
  n->items = std::move(terms);
  return Expr(Kind::Add, std::move(n));
}

Expr Expr::raw_mul(std::vector<Expr> factors) {
  Ref<Node> n = new_node();
  n->items = std::move(factors);
  return Expr(Kind::Mul, std::move(n));
}

Expr Expr::raw_pow(Expr base, Expr exponent) {
  Ref<Node> n = new_node();
  n->items.reserve(2);
  n->items.push_back(std::move(base));
  n->items.push_back(std::move(exponent));
  return Expr(Kind::Pow, std::move(n));
}

Expr Expr::raw_func(FuncId id, Expr arg) {
  Ref<Node> n = new_node();
  n->func = id;
  n->items.push_back(std::move(arg));
  return Expr(Kind::Func, std::move(n));
}

bool Expr::is_func(FuncId id) const { return kind_ == Kind::Func && node_->func == id; }

// Each accessor checks the kind first and calls fatal on a mismatch, so a wrong-variant read never
// touches fields that variant leaves unset.
const Rational& Expr::number_value() const {
  if (kind_ != Kind::Number) wrong_variant("a number");
  return node_->number;
}

const std::string& Expr::name() const {
  if (kind_ != Kind::Symbol) wrong_variant("a symbol");
  return node_->name;
}

std::span<const Expr> Expr::args() const {
  if (kind_ != Kind::Add && kind_ != Kind::Mul) wrong_variant("a sum or a product");
  return node_->items;
}

const Expr& Expr::base() const {
  if (kind_ != Kind::Pow) wrong_variant("a power");
  // The base sits at index 0 and the exponent at index 1, the order in which raw_pow stores them.
  return node_->items[0];
}

const Expr& Expr::exponent() const {
  if (kind_ != Kind::Pow) wrong_variant("a power");
  return node_->items[1];
}

FuncId Expr::func() const {
  if (kind_ != Kind::Func) wrong_variant("a function");
  return node_->func;
}

const Expr& Expr::arg() const {
  if (kind_ != Kind::Func) wrong_variant("a function");
  return node_->items[0];
}

namespace {

// Lexicographic order: the first unequal element decides, and then the shorter list wins, so [x]
// sorts before [x, y].
std::strong_ordering list_cmp(std::span<const Expr> a, std::span<const Expr> b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (auto c = expr_cmp(a[i], b[i]); c != 0) return c;
  }
  return a.size() <=> b.size();
}

}  // namespace

std::strong_ordering expr_cmp(const Expr& a, const Expr& b) {
  // Different kinds rank by their enum order, so every Number sorts before every Symbol. This is
  // what puts the Number first in a sorted Add or Mul.
  if (a.kind() != b.kind()) return a.kind() <=> b.kind();
  // Shared nodes are equal without recursion. This also covers two Pi handles, whose null nodes
  // compare equal.
  if (a.same_node(b)) return std::strong_ordering::equal;
  switch (a.kind()) {
    case Expr::Kind::Number: return rational_cmp(a.number_value(), b.number_value());
    case Expr::Kind::Symbol: {
      // Bytes as unsigned values, then the shorter name first.
      const std::string& x = a.name();
      const std::string& y = b.name();
      const int c = x.compare(y);
      return c < 0 ? std::strong_ordering::less
                   : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    case Expr::Kind::Add:
    case Expr::Kind::Mul: return list_cmp(a.args(), b.args());
    case Expr::Kind::Pow: {
      if (auto c = expr_cmp(a.base(), b.base()); c != 0) return c;
      return expr_cmp(a.exponent(), b.exponent());
    }
    case Expr::Kind::Func: {
      if (auto c = a.func() <=> b.func(); c != 0) return c;
      return expr_cmp(a.arg(), b.arg());
    }
    // These kinds have no payload, so two of the same kind are equal.
    case Expr::Kind::Pi:
    case Expr::Kind::E:
    case Expr::Kind::ComplexInfinity:
    case Expr::Kind::NaN: break;
  }
  return std::strong_ordering::equal;
}

bool expr_eq(const Expr& a, const Expr& b) { return expr_cmp(a, b) == 0; }

bool expr_is_one(const Expr& x) { return x.is_number() && x.number_value().is_one(); }
bool expr_is_zero(const Expr& x) { return x.is_number() && x.number_value().is_zero(); }

// Duplicates are found by a linear search of names, so only the first appearance of each Symbol
// adds an entry.
void expr_free_symbols(const Expr& x, std::vector<std::string>& names) {
  switch (x.kind()) {
    case Expr::Kind::Symbol:
      if (std::find(names.begin(), names.end(), x.name()) == names.end()) {
        names.push_back(x.name());
      }
      return;
    case Expr::Kind::Add:
    case Expr::Kind::Mul:
      for (const Expr& item : x.args()) expr_free_symbols(item, names);
      return;
    case Expr::Kind::Pow:
      expr_free_symbols(x.base(), names);
      expr_free_symbols(x.exponent(), names);
      return;
    case Expr::Kind::Func: expr_free_symbols(x.arg(), names); return;
    default: return;
  }
}

// Numbers, pi, e, zoo and nan all count as constant; only a Symbol anywhere in the tree makes the
// result false.
bool expr_is_constant(const Expr& x) {
  switch (x.kind()) {
    case Expr::Kind::Symbol: return false;
    case Expr::Kind::Add:
    case Expr::Kind::Mul:
      return std::all_of(x.args().begin(), x.args().end(), expr_is_constant);
    case Expr::Kind::Pow: return expr_is_constant(x.base()) && expr_is_constant(x.exponent());
    case Expr::Kind::Func: return expr_is_constant(x.arg());
    default: return true;
  }
}

}  // namespace zu
