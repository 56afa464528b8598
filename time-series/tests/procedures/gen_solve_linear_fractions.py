#!/usr/bin/python3
"""Writes solve_linear_fractions.tsv: dense linear systems A x = b with their exact solutions,
found by Gaussian elimination in exact rational arithmetic (Python's fractions) on the exact
binary values of the entries, then rounded once to the nearest double.

Run: /usr/bin/python3 gen_solve_linear_fractions.py > solve_linear_fractions.tsv

Columns: A and b in the runtime's value notation (Ints without a point, Floats with one), the
reference x (17 significant digits) or "singular" where the solver must refuse, the exact
solution as fractions, the tolerance and its reason. A value passes when
|got - ref| <= tolerance * max(1, largest |ref|). The solver works in floating point with
partial pivoting, so its error grows with the condition number of A; the tolerances say so.
A system that is singular in exact arithmetic is refused only where elimination in floating
point meets a pivot below 1e-300; the rows here are singular in both.
"""
from fractions import Fraction as F
import random


def solve_exact(A, b):
    n = len(A)
    M = [[F(x) for x in row] + [F(b[i])] for i, row in enumerate(A)]
    for c in range(n):
        pivot = next((r for r in range(c, n) if M[r][c] != 0), None)
        if pivot is None:
            return None
        M[c], M[pivot] = M[pivot], M[c]
        for r in range(c + 1, n):
            f = M[r][c] / M[c][c]
            M[r] = [M[r][k] - f * M[c][k] for k in range(n + 1)]
    x = [F(0)] * n
    for i in range(n - 1, -1, -1):
        x[i] = (M[i][n] - sum(M[i][j] * x[j] for j in range(i + 1, n))) / M[i][i]
    return x


def notation(v):
    if isinstance(v, list):
        return "[" + ", ".join(notation(x) for x in v) + "]"
    return repr(v)


def emit(A, b, tol, reason):
    x = solve_exact(A, b)
    if x is None:
        ref, exact = "singular", "-"
    else:
        ref = "[" + ", ".join("%.17g" % float(v) for v in x) + "]"
        exact = "[" + ", ".join(str(v) for v in x) + "]"
    print("\t".join([notation(A), notation(b), ref, exact, tol, reason]))


def main():
    print("# Written by gen_solve_linear_fractions.py: exact rational elimination (fractions)")
    print("# A\tb\treference x\texact x\ttolerance\treason")
    emit([[2, 1], [1, 3]], [3, 5], "4e-16", "well conditioned; Int entries")
    emit([[0.0, 1.0], [1.0, 0.0]], [2.0, 3.0], "0", "a row exchange, no arithmetic error")
    emit([[1.0, 2.0], [-1.0, 1.0]], [3.0, 0.0], "4e-16", "equal pivot candidates: the upper row")
    emit([[4.0, -2.0, 1.0], [-2.0, 4.0, -2.0], [1.0, -2.0, 4.0]], [11.0, -16.0, 17.0], "1e-15",
         "symmetric positive definite")
    emit([[0.1, 0.2, 0.3], [0.4, 0.5, 0.6], [0.7, 0.8, 1.0]], [0.1, 0.2, 0.3], "1e-14",
         "decimal entries, inexact in binary; condition number about 100")
    rng = random.Random(20240511)
    for n in (5, 8):
        A = [[rng.randint(-9, 9) for _ in range(n)] for _ in range(n)]
        b = [rng.randint(-20, 20) for _ in range(n)]
        emit(A, b, "1e-13", "random integer system; condition number below 100")
    hilbert = [[1.0 / (i + j + 1) for j in range(5)] for i in range(5)]
    emit(hilbert, [sum(row) for row in hilbert], "1e-10",
         "Hilbert matrix of order 5, condition number 5e5")
    emit([[1e-300]], [2e-300], "0", "the smallest pivot that passes")
    emit([[1.0, 2.0], [2.0, 4.0]], [1.0, 2.0], "-", "dependent rows eliminate exactly to 0")
    emit([[0.0, 1.0], [0.0, 2.0]], [1.0, 1.0], "-", "a zero column")
    emit([[0.0]], [1.0], "-", "a zero 1 x 1 system")
    emit([], [], "0", "no equations")


main()
