#!/usr/bin/env python3
"""Writes properties_ucd15.tsv: every range of code points that has one of the character
properties the text layer answers, read from the Unicode 15.0 character database files of the
unicode-data package (/usr/share/unicode). Unicode 15.0 is the version of the linked ICU 72.

Rows: property, first code point, last code point (hexadecimal, inclusive). A code point in no
row of a property does not have it.

Run: python3 gen_properties_ucd15.py > properties_ucd15.tsv
The other generator in this folder imports the file readers below.
"""
import sys

UCD = "/usr/share/unicode/"
UCD_VERSION = "15.0.0"

# Binary properties: (name in our table, file, property name in the file).
BINARY = [
    ("White_Space", "PropList.txt", "White_Space"),
    ("Alphabetic", "DerivedCoreProperties.txt", "Alphabetic"),
    ("Uppercase", "DerivedCoreProperties.txt", "Uppercase"),
    ("Lowercase", "DerivedCoreProperties.txt", "Lowercase"),
    ("Cased", "DerivedCoreProperties.txt", "Cased"),
    ("Case_Ignorable", "DerivedCoreProperties.txt", "Case_Ignorable"),
    ("Grapheme_Extend", "DerivedCoreProperties.txt", "Grapheme_Extend"),
]
# General category groups: (name in our table, first letter of the two-letter category).
CATEGORY_GROUPS = [("Letter", "L"), ("Number", "N"), ("Mark", "M")]


def read_ranges(name):
    """{value: [(first, last), ...]} of a UCD file of 'range ; value' lines."""
    path = UCD + name
    with open(path, encoding="utf-8") as f:
        first = f.readline()
        if UCD_VERSION not in first:
            sys.exit(f"{path} is not from Unicode {UCD_VERSION}: {first.strip()}")
        out = {}
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            a, _, b = fields[0].partition("..")
            out.setdefault(fields[1], []).append((int(a, 16), int(b or a, 16)))
    return out


def read_map(name, default):
    """{code point: value} of a UCD file of 'range ; value' lines; absent points get default."""
    table = [default] * 0x110000
    for value, ranges in read_ranges(name).items():
        for a, b in ranges:
            table[a:b + 1] = [value] * (b - a + 1)
    return table


def merge(points):
    """Sorted inclusive ranges covering a set of code points."""
    out = []
    for c in sorted(points):
        if out and out[-1][1] + 1 == c:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def code_point_set(ranges):
    s = set()
    for a, b in ranges:
        s.update(range(a, b + 1))
    return s


def main():
    rows = []
    for ours, name, prop in BINARY:
        for a, b in merge(code_point_set(read_ranges(name)[prop])):
            rows.append((ours, a, b))
    gc = read_map("extracted/DerivedGeneralCategory.txt", "Cn")
    for ours, letter in CATEGORY_GROUPS:
        for a, b in merge(c for c in range(0x110000) if gc[c][0] == letter):
            rows.append((ours, a, b))
    print(f"# Character properties of Unicode {UCD_VERSION}, from gen_properties_ucd15.py")
    print("# property\tfirst\tlast")
    for prop, a, b in rows:
        print(f"{prop}\t{a:04X}\t{b:04X}")


if __name__ == "__main__":
    main()
