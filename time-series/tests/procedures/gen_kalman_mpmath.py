#!/usr/bin/python3
# Writes kalman_mpmath.tsv: the local-level Kalman filter with its log-likelihood, the
# Rauch-Tung-Striebel smoother of the same model and the constant-velocity filter, as a direct
# recursion in 50-digit arithmetic (mpmath), written in the textbook matrix form:
#   predict  x- = F x,  P- = F P F' + Q
#   update   S = H P- H' + r,  K = P- H' / S,  x = x- + K (z - H x-),  P = P- - K S K'
#   smooth   C_t = P_t F' (P-_{t+1})^-1,  xs_t = x_t + C_t (xs_{t+1} - x-_{t+1}),
#            Ps_t = P_t + C_t (Ps_{t+1} - P-_{t+1}) C_t'   (C_t = 0 when P-_{t+1} = 0)
# with F = H = 1 and Q = q for the local level, and F = [[1, dt], [0, 1]], H = [1, 0],
# Q = q [[dt^4/4, dt^3/2], [dt^3/2, dt^2]] for the constant-velocity model. The prior (m0, p0)
# or ((p0, v0), diag(var0, var0)) stands before the first measurement. The log-likelihood is
# the sum of log N(z_t - x-_t; 0, S_t), reported to 12 significant digits as ours is.
#
# Tolerance 1e-13 of each output's largest magnitude: our double recursion rounds every operation,
# a few units in the last place per step over at most 30 steps.
#
# Run with Debian's Python: /usr/bin/python3 gen_kalman_mpmath.py > kalman_mpmath.tsv
import math

import mpmath as mp

from reference_table import emit, header

mp.mp.dps = 50
RTOL = 1e-13
REASON = "50-digit recursion in matrix form; ours rounds each operation in double"


def row(key, args, pairs):
    emit(key, args, pairs, RTOL, REASON)


def local_level(x, q, r, m0, p0):
    q, r = mp.mpf(q), mp.mpf(r)
    a, P = mp.mpf(m0), mp.mpf(p0)
    est, var, prior, ll, K = [], [], [], mp.mpf(0), mp.mpf(0)
    for z in x:
        Pm = P + q
        S = Pm + r
        K = Pm / S
        v = mp.mpf(z) - a
        ll += -(mp.log(2 * mp.pi * S) + v * v / S) / 2
        a = a + K * v
        P = Pm - K * S * K
        est.append(a)
        var.append(P)
        prior.append(Pm)
    args = [list(x), float(q), float(r), m0, p0]
    row("kalman_filter_local_level", args,
        [("estimate", est[-1]), ("variance", var[-1]), ("gain", K), ("estimates", est),
         ("log_likelihood", float("%.12g" % float(ll)))])
    xs, Ps = est[:], var[:]
    for t in range(len(x) - 2, -1, -1):
        C = var[t] / prior[t + 1] if prior[t + 1] != 0 else mp.mpf(0)
        xs[t] = est[t] + C * (xs[t + 1] - est[t])
        Ps[t] = var[t] + C * (Ps[t + 1] - prior[t + 1]) * C
    row("rts_smoother_local_level", args,
        [("smoothed", xs), ("first", xs[0]), ("first_variance", Ps[0])])


def constant_velocity(x, dt, q, r, p0, v0, var0):
    d, qq, rr = mp.mpf(dt), mp.mpf(q), mp.mpf(r)
    F = mp.matrix([[1, d], [0, 1]])
    Q = qq * mp.matrix([[d ** 4 / 4, d ** 3 / 2], [d ** 3 / 2, d ** 2]])
    H = mp.matrix([[1, 0]])
    s = mp.matrix([[p0], [v0]])
    P = mp.mpf(var0) * mp.eye(2)
    for z in x:
        s = F * s
        P = F * P * F.T + Q
        S = (H * P * H.T)[0, 0] + rr
        K = P * H.T / S
        s = s + K * (mp.mpf(z) - (H * s)[0, 0])
        P = P - K * S * K.T
    row("kalman_filter_constant_velocity", [list(x), dt, q, r, p0, v0, var0],
        [("position", s[0, 0]), ("velocity", s[1, 0]), ("p11", P[0, 0]), ("p12", P[0, 1]),
         ("p22", P[1, 1])])


header("gen_kalman_mpmath.py", "mpmath %s" % mp.__version__)

levels = [10.4, 11.1, 10.7, 11.9, 12.3]
walk = [round(5 + 0.3 * t + math.sin(1.9 * t) + 0.5 * math.cos(0.7 * t), 3) for t in range(25)]
local_level(levels, 0.5, 2.0, 10.0, 5.0)
local_level(walk, 0.1, 1.0, 0.0, 100.0)
local_level(walk, 2.0, 0.25, 5.0, 0.0)
local_level(walk[:8], 0.0, 3.0, 4.0, 1.0)
local_level([1.0, 2.0, 3.0], 0.0, 1.0, 0.0, 0.0)
local_level([-2.5, 7.25], 1e-3, 1e3, 1.0, 1e4)

track = [round(0.8 * t + 0.05 * t * t + 0.6 * math.sin(2.3 * t), 3) for t in range(30)]
constant_velocity([1.1, 1.9, 3.2, 4.0, 4.8], 1.0, 0.1, 1.0, 0.0, 1.0, 10.0)
constant_velocity([0.0, 0.6, 0.9, 1.6], 0.5, 0.5, 0.2, 0.0, 0.0, 5.0)
constant_velocity(track, 1.0, 0.05, 0.4, 0.0, 0.5, 100.0)
constant_velocity(track, 0.1, 10.0, 0.4, 1.0, 0.0, 1.0)
constant_velocity(track[:10], 2.0, 0.0, 1.5, 0.0, 1.0, 3.0)
constant_velocity([1.0, 2.0, 3.0], 1.0, 0.0, 1.0, 0.0, 1.0, 0.0)
