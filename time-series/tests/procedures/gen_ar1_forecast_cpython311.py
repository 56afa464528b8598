#!/usr/bin/env python3
# Writes ar1_forecast_cpython311.tsv: the AR(1) forecast, its error variance and 95 % interval
# computed by CPython 3.11 from the closed forms, in the documented order of operations, with
# the rounding to 12 significant digits and the input checks the body makes.
#
# Columns: x, phi, mu, h, sigma2 in the runtime's value notation (null: sigma2 not given), then
# the expected result: the repr of the result Dict, or the debug text of the rejection.
# Every row is exact: the outputs are rounded to 12 significant digits.
#
# Run with CPython 3.11: python3 gen_ar1_forecast_cpython311.py > ar1_forecast_cpython311.tsv
import math
import sys

assert sys.version_info[:2] == (3, 11), "CPython 3.11 is the reference"

Z975 = 1.959963984540054


def finite_number(x):
    return not isinstance(x, bool) and isinstance(x, (int, float)) and math.isfinite(x)


def check_finite(x, what):
    if not finite_number(x):
        raise ValueError(what + " must be a finite number")
    return float(x)


def check_positive(x, what):
    x = check_finite(x, what)
    if x <= 0:
        raise ValueError(what + " must be positive")
    return x


def check_whole(x, what, lo, hi):
    if not finite_number(x) or float(x) != int(x):
        raise ValueError(what + " must be a whole number")
    x = int(x)
    if lo is not None and x < lo:
        raise ValueError(what + " must be at least " + repr(lo))
    if hi is not None and hi < x:
        raise ValueError(what + " must be at most " + repr(hi))
    return x


def round12(v):
    return float(format(v, ".12g")) + 0.0


def ar1_forecast(x, phi, mu, h, sigma2):
    x = check_finite(x, "the last value")
    phi = check_finite(phi, "phi")
    mu = check_finite(mu, "the mean")
    if not (abs(phi) < 1):
        raise ValueError("|phi| must be less than 1 (stationarity)")
    h = check_whole(h, "the horizon h", 1, 100000)
    out = {"forecast": round12(mu + (phi ** h) * (x - mu))}
    if sigma2 is None:
        return out
    sigma2 = check_positive(sigma2, "the innovation variance")
    v = (sigma2 * (1 - phi ** (2 * h))) / (1 - phi * phi)
    out["variance"] = round12(v)
    out["lower"] = round12(out["forecast"] - Z975 * math.sqrt(v))
    out["upper"] = round12(out["forecast"] + Z975 * math.sqrt(v))
    return out


def notation(v):
    if v is None:
        return "null"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float) and not math.isfinite(v):
        return '{"float": "%s"}' % repr(v)
    return repr(v)


CASES = [
    # The worked example, without and with the innovation variance.
    (58.0, 0.7, 50.0, 3, None),
    (58.0, 0.7, 50.0, 3, 4.0),
    (58.0, 0.7, 50.0, 1, None),
    # A negative coefficient; at h = 1 the variance is sigma2 itself.
    (2.5, -0.4, 2.0, 2, 4.0),
    (2.5, -0.4, 2.0, 1, 4.0),
    # Rounding to 12 significant digits: 0.1 ** 3 is not the double nearest 0.001.
    (1.0, 0.1, 0.0, 3, None),
    # -0.0 + -0.0 is reported as 0.0.
    (0.0, -0.5, -0.0, 1, None),
    # phi = 0 forecasts the mean; the longest horizon decays phi ** h to nothing.
    (7.0, 0.0, 3.0, 5, 2.0),
    (58.0, 0.7, 50.0, 100000, 4.0),
    (10.0, -0.999, 0.0, 100000, 1.0),
    (10.0, 0.999, 0.0, 7, 1.0),
    # An integral Float horizon continues as an Int.
    (58.0, 0.7, 50.0, 3.0, None),
    # Rejections, in the order the checks run.
    (float("inf"), 0.7, 50.0, 3, None),
    (58.0, float("nan"), 50.0, 3, None),
    (58.0, 0.7, True, 3, None),
    (58.0, 1.0, 50.0, 3, None),
    (58.0, -1.0, 50.0, 0, None),
    (58.0, 0.7, 50.0, 0, None),
    (58.0, 0.7, 50.0, 100001, None),
    (58.0, 0.7, 50.0, 2.5, None),
    (58.0, 0.7, 50.0, 3, 0.0),
    (58.0, 0.7, 50.0, 3, -4.0),
    (58.0, 0.7, 50.0, 3, float("inf")),
]


def main():
    for case in CASES:
        try:
            expected = repr(ar1_forecast(*case))
        except ValueError as e:
            expected = 'Value("%s")' % str(e)
        print("\t".join([notation(v) for v in case] + [expected]))


main()
