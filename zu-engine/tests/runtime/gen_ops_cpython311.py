#!/usr/bin/env python3
# Writes the operator tables read by ops_test.cpp, from CPython 3.11 (python3 here):
#   ops_cpython311.tsv         every operator on every pair of a pool of edge values
#   ops_random_cpython311.tsv  random operand pairs across kinds (fixed seed)
# Columns: operator, left operand, right operand ("-" for unary minus), expected outcome. The
# operands are in the value notation (notation.py). The outcome is the repr of the result, or the
# runtime's error as "Kind" or "Kind: message".
#
# CPython's exception types map to the runtime's kinds; the runtime words its Type errors itself
# ("unsupported operand for +", "'<' not supported", ...), see type_message below.
#
# Rows where the runtime departs from CPython by design are left out here and pinned in
# ops_test.cpp (OperatorDepartures). The departures, by the name counted at the end of a run:
#   tuple-repeat        a Tuple times an Int is a Type error (only Strs and Lists repeat)
#   bool-count          a Bool is no repetition count ([1] * True is a Type error)
#   bigint-count        a BigInt count is a Type error, not CPython's Overflow
#   list-difference     List - List, List - Set and Set - List give a Set difference
#   int-division        Int / Int divides the two nearest doubles (differs beyond 2**53)
#   str-format          Str % x never formats: a Type error
#   int-float-order     < and <= compare an Int with a Float through the nearest double
#   nan-order           a NaN that reaches the general ordering (against a BigInt or a Fraction,
#                       or as the first unequal item of two Lists or Tuples) is Unsupported "nan"
#   iadd-iterable       List += (anything but a List or a Tuple) goes to +, a Type error
#   power-limit         exact powers beyond 4,194,304 bits (for fractions: a numerator or
#                       denominator that long), Int exponents of 2**32 or more, integer
#                       exponents beyond 64 bits, exact exponents beyond 100000: refused
#                       (CPython computes them or runs out of memory)
#   fraction-bigint-exp a Fraction to a BigInt power takes the float rule
#   complex-overflow    a complex power fails with Overflow only for finite operands, and also
#                       for a NaN part
#   complex-nonfinite   an infinite operand of a complex power gives NaN parts, where CPython
#                       reports the domain error that cos(inf) left behind as a ZeroDivision
#   exact-zero-quotient 0 divided by a negative BigInt is 0.0 (the exact quotient has no sign)
#   neg-inf-root        (-inf) ** y for a finite fractional y takes the complex rule
#   complex-huge-int    an integer beyond the double range meets a Complex as a Type error
#   fraction-infinity   a Fraction beyond the double range converts to an infinity, not Overflow
import math
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

# Set literals are written in CPython's iteration order, which for texts depends on the hash
# seed: fix it so that a second run writes the same tables.
if os.environ.get("PYTHONHASHSEED") != "0":
    os.execve(sys.executable, [sys.executable] + sys.argv, {**os.environ, "PYTHONHASHSEED": "0"})

HERE = os.path.dirname(os.path.abspath(__file__))
I64_MIN, I64_MAX = -2**63, 2**63 - 1
MAX_BITS = 4194304
MAX_EXACT_POWER = 100000
MAX_TEXT = 300  # longer results are left out to keep the tables small

OPS = {
    "add": ("+", lambda a, b: a + b),
    "sub": ("-", lambda a, b: a - b),
    "mul": ("*", lambda a, b: a * b),
    "truediv": ("/", lambda a, b: a / b),
    "floordiv": ("//", lambda a, b: a // b),
    "mod": ("%", lambda a, b: a % b),
    "pow": ("**", lambda a, b: a ** b),
    "lt": ("<", lambda a, b: a < b),
    "le": ("<=", lambda a, b: a <= b),
    "iadd": ("+", None),
    "neg": ("unary -", None),
}


def is_int(x):
    return isinstance(x, int) and not isinstance(x, bool)


def small(x):
    # Bool or a 64-bit Int.
    return isinstance(x, bool) or (is_int(x) and I64_MIN <= x <= I64_MAX)


def big(x):
    return is_int(x) and not small(x)


def exact(x):
    return big(x) or isinstance(x, Fraction)


def integer(x):
    return isinstance(x, int)


def is_nan(x):
    return isinstance(x, float) and math.isnan(x)


def no_double(x):
    # An exact number with no finite double.
    try:
        return math.isinf(float(x))
    except OverflowError:
        return True


def numeric(x):
    return isinstance(x, (int, float, Fraction))


# ---- What the runtime says where CPython raises ---------------------------------------------

def first_unequal(a, b):
    # The first item pair of two Lists or Tuples that the general ordering compares.
    for x, y in zip(a, b):
        if not x == y:
            return x, y
    return None


def order_type_message(a, b):
    if (isinstance(a, list) and isinstance(b, list)) or (
            isinstance(a, tuple) and isinstance(b, tuple)):
        pair = first_unequal(a, b)
        assert pair is not None
        return order_type_message(*pair)
    if exact(a) or exact(b):
        return "unsupported operand for <"
    return "'<' not supported"


def type_message(op, a, b):
    text = OPS[op][0]
    if op in ("lt", "le"):
        if isinstance(a, set) or isinstance(b, set):
            return f"unsupported operand for {text}"
        return order_type_message(a, b)
    if op == "pow" and isinstance(a, Fraction) and not numeric(b) and not isinstance(b, complex):
        return "a number is required"  # the float rule converts the exponent
    return f"unsupported operand for {text}"


def outcome(op, a, b):
    try:
        if op == "neg":
            r = -a
        elif op == "iadd":
            r = a
            r += b
        else:
            r = OPS[op][1](a, b)
    except ZeroDivisionError:
        return "ZeroDivision"
    except OverflowError:
        return "Overflow"
    except TypeError:
        return "Type: " + type_message(op, a, b)
    try:
        text = shown(r, a)
    except ValueError:
        return None  # an integer beyond CPython's 4300-digit text limit
    return text if len(text) <= MAX_TEXT else None


def shown(r, a):
    if isinstance(r, set):
        # The runtime's sets keep insertion order: a difference keeps a's order.
        kept = [x for x in a if x in r] if isinstance(a, set) else list(r)
        return "{" + ", ".join(repr(x) for x in kept) + "}" if kept else "set()"
    return repr(r)


# ---- Departures --------------------------------------------------------------------------------

def order_pair_departs(a, b):
    # The pair that < or <= finally compares, as the runtime walks it.
    if (isinstance(a, list) and isinstance(b, list)) or (
            isinstance(a, tuple) and isinstance(b, tuple)):
        for x, y in zip(a, b):
            if departs_equal(x, y):
                return "int-float-order"
            if not x == y:
                return order_item_departs(x, y)
        return None
    if (exact(a) and is_nan(b)) or (is_nan(a) and exact(b)):
        return "nan-order"
    for x, y in ((a, b), (b, a)):
        if small(x) and isinstance(y, float) and not math.isnan(y) and float(x) != x:
            return "int-float-order"
    return None


def order_item_departs(x, y):
    # Items go to the general ordering, where a NaN has no order.
    if is_nan(x) and (numeric(y) or isinstance(y, float)) or is_nan(y) and numeric(x):
        return "nan-order"
    return order_pair_departs(x, y)


def departs_equal(x, y):
    # The runtime's == compares a 64-bit Int with a Float through the nearest double.
    for p, q in ((x, y), (y, x)):
        if small(p) and isinstance(q, float) and (float(p) == q) != (p == q):
            return True
    return False


def power_departs(a, b):
    if isinstance(a, complex) or isinstance(b, complex):
        return None
    if isinstance(a, float) and a == -math.inf and isinstance(b, (float, Fraction)) and \
            not no_double(b) and math.isfinite(b) and b != math.trunc(b):
        return "neg-inf-root"
    if isinstance(a, Fraction) or isinstance(b, Fraction):
        e = b.numerator if isinstance(b, Fraction) and b.denominator == 1 else b
        if isinstance(b, Fraction) and b.denominator == 1 and not small(b.numerator):
            return "power-limit"
        if isinstance(a, Fraction) and big(b):
            return "fraction-bigint-exp"
        if small(e) and (isinstance(a, Fraction) or (integer(a) and e < 0)):
            q = Fraction(a)
            longest = max(abs(q.numerator).bit_length(), q.denominator.bit_length())
            if abs(e) > MAX_EXACT_POWER or abs(e) * max(longest - 1, 0) > MAX_BITS:
                return "power-limit"
        if small(e) and integer(a) and e >= 0:
            return power_departs(a, int(e))
        return None
    if integer(a) and integer(b) and b >= 0 and a not in (-1, 0, 1):
        if small(a) and small(b) and b >= 2**32:
            return "power-limit"
        if not small(b) or b * (abs(int(a)).bit_length() - 1) > MAX_BITS:
            return "power-limit"
    return None


def complex_result_departs(op, a, b, out):
    if not (isinstance(a, complex) or isinstance(b, complex)):
        return None
    if not all(numeric(x) or isinstance(x, complex) for x in (a, b)):
        return None
    if any(big(x) and no_double(x) for x in (a, b)):
        return "complex-huge-int"
    if op != "pow":
        return None

    def finite(x):
        z = complex(x)
        return math.isfinite(z.real) and math.isfinite(z.imag)

    all_finite = finite(a) and finite(b)
    if out == "ZeroDivision" and not all_finite and complex(a) != 0:
        return "complex-nonfinite"
    if out == "Overflow" and not all_finite:
        return "complex-overflow"
    if out != "Overflow" and all_finite and ("nan" in out or "inf" in out):
        return "complex-overflow"
    return None


def departure(op, a, b, out):
    if op == "mul":
        for s, n in ((a, b), (b, a)):
            if isinstance(s, (str, list, tuple)) and isinstance(n, int):
                if isinstance(s, tuple):
                    return "tuple-repeat"
                if isinstance(n, bool):
                    return "bool-count"
                if big(n):
                    return "bigint-count"
    if op == "sub" and isinstance(a, (list, set)) and isinstance(b, (list, set)) and not (
            isinstance(a, set) and isinstance(b, set)):
        return "list-difference"
    if op == "truediv" and small(a) and small(b) and b != 0 and float(a) / float(b) != a / b:
        return "int-division"
    if op == "truediv" and integer(a) and integer(b) and (big(a) or big(b)) and a == 0 and b < 0:
        return "exact-zero-quotient"
    if op == "mod" and isinstance(a, str) and not out.startswith("Type"):
        return "str-format"
    if op in ("lt", "le") and not (isinstance(a, set) or isinstance(b, set)):
        d = order_pair_departs(a, b)
        if d:
            return d
    if op == "iadd" and isinstance(a, list) and not isinstance(b, (list, tuple)):
        if not out.startswith("Type"):
            return "iadd-iterable"
    if op == "pow" and power_departs(a, b):
        return power_departs(a, b)
    for f, x in ((a, b), (b, a)):
        if isinstance(f, Fraction) and no_double(f) and isinstance(x, (float, complex)):
            return "fraction-infinity"
    return complex_result_departs(op, a, b, out)


def computable(op, a, b):
    # Rows that CPython itself cannot finish quickly are the power-limit departure.
    if op == "pow" and power_departs(a, b) in ("power-limit", "fraction-bigint-exp"):
        return False
    if op == "mul":
        for s, n in ((a, b), (b, a)):
            if isinstance(s, (str, list, tuple)) and is_int(n) and abs(n) > 64:
                return False  # huge repetitions; the small ones carry the rule
    return True


# ---- Writing -----------------------------------------------------------------------------------

def write_table(name, triples, departed):
    path = os.path.join(HERE, name)
    rows = 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"# generated by gen_ops_cpython311.py from CPython {sys.version.split()[0]}\n")
        for op, fa, fb in triples:
            a, b = fa(), fb()
            if not computable(op, a, b):
                d = power_departs(a, b) if op == "pow" else "large-repeat"
                departed[d] = departed.get(d, 0) + 1
                continue
            out = outcome(op, a, b)
            if out is None:
                departed["long-result"] = departed.get("long-result", 0) + 1
                continue
            a, b = fa(), fb()  # fresh operands: iadd may have changed a
            d = departure(op, a, b, out)
            if d:
                departed[d] = departed.get(d, 0) + 1
                continue
            right = "-" if op == "neg" else dumps(b)
            f.write(f"{op}\t{dumps(a)}\t{right}\t{out}\n")
            rows += 1
    print(name, rows, "rows")


def const(v):
    # A builder of a fresh copy of v (containers are rebuilt for every row).
    text = repr(v)
    if isinstance(v, (list, tuple, set, dict)):
        return lambda: eval(text, {"Fraction": Fraction, "nan": math.nan, "inf": math.inf})
    return lambda: v


NAN, INF = math.nan, math.inf
POOL = [const(v) for v in [
    0, 1, -7, 3, True, False, I64_MAX, I64_MIN, 2**64, -(2**70),
    1.5, -0.0, NAN, INF, -INF, 1e308,
    complex(1, 2), complex(0, 0), Fraction(7, 2), Fraction(-1, 3), Fraction(0, 1),
    "ab", "", None,
]] + [lambda: [1, 2], lambda: [], lambda: (1, 2), lambda: {1, 2}, lambda: {1: "a"}]


def curated():
    for op in OPS:
        if op == "neg":
            for fa in POOL:
                yield op, fa, lambda: None
            continue
        for fa in POOL:
            for fb in POOL:
                yield op, fa, fb


# Random operands: a kind, then a value of it. Ints cluster at the 64-bit edges and near 2**53,
# floats mix short decimals, binary fractions, extremes and random doubles.
def rand_int(r):
    k = r.randrange(6)
    if k == 0:
        return r.randint(-10, 10)
    if k == 1:
        return r.randint(-10**6, 10**6)
    if k == 2:
        return r.choice([I64_MAX, I64_MIN, I64_MAX - 1, I64_MIN + 1, 2**62, -2**62, 3**39,
                         2**32, -2**31]) + r.randint(-2, 2) * (r.random() < 0.5)
    if k == 3:
        return r.choice([-1, 1]) * (2**53 + r.randint(-3, 3))
    if k == 4:
        return r.randint(-2**63, 2**63 - 1)
    return r.randint(-1000, 1000) * 3**r.randint(0, 20)


def rand_bigint(r):
    k = r.randrange(3)
    if k == 0:
        return r.choice([1, -1]) * (2**64 + r.randint(-3, 3))
    if k == 1:
        return r.choice([1, -1]) * r.randint(2**63, 2**130)
    return r.choice([1, -1]) * 10**r.randint(19, 40)


def rand_float(r):
    k = r.randrange(7)
    if k == 0:
        return r.choice([0.0, -0.0, NAN, INF, -INF, 1.0, -1.0, 0.5, 2.0])
    if k == 1:
        return round(r.uniform(-100, 100), r.randint(0, 3))
    if k == 2:
        return r.randint(-64, 64) / 2**r.randint(0, 6)
    if k == 3:
        return r.choice([1e308, -1e308, 5e-324, 2.2250738585072014e-308, 1e16, 9007199254740992.0,
                         1e-300, 1e300, 0.1, 1 / 3])
    if k == 4:
        return r.uniform(-1e6, 1e6)
    if k == 5:
        return float(r.randint(-10, 10))
    return math.ldexp(r.random(), r.randint(-1070, 1020)) * r.choice([1, -1])


def rand_fraction(r):
    k = r.randrange(3)
    if k == 0:
        return Fraction(r.randint(-20, 20), r.randint(1, 12))
    if k == 1:
        return Fraction(r.randint(-10**20, 10**20), r.randint(1, 10**12))
    return Fraction(r.randint(-5, 5), 1)


def rand_complex(r):
    parts = [0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 1.5, -2.5, 1e200, INF, NAN, 3.0]
    return complex(r.choice(parts), r.choice(parts))


def rand_scalar(r):
    k = r.randrange(8)
    return [lambda: rand_int(r), lambda: rand_float(r), lambda: rand_fraction(r),
            lambda: r.choice([True, False]), lambda: r.choice(["", "a", "ab", "é", "b"]),
            lambda: rand_bigint(r), lambda: None, lambda: r.randint(-3, 3)][k]()


def rand_item(r):
    # Container items: small exact numbers, short strs, simple floats, nested lists, None.
    k = r.randrange(5)
    if k == 0:
        return r.randint(-3, 3)
    if k == 1:
        return r.choice(["a", "b", ""])
    if k == 2:
        return r.choice([0.5, 1.0, 2.0, NAN, -0.0])
    if k == 3:
        return [r.randint(-2, 2) for _ in range(r.randint(0, 2))]
    return r.choice([None, True, Fraction(1, 2)])


def rand_set_items(r):
    items = []
    for _ in range(r.randint(0, 4)):
        x = r.choice([r.randint(-3, 3), r.choice(["a", "b"]), 0.5, 2.0])
        if not any(x == y for y in items):
            items.append(x)
    return items


def rand_value(r):
    k = r.randrange(20)
    if k < 5:
        return rand_int(r)
    if k < 9:
        return rand_float(r)
    if k < 11:
        return rand_fraction(r)
    if k < 13:
        return rand_complex(r)
    if k < 14:
        return rand_bigint(r)
    if k < 15:
        return r.choice([True, False])
    if k < 16:
        return [rand_item(r) for _ in range(r.randint(0, 3))]
    if k < 17:
        return tuple(rand_item(r) for _ in range(r.randint(0, 3)))
    if k < 18:
        return set(rand_set_items(r))
    return rand_scalar(r)


RANDOM_OPS = ["add", "sub", "mul", "truediv", "floordiv", "mod", "pow", "lt", "le", "iadd", "neg"]


def randomized(count, seed=20240611):
    r = random.Random(seed)
    for _ in range(count):
        op = r.choice(RANDOM_OPS)
        a, b = rand_value(r), rand_value(r)
        if op == "pow" and r.random() < 0.6:
            b = r.choice([r.randint(-5, 70), r.randint(-3, 3) / 2, Fraction(r.randint(-6, 6), 1),
                          Fraction(r.randint(-6, 6), r.randint(1, 4))])
        yield op, const(a), const(b)


if __name__ == "__main__":
    departed = {}
    write_table("ops_cpython311.tsv", curated(), departed)
    write_table("ops_random_cpython311.tsv", randomized(6500), departed)
    for name, n in sorted(departed.items()):
        print(f"  left out ({name}): {n}")
