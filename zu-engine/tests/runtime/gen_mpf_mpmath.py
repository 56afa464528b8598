#!/usr/bin/python3
# Writes the multi-precision tables read by mpf_test.cpp, from mpmath (Debian's /usr/bin/python3):
#   mpf_ops_mpmath.tsv      + - * / ** with an Mpf operand: an edge pool crossed with itself and
#                           random pairs (fixed seed)
#   mpf_decimal_mpmath.tsv  decimal texts read at a requested precision
#
# The rules computed here. An operand that is not an Mpf becomes a multi-precision number: Bool,
# Int and Float exactly, a BigInt rounded to 64 bits, a Fraction as its numerator and denominator
# each rounded to 64 bits and then divided at 64 bits; Str, None and List give the Type error.
# The operation is rounded once to 128 bits (117 requested, rounded up to whole 64-bit words) and
# the result becomes a double: its mantissa rounded to 53 bits, then scaled as ldexp does (so a
# subnormal result is rounded a second time, exactly as the runtime does).
# The power: an integral exponent n below 10**9 in magnitude gives x**n, or 1 / x**-n with both
# steps rounded to 128 bits (x**0 is 1, a NaN x included; a zero x with n < 0 is ZeroDivision);
# otherwise a negative or -inf base is Unsupported, a zero base gives ZeroDivision for a negative
# or -inf exponent and 0 else, and any other base the general power. mpmath computes each power at
# 400 bits and the result is rounded once to 128 (a rounding of a value correct to far more
# bits). The special values of the general power (a NaN or infinite operand) are those of ISO C
# Annex F, which the library follows.
# All rows are exact: every step is correctly rounded.
#
# Columns of mpf_ops: operator, left, right (value notation, notation.py), outcome (the repr of
# the Float result, or "Kind" / "Kind: message"). Columns of mpf_decimal: text, requested bits,
# the value read (an {"mpf": ...} notation).
import math
import os
import random
import sys
from fractions import Fraction

import mpmath
from mpmath import mp, workprec
from mpmath.libmp import from_float, from_int, to_float

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case_tables import quoted, write_case_table  # noqa: E402
from notation import dumps  # noqa: E402

WORK, CONV, POWER_BITS = 128, 64, 400
I64_MIN, I64_MAX = -2**63, 2**63 - 1
SOURCE = f"gen_mpf_mpmath.py from mpmath {mpmath.__version__}"
NAN = mpmath.mpf("nan")


class Refused(Exception):
    def __init__(self, text):
        self.text = text


def exact_int(n):
    return mp.make_mpf(from_int(n))


def exact_float(x):
    return mp.make_mpf(from_float(x))


def rounded(x, bits):
    with workprec(bits):
        return +x


def is_mp(v):
    return isinstance(v, mpmath.mpf)


def operand(v, op):
    if is_mp(v):
        return v
    if isinstance(v, bool):
        return exact_int(int(v))
    if isinstance(v, int):
        return rounded(exact_int(v), CONV)
    if isinstance(v, float):
        return exact_float(v)
    if isinstance(v, Fraction):
        n = rounded(exact_int(v.numerator), CONV)
        d = rounded(exact_int(v.denominator), CONV)
        with workprec(CONV):
            return n / d
    raise Refused(f"Type: unsupported operand type(s) for {op}")


def isnan(x):
    return mpmath.isnan(x)


def int_power(x, n):
    # x ** n for n > 0, rounded to 128 bits.
    if mpmath.isinf(x):
        return x if (x > 0 or n % 2) else -x
    with workprec(POWER_BITS):
        t = x ** n
    return rounded(t, WORK)


def general_power(x, y):
    # x > 0 (or +inf, or NaN) and y not a small integer.
    if isnan(x):
        return NAN
    if isnan(y):
        return mpmath.mpf(1) if x == 1 else NAN
    if mpmath.isinf(x):
        return mpmath.inf if y > 0 else mpmath.mpf(0)
    if mpmath.isinf(y):
        if x == 1:
            return mpmath.mpf(1)
        return mpmath.inf if (x > 1) == (y > 0) else mpmath.mpf(0)
    with workprec(POWER_BITS):
        t = x ** y
    return rounded(t, WORK)


def power(x, y):
    if mpmath.isfinite(y) and y == mpmath.floor(y) and abs(y) < 10**9:
        n = int(y)
        if x == 0 and n < 0:
            raise Refused("ZeroDivision")
        if n == 0:
            return mpmath.mpf(1)
        if isnan(x):
            return NAN
        t = int_power(x, abs(n))
        if n > 0:
            return t
        with workprec(WORK):
            return mpmath.mpf(1) / t if t != 0 else mpmath.inf
    if not isnan(x) and x < 0:
        raise Refused("Unsupported: a complex power (mpc) of a negative mpf")
    if x == 0:
        if not isnan(y) and y < 0:
            raise Refused("ZeroDivision")
        return mpmath.mpf(0)
    return general_power(x, y)


def apply(op, x, y):
    if op == "**":
        return power(x, y)
    with workprec(WORK):
        if op == "+":
            return x + y
        if op == "-":
            return x - y
        if op == "*":
            return x * y
        if y == 0:
            raise Refused("ZeroDivision")
        return x / y


def outcome(op, a, b):
    try:
        r = apply(op, operand(a, op), operand(b, op))
    except Refused as e:
        return e.text
    return repr(to_float(r._mpf_, rnd="n"))


NAMES = {"+": "add", "-": "sub", "*": "mul", "/": "truediv", "**": "pow"}


def row(op, a, b):
    return (NAMES[op], dumps(a), dumps(b), outcome(op, a, b))


# ---- Operands ---------------------------------------------------------------------------------

def _scaled(man, exp):
    # Exactly man * 2**exp.
    with workprec(max(man.bit_length(), 1) + 8):
        return mpmath.ldexp(exact_int(man), exp)


def rand_double(r):
    k = r.randrange(5)
    if k == 0:
        return r.choice([0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e308, 5e-324, 0.1, -2.5])
    if k == 1:
        return round(r.uniform(-100, 100), r.randint(0, 3))
    if k == 2:
        return r.randint(-64, 64) / 2 ** r.randint(0, 6)
    if k == 3:
        return r.uniform(-1e6, 1e6)
    return math.ldexp(r.random(), r.randint(-1070, 1020)) * r.choice([1, -1])


def rand_mpf(r):
    k = r.randrange(8)
    sign = r.choice([1, -1])
    if k == 0:
        return r.choice([NAN, mpmath.inf, -mpmath.inf, mpmath.mpf(0), mpmath.mpf(1),
                         mpmath.mpf(-1), mpmath.mpf(2), mpmath.mpf(-8), mpmath.mpf(0.5),
                         mpmath.mpf(3), mpmath.mpf(10)])
    if k == 1:
        return exact_float(rand_double(r))
    if k in (2, 3, 4):
        bits = {2: 64, 3: 128, 4: 200}[k]
        man = r.getrandbits(bits) | 1 << (bits - 1) | 1
        return _scaled(sign * man, r.randint(-100, 40) - bits)
    if k == 5:
        bits = r.choice([53, 64, 128])
        man = r.getrandbits(bits) | 1 << (bits - 1)
        return _scaled(sign * man, r.randint(-1150, 1100) - bits)
    if k == 6:
        return _scaled(sign * (r.getrandbits(100) | 1), r.choice([-5000, 5000]))
    # Close to 1 (powers of these stay in range).
    return _scaled(2**127 + sign * r.getrandbits(60), -127)


def rand_other(r):
    k = r.randrange(11)
    if k == 0:
        return r.randint(-10, 10)
    if k == 1:
        return r.choice([I64_MAX, I64_MIN, I64_MAX - 1, 2**53 + 1, -2**62, 3**39])
    if k == 2:
        return r.choice([True, False])
    if k == 3:
        return r.choice([1, -1]) * r.choice([2**64 + 1, 2**64 + 3, 2**65 - 1,
                                             r.randint(2**64, 2**200)])
    if k in (4, 5):
        return rand_double(r)
    if k == 6:
        return Fraction(r.randint(-20, 20), r.randint(1, 12))
    if k == 7:
        return Fraction(r.randint(-10**30, 10**30), r.randint(1, 10**25))
    if k == 8:
        return r.choice(["a", None, [1]])
    if k == 9:
        return float(r.choice([math.nan, math.inf, -math.inf]))
    return rand_mpf(r)


def rand_exponent(r):
    k = r.randrange(8)
    if k == 0:
        return r.randint(-5, 70)
    if k == 1:
        return mpmath.mpf(r.randint(-40, 40))
    if k == 2:
        return r.randint(-7, 7) / 2
    if k == 3:
        return r.choice([Fraction(1, 2), Fraction(-3, 2), Fraction(7, 3), Fraction(10, 1)])
    if k == 4:
        return r.choice([999999999, -999999999, 10**9, 2000000000, -2000000000,
                         mpmath.mpf(10**9 - 1), mpmath.mpf(10**9), 1e10, 2**64 + 1])
    if k == 5:
        return r.choice([math.nan, math.inf, -math.inf, NAN, mpmath.inf, -mpmath.inf])
    if k == 6:
        return exact_float(round(r.uniform(-4, 4), 3))
    return rand_other(r)


def randomized(count, seed=20240613):
    r = random.Random(seed)
    for _ in range(count):
        op = r.choice(["+", "-", "*", "/", "**"])
        if op == "**":
            a = rand_mpf(r) if r.random() < 0.75 else rand_other(r)
            b = rand_exponent(r) if is_mp(a) or r.random() < 0.5 else rand_mpf(r)
            if not (is_mp(a) or is_mp(b)):
                b = rand_mpf(r)
        else:
            a, b = rand_mpf(r), rand_other(r)
            if r.random() < 0.5:
                a, b = b, a
        yield row(op, a, b)


def curated():
    mpfs = [mpmath.mpf(0), NAN, mpmath.inf, -mpmath.inf, mpmath.mpf(2), mpmath.mpf(-8),
            mpmath.mpf(0.5), _scaled(2**64, 0), _scaled(3, -200), _scaled(2**127 + 1, -126)]
    others = [0, 1, -1, 3, True, False, I64_MIN, 2**64 + 1, -(2**70) - 1, 0.0, -0.0, 1.5,
              math.nan, math.inf, -math.inf, 1e308, Fraction(1, 3), Fraction(-7, 2),
              Fraction(2**70 + 1, 3), "a", None, [1], mpmath.mpf(-1), mpmath.mpf(0.25)]
    for op in ["+", "-", "*", "/", "**"]:
        for m in mpfs:
            for o in others:
                yield row(op, m, o)
                yield row(op, o, m)


def decimal_rows(seed=20240614):
    r = random.Random(seed)
    texts = ["0.1", "-2.5", "0", "1e-5", "123456789012345678901234567890", "1e308", "1e-400",
             "4.9406564584124654e-324", "0.30000000000000004", ".5", "7.", "18446744073709551617"]
    for _ in range(60):
        digits = "".join(r.choice("0123456789") for _ in range(r.randint(1, 40)))
        point = r.randint(0, len(digits))
        text = digits[:point] + "." + digits[point:] if r.random() < 0.7 else digits
        if r.random() < 0.5:
            text += f"e{r.randint(-400, 400)}"
        texts.append(r.choice(["", "-"]) + text)
    for text in texts:
        for bits in (r.choice([1, 53, 64]), r.choice([65, 117, 128]), 200):
            words = (bits + 63) // 64 * 64
            with workprec(words):
                v = mpmath.mpf(text)
            yield quoted(text), bits, dumps(v)


if __name__ == "__main__":
    rows = list(curated()) + list(randomized(3000))
    write_case_table("mpf_ops_mpmath.tsv", SOURCE, ["op", "left", "right", "outcome"], rows)
    write_case_table("mpf_decimal_mpmath.tsv", SOURCE, ["text", "bits", "value"],
                     list(decimal_rows()))
    print(len(rows), "operator rows")
