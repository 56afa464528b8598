# Writes Python values in the JSON-based value notation that the runtime's tests and zu-probe read.
import json
import math
from fractions import Fraction


def enc_float(x):
    if math.isnan(x):
        return {"float": "nan"}
    if math.isinf(x):
        return {"float": "inf" if x > 0 else "-inf"}
    return _RawFloat(repr(x))


class _RawFloat:
    # A float kept as its repr text so that the JSON shows exactly the digits written.
    def __init__(self, text):
        self.text = text


def enc(v):
    if v is None or isinstance(v, bool) or isinstance(v, str):
        return v
    if isinstance(v, int):
        return _RawInt(v)
    if isinstance(v, float):
        return enc_float(v)
    if isinstance(v, complex):
        return {"complex": [enc_float(v.real), enc_float(v.imag)]}
    if isinstance(v, Fraction):
        return {"fraction": [_RawInt(v.numerator), _RawInt(v.denominator)]}
    if isinstance(v, list):
        return [enc(x) for x in v]
    if isinstance(v, tuple):
        return {"tuple": [enc(x) for x in v]}
    if isinstance(v, (set, frozenset)):
        return {"set": [enc(x) for x in v]}
    if isinstance(v, dict):
        return {"dict": [[enc(k), enc(x)] for k, x in v.items()]}
    if hasattr(v, "_mpf_"):
        return enc_mpf(v)
    raise TypeError(type(v))


def enc_mpf(v):
    # An mpmath number, exactly: {"mpf": [m, e]} for m * 2**e (the multi-precision generators run
    # under a Python with mpmath).
    sign, man, exp, bc = v._mpf_
    if not man:
        if v != v:
            return {"mpf": "nan"}
        if v > 0:
            return {"mpf": "inf"}
        if v < 0:
            return {"mpf": "-inf"}
        return {"mpf": [_RawInt(0), _RawInt(0)]}
    return {"mpf": [_RawInt(-int(man) if sign else int(man)), _RawInt(int(exp))]}


class _RawInt:
    def __init__(self, n):
        self.n = n


def dumps(v):
    """The notation text of a Python value."""
    return _dump(enc(v))


def _dump(e):
    if isinstance(e, _RawFloat):
        return e.text
    if isinstance(e, _RawInt):
        return int.__repr__(e.n)
    if isinstance(e, list):
        return "[" + ", ".join(_dump(x) for x in e) + "]"
    if isinstance(e, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _dump(x) for k, x in e.items()) + "}"
    return json.dumps(e, ensure_ascii=False)
