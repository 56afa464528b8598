#!/usr/bin/python3
"""Writes kalman_steps_mpmath.tsv: single steps of the scalar random-walk Kalman filter
(observation and transition factor 1) from their closed forms, evaluated exactly enough with
mpmath at 60 significant digits on the double inputs and then rounded to the nearest double:

- measurement update: K = p/(p + r), mean m + K (z - m), variance (1 - K) p = p r/(p + r);
- predict and update: P- = p + q, then the update with P- in place of p;
- steady state: P- = (q + sqrt(q^2 + 4 q r))/2, the positive root of the Riccati equation
  P- = P- r/(P- + r) + q, K = P-/(P- + r), filtered variance (1 - K) P- = P- r/(P- + r).
  The generator also iterates the variance recursion in double arithmetic until it settles and
  asserts that it reaches the closed form, as an independent check of the root.

Deliberate differences of method: the bodies compute in double arithmetic in the documented
order, so they differ from the exact values by a few roundings; the filtered variance is
(1 - K) times the variance, which loses up to K/(1 - K) ulps to the cancellation in 1 - K when
the gain is near 1 (those rows carry a wider tolerance and say so).

Run with Debian's Python: /usr/bin/python3 gen_kalman_steps_mpmath.py > kalman_steps_mpmath.tsv
"""
import mpmath
from mpmath import mpf

from reference_table import emit, header

mpmath.mp.dps = 60

ROUNDINGS = "a few roundings of double arithmetic against the exact value"
CANCELS = "K near 1: 1 - K keeps the rounding of K, magnified by K/(1 - K)"
VARIANCE = "ours forms (1 - K) times the variance; the closed form p r/(p + r) has no cancellation"


def d(x):
    return float(x)


def tolerance(K):
    """1e-14, or 4 ulps magnified by the cancellation in 1 - K when that is larger."""
    magnified = 4 * 2.0 ** -52 * d(K / (1 - K))
    return (1e-14, ROUNDINGS, "-") if magnified <= 1e-14 else (float("%.1g" % (2 * magnified)), CANCELS, VARIANCE)


def update(m, p, z, r):
    P, R, M, Z = mpf(p), mpf(r), mpf(m), mpf(z)
    K = P / (P + R)
    return K, M + K * (Z - M), P * R / (P + R)


def kalman_update(m, p, z, r):
    K, mean, var = update(m, p, z, r)
    emit("kalman_update", [m, p, z, r], [("mean", d(mean)), ("variance", d(var)), ("gain", d(K))],
         *tolerance(K))


def kalman_step(m, p, z, q, r):
    prior = mpf(p) + mpf(q)
    K, mean, var = update(m, prior, z, r)
    emit("kalman_step", [m, p, z, q, r],
         [("mean", d(mean)), ("variance", d(var)), ("gain", d(K)), ("prior_variance", d(prior))],
         *tolerance(K))


def steady_state(q, r):
    Q, R = mpf(q), mpf(r)
    prior = (Q + mpmath.sqrt(Q * Q + 4 * Q * R)) / 2
    K = prior / (prior + R)
    posterior = prior * R / (prior + R)
    # The recursion P- <- P- r/(P- + r) + q from P- = q settles on the same root.
    P = q
    for _ in range(100000):
        nxt = P * r / (P + r) + q
        if nxt == P:
            break
        P = nxt
    assert abs(P - d(prior)) <= 1e-12 * d(prior), (q, r, P, prior)
    emit("kalman_steady_state_gain", [q, r],
         [("gain", d(K)), ("prior_variance", d(prior)), ("posterior_variance", d(posterior))],
         *tolerance(K))


def main():
    header("gen_kalman_steps_mpmath.py", "mpmath %s at %d digits" % (mpmath.__version__, mpmath.mp.dps))
    for args in [(10.0, 4.0, 12.0, 1.0), (0.0, 1.0, 1.0, 1.0), (-3.25, 0.02, 7.5, 5.0),
                 (1000.0, 250.0, 990.5, 0.75), (1.0e6, 1.0e-3, 1.0e6 + 4.0, 1.0e3),
                 (2.5, 9.0e4, -1.5, 1.0e-4)]:
        kalman_update(*args)
    for args in [(10.0, 4.0, 12.0, 1.0, 2.0), (10.0, 0.0, 12.0, 1.0, 2.0), (10.0, 3.0, 12.0, 0.0, 2.0),
                 (-0.75, 0.4, 0.3, 0.05, 0.9), (500.0, 12.5, 530.0, 2.5, 40.0),
                 (1.0, 1.0e-6, 1.5, 1.0e-6, 1.0e2)]:
        kalman_step(*args)
    for args in [(1.0, 4.0), (1.0, 1.0), (0.01, 1.0), (1.0, 0.01), (2.5, 2.5e3), (1.0e-4, 3.0),
                 (7.0, 0.5)]:
        steady_state(*args)


main()
