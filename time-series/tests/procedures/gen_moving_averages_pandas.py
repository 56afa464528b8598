#!/usr/bin/python3
"""Writes moving_averages_pandas.tsv: the four moving averages computed by pandas and statsmodels.

- simple: pandas rolling(k).mean();
- linearly weighted: pandas rolling(k).apply of the dot product with the weights 1..k, divided by
  k(k+1)/2;
- exponential: pandas ewm(span=k, adjust=False).mean(), which starts from the first value;
- centred: pandas rolling(k, center=True).mean() for an odd k, and for an even k statsmodels'
  two-sided convolution filter with the weights 1/(2k), 1/k, ..., 1/k, 1/(2k) (the 2 x k average
  of the classical decomposition).

Deliberate differences of method, listed per row: we sum every window afresh with an exactly
rounded sum and divide once; pandas keeps running (compensated) sums, the dot product and the
filter round every product. The exponential average forms alpha x_t + (1 - alpha) EMA_{t-1};
pandas forms (1 - alpha) EMA_{t-1} + alpha x_t divided by the sum of the two weights, with
alpha = 1/(1 + (k - 1)/2).

Run with Debian's Python: /usr/bin/python3 gen_moving_averages_pandas.py > moving_averages_pandas.tsv
"""
import math

import numpy as np
import pandas as pd
import statsmodels
from statsmodels.tsa.filters.filtertools import convolution_filter

from reference_table import emit, header

WINDOW_SUMS = "pandas keeps running sums; ours sums each window exactly and divides once"


def sma(x, k):
    v = pd.Series(x).rolling(k).mean().dropna().tolist()
    emit("simple_moving_average", [x, k], [("sma", v), ("last", v[-1]), ("count", len(v))],
         1e-14, "rounding of the running window sums", WINDOW_SUMS)


def lwma(x, k):
    w = np.arange(1.0, k + 1.0)
    v = (pd.Series(x).rolling(k).apply(lambda a: np.dot(a, w), raw=True) / w.sum()).dropna().tolist()
    emit("linearly_weighted_moving_average", [x, k], [("lwma", v), ("last", v[-1])],
         1e-14, "the dot product rounds each product and partial sum",
         "ours sums the weighted values exactly and divides by k(k+1)/2 once")


def ema(x, k):
    v = pd.Series(x).ewm(span=k, adjust=False).mean().tolist()
    emit("exponential_moving_average", [x, k], [("ema", v), ("last", v[-1]), ("alpha", 2.0 / (k + 1))],
         1e-14, "alpha from the centre of mass and another grouping of the recursion",
         "-")


def cma(x, k):
    h = k // 2
    if k % 2:
        v = pd.Series(x).rolling(k, center=True).mean().dropna().tolist()
        reason, departure = "rounding of the running window sums", WINDOW_SUMS
    else:
        filt = np.array([0.5] + [1.0] * (k - 1) + [0.5]) / k
        v = convolution_filter(np.array(x), filt, nsides=2)
        v = [float(i) for i in v if not math.isnan(i)]
        reason = "the filter rounds each weighted value and their sum"
        departure = "ours halves the two end values, sums exactly and divides by k once"
    emit("centred_moving_average", [x, k], [("cma", v), ("first_index", h + 1), ("first", v[0])],
         1e-14, reason, departure)


def wave(n, level, amplitude, slope):
    return [float("%.6f" % (level + slope * t + amplitude * math.sin(0.7 * t) + 0.3 * math.cos(2.3 * t)))
            for t in range(1, n + 1)]


SERIES = [
    [10.0, 12.0, 14.0, 13.0, 15.0],
    [5.0, 7.0, 6.0, 8.0, 9.0, 10.0],
    [12.0, 15.0, 14.0, 18.0, 20.0, 19.0, 23.0, 25.0],
    [100.0, 102.0, 101.0, 105.0, 107.0, 106.0],
    wave(24, 50.0, 4.0, 0.5),
    wave(30, -3.0, 1.5, -0.05),
    wave(15, 1.0e6, 20.0, 3.0),
    [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7],
]


def main():
    header("gen_moving_averages_pandas.py",
           "pandas %s, statsmodels %s, numpy %s" % (pd.__version__, statsmodels.__version__, np.__version__))
    for x in SERIES:
        n = len(x)
        for k in sorted({1, 2, 3, 4, 5, 7, 12, n}):
            if k <= n:
                sma(x, k)
                lwma(x, k)
            ema(x, k)
            if k >= 2 and ((k % 2 and k <= n) or (k % 2 == 0 and k + 1 <= n)):
                cma(x, k)
        # A span longer than the series.
        ema(x, n + 5)


main()
