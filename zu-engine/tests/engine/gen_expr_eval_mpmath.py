#!/usr/bin/python3
"""Writes expr_eval_mpmath.tsv: expression trees (JSON) and their values computed with mpmath
at 60 digits from the doubles the reader makes of the decimal texts, rounded to the nearest double (17 significant digits).

Columns: expression, real part, imaginary part, tolerance, reason. The tolerance bounds each
part's difference from the reference relative to the modulus of the reference value (0: exact).
Run with Debian's Python: /usr/bin/python3 gen_expr_eval_mpmath.py > expr_eval_mpmath.tsv

Branch conventions are those of the evaluator: logarithm and powers on the principal branch
(a negative real has argument +pi), asin z = -i log(i z + sqrt(1 - z^2)), acos z = pi/2 - asin z,
and the hyperbolic functions read only the real part of their argument.
"""
import mpmath as mp

mp.mp.dps = 60

FEW = ("1e-15", "a few roundings in the written-out complex formula")
ULPS = ("5e-16", "a few roundings of one real kernel")
EXACT = ("0", "exact")


def n(x):
    return '{"n": %s}' % x


def c(re, im):
    return '{"c": [%s, %s]}' % (re, im)


def f(name, arg):
    return '{"f": "%s", "a": [%s]}' % (name, arg)


def pw(base, exp):
    return '{"^": [%s, %s]}' % (base, exp)


def q(p, d):
    return '{"q": [%s, %s]}' % (p, d)


def asin(z):
    z = mp.mpc(z)
    return -1j * mp.log(1j * z + mp.sqrt(1 - z * z))


def acos(z):
    return mp.pi / 2 - asin(z)




def R(text):
    """The double nearest to a decimal text, as the reader gets it, exactly."""
    return mp.mpf(float(text))

rows = [
    # Real arguments of every function.
    (f("sin", n("0.5")), mp.sin(R("0.5")), ULPS),
    (f("cos", n("0.5")), mp.cos(R("0.5")), ULPS),
    (f("tan", n("0.5")), mp.tan(R("0.5")), FEW),
    (f("asin", n("0.3")), mp.asin(R("0.3")), ULPS),
    (f("acos", n("0.3")), mp.acos(R("0.3")), ULPS),
    (f("atan", n("2")), mp.atan(2), ULPS),
    (f("exp", n("1.5")), mp.exp(R("1.5")), ULPS),
    (f("expm1", n("1e-10")), mp.expm1(R("1e-10")), ULPS),
    (f("log", n("2.5")), mp.log(R("2.5")), ULPS),
    (f("log1p", n("1e-10")), mp.log1p(R("1e-10")), ULPS),
    (f("Abs", n("-3")), 3, EXACT),
    (f("sinh", n("1")), mp.sinh(1), ULPS),
    (f("cosh", n("1")), mp.cosh(1), ULPS),
    (f("tanh", n("0.5")), mp.tanh(R("0.5")), ULPS),
    # Complex arguments.
    (f("sin", c(1, 2)), mp.sin(mp.mpc(1, 2)), FEW),
    (f("cos", c(1, 2)), mp.cos(mp.mpc(1, 2)), FEW),
    (f("tan", c(1, 2)), mp.tan(mp.mpc(1, 2)), FEW),
    (f("exp", c(1, 2)), mp.exp(mp.mpc(1, 2)), FEW),
    (f("expm1", c(1, 2)), mp.exp(mp.mpc(1, 2)) - 1, FEW),
    (f("log", c(1, 2)), mp.log(mp.mpc(1, 2)), FEW),
    (f("log1p", c(0, 1)), mp.log(mp.mpc(1, 1)), FEW),
    (f("Abs", c(3, 4)), 5, EXACT),
    (f("Abs", c("1e300", "1e300")), mp.sqrt(2) * R("1e300"), ULPS),
    (f("Abs", c("3e-320", "4e-320")), mp.hypot(R("3e-320"), R("4e-320")), ("1e-4", "subnormal operands carry few digits")),
    (f("asin", c(1, 2)), asin(mp.mpc(1, 2)), FEW),
    (f("acos", c(1, 2)), acos(mp.mpc(1, 2)), FEW),
    # Branch cuts: real arguments outside the real domain.
    (f("asin", n(2)), asin(2), FEW),
    (f("asin", n(-2)), asin(-2), FEW),
    (f("acos", n(2)), acos(2), FEW),
    (f("acos", n(-2)), acos(-2), FEW),
    (f("log", n(-1)), mp.log(-1), FEW),
    (f("log", n(-2.5)), mp.log(R("-2.5")), FEW),
    (f("log1p", n(-2)), mp.log(-1), FEW),
    (f("log1p", n(-1)), mp.mpf("-inf"), EXACT),
    # Powers: real, negative base with a fractional exponent, complex, zero base.
    (pw(n(2), n(10)), 1024, EXACT),
    (pw(n(-2), n(3)), -8, EXACT),
    (pw(n(-2), n("0.5")), mp.sqrt(mp.mpc(-2)), FEW),
    (pw(n(-8), q(1, 3)), mp.power(mp.mpc(-8), mp.mpf(1.0 / 3)), FEW),
    (pw(n(-8), q(-1, 3)), mp.power(mp.mpc(-8), mp.mpf(-1.0 / 3)), FEW),
    (pw(n(8), q(-1, 3)), R("0.5"), EXACT),
    (pw(n(27), q(1, 3)), 3, EXACT),
    (pw(c(0, 1), c(0, 1)), mp.exp(-mp.pi / 2), FEW),
    (pw(c(1, 1), n(2)), mp.power(mp.mpc(1, 1), 2), FEW),
    (pw(n(2), c(0, "0.5")), mp.power(2, mp.mpc(0, R("0.5"))), FEW),
    (pw(n(0), c(1, 1)), 0, EXACT),
    (pw(n(0), n("0.5")), 0, EXACT),
    (pw(n(0), n("-0.5")), mp.mpf("inf"), EXACT),
    (pw(n(0), n(-1)), mp.mpf("inf"), EXACT),
    # The logarithm of a power is taken without forming the power.
    (f("log", pw(n(10), n(400))), 400 * mp.log(10), ULPS),
    (f("log", pw(n(-8), q(1, 3))), mp.log(mp.power(mp.mpc(-8), mp.mpf(1.0 / 3))), FEW),
    # Lambert W on both branches.
    (f("LambertW", n(1)), mp.lambertw(1), ULPS),
    (f("LambertW", n(10)), mp.lambertw(10), ULPS),
    (f("LambertW", n("1e300")), mp.lambertw(R("1e300")), ULPS),
    (f("LambertW", n("1e-300")), mp.lambertw(R("1e-300")), ULPS),
    (f("LambertW", n("-0.2")), mp.lambertw(R("-0.2")), ULPS),
    (f("LambertW", n("-0.36")), mp.lambertw(R("-0.36")), ULPS),
    (f("LambertW", n("-0.3678794411714")), mp.lambertw(R("-0.3678794411714")),
     ("1e-9", "W + 1 = 5e-7: the residual w e^w - x cancels, error about eps / (W + 1)")),
    (f("LambertW", n("-0.36787944117144")), mp.lambertw(R("-0.36787944117144")),
     ("1e-8", "W + 1 = 1e-7, series at -1/e: t = 1 + e x cancels to a few digits")),
    ('{"f": "LambertW", "a": [%s, %s]}' % (n("-0.2"), n(-1)), mp.lambertw(R("-0.2"), -1), ULPS),
    ('{"f": "LambertW", "a": [%s, %s]}' % (n("-0.01"), n(-1)), mp.lambertw(R("-0.01"), -1), ULPS),
    ('{"f": "LambertW", "a": [%s, %s]}' % (n("-1e-5"), n(-1)), mp.lambertw(R("-1e-5"), -1), ULPS),
    ('{"f": "LambertW", "a": [%s, %s]}' % (n("-1e-300"), n(-1)), mp.lambertw(R("-1e-300"), -1), ULPS),
    ('{"f": "LambertW", "a": [%s, %s]}' % (n("-0.367"), n(-1)), mp.lambertw(R("-0.367"), -1),
     ("5e-15", "W + 1 = -0.07: the residual w e^w - x cancels, error about eps / |W + 1|")),
]


def text(x):
    x = float(x)
    if x != x:
        return "nan"
    if x in (float("inf"), float("-inf")):
        return "inf" if x > 0 else "-inf"
    return "%.17g" % x


print("expression\tre\tim\ttolerance\treason")
for expr, value, (tol, reason) in rows:
    v = mp.mpc(value)
    print("\t".join([expr, text(v.real), text(v.imag), tol, reason]))
