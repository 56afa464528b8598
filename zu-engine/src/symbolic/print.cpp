// Printing of canonical expressions.
#include "symbolic/print.h"

#include <algorithm>

#include "symbolic/canonical.h"

namespace zu {

namespace {

void print_into(const Expr& e, std::string& out);

std::string join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

// The terms are sorted through pointers, leaving the expression untouched. The stable sort keeps
// canonical order among terms of equal rank.
void print_add(const Expr& e, std::string& out) {
  std::vector<const Expr*> terms;
  terms.reserve(e.args().size());
  for (const Expr& t : e.args()) terms.push_back(&t);
  std::stable_sort(terms.begin(), terms.end(),
                   [](const Expr* a, const Expr* b) { return print_order_less(*a, *b); });
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const std::string text = expr_to_string(*terms[i]);
    if (i == 0) {
      out += text;
    } else if (!text.empty() && text[0] == '-') {
      out += " - ";
      out.append(text, 1);
    } else {
      out += " + ";
      out += text;
    }
  }
}

void print_mul(const Expr& e, std::string& out) {
  const CoefficientSplit split = split_coefficient(e);
  // The rest after the coefficient is either a Mul of factors or a single factor, viewed as a span
  // of one.
  std::span<const Expr> factors = split.rest.is_mul() ? split.rest.args()
                                                      : std::span<const Expr>(&split.rest, 1);
  std::vector<Expr> numerator;
  std::vector<Expr> denominator;
  for (const Expr& f : factors) {
    // Factors with a negative numeric exponent move to the denominator with the exponent negated.
    // expr_pow turns x**(-1) back into plain x, and x**(-2) into x**2.
    if (f.is_pow() && f.exponent().is_number() && f.exponent().number_value().sign() < 0) {
      denominator.push_back(expr_pow(f.base(), Expr::number(rational_neg(f.exponent().number_value()))));
    } else {
      numerator.push_back(f);
    }
  }

  const Rational& c = split.coefficient;
  std::vector<std::string> top;
  const Integer magnitude = integer_abs(c.num());
  // The magnitude is dropped only when it is 1 and other numerator factors exist. -x prints "-x",
  // while -1 alone or 1/x keeps its "1".
  if (!(magnitude == Integer(1) && !numerator.empty())) top.push_back(magnitude.to_string());
  exprs_to_strings(numerator, top);
  std::vector<std::string> bottom;
  if (!(c.den() == Integer(1))) bottom.push_back(c.den().to_string());
  exprs_to_strings(denominator, bottom);

  // The sign of the coefficient prefixes the whole product, numerator and denominator alike.
  if (c.sign() < 0) out += '-';
  out += join(top, '*');
  // One denominator item needs no parentheses ("3/x"); several are grouped, as in "1/(2*x)".
  if (bottom.size() == 1) {
    out += '/';
    out += bottom.front();
  } else if (bottom.size() > 1) {
    out += "/(";
    out += join(bottom, '*');
    out += ')';
  }
}

// Compound bases and negative or fractional numbers are parenthesised, so (-2)**x and (1/2)**x
// print unambiguously. Symbols, constants and function calls are not.
bool base_needs_parentheses(const Expr& b) {
  switch (b.kind()) {
    case Expr::Kind::Add:
    case Expr::Kind::Mul:
    case Expr::Kind::Pow: return true;
    case Expr::Kind::Number: return b.number_value().sign() < 0 || !b.number_value().is_integer();
    default: return false;
  }
}

void print_pow(const Expr& e, std::string& out) {
  const Expr& b = e.base();
  const Expr& x = e.exponent();
  std::string base_text = expr_to_string(b);
  const std::string wrapped = base_needs_parentheses(b) ? "(" + base_text + ")" : base_text;

  if (x.is_number()) {
    const Rational& q = x.number_value();
    if (q == rational_from_ints(1, 2)) {
      // The sqrt call supplies its own parentheses, so the unwrapped base text is used.
      out += "sqrt(" + base_text + ")";
    } else if (q == Rational(-1)) {
      out += "1/" + wrapped;
    } else if (q == rational_from_ints(-1, 2)) {
      out += "1/sqrt(" + base_text + ")";
    } else if (q.is_integer() && q.sign() >= 0) {
      // Only nonnegative integer exponents print bare. Negative or fractional ones are
      // parenthesised, as in x**(-3) and x**(2/3).
      out += wrapped + "**" + q.to_string();
    } else {
      out += wrapped + "**(" + q.to_string() + ")";
    }
    return;
  }
  switch (x.kind()) {
    case Expr::Kind::Pi:
    case Expr::Kind::E:
    // Atomic exponents print bare; any compound exponent is parenthesised, as in x**(y + 1).
    case Expr::Kind::Symbol: out += wrapped + "**" + expr_to_string(x); return;
    default: out += wrapped + "**(" + expr_to_string(x) + ")"; return;
  }
}

void print_into(const Expr& e, std::string& out) {
  switch (e.kind()) {
    case Expr::Kind::Number: out += e.number_value().to_string(); return;
    case Expr::Kind::Pi: out += "pi"; return;
    case Expr::Kind::E: out += "E"; return;
    case Expr::Kind::ComplexInfinity: out += "zoo"; return;
    case Expr::Kind::NaN: out += "nan"; return;
    case Expr::Kind::Symbol: out += e.name(); return;
    case Expr::Kind::Func:
      out += func_name(e.func());
      out += '(';
      print_into(e.arg(), out);
      out += ')';
      return;
    case Expr::Kind::Add: print_add(e, out); return;
    case Expr::Kind::Mul: print_mul(e, out); return;
    case Expr::Kind::Pow: print_pow(e, out); return;
  }
}

}  // namespace

std::string expr_to_string(const Expr& e) {
  std::string out;
  print_into(e, out);
  return out;
}

void exprs_to_strings(std::span<const Expr> items, std::vector<std::string>& out) {
  for (const Expr& x : items) {
    std::string text = expr_to_string(x);
    // A sum inside a factor list is parenthesised so it reads as one factor: "(x + 1)*y".
    out.push_back(x.is_add() ? "(" + text + ")" : std::move(text));
  }
}

// Every symbol counts, not one chosen variable. 3*x**2*y has degree 0 + 2 + 1 = 3.
Rational term_degree(const Expr& term) {
  switch (term.kind()) {
    case Expr::Kind::Symbol: return Rational(1);
    case Expr::Kind::Pow:
      if (term.base().is_symbol() && term.exponent().is_number()) {
        return term.exponent().number_value();
      }
      return Rational();
    case Expr::Kind::Mul: {
      Rational d;
      for (const Expr& f : term.args()) d = d + term_degree(f);
      return d;
    }
    default: return Rational();
  }
}

bool print_order_less(const Expr& a, const Expr& b) {
  const auto c = rational_cmp(term_degree(a), term_degree(b));
  // A positive comparison means a has the higher degree and is printed first.
  if (c != 0) return c > 0;
  // At equal degree a non-number precedes a number, so x + 1 prints as "x + 1" and pi + 2 as "pi +
  // 2".
  return !a.is_number() && b.is_number();
}

}  // namespace zu
