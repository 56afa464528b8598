#!/usr/bin/python3
# Writes canonical_sympy111.tsv: expressions written as text (the language of expr_text.h) and
# the text that sympy 1.11 (Debian's /usr/bin/python3) prints for them after its automatic
# simplification. Symbols are sympy's default (complex) symbols.
#   input   sympy's str() of sympify(input), or "error: <exception name>"
# Where our rules print something else on purpose, the row is listed with our text and the reason
# in canonical_sympy111_departures.tsv (written by hand).
import sympy

from sympy_case_table import write_sympy_table

CASES = [
    # Numbers and leaves
    "7", "-3/4", "6/4", "0", "pi", "E", "zoo", "nan", "x", "X", "x1",
    "123456789012345678901234567890 * 98765432109876543210",
    # Sums: like terms, numbers folded, order, absorbing values
    "x - x", "1 + 2", "x + x", "x + 1", "y + x", "2*x + y", "x + 2*x + 3*x", "x - 3/4",
    "x - 2*y", "y - x", "-1 - x", "x**2 + x + 1", "1 + x + 1/x", "1 + x + sin(x)",
    "x + y + z - y", "2*(x + y) - 2*x", "sin(x) + cos(x)", "cos(x) + sin(x)", "x + y*z + x*y",
    "zoo + 1", "zoo + zoo", "nan + x", "zoo - zoo", "zoo + x", "x**3 + x**(1/2) + 1/x + 2",
    "t/2 - 1", "3*x**2 - 2*x + x*y - 5", "pi + E + 1", "x + pi", "x*y + y*x", "a + b + c - a - b",
    # Products: equal bases merged, numbers in front, distribution over one sum
    "x*x", "x/x", "y*x*3", "0*x", "0*zoo", "zoo*x", "2*(x + y)", "-(1 + x)", "E*exp(x)",
    "exp(x)*exp(-x)", "sqrt(2)*sqrt(2)", "2*sqrt(2)", "x*y*x**2", "x**y*x**z", "(x + 1)*(x + 1)",
    "(x + 1)*(x - 1)", "3*(x*y)", "x*(y + 1)", "-y*(x + 1)", "x/(2*y)", "-2*x/(3*y)", "1/(x*y)",
    "2/(x + 1)", "3/x**2", "-1/x**2", "1/(2*y)", "x/sqrt(y)", "3*x/2", "x*y/z", "2*x*y",
    "exp(x)*E**2", "exp(x)**2*exp(-2*x)", "x**(1/2)*x**(1/2)", "x*pi*2", "1/2*x",
    # Powers of numbers: exact powers and roots
    "2**10", "2**-2", "0**-1", "0**0", "4**(1/2)", "8**(2/3)", "(1/8)**(1/3)", "8**(1/2)",
    "12**(1/2)", "2**(3/2)", "2**(-1/2)", "(1/2)**(1/2)", "(2/3)**(1/2)", "(8/3)**(1/3)",
    "(-8)**(1/3)", "(-1)**(1/2)", "sqrt(-4)", "72**(1/2)", "48**(1/3)", "(4/9)**(3/2)",
    "(-2)**3", "(-2)**-3", "1**x", "0**x", "2**x", "(2/3)**x", "(-1)**x", "(-2)**x", "pi**2",
    "sqrt(8)", "sqrt(1/4)", "sqrt(12)/sqrt(3)", "3**(1/3)*3**(2/3)", "1000000**(1/6)",
    # Powers of expressions: folding, absorbing values, roots of even powers
    "zoo**0", "nan**0", "1**zoo", "E**0", "E**1", "E**x", "zoo**-1", "zoo**2", "zoo**x",
    "(x**2)**3", "(x**(1/2))**2", "exp(x)**2", "(2*x)**-1", "Abs(x)**2", "Abs(x)**3",
    "sqrt(x**2)", "sqrt(x**4)", "sqrt(x**6)", "sqrt(x**3)", "sqrt(pi**2)", "(x**2)**(1/3)",
    "(x + 1)**2", "(x*y)**2", "(x*y)**(1/2)", "(2*x)**3", "x**-1", "x**-2", "x**(3/2)",
    "x**(-1/3)", "x**y", "x**(2*y)", "x**(y + 1)", "x**sin(y)", "(x*y)**z", "(x + 1)**(1/2)",
    "(x + 1)**(-1/2)", "(x + 1)**-1", "1/pi", "x**zoo", "x**nan", "(x + 1)**3", "x**x",
    "(-1)**(1/3)", "(x**-2)**(1/2)",
    # Named functions: exact values, symmetry, absorbing values
    "sin(0)", "cos(0)", "tan(0)", "sec(0)", "csc(0)", "cot(0)", "cos(pi)", "sin(pi/4)",
    "tan(pi/3)", "tan(pi/6)", "tan(pi/2)", "sin(pi/5)", "sin(2)", "exp(2)", "log(2)",
    "log(-1)", "asin(1/2)", "sin(-x)", "cos(-x)", "tan(-x)", "Abs(-2*x)", "exp(log(x))",
    "log(exp(x))", "acos(-1)", "atan(-1)", "sin(-pi/6)", "cos(-2)", "acos(-x)", "log(0)",
    "exp(zoo)", "log(zoo)", "Abs(zoo)", "sin(zoo)", "sin(nan)", "Abs(Abs(x))", "Abs(x**-2)",
    "Abs(-3/2)", "asin(1)", "asin(-1)", "asin(0)", "acos(0)", "acos(1)", "atan(0)", "atan(1)",
    "sinh(0)", "cosh(0)", "tanh(0)", "sinh(-x)", "cosh(-x)", "tanh(-x)", "exp(0)", "exp(1)",
    "log(1)", "log(E)", "Abs(x)", "Abs(x + 1)", "log(x)", "sin(5*pi/6)", "cos(2*pi/3)",
    "cos(3*pi/4)", "sin(7*pi/6)", "sin(-7*pi/4)", "cos(5*pi/3)", "tan(3*pi/4)", "sec(pi/3)",
    "csc(pi/6)", "cot(pi/4)", "cot(pi/2)", "sec(pi/2)", "csc(pi)", "sin(x - 1)", "sin(1 - x)",
    "cos(1 - x)", "asin(-x)", "atan(-2*x)", "sin(-x - y)", "exp(-x)", "Abs(-x)", "Abs(x**2)",
    "Abs(-x**2)", "sin(13*pi)", "cos(100*pi)", "sin(pi/12)", "cos(-pi/3)",
]


def sympy_text(text):
    try:
        return str(sympy.sympify(text))
    except Exception as e:  # noqa: BLE001 - the table records the failure itself
        return "error: " + type(e).__name__


def main():
    write_sympy_table("canonical_sympy111.tsv", "gen_canonical_sympy111.py", ["input", "sympy"],
                      [(text, sympy_text(text)) for text in CASES])


if __name__ == "__main__":
    main()
