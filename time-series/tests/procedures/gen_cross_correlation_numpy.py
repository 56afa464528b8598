#!/usr/bin/python3
# Writes cross_correlation_numpy.tsv: the sample cross-correlation r_xy(k) at one lag, and the
# lag in -K .. K with the largest |r_xy(k)|, from numpy's correlate on the centred series:
#   r_xy(k) = correlate(x - mean x, y - mean y, "full")[n - 1 + k] / n / (std x * std y)
# with the standard deviations of divisor n (numpy's default ddof = 0). numpy's correlate pairs
# x[t + k] with y[t], our sign convention: a positive k means that y leads x.
#
# The best lag visits 0, 1, -1, 2, -2, ..., K, -K and keeps the first largest |r|. The series
# here have no ties of |r| closer than 1e-9 apart from the tie of k and -k in the symmetric
# case, whose values are exact, so the choice does not hang on the last bits.
#
# Deliberate differences: none of method. numpy sums the products pairwise in another order
# than our exactly rounded sums; the tolerance 1e-13 relative covers this.
#
# Run with Debian's Python: /usr/bin/python3 gen_cross_correlation_numpy.py \
#   > cross_correlation_numpy.tsv
import math

import numpy as np

from reference_table import emit, header

RTOL = 1e-13
REASON = "numpy sums pairwise, we sum exactly"


def ccf(x, y):
    xs, ys = np.array(x, dtype=float), np.array(y, dtype=float)
    n = len(xs)
    c = np.correlate(xs - xs.mean(), ys - ys.mean(), "full")
    scale = n * xs.std() * ys.std()
    return lambda k: float(c[n - 1 + k] / scale)



def at_lags(x, y, lags):
    r = ccf(x, y)
    for k in lags:
        emit("cross_correlation_at_lag", [x, y, k], [("ccf", r(k))], RTOL, REASON)


def best_lag(x, y, K):
    r = ccf(x, y)
    order = sorted(range(-K, K + 1), key=lambda k: (abs(k), -k))
    best = None
    for k in order:
        if best is None or abs(best[1]) < abs(r(k)):
            best = (k, r(k))
    rest = sorted(abs(r(k)) for k in order if k != best[0] and k != -best[0])
    assert not rest or abs(best[1]) - rest[-1] > 1e-9 or K == 0
    emit("cross_correlation_best_lag", [x, y, K], [("lag", best[0]), ("ccf", best[1])], RTOL,
         REASON)


header("gen_cross_correlation_numpy.py", "numpy %s" % np.__version__)

x6, y6 = [1.0, 3.0, 2.0, 5.0, 4.0, 6.0], [2.0, 1.0, 4.0, 3.0, 6.0, 5.0]
at_lags(x6, y6, range(6))
u = [round(10 * math.sin(0.7 * t) + 0.3 * t, 3) for t in range(40)]
v = [round(u[t - 3] * 0.8 + 2 * math.cos(1.9 * t), 3) if t >= 3 else round(math.cos(t), 3)
     for t in range(40)]
at_lags(u, v, [0, 1, 3, 7, 20, 39])
at_lags(v, u, [0, 3, 12])

best_lag([1.0, 3.0, 2.0, 5.0, 4.0, 6.0, 5.0, 8.0], [3.0, 2.0, 5.0, 4.0, 6.0, 5.0, 8.0, 7.0], 3)
best_lag([0.0, 0.0, 1.0, 1.0], [0.0, 1.0, 1.0, 0.0], 2)
best_lag(u, v, 10)
best_lag(v, u, 10)
best_lag(u, v, 39)
best_lag(u[:12], [round(math.exp(0.1 * t) + math.sin(2.2 * t), 3) for t in range(12)], 11)
