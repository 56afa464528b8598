#!/usr/bin/python3
# Writes poly_sympy111.tsv: polynomials in x read from expressions (the language of expr_text.h)
# and combined with sympy 1.11's Poly (Debian's /usr/bin/python3).
#   op      read | add | sub | mul | pow | diff | monic | eval
#   a       the first polynomial, as an expression in x
#   b       the second polynomial (add, sub, mul), the exponent (pow), the point (eval), or "-"
#   result  str() of the resulting polynomial's expression, of the value (eval), or for read a
#           failure: NotPolynomial (sympy raises PolynomialError) or NonRationalCoefficient
#           (sympy's domain is not ZZ or QQ)
# Where our rules answer otherwise on purpose, the row is listed with our answer and the reason in
# poly_sympy111_departures.tsv (written by hand).
import sympy
from sympy import Poly, Rational, Symbol, sympify

from sympy_case_table import write_sympy_table

X = Symbol("x")

READS = ["x**2 - 1", "(x + 1)**2", "3", "0", "x*y", "1/x", "sqrt(x)", "sin(x)", "2**x",
         "x**(1/2)", "a*x + 1", "sin(y)*x", "x**512 - x**511", "x**513", "(x + 1)*(x - 1) - x**2",
         "x*(x + 2)/4 - 1/3", "(2*x - 1)**3", "pi*x", "x**-1 + x", "exp(x)", "x**y",
         "(x**2 + 1)**2 - x**4"]
BINARY = [("x + 1", "x - 1"), ("x**2 + 1", "-x**2 + x"), ("x + 1", "x + 1"), ("2*x**3 - x", "0"),
          ("1/2*x + 1/3", "2/3*x**2 - 1/2"), ("0", "x"), ("x - 1", "x**2 + x + 1")]
POWERS = [("x + 1", 2), ("x + 1", 0), ("0", 0), ("0", 3), ("2*x - 1/2", 5), ("x**2 - x", 3)]
UNARY = ["3*x**2 + 1", "5", "0", "x**4/4 - 2*x + 7", "2*x + 1", "-3*x**3 + x/2"]
POINTS = [("2*x**2 + 1", "1/2"), ("x**2 + 1", "2"), ("0", "5"), ("x**3 - 2*x + 1", "-3/2"),
          ("7", "0")]


def poly(text):
    return Poly(sympify(text), X)


def rows():
    for text in READS:
        try:
            p = poly(text)
            if p.domain not in (sympy.ZZ, sympy.QQ):
                yield ("read", text, "-", "NonRationalCoefficient")
            else:
                yield ("read", text, "-", str(p.as_expr()))
        except sympy.PolynomialError:
            yield ("read", text, "-", "NotPolynomial")
    for a, b in BINARY:
        yield ("add", a, b, str((poly(a) + poly(b)).as_expr()))
        yield ("sub", a, b, str((poly(a) - poly(b)).as_expr()))
        yield ("mul", a, b, str((poly(a) * poly(b)).as_expr()))
    for a, k in POWERS:
        yield ("pow", a, str(k), str((poly(a) ** k).as_expr()))
    for a in UNARY:
        yield ("diff", a, "-", str(poly(a).diff(X).as_expr()))
        p = poly(a)
        yield ("monic", a, "-", str(p.monic().as_expr() if not p.is_zero else p.as_expr()))
    for a, r in POINTS:
        yield ("eval", a, r, str(poly(a).eval(Rational(r))))


def main():
    write_sympy_table("poly_sympy111.tsv", "gen_poly_sympy111.py", ["op", "a", "b", "result"],
                      rows())


if __name__ == "__main__":
    main()
