#!/usr/bin/env python3
"""Writes the reference tables of the text layer's case mappings and character tests, as CPython
3.11 (Unicode 14.0) computes them:

  unicode_cpython311.tsv   chosen hard characters: lower(), upper() and the str predicates
  casing_cpython311.tsv    texts whose lower() or upper() depends on the neighbours (final sigma)
                           or expands (ß, ŉ, ΐ, ﬁ, İ)
  codespace_cpython311.tsv every code point: the ranges where each predicate holds, and every
                           code point whose lower() or upper() is not itself
  unicode_cpython311_departures.tsv
                           the code points where Unicode 15.0 (ICU 72, what the text layer uses)
                           gives another answer than CPython's Unicode 14.0 data, with the
                           Unicode 15.0 answer and the reason; the tests expect that answer there

Texts are written as code points in hexadecimal separated by blanks ("" for the empty text).
Run with CPython 3.11 from this folder: python3 gen_unicode_cpython311.py
The departures are found from the Unicode 15.0 data files read by gen_properties_ucd15.py.
"""
import os
import sys
import unicodedata

from gen_properties_ucd15 import code_point_set, merge, read_map, read_ranges, UCD

if sys.version_info[:2] != (3, 11):
    sys.exit("run with CPython 3.11")

HERE = os.path.dirname(os.path.abspath(__file__))
# The Unicode property behind each predicate, named in the reasons of the departures.
PROPERTY = {"isalpha": "General_Category", "isdecimal": "Numeric_Type", "isdigit": "Numeric_Type",
            "isnumeric": "Numeric_Type", "isalnum": "General_Category or Numeric_Type",
            "isspace": "General_Category or Bidi_Class", "isprintable": "General_Category",
            "isupper": "Uppercase", "islower": "Lowercase"}
PREDICATES = ["isalpha", "isdecimal", "isdigit", "isnumeric", "isalnum", "isspace",
              "isprintable", "isupper", "islower"]

CHARS = [
    # ASCII, controls and the information separators that str.isspace counts
    0x00, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x30, 0x41, 0x5F,
    0x7A, 0x7F,
    # Latin-1: next line, no-break space, soft hyphen, ordinal and micro signs, superscripts,
    # fractions, sharp s
    0x85, 0xA0, 0xAA, 0xAD, 0xB2, 0xB5, 0xB9, 0xBC, 0xBD, 0xDF,
    # Latin letters with special case mappings
    0x130, 0x131, 0x149, 0x17F, 0x1C4, 0x1C5, 0x1C6, 0x1F0, 0x1E9E, 0x212A, 0xFB01, 0xFB03,
    # modifier letters and combining marks (spacing, non-spacing, enclosing)
    0x2B0, 0x300, 0x301, 0x345, 0x903, 0x93F, 0x9BE, 0xE31, 0x20E3, 0xFE0F,
    # Greek
    0x390, 0x3A3, 0x3C2, 0x3C3, 0x3F4, 0x1F80, 0x1F88, 0x1FB3, 0x1FBC, 0x2126,
    # Cherokee and Georgian (case pairs added late), Deseret and Adlam (astral case pairs)
    0x13A0, 0x13F8, 0xAB70, 0x10A0, 0x10D0, 0x10FC, 0x1C90, 0x10400, 0x10428, 0x1E900, 0x1E922,
    # digits of other scripts, superscripts, circled numbers, fractions, Roman and CJK numerals
    0x660, 0x6F9, 0x966, 0xFF10, 0x104A0, 0x1D7CE, 0x2070, 0x2079, 0x2080, 0x2460, 0x2469,
    0x2153, 0x2160, 0x216B, 0x2170, 0x2182, 0x3007, 0x4E00, 0x4E09, 0x5341, 0x96F6,
    # spaces and invisible format characters
    0x1680, 0x180E, 0x2000, 0x200A, 0x200B, 0x200C, 0x200D, 0x2028, 0x2029, 0x202F, 0x205F,
    0x2060, 0x3000, 0xFEFF,
    # symbols with case, emoji, private use, noncharacters, unassigned
    0x24B6, 0x24D0, 0x1F130, 0x1F600, 0x1F3FB, 0x1F1E6, 0xFFFD, 0xFFFE, 0xE000, 0xF0000, 0x378,
    0x10FFFF,
    # astral letters outside any case pair
    0x1D400, 0x20000,
]

TEXTS = [
    # final sigma: a cased letter before, none after, case-ignorable characters skipped
    "ΑΣ", "Σ", "ΣΑ", "ΑΣΑ", "ΑΣ Α", "ΣΣ", "ΑΣΣ", "AΣ", "aΣb", "ΑΣ1", "1Σ", "Α.Σ", "ΑΣ.",
    "Α'Σ", "ΑΣ'", "ΑΣ'Α", "ΑΣ\u0301", "ΑΣ\u0301Α", "Α\u0301Σ", "ΑΣ\u00AD", "Α\u200DΣ",
    "ʰΣ", "AʰΣ", "Α\u0345Σ", "ΑΣ\u0345", "ΑΣ𐐨", "𐐨Σ", "ΌΣΟΣ ΣΟΦΟΣ",
    # expansions and special mappings
    "Straße", "ẞ", "İstanbul", "ıi", "ǅemal ǆ", "ﬁnance ŉ", "ΐ ǰ", "ᾳ ᾼ ᾀ ᾈ", "ſ K Ω",
    "ᏣᎳᎩ", "ꮳꮃꭹ", "ᲐᲑᲒ", "აბგ", "𐐀𐐨", "Ⅻ ⅻ", "Ⓐ ⓐ", "\u0345",
    "", "abc XYZ 123",
]


def hexs(text):
    return " ".join(f"{ord(c):04X}" for c in text)


def write(name, header, rows):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# Written by gen_unicode_cpython311.py with CPython {sys.version.split()[0]}, "
                f"Unicode {unicodedata.unidata_version}\n")
        f.write("# " + "\t".join(header) + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")


def flag(b):
    return "1" if b else "0"


def unicode15_answers():
    """What the str predicates and case mappings give under Unicode 15.0, by CPython's own
    definitions of them, read from the Unicode 15.0 data files."""
    gc = read_map("extracted/DerivedGeneralCategory.txt", "Cn")
    bidi = read_map("extracted/DerivedBidiClass.txt", "L")
    nt = read_map("extracted/DerivedNumericType.txt", "None")
    core = read_ranges("DerivedCoreProperties.txt")
    upper = code_point_set(core["Uppercase"])
    lower = code_point_set(core["Lowercase"])

    def predicates(c):
        g, n = gc[c], nt[c]
        p = {
            "isalpha": g[0] == "L",
            "isdecimal": n == "Decimal",
            "isdigit": n in ("Decimal", "Digit"),
            "isnumeric": n != "None",
            "isspace": g == "Zs" or bidi[c] in ("B", "S", "WS"),
            "isprintable": c == 0x20 or g[0] not in "CZ",
            "isupper": c in upper,
            "islower": c in lower,
        }
        p["isalnum"] = p["isalpha"] or p["isnumeric"]
        return p

    simple = {"lower": {}, "upper": {}}
    with open(UCD + "UnicodeData.txt", encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            c = int(fields[0], 16)
            if fields[12]:
                simple["upper"][c] = chr(int(fields[12], 16))
            if fields[13]:
                simple["lower"][c] = chr(int(fields[13], 16))
    special = {"lower": {}, "upper": {}}
    for cond_free in read_special_casing():
        c, low, up = cond_free
        special["lower"][c] = low
        special["upper"][c] = up

    def mapping(kind, c):
        return special[kind].get(c, simple[kind].get(c, chr(c)))

    return predicates, mapping


def read_special_casing():
    """The unconditional entries of SpecialCasing.txt: (code point, lower, upper)."""
    out = []
    with open(UCD + "SpecialCasing.txt", encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            if len(fields) > 4 and fields[4]:
                continue  # language- or context-dependent
            text = lambda s: "".join(chr(int(x, 16)) for x in s.split())
            out.append((int(fields[0], 16), text(fields[1]), text(fields[3])))
    return out


def main():
    write("unicode_cpython311.tsv", ["code point", "lower", "upper"] + PREDICATES + ["name"],
          [[f"{c:04X}", hexs(chr(c).lower()), hexs(chr(c).upper())]
           + [flag(getattr(chr(c), p)()) for p in PREDICATES]
           + [unicodedata.name(chr(c), "-")] for c in CHARS])

    write("casing_cpython311.tsv", ["text", "lower", "upper"],
          [[hexs(t), hexs(t.lower()), hexs(t.upper())] for t in TEXTS])

    scalars = [c for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF]
    rows = []
    for p in PREDICATES:
        for a, b in merge(c for c in range(0x110000) if getattr(chr(c), p)()):
            rows.append([p, f"{a:04X}", f"{b:04X}"])
    for kind in ("lower", "upper"):
        for c in scalars:
            m = getattr(chr(c), kind)()
            if m != chr(c):
                rows.append([kind, f"{c:04X}", hexs(m)])
    write("codespace_cpython311.tsv", ["predicate, first, last", "or: lower/upper, code point, mapping"], rows)

    predicates15, mapping15 = unicode15_answers()
    age = read_map("DerivedAge.txt", None)
    changed = {}  # (what, Unicode 15.0 answer, reason) -> code points
    for c in range(0x110000):
        ch = chr(c)
        p15 = predicates15(c)
        for p in PREDICATES:
            if getattr(ch, p)() != p15[p]:
                reason = ("assigned in Unicode 15.0" if age[c] == "15.0"
                          else f"its {PROPERTY[p]} changed in Unicode 15.0")
                changed.setdefault((p, flag(p15[p]), reason), []).append(c)
        if 0xD800 <= c <= 0xDFFF:
            continue
        for kind in ("lower", "upper"):
            m15 = mapping15(kind, c)
            if getattr(ch, kind)() != m15:
                key = (kind, hexs(m15), f"its {kind} case mapping changed in Unicode 15.0")
                changed.setdefault(key, []).append(c)
    rows = []
    for (what, answer, reason), points in sorted(changed.items()):
        for a, b in merge(points):
            rows.append([what, f"{a:04X}", f"{b:04X}", answer, reason])
    rows.sort(key=lambda r: (r[0], int(r[1], 16)))
    write("unicode_cpython311_departures.tsv",
          ["predicate or mapping", "first", "last", "Unicode 15.0 answer", "reason"], rows)


if __name__ == "__main__":
    main()
