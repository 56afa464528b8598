#!/usr/bin/env python3
# Writes the reference tables of the exact Integer and Rational tests from CPython 3.11's int and
# fractions.Fraction (run with the pyenv `python3`, 3.11.7):
#   integer_ops_cpython311.tsv   op, a, b, first result, second result ("-" when unused)
#   rational_ops_cpython311.tsv  op, a, b, result; rationals written "n/d" (or "n")
#   to_double_cpython311.tsv     kind (int|frac), numerator, denominator, nearest double
#                                ("%.17g", or "overflow" where float() raises OverflowError)
#   from_double_cpython311.tsv   double ("%.17g"), Fraction(x) numerator and denominator, int(x)
# float(int) and float(Fraction) are correctly rounded (ties to even) in CPython.
import math
import os
import random
import sys
from fractions import Fraction

assert sys.version_info[:2] == (3, 11), sys.version
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, header, rows):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("# " + "\t".join(header) + "\n")
        for row in rows:
            f.write("\t".join(str(c) for c in row) + "\n")


def dbl(x):
    return "%.17g" % x


def floor_root(n, q):
    """Largest r with r**q <= n, verified below (Newton on the magnitude)."""
    if n < 0:
        assert q % 2 == 1
        r = -floor_root(-n, q)
        if r ** q != n:
            r -= 1
    elif n < 2:
        r = n
    else:
        r = 1 << ((n.bit_length() + q - 1) // q)
        while True:
            s = ((q - 1) * r + n // r ** (q - 1)) // q
            if s >= r:
                break
            r = s
    assert r ** q <= n < (r + 1) ** q
    return r


def integer_rows():
    vals = [0, 7, -7, 2, -2, 2**64 + 3, -(2**63), 2**200 + 12345, -(3**150), 10**50 + 1]
    rows = []
    for a in vals:
        for b in vals:
            rows.append(("add", a, b, a + b, "-"))
            rows.append(("sub", a, b, a - b, "-"))
            rows.append(("mul", a, b, a * b, "-"))
            rows.append(("cmp", a, b, (a > b) - (a < b), "-"))
            rows.append(("gcd", a, b, math.gcd(a, b), "-"))
            rows.append(("lcm", a, b, math.lcm(a, b), "-"))
            if b != 0:
                q, r = divmod(a, b)
                rows.append(("floordivmod", a, b, q, r))
                tq = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
                rows.append(("divrem", a, b, tq, a - b * tq))
    for a in vals + [1, -1, 2**53 + 1, 2**1000 - 1]:
        rows.append(("bitlen", a, "-", a.bit_length(), "-"))
        for base, spec in ((2, "b"), (8, "o"), (10, "d"), (16, "x")):
            rows.append(("text", a, base, format(a, spec), "-"))
        if a.bit_length() <= 256:
            for e in (0, 1, 3, 7):
                rows.append(("ipow", a, e, a ** e, "-"))
        for k in (0, 1, 63, 200):
            rows.append(("shr", a, k, (abs(a) >> k) * (-1 if a < 0 else 1), "-"))
            rows.append(("shl", a, k, a * 2**k, "-"))
    for n in (0, 1, 2, 3, 4, 15, 16, 17, 10**40, 10**40 - 1, 2**200 + 12345, 3**150):
        for q in (1, 2, 3, 5, 64):
            rows.append(("root", n, q, floor_root(n, q), "-"))
    for n in (-1, -8, -9, -27, -(3**150), -(3**150) - 1):
        for q in (1, 3, 5):
            rows.append(("root", n, q, floor_root(n, q), "-"))
    return rows


def rat(x):
    return str(x.numerator) if x.denominator == 1 else "%d/%d" % (x.numerator, x.denominator)


def rational_rows():
    vals = [Fraction(0), Fraction(-7, 2), Fraction(1, 3), Fraction(-1, 5), Fraction(2),
            Fraction(10**30, 7), Fraction(-(2**100), 3**40), Fraction(5, 4), Fraction(-2, 4)]
    rows = []
    for a in vals:
        for b in vals:
            rows.append(("add", rat(a), rat(b), rat(a + b)))
            rows.append(("sub", rat(a), rat(b), rat(a - b)))
            rows.append(("mul", rat(a), rat(b), rat(a * b)))
            rows.append(("cmp", rat(a), rat(b), (a > b) - (a < b)))
            if b != 0:
                rows.append(("div", rat(a), rat(b), rat(a / b)))
                rows.append(("rem", rat(a), rat(b), rat(a - b * math.trunc(a / b))))
        rows.append(("trunc", rat(a), "-", math.trunc(a)))
        rows.append(("floor", rat(a), "-", math.floor(a)))
        rows.append(("ceil", rat(a), "-", math.ceil(a)))
        for k in (0, 1, 3, 10):
            rows.append(("ipow", rat(a), k, rat(a ** k)))
        if a != 0:
            rows.append(("reciprocal", rat(a), "-", rat(1 / a)))
    return rows


def to_double_rows():
    P53 = 2**53
    ints = [0, 1, -1, P53, P53 + 1, P53 + 2, P53 + 3, -(P53 + 1), -(P53 + 3), 2**54 + 2,
            2**54 + 6, 2**64 - 1, 2**64 + 1, 2**63, -(2**63), 2**100 + 2**47,
            2**100 + 2**47 + 1, 2**100 + 3 * 2**47, 2**100 - 2**46, 10**22, 10**23,
            2**1024 - 2**970 - 1, 2**1024 - 2**971, 2**1024 - 2**970, 2**1024,
            -(2**1024 - 2**970), -(2**1024 - 2**970 - 1), 10**308, 10**309, 3**500]
    rng = random.Random(20240611)
    for bits in (60, 70, 200, 1023):
        for _ in range(3):
            ints.append(rng.getrandbits(bits) * rng.choice((1, -1)))
    rows = []
    for n in ints:
        try:
            rows.append(("int", n, 1, dbl(float(n))))
        except OverflowError:
            rows.append(("int", n, 1, "overflow"))
    fr = [Fraction(1, 3), Fraction(-1, 3), Fraction(2, 3), Fraction(1, 10), Fraction(3, 2),
          Fraction(2**54 + 1, 2), Fraction(2**54 + 3, 2), Fraction(-(2**54 + 1), 2),
          Fraction(1, 3 * 2**1070), Fraction(-1, 3 * 2**1070), Fraction(1, 2**1074),
          Fraction(1, 2**1075), Fraction(3, 2**1076), Fraction(-1, 2**1075),
          Fraction(2**1075 + 1, 2**2150), Fraction(1, 2**1022), Fraction(2**53 - 1, 2**1075),
          Fraction(2**52 + 1, 2**1075), Fraction(2**52 + 3, 2**1075), Fraction(1, 10**400),
          Fraction(-1, 10**400), Fraction(10**400 + 1, 10**399), Fraction(2**1025 - 2**971 - 1, 2),
          Fraction(2**1025 - 2**971, 2), Fraction(2**1100 + 1, 2**76), Fraction(2**2000, 3**700),
          Fraction(7, 10**310), Fraction(22, 7), Fraction(-(10**30), 7)]
    rng = random.Random(77)
    for _ in range(8):
        fr.append(Fraction(rng.getrandbits(rng.choice((40, 90, 300))) + 1,
                           rng.getrandbits(rng.choice((40, 90, 300))) + 1)
                  * rng.choice((1, -1)))
    for x in fr:
        try:
            rows.append(("frac", x.numerator, x.denominator, dbl(float(x))))
        except OverflowError:
            rows.append(("frac", x.numerator, x.denominator, "overflow"))
    return rows


def from_double_rows():
    xs = [0.0, -0.0, 0.1, -2.5, 1.0, 3.0, 1e22, 1e300, 5e-324, -5e-324, 2.2250738585072014e-308,
          1.7976931348623157e308, -1.7976931348623157e308, 0.9999999999999999, -0.5, 123.456,
          4503599627370495.5, 9007199254740993.0]
    rows = []
    for x in xs:
        f = Fraction(x)
        rows.append((dbl(x), f.numerator, f.denominator, int(x)))
    return rows


write("integer_ops_cpython311.tsv", ["op", "a", "b", "r1", "r2"], integer_rows())
write("rational_ops_cpython311.tsv", ["op", "a", "b", "result"], rational_rows())
write("to_double_cpython311.tsv", ["kind", "num", "den", "double"], to_double_rows())
write("from_double_cpython311.tsv", ["double", "num", "den", "int"], from_double_rows())
