#!/usr/bin/env python3
"""Writes re_cpython311.tsv: Python patterns, subjects and the spans of their successive
matches as CPython 3.11 finds them. Run with CPython 3.11: python3 gen_re_cpython311.py

Each match is found by CPython's own Pattern.search(subject, pos); the walk from one match to
the next is the runtime's rule, which departs from CPython's finditer on purpose: an empty
match that begins where the previous taken match ended is skipped (CPython 3.7+ keeps it).

Columns: pattern, subject, matches. Matches are separated by blanks ("none" when there is
no match); each match lists groups 0.. separated by commas, a group as start:end in bytes of
the UTF-8 text, or "-" when it took no part. In the first two columns "%%" is "%" and
"%{hex}" is the character with that code point (used for controls and for every blank
other than the space).

Left out on purpose, because the engine departs from CPython there:
- \\s: CPython counts U+001C..U+001F as blanks, the engine does not; the engine counts
  U+180E as a blank, CPython does not.
- "a{,}" is a repeat in CPython and literal braces in the runtime.
"""
import re
import sys
import unicodedata
import warnings

CASES = [
    # Unicode classes on non-ASCII text
    (r"\d+", "a\u0661\u0662\u0663b 42 \u07c1x"),
    (r"\D+", "a\u0661\u0662\u0663b 42 \u07c1x"),
    (r"\w+", "na\u00efve caf\u00e9_x \u2460\u2461 a\u0301b \u03a9mega \u65e5\u672c"),
    (r"\W+", "na\u00efve caf\u00e9_x \u2460\u2461 a\u0301b \u03a9mega \u65e5\u672c"),
    (r"\s+", "a\u00a0b\u2003c\u3000d\u2028e\tf\u0085g\u200bh"),
    (r"\S+", "a\u00a0b\u2003c\u3000d\u2028e\tf\u0085g\u200bh"),
    (r"\b", "\u00e9t\u00e9 \u00e0 12"),
    (r"\B", "\u00e9t\u00e9 \u00e0"),
    (r"\b" + "\u00e9" + r"\w*", "un \u00e9t\u00e9 d\u00e9j\u00e0"),
    (r"[\w-]+", "\u00e7a-va \u00e0 l'\u00e9t\u00e9"),
    (r"[^\W\d]+", "x\u0661y2z_"),
    (r".", "a\u00e9\n\u65e5"),
    (r".+", "a\rb\u2028c\u0085d\ne"),
    ("(?i)\u00e9+", "\u00c9\u00e9E"),
    (r"(?s)a.b", "a\nb a\u00e9b"),
    # Line ends and anchors
    (r"a$", "a\n"),
    (r"a$", "a\nb"),
    (r"a$", "a\r\n"),
    (r"(?m)a$", "a\nba"),
    (r"(?m)^", "a\nb\n"),
    (r"^b", "a\nb"),
    (r"a\Z", "a\n"),
    (r"a\Z", "ba"),
    (r"\Aa", "aa"),
    # Escapes and classes the engine reads differently
    (r"\v", "a\u000bb\nc\u000cd"),
    (r"[\v]+", "\u000b\n\u000b"),
    (r"[]a]+", "]a]b"),
    (r"[^]a]+", "]ab]c"),
    (r"[a[]+", "x[a[y"),
    (r"[[:digit:]]+", "1[:d]t]"),
    (r"\$[$]", "$$"),
    # Braces
    (r"a{,2}", "aaa"),
    (r"a{2}", "aaaaa"),
    (r"a{2,}", "a aa aaa"),
    (r"a{x}", "a{x}"),
    (r"a{}", "a{}"),
    (r"x{", "x{"),
    (r"a{1,2,3}", "a{1,2,3}"),
    (r"a}", "a}"),
    # Groups, look-around, back-references
    (r"(?P<y>\d{4})-(?P<m>\d\d)", "2024-05 1999-12"),
    (r"(a)|(b)", "ab"),
    (r"(a)(b)?", "a ab"),
    (r"(?<=\d)x", "1x ax"),
    (r"(\w)\1", "aabcc\u00e9\u00e9"),
    (r"(?P<q>['\"]).*?(?P=q)", "say 'hi' and \"yo\""),
    # Empty matches
    (r"\d*", "a1"),
    (r"x*", "abxd"),
    (r"", "\u00e9a"),
]


def esc(text):
    out = []
    for ch in text:
        if ch == "%":
            out.append("%%")
        elif ch == " " or (ch.isprintable() and not ch.isspace()
                           and unicodedata.category(ch) not in ("Zs", "Zl", "Zp", "Cf")):
            out.append(ch)
        else:
            out.append("%%{%x}" % ord(ch))
    return "".join(out)


def byte_at(s, i):
    return len(s[:i].encode("utf-8"))


def matches(pattern, subject):
    p = re.compile(pattern)
    out, start, prev = [], 0, None
    while start <= len(subject):
        m = p.search(subject, start)
        if not m:
            break
        b, e = m.span()
        if e > b:
            start = e
        else:
            start = e + 1
            if prev == e:
                continue
        prev = e
        out.append(m)
    return out


def show(subject, m):
    groups = []
    for g in range(m.re.groups + 1):
        if m.start(g) < 0:
            groups.append("-")
        else:
            groups.append("%d:%d" % (byte_at(subject, m.start(g)), byte_at(subject, m.end(g))))
    return ",".join(groups)


def main():
    assert sys.version_info[:2] == (3, 11), "run with CPython 3.11"
    warnings.simplefilter("ignore")  # "[[" warns of future set syntax; it is still literal
    lines = ["# pattern\tsubject\tmatches (byte spans; see gen_re_cpython311.py)"]
    for pattern, subject in CASES:
        ms = matches(pattern, subject)
        shown = " ".join(show(subject, m) for m in ms) if ms else "none"
        lines.append("%s\t%s\t%s" % (esc(pattern), esc(subject), shown))
    with open(__file__.replace("gen_re_cpython311.py", "re_cpython311.tsv"), "w",
              encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
