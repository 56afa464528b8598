#!/usr/bin/env python3
# Writes the math-module tables from CPython 3.11 (python3 here), with mpmath for exact values:
#
#   math_cpython311.tsv             calls where the runtime answers as CPython does
#   math_cpython311_departures.tsv  calls where the runtime deliberately answers otherwise,
#                                   with CPython's answer and the reason beside ours
#
# Columns of the first table: the function ("fsum" for math.fsum, else the name given to
# call_math), its argument in the value notation (notation.py), "value" or "error", the answer as
# a JSON string (the repr of the result, or "Kind: message"; "Overflow" alone, that kind has no
# message), the tolerance in ulps and its reason. Tolerance 0 means the repr must match, so a
# float matches bit for bit. A float result from one of our kernels may differ from CPython's
# platform library where either is not correctly rounded; its tolerance is derived per row:
#
#   - one kernel: floor(our kernel's ulp bound + CPython's measured error against mpmath), the
#     largest whole number of ulps two results can lie apart when each is within its error of
#     the exact value (so rows where CPython lies well inside half an ulp stay exact);
#   - gamma, lgamma and the logarithms of integers beyond the double range, which combine several
#     kernel results: the algorithm is run here with CPython's own kernels (and checked to give
#     CPython's result bit for bit), then with every kernel result moved by up to its spread of
#     ulps; the tolerance is the largest change of the result.
#
# A departure states the runtime's own answer; the script checks that CPython really answers
# otherwise, so a departure that no longer departs stops the script.
import itertools
import math
import os
import random
import struct
import sys
from fractions import Fraction

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case_tables import quoted, write_case_table  # noqa: E402
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"
mpmath.mp.prec = 400

nan = float("nan")
inf = float("inf")

# Our kernels' ulp bounds against the exact value (the float-kernel accuracy tests).
KERNEL_BOUND = {
    "exp": 0.52, "expm1": 0.85, "log": 0.53, "log2": 0.56, "log10": 1.7, "log1p": 0.9,
    "sin": 1.0, "cos": 1.0, "tan": 1.0, "asin": 1.0, "acos": 1.0, "atan": 1.0,
    "sinh": 1.8, "cosh": 1.8, "tanh": 2.2, "asinh": 1.0, "acosh": 1.0, "atanh": 1.0,
    "erf": 1.0, "erfc": 1.8,
}
EXACT = {
    "exp": mpmath.exp, "expm1": mpmath.expm1, "log": mpmath.log,
    "log2": lambda x: mpmath.log(x) / mpmath.log(2), "log10": mpmath.log10,
    "log1p": mpmath.log1p, "sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan,
    "asin": mpmath.asin, "acos": mpmath.acos, "atan": mpmath.atan, "sinh": mpmath.sinh,
    "cosh": mpmath.cosh, "tanh": mpmath.tanh, "asinh": mpmath.asinh, "acosh": mpmath.acosh,
    "atanh": mpmath.atanh, "erf": mpmath.erf,
    # Beyond 30, erfc lies far below the smallest double (mpmath's series check overflows there).
    "erfc": lambda x: mpmath.erfc(x) if x < 30 else mpmath.mpf(0),
}
# How many ulps a kernel result of ours may lie from the platform's: the two bounds together.
SPREAD = {"exp": 1, "pow": 1, "log": 1, "log2": 1, "log10": 3, "sin": 1, "cos": 1}


def ordered(x):
    i = struct.unpack("<q", struct.pack("<d", x))[0]
    return i if i >= 0 else -(i & 0x7FFFFFFFFFFFFFFF)


def ulp_distance(a, b):
    return abs(ordered(a) - ordered(b))


def nudge(x, k):
    for _ in range(abs(k)):
        x = math.nextafter(x, inf if k > 0 else -inf)
    return x


def error_in_ulps(result, exact):
    if exact == 0:
        return 0.0 if result == 0 else inf
    _, e = mpmath.frexp(exact)  # 0.5 <= |m| < 1
    ulp = mpmath.ldexp(1, max(int(e) - 1, -1022) - 52)
    return float(abs(mpmath.mpf(result) - exact) / ulp)


# ---- The algorithms of gamma, lgamma and the huge-integer logarithms, on replaceable kernels ----

class Kernels:
    """The platform's kernels, each result moved by the next offset of a fixed list."""

    def __init__(self, offsets=()):
        self.offsets = list(offsets)
        self.names = []  # the kernels called, in order

    def _k(self, name, value):
        k = self.offsets[len(self.names)] if len(self.names) < len(self.offsets) else 0
        self.names.append(name)
        return nudge(value, k)

    def exp(self, x):
        return self._k("exp", math.exp(x))

    def pow(self, x, y):
        return self._k("pow", math.pow(x, y))

    def log(self, x):
        return self._k("log", math.log(x))

    def log2(self, x):
        return self._k("log2", math.log2(x))

    def log10(self, x):
        return self._k("log10", math.log10(x))

    def sin(self, x):
        return self._k("sin", math.sin(x))

    def cos(self, x):
        return self._k("cos", math.cos(x))


LANCZOS_NUM = [23531376880.41076, 42919803642.6491, 35711959237.35567, 17921034426.03721,
               6039542586.352028, 1439720407.3117216, 248874557.86205417, 31426415.585400194,
               2876370.6289353725, 186056.26539522348, 8071.672002365816, 210.82427775157936,
               2.5066282746310002]
LANCZOS_DEN = [0.0, 39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
               2637558.0, 357423.0, 32670.0, 1925.0, 66.0, 1.0]
G = 6.024680040776729583740234375
GMH = 5.52468004077673
assert G - 0.5 == GMH
PI = 3.141592653589793
FACT = [float(math.factorial(n - 1)) for n in range(1, 24)]


class Fault(Exception):
    pass


def lanczos_sum(x):
    num = den = 0.0
    if x < 5.0:
        for i in range(12, -1, -1):
            num = num * x + LANCZOS_NUM[i]
            den = den * x + LANCZOS_DEN[i]
    else:
        for i in range(13):
            num = num / x + LANCZOS_NUM[i]
            den = den / x + LANCZOS_DEN[i]
    return num / den


def sinpi(x, K):
    y = math.fmod(abs(x), 2.0)
    t = 2.0 * y
    n = int(t)
    if t - n >= 0.5:
        n += 1  # halves away from zero
    if n == 0:
        r = K.sin(PI * y)
    elif n == 1:
        r = K.cos(PI * (y - 0.5))
    elif n == 2:
        r = K.sin(PI * (1.0 - y))
    elif n == 3:
        r = -K.cos(PI * (y - 1.5))
    else:
        r = K.sin(PI * (y - 2.0))
    return math.copysign(1.0, x) * r


def port_gamma(x, K):
    if math.isinf(x) or math.isnan(x):
        if math.isnan(x) or x > 0:
            return x
        raise Fault("domain")
    if x == 0.0:
        raise Fault("domain")
    if x == math.trunc(x):
        if x < 0:
            raise Fault("domain")
        if x <= 23:
            return FACT[int(x) - 1]
    a = abs(x)
    if a < 1e-20:
        r = 1.0 / x
        if math.isinf(r):
            raise Fault("range")
        return r
    if a > 200.0:
        if x > 0:
            raise Fault("range")
        return 0.0 / sinpi(x, K)
    y = a + GMH
    z = ((y - a) - GMH) if a > GMH else ((y - GMH) - a)
    z = z * G / y
    if x < 0:
        r = -PI / sinpi(a, K) / a * K.exp(y) / lanczos_sum(a)
        r = r - z * r
        if a < 140:
            r = r / K.pow(y, a - 0.5)
        else:
            s = K.pow(y, a / 2 - 0.25)
            r = r / s / s
    else:
        r = lanczos_sum(a) / K.exp(y)
        r = r + z * r
        if a < 140:
            r = r * K.pow(y, a - 0.5)
        else:
            s = K.pow(y, a / 2 - 0.25)
            r = r * s * s
    if math.isinf(r):
        raise Fault("range")
    return r


def port_lgamma(x, K):
    if math.isnan(x):
        return x
    if math.isinf(x):
        return inf
    if x == math.trunc(x) and x <= 2:
        if x <= 0:
            raise Fault("domain")
        return 0.0
    a = abs(x)
    if a < 1e-20:
        return -K.log(a)
    r = K.log(lanczos_sum(a)) - G
    r = r + (a - 0.5) * (K.log(a + G - 0.5) - 1)
    if x < 0:
        r = 1.1447298858494002 - K.log(abs(sinpi(a, K))) - K.log(a) - r
    if math.isinf(r):
        raise Fault("range")
    return r


def port_huge_log(fn, n):
    # Only for integers whose nearest double is infinite.
    def run(K):
        if n < 0:
            raise Fault("domain")
        e = n.bit_length()
        m = float(Fraction(n, 2 ** e))
        if m == 1.0:
            m, e = 0.5, e + 1
        if fn == "log":
            return K.log(m) + e * K.log(2.0)
        if fn == "log2":
            return K.log2(m) + e * 1.0
        return K.log10(m) + e * 0.3010299956639812
    return run


def perturbation_tolerance(run, expected):
    """The largest change of the result when each kernel result moves within its spread, and
    the kernels the algorithm called."""
    probe = Kernels()
    try:
        plain = run(probe)
    except Fault:
        return 0, []
    assert ulp_distance(plain, expected) == 0 or (math.isnan(plain) and math.isnan(expected)), \
        f"the algorithm gives {plain!r}, CPython {expected!r}"
    worst = 0
    ranges = [range(-SPREAD[k], SPREAD[k] + 1) for k in probe.names]
    for offsets in itertools.product(*ranges):
        try:
            worst = max(worst, ulp_distance(run(Kernels(offsets)), expected))
        except Fault:
            raise AssertionError("kernel results a few ulps apart change the outcome")
    return worst, sorted(set(probe.names))


# ---- Rows -----------------------------------------------------------------------------------------

KINDS = {ValueError: "Value", TypeError: "Type", OverflowError: "Overflow",
         ZeroDivisionError: "ZeroDivision", AttributeError: "Attribute"}


def fresh(v):
    return float(repr(v)) if isinstance(v, float) else v


def call(fn, arg):
    if fn == "fsum":
        return math.fsum(arg)
    return getattr(math, fn)(fresh(arg))


def outcome(fn, arg):
    try:
        return "value", call(fn, arg)
    except tuple(KINDS) as e:
        kind = KINDS[type(e)]
        return "error", kind if kind == "Overflow" else f"{kind}: {e}"


def answer_text(kind, result):
    return repr(result) if kind == "value" else result


def huge_integer(arg):
    if isinstance(arg, bool) or not isinstance(arg, int):
        return False
    try:
        float(arg)
        return False
    except OverflowError:
        return True


def algorithm(fn, arg):
    """The algorithm on replaceable kernels, for the results that combine several kernels."""
    if fn in ("gamma", "lgamma"):
        x = float(arg)
        return (lambda K: port_gamma(x, K)) if fn == "gamma" else (lambda K: port_lgamma(x, K))
    if fn in ("log", "log2", "log10") and huge_integer(arg):
        return port_huge_log(fn, arg)
    return None


def check_error(fn, arg, text):
    """The algorithm must fail where CPython fails, with the same kind."""
    run = algorithm(fn, arg)
    if run is None or text.startswith("Type"):
        return
    try:
        run(Kernels())
    except Fault as f:
        assert (str(f) == "domain") == text.startswith("Value"), (fn, arg, text)
        return
    raise AssertionError(f"the algorithm gives a value for {fn}({arg!r}), CPython {text}")


def tolerance(fn, arg, result):
    """(ulps, reason) for a float result of CPython's."""
    if not isinstance(result, float) or not math.isfinite(result):
        return 0, ""
    run = algorithm(fn, arg)
    if run is not None:
        ulps, names = perturbation_tolerance(run, result)
        moved = ", ".join(f"{k} {SPREAD[k]}" for k in names)
        reason = (f"our kernels may lie a few ulps from the platform's ({moved}); together they "
                  f"move the result {ulps} ulp")
        if fn == "lgamma" and abs(result) < 0.5:
            reason += ": near its zeros lgamma is a small difference of larger terms"
    elif fn in KERNEL_BOUND:
        err = error_in_ulps(result, EXACT[fn](mpmath.mpf(float(arg))))
        ulps = math.floor(KERNEL_BOUND[fn] + err)
        reason = (f"our {fn} kernel is within {KERNEL_BOUND[fn]} ulp of the exact value and "
                  f"CPython's result {err:.2f} ulp from it")
    else:
        return 0, ""
    return (ulps, reason) if ulps else (0, "")


same_rows = []
departure_rows = []


def case(fn, arg, ours=None, why=None):
    kind, result = outcome(fn, arg)
    got = (kind, answer_text(kind, result))
    if ours is None:
        if kind == "error":
            check_error(fn, arg, result)
        ulps, reason = tolerance(fn, arg, result) if kind == "value" else (0, "")
        same_rows.append((fn, dumps(arg), *got, ulps, reason))
        return
    assert why, "a departure needs its reason"
    mine = ("error", ours[1:]) if ours.startswith("!") else ("value", ours)
    assert mine != got, f"not a departure: {fn} {arg!r} gives {got}"
    departure_rows.append((fn, dumps(arg), *mine, got[1], why))


def cases(fn, args):
    for a in args:
        case(fn, a)


TEXT = "the runtime's own message, without the type names"
NAN_DOMAIN = "asin and acos report a NaN argument as outside their domain"
UNKNOWN = "only the 32 one-argument functions are offered; another name is refused as unsupported"
FRACTION_INF = "a Fraction beyond the float range converts to an infinity, as every Fraction does"

BIG = 10 ** 400
COMMON = [0.0, -0.0, 0.5, 1.0, -1.0, 2.0, -2.25, 3.7, 10.0, 100.0, 1e-10, 1e-300, 5e-324, 1e10,
          1e300, inf, -inf, nan, 0, 1, 7, -3, True, False, 2 ** 64, 10 ** 20, Fraction(1, 3),
          Fraction(-7, 2)]
HUGE_INTS = [BIG, 2 ** 1024, 2 ** 1024 - 1, 2 ** 1023, 3 ** 1000, 2 ** 2000, 2 ** 2000 + 1,
             10 ** 1000, 7 ** 5000, 2 ** 1024 + 2 ** 970, -BIG, -(2 ** 1024)]

# ---- ceil, floor, trunc ---------------------------------------------------------------------------
for fn in ("ceil", "floor", "trunc"):
    cases(fn, [2.5, -2.5, -0.5, 0.5, -0.0, 1e20, -1e20, 1e300, 9.223372036854776e18,
               -9.223372036854776e18, 9.223372036854775e18, 4503599627370495.5, 5e-324, -5e-324,
               nan, inf, -inf, 7, -2 ** 70, 2 ** 64, BIG, True, False, Fraction(-7, 2),
               Fraction(7, 2), Fraction(10 ** 30 + 1, 3), Fraction(-10 ** 30 - 1, 3),
               Fraction(BIG + 1, 3), Fraction(6, 1), Fraction(-1, 10 ** 30)])

# ---- sqrt, exp, expm1 -----------------------------------------------------------------------------
cases("sqrt", COMMON + [-1e-300, 4, 0.25, 1e308, 1.7976931348623157e308, 2, BIG, -BIG, 2 ** 1000])
cases("exp", COMMON + [709.0, 709.78, 709.7827128933840, 710.0, -745.1, -745.2, -746.0, 1e-20,
                       0.1, 700.5, -708.4, -20.5, BIG])
cases("expm1", COMMON + [1e-20, -1e-20, -40.0, 709.7, 709.79, 710.0, -0.3, 0.34657359027997264,
                         56 * 0.6931471805599453])

# ---- logarithms -----------------------------------------------------------------------------------
for fn in ("log", "log2", "log10"):
    cases(fn, COMMON + HUGE_INTS + [2.718281828459045, 1e308, 1e-5, 1000, 1024, 0.1, 10 ** 308,
                                    2 ** 1023 + 2 ** 971])
cases("log1p", COMMON + [-0.5, -0.999, -1.0000000000000002, 1e-20, -1e-20, 1e308, -2,
                         -0.2928932188134524, 0.41421356237309503])

# ---- trigonometric --------------------------------------------------------------------------------
for fn in ("sin", "cos", "tan"):
    cases(fn, COMMON + [math.pi, math.pi / 2, -math.pi / 4, 1e22, 1e15, -5.5, 3, 0.7853981633974483])
for fn in ("asin", "acos"):
    cases(fn, [0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.0000000000000002, -1.0000000000000002, 2, 1e-300,
               0.9999999999999999, inf, -inf, 0, True, Fraction(1, 3), 0.7071067811865476])
    case(fn, nan, ours="!Value: math domain error", why=NAN_DOMAIN)
cases("atan", COMMON + [1e16, -1e16, 0.4375, 2.4375])

# ---- hyperbolic -----------------------------------------------------------------------------------
for fn in ("sinh", "cosh"):
    cases(fn, COMMON + [22.0, -22.5, 709.78, 710.0, 710.4758600739439, 710.5, -710.5, 1000.0,
                        0.34657359027997264, 1e-20, BIG])
cases("tanh", COMMON + [1000.0, -1000.0, 20.0, 22.5, 0.55, -0.3, 1e-20])
cases("asinh", COMMON + [-1e300, 1e-20, 0.125, 1e8])
cases("acosh", COMMON + [0.999, 1.0000000000000002, 1.5, 1e8, 94906267.0])
cases("atanh", COMMON + [0.9999999999999999, -0.9999999999999999, 0.999, -0.5, 1e-20,
                         1.0000000000000002])

# ---- error functions ------------------------------------------------------------------------------
cases("erf", COMMON + [3.0, 6.0, -6.0, 0.84375, 1e-20, 2.5])
cases("erfc", COMMON + [3.0, 10.0, 26.0, 27.2, 28.0, -6.0, 0.84375, 1e-20, 2.5])

# ---- gamma and lgamma -----------------------------------------------------------------------------
GAMMA_ARGS = [5, 5.0, 23, 23.0, 24.0, 30.0, 0.5, -0.5, 1.5, -1.5, 2.5, 0.0, -0.0, -3, -3.0,
              -1e300, 1e300, 171.5, 171.6, 171.7, 172.0, 180.0, 200.5, 1e-30, -1e-30, 5e-324,
              -5e-324, 1e-21, 1e-19, -1e-19, -200.5, -201.5, -199.5, -150.3, 140.5, 139.5,
              140.0001, -140.5, -139.5, 10.1, 4.999, 5.0001, 100.5, -170.5, -180.3, -190.7,
              -0.999, -0.001, 0.001, 5.52468004077673, 5.5246800407767305, 6.02468004077673,
              1.0000001, 2.0000001, inf, -inf, nan, True, 10 ** 20, Fraction(1, 2), Fraction(-7, 2),
              3.3, 7.25, 12.75, 19.5, 55.5, 99.99, -2.5, -3.5, -4.25, -10.5, -20.3, -55.5]
cases("gamma", GAMMA_ARGS)
cases("lgamma", GAMMA_ARGS + [1, 2, 1.0, 2.0, -1, 3, 1e5, 1e15, 1e300, 1e305, 2.5e305, 1e306,
                              1.7976931348623157e308, -1.5e15 + 0.5, 0.999, 1.001, 1.9999, 2.0001,
                              4.9, 5.1, 1e-25, 100, 1000.5, -1000.5, -1e10 - 0.5])

# ---- fabs, radians, degrees, isnan, isinf, isfinite -----------------------------------------------
for fn in ("fabs", "radians", "degrees", "isnan", "isinf", "isfinite"):
    cases(fn, COMMON + [180, -90.5, 1e308, 1e307, math.pi, 2 ** 1000, BIG])

# ---- conversions, unknown names -------------------------------------------------------------------
for fn, arg in zip(("sqrt", "log", "floor", "isnan", "gamma", "fabs"),
                   ("x", None, complex(1, 2), [1], (2,), {1: 2})):
    case(fn, arg, ours="!Type: a number is required", why=TEXT)
for fn, arg, ours in [("sqrt", Fraction(BIG, 3), "inf"), ("log", Fraction(BIG, 3), "inf"),
                      ("exp", Fraction(BIG, 3), "inf"), ("exp", Fraction(-BIG, 3), "0.0"),
                      ("sqrt", Fraction(-BIG, 3), "!Value: math domain error")]:
    case(fn, arg, ours=ours, why=FRACTION_INF)
case("isinf", Fraction(BIG, 3), ours="True", why=FRACTION_INF)
for name, arg in [("foo", 1), ("foo", 2.5), ("SQRT", 4), ("sqrt ", 4), ("factorial", 5),
                  ("fsum2", 1), ("", 1)]:
    case(name, arg, ours=f"!Unsupported: math.{name}", why=UNKNOWN)
case("foo", "x", ours="!Type: a number is required", why=UNKNOWN)
case("foo", BIG, ours="!Overflow", why=UNKNOWN)

# ---- fsum -----------------------------------------------------------------------------------------
FSUM = [
    [0.1] * 10, [1e100, 1.0, -1e100], [1, 1e100, 1, -1e100], [], [-0.0], [0.0, -0.0], [-0.0, -0.0],
    [1e308, 1e308], [1e308, 1e308, -1e308], [-inf, 1e308, 1e308], [1e308, -1e308, 1e308, 1e308],
    [1.7976931348623157e308, -1.7976931348623157e308, 5.0], [inf, 1.0], [inf, inf], [inf, -inf],
    [-inf, -inf, 3], [nan, 1.0], [inf, nan], [nan, inf, -inf], [1.0, inf, 2.0, -inf],
    [2.0 ** 53, -0.5, -2.0 ** -54], [2.0 ** 53, 1.0, 2.0 ** -100], [2.0 ** 53 + 10.0, 1.0, 2.0 ** -100],
    [2.0 ** 53 - 4.0, 0.5, 2.0 ** -54], [2.0 ** 53, 1.0], [2.0 ** 53, 1.0, 1.0],
    [1.0, 2.0 ** -53, 2.0 ** -106], [1.0, -2.0 ** -54, -2.0 ** -107], [1e-300, 1e-300, -1e-300],
    [5e-324, 5e-324], [1, 2, 3], [True, 0.5, Fraction(1, 3)], (0.1, 0.2, 0.3), {1: "a", 2.5: "b"},
    {0.5, 0.25}, [10 ** 20, 1.0, -10 ** 20], [2 ** 1000, -(2 ** 1000), 1.0],
    [1.7976931348623157e308, 9.9792015476736e291], [1.7976931348623157e308, 9.9792015476735e291],
    [-1.7976931348623157e308, -9.9792015476736e291, 9.9792015476736e291],
    [1e16, 1.0, 1e-16], [3.0, 1e-16, 1e-16, 1e-16], [0.3, -0.1, -0.2],
]
rng = random.Random(1113)
for _ in range(12):
    FSUM.append([rng.uniform(-1, 1) * 10.0 ** rng.randint(-30, 30) for _ in range(rng.randint(3, 40))])
for _ in range(4):
    big = [rng.uniform(-1, 1) * 10.0 ** rng.randint(250, 307) for _ in range(10)]
    FSUM.append(big + [-x for x in big[:9]] + [rng.uniform(-1, 1)])
# Long lists (the runtime sums 64 items and more by exact bit counters): wide spreads that
# cancel to a few ulps, subnormals, and a halfway case padded with pairs that cancel.
for _ in range(3):
    wide = [rng.uniform(-1, 1) * 2.0 ** rng.randint(-1080, 968) for _ in range(rng.randint(64, 150))]
    FSUM.append(wide + [-x for x in wide[:-1]] + [rng.uniform(-1, 1) * 2.0 ** -100])
pairs = [rng.uniform(-1, 1) * 10.0 ** rng.randint(-5, 5) for _ in range(40)]
FSUM.append([1.0, 2.0 ** -53] + [y for x in pairs for y in (x, -x)])
FSUM.append([1.0, 2.0 ** -53, 5e-324] + [y for x in pairs for y in (x, -x)])
for xs in FSUM:
    case("fsum", xs)
for xs, ours in [(["a"], "!Type: a number is required"), ([1, "a"], "!Type: a number is required"),
                 ([None], "!Type: a number is required"), ("12", "!Type: a number is required"),
                 ([complex(1, 0)], "!Type: a number is required"),
                 (5, "!Type: object is not iterable"), (None, "!Type: object is not iterable"),
                 (1.5, "!Type: object is not iterable")]:
    case("fsum", xs, ours=ours, why=TEXT)
case("fsum", [Fraction(BIG, 3)], ours="inf", why=FRACTION_INF)
case("fsum", [BIG])

source = ("gen_math_cpython311.py with CPython " + sys.version.split()[0] + " and mpmath " +
          mpmath.__version__)
write_case_table("math_cpython311.tsv", source,
                 ["function", "argument", "outcome", "answer", "ulps", "reason"],
                 [(fn, arg, kind, quoted(text), ulps, reason)
                  for fn, arg, kind, text, ulps, reason in same_rows])
write_case_table("math_cpython311_departures.tsv", source,
                 ["function", "argument", "outcome", "our answer", "CPython's answer", "reason"],
                 [(fn, arg, kind, quoted(text), quoted(theirs), why)
                  for fn, arg, kind, text, theirs, why in departure_rows])
tolerant = sum(1 for r in same_rows if r[4])
print(len(same_rows), "rows,", tolerant, "with a tolerance;", len(departure_rows), "departures")
