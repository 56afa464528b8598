#!/usr/bin/env python3
# Writes float_literal_cpython311.tsv: literals read by CPython 3.11's float() (run with the
# pyenv `python3`, 3.11.7), one row per literal:
#   UTF-8 bytes of the literal in hex, result, source, the literal's repr (for the reader).
# The result is "%.17g" of the double, "inf", "-inf", "nan" (sign bit clear), "-nan" (sign bit
# set) or "none" when float() refuses the text.
#
# Deliberate departures from CPython (source "design" in the table), kept so nobody "fixes" them:
# - A NaN has its sign bit clear whatever the sign written ("-nan"); CPython keeps the sign.
# - Only ASCII digits are digits: CPython also reads the decimal digits of other scripts.
import math
import os
import random
import sys

assert sys.version_info[:2] == (3, 11), sys.version
HERE = os.path.dirname(os.path.abspath(__file__))

LITERALS = [
    # plain numbers and their shapes
    "0", "-0", "-0.0", "+0.0", "1", "00001", "0.1", "1.5", "-2.5", "5.", "-5.", ".5", "+.5",
    "5.e3", "1.5e+3", "1.5E-3", "1e5", "1E5", "9007199254740993", "123456789012345678901234567890",
    "2.4703282292062328e-324", "2.4703282292062327e-324", "4.9406564584124654e-324",
    "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
    # beyond the double range
    "1e400", "-1e400", "1e-400", "-1e-400", "1" + "0" * 400, "0." + "0" * 400 + "1",
    "1e99999999999999999999", "-1e99999999999999999999", "1e-99999999999999999999",
    "0e99999999999999999999", "0.000e999999", "-0e-5",
    # underscores
    "1_000.000_1", "1e1_0", "1_0", "1__0", "_1", "1_", "1_e10", "1e_10", "1._5", "1_.5",
    "1e5_", "1.5_", "-_1", "+_1", "_",
    # infinities and NaNs
    "inf", "-inf", "+inf", "INF", "iNfInItY", "-Infinity", "infinit", "infinityy", "in f",
    "nan", "NaN", "+nan", "-nan", "-NaN", "nan(1)", "infnan",
    # malformed
    "", "   ", "+", "-", ".", "e", "e5", "E5", "-e5", "+-1", "-+1", "--1", "++1", "+ 1", "1e",
    "1e+", "1e-", "1ee3", "1.2.3", "1 5", "1+", "1-2", "1e+-2", ".e3", "0x10", "1\x00", "1,5",
    # white space around
    " 1.5 ", "\t\n1.5\r\x0b\x0c", "\u00a01.5\u2003", "\u30002\u3000", "\u20281\u2029",
    "\x851", "\u1680-3\u205f", "\u202f4\u200a",
    "\x1c1", "1\x1f", "\u180e1", "\u200b1", "1.5\ufeff", "1 .5",
    # digits of other scripts
    "\u0661", "\u0663.\u0665", "\uff11",
    # the edges of the short way (an integer of at most 2^53 times an exact power of ten)
    "9007199254740992", "9007199254740991e22", "9007199254740991e-22", "9007199254740992e23",
    "1e22", "1e23", "1e-22", "1e-23", "123456789e-22", "4503599627370497.5",
    "1234567890123456789", "12345678901234567890", "0.1234567890123456789", "-9007199254740993",
    "0.000000000000000000000000001", "00000000000000000000000001.5", "100.00000000000000000001",
    "-0e5", "0.30000000000000004", "2.2250738585072014e-308", "17976931348623157e292",
    "1.000000000000000111", "1.0000000000000002220446049250313",
]
# Literals of the common shape (digits, a point, an exponent), drawn once with a fixed seed: the
# short way and the long way must both give CPython's double.
_draw = random.Random(20)
for _ in range(150):
    digits = "".join(_draw.choice("0123456789") for _ in range(_draw.randint(1, 21)))
    point = _draw.randint(0, len(digits))
    text = digits[:point] + "." + digits[point:] if _draw.random() < 0.8 else digits
    if _draw.random() < 0.5:
        text += "e" + str(_draw.randint(-40, 40))
    if text.startswith(".") and len(text) == 1:
        text = "0"
    LITERALS.append(_draw.choice(["", "-", "+"]) + text)
# Invalid UTF-8 around a literal: no number.
RAW = [b"\xff1", b"1\xc2", b"\xc2\xa0" + b"1" + b"\xe3\x80"]

DEPARTURES = {
    "-nan": "nan",
    "-NaN": "nan",
    "\u0661": "none",
    "\u0663.\u0665": "none",
    "\uff11": "none",
}


def result(x):
    if math.isnan(x):
        return "-nan" if math.copysign(1.0, x) < 0 else "nan"
    if math.isinf(x):
        return "inf" if x > 0 else "-inf"
    return "%.17g" % x


def read(text):
    try:
        return result(float(text))
    except ValueError:
        return "none"


rows = []
for lit in LITERALS:
    got = read(lit)
    source = "cpython"
    if lit in DEPARTURES:
        assert DEPARTURES[lit] != got, lit
        got, source = DEPARTURES[lit], "design"
    rows.append((lit.encode("utf-8").hex(), got, source, ascii(lit)))
for raw in RAW:
    rows.append((raw.hex(), read(raw), "cpython", repr(raw)))

with open(os.path.join(HERE, "float_literal_cpython311.tsv"), "w", encoding="utf-8",
          newline="\n") as f:
    f.write("# utf8_hex\tresult\tsource\tliteral\n")
    for row in rows:
        f.write("\t".join(row) + "\n")
