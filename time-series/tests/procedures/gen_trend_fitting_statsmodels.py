#!/usr/bin/python3
"""Writes trend_fitting_statsmodels.tsv: the regression trends and the seasonal-dummy regression
fitted by numpy (polyfit) and statsmodels (OLS), with the drift method's closed form.

Run with Debian's Python: /usr/bin/python3 gen_trend_fitting_statsmodels.py > trend_fitting_statsmodels.tsv

Columns: name, capability key, inputs (JSON: symbol to value), expected outputs (JSON, in output
order, floats with 17 significant digits), tolerance, reason. A float output passes when
|got - ref| <= tolerance * |ref| (tolerance itself when ref is 0); Ints, lists of Ints and texts
must be equal.

Deliberate differences of method, which the tolerances cover:
- polyfit and statsmodels solve least squares by LAPACK (SVD, or QR with pivoting) and sum in
  another order; the capabilities use Householder QR with exactly rounded sums. Both are
  backward stable, so they agree to a small multiple of the condition number times 2^-53.
- R^2 is 1 - SSE / SST in both, SSE from each fit's own residuals, SST about the mean.
- The exponential trend rounds its outputs to 12 significant digits (round12); numpy's values
  are not rounded, hence 1e-11.
- The seasonal regression's design (1, t, season dummies with season 1 as baseline) is built
  here from the same definition and fitted by statsmodels' OLS (pinv); effects are reported as
  [0.0, beta_2, ..., beta_m].
"""
import json
import math

import numpy as np
import statsmodels
import statsmodels.api as sm


def f17(x):
    return float("%.17g" % x)


def num(x):
    return json.loads("%.17g" % x) if math.isfinite(x) else None


def row(name, key, inputs, outputs, tol, reason):
    def enc(v):
        if isinstance(v, list):
            return [enc(i) for i in v]
        if isinstance(v, float):
            return num(v)
        return v
    print("\t".join([name, key, json.dumps({k: enc(v) for k, v in inputs.items()}),
                     json.dumps({k: enc(v) for k, v in outputs.items()}), "%g" % tol, reason]))


def series(n, f):
    return [f17(f(t)) for t in range(1, n + 1)]


def linear(name, x, h, tol, reason):
    t = np.arange(1, len(x) + 1, dtype=float)
    b1, b0 = np.polyfit(t, np.array(x), 1)
    resid = np.array(x) - (b0 + b1 * t)
    sse = float(np.sum(resid ** 2))
    sst = float(np.sum((np.array(x) - np.mean(x)) ** 2))
    row(name, "linear_trend_forecast", {"x": x, "h": h},
        {"slope": float(b1), "intercept": float(b0), "forecast": float(b0 + b1 * (len(x) + h)),
         "r_squared": 1.0 - sse / sst}, tol, reason)


def quadratic(name, x, h, tol, reason):
    t = np.arange(1, len(x) + 1, dtype=float)
    b2, b1, b0 = np.polyfit(t, np.array(x), 2)
    T = len(x) + h
    row(name, "quadratic_trend_forecast", {"x": x, "h": h},
        {"b0": float(b0), "b1": float(b1), "b2": float(b2),
         "forecast": float(b0 + b1 * T + b2 * T * T)}, tol, reason)


def exponential(name, x, h, tol, reason):
    t = np.arange(1, len(x) + 1, dtype=float)
    b, lna = np.polyfit(t, np.log(np.array(x)), 1)
    a = math.exp(lna)
    row(name, "exponential_trend_forecast", {"x": x, "h": h},
        {"a": a, "b": float(b), "growth_rate": math.expm1(b),
         "forecast": a * math.exp(b * (len(x) + h))}, tol, reason)


def drift(name, x, h):
    d = (x[-1] - x[0]) / (len(x) - 1)
    row(name, "drift_forecast", {"x": x, "h": h}, {"drift": d, "forecast": x[-1] + h * d}, 0,
        "the same closed form in the same IEEE operations")


def seasonal(name, x, m, h, tol, reason):
    n = len(x)
    X = [[1.0, float(t)] + [1.0 if (t - 1) % m == j else 0.0 for j in range(1, m)]
         for t in range(1, n + 1)]
    beta = sm.OLS(np.array(x), np.array(X)).fit().params
    effects = [0.0] + [float(b) for b in beta[2:]]
    T = n + h
    row(name, "trend_seasonal_regression", {"x": x, "m": m, "h": h},
        {"forecast": float(beta[0] + beta[1] * T + effects[(T - 1) % m]),
         "intercept": float(beta[0]), "slope": float(beta[1]), "season_effects": effects},
        tol, reason)


print("# Written by gen_trend_fitting_statsmodels.py with numpy %s, statsmodels %s"
      % (np.__version__, statsmodels.__version__))
print("# name\tkey\tinputs\toutputs\ttolerance\treason")

x20 = series(20, lambda t: 50.0 + 1.7 * t + 2.5 * math.sin(1.3 * t))
x60 = series(60, lambda t: -8.0 + 0.35 * t + 4.0 * math.cos(0.7 * t) + math.sin(2.9 * t))
linear("linear20", x20, 1, 1e-13, "condition number about 25; LAPACK against Householder QR")
linear("linear60_h12", x60, 12, 1e-12, "condition number about 70; the forecast 12 steps out")
linear("linear_falling", series(9, lambda t: 100.0 - 3.1 * t + 0.8 * math.sin(2.0 * t)), 4,
       1e-13, "falling trend; condition number about 12")

q15 = series(15, lambda t: 3.0 + 0.4 * t + 0.12 * t * t + 0.6 * math.cos(2.1 * t))
quadratic("quadratic15", q15, 1, 1e-12, "condition number of (1, t, t^2) about 420")
quadratic("quadratic40_h5", series(40, lambda t: 200.0 - 2.0 * t - 0.05 * t * t
                                    + 3.0 * math.sin(0.9 * t)), 5, 1e-12,
          "condition number about 2900")
quadratic("quadratic_minimum", [2.0, 1.0, 1.5, 4.0], 2, 1e-13,
          "four values, one residual degree of freedom")

exponential("exponential12", series(12, lambda t: 40.0 * math.exp(0.08 * t)
                                    * (1.0 + 0.03 * math.sin(1.7 * t))), 3, 1e-11,
            "outputs rounded to 12 significant digits")
exponential("exponential_decay", series(10, lambda t: 900.0 * math.exp(-0.21 * t)
                                        * (1.0 + 0.05 * math.cos(2.3 * t))), 1, 1e-11,
            "outputs rounded to 12 significant digits")

drift("drift20", x20, 7)
drift("drift_two_values", [3.25, 4.5], 10)

s24 = series(24, lambda t: 20.0 + 0.5 * t + [0.0, 6.0, -3.0, 1.5][(t - 1) % 4]
             + 0.7 * math.sin(2.3 * t))
seasonal("seasonal24_m4", s24, 4, 1, 1e-12, "OLS by pinv (SVD) against Householder QR")
seasonal("seasonal24_m4_h6", s24, 4, 6, 1e-12, "the forecast falls in season 3")
s40 = series(40, lambda t: 100.0 - 0.8 * t + 10.0 * math.sin(2 * math.pi * t / 12)
             + math.cos(1.1 * t))
seasonal("seasonal40_m12", s40, 12, 3, 1e-12, "twelve seasons, 13 columns")
