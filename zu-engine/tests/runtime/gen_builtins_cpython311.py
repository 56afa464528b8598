#!/usr/bin/env python3
# Writes the builtin-function tables from CPython 3.11 (python3 here):
#
#   builtins_cpython311.tsv             calls where the runtime answers exactly as CPython does
#   builtins_cpython311_departures.tsv  calls where the runtime deliberately answers otherwise,
#                                       with CPython's answer and the reason beside ours
#
# Columns: the entry, its arguments as a JSON array of value notations (notation.py; a function
# argument is {"function": NAME}, one of FUNCTIONS below), "value" or "error", and the answer as
# a JSON string: the repr of the result, or "Kind: message" ("Overflow" alone, that kind has no
# message). The departures table adds CPython's answer and the reason.
#
# Entries: call(f, x), len, abs, int, float, sum(iterable[, start]), min(...), max(...),
# zip(a, b) and enumerate(iterable, start) as lists, map(f, iterable) as list(map(...)),
# sorted(iterable, key, reverse), in(container, item) for `item in container`.
#
# A departure states the runtime's own answer; the script checks that CPython really answers
# otherwise, so a departure that no longer departs stops the script.
import json
import math
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case_tables import quoted, write_case_table  # noqa: E402
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

nan = float("nan")
inf = float("inf")


def boom3(x):
    if x == 3:
        raise ValueError("boom")
    return x


# The functions a call can take; the C++ test builds the same ones from runtime operations.
FUNCTIONS = {
    "neg": lambda x: -x,
    "abs": abs,
    "len": len,
    "int": int,
    "float": float,
    "ident": lambda x: x,
    "zero": lambda x: 0,
    "boom3": boom3,
}


class F:
    def __init__(self, name):
        assert name in FUNCTIONS
        self.name = name


def fresh(v):
    # A new object for every float and complex, so that no identity shortcut of CPython's `in`
    # and comparisons applies (the runtime builds every value of a row afresh too).
    if isinstance(v, float):
        return float(repr(v))
    if isinstance(v, complex):
        return complex(fresh(v.real), fresh(v.imag))
    if isinstance(v, list):
        return [fresh(x) for x in v]
    if isinstance(v, tuple):
        return tuple(fresh(x) for x in v)
    if isinstance(v, dict):
        return {fresh(k): fresh(x) for k, x in v.items()}
    if isinstance(v, set):
        return {fresh(x) for x in v}
    return v


def call_entry(entry, args):
    a = [FUNCTIONS[x.name] if isinstance(x, F) else fresh(x) for x in args]
    if entry == "call":
        return a[0](*a[1:])
    if entry in ("len", "abs", "int", "float"):
        return {"len": len, "abs": abs, "int": int, "float": float}[entry](*a)
    if entry == "sum":
        return sum(*a)
    if entry == "min":
        return min(*a)
    if entry == "max":
        return max(*a)
    if entry == "zip":
        return list(zip(*a))
    if entry == "enumerate":
        return list(enumerate(*a))
    if entry == "map":
        return list(map(*a))
    if entry == "sorted":
        return sorted(a[0], key=a[1], reverse=a[2])
    if entry == "in":
        return a[1] in a[0]
    raise KeyError(entry)


KINDS = {ValueError: "Value", TypeError: "Type", OverflowError: "Overflow",
         ZeroDivisionError: "ZeroDivision"}


def outcome(entry, args):
    try:
        return "value", repr(call_entry(entry, args))
    except tuple(KINDS) as e:
        kind = KINDS[type(e)]
        return "error", kind if kind == "Overflow" else f"{kind}: {e}"


def args_text(args):
    return "[" + ", ".join(
        json.dumps({"function": x.name}) if isinstance(x, F) else dumps(x) for x in args) + "]"


same_rows = []
departure_rows = []


def case(entry, *args, ours=None, why=None):
    got = outcome(entry, args)
    if ours is None:
        same_rows.append((entry, args_text(args), *got))
        return
    assert why, "a departure needs its reason"
    mine = ("error", ours[1:]) if ours.startswith("!") else ("value", ours)
    assert mine != got, f"not a departure: {entry} {args} gives {got}"
    departure_rows.append((entry, args_text(args), *mine, got[1], why))


# The reasons, one line each.
TEXT = "the runtime's own message, without the type names"
SUM = "float items are summed with compensation (Neumaier), as CPython 3.12 does"
ASCII = "int() and float() read ASCII digits only"
REPR = "the message carries the whole repr of the text (CPython cuts it at 200 characters)"
SUM_STR = "sum() adds strings like any other values"
NAN_SORT = "sorting fails on a NaN key instead of leaving an arbitrary order"
LITERAL_FIRST = "a text that is no integer literal is refused as such before its digits are counted"
FRACTION_INF = "a Fraction beyond the float range converts to an infinity, as every Fraction does"


def neumaier(xs, start=0):
    # The runtime's float pass, for the expected values of the SUM departures.
    s, c = float(start), 0.0
    for x in xs:
        x = float(x)
        t = s + x
        c += (s - t) + x if abs(s) >= abs(x) else (x - t) + s
        s = t
    return repr(s + c if c != 0 and math.isfinite(c) else s)


# ---- call, len -----------------------------------------------------------------------------------
case("call", F("neg"), 5)
case("call", F("boom3"), 3)
case("call", F("len"), "abc")
case("call", 5, 1, ours="!Type: object is not callable", why=TEXT)
case("call", "neg", 1, ours="!Type: object is not callable", why=TEXT)

for v in ["h\u00e9llo", "\U0001F600", "", [], [1, [2, 3]], (1, 2), (), {1: 2, 3: 4}, {1, 2, 3},
          "e\u0301"]:
    case("len", v)
for v in [5, None, 1.5, True, 2**70, Fraction(1, 2), complex(1, 2)]:
    case("len", v, ours="!Type: object has no len()", why=TEXT)

# ---- abs -----------------------------------------------------------------------------------------
for v in [-5, 5, 0, True, False, -2**63, 2**63 - 1, -2**63 + 1, -2**64, 2**64, -2**63 - 1,
          -0.0, -1.5, -inf, inf, nan, 5e-324, -1.7976931348623157e308,
          complex(3, 4), complex(-3, -4), complex(-0.0, 0.0), complex(inf, nan),
          complex(nan, -inf), complex(nan, 1), complex(1, nan), complex(0, -2.5),
          complex(1e308, 1e308), complex(1.7e308, 1.7e308), complex(-1e308, 1e308),
          complex(1e-320, 1e-320), complex(5e-324, 0), complex(1e200, 1e-200),
          Fraction(-1, 3), Fraction(7, 2), Fraction(0, 1), Fraction(-10**30, 7)]:
    case("abs", v)
for v in ["a", None, [1], (), {}]:
    case("abs", v, ours="!Type: unsupported operand for abs", why=TEXT)

# ---- int -----------------------------------------------------------------------------------------
for v in [" -1_000 ", "1__0", "_1", "1_", "+-1", "-", "", "1.5", " x ", "007", "+5", "-0",
          "\t42\n", "\u00a012\u2003", "\u300012", "0x10", "1 2", "1_000_000", "- 1", "++1",
          "9223372036854775807", "9223372036854775808", "-9223372036854775808",
          "-9223372036854775809", "123456789012345678901234567890", "1e5", "\u0661",
          "inf", "nan", "0b1", "1_2_3", "\n"]:
    if v == "\u0661":
        case("int", v, ours="!Value: invalid literal for int() with base 10: '\u0661'", why=ASCII)
    else:
        case("int", v)
case("int", "\x1c1")
case("float", "\x1c1")
case("int", "x" * 300, ours="!Value: invalid literal for int() with base 10: '" + "x" * 300 + "'",
     why=REPR)
for v in ["9" * 4300, "-" + "1" * 4300, "9" * 4301, "+" + "1" * 4301, "1_" * 2150 + "1",
          "1_" * 4300 + "1", "0" * 4301, " " + "5" * 4302 + " "]:
    case("int", v)
case("int", "1" * 4301 + "x", ours="!Value: invalid literal for int() with base 10: '" + "1" * 4301
     + "x'", why=LITERAL_FIRST)
for v in [2.9, -2.9, 1e20, -0.0, 0.5, -0.99, 5e-324, 9.223372036854776e18,
          -9.223372036854776e18, -9.223372036854778e18, 9.223372036854775e18,
          1.7976931348623157e308, -1.5e300, 4503599627370497.0, nan, inf, -inf,
          True, False, 7, -2**70, Fraction(-7, 2), Fraction(7, 2), Fraction(10**30 + 1, 3),
          Fraction(-1, 3)]:
    case("int", v)
for v in [None, complex(1, 0), [1], (), {}, {1}]:
    case("int", v, ours="!Type: unsupported operand for int", why=TEXT)

# ---- float ---------------------------------------------------------------------------------------
for v in [" 1_000.5 ", "-Infinity", "-nan", "1e", "", "1_", ".5", "5.", "1e500", "-1e-500",
          "0x1p3", "infinit", "+inf", "iNfInItY", " NaN ", "1_0.2_5", "1__0", "_1", "1e_5",
          "1.5e+3", "e5", "+-1", " \u2003 2 ", "1.7976931348623157e308", "4.9e-324", "abc",
          "0.1", "1 .5", "."]:
    case("float", v)
case("float", "\u0661", ours="!Value: could not convert string to float: '\u0661'", why=ASCII)
for v in [True, False, 7, -0.0, 2**64, 10**400, -10**400, Fraction(1, 3), nan]:
    case("float", v)
case("float", Fraction(10**400, 3), ours="inf", why=FRACTION_INF)
case("float", Fraction(-10**400, 3), ours="-inf", why=FRACTION_INF)
for v in [None, complex(1, 2), [1], {}]:
    case("float", v, ours="!Type: a number is required", why=TEXT)

# ---- sum -----------------------------------------------------------------------------------------
for args in [([1, 2, 3],), ([],), ([], 5), ([1, 2**64],), ([2**63 - 1, 1],), ([-2**63, -1],),
             ([True, True],), ([1, 2], True), ([], True), ([1.5], True), ([True], False),
             ([1, 0.5, 2],), ([Fraction(1, 2), Fraction(1, 3)],), ([Fraction(1, 2), 0.5],),
             ([0.5, Fraction(1, 2)],), ([[1], [2]], []), ([(1,), (2,)], ()),
             ([1e308, 1e308],), ([1e308, 1e308, -1e308],), ([inf, -inf],), ([nan, 1.0],),
             ([1, complex(1, 2)],), ([0.5, complex(1, 1)],), ([-0.0],), ([-0.0], -0.0),
             ([2**1100, 1.5],), ([1.5, 2**1100],), ([10**20, 0.5],), ([1.5, 2.5],),
             ((1, 2),), ({1: "a", 2: "b"},), ([1, 2], 0.5), ([1, "a"],), ([2**63, -2**63],)]:
    if args == ([1, "a"],):
        case("sum", *args, ours="!Type: unsupported operand for +", why=TEXT)
    else:
        case("sum", *args)
for xs in [[0.1] * 10, [1e100, 1.0, -1e100], [0.1, 0.2, 0.3], [1, 1e-16, 1e-16] * 3,
           [1e16, 1.0, 1.0]]:
    case("sum", xs, ours=neumaier(xs), why=SUM)
case("sum", [1, 2, 2e-16, 2e-16, 2e-16], ours=neumaier([2e-16] * 3, 3), why=SUM)
case("sum", ["a", "b"], "", ours="'ab'", why=SUM_STR)
case("sum", 5, ours="!Type: object is not iterable", why=TEXT)

# ---- min and max ---------------------------------------------------------------------------------
for entry, args in [("max", (1, 3, 3.0)), ("min", (3, 1.0, 1)), ("max", ([nan, 1.0],)),
                    ("max", ([1.0, nan],)), ("min", ([nan, 1.0],)), ("min", ([],)),
                    ("max", ([],)), ("max", ("",)), ("max", ("abc",)), ("min", ("bca",)),
                    ("max", ([[1, 2], [1, 3]],)), ("max", ([2**64, 1.5],)),
                    ("min", ({3: 1, 1: 2},)), ("max", ([(1, "b"), (1, "a")],)),
                    ("min", (Fraction(1, 3), 0.3)), ("max", ([True, 1],)), ("max", ([1, True],)),
                    ("max", (1, 2)), ("min", ([5],)), ("max", ((),)), ("min", ([-2**70, 2**70],)),
                    ("max", ([1, 2.5, Fraction(5, 2)],)), ("min", ([0.0, -0.0],)),
                    ("max", (["b", "a", "c"],)), ("min", ({2, 1},)), ("max", ([[], [0]],))]:
    case(entry, *args)
for entry in ("min", "max"):
    case(entry, [1, "a"], ours="!Type: '<' not supported", why=TEXT)
    case(entry, [complex(1, 0), complex(2, 0)], ours="!Type: '<' not supported", why=TEXT)
    case(entry, 5, ours="!Type: object is not iterable", why=TEXT)

# ---- zip, enumerate, map -------------------------------------------------------------------------
for args in [([1, 2, 3], [4, 5]), ("ab", {1: 2}), ([], [1]), ((1, 2), "xyz"), ({1, 2}, [3, 4])]:
    case("zip", *args)
case("zip", 1, [1], ours="!Type: object is not iterable", why=TEXT)
case("zip", [1], 2, ours="!Type: object is not iterable", why=TEXT)

for args in [(["a", "b"], 1), ("xy", -1), ([], 5), (["a", "b"], 2**63 - 1), (["a"], -2**63),
             ({1: "a"}, 0), ((None, True), 0), (["a", "b", "c"], 2**63 - 2)]:
    case("enumerate", *args)
case("enumerate", 5, 0, ours="!Type: object is not iterable", why=TEXT)

for args in [(F("neg"), [1, 2.5, -0.0]), (F("len"), ["ab", "", [1]]), (F("abs"), (-1, 2)),
             (F("boom3"), [1, 2, 3, 4]), (F("float"), ["1.5", 2]), (F("int"), ["x"])]:
    case("map", *args)
case("map", 5, [])
case("map", 5, [1], ours="!Type: object is not callable", why=TEXT)
case("map", F("neg"), 5, ours="!Type: object is not iterable", why=TEXT)
case("map", F("neg"), ["a"], ours="!Type: unsupported operand for unary -", why=TEXT)

# ---- sorted --------------------------------------------------------------------------------------
rng = random.Random(1109)
many = [rng.randint(-20, 20) for _ in range(60)]
for args in [([3, 1, 2], F("ident"), False), ([3, 1, 2], F("neg"), False),
             (["bb", "a", "ccc"], F("len"), True),
             ([(1, "a"), (1, "b"), (0, "c")], F("zero"), True),
             ([(1, "a"), (1, "b"), (0, "c")], F("zero"), False), ([1, 2, 3, 4], F("boom3"), False),
             ([], 5, False), ([2, 1], F("abs"), False), ({"b": 1, "a": 2}, F("ident"), False),
             ("cab", F("ident"), True), ([-2, 1, 2, -1], F("abs"), False),
             ([-2, 1, 2, -1], F("abs"), True), (many, F("abs"), False), (many, F("abs"), True),
             (many, F("neg"), False), ([[2, 1], [1, 2], [1]], F("ident"), False),
             ([1.5, Fraction(1, 2), True, 2**64], F("ident"), False),
             (list(range(30)), F("zero"), True),
             (["10", "9", "2"], F("int"), False), (["10", "9", "2"], F("ident"), False)]:
    case("sorted", *args)
case("sorted", [1], 5, False, ours="!Type: object is not callable", why=TEXT)
case("sorted", [2, 1, 3], F("len"), False, ours="!Type: object has no len()", why=TEXT)
case("sorted", [1, "a"], F("ident"), False, ours="!Type: '<' not supported", why=TEXT)
case("sorted", [3.0, nan, 1.0], F("ident"), False, ours="!Unsupported: nan", why=NAN_SORT)
case("sorted", 5, F("ident"), False, ours="!Type: object is not iterable", why=TEXT)

# ---- in ------------------------------------------------------------------------------------------
for args in [("cab", "ab"), ("abc", ""), ("", ""), ([1, 2.0], 2), ({1.0: "x"}, 1), ((1, 2), 3),
             ({"a": 1}, "b"), ("h\u00e9llo", "\u00e9"), ({1, 2}, 2.0), ([[1]], [1]),
             ("abc", "abcd"), ([nan], nan), ([complex(1, 0)], True), ("ab", "ba"),
             ({"a": 1}, 1), ([None], None), ((), 1)]:
    case("in", *args)
case("in", "abc", 1, ours="!Type: a str is required", why=TEXT)
case("in", 5, 1, ours="!Type: object is not iterable", why=TEXT)

source = "gen_builtins_cpython311.py with CPython " + sys.version.split()[0]
write_case_table("builtins_cpython311.tsv", source, ["entry", "arguments", "outcome", "answer"],
                 [(entry, args, kind, quoted(text)) for entry, args, kind, text in same_rows])
write_case_table("builtins_cpython311_departures.tsv", source,
                 ["entry", "arguments", "outcome", "our answer", "CPython's answer", "reason"],
                 [(entry, args, kind, quoted(text), quoted(theirs), why)
                  for entry, args, kind, text, theirs, why in departure_rows])
print(len(same_rows), "rows;", len(departure_rows), "departures")
