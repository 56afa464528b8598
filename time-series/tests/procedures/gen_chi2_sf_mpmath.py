#!/usr/bin/python3
"""Writes chi2_sf_mpmath.tsv: upper-tail chi-square probabilities Q(k/2, x/2) computed by mpmath
with 40 significant digits and rounded to the nearest double, for the tests of chi2_sf (the
portmanteau tests' p-value before its rounding to 12 digits).

Run with Debian's Python: /usr/bin/python3 gen_chi2_sf_mpmath.py > chi2_sf_mpmath.tsv

Columns: x, k (degrees of freedom), P(X > x), the relative tolerance, its reason. The cases
cover both branches of the incomplete gamma function (the series below x/2 = k/2 + 1, the
continued fraction above), half-integer and integer shapes, the far tail and x <= 0.
"""
import mpmath

mpmath.mp.dps = 40


def sf(x, k):
    if x <= 0:
        return 1.0
    return float(mpmath.gammainc(mpmath.mpf(k) / 2, mpmath.mpf(x) / 2, mpmath.inf,
                                 regularized=True))


print("# Written by gen_chi2_sf_mpmath.py with mpmath %s" % mpmath.__version__)
print("# x\tk\tsf\ttolerance\treason")
print("# |got - sf| <= tolerance * sf (exactly equal when the tolerance is 0)")
CASES = [
    (0.0, 1, 0, "x <= 0 gives exactly 1.0"),
    (-3.0, 4, 0, "x <= 0 gives exactly 1.0"),
    (3.0, 2, 1e-14, "exp(-x/2), by the series"),
    (1.0, 1, 1e-14, "erfc(sqrt(x/2)) by the series"),
    (0.5, 3, 1e-14, "series"),
    (10.0, 4, 1e-14, "continued fraction"),
    (6.943896070, 3, 1e-14, "continued fraction"),
    (9.319101598068064, 3, 1e-14, "continued fraction"),
    (40.0, 40, 1e-13, "series at x/2 = k/2, many terms"),
    (39.0, 41, 1e-13, "series, many terms"),
    (700.0, 500, 1e-11, "far tail, large shape: lgamma and log carry the error"),
    (0.001, 20, 1e-15, "1 - tiny"),
    (2000.0, 3, 0, "underflows to 0.0"),
    (100.0, 1, 1e-13, "far tail"),
]
for x, k, tol, why in CASES:
    print("%r\t%d\t%s\t%r\t%s" % (x, k, "%.17g" % sf(x, k), tol, why))
