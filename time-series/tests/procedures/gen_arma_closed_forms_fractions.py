#!/usr/bin/python3
"""Writes arma_closed_forms_fractions.tsv: the closed forms of the small ARMA models evaluated in
exact rational arithmetic (Python's fractions) on the exact binary values of the inputs, then
rounded once to the nearest double.

Run: /usr/bin/python3 gen_arma_closed_forms_fractions.py > arma_closed_forms_fractions.tsv

Row format as arma_theory_statsmodels.tsv (key, inputs as JSON, output, reference, tolerance,
reason). A plain tolerance t passes |got - ref| <= t * max(1, largest |ref| of the row);
"rel:t" passes |got - ref| <= t * |ref| item by item (so a reference 0 must be met exactly).

- ar1_properties, ar2_theoretical_acf, arma11_theoretical_acf: the formulas x_t = c + phi x_{t-1}
  + e_t (mean c/(1-phi), variance sigma2/(1-phi^2), rho_k = phi^k), the Yule-Walker recursion
  rho_k = phi_1 rho_{k-1} + phi_2 rho_{k-2} with rho_1 = phi_1/(1-phi_2), and rho_1 =
  (1+phi theta)(phi+theta)/(1+2 phi theta+theta^2), rho_k = phi rho_{k-1}. The capabilities use
  float arithmetic; the tolerance covers its rounding over the lags.
- ma1_theoretical_pacf: phi_kk = -(-theta)^k (1-theta^2)/(1-theta^(2(k+1))) exactly, rounded to
  12 significant digits as the capability reports it. A computed value a few units in the last
  place away from a 12-digit rounding midpoint may round to the neighbouring 12-digit value,
  one unit in the 12th digit (at most 1e-11 relative) away, hence "rel:1.1e-11"; within 1e-7 of
  the unit circle the cancellation in 1 - theta^2 costs about seven digits. The rows with
  |theta| > 1 and large K are those whose powers of theta leave the float range; they must
  answer all the same.
"""
from decimal import Decimal, localcontext
from fractions import Fraction as F
import json


def text(v):
    if isinstance(v, list):
        return "[" + ", ".join(text(x) for x in v) + "]"
    return "%.17g" % float(v)


def round12(q):
    with localcontext() as ctx:
        ctx.prec = 60
        d = Decimal(q.numerator) / Decimal(q.denominator)
    return float(format(d, ".12g")) + 0.0


def emit(key, inputs, output, ref, tol, reason):
    print("\t".join([key, json.dumps(inputs), output, text(ref), tol, reason]))


def ar1(phi, sigma2, k, c):
    p, s, cc = F(phi), F(sigma2), F(c)
    var = s / (1 - p * p)
    return {"mean": cc / (1 - p), "variance": var, "acf_k": p ** k, "acov_k": var * p ** k}


def ar2(phi1, phi2, K):
    a, b = F(phi1), F(phi2)
    rho = [F(1), a / (1 - b)]
    while len(rho) <= K:
        rho.append(a * rho[-1] + b * rho[-2])
    return rho[1:K + 1]


def arma11(phi, theta, K):
    p, t = F(phi), F(theta)
    r1 = (1 + p * t) * (p + t) / (1 + 2 * p * t + t * t)
    return [r1 * p ** j for j in range(K)]


def ma1_pacf(theta, K):
    t = F(theta)
    return [round12(-((-t) ** k) * (1 - t * t) / (1 - t ** (2 * (k + 1)))) for k in range(1, K + 1)]


def main():
    print("# Written by gen_arma_closed_forms_fractions.py: exact rational arithmetic (fractions)")
    print("# key\tinputs\toutput\treference\ttolerance\treason")
    for phi, sigma2, k, c in ((0.6, 4.0, None, 2.0), (-0.5, 1.0, 3, None), (0.6, 4.0, 0, None),
                              (0.99, 1.0, 500, -3.0), (-0.999, 0.25, 7, 1.5)):
        inputs = {"phi": phi, "sigma2": sigma2}
        if k is not None:
            inputs["k"] = k
        if c is not None:
            inputs["c"] = c
        ref = ar1(phi, sigma2, 1 if k is None else k, 0.0 if c is None else c)
        for name in ("mean", "variance", "acf_k", "acov_k"):
            emit("ar1_properties", inputs, name, ref[name], "rel:1e-13",
                 "a few roundings; phi ** k within 1e-13 up to k = 500")
    for phi1, phi2, K in ((0.5, 0.3, 5), (1.0, -0.5, 4), (0.5, 0.3, 1), (1.6, -0.64, 40),
                          (-0.2, 0.75, 500)):
        emit("ar2_theoretical_acf", {"phi1": phi1, "phi2": phi2, "K": K}, "acf",
             ar2(phi1, phi2, K), "1e-13", "float recursion: rounding grows slowly with the lag")
    for phi, theta, K in ((0.6, 0.3, 5), (-0.8, 0.5, 20), (0.5, 2.0, 8), (0.95, -0.94, 200)):
        emit("arma11_theoretical_acf", {"phi": phi, "theta": theta, "K": K}, "acf",
             arma11(phi, theta, K), "1e-13", "float recursion: rounding grows slowly with the lag")
    rounded = ("rel:1.1e-11", "12 significant digits; a neighbour at a rounding midpoint")
    # Within 1e-7 of the unit circle 1 - theta^2 cancels to about 2e-7, so its rounding
    # error weighs about 5e-10 in every value (the formula's own conditioning).
    near_unit = ("rel:2e-9", "1 - theta^2 cancels near |theta| = 1")
    for theta, K, (tol, reason) in (
            (0.6, 5, rounded), (-0.8, 3, rounded), (0.0, 4, rounded), (0.999, 500, rounded),
            (1.5, 500, rounded), (-3.0, 500, rounded), (2.5, 500, rounded), (10.0, 300, rounded),
            (-10.0, 300, rounded), (1.001, 500, rounded), (-1.0000001, 500, near_unit),
            (0.9999999, 50, near_unit), (1e10, 30, rounded), (1e200, 1, rounded)):
        emit("ma1_theoretical_pacf", {"theta": theta, "K": K}, "pacf", ma1_pacf(theta, K),
             tol, reason)


main()
