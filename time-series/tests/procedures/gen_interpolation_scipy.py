#!/usr/bin/python3
"""Writes interpolation_scipy.tsv: linear interpolation by scipy's interp1d, and exponential
(log-linear) interpolation as exp of interp1d on the logarithms of the values.

Deliberate differences of method, listed per row:
- at an inner observed time scipy takes the interval to the left (weight 1), ours the interval to
  the right (weight 0); both give the observed value, up to a rounding on scipy's side;
- scipy forms the slope first, y_i + (t0 - t_i) (y_{i+1} - y_i)/(t_{i+1} - t_i); ours the weight
  w = (t0 - t_i)/(t_{i+1} - t_i) first, y_i + w (y_{i+1} - y_i);
- the exponential value here is exp of the interpolated logarithm, ours y_i (y_{i+1}/y_i)^w
  rounded to 12 significant digits: the tolerance is that rounding (half a unit in the 12th
  digit) and a few ulps.

Run with Debian's Python: /usr/bin/python3 gen_interpolation_scipy.py > interpolation_scipy.tsv
"""
import math

import numpy as np
import scipy
from scipy.interpolate import interp1d

from reference_table import emit, header

LINEAR = "slope first in scipy, the weight first in ours"
KNOT = "at an inner time scipy uses the interval to the left (weight 1), ours the one to the right"


def linear(t, y, t0):
    v = float(interp1d(np.array(t), np.array(y))(t0))
    departure = KNOT if t0 in t[1:-1] else "-"
    emit("linear_interpolation", [t, y, t0], [("value", v)], 1e-15,
         "a few roundings: " + LINEAR, departure)


def exponential(t, y, t0):
    v = float(np.exp(interp1d(np.array(t), np.log(np.array(y)))(t0)))
    emit("exponential_interpolation", [t, y, t0], [("value", v)], 6e-12,
         "ours is rounded to 12 significant digits; exp of interpolated logarithms",
         "ours raises the ratio of the bracketing values to the weight")


CASES = [
    ([1.0, 2.0, 3.0, 4.0], [10.0, 14.0, 13.0, 18.0], [2.5, 1.0, 2.0, 4.0, 3.2, 1.0001]),
    ([1.0, 2.0, 3.0, 4.0], [100.0, 120.0, 150.0, 170.0], [2.5, 1.0, 3.0, 3.999, 1.25]),
    ([0.0, 10.0], [2.0, 50.0], [0.0, 3.3, 7.77, 10.0]),
    ([1990.0, 1995.0, 2001.0, 2010.0, 2020.0], [5.3, 5.9, 6.2, 6.9, 7.8],
     [1993.0, 1999.5, 2001.0, 2014.25]),
    ([-3.0, -1.5, 0.25, 4.0], [0.02, 0.035, 0.1, 0.4], [-2.0, 0.0, 3.9]),
]


def main():
    header("gen_interpolation_scipy.py", "scipy %s, numpy %s" % (scipy.__version__, np.__version__))
    for t, y, points in CASES:
        for t0 in points:
            linear(t, y, t0)
            exponential(t, y, t0)
    # Zero and negative values: linear only.
    for t0 in (0.5, 1.5, 2.75):
        linear([0.0, 1.0, 2.0, 3.0], [-4.0, 0.0, 2.5, -1.0], t0)


main()
