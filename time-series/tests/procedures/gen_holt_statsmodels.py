#!/usr/bin/python3
# Writes holt_statsmodels.tsv: Holt's linear and damped trend methods and Holt-Winters with an
# additive or a multiplicative season, computed by statsmodels' Holt and ExponentialSmoothing
# with fixed smoothing parameters (optimized=False) and known initial states.
#
# The initial states given to statsmodels are ours: l_0 = x_1 and b_0 = x_2 - x_1 unless stated
# for Holt; for Holt-Winters the first season's mean, the change of the two first seasons'
# means per period, and the first season less (divided by) that mean. The recursions are then
# the same: the error-correction trend b_t = beta (l_t - l_{t-1}) + (1 - beta) phi b_{t-1}, the
# season updated from the level and trend before the step, the forecast
# l_n + (phi + ... + phi^h) b_n (+ or x the latest component of the target's season), and the
# sum of squared one-step errors over every observation, the first included.
#
# statsmodels groups some products differently (it premultiplies alpha y and gamma y over the
# whole series), so results may differ in the last bits; the tolerance 1e-12 relative covers
# this for the short series used here.
#
# Deliberate difference: for a horizon h that is a multiple of the season length m, statsmodels
# 0.13 forecasts with the seasonal component one season older than the latest one of the target's
# season (it overwrites the last computed component when it extends the seasonal array). Our
# forecast takes the latest component, as for every other horizon. For those rows the reference
# forecast is formed from statsmodels' own final states: level + h trend, plus (times) its last
# seasonal component, which is the latest one of the target's season; the departure column
# says so.
#
# Run with Debian's Python: /usr/bin/python3 gen_holt_statsmodels.py > holt_statsmodels.tsv
import math
import warnings

import numpy as np
import statsmodels
from statsmodels.tsa.holtwinters import ExponentialSmoothing, Holt

from reference_table import emit, header

warnings.simplefilter("ignore")

RTOL = 1e-12
REASON = "same recursion; statsmodels groups alpha y and gamma y apart, last-bit differences"


def smoothing_outputs(forecast, level, trend, sse):
    return [("forecast", forecast), ("level", level), ("trend", trend), ("sse", sse)]


def holt(x, alpha, beta, phi=None, l0=None, b0=None, h=1):
    xs = np.array(x, dtype=float)
    level0 = xs[0] if l0 is None else l0
    trend0 = xs[1] - xs[0] if b0 is None else b0
    model = Holt(xs, damped_trend=phi is not None, initialization_method="known",
                 initial_level=level0, initial_trend=trend0)
    fit = model.fit(smoothing_level=alpha, smoothing_trend=beta, damping_trend=phi,
                    optimized=False)
    out = smoothing_outputs(fit.forecast(h)[-1], fit.level[-1], fit.trend[-1], fit.sse)
    if phi is None:
        emit("holt_linear_trend", [list(x), alpha, beta, l0, b0, h], out, RTOL, REASON)
    else:
        emit("holt_damped_trend", [list(x), alpha, beta, phi, l0, b0, h], out, RTOL, REASON)


def holt_winters(x, m, alpha, beta, gamma, h, multiplicative):
    xs = np.array(x, dtype=float)
    l0 = math.fsum(xs[:m]) / m
    b0 = (math.fsum(xs[m:2 * m]) / m - l0) / m
    s0 = xs[:m] / l0 if multiplicative else xs[:m] - l0
    model = ExponentialSmoothing(xs, trend="add", seasonal="mul" if multiplicative else "add",
                                 seasonal_periods=m, initialization_method="known",
                                 initial_level=l0, initial_trend=b0, initial_seasonal=s0)
    fit = model.fit(smoothing_level=alpha, smoothing_trend=beta, smoothing_seasonal=gamma,
                    optimized=False)
    key = "holt_winters_multiplicative" if multiplicative else "holt_winters_additive"
    forecast = fit.forecast(h)[-1]
    departure = "-"
    if h % m == 0:
        path = fit.level[-1] + h * fit.trend[-1]
        forecast = path * fit.season[-1] if multiplicative else path + fit.season[-1]
        departure = ("h a multiple of m: statsmodels 0.13 forecasts with the seasonal component a"
                     " season older; the reference forecast is formed from its final states with"
                     " the latest component")
    emit(key, [list(x), m, alpha, beta, gamma, h, multiplicative],
         smoothing_outputs(forecast, fit.level[-1], fit.trend[-1], fit.sse), RTOL, REASON,
         departure)


header("gen_holt_statsmodels.py",
       "statsmodels %s, numpy %s" % (statsmodels.__version__, np.__version__))

trend6 = [10.0, 12.0, 15.0, 16.0, 19.0, 21.0]
trend7 = [100.0, 104.0, 109.0, 111.0, 118.0, 121.0, 127.0]
wave = [round(50 + 1.5 * t + 6 * math.sin(0.8 * t), 2) for t in range(1, 31)]
fall = [round(80 - 0.7 * t + 3 * math.cos(1.3 * t), 2) for t in range(1, 21)]

holt(trend6, 0.5, 0.3)
holt(trend7, 0.4, 0.2, h=3)
holt([30.0, 33.0, 35.0, 39.0], 0.6, 0.1, l0=29.0, b0=2.0)
holt(wave, 0.2, 0.1, h=12)
holt(fall, 0.9, 0.5, l0=81.0, b0=-1.0, h=4)
holt(trend6, 0.5, 0.3, phi=0.9)
holt(trend7, 0.4, 0.2, phi=0.85, h=5)
holt(wave, 0.3, 0.05, phi=0.95, h=20)
holt(fall, 1.0, 1.0, phi=0.5, l0=80.0, b0=0.0, h=2)

seasonal = [30.0, 21.0, 29.0, 31.0, 40.0, 30.0, 39.0, 41.0, 50.0, 39.0, 48.0, 51.0]
seasonal2 = [12.0, 18.0, 25.0, 15.0, 14.0, 20.0, 28.0, 17.0, 16.0, 23.0, 31.0, 19.0]
monthly = [round((100 + 0.8 * t) * (1 + 0.25 * math.sin(2 * math.pi * t / 12)) + 2 * math.cos(t), 2)
           for t in range(36)]
weekly = [round(20 + 0.1 * t + 4 * math.sin(2 * math.pi * t / 7) + math.sin(3.1 * t), 2)
          for t in range(28)]
for mult in (False, True):
    holt_winters(seasonal, 4, 0.5, 0.3, 0.2, 1, mult)
    holt_winters(seasonal, 4, 0.5, 0.3, 0.2, 5, mult)
    holt_winters(seasonal2, 4, 0.3, 0.1, 0.4, 4, mult)
    holt_winters([1.0, 2.0, 3.0, 4.0], 2, 0.5, 0.5, 0.5, 1, mult)
    holt_winters(monthly, 12, 0.25, 0.1, 0.3, 18, mult)
    holt_winters(weekly, 7, 0.6, 0.2, 0.1, 9, mult)
    holt_winters(weekly[:21], 3, 1.0, 1.0, 1.0, 2, mult)
    holt_winters(weekly, 7, 0.6, 0.2, 0.1, 14, mult)
