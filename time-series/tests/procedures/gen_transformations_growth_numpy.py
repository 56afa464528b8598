#!/usr/bin/python3
"""Writes transformations_growth_numpy.tsv: differencing by numpy (D seasonal differences
x[s:] - x[:-s], then numpy.diff d times) and the compound average growth rate
(x_n / x_1)^(1/(n - 1)) - 1 with numpy's power.

Differences are single subtractions of the same operands in both: exact. The growth rates are
rounded by the bodies to 12 significant digits and the reference is not: the tolerance is half a
unit in the 12th digit and a few ulps of the power.

Run with Debian's Python:
/usr/bin/python3 gen_transformations_growth_numpy.py > transformations_growth_numpy.tsv
"""
import math

import numpy as np

from reference_table import emit, header

ROUNDED = "ours is rounded to 12 significant digits"


def differencing(x, d=1, D=0, s=None):
    y = np.array(x)
    for _ in range(D):
        y = y[s:] - y[:-s]
    y = np.diff(y, n=d) if d else y
    v = [float(i) for i in y]
    emit("differencing", [x, d, D, s], [("differenced", v), ("last", v[-1]), ("length", len(v))], 0,
         "the same subtractions")


def cagr(x):
    X = np.array(x)
    g = float(np.power(X[-1] / X[0], 1.0 / (len(x) - 1)))
    emit("compound_average_growth_rate", [x],
         [("rate", g - 1.0), ("rate_percent", 100.0 * (g - 1.0)), ("total_growth", float(X[-1] / X[0]) - 1.0),
          ("periods", len(x) - 1)],
         6e-12, ROUNDED + "; numpy's power against ours")


def seasonal(n, m, level):
    return [float("%.2f" % (level + 0.8 * t + 6.0 * math.sin(2 * math.pi * t / m) + 0.4 * math.cos(1.9 * t)))
            for t in range(1, n + 1)]


def main():
    header("gen_transformations_growth_numpy.py", "numpy %s" % np.__version__)
    differencing([3.0, 5.0, 9.0, 15.0, 23.0, 33.0], 2)
    differencing([3.0, 5.0, 9.0, 15.0, 23.0, 33.0])
    differencing([1.5, -0.25, 4.0, 4.0, 2.125], 3)
    q = seasonal(24, 4, 100.0)
    differencing(q, 0, 1, 4)
    differencing(q, 1, 1, 4)
    differencing(q, 0, 2, 4)
    differencing(q, 2, 1, 4)
    monthly = seasonal(40, 12, 50.0)
    differencing(monthly, 0, 1, 12)
    differencing(monthly, 1, 1, 12)
    differencing(monthly, 1, 2, 12)
    differencing([0.1, 0.2, 0.3, 0.7, 1.1, 1.3], 1)

    cagr([100.0, 110.0, 125.0, 133.0, 150.0])
    cagr([100.0, 50.0])
    cagr([2.0, 3.0])
    cagr([0.004, 0.005, 0.0061, 0.0059, 0.0072, 0.0093, 0.011])
    cagr([5.0e6, 4.9e6, 4.7e6, 4.75e6, 4.2e6, 3.9e6, 3.85e6, 3.6e6, 3.5e6, 3.1e6, 2.95e6])
    cagr(seasonal(30, 12, 80.0))


main()
