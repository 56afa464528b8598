#!/usr/bin/env python3
# Writes siphash13_cpython311.tsv: byte sequences (hex) and their SipHash-1-3 with the zero key,
# taken from CPython 3.11's hash() of bytes. With PYTHONHASHSEED=0 CPython's hash secret is all
# zero bytes and hash(b) is SipHash-1-3 of b (as a signed 64-bit value; written here unsigned).
# The empty sequence is left out: CPython defines hash(b"") as 0 without hashing.
# Run with the pyenv `python3` (3.11.7); the script sets PYTHONHASHSEED itself.
import os
import sys

if os.environ.get("PYTHONHASHSEED") != "0":
    os.environ["PYTHONHASHSEED"] = "0"
    os.execv(sys.executable, [sys.executable] + sys.argv)

assert sys.version_info[:2] == (3, 11), sys.version
HERE = os.path.dirname(os.path.abspath(__file__))

cases = [bytes(range(n)) for n in range(1, 18)]
cases += [b"ts\xffsample\xff", "\u03c3 and \u00b5".encode(), bytes(range(256)) * 3]

with open(os.path.join(HERE, "siphash13_cpython311.tsv"), "w") as out:
    out.write("# bytes (hex)\tSipHash-1-3, zero key (unsigned decimal)\n")
    for b in cases:
        h = hash(b)
        assert h not in (-1, -2), "CPython maps -1 to -2; pick another case"
        out.write(f"{b.hex()}\t{h & (2**64 - 1)}\n")
