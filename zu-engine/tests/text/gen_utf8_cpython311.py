#!/usr/bin/env python3
"""Writes utf8_cpython311.tsv: how CPython 3.11 decodes well-formed and ill-formed UTF-8 bytes
and encodes code points.

Rows of kind "decode": the bytes (hexadecimal pairs), the code points of
bytes.decode('utf-8', 'replace') (one U+FFFD per maximal ill-formed subpart), the byte offset
of the first ill-formed sequence from the strict decoder ("-" when the bytes are well-formed),
and a note.
Rows of kind "encode": a code point, its UTF-8 bytes (chr(c).encode('utf-8')), and a note.
The rows for values that are no scalar values (surrogates, above U+10FFFF) hold the text
layer's own rule instead, which CPython has no counterpart for: they are written as U+FFFD.

Run with CPython 3.11 from this folder: python3 gen_utf8_cpython311.py > utf8_cpython311.tsv
"""
import sys

if sys.version_info[:2] != (3, 11):
    sys.exit("run with CPython 3.11")

DECODE = [
    ("", "empty"),
    ("41 7F", "ASCII"),
    ("C2 80 DF BF", "two-byte bounds U+0080, U+07FF"),
    ("E0 A0 80 EF BF BF", "three-byte bounds U+0800, U+FFFF"),
    ("ED 9F BF EE 80 80", "either side of the surrogates: U+D7FF, U+E000"),
    ("F0 90 80 80 F4 8F BF BF", "four-byte bounds U+10000, U+10FFFF"),
    ("EF BF BE EF BF BD", "noncharacter U+FFFE and U+FFFD are well-formed"),
    ("C0 80", "overlong NUL"),
    ("C1 BF", "overlong two-byte"),
    ("E0 80 80", "overlong three-byte"),
    ("E0 9F BF", "overlong three-byte, top"),
    ("F0 80 80 80", "overlong four-byte"),
    ("F0 8F BF BF", "overlong four-byte, top"),
    ("ED A0 80", "surrogate U+D800 encoded"),
    ("ED BF BF", "surrogate U+DFFF encoded"),
    ("ED A0 BD ED B8 80", "surrogate pair encoded as two sequences"),
    ("F4 90 80 80", "above U+10FFFF"),
    ("F5 80 80 80", "lead byte F5"),
    ("F8 88 80 80 80", "five-byte form"),
    ("FE FF", "bytes FE and FF"),
    ("80", "stray continuation byte"),
    ("BF 80 BF", "run of continuation bytes"),
    ("41 80 42", "continuation byte between letters"),
    ("C3", "two-byte sequence cut at the end"),
    ("E2 82", "three-byte sequence cut at the end"),
    ("F0 9F 98", "four-byte sequence cut at the end"),
    ("E2 82 41", "three-byte sequence cut by a letter"),
    ("F0 9F 41 98", "four-byte sequence cut by a letter, then a stray byte"),
    ("C3 C3 A9", "lead byte cut by another lead byte"),
    ("E1 80 80 80", "complete three-byte sequence and one byte too many"),
    ("F0 9F 98 80 80", "emoji and a stray byte"),
    ("61 CC 81 F0 9F 98 80 E2 82 AC", "a, combining acute, emoji, euro sign"),
]

ENCODE = [0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600,
          0x10FFFF]
NOT_SCALAR = [(0xD800, "surrogate"), (0xDFFF, "surrogate"), (0x110000, "above U+10FFFF"),
              (0xFFFFFFFF, "largest 32-bit value")]


def hexs(b):
    return " ".join(f"{x:02X}" for x in b)


print("# Written by gen_utf8_cpython311.py with CPython " + sys.version.split()[0])
print("# decode\tbytes\tcode points\tfirst ill-formed offset\tnote")
print("# encode\tcode point\tbytes\tnote")
for text, note in DECODE:
    raw = bytes.fromhex(text)
    decoded = raw.decode("utf-8", "replace")
    try:
        raw.decode("utf-8")
        first = "-"
    except UnicodeDecodeError as e:
        first = str(e.start)
    cps = " ".join(f"{ord(c):04X}" for c in decoded)
    print(f"decode\t{hexs(raw)}\t{cps}\t{first}\t{note}")
for c in ENCODE:
    print(f"encode\t{c:04X}\t{hexs(chr(c).encode('utf-8'))}\t")
for c, note in NOT_SCALAR:
    print(f"encode\t{c:04X}\t{hexs(chr(0xFFFD).encode('utf-8'))}\t{note}, written as U+FFFD")
