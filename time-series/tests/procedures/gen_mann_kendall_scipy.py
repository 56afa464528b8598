#!/usr/bin/python3
"""Writes mann_kendall_scipy.tsv: Sen's slope and the Mann-Kendall test computed with scipy.

Run with Debian's Python: /usr/bin/python3 gen_mann_kendall_scipy.py > mann_kendall_scipy.tsv

Columns as in trend_fitting_statsmodels.tsv: name, capability key, inputs (JSON), expected
outputs (JSON, in output order), tolerance, reason. A float output passes when
|got - ref| <= tolerance * |ref| (tolerance itself when ref is 0); Ints must be equal.

Sources and deliberate differences:
- Sen's slope: scipy.stats.theilslopes(x, t) with t = 1..n, the median of the pairwise slopes;
  its intercept median(x) - slope * median(t) is the capability's median(x) - slope (n + 1) / 2,
  rounded in another order.
- S: from scipy.stats.kendalltau(t, x) (tau-b, ties in x only), S = tau_b * sqrt(n0 (n0 - n2))
  with n0 = n(n-1)/2 and n2 the tied pairs of x, rounded to the nearest integer.
- var S: the Mann-Kendall variance with the tie correction, [n(n-1)(2n+5) - sum over tie groups
  of t(t-1)(2t+5)] / 18, in exact integers here.
- z = (S - sign S) / sqrt(var S); p = 2 * scipy.stats.norm.sf(|z|). The capability takes
  erfc(|z| / sqrt 2) and rounds it to 12 significant digits, hence 1e-11 on p.
"""
import json
import math
from collections import Counter

import numpy as np
import scipy
from scipy import stats


def num(x):
    return json.loads("%.17g" % x)


def row(name, key, x, outputs, tol, reason):
    print("\t".join([name, key, json.dumps({"x": [num(v) for v in x]}),
                     json.dumps({k: (num(v) if isinstance(v, float) else v)
                                 for k, v in outputs.items()}), "%g" % tol, reason]))


def sens(name, x, tol, reason):
    t = np.arange(1, len(x) + 1, dtype=float)
    slope, intercept, _, _ = stats.theilslopes(np.array(x), t)
    row(name, "sens_slope", x, {"slope": float(slope), "intercept": float(intercept)}, tol, reason)


def mann_kendall(name, x, tol, reason):
    n = len(x)
    t = np.arange(1, n + 1, dtype=float)
    tau, _ = stats.kendalltau(t, np.array(x))
    n0 = n * (n - 1) // 2
    groups = Counter(x).values()
    n2 = sum(g * (g - 1) // 2 for g in groups)
    s = int(round(tau * math.sqrt(n0 * (n0 - n2))))
    var = (n * (n - 1) * (2 * n + 5) - sum(g * (g - 1) * (2 * g + 5) for g in groups)) / 18
    z = (s - (s > 0) + (s < 0)) / math.sqrt(var) if s != 0 else 0.0
    p = float(2.0 * stats.norm.sf(abs(z)))
    row(name, "mann_kendall_test", x, {"s": s, "var_s": var, "z": z, "p_value": p}, tol, reason)


def noisy(n, seed, trend, scale, digits):
    rng = np.random.RandomState(seed)
    return [round(float(trend * t + scale * rng.standard_normal()), digits) for t in range(1, n + 1)]


print("# Written by gen_mann_kendall_scipy.py with scipy %s, numpy %s"
      % (scipy.__version__, np.__version__))
print("# name\tkey\tinputs\toutputs\ttolerance\treason")

rising = noisy(25, 7, 0.4, 2.0, 2)
flat = noisy(30, 11, 0.0, 1.0, 2)
falling = noisy(18, 3, -0.9, 1.5, 1)
tied = [3.0, 5.0, 4.0, 5.0, 6.0, 4.0, 7.0, 7.0, 6.0, 8.0, 9.0, 7.0, 8.0, 10.0, 9.0]

sens("sens_rising25", rising, 1e-15, "the same median; intercept rounded in another order")
sens("sens_flat30", flat, 1e-14, "slope near 0; intercept rounded in another order")
sens("sens_falling18", falling, 1e-15, "odd number of slopes")
sens("sens_ties15", tied, 1e-15, "many equal slopes")

mann_kendall("mk_rising25", rising, 1e-11, "p rounded to 12 digits; erfc against norm.sf")
mann_kendall("mk_flat30", flat, 1e-11, "no trend: a large p")
mann_kendall("mk_falling18", falling, 1e-11, "tie groups in the rounded values")
mann_kendall("mk_ties15", tied, 1e-11, "five tie groups")
mann_kendall("mk_long80", noisy(80, 5, 0.05, 1.0, 3), 1e-11, "80 values, 3160 pairs")
