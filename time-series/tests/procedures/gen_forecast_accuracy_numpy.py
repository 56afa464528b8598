#!/usr/bin/python3
"""Writes forecast_accuracy_numpy.tsv: the forecast accuracy measures from their textbook
formulas in numpy, with the errors e = actual - forecast:

  MSE = mean(e^2), RMSE = sqrt(MSE), MAE = mean(|e|), mean error = mean(e),
  MAPE = 100 mean(|e / y|), sMAPE = 100 mean(2 |y - f| / (|y| + |f|)),
  MASE = MAE / mean(|y_train[t] - y_train[t - sp]|).

numpy's mean sums pairwise; the bodies take one exactly rounded sum (math.fsum) and divide once.
Deliberate differences of method, listed per row: the mean error is the mean of the errors, never
mean(actual) - mean(forecast); the two can differ in the last digits (the generator records the
difference of the means where it differs).

Run with Debian's Python: /usr/bin/python3 gen_forecast_accuracy_numpy.py > forecast_accuracy_numpy.tsv
"""
import math

import numpy as np

from reference_table import emit, header

SUMS = "numpy sums pairwise; ours sums exactly and divides once"


def measures(y, f):
    Y, F = np.array(y), np.array(f)
    e = Y - F
    n = len(y)
    mse = float(np.mean(e * e))
    emit("mean_squared_error", [y, f], [("mse", mse), ("n", n)], 1e-14, SUMS)
    emit("root_mean_squared_error", [y, f], [("rmse", math.sqrt(mse)), ("n", n)], 1e-14, SUMS)
    emit("mean_absolute_error", [y, f], [("mae", float(np.mean(np.abs(e)))), ("n", n)], 1e-14, SUMS)
    mean_error = float(np.mean(e))
    of_means = float(np.mean(Y) - np.mean(F))
    departure = "ours is the mean of the errors"
    if of_means != mean_error:
        departure += "; mean(actual) - mean(forecast) gives %r here" % of_means
    # Errors that cancel leave a small mean: the tolerance is relative to the errors' size.
    scale = float(np.max(np.abs(e))) if len(e) else 1.0
    tol = max(1e-14, 1e-14 * scale / abs(mean_error)) if mean_error else 1e-14
    emit("mean_forecast_error", [y, f], [("mean_error", mean_error), ("n", n)], float("%.2g" % tol),
         "the errors cancel in the mean: 1e-14 of the largest error", departure)
    if all(v != 0 for v in y):
        emit("mean_absolute_percentage_error", [y, f],
             [("mape", float(100 * np.mean(np.abs(e / Y)))), ("n", n)], 1e-14, SUMS)
    if all(abs(a) + abs(b) != 0 for a, b in zip(y, f)):
        emit("symmetric_mape", [y, f],
             [("smape", float(100 * np.mean(2 * np.abs(Y - F) / (np.abs(Y) + np.abs(F))))), ("n", n)],
             1e-14, SUMS)


def mase(y_train, y, f, sp):
    T = np.array(y_train)
    scale = float(np.mean(np.abs(T[sp:] - T[:-sp])))
    mae = float(np.mean(np.abs(np.array(y) - np.array(f))))
    emit("mean_absolute_scaled_error", [y_train, y, f, sp],
         [("mase", mae / scale), ("mae", mae), ("scale", scale)], 1e-14, SUMS)


def noisy(n, level, seed):
    return [float("%.4f" % (level + 3.0 * math.sin(seed * t) + 0.5 * t)) for t in range(1, n + 1)]


def main():
    header("gen_forecast_accuracy_numpy.py", "numpy %s" % np.__version__)
    measures([10.0, 12.0, 14.0, 13.0], [11.0, 12.0, 13.0, 15.0])
    measures([102.5, 98.0, 110.2, 105.7, 99.9], [100.0, 101.0, 107.5, 104.0, 103.2])
    measures([4.0], [5.0])
    measures([0.0, -2.5, 3.75, 1.0], [0.5, -2.0, 3.0, 0.0])
    measures(noisy(36, 120.0, 0.8), noisy(36, 121.0, 0.83))
    measures(noisy(50, -40.0, 1.3), noisy(50, -40.5, 1.1))
    measures([1.0e-3, 2.0e-3, 1.5e-3], [1.1e-3, 1.8e-3, 1.6e-3])

    mase([10.0, 12.0, 11.0, 14.0, 13.0], [15.0, 14.0, 16.0], [14.0, 15.0, 15.0], 1)
    mase([20.0, 30.0, 25.0, 22.0, 31.0, 27.0], [24.0, 33.0], [23.0, 30.0], 3)
    mase([5.0, 1.0, 2.0, 9.0], [3.0], [3.5], 3)
    mase(noisy(48, 300.0, 0.52), noisy(12, 324.0, 0.52), noisy(12, 325.0, 0.6), 12)
    mase(noisy(30, 10.0, 0.9), noisy(6, 25.0, 0.9), noisy(6, 24.0, 0.7), 1)


main()
