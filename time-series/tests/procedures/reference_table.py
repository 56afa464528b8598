# Shared writer of the procedure reference tables read by body_calls.h: one case per line,
#   key, args (runtime value notation), reference outputs (JSON object), tolerance, reason,
#   departure
# Inputs are written exactly (repr of each double, so they always carry a point or exponent);
# reference outputs with 17 significant digits.
import json
import math


def notation(v):
    """A Python value in the runtime's value notation: lists, None, Ints and Floats."""
    if v is None:
        return "null"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(notation(i) for i in v) + "]"
    if isinstance(v, int):
        return str(v)
    v = float(v)
    if not math.isfinite(v):
        return '{"float": "%s"}' % repr(v)
    return repr(v)


def number17(v):
    if isinstance(v, int):
        return str(v)
    return "%.17e" % float(v)


def outputs_json(outputs):
    """The reference outputs, name to number or list of numbers, in output order."""
    parts = []
    for name, v in outputs:
        if isinstance(v, (list, tuple)):
            text = "[" + ", ".join(number17(i) for i in v) + "]"
        else:
            text = number17(v)
        parts.append(json.dumps(name) + ": " + text)
    return "{" + ", ".join(parts) + "}"


def emit(key, args, outputs, tol, reason, departure="-"):
    print("\t".join([key, notation(list(args)), outputs_json(outputs), "%g" % tol, reason,
                     departure]))


def header(script, versions, note=""):
    print("# Written by %s with %s" % (script, versions))
    print("# key\targs\treference outputs\ttolerance\treason\tdeparture")
    print("# each number within tolerance x the largest magnitude of its output (1 when 0);"
          " tolerance 0: the same double")
    if note:
        for line in note.strip().splitlines():
            print("# " + line)
