#!/usr/bin/python3
# Writes rewrite_sympy111.tsv: derivatives, expansions and substitutions of expressions (written
# in the language of expr_text.h) as sympy 1.11 (Debian's /usr/bin/python3) answers them.
#   op      diff | expand | subs
#   input   the expression
#   arg     diff: the variable; subs: "name=replacement" pairs separated by "; "; expand: "-"
#   sympy   str() of diff(input, var), expand(input), or input.subs(pairs, simultaneous=True)
# Where our rules answer otherwise on purpose, the row is listed with our answer and the reason in
# rewrite_sympy111_departures.tsv (written by hand).
from sympy import Symbol, diff, expand, sympify

from sympy_case_table import write_sympy_table

DIFF = [
    ("x**3", "x"), ("2**x", "x"), ("x**x", "x"), ("sin(x**2)", "x"), ("log(x)", "x"),
    ("Abs(x)", "x"), ("7", "x"), ("pi", "x"), ("y", "x"), ("zoo", "x"), ("nan", "x"),
    ("x*y*z", "y"), ("x**2*y + 3*x - 1", "x"), ("x**2*y + 3*x - 1", "y"), ("sin(x)", "x"),
    ("cos(x)", "x"), ("tan(x)", "x"), ("sec(x)", "x"), ("csc(x)", "x"), ("cot(x)", "x"),
    ("asin(x)", "x"), ("acos(x)", "x"), ("atan(x)", "x"), ("sinh(x)", "x"), ("cosh(x)", "x"),
    ("tanh(x)", "x"), ("exp(x)", "x"), ("exp(2*x)", "x"), ("log(x**2 + 1)", "x"),
    ("sqrt(x)", "x"), ("1/x", "x"), ("x/(x + 1)", "x"), ("x**y", "y"), ("exp(x)*sin(x)", "x"),
    ("sqrt(1 - x**2)", "x"), ("atan(2*x)", "x"), ("x**(1/3)", "x"), ("cos(y)", "x"),
    ("log(sin(x))", "x"), ("E**(x**2)", "x"),
]
EXPAND = [
    "(x + 1)**2", "(x + 1)**65", "(x + 1)**(1/2)", "(x + 1)*(x - 1)", "x**((y + 1)*(y - 1))",
    "(x + y)**3", "(x + 1)*(y + 1)*(z + 1)", "2*(x + 1)**2 - 2", "sin((x + 1)**2)",
    "(x - y)*(x + y) + y**2", "(x + 1)**-2", "x*(x + 1)**2", "(sqrt(2) + 1)**2",
    "exp(x*(y + 1))", "(a + b)*(a - b)*(a**2 + b**2)", "x + 1", "zoo*(x + 1)", "(x + 1)**64",
]
SUBS = [
    ("sin(x) + 1", "x=0"), ("1/x", "x=0"), ("x - y", "x=y; y=x"), ("x**2 + y", "x=2"),
    ("x*y", "x=y"), ("exp(x)", "x=log(y)"), ("cos(x) + sin(x)", "x=pi/4"), ("x + y", "z=1"),
    ("x**y", "x=2; y=1/2"), ("log(x)", "x=E"), ("Abs(x)", "x=-3"), ("x + 2*y", "x=1 - y"),
    ("x/(x - 1)", "x=1"), ("tan(x)", "x=pi/2"), ("sqrt(x**2)", "x=-2"), ("x**2", "x=sqrt(2)"),
]


def pairs(text):
    out = []
    for part in text.split("; "):
        name, value = part.split("=")
        out.append((Symbol(name), sympify(value)))
    return out


def rows():
    for text, var in DIFF:
        yield ("diff", text, var, str(diff(sympify(text), Symbol(var))))
    for text in EXPAND:
        yield ("expand", text, "-", str(expand(sympify(text))))
    for text, arg in SUBS:
        yield ("subs", text, arg, str(sympify(text).subs(pairs(arg), simultaneous=True)))


def main():
    write_sympy_table("rewrite_sympy111.tsv", "gen_rewrite_sympy111.py",
                      ["op", "input", "arg", "sympy"], rows())


if __name__ == "__main__":
    main()
