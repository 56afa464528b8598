#!/usr/bin/python3
"""Writes arma_theory_statsmodels.tsv: theoretical ARMA moments and weights computed by
statsmodels (Debian's python3-statsmodels) for the tests of the ARMA-theory capabilities.

Run with Debian's Python: /usr/bin/python3 gen_arma_theory_statsmodels.py > arma_theory_statsmodels.tsv

Each row: capability key, its inputs as a JSON object (a list is a vector input, a number with a
point a number input, a number without one an integer input), the output name, the reference
value (a list or a number, 17 significant digits), the tolerance and its reason. A value passes
when |got - ref| <= tolerance * max(1, the largest |ref| of the row).

statsmodels writes the AR polynomial with its signs, ar = [1, -phi_1, ..., -phi_p], and the MA
polynomial as ma = [1, theta_1, ..., theta_q]; the capabilities take phi and theta as the model
equation x_t = sum phi_i x_{t-i} + e_t + sum theta_j e_{t-j} writes them.

Deliberate differences of method (the references agree within the tolerances all the same):
- statsmodels' arma_acovf solves a system of max(p, q) + 1 equations with LAPACK and continues
  with a linear filter; ours solves the p + 1 equations by elimination with exact sums and
  continues with the AR recursion. Over many lags of a slowly decaying model the two roundings
  drift apart by a few units in the last place per lag, hence the larger tolerance there.
- statsmodels' arma_pacf solves each Toeplitz system afresh with LAPACK; ours runs the
  Durbin-Levinson recursion on the same autocorrelations.
- The pi weights are the negated coefficients of phi(L)/theta(L) (arma2ar gives the
  coefficients themselves), so that x_t = sum pi_j x_{t-j} + e_t.
"""
import json

import numpy as np
import statsmodels
from statsmodels.tsa.arima_process import arma2ar, arma2ma, arma_acf, arma_acovf, arma_pacf


def polys(phi, theta):
    return np.r_[1.0, -np.asarray(phi, dtype=float)], np.r_[1.0, np.asarray(theta, dtype=float)]


def text(v):
    if isinstance(v, (list, np.ndarray)):
        return "[" + ", ".join(text(x) for x in v) + "]"
    return "%.17g" % float(v)


def emit(key, inputs, output, ref, tol, reason):
    print("\t".join([key, json.dumps(inputs), output, text(ref), repr(tol), reason]))


# (phi, theta, K) of the general ARMA rows: an ARMA(2,1), a near-unit AR(1) over many lags, a
# pure MA(2) written with [0] for the AR part, an AR(2) with complex roots and an MA part, a
# long AR(8), a non-invertible MA (accepted), a p = 3, q = 4 model with trailing zeros.
ARMA = [
    ([0.5, 0.2], [0.4], 5, 1e-14, "small model; the two solvers round differently"),
    ([0.95], [0.0], 200, 1e-12, "slow decay over 200 lags; rounding drifts along the recursion"),
    ([0.0], [0.5, -0.3], 6, 1e-15, "pure MA: finite sums"),
    ([1.2, -0.5], [0.3, 0.2], 12, 1e-13, "complex AR roots of modulus 0.71"),
    ([0.3, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.001], [0.4], 15, 1e-14, "eight AR coefficients"),
    ([-0.7], [2.0], 8, 1e-14, "non-invertible MA part, accepted for the moments"),
    ([0.5, -0.2, 0.1, 0.0], [0.4, 0.3, -0.2, 0.1, 0.0], 20, 1e-14, "trailing zeros dropped"),
]


def main():
    print("# Written by gen_arma_theory_statsmodels.py with statsmodels %s, numpy %s"
          % (statsmodels.__version__, np.__version__))
    print("# key\tinputs\toutput\treference\ttolerance\treason")
    print("# pass: |got - ref| <= tolerance * max(1, largest |ref| of the row)")
    for phi, theta, K, tol, reason in ARMA:
        ar, ma = polys(phi, theta)
        inputs = {"phi": phi, "theta": theta, "K": K}
        acf = arma_acf(ar, ma, lags=K + 1)[1:]
        emit("arma_theoretical_acf", inputs, "acf", acf, tol, reason)
        emit("arma_theoretical_acf", inputs, "rho1", acf[0], tol, reason)
        pacf = arma_pacf(ar, ma, lags=min(K, 40) + 1)[1:]
        emit("arma_theoretical_pacf", dict(inputs, K=min(K, 40)), "pacf", pacf, 10 * tol,
             reason + "; Toeplitz solves against Durbin-Levinson")
        for sigma2 in (1.0, 2.5):
            g = arma_acovf(ar, ma, nobs=2, sigma2=sigma2)
            vin = {"phi": phi, "theta": theta, "sigma2": sigma2}
            emit("arma_variance", vin, "gamma0", g[0], tol, reason)
            emit("arma_variance", vin, "gamma1", g[1], tol, reason)
        psi = arma2ma(ar, ma, lags=K + 1)
        emit("psi_weights", inputs, "psi", psi[1:], 1e-15, "the same recursion; exact sums here")
        for h in (1, 3, K):
            v = 2.0 * float(np.sum(psi[:h] ** 2))
            fin = {"phi": phi, "theta": theta, "sigma2": 2.0, "h": h}
            emit("forecast_error_variance", fin, "variance", v, 1e-14, "numpy's pairwise sum of squares")
            emit("forecast_error_variance", fin, "sd", np.sqrt(v), 1e-14, "numpy's pairwise sum of squares")
        if np.all(np.abs(np.roots(ma)) < 1):  # pi weights only for an invertible MA part
            pi = -arma2ar(ar, ma, lags=K + 1)[1:]
            emit("pi_weights", inputs, "pi", pi, 1e-15, "the same recursion; exact sums here")

    # Pure MA autocorrelations, the default K = q + 1 included.
    for theta, K in (([0.5, 0.3], None), ([0.8, -0.5, 0.3, 0.2], 6), ([1.5] + [0.1] * 11, None)):
        ar, ma = polys([], theta)
        lags = len(theta) + 1 if K is None else K
        inputs = {"theta": theta} if K is None else {"theta": theta, "K": K}
        emit("ma_theoretical_acf", inputs, "acf", arma_acf(ar, ma, lags=lags + 1)[1:], 1e-15,
             "finite sums")

    # The closed forms of the small models against the general ARMA references.
    for phi1, phi2, K in ((0.5, 0.3, 5), (1.0, -0.5, 4), (-0.4, 0.45, 30), (1.8, -0.9, 60)):
        ar, ma = polys([phi1, phi2], [])
        emit("ar2_theoretical_acf", {"phi1": phi1, "phi2": phi2, "K": K}, "acf",
             arma_acf(ar, ma, lags=K + 1)[1:], 1e-13,
             "the Yule-Walker recursion against solved autocovariances")
    for phi, theta, K in ((0.6, 0.3, 5), (-0.8, 0.5, 20), (0.9, -0.9, 10), (0.5, 2.0, 8)):
        ar, ma = polys([phi], [theta])
        emit("arma11_theoretical_acf", {"phi": phi, "theta": theta, "K": K}, "acf",
             arma_acf(ar, ma, lags=K + 1)[1:], 1e-14, "closed form against solved autocovariances")
    for theta, K in ((0.6, 5), (-0.8, 3), (0.3, 12), (1.5, 10), (-2.5, 10)):
        ar, ma = polys([], [theta])
        emit("ma1_theoretical_pacf", {"theta": theta, "K": K}, "pacf",
             arma_pacf(ar, ma, lags=K + 1)[1:], 1e-11,
             "ours rounded to 12 significant digits")


main()
