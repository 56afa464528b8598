#!/usr/bin/python3
# Writes symparse_sympy111.tsv: texts that the expression reader reads, and what sympy 1.11
# (Debian's /usr/bin/python3) prints for the same expression written out in plain Python syntax
# (the conveniences of handwritten formulas spelled out by hand in the second field below).
#   input   the text given to the reader
#   sympy   str() of sympify(the plain form), or "error: <exception name>"
# Where our rules print something else on purpose, the row is listed with our text and the reason
# in symparse_sympy111_departures.tsv (written by hand).
import sympy

from sympy_case_table import write_sympy_table

# (text given to the reader, the same expression in plain Python syntax)
CASES = [
    ("2x", "2*x"), ("2 x", "2*x"), ("2(x+1)", "2*(x+1)"), ("(x+1)(x-1)", "(x+1)*(x-1)"),
    ("(x)2", "x*2"), ("xy", "x*y"), ("tx(y)", "t*x*y"), ("x^2", "x**2"), ("x\u00b2", "x**2"),
    ("x\u00b3 - 1", "x**3 - 1"), ("3\u00d74", "3*4"), ("x\u00b7y", "x*y"), ("\u2212x", "-x"),
    ("[x+1]*{2}", "(x+1)*2"), ("2\u03c0", "2*pi"), ("sin**2(x)", "sin(x)**2"),
    ("sin**2(x)+cos**2(x)", "sin(x)**2 + cos(x)**2"), ("2sin(x)", "2*sin(x)"),
    ("sin(x)cos(x)", "sin(x)*cos(x)"), ("sqrt(x)", "sqrt(x)"), ("ln(x)", "log(x)"),
    ("arctan(x)", "atan(x)"), ("arcsin(x) + arccos(x)", "asin(x) + acos(x)"), ("2e5", "200000"),
    ("2e-3", "Rational(1, 500)"), ("2e", "2*E"), ("0.1", "Rational(1, 10)"),
    ("1.5x", "Rational(3, 2)*x"), ("e^x", "exp(x)"), ("e(x+1)", "E*(x+1)"), ("pi x", None),
    ("x**64", "x**64"), ("x**y", "x**y"), ("2**(-64)", "2**(-64)"), ("-x**2", "-x**2"),
    ("2**3**2", "2**3**2"), ("x/2/y", "x/2/y"), ("1/(x+1)", "1/(x+1)"), ("sqrt(8)", "sqrt(8)"),
    ("sin(pi/6)", "sin(pi/6)"), ("exp(log(x))", "exp(log(x))"), ("tanh(0)", "tanh(0)"),
    ("sec(x) + csc(x) + cot(x)", "sec(x) + csc(x) + cot(x)"), ("0x10", None),
    ("((x+y)z)", "(x+y)*z"), ("x*y*z*t", "x*y*z*t"), ("3t^2 - 2t + 1", "3*t**2 - 2*t + 1"),
    ("1_000x", "1000*x"), ("x # note", "x"), ("  x + 1  ", "x + 1"),
]


def sympy_answer(plain):
    if plain is None:
        return None
    syms = {name: sympy.Symbol(name) for name in ("x", "y", "z", "t")}
    try:
        return str(sympy.sympify(plain, locals=syms))
    except Exception as e:  # noqa: BLE001 - the name of the failure is the answer
        return "error: " + type(e).__name__


rows = []
for text, plain in CASES:
    answer = sympy_answer(plain)
    if answer is not None:
        rows.append((text, answer))
write_sympy_table("symparse_sympy111.tsv", "gen_symparse_sympy111.py", ["input", "sympy"], rows)
