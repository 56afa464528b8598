#!/usr/bin/env python3
# Writes the reference tables of format_test.cpp. Run with CPython 3.11 (python3 here).
#
# format_cpython311.tsv: value notation, specification, outcome, text (JSON strings, tab-separated).
#   The outcome is "ok" with the formatted text, or the kind of CPython's error with its message
#   (ValueError -> Value, OverflowError -> Overflow, TypeError -> Type).
#   CPython 3.11's Fraction takes no specification, so a fraction's expected text is computed
#   here: under ".Nf" the exact rounding of the fraction (Fraction arithmetic, half to even),
#   otherwise format() of its nearest double.
# format_cpython311_departures.tsv: the cases where the runtime departs from CPython on purpose:
#   value notation, specification, CPython's outcome and text, ours, and the reason. Our answers
#   are written by hand below; the test checks that they still differ from CPython's.
# format_g12_cpython311.tsv: a double (its repr), format(x, '.12g') and repr(x), for the
#   procedures' two specifications on doubles chosen to be hard: subnormals, huge values, negative
#   zero, integral values, values next to ties of the twelfth digit and to the form switches.
import json
import math
import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import notation  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

HERE = os.path.dirname(os.path.abspath(__file__))
nan = float("nan")
inf = float("inf")


def dumps(v):
    # The notation of integers beyond CPython's text limit too.
    limit = sys.get_int_max_str_digits()
    sys.set_int_max_str_digits(0)
    try:
        return notation.dumps(v)
    finally:
        sys.set_int_max_str_digits(limit)


def outcome(fn):
    try:
        return "ok", fn()
    except ValueError as e:
        return "Value", str(e)
    except OverflowError:
        return "Overflow", ""
    except TypeError as e:
        return "Type", str(e)


def exact_fixed(q, n):
    r = round(q * 10**n)  # Fraction rounding: half to even, exact
    s = str(abs(r)).rjust(n + 1, "0")
    t = s[:-n] + "." + s[-n:] if n else s
    return "-" + t if r < 0 or (r == 0 and q < 0) else t


def cpython_format(v, spec):
    if isinstance(v, Fraction) and spec:
        if spec[0] == "." and spec[-1] == "f" and spec[1:-1].isdigit():
            return outcome(lambda: exact_fixed(v, int(spec[1:-1])))
        return outcome(lambda: format(float(v), spec))
    return outcome(lambda: format(v, spec))


# ---- Integers ----------------------------------------------------------------------------------

ints = [0, 1, -1, 5, 42, -42, 255, -255, 1234, -1234, 1234567, -1234567, 2**31, 2**63 - 1,
        -2**63, 2**63, 2**64 + 5, -(2**100), 10**30, -(10**30) - 7, True, False]
int_specs = ["", "d", "n", "b", "o", "x", "X", "#b", "#o", "#x", "#X", "08b", "#06x", "#010b",
             "#012X", ",", "_", "_b", "_o", "_x", "_X", ",d", "_d", "#_b", "+", "+d", " d", "-d",
             "+x", " #o", "10", "<10", ">10", "^10", "=10", "^11", "*^12", "€>8", "😀<6", "é=+9",
             "010", "+010", "-010", " 08", "#010x", "=+10x", "<+8b", "^#12o", "1", "3", "#", "0", "00", "-", " ", "<", "=", ",.2", ".2", ".0d", ".1x", "_.3b",
             ",x", ",b", ",o", ",X",
             # integer types that go to the float formatter
             "e", ".2e", ".3f", "f", "g", ".3g", ".12g", "%", ".1%", "+.2f", "10.2f", "^12.3e",
             "010.1f", ",.2f", "_.1f", ",e", ",g", "+e", " .2f", "-.2f", "z.2f", "#.2f", "#.0f",
             "#.0e", "#g"]

# ---- Floats ------------------------------------------------------------------------------------

floats = [0.0, -0.0, 1.5, -1.5, 2.5, 3.5, 0.125, 0.375, 1234.5, -1234.5, 1234567.891, 0.1, 1 / 3,
          2 / 3, 1e20, 1e-5, 1.5e300, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
          123456789.0, 0.5, 0.25, 1e16, 1e15, 9.995, 2.675, 100.0, 1e-7, 0.0001234, 999999.5,
          9999999.5, 0.00099995, 12345678901234567890.0, -987654.321, 1e22, 0.015, 1.005, nan,
          -nan, inf, -inf, 7.0, -0.5, 6.02214076e23, 1.25e-310]
float_specs = ["e", ".0e", ".1e", ".2e", ".6e", ".16e", ".20e", ".30e", "f", ".0f", ".1f",
               ".2f", ".3f", ".10f", ".17f", ".30f", "g", ".0g", ".1g", ".2g", ".3g", ".6g",
               ".12g", ".15g", ".17g", ".20g", ".40g", "%", ".0%", ".1%", ".3%", ",.2f", "_.2f",
               ",f", "_f", ",g", "_g", ",.3g", ",.10g", ",e", ",%", "_.1%", "+.2f", "+e", "+g",
               "+.3%", "-.2f", "-e", "z.2f", "z.3e", "+z,.1f", "10.2f", "<12.3e", ">12.3e",
               "^15.4g", "=+12.2f", "012.3f", "+012.2f", "-08.2f", " 08.2f", "10,.2f", "12_.1f",
               "*>20.3e", "€^14.2f", " .2f", " e", " g", "+10.1%", "20.15g", "<30.20e",
               # the alternate form keeps the decimal point, and under g its trailing zeros
               "#.0f", "#f", "#.0e", "#e", "#.3e", "#g", "#.0g", "#.1g", "#.3g", "#.17g", "#.0%",
               "#%", "#.3", "#.12", "#,.0f", "#_g", "#10.0f", "#010.0f", "+#.0f", " #.0e",
               "<#12.0f", "^#14.2g",
               # no type, no precision: width, alignment and the blank sign pad float_repr
               "", "10", "<10", "^12", "*>9", "08", " ", " 30"]
# Huge precisions: exact digits far past what a double holds.
long_float_cases = [(0.1, ".60f"), (5e-324, ".1100e"), (1.7976931348623157e308, ".400f"),
                    (5e-324, ".1080f"), (1 / 3, ".100000g"), (5e-324, ".100000g"),
                    (2.0**-1074, ".760g"), (123.456, ".65535e"), (0.1, ".70000f")]

# ---- Complex values and fractions ----------------------------------------------------------------

complexes = [complex(1, 2), complex(-1.5, -0.25), complex(0, 1), complex(1e20, -1e-5),
             complex(2.5, 0.0), complex(1, nan), complex(-inf, inf), complex(0.1, 1 / 3)]
complex_specs = ["", "e", ".2e", ".1f", ".3f", "f", "F", "+.1f", "g", ".3g", ".12g", "-.2f", ",.2f"]

fractions = [Fraction(1, 3), Fraction(-1, 3), Fraction(-1, 1000), Fraction(1, 8), Fraction(3, 8),
             Fraction(-5, 8), Fraction(22, 7), Fraction(10**30, 7), Fraction(-5, 2), Fraction(0),
             Fraction(7), Fraction(1, 10**40), Fraction(2**80 + 1, 3), Fraction(-1, 200)]
fraction_specs = ["", ".0f", ".1f", ".2f", ".3f", ".5f", ".10f", ".30f", ".45f", ".3g", "e",
                  ".2e", "g", "+.2f", "10.2f", "-.2f", ".2%"]

# ---- Departures ----------------------------------------------------------------------------------
# (value, specification, our outcome, our text, reason)
departures = [
    # An invalid specification or an unknown type is never an error.
    (5, "s", "ok", "5.0", "an unknown integer type goes to the float formatter"),
    (5, "?", "ok", "5", "an unknown integer type goes to the float formatter (no type read)"),
    (1.5, "d", "ok", "1.5", "an unknown float type gives float_repr"),
    (1.5, "s", "ok", "1.5", "an unknown float type gives float_repr"),
    (1.5, "c", "ok", "1.5", "an unknown float type gives float_repr"),
    (1.5, ".2ff", "ok", "1.5", "an invalid specification is read as far as it goes"),
    (1234.5, ".f", "ok", "1234.500000", "an invalid specification is read as far as it goes"),
    (1234.5, ".+2f", "ok", "1234.50", "the float formatter reads a precision written with a plus"),
    (1234, ",_", "ok", "1,234", "an invalid specification is read as far as it goes"),
    # "n" is "d" without locale; for floats it is an unknown type.
    (1234567, ",n", "ok", "1,234,567", "n is d, grouping allowed"),
    (1.23456, ".3n", "ok", "1.23456", "n is an unknown float type"),
    # Zero and "=" padding never carry separators.
    (1234, "010,", "ok", "000001,234", "zero padding carries no separators"),
    (1234567, "012_", "ok", "0001_234_567", "zero padding carries no separators"),
    (255, "#012_b", "ok", "0b01111_1111", "zero padding carries no separators"),
    (1234.5, "012,.2f", "ok", "00001,234.50", "zero padding carries no separators"),
    (-1234.5, "0=+12,.1f", "ok", "-00001,234.5", "= padding carries no separators"),
    # "z" is accepted and has no effect.
    (42, "z", "ok", "42", "z is accepted for integers"),
    (-42, "z_x", "ok", "-2a", "z is accepted for integers"),
    (-0.0, "z.2f", "ok", "-0.00", "z has no effect"),
    (-0.0001, "z.1f", "ok", "-0.0", "z has no effect"),
    (-0.0, "z.3e", "ok", "-0.000e+00", "z has no effect"),
    (-0.0, "+z,.1f", "ok", "-0.0", "z has no effect"),
    # The precision is refused before the grouping.
    (42, ",.3x", "Value", "Precision not allowed in integer format specifier",
     "the precision is checked first"),
    # An explicit alignment keeps the blank fill under the zero flag.
    (5, "<05", "ok", "5    ", "the zero flag sets no fill when an alignment is given"),
    (-1.5, "^08.2f", "ok", " -1.50  ", "the zero flag sets no fill when an alignment is given"),
    # "c" ignores sign, alternate form, grouping and precision; rejects surrogates.
    (65, "+c", "ok", "A", "c ignores the sign"),
    (65, "#c", "ok", "A", "c ignores the alternate form"),
    (65, ",c", "ok", "A", "c ignores the grouping"),
    (65, ".3c", "ok", "A", "c ignores a precision"),
    (-1, "c", "Value", "%c arg not in range(0x110000)", "a Value error"),
    (0x110000, "c", "Value", "%c arg not in range(0x110000)", "a Value error"),
    (2**70, "c", "Value", "%c arg not in range(0x110000)", "a Value error for any size"),
    # Float types: the uppercase types give the lowercase texts.
    (1.5, ".2E", "ok", "1.50e+00", "E gives the text of e"),
    (inf, "F", "ok", "inf", "F gives the text of f"),
    (nan, "G", "ok", "nan", "G gives the text of g"),
    (1e20, "G", "ok", "1e+20", "G gives the text of g"),
    (5, "E", "ok", "5.000000e+00", "E gives the text of e"),
    # Without a type a float is format_significant, twelve digits unless a precision is given.
    (2.0, ",", "ok", "2", "no type: format_significant with 12 digits"),
    (0.1 + 0.2, "+", "ok", "+0.3", "no type: format_significant with 12 digits"),
    (1e13, "-", "ok", "1e+13", "no type: format_significant with 12 digits"),
    (123456789012345.0, ",", "ok", "1.23456789012e+14", "no type: format_significant"),
    (2.0, ".3", "ok", "2", "no type: format_significant with the precision"),
    (100.0, ".3", "ok", "100", "no type: format_significant with the precision"),
    (2.0, "10,", "ok", "         2", "no type: format_significant, then padding"),
    (2.5, "#", "ok", "2.50000000000", "no type: the alternate form of 12 significant digits"),
    (2.5, "#.0", "ok", "2.", "no type: the alternate form of g, precision 0 read as 1"),
    (100.0, "#.3", "ok", "100.", "no type: the alternate form of g with the precision"),
    # Complex values take the whole specification for each part.
    (complex(1, 2), "10.1f", "ok", "       1.0+       2.0j", "the width applies to each part"),
    (complex(1, 2), " .1f", "ok", " 1.0+ 2.0j", "the blank sign applies to each part"),
    (complex(1, 2), ".2", "ok", "1+2j", "no type: format_significant for each part"),
    (complex(1, 2), "%", "ok", "100.000000%+200.000000%j", "% applies to each part"),
    (complex(1, nan), "F", "ok", "1.000000+nanj", "F gives the text of f"),
    (complex(-inf, inf), "F", "ok", "-inf+infj", "F gives the text of f"),
    # Only numbers take a non-empty specification.
    ("abc", ">5", "Unsupported", "format spec >5 for this value", "a Str takes only ''"),
    ("abc", "s", "Unsupported", "format spec s for this value", "a Str takes only ''"),
    (None, "^6", "Unsupported", "format spec ^6 for this value", "other kinds take only ''"),
    # The integer text limit of the formatter keeps its own spacing.
    (10**5000, "_", "Value",
     "Exceeds the limit (4300 digits) for integer string conversion; use"
     + " " * 26 + "sys.set_int_max_str_digits() to increase the limit",
     "the formatter's limit text has 26 blanks before sys"),
    (-(10**4300), ">10", "Value",
     "Exceeds the limit (4300 digits) for integer string conversion; use"
     + " " * 26 + "sys.set_int_max_str_digits() to increase the limit",
     "the formatter's limit text has 26 blanks before sys"),
    # Fractions: exact only under .Nf (CPython 3.11's Fraction takes no specification).
    (Fraction(1, 3), ".2f", "ok", "0.33", "Fraction under .Nf is exact"),
    (Fraction(-1, 1000), ".2f", "ok", "-0.00", "Fraction under .Nf is exact"),
    (Fraction(1, 3), ".3g", "ok", "0.333", "Fraction: its nearest double"),
]


def rows_for(values, specs):
    return [(v, s) for v in values for s in specs]


cases = (rows_for(ints, int_specs) + rows_for(floats, float_specs) + long_float_cases
         + rows_for(complexes, complex_specs) + rows_for(fractions, fraction_specs)
         + [(65, "c"), (65, "^5c"), (0x20AC, "c"), (0x1F600, ">4c"), (0x10FFFF, "c"),
            (0, "c"), (True, "c"), (233, "*<3c"), (97, "=3c"), (10**4300 - 1, ","),
            (-(10**4300 - 1), "d"), (10**4300 - 1, "x"), (2**14285, "b"),
            (10**400, ".2f"), (-(10**400), "e"), (10**400, "g"), (10**400, "%"), ([1, 2], ""),
            ({"a": 1.5}, ""), (None, ""), ("abc", ""), ("é", "")])

departure_keys = set()
with open(os.path.join(HERE, "format_cpython311_departures.tsv"), "w", encoding="utf-8") as f:
    f.write("# Written by gen_format_cpython311.py with CPython %s\n" % sys.version.split()[0])
    f.write("# value\tspec\tCPython outcome\tCPython text\tour outcome\tour text\treason\n")
    for v, spec, ours_kind, ours_text, reason in departures:
        kind, text = outcome(lambda: format(v, spec))
        if isinstance(v, Fraction):
            kind, text = "Type", "Fraction takes no format specification in CPython 3.11"
        f.write("\t".join(json.dumps(x, ensure_ascii=False) for x in
                          [dumps(v), spec, kind, text, ours_kind, ours_text, reason]) + "\n")
        departure_keys.add((dumps(v), spec))

n = 0
with open(os.path.join(HERE, "format_cpython311.tsv"), "w", encoding="utf-8") as f:
    f.write("# Written by gen_format_cpython311.py with CPython %s\n" % sys.version.split()[0])
    f.write("# value\tspec\toutcome\ttext\n")
    for v, spec in cases:
        if (dumps(v), spec) in departure_keys:
            continue
        kind, text = cpython_format(v, spec)
        f.write("\t".join(json.dumps(x, ensure_ascii=False) for x in
                          [dumps(v), spec, kind, text]) + "\n")
        n += 1

# ---- The procedures' specifications on hard doubles -----------------------------------------------

rng = random.Random(20240611)


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def bits_of(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def neighbours(x):
    b = bits_of(abs(x))
    out = [from_bits(b + k) for k in (-2, -1, 0, 1, 2) if 0 <= b + k < 0x7FF0000000000000]
    return out + [-y for y in out]


doubles = [0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 2.225073858507201e-308,
           1.7976931348623157e308, -1.7976931348623157e308, 0.1, 0.2, 0.3, 1 / 3, 2 / 3, 1e16,
           1e15, 1e-4, 1e-5, 1e12, 1e11, 999999999999.5, 0.5, 1.0, 9007199254740993.0, 2.0**53,
           2.0**63, 2.0**64, 1e22, 1e23, 1e308, 4.35, 2.675, 0.000123456789012345]
for _ in range(900):  # any bit pattern
    x = from_bits(rng.getrandbits(64))
    if math.isfinite(x):
        doubles.append(x)
for _ in range(200):  # subnormals
    doubles.append(from_bits(rng.randrange(1, 1 << 52)) * rng.choice([1, -1]))
for _ in range(150):  # huge
    doubles.append(from_bits(rng.randrange(0x7E00000000000000, 0x7FF0000000000000)))
for _ in range(300):  # integral values, small and beyond 2^53
    doubles.append(float(rng.randrange(-10**rng.randint(1, 22), 10**rng.randint(1, 22))))
for _ in range(500):  # next to a tie of the twelfth significant digit
    d = rng.randrange(10**11, 10**12)
    e = rng.randint(-330, 290)
    tie = float(Fraction(2 * d + 1, 2) * Fraction(10) ** e)
    if math.isfinite(tie) and tie != 0.0:
        doubles.extend(neighbours(tie)[:5])
for k in range(-9, 18):  # next to the switches between fixed and exponent forms
    doubles.extend(neighbours(10.0**k)[:3])
    doubles.extend(neighbours(float(10**12 - 1) * 10.0**(k - 12) + 0.5 * 10.0**(k - 12))[:3])
for _ in range(300):  # short decimals, as a user or a procedure writes them
    doubles.append(round(rng.uniform(-1000, 1000), rng.randint(0, 6)) * 10.0 ** rng.randint(-8, 18))

with open(os.path.join(HERE, "format_g12_cpython311.tsv"), "w", encoding="utf-8") as f:
    f.write("# Written by gen_format_cpython311.py with CPython %s\n" % sys.version.split()[0])
    f.write("# x\tformat(x, '.12g')\trepr(x)\n")
    for x in doubles:
        f.write(f"{x:.17g}\t{format(x, '.12g')}\t{x!r}\n")

print("format", n, "departures", len(departures), "doubles", len(doubles))
