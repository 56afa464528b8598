#!/usr/bin/python3
# Writes kalman_steady_state_closed_form.tsv: the steady-state gains of the constant-velocity
# Kalman filter (F = [[1, dt], [0, 1]], H = [1, 0], Q = q [[dt^4/4, dt^3/2], [dt^3/2, dt^2]],
# measurement variance r) from the closed form of the alpha-beta filter, in 50-digit arithmetic
# (mpmath). With the tracking index lam = sqrt(q / r) dt^2 (Kalata, "The tracking index",
# IEEE Trans. AES 20 (1984) 174-182):
#   alpha = -(lam^2 + 8 lam - (lam + 4) sqrt(lam^2 + 8 lam)) / 8
#   beta  = (lam^2 + 4 lam - lam sqrt(lam^2 + 8 lam)) / 4
# the position gain is alpha, the velocity gain beta / dt, and the predicted position variance
# alpha r / (1 - alpha), from alpha = P / (P + r).
#
# We iterate the Riccati recursion in double precision until no entry of the predicted
# covariance moves by more than 1e-15 of its largest entry; where the iteration would not pass
# that test within a million steps, or where the measurement's share r / (p11 + r) is below 1e-6
# and rounding spoils the iteration (the last rows), we answer from the closed form in double
# precision, which is good to a few rounding errors (tolerance 1e-13). The fixed point of the rounded
# iteration lies within a few rounding errors of the exact one, amplified by 1 / (1 - rho),
# rho being the contraction factor of the recursion near its fixed point (the squared spectral
# radius of (I - K H) F). Rows with rho < 0.9 get the tolerance 1e-13 relative; slower ones,
# where rounding in the tiny share of Q dominates, 1e-10. Each row gives its rho.
#
# Run with Debian's Python: /usr/bin/python3 gen_kalman_steady_state_closed_form.py \
#   > kalman_steady_state_closed_form.tsv
import mpmath as mp
import numpy as np

from reference_table import emit, header

mp.mp.dps = 50


def steady_state(dt, q, r, settles=True):
    lam = mp.sqrt(mp.mpf(q) / mp.mpf(r)) * mp.mpf(dt) ** 2
    root = mp.sqrt(lam ** 2 + 8 * lam)
    alpha = -(lam ** 2 + 8 * lam - (lam + 4) * root) / 8
    beta = (lam ** 2 + 4 * lam - lam * root) / 4
    k_velocity = beta / mp.mpf(dt)
    prior_p11 = alpha * mp.mpf(r) / (1 - alpha)
    closed_loop = (np.eye(2) - np.array([[float(alpha)], [float(k_velocity)]])
                   @ np.array([[1.0, 0.0]])) @ np.array([[1.0, dt], [0.0, 1.0]])
    rho = max(abs(np.linalg.eigvals(closed_loop))) ** 2
    rtol = 1e-13 if rho < 0.9 or not settles else 1e-10
    how = ("iteration stopped at a relative change 1e-15" if settles
           else "answered in closed form (iteration too slow or spoiled by rounding)")
    emit("kalman_steady_state_constant_velocity", [dt, q, r],
         [("k_position", alpha), ("k_velocity", k_velocity), ("prior_p11", prior_p11)], rtol,
         "closed form in 50 digits; %s, rho = %.4f" % (how, rho))


header("gen_kalman_steady_state_closed_form.py", "mpmath %s" % mp.__version__)
for dt, q, r in [(1.0, 0.1, 1.0), (1.0, 1.0, 1.0), (1.0, 1e-20, 1e-20), (1.0, 1e20, 1e20),
                 (1.0, 4.0, 1.0), (0.1, 1.0, 1.0), (0.5, 0.5, 0.2), (3.0, 2.0, 5.0),
                 (0.25, 1e-6, 1e-9), (2.0, 1e-4, 100.0), (10.0, 0.01, 50.0),
                 (0.01, 1.0, 1.0), (1.0, 1e-8, 1.0), (100.0, 1.0, 1.0), (1.0, 1.0, 1e-6)]:
    steady_state(dt, q, r)
for dt, q, r in [(1.0, 1e13, 2.0), (1e-6, 1.0, 1.0), (1.0, 1e16, 0.5)]:
    steady_state(dt, q, r, settles=False)
