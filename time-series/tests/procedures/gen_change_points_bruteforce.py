#!/usr/bin/python3
"""Writes change_points_bruteforce.tsv: change points found by brute-force searches in numpy, and
the tabular CUSUM by its recursion.

Run with Debian's Python: /usr/bin/python3 gen_change_points_bruteforce.py > change_points_bruteforce.tsv

Columns as in trend_fitting_statsmodels.tsv: name, capability key, inputs (JSON), expected
outputs (JSON, in output order), tolerance, reason. A float output passes when
|got - ref| <= tolerance * |ref| (tolerance itself when ref is 0); Ints, lists of Ints and texts
must be equal.

Sources and deliberate differences:
- Segment costs are numpy's sum((s - s.mean())**2): pairwise summation and a mean from np.mean,
  where the capabilities sum the squares exactly (math.fsum); costs agree to a few ulps, so the
  series are noisy enough that no two candidates come that close.
- cusum_change_point: np.cumsum of the deviations from np.mean, the first k of the largest
  absolute value over k = 1..n-1.
- change_point_mean_shift and two_change_points: every admissible split (pair of splits) tried.
- penalised_change_points: every subset of the n - 1 possible change positions tried (2^(n-1)
  segmentations), each segment costing its sum of squares plus the penalty; reported cost is the
  sum of squares alone. The capability reaches the same optimum by dynamic programming.
- tabular_cusum: the recursion C+ = max(0, C+ + x - mu0 - k), C- = max(0, C- + mu0 - k - x) in
  Python floats, in the same order of operations, so exact.
"""
import itertools
import json

import numpy as np


def num(x):
    return json.loads("%.17g" % x)


def enc(v):
    if isinstance(v, (list, tuple)):
        return [enc(i) for i in v]
    if isinstance(v, float):
        return num(v)
    return v


def row(name, key, inputs, outputs, tol, reason):
    print("\t".join([name, key, json.dumps({k: enc(v) for k, v in inputs.items()}),
                     json.dumps({k: enc(v) for k, v in outputs.items()}), "%g" % tol, reason]))


def ss(seg):
    seg = np.array(seg, dtype=float)
    return float(np.sum((seg - seg.mean()) ** 2)) if len(seg) else 0.0


def cusum(name, x):
    a = np.array(x)
    s = np.cumsum(a - a.mean())[:-1]
    k = int(np.argmax(np.abs(s))) + 1
    row(name, "cusum_change_point", {"x": x},
        {"change_index": k, "max_cusum": float(abs(s[k - 1])),
         "mean_before": float(np.mean(a[:k])), "mean_after": float(np.mean(a[k:]))},
        1e-13, "cumsum and np.mean round otherwise than the running sum")


def mean_shift(name, x, ms):
    n = len(x)
    k = min(range(ms, n - ms + 1), key=lambda k: ss(x[:k]) + ss(x[k:]))
    cost = ss(x[:k]) + ss(x[k:])
    row(name, "change_point_mean_shift", {"x": x, "min_size": ms},
        {"change_index": k, "mean_before": float(np.mean(x[:k])),
         "mean_after": float(np.mean(x[k:])), "cost": cost, "reduction": ss(x) - cost},
        1e-12, "numpy's pairwise sums against exact sums")


def two(name, x, ms):
    n = len(x)
    pairs = [(i, j) for i in range(ms, n - 2 * ms + 1) for j in range(i + ms, n - ms + 1)]
    i, j = min(pairs, key=lambda p: ss(x[:p[0]]) + ss(x[p[0]:p[1]]) + ss(x[p[1]:]))
    row(name, "two_change_points", {"x": x, "min_size": ms},
        {"change_1": i, "change_2": j,
         "means": [float(np.mean(x[:i])), float(np.mean(x[i:j])), float(np.mean(x[j:]))],
         "cost": ss(x[:i]) + ss(x[i:j]) + ss(x[j:])},
        1e-12, "numpy's pairwise sums against exact sums")


def penalised(name, x, penalty):
    n = len(x)
    best = None
    for r in range(n):
        for cuts in itertools.combinations(range(1, n), r):
            bounds = [0, *cuts, n]
            sse = sum(ss(x[a:b]) for a, b in zip(bounds, bounds[1:]))
            total = sse + penalty * (len(cuts) + 1)
            if best is None or total < best[0]:
                best = (total, list(cuts), sse)
    row(name, "penalised_change_points", {"x": x, "penalty": penalty},
        {"n_changes": len(best[1]), "change_indices": best[1], "cost": best[2]},
        1e-12, "every segmentation tried; numpy's sums")


def tabular(name, x, mu0, k, h):
    up = down = 0.0
    alarm, side = 0, "none"
    for t, v in enumerate(x, 1):
        up = max(0.0, up + v - mu0 - k)
        down = max(0.0, down + mu0 - k - v)
        if not alarm and (h < up or h < down):
            alarm = t
            side = "both" if (h < up and h < down) else ("upper" if h < up else "lower")
    row(name, "tabular_cusum", {"x": x, "mu0": mu0, "k": k, "h": h},
        {"c_plus": up, "c_minus": down, "alarm_index": alarm, "side": side}, 0,
        "the same recursion in the same IEEE operations")


def shifted(seed, means, lengths, scale):
    rng = np.random.RandomState(seed)
    out = []
    for m, n in zip(means, lengths):
        out += [round(float(m + scale * rng.standard_normal()), 3) for _ in range(n)]
    return out


print("# Written by gen_change_points_bruteforce.py with numpy %s" % np.__version__)
print("# name\tkey\tinputs\toutputs\ttolerance\treason")

one_shift = shifted(1, [10.0, 13.0], [14, 11], 1.0)
late_shift = shifted(2, [5.0, 3.5], [30, 6], 0.6)
three = shifted(3, [2.0, 6.0, 4.0], [9, 12, 10], 0.8)
noise = shifted(4, [0.0], [24], 1.0)
small = shifted(5, [1.0, 4.0, 2.5], [4, 5, 4], 0.5)

cusum("cusum_one_shift", one_shift)
cusum("cusum_late_shift", late_shift)
cusum("cusum_noise", noise)

mean_shift("shift_one", one_shift, 2)
mean_shift("shift_late_ms3", late_shift, 3)
mean_shift("shift_noise_ms5", noise, 5)

two("two_three_segments", three, 2)
two("two_three_segments_ms10", three, 10)
two("two_noise", noise, 3)

penalised("penalised_small_p1", small, 1.0)
penalised("penalised_small_p02", small, 0.2)
penalised("penalised_small_p40", small, 40.0)
penalised("penalised_noise14", noise[:14], 0.6)

tabular("tabular_one_shift", one_shift, 10.0, 0.5, 4.0)
tabular("tabular_late_shift", late_shift, 5.0, 0.3, 2.5)
tabular("tabular_noise_k0", noise, 0.0, 0.0, 3.0)
