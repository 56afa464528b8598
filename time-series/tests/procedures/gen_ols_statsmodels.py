#!/usr/bin/python3
# Writes ols_statsmodels.tsv: least-squares fits of fixed designs by statsmodels (Debian's
# python3-statsmodels, QR method) for the tests of ols_qr.
# Run with Debian's Python: /usr/bin/python3 gen_ols_statsmodels.py > ols_statsmodels.tsv
import json
import math

import numpy as np
import statsmodels
import statsmodels.api as sm


def f17(x):
    return float("%.17e" % x)


def notation(v):
    # Lists of numbers in the runtime's value notation: Floats always carry a point or exponent.
    if isinstance(v, list):
        return "[" + ", ".join(notation(i) for i in v) + "]"
    if isinstance(v, int):
        return str(v)
    return "%.17e" % v


def row(name, X, y, tol, reason):
    Xf = np.array(X, dtype=float)
    yf = np.array(y, dtype=float)
    fit = sm.OLS(yf, Xf).fit(method="qr")
    beta = [float(b) for b in fit.params]
    resid = [float(r) for r in fit.resid]
    w = [float(c) for c in np.diag(fit.normalized_cov_params)]
    print("\t".join([name, notation(X), notation(y), notation(beta), notation(resid),
                     notation(w), "%g" % tol, reason]))


print("# Written by gen_ols_statsmodels.py with statsmodels %s, numpy %s"
      % (statsmodels.__version__, np.__version__))
print("# name\tX\ty\tbeta\tresiduals\tvariance factors\ttolerance\treason")
print("# each item: |got - ref| <= tolerance * the largest |ref| of its list"
      " (of y for the residuals)")

row("line3", [[1.0, 1.0], [1.0, 2.0], [1.0, 3.0]], [2.0, 4.0, 6.0], 1e-15,
    "exact fit; LAPACK QR against Householder with exact sums, a few ulps apart")

y20 = [f17(5.0 + math.sin(0.9 * t) + 0.1 * t) for t in range(1, 21)]
row("mean20", [[1.0] for _ in range(20)], y20, 1e-15,
    "the mean; LAPACK sums in another order")

X30 = [[1.0, float(t), 1.0 if t % 3 == 1 else 0.0, 1.0 if t % 3 == 2 else 0.0]
       for t in range(1, 31)]
y30 = [f17(10.0 + 0.5 * t + (2.0 if t % 3 == 1 else -1.0 if t % 3 == 2 else 0.0)
           + 0.3 * math.sin(1.7 * t)) for t in range(1, 31)]
row("season30", X30, y30, 1e-14,
    "trend with seasonal dummies; condition number about 60, LAPACK rounding")

X12 = [[1.0, float(t), float(t * t)] for t in range(1, 13)]
y12 = [f17(3.0 + 0.2 * t + 0.05 * t * t + 0.4 * math.cos(2.1 * t)) for t in range(1, 13)]
row("quad12", X12, y12, 1e-13,
    "quadratic trend; condition number about 270, LAPACK rounding")

series = [3, 5, 4, 6, 8, 7, 9, 12, 10, 11, 14, 13, 15]
Xar = [[1, series[t - 1], series[t - 2]] for t in range(2, len(series))]
yar = [series[t] for t in range(2, len(series))]
row("ar2_integers", Xar, yar, 3e-14,
    "integer items (read through float()); condition number about 40, LAPACK rounding")

Xz = [[float(t), 1.0] for t in range(0, 6)]
yz = [f17(1.5 * t - 2.0 + 0.1 * math.sin(3.0 * t)) for t in range(0, 6)]
row("zero_lead", Xz, yz, 1e-14, "first item 0: alpha = -norm; LAPACK rounding")
