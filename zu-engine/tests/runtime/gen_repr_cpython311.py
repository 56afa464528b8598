#!/usr/bin/env python3
# Writes repr_cpython311.tsv: the notation of a value, then CPython 3.11's repr() and str() of it,
# each field as a JSON string, separated by a tab. Run with CPython 3.11 (python3 here).
#
# Left out on purpose, because the runtime departs from CPython there (tested in repr_test.cpp):
# - repr of a str copies every non-ASCII character unchanged; CPython escapes the non-printable
#   ones ('\x85', '\xa0', '\u200b', ...). Only printable non-ASCII text is in the table.
# - an integer beyond 4300 digits prints "<int of {} bits>" instead of raising ValueError.
# - a set prints its items in insertion order; the notation lists them in CPython's order, so the
#   table agrees by construction.
import json
import math
import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

nan = float("nan")
inf = float("inf")

floats = [0.1, 1e16, 1e15, 1e22, -0.0, 0.0, nan, inf, -inf, 0.0001, 0.00001, 1.5e300, 5e-324,
          2.2250738585072014e-308, 1.7976931348623157e308, 123.456, 1 / 3, 2 / 3, 100.0, 2.675,
          9999999999999998.0, 1e16 - 2, 0.3, -1.5, 1e-4 - 1e-20, 123456789012345.6,
          1234567890123456.7, 0.000123, 1e100, -2.5e-7, 4.35, 5e-5, 1e23,
          # The edges of each layout and the longest texts: subnormals, the largest magnitudes
          # with a sign, integers about 2^53, the last positional and first exponent forms.
          -2.2250738585072014e-308, -1.7976931348623157e308, 2.225073858507201e-308, -1e-310,
          -5e-324, 1e-323, 2.0**53, 2.0**53 + 1, 2.0**53 - 1, -(2.0**53 + 2), 0.00010000000000000002,
          -9.999999999999999e-05, 1e16 + 2, 9999999999999999e-20, 1.2345678901234567e-05,
          -0.00012345678901234567, -123456789012345.67]
rng = random.Random(20240601)
for _ in range(150):
    bits = rng.getrandbits(64)
    x = struct.unpack("<d", struct.pack("<Q", bits))[0]
    if math.isfinite(x):
        floats.append(x)
for _ in range(60):
    floats.append(round(rng.uniform(-1000, 1000), rng.randint(0, 6)) * 10.0 ** rng.randint(-8, 18))

ints = [0, 1, -1, 42, 2**63 - 1, -2**63, 2**63, -2**63 - 1, 2**64, 2**70, -(2**100), 10**100,
        10**4300 - 1, -(10**4300 - 1)]

strings = ["", "a", "it's", 'say "hi"', "both ' and \"", "tab\there", "nl\n", "cr\r", "\x01",
           "\x1f", "\x7f", "\x00", "é", "back\\slash", "ü€😀", "e\u0301", "日本語", "'", '"',
           "a'b\"c\\d\te"]

complexes = [complex(1, 2), complex(0, 1), complex(-0.0, 1), complex(1, -2), complex(1, nan),
             complex(1, -inf), complex(0, -0.0), complex(0, 0), complex(-0.0, -0.0),
             complex(1e16, 1), complex(nan, nan), complex(0.0, nan), complex(2.5, 0.1),
             complex(-1, 0), complex(inf, -inf), complex(1e-5, 1e22)]

fractions = [Fraction(1, 3), Fraction(4, 1), Fraction(-7, 2), Fraction(0, 1), Fraction(10**30, 7)]

containers = [[1, "a", (2,)], {1: "x"}, (), (1,), [], {}, set(), {1, 2, 3}, {"a": [1], "b": 2},
              [1.0, -0.0, None, True], (1, (2, (3,))), [complex(1, 2)], [Fraction(1, 3)],
              {(1, 2): "tuple key"}, {None: None}, [[], [[]]], ("it's", 'x'), {"k": {"n": {}}},
              {2.5, "s"}, [nan, inf], {False: 0.1, True: 1e16}]

values = [None, True, False] + floats + ints + strings + complexes + fractions + containers

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "repr_cpython311.tsv")
with open(out, "w", encoding="utf-8") as f:
    for v in values:
        row = [dumps(v), repr(v), str(v)]
        f.write("\t".join(json.dumps(x, ensure_ascii=False) for x in row) + "\n")
print(out, len(values))
