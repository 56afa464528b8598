#!/usr/bin/env python3
# Writes eq_cpython311.tsv: the notations of two values and CPython 3.11's a == b ("True" or
# "False"), tab-separated. Every pair of a pool of values, each side built afresh so that no
# identity shortcut of CPython's containers applies. Run with CPython 3.11 (python3 here).
#
# Left out on purpose, because the runtime departs from CPython there (tested in convert_test.cpp):
# - a Bool or Int against a Float is compared through the nearest double, so
#   9007199254740993 == 9007199254740992.0 is True here;
# - a Complex against an Int, BigInt or Fraction is compared through the nearest double, so
#   Fraction(1, 10) == complex(0.1, 0) is True here.
import math
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

pool = [
    lambda: 0, lambda: 1, lambda: -1, lambda: True, lambda: False, lambda: None,
    lambda: 1.0, lambda: 0.0, lambda: -0.0, lambda: float("nan"), lambda: float("inf"),
    lambda: 2**64, lambda: float(2**64), lambda: 2**63, lambda: -2**63, lambda: 10**400,
    lambda: Fraction(1, 2), lambda: 0.5, lambda: Fraction(1, 10), lambda: 0.1,
    lambda: Fraction(10**400, 1), lambda: Fraction(2, 1),
    lambda: complex(1, 0), lambda: complex(0.5, 0), lambda: complex(float("nan"), 0),
    lambda: complex(1, 2), lambda: complex(-0.0, 0),
    lambda: "a", lambda: "", lambda: "1", lambda: "é",
    lambda: [1, 2], lambda: (1, 2), lambda: [], lambda: (), lambda: {}, lambda: set(),
    lambda: {1, 2}, lambda: {2, 1}, lambda: {1, 2.0}, lambda: {1: "a", 2: "b"},
    lambda: {2: "b", 1: "a"}, lambda: {1: "a"}, lambda: {1.0: "a"}, lambda: {1: "b"},
    lambda: [1, [2, 3]], lambda: [1, [2, 3.0]], lambda: (1, (2,)), lambda: [float("nan")],
    lambda: [1, 2, 3], lambda: {"a": [1]}, lambda: {"a": (1,)},
]


def as_double(x):
    # The runtime's nearest double of an exact number; an overflowing Fraction is an infinity.
    try:
        return float(x)
    except OverflowError:
        return math.inf if x > 0 else -math.inf


def departs(a, b):
    for x, y in ((a, b), (b, a)):
        small = isinstance(x, bool) or (isinstance(x, int) and -2**63 <= x < 2**63)
        if small and isinstance(y, float) and (float(x) == y) != (x == y):
            return True
        if isinstance(x, (int, Fraction)) and isinstance(y, complex):
            if isinstance(x, int) and not small and abs(x) >= 2**1024:
                continue  # no double: the runtime finds them unequal, as CPython does
            if (as_double(x) == y.real and y.imag == 0) != (x == y):
                return True
    return False


out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "eq_cpython311.tsv")
rows = 0
with open(out, "w", encoding="utf-8") as f:
    for fa in pool:
        for fb in pool:
            a, b = fa(), fb()
            if departs(a, b):
                continue
            f.write(f"{dumps(a)}\t{dumps(b)}\t{a == b}\n")
            rows += 1
print(out, rows)
