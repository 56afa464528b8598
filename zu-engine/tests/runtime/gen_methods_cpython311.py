#!/usr/bin/env python3
"""Writes methods_cpython311.tsv and methods_cpython311_departures.tsv: method calls, item access,
item assignment and slices on values, with CPython 3.11's answers. Run with CPython 3.11:
python3 gen_methods_cpython311.py

Columns of both tables: receiver, call, arguments, kind, result, receiver after the call. The
call is a method name, "[]" (x[a]), "[]=" (x[a] = b) or "[:]" (x[a:b], null for an absent bound).
Receiver, arguments (a list) and values are in the value notation of notation.py. The kind is
"ok" with the result's notation, or the error kind (Value, Type, Key, Index, Unsupported) with
the message as a JSON string, or for Index the index the runtime reports ("-" where CPython gives
none). A Set compares without regard to order.

The runtime's own messages are short where CPython's name a type or an argument count: the test
compares the messages of Value and Key errors with CPython's and only the kind of Type and Index
errors. A dict's keys(), values() and items() are Lists in the runtime; CPython's views are
written as lists here.

The departures table holds the calls where the runtime answers differently on purpose, with the
runtime's answer in the usual columns, then CPython's answer and the reason. The generator
checks that CPython does answer differently. Main departures, each with rows:
- white space is the Unicode White_Space property (CPython's set adds U+001C..U+001F);
- isalpha, isupper and islower use the Alphabetic, Uppercase and Lowercase properties (so an
  uncased letter such as a CJK ideograph counts for both isupper and islower); isdigit takes
  only the ASCII digits;
- title() starts words only after U+0020 and upper-cases their first character (full upper-case
  mapping, not title case), whatever that character is;
- an end position (find, index, count), a split limit and a replace count are never read, and
  no method refuses extra arguments;
- split('') cuts between characters; ljust, rjust and center pad with the first character of
  the fill, or a space when it is empty;
- strip(None) and split(None) are refused;
- tuple.index reports "{} is not in list";
- dict.update takes only a Dict, and needs it; set.intersection keeps the receiver's items;
- a List also serves as an ordered set (add, update, discard) and a queue (popleft);
- slices take any iterable (a dict's keys, a set's items); a dict is searched by equality, so
  an unhashable key is simply missing;
- an integer beyond 64 bits is refused as a position or width;
- names of other methods (str.format, list.sort, ...) are not there.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from notation import dumps  # noqa: E402

assert sys.version_info[:2] == (3, 11), "generate with CPython 3.11"

BIG = 2**70
WS = "\t\n\x0b\x0c\r \x85\xa0\u1680\u2000\u200a\u2028\u2029\u202f\u205f\u3000"

# (receiver, call, arguments): CPython's answer is the runtime's.
CASES = [
    # ---- item access ----
    ("abc", "[]", (-1,)), ("abc", "[]", (0,)), ("abc", "[]", (3,)), ("abc", "[]", (-4,)),
    ("h\u00e9llo", "[]", (1,)), ("a\U0001F600b", "[]", (-2,)), ("abc", "[]", (True,)),
    ("abc", "[]", (1.0,)), ("abc", "[]", ("1",)), ("", "[]", (0,)),
    ([1, [2], "x"], "[]", (1,)), ([1, 2, 3], "[]", (-3,)), ([1, 2, 3], "[]", (3,)),
    ([1, 2, 3], "[]", (False,)), ([1, 2, 3], "[]", (None,)), ((1, 2), "[]", (-1,)),
    ((1, 2), "[]", (2,)), ((), "[]", (0,)),
    ({"a": 1, "b": 2}, "[]", ("b",)), ({"a": 1}, "[]", ("missing",)), ({1: "x"}, "[]", (1.0,)),
    ({1: "x"}, "[]", (True,)), ({(1, 2): "t"}, "[]", ((1, 2),)), ({}, "[]", (None,)),
    ({2.5: "f"}, "[]", (2,)),
    ({1, 2}, "[]", (0,)), (None, "[]", (0,)), (3, "[]", (0,)), (2.5, "[]", (0,)),
    # ---- item assignment ----
    ([1, 2, 3], "[]=", (1, "x")), ([1, 2, 3], "[]=", (-1, [9])), ([1, 2, 3], "[]=", (3, 0)),
    ([1, 2, 3], "[]=", (-4, 0)), ([1, 2, 3], "[]=", (1.0, 0)), ([1], "[]=", (True, 0)),
    ({"a": 1}, "[]=", ("new", 2)), ({"a": 1, "b": 2}, "[]=", ("a", 3)),
    ({1: "a", 2: "b"}, "[]=", (1.0, "c")), ({True: "a"}, "[]=", (1, "b")),
    ((1, 2), "[]=", (0, 5)), ("abc", "[]=", (0, "x")), ({1}, "[]=", (0, 1)), (5, "[]=", (0, 1)),
    # ---- slices ----
    ([1, 2, 3, 4], "[:]", (1, 3)), ([1, 2, 3], "[:]", (-2, None)), ([1, 2, 3], "[:]", (5, None)),
    ([1, 2, 3], "[:]", (None, -5)), ([1, 2, 3], "[:]", (2, 1)), ([1, 2, 3], "[:]", (None, None)),
    ([1, 2, 3], "[:]", (-100, 100)), ("hello", "[:]", (1, -1)), ("h\u00e9llo", "[:]", (1, 3)),
    ("\u65e5\u672c\u8a9e", "[:]", (-2, None)), ("abc", "[:]", (3, None)),
    ((1, 2, 3), "[:]", (None, 2)), ((1, 2, 3), "[:]", (2, 2)), ([], "[:]", (0, 1)),
    (5, "[:]", (0, 1)), (None, "[:]", (None, None)),
    # ---- str: join ----
    (",", "join", ("abc",)), (",", "join", (["a", "b"],)), ("", "join", (["x", "y"],)),
    (", ", "join", ([],)), ("-", "join", ({"k": 1, "l": 2},)), ("-", "join", (("\u00e9", "b"),)),
    (",", "join", ([1],)), (",", "join", (["a", None],)), (",", "join", (5,)), (",", "join", ()),
    # ---- str: find, index, count ----
    ("abcabc", "find", ("c",)), ("abcabc", "find", ("c", -2)), ("abcabc", "find", ("c", 3)),
    ("abcabc", "find", ("",)), ("abc", "find", ("", 2)), ("abc", "find", ("", 3)),
    ("abc", "find", ("", 4)), ("abc", "find", ("a", 5)), ("abc", "find", ("z",)),
    ("\u00e4b", "find", ("b",)), ("\u65e5\u672c\u65e5", "find", ("\u65e5", 1)),
    ("abc", "find", ("a", -10)), ("abc", "find", ("b", None)), ("abc", "find", ("b", True)),
    ("abc", "find", ("b", 1.0)), ("abc", "find", (1,)), ("abc", "find", ()),
    ("a" * 40 + "b", "find", ("a" * 20 + "b",)), ("ab" * 30, "find", ("ab" * 10 + "c",)),
    ("abcabc", "index", ("c",)), ("abcabc", "index", ("c", 4)), ("abc", "index", ("z",)),
    ("abc", "index", ("a", 5)), ("abc", "index", ()),
    ("abcabc", "count", ("bc",)), ("aaaa", "count", ("aa",)), ("abc", "count", ("",)),
    ("\u00e9\u00e9", "count", ("",)), ("abc", "count", ("", 1)), ("abc", "count", ("a", 5)),
    ("abc", "count", ("", 3)), ("abcabc", "count", ("c", -1)), ("a" * 50, "count", ("a" * 20,)),
    # ---- str: case ----
    ("Hello World", "upper", ()), ("stra\u00dfe", "upper", ()), ("\u0149", "upper", ()),
    ("\ufb01x", "upper", ()), ("HeLLo", "lower", ()), ("\u0130", "lower", ()),
    ("\u039f\u0394\u039f\u03a3", "lower", ()), ("\u03a3A \u03a3", "lower", ()), ("", "upper", ()),
    ("hELLO  wORLD", "title", ()), (" lead", "title", ()), ("trail ", "title", ()),
    ("\u00e9T\u00c9", "title", ()), ("", "title", ()), ("O\u03a3", "title", ()),
    # ---- str: strip ----
    ("  a b  ", "strip", ()), ("\t a", "lstrip", ()), ("a \n", "rstrip", ()),
    (WS + "x" + WS, "strip", ()), ("yxhixy", "strip", ("xy",)), ("yxhixy", "lstrip", ("xy",)),
    ("yxhixy", "rstrip", ("xy",)), ("abc", "strip", ("",)), ("\u00e9a\u00e9", "strip", ("\u00e9",)),
    ("aaa", "strip", ("a",)), ("", "strip", ()), ("abc", "strip", (1,)),
    # ---- str: split ----
    ("  a  b ", "split", ()), ("", "split", ()), (WS, "split", ()), ("a\u3000b\u00a0c", "split", ()),
    ("a,,b,", "split", (",",)), (",a", "split", (",",)), ("a<>b<>", "split", ("<>",)),
    ("", "split", (",",)), ("aaa", "split", ("aa",)), ("x\u00e9y\u00e9", "split", ("\u00e9",)),
    ("a b", "split", (5,)),
    # ---- str: replace ----
    ("aaa", "replace", ("a", "bb")), ("aaaa", "replace", ("aa", "b")), ("abc", "replace", ("", "-")),
    ("\u00e9a", "replace", ("", "-")), ("", "replace", ("", "x")), ("abc", "replace", ("z", "y")),
    ("abc", "replace", ("b", "")), ("abc", "replace", ("b",)), ("abc", "replace", ("b", 1)),
    ("abc", "replace", ()),
    # ---- str: padding ----
    ("-42", "zfill", (5,)), ("+7", "zfill", (4,)), ("-42", "zfill", (2,)), ("x", "zfill", (True,)),
    ("42", "zfill", (-3,)), ("", "zfill", (3,)), ("\u00e9", "zfill", (3,)), ("-", "zfill", (3,)),
    ("x", "zfill", (2.0,)), ("x", "zfill", ()),
    ("ab", "center", (6, "*")), ("ab", "center", (5, "*")), ("abc", "center", (4,)),
    ("a", "center", (4, "*")), ("abc", "center", (6, "-")), ("ab", "center", (1,)),
    ("ab", "ljust", (5,)), ("ab", "ljust", (5, "\u00e9")), ("ab", "rjust", (5, "0")),
    ("ab", "rjust", (-1,)), ("\u65e5", "rjust", (3, "*")), ("ab", "ljust", (True, "*")),
    ("ab", "ljust", ()), ("ab", "ljust", (2.5,)), ("ab", "rjust", (4, 5)),
    # ---- str: predicates ----
    ("0123456789", "isdigit", ()), ("", "isdigit", ()), ("12a", "isdigit", ()),
    ("", "isascii", ()), ("abc\x7f", "isascii", ()), ("ab\u00e9", "isascii", ()),
    ("abc", "isalpha", ()), ("", "isalpha", ()), ("\u00e9\u65e5", "isalpha", ()), ("a1", "isalpha", ()),
    ("ABC1", "isupper", ()), ("123", "isupper", ()), ("AbC", "isupper", ()), ("\u00c9", "isupper", ()),
    ("abc1", "islower", ()), ("123", "islower", ()), ("aBc", "islower", ()), ("\u00df", "islower", ()),
    (" \t\n", "isspace", ()), ("", "isspace", ()), (" a", "isspace", ()), ("\u3000\u00a0", "isspace", ()),
    # ---- list ----
    ([1, 2], "append", (3,)), ([], "append", ([1],)), ([1], "append", ()),
    ([1], "extend", ([2, 3],)), ([1], "extend", ("ab",)), ([1], "extend", ({"k": 0},)),
    ([1], "extend", (5,)), ([1], "extend", ()),
    ([1, 2, 3], "insert", (1, "x")), ([1, 2], "insert", (100, "x")), ([1, 2], "insert", (-100, "x")),
    ([1, 2], "insert", (-1, "x")), ([], "insert", (0, "x")), ([1], "insert", (1.5, "x")),
    ([1], "insert", (0,)), ([1], "insert", ()),
    ([1, 2, 3], "pop", ()), ([1, 2, 3], "pop", (-1,)), ([1, 2, 3], "pop", (0,)),
    ([1, 2, 3], "pop", (3,)), ([1, 2, 3], "pop", (-4,)), ([1, 2, 3], "pop", (True,)),
    ([], "pop", ()), ([], "pop", (0,)), ([1], "pop", ("0",)),
    ([1, 2, 1], "remove", (1,)), ([1, 2], "remove", (2.0,)), ([1, 2], "remove", (3,)), ([1], "remove", ()),
    ([1, 2, 3], "index", (3,)), ([1, 2], "index", (3,)), ([1, "a"], "index", ("a",)), ([1], "index", ()),
    ([1, 1.0, True, 2], "count", (1,)), ([[1], [1]], "count", ([1],)), ([], "count", (0,)),
    ([1], "count", ()),
    ([1, 2], "clear", ()), ([1, [2]], "copy", ()), ([1, 2, 3], "reverse", ()), ([], "reverse", ()),
    # ---- tuple ----
    ((1, 2), "index", (2.0,)), ((1, 2), "count", (2,)), ((1, 1), "count", (1.0,)), ((1,), "count", ()),
    # ---- dict ----
    ({"a": 1}, "get", ("a",)), ({"a": 1}, "get", ("b", 0.0)), ({"a": 1}, "get", ("b",)),
    ({1: "x"}, "get", (1.0, None)), ({"a": 1}, "get", ()),
    ({"a": 1, "b": 2}, "pop", ("a",)), ({"a": 1}, "pop", ("b", 7)), ({"a": 1}, "pop", ("b",)),
    ({"a": 1}, "pop", ()),
    ({"a": 1, 2: "b"}, "keys", ()), ({"a": 1, 2: "b"}, "values", ()), ({"a": 1}, "items", ()),
    ({}, "items", ()), ({"a": [1]}, "copy", ()), ({"a": 1}, "clear", ()),
    ({"a": 1, "b": 2}, "update", ({"b": 3, "c": 4},)), ({1: "a"}, "update", ({1.0: "b"},)),
    # ---- set ----
    ({1, 2}, "add", (3,)), ({1, 2}, "add", (2.0,)), ({1}, "add", ()),
    ({1}, "pop", ()), (set(), "pop", ()),
    ({1, 2}, "remove", (2,)), ({1, 2}, "remove", (3,)), ({1, 2}, "remove", ()),
    ({1, 2}, "discard", (2,)), ({1, 2}, "discard", (3,)), ({1}, "discard", ()),
    ({1, 2}, "copy", ()), ({1, 2}, "clear", ()),
    ({1, 2, 3}, "union", ([3, 4], [4, 5])), ({1}, "union", ()), ({1}, "union", ("ab",)),
    ({1}, "union", (5,)), ({1, 2, 3}, "update", ([3, 4], (5,))), ({1}, "update", (None,)),
    ({1, 2, 3}, "intersection", ([2, 3], [3])), ({1, 2}, "intersection", ()),
    ({1, 2}, "intersection", ([],)), ({1, 2, 3}, "intersection_update", ([2, 3], {3: 0})),
    ({1, 2, 3}, "difference", ([1], [3])), ({1, 2}, "difference", ()),
    ({1, 2, 3}, "difference_update", ([1, 9],)), ({1, 2}, "difference", (1,)),
    ({1, 2, 3}, "symmetric_difference", ([3, 4, 4],)), (set(), "symmetric_difference", ("aa",)),
    ({1}, "symmetric_difference", ()),
    ({1, 2, 3}, "issubset", ([1, 2, 3, 4],)), ({1, 5}, "issubset", ([1, 2],)), (set(), "issubset", ([],)),
    ({1, 2}, "issuperset", ([2],)), ({1}, "issuperset", ([1, 2],)), ({1}, "issuperset", ()),
    ({1, 2}, "isdisjoint", ([],)), ({1, 2}, "isdisjoint", ([2.0],)), ({1}, "isdisjoint", (3,)),
]


def ok(v):
    return ("ok", v)


def err(kind, text):
    return (kind, text)


# (receiver, call, arguments, the runtime's answer, reason[, the receiver after the call when the
# call changes it]).
DEPARTURES = [
    ("a\x1c", "strip", (), ok("a\x1c"), "white space is White_Space"),
    ("\x1f", "isspace", (), ok(False), "white space is White_Space"),
    ("a\x1db", "split", (), ok(["a\x1db"]), "white space is White_Space"),
    ("\u0345", "isalpha", (), ok(True), "isalpha is the Alphabetic property"),
    ("\u216b", "isalpha", (), ok(True), "isalpha is the Alphabetic property"),
    ("\u01c5", "isupper", (), ok(True), "isupper: Alphabetic and no Lowercase"),
    ("\u00b2", "isdigit", (), ok(False), "isdigit takes only ASCII digits"),
    ("\u0661", "isdigit", (), ok(False), "isdigit takes only ASCII digits"),
    ("they're", "title", (), ok("They're"), "words start after a space only"),
    ("hello\tworld-wide", "title", (), ok("Hello\tworld-wide"), "words start after a space only"),
    ("\u01c6emal", "title", (), ok("\u01c4emal"), "first letter upper-cased, not title-cased"),
    ("\u00dfa", "title", (), ok("SSa"), "first letter upper-cased, not title-cased"),
    ("123abc", "title", (), ok("123abc"), "the first character of a word is upper-cased"),
    ("\u65e5", "islower", (), ok(True), "islower: Alphabetic and no Uppercase"),
    ("\u65e5", "isupper", (), ok(True), "isupper: Alphabetic and no Lowercase"),
    ("a b", "split", (None,), err("Type", "a str is required"), "split(None) is refused"),
    ({"a": 1}, "update", (), err("Type", "update() missing an argument"),
     "dict.update needs its argument"),
    ("abcabc", "find", ("c", 0, 2), ok(2), "an end position is never read"),
    ("abcabc", "count", ("c", 0, 2), ok(2), "an end position is never read"),
    ("a,b,c", "split", (",", 1), ok(["a", "b", "c"]), "a split limit is never read"),
    ("aaa", "replace", ("a", "b", 1), ok("bbb"), "a replace count is never read"),
    ("a", "upper", (1,), ok("A"), "no method refuses extra arguments"),
    ("abc", "split", ("",), ok(["", "a", "b", "c", ""]), "an empty separator cuts between characters"),
    ("ab", "ljust", (5, ""), ok("ab   "), "an empty fill pads with spaces"),
    ("ab", "center", (5, "xy"), ok("xxabx"), "the fill's first character pads"),
    ("  a ", "strip", (None,), err("Type", "a str is required"), "strip(None) is refused"),
    ("abc", "find", ("a", BIG), err("Unsupported", "an integer beyond 64 bits"),
     "positions beyond 64 bits are refused"),
    ("x", "zfill", (BIG,), err("Unsupported", "an integer beyond 64 bits"),
     "widths beyond 64 bits are refused"),
    ([1, 2, 3], "[]", (BIG,), err("Unsupported", "an integer beyond 64 bits"),
     "indices beyond 64 bits are refused"),
    ("abc", "format", (), err("Unsupported", "str.format"), "a name a Str does not have"),
    ([3, 1], "sort", (), err("Unsupported", "method .sort"), "sorting is not a method"),
    (3, "conjugate", (), err("Unsupported", "method .conjugate"), "numbers have no methods"),
    ({"a": 1}, "setdefault", ("a",), err("Unsupported", "method .setdefault"),
     "a name a Dict does not have"),
    ({1}, "sort", (5,), err("Type", "object is not iterable"),
     "a Set converts its arguments before it looks at the name"),
    ({1}, "sort", (), err("Unsupported", "method set.sort"), "a name a Set does not have"),
    ((1, 2), "index", (3,), err("Value", "3 is not in list"), "one message for lists and tuples"),
    ([1, 2, 1], "index", (1, 1), ok(0), "a start position is never read"),
    ({"a": 1}, "update", ([("b", 2)],), err("Unsupported", "dict.update with a non-dict"),
     "dict.update takes only a Dict"),
    ({1}, "intersection", ([1.0],), ok({1}), "intersection keeps the receiver's items"),
    ({1}, "symmetric_difference", ([2], [3]), ok({1, 2}), "arguments after the first are ignored"),
    ([1], "add", (1.0,), ok(None), "a List serves as an ordered set"),
    ([1], "add", (2,), ok(None), "a List serves as an ordered set", [1, 2]),
    ([1, 2], "update", ([2, 3, 3],), ok(None), "a List serves as an ordered set", [1, 2, 3]),
    ([1, 2], "discard", (2.0,), ok(None), "a List serves as an ordered set", [1]),
    ([1, 2], "popleft", (), ok(1), "a List serves as a queue", [2]),
    ([], "popleft", (), err("Index", 0), "a List serves as a queue"),
    ({1: "a", 2: "b"}, "[:]", (None, 1), ok([1]), "a Dict slices as the list of its keys"),
    ({3, 4}, "[:]", (1, None), ok([4]), "a Set slices as a list"),
    ({1: "a"}, "[]", ([1],), err("Key", "[1]"), "a Dict is searched by equality"),
]

def views_as_lists(v):
    if type(v).__name__ in ("dict_keys", "dict_values", "dict_items"):
        return list(v)
    return v


def cpython(receiver, call, args):
    """CPython's outcome and the receiver afterwards."""
    r = copy.deepcopy(receiver)
    a = copy.deepcopy(args)
    try:
        if call == "[]":
            res = r[a[0]]
        elif call == "[]=":
            r[a[0]] = a[1]
            res = None
        elif call == "[:]":
            res = r[a[0]:a[1]]
        else:
            res = getattr(r, call)(*a)
        return ok(views_as_lists(res)), r
    except KeyError as e:
        return err("Key", str(e)), r
    except IndexError:
        return err("Index", None), r
    except ValueError as e:
        return err("Value", str(e)), r
    except TypeError as e:
        return err("Type", str(e)), r
    except (AttributeError, OverflowError) as e:
        return err(type(e).__name__, str(e)), r


def outcome_fields(outcome):
    kind, v = outcome
    if kind == "ok":
        return ["ok", dumps(v)]
    if kind == "Index":
        return ["Index", "-" if v is None else str(v)]
    return [kind, json.dumps(v, ensure_ascii=False)]


def row(receiver, call, args, outcome, after):
    return [dumps(receiver), call, dumps(list(args))] + outcome_fields(outcome) + [dumps(after)]


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "methods_cpython311.tsv"), "w", encoding="utf-8") as f:
    f.write("# receiver\tcall\targuments\tkind\tresult\tafter (see gen_methods_cpython311.py)\n")
    for receiver, call, args in CASES:
        outcome, after = cpython(receiver, call, args)
        assert outcome[0] in ("ok", "Value", "Type", "Key", "Index"), (receiver, call, args, outcome)
        f.write("\t".join(row(receiver, call, args, outcome, after)) + "\n")

with open(os.path.join(here, "methods_cpython311_departures.tsv"), "w", encoding="utf-8") as f:
    f.write("# receiver\tcall\targuments\tkind\tresult\tafter\tCPython 3.11\treason\n")
    for receiver, call, args, ours, reason, *changed in DEPARTURES:
        theirs, their_after = cpython(receiver, call, args)
        after = changed[0] if changed else receiver
        assert repr((theirs, their_after)) != repr((ours, after)), \
            f"not a departure: {receiver!r}.{call}{args!r} gives {theirs!r} in CPython"
        text = repr(theirs[1]) if theirs[0] == "ok" else f"{theirs[0]}: {theirs[1]}"
        f.write("\t".join(row(receiver, call, args, ours, after) +
                          [json.dumps(text, ensure_ascii=False), reason]) + "\n")
print(len(CASES), "cases,", len(DEPARTURES), "departures")
