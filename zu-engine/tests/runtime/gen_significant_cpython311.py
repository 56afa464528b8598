#!/usr/bin/env python3
# Writes significant_cpython311.tsv: a count n, a double (its repr), and CPython 3.11's
# format(x, '.{n}g'), tab-separated. Run with CPython 3.11 (python3 here).
import math
import os
import random
import struct
import sys

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

cases = [(4, 1234.5), (4, 0.000123456), (4, 123456.0), (4, -2.5e-7), (6, 100.0), (3, 0.0),
         (0, 7.0), (4, 1.5e20), (1, 0.00001), (6, 1234567.0), (4, 0.00012), (2, 9.99),
         (3, -0.0), (3, float("nan")), (3, float("inf")), (3, float("-inf")), (12, 0.1),
         (12, 1 / 3), (17, 0.1), (6, 1e16), (6, 999999.5), (6, 9999995.0), (3, 0.0001),
         (3, 0.00009995), (1, 0.5), (1, 1.5), (1, 2.5), (2, 0.125), (4, 5e-324),
         (12, 1.7976931348623157e308), (3, 1e-5), (30, 0.1), (25, 2.0**-30)]
rng = random.Random(20240602)
for _ in range(200):
    bits = rng.getrandbits(64)
    x = struct.unpack("<d", struct.pack("<Q", bits))[0]
    if math.isfinite(x):
        cases.append((rng.choice([1, 3, 4, 6, 12, 17]), x))
for _ in range(100):
    x = rng.uniform(-1, 1) * 10.0 ** rng.randint(-7, 17)
    cases.append((rng.choice([1, 2, 3, 4, 6, 12]), x))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "significant_cpython311.tsv")
with open(out, "w", encoding="utf-8") as f:
    for n, x in cases:
        f.write(f"{n}\t{x!r}\t{format(x, f'.{n}g')}\n")
print(out, len(cases))
