#!/usr/bin/python3
"""Writes ar_statsmodels.tsv: reference outputs of the autocorrelation, portmanteau, unit-root,
stationarity and AR capabilities, computed by statsmodels (Debian's python3-statsmodels) and,
for the forecasts, by exact rational arithmetic on the closed recursions.

Run with Debian's Python: /usr/bin/python3 gen_ar_statsmodels.py > ar_statsmodels.tsv

Columns: capability key; the inputs as a JSON object (lists for vector inputs, integers for
integer inputs, strings for choices); the expected outputs as a JSON object (each number
written with 17 significant digits); the tolerance; its reason. Every number of an output must
satisfy |got - want| <= tolerance * max(1, |want|).

Deliberate differences of method, which the rows respect and nobody should "fix":
- Autocovariances and autocorrelations always divide by n (statsmodels acovf/acf with
  adjusted=False); the partial autocorrelations come from the Durbin-Levinson recursion on these
  (pacf method "ldb"), not from statsmodels' default "ywadjusted" (divisor n - k).
- Bartlett's standard error is the one behind statsmodels' acf(alpha=0.05) band:
  sqrt((1 + 2 sum_{j<k} r_j^2) / n); half_width_95 is 1.959963984540054 times it.
- The portmanteau p-value is rounded to 12 significant digits; the statistic is not rounded.
- The Dickey-Fuller tests report tau, gamma, its standard error and the number of regression
  rows, for a fixed number p of lagged differences (adfuller with autolag=None and maxlag=p);
  no p-value or critical values. The capability refuses p > n // 2 - deterministic terms - 1,
  a slightly different bound from adfuller's.
- KPSS reports the statistic and the Bartlett long-run variance for a fixed number of lags
  (kpss with an integer nlags); no p-value. The long-run variance is not part of kpss' result
  and is recomputed here from statsmodels' own residuals with its formula.
- ar_yule_walker's sigma2 is c_0 prod (1 - phi_kk^2) with divisor n (yule_walker method "mle",
  whose sigma is the square root of it).
- ar_least_squares' sigma2 divides the residual sum of squares by the n - p regression rows, as
  AutoReg's sigma2 does (not OLS' scale, which divides by n - 2p - 1).
- A series that its regression reproduces to within rounding (an exact trend) is refused by the
  tests instead of giving a statistic of rounding noise; such series are not in this table.
"""
import json
import warnings
from fractions import Fraction

import numpy as np
import scipy
import statsmodels
from statsmodels.regression.linear_model import OLS, yule_walker
from statsmodels.stats.diagnostic import acorr_ljungbox
from statsmodels.tsa.ar_model import AutoReg
from statsmodels.tsa.stattools import acf, acovf, adfuller, kpss, levinson_durbin, pacf

Z975 = 1.959963984540054


def f17(v):
    return float("%.17g" % v)


def number(v):
    if isinstance(v, (list, tuple, np.ndarray)):
        return [number(i) for i in v]
    if isinstance(v, (int, np.integer)) and not isinstance(v, bool):
        return int(v)
    return f17(float(v))


def row(key, inputs, outputs, tol, reason):
    out = {name: number(v) for name, v in outputs.items()}
    print("\t".join([key, json.dumps(inputs), json.dumps(out), repr(tol), reason]))


# Fixed series: the worked examples' data and longer simulated ones, rounded to two decimals
# and written into the table, so the C++ side reads exactly these values.
A8 = [4, 6, 5, 8, 7, 9, 8, 10]
B10 = [4, 6, 5, 8, 7, 9, 8, 10, 9, 12]
C12 = [4, 6, 5, 8, 7, 9, 8, 10, 9, 12, 11, 13]
R15 = [0.5, -0.3, 0.8, -0.1, 0.2, -0.6, 0.4, 0.1, -0.2, 0.7, -0.4, 0.3, 0.0, -0.5, 0.6]
DF10 = [10.2, 10.8, 10.5, 11.3, 11.0, 11.9, 11.6, 12.4, 12.0, 12.9]
DF12 = DF10 + [12.5, 13.4]
LV12 = [5.0, 4.1, 4.6, 3.8, 4.4, 4.0, 4.7, 4.2, 4.5, 3.9, 4.3, 4.1]
LV14 = LV12 + [4.8, 4.0]
N10 = [1.2, -0.5, 0.8, -1.1, 0.3, 0.9, -0.7, 0.4, -0.2, 0.6]

rng = np.random.RandomState(20240611)
e = rng.standard_normal(60)
AR40 = []
prev = 0.0
for t in range(40):
    prev = 0.6 * prev + e[t]
    AR40.append(round(10.0 + prev, 2))
RW40 = [round(float(v), 2) for v in 50.0 + np.cumsum(e[:40])]
TR30 = [round(5.0 + 0.3 * t + float(e[t + 10]), 2) for t in range(30)]


def acf_n(x, k):
    return acf(np.array(x, float), nlags=k, fft=False, adjusted=False)


print("# Written by gen_ar_statsmodels.py with statsmodels %s, numpy %s, scipy %s"
      % (statsmodels.__version__, np.__version__, scipy.__version__))
print("# key\tinputs\toutputs\ttolerance\treason")
print("# each number: |got - want| <= tolerance * max(1, |want|)")

TOL_SUM = 1e-14
WHY_SUM = "sums in another order (ours exactly rounded)"

# Sample autocovariance: acovf with divisor n.
for x, ks in ((A8, (0, 1, 2, 7)), (B10, (0, 3)), (AR40, (0, 1, 5, 20, 39))):
    c = acovf(np.array(x, float), adjusted=False, demean=True, fft=False)
    for k in ks:
        row("sample_autocovariance", {"x": x, "k": k}, {"acov": c[k], "gamma0": c[0]},
            TOL_SUM, WHY_SUM)

# Sample autocorrelation: acf with divisor n.
for x, ks in ((A8, (1, 3, 7)), (B10, (2, 9)), (AR40, (1, 4, 12))):
    for k in ks:
        r = acf_n(x, k)
        row("sample_autocorrelation", {"x": x, "k": k}, {"acf": r[k], "acf_list": list(r[1:])},
            TOL_SUM, WHY_SUM)

# Sample partial autocorrelation: Durbin-Levinson on the divisor-n autocorrelations.
for x, ks in ((A8, (1, 3)), (B10, (2, 4)), (AR40, (1, 3, 8, 19))):
    for k in ks:
        pa = pacf(np.array(x, float), nlags=k, method="ldb")
        row("sample_partial_autocorrelation", {"x": x, "k": k},
            {"pacf": pa[k], "pacf_list": list(pa[1:])}, 1e-13,
            "recursion in another order of operations")

# Bartlett standard error: the band of acf(alpha=0.05), whose half-width uses the same z.
for x, ks in ((B10, (1, 3)), (AR40, (1, 2, 6))):
    for k in ks:
        r, conf = acf(np.array(x, float), nlags=k, fft=False, alpha=0.05)
        se = float(np.sqrt((1 + 2 * np.sum(r[1:k] ** 2)) / len(x)))
        half = (conf[k, 1] - conf[k, 0]) / 2
        row("bartlett_standard_error", {"x": x, "k": k},
            {"se": se, "half_width_95": half, "acf": r[k]}, 1e-14,
            "statsmodels' z is scipy's norm.ppf(0.975), the same double; sums in another order")

# Portmanteau tests: acorr_ljungbox.
for x, h, mdf in ((C12, 3, 0), (R15, 5, 0), (R15, 6, 2), (AR40, 10, 0), (AR40, 10, 3),
                  (RW40, 1, 0), (RW40, 20, 0)):
    res = acorr_ljungbox(np.array(x, float), lags=[h], boxpierce=True, model_df=mdf)
    inputs = {"x": x, "h": h}
    if mdf:
        inputs["model_df"] = mdf
    lb, lbp = float(res["lb_stat"].iloc[0]), float(res["lb_pvalue"].iloc[0])
    bp, bpp = float(res["bp_stat"].iloc[0]), float(res["bp_pvalue"].iloc[0])
    why = "p-value rounded to 12 significant digits; continued fraction against scipy's"
    row("ljung_box_test", inputs, {"q": lb, "p_value": float("%.12g" % lbp), "df": h - mdf},
        1e-12, why)
    row("box_pierce_test", inputs, {"q": bp, "p_value": float("%.12g" % bpp), "df": h - mdf},
        1e-12, why)

# Dickey-Fuller and augmented Dickey-Fuller: the regression of adfuller with a fixed lag.
WHY_OLS = "Householder QR with exact sums against LAPACK's pinv-based OLS"
for x, p, reg in ((DF10, 0, "c"), (DF12, 2, "c"), (LV12, 0, "ct"), (N10, 0, "n"),
                  (LV14, 1, "ct"), (RW40, 0, "c"), (RW40, 0, "ct"), (RW40, 0, "n"),
                  (RW40, 3, "c"), (RW40, 4, "ct"), (AR40, 2, "n"), (TR30, 1, "ct"),
                  (TR30, 0, "c")):
    xs = np.array(x, float)
    res = adfuller(xs, maxlag=p, regression=reg, autolag=None, regresults=True)
    fit = res[-1].resols
    out = {"tau": fit.tvalues[0], "gamma": fit.params[0], "se": fit.bse[0], "nobs": int(fit.nobs)}
    inputs = {"x": x, "regression": reg}
    if p == 0:
        row("dickey_fuller_test", inputs, out, 1e-11, WHY_OLS)
    row("augmented_dickey_fuller_test", dict(inputs, p=p), out, 1e-11, WHY_OLS)

# KPSS: the statistic of kpss with a fixed number of lags; the long-run variance from
# statsmodels' own residuals and its Bartlett formula.
for x, lags, reg in ((DF10[:8], 2, "c"), (LV12[:10], 1, "ct"), (DF10[:8], 0, "c"),
                     (DF10[:8], 7, "c"), (AR40, 4, "c"), (TR30, 3, "ct"), (RW40, 6, "c"),
                     (RW40, 6, "ct")):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        stat = kpss(np.array(x, float), regression=reg, nlags=lags)[0]
    xs = np.array(x, float)
    if reg == "c":
        resid = xs - xs.mean()
    else:
        X = np.column_stack([np.ones(len(xs)), np.arange(1, len(xs) + 1, dtype=float)])
        resid = OLS(xs, X).fit().resid
    n = len(xs)
    s_hat = np.sum(resid ** 2)
    for i in range(1, lags + 1):
        s_hat += 2 * (1 - i / (lags + 1.0)) * np.sum(resid[i:] * resid[:n - i])
    row("kpss_test", {"x": x, "nlags": lags, "regression": reg},
        {"kpss": stat, "long_run_variance": s_hat / n}, 1e-12,
        "residuals from LAPACK's fit for ct; sums in another order")

# Yule-Walker fits of a series: yule_walker with divisor n.
for x, ps in ((B10, (1, 2)), (A8, (1, 6)), (AR40, (1, 2, 4, 10))):
    for p in ps:
        rho, sigma = yule_walker(np.array(x, float), order=p, method="mle")
        row("ar_yule_walker", {"x": x, "p": p},
            {"phi": list(rho), "phi1": rho[0], "sigma2": sigma ** 2}, 1e-12,
            "Toeplitz solve against the recursion")

# Coefficients and partial autocorrelations from given autocorrelations: levinson_durbin on
# the autocorrelation sequence 1, rho_1, ..., rho_p.
for rho in ([0.6, 0.2], [0.6, 0.3, 0.1], [0.5], [0.8, 0.5, 0.2, -0.1],
            [float(v) for v in acf_n(AR40, 12)[1:]]):
    s = np.array([1.0] + rho)
    p = len(rho)
    sigmav, arcoefs, pa, _, _ = levinson_durbin(s, nlags=p, isacov=True)
    if p <= 10:
        row("yule_walker_from_autocorrelations", {"rho": rho},
            {"phi": list(arcoefs), "phi1": arcoefs[0], "variance_ratio": sigmav}, 1e-13,
            "recursion in another order of operations")
    row("partial_autocorrelations_from_autocorrelations", {"rho": rho},
        {"pacf": list(pa[1:]), "last": pa[p]}, 1e-13, "recursion in another order of operations")

# Conditional least squares: AutoReg with a constant; sigma2 over the n - p rows.
for x, ps in ((B10, (1, 2)), ([1, 3, 2, 5, 4, 6, 5, 8], (1, 2)), (AR40, (1, 2, 3, 10)),
              (RW40, (1, 5))):
    for p in ps:
        fit = AutoReg(np.array(x, float), lags=p, trend="c", old_names=False).fit()
        row("ar_least_squares", {"x": x, "p": p},
            {"const": fit.params[0], "phi": list(fit.params[1:]), "phi1": fit.params[1],
             "sigma2": fit.sigma2}, 1e-11, WHY_OLS)


# Forecasts: the recursions in exact rational arithmetic on the doubles given.
def ar_forecasts(x, phi, c, h):
    hist = [Fraction(v) for v in x]
    out = []
    for _ in range(h):
        f = Fraction(c) + sum(Fraction(phi[i]) * hist[-1 - i] for i in range(len(phi)))
        hist.append(f)
        out.append(f)
    return out


WHY_EXACT = "exact rational recursion; the runtime rounds each step"
for x, phi, c, h in (([10, 11, 12], [0.5, 0.2], 1, 3), ([10, 11, 12], [0.5, 0.2], None, None),
                     (B10, [0.6, -0.2, 0.1], 2.5, 6), (AR40, [0.55], 4.5, 12)):
    inputs = {"x": x, "phi": phi}
    if c is not None:
        inputs["c"] = c
    if h is not None:
        inputs["h"] = h
    f = ar_forecasts(x, phi, c or 0, h or 1)
    row("ar_forecast", inputs, {"forecasts": [float(v) for v in f], "forecast": float(f[-1])},
        1e-14, WHY_EXACT)

for x, phi, h in (([100, 102, 105, 104, 108], [0.4], 3), (RW40, [0.3, -0.2], 10),
                  (C12, [0.5, -0.2], None)):
    d = [Fraction(x[t]) - Fraction(x[t - 1]) for t in range(1, len(x))]
    dn = ar_forecasts(d, phi, 0, h or 1)
    level = Fraction(x[-1])
    levels = []
    for v in dn:
        level += v
        levels.append(level)
    inputs = {"x": x, "phi": phi}
    if h is not None:
        inputs["h"] = h
    row("arima_p10_forecast", inputs,
        {"forecasts": [float(v) for v in levels], "forecast": float(levels[-1])}, 1e-14,
        WHY_EXACT)

