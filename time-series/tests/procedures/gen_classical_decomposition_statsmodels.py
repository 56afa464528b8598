#!/usr/bin/python3
# Writes classical_decomposition_statsmodels.tsv: seasonal indices and seasonally adjusted
# series of classical decomposition, computed by statsmodels' seasonal_decompose (additive and
# multiplicative models, two-sided centred moving average of length m, 2 x m for even m, no
# extrapolation of the trend).
#
# statsmodels averages the detrended values season by season (nanmean) and centres the averages
# to sum 0 (additive) or to average 1 (multiplicative), as we do; its seasonal component at
# positions 0 .. m-1 is the list of indices starting with the first observation's season, and
# the adjusted series is x - seasonal (x / seasonal).
#
# Deliberate differences: none of method. statsmodels filters by a convolution and sums in
# another order than our exactly rounded sums; the tolerance 1e-13 of each output's largest
# magnitude covers this. A series whose indices are exactly 0 (a straight line) is left to the
# tests' own cases: statsmodels leaves rounding noise of about 1e-16 there, which no relative
# tolerance can compare with our exact 0.
#
# Run with Debian's Python:
#   /usr/bin/python3 gen_classical_decomposition_statsmodels.py \
#     > classical_decomposition_statsmodels.tsv
import math

import numpy as np
import statsmodels
from statsmodels.tsa.seasonal import seasonal_decompose

from reference_table import emit, header

RTOL = 1e-13
REASON = "convolution filter and nanmean sum in another order than our exact sums"


def cases(x, m):
    xs = np.array(x, dtype=float)
    for model, suffix in (("additive", "additive"), ("multiplicative", "multiplicative")):
        if model == "multiplicative" and min(x) <= 0:
            continue
        dec = seasonal_decompose(xs, model=model, period=m)
        indices = dec.seasonal[:m]
        adjusted = xs / dec.seasonal if model == "multiplicative" else xs - dec.seasonal
        multiplicative = model == "multiplicative"
        emit("seasonal_indices_" + suffix, [x, m, multiplicative],
             [("indices", list(indices)), ("first", indices[0])], RTOL, REASON)
        emit("seasonally_adjusted_" + suffix, [x, m, multiplicative],
             [("adjusted", list(adjusted)), ("last", adjusted[-1])], RTOL, REASON)


header("gen_classical_decomposition_statsmodels.py",
       "statsmodels %s, numpy %s" % (statsmodels.__version__, np.__version__))

cases([30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0, 50.0, 39.0, 48.0, 51.0], 4)
cases([12.0, 18.0, 25.0, 15.0, 14.0, 20.0, 28.0, 17.0, 16.0, 23.0, 31.0, 19.0], 4)
cases([2.0, -1.0, 0.0, 3.0], 2)
cases([round((100 + 0.8 * t) * (1 + 0.25 * math.sin(2 * math.pi * t / 12)) + 2 * math.cos(t), 2)
       for t in range(40)], 12)
cases([round(20 + 0.1 * t + 4 * math.sin(2 * math.pi * t / 7) + math.sin(3.1 * t), 2)
       for t in range(31)], 7)
cases([round(50 - 0.4 * t + 8 * math.cos(2 * math.pi * t / 5) + 3 * math.sin(1.7 * t), 2)
       for t in range(23)], 5)
cases([round(5 + 3 * math.sin(2 * math.pi * t / 6) + 0.2 * t, 3) for t in range(12)], 6)
