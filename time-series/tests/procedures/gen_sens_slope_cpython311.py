#!/usr/bin/python3
"""Writes sens_slope_cpython311.tsv: Sen's slope of uniform noise, every pairwise slope formed
and sorted by CPython.

Run with CPython 3.11: python3 gen_sens_slope_cpython311.py > sens_slope_cpython311.tsv
(about a minute and 3 GB for the 10,000 values).

Columns as in mann_kendall_scipy.tsv: name, capability key, inputs (JSON), expected outputs
(JSON, in output order), tolerance, reason.

The series are "%.6g" % (100 * r.random()) with r = random.Random(3): the first 10,000 values
and the first 2,000 (the case a brute force in the tests can also sort). CPython does what the
capability describes, step for step: a float difference over an int distance per pair in row
order, sorted() (stable, by <, so 0.0 and -0.0 keep their order), the middle slope or the two
middle ones (a + b) / 2.0, and median(x) - (slope * (n + 1)) / 2. Floats are IEEE doubles, so
the expected outputs are exact: tolerance 0.
"""
import json
import random


def median(values):
    s = sorted(values)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2.0


def sens_slope(x):
    n = len(x)
    slopes = [(x[j] - x[i]) / (j - i) for i in range(n) for j in range(i + 1, n)]
    slope = median(slopes)
    del slopes
    return slope, median(x) - (slope * (n + 1)) / 2


def row(name, x, reason):
    slope, intercept = sens_slope(x)
    print("\t".join([name, "sens_slope", json.dumps({"x": x}),
                     json.dumps({"slope": slope, "intercept": intercept}), "0", reason]))


def main():
    r = random.Random(3)
    x = [float("%.6g" % (100 * r.random())) for _ in range(10000)]
    print("# Written by gen_sens_slope_cpython311.py with CPython 3.11")
    print("# name\tkey\tinputs\toutputs\ttolerance\treason")
    row("random3_2000", x[:2000], "uniform noise, 1999000 slopes: the middle two averaged")
    row("random3_10000", x, "uniform noise, 49995000 slopes: the middle two averaged")


main()
