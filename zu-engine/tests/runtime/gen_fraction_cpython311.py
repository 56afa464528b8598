#!/usr/bin/env python3
# Writes fraction_from_cpython311.tsv, read by fraction_test.cpp, from CPython 3.11 (python3 here):
# the exact fraction that a double's shortest decimal text denotes, Fraction(repr(x)).
# Columns: the double (its repr, or nan / inf / -inf), the fraction as "n/d" in lowest terms with
# a positive denominator, or "none" where there is no finite value. All rows are exact.
import math
import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case_tables import write_case_table  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"


def expected(x):
    if not math.isfinite(x):
        return "none"
    q = Fraction(repr(x))
    return f"{q.numerator}/{q.denominator}"


def doubles(seed=20240612):
    r = random.Random(seed)
    fixed = [0.0, -0.0, 1.0, -2.5, 0.1, 0.2, 0.30000000000000004, 1 / 3, 123.0, 1e-05, 1e-4,
             1e16, 1e15, 9007199254740993.0, 1e22, 1e23, 5e-324, -5e-324, 2.2250738585072014e-308,
             1.7976931348623157e308, -1.7976931348623157e308, 0.5, 2.0 ** -1074 * 3, 123456.789,
             math.pi, -math.e, math.nan, math.inf, -math.inf]
    yield from fixed
    for _ in range(400):
        k = r.randrange(5)
        if k == 0:
            yield round(r.uniform(-1000, 1000), r.randint(0, 6))
        elif k == 1:
            yield struct.unpack("<d", struct.pack("<Q", r.getrandbits(64)))[0]
        elif k == 2:
            yield r.randint(-10**6, 10**6) * 10.0 ** r.randint(-30, 30)
        elif k == 3:
            yield math.ldexp(r.random(), r.randint(-1074, 1024)) * r.choice([1, -1])
        else:
            yield r.randint(-2**53, 2**53) / 2 ** r.randint(0, 60)


rows = [(repr(x), expected(x)) for x in doubles()]
write_case_table("fraction_from_cpython311.tsv", f"gen_fraction_cpython311.py from CPython "
                 f"{sys.version.split()[0]}", ["double", "fraction"], rows)
