#!/usr/bin/python3
"""Writes exponential_smoothing_statsmodels.tsv: simple exponential smoothing with fixed
parameters by statsmodels' SimpleExpSmoothing (initialization "known", fit with
optimized=False), the best of a list of candidate constants by its sse, and the forecast update
in the textbook form alpha A + (1 - alpha) F.

- forecast: fit.forecast(1), the final level l_n; sse: fit.sse, the sum of the squared one-step
  errors x_t - l_{t-1} over every observation, the first included (0 when l_0 = x_1);
- without a stated initial level, statsmodels is given initial_level = x_1.

Deliberate differences of method: we update l_{t-1} + alpha (x_t - l_{t-1}); statsmodels forms
alpha x_t + (1 - alpha) l_{t-1} and sums the squares with numpy. The best candidate here is the
first, in the listed order, with the smallest statsmodels sse; the candidates' sums lie far apart.

Run with Debian's Python:
/usr/bin/python3 gen_exponential_smoothing_statsmodels.py > exponential_smoothing_statsmodels.tsv
"""
import math
import warnings

import numpy as np
import statsmodels
from statsmodels.tsa.holtwinters import SimpleExpSmoothing

from reference_table import emit, header

warnings.simplefilter("ignore")

GROUPING = "statsmodels forms alpha x_t + (1 - alpha) l_{t-1}; ours l_{t-1} + alpha (x_t - l_{t-1})"


def ses_fit(x, alpha, l0):
    model = SimpleExpSmoothing(np.array(x, dtype=float), initialization_method="known",
                               initial_level=x[0] if l0 is None else l0)
    fit = model.fit(smoothing_level=alpha, optimized=False)
    return float(fit.forecast(1)[0]), float(fit.sse)


def ses(x, alpha, l0=None, tol=1e-13, reason="another grouping of the level update; sse summed by numpy"):
    forecast, sse = ses_fit(x, alpha, l0)
    emit("simple_exponential_smoothing", [x, alpha, l0], [("forecast", forecast), ("sse", sse)],
         tol, reason, GROUPING)


def best(x, alphas):
    found = None
    for a in alphas:
        forecast, sse = ses_fit(x, a, None)
        if found is None or sse < found[1]:
            found = (a, sse, forecast)
    emit("ses_best_alpha", [x, alphas], [("alpha", found[0]), ("sse", found[1]), ("forecast", found[2])],
         1e-13, "as simple_exponential_smoothing; the candidates' sse values differ widely", GROUPING)


def update(F, A, alpha):
    emit("exponential_smoothing_update", [F, A, alpha],
         [("forecast", alpha * A + (1 - alpha) * F), ("error", A - F)],
         1e-15, "alpha A + (1 - alpha) F rounds differently from F + alpha (A - F)",
         "ours adds the weighted error to F")


def sales(n):
    return [float("%.3f" % (200.0 + 2.5 * t + 15.0 * math.sin(0.9 * t) + 6.0 * math.cos(2.7 * t)))
            for t in range(1, n + 1)]


def main():
    header("gen_exponential_smoothing_statsmodels.py",
           "statsmodels %s, numpy %s" % (statsmodels.__version__, np.__version__))
    ses([20.0, 22.0, 21.0, 24.0, 23.0], 0.3)
    ses([50.0, 52.0, 49.0, 55.0, 53.0, 56.0], 0.5, 51.0)
    ses([5.0, 9.0, 4.0, 8.0, 6.0, 7.0, 5.0], 1.0)
    ses([5.0, 9.0, 4.0, 8.0, 6.0, 7.0, 5.0], 0.05, 10.0)
    for alpha in (0.1, 0.35, 0.8):
        ses(sales(40), alpha)
        ses(sales(40), alpha, 180.0)
    ses([-3.5, -1.25, 0.0, 2.75, -0.5, 1.5], 0.6, -2.0)
    # Errors of about 1 against levels near 1e9: each level carries roundings of ulp(1e9), about
    # 1.2e-7, which the squared errors magnify to a relative 1e-6.
    ses([1.0e9 + 0.25 * t for t in range(12)], 0.2, None, 2e-6,
        "small errors of large levels: roundings of ulp(1e9) in each level")

    best([20.0, 22.0, 21.0, 24.0, 23.0, 26.0], [0.1, 0.3, 0.5])
    best([5.0, 9.0, 4.0, 8.0, 6.0, 7.0, 5.0], [0.2, 0.8])
    best(sales(40), [0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 1.0])
    best(sales(25), [0.9, 0.6, 0.3])

    update(100.0, 110.0, 0.2)
    update(100.0, 110.0, 1.0)
    update(-4.75, 3.125, 0.37)
    update(1.0e6, 999999.5, 0.15)


main()
