# Rows of the procedure reference tables read by capability_cases.h: key, arguments (a List in
# the runtime's value notation), reference outputs (a JSON object), rtol, atol, reason. Shared
# by the gen_*.py scripts beside it.


def num(v):
    """A number with 17 significant digits, which reads back as the same double."""
    return "%.17g" % float(v)


def notation(args):
    """The arguments as a runtime List: a list of numbers as Floats, an int as an Int, None as
    null, any other number as a Float."""
    def one(v):
        if v is None:
            return "null"
        if isinstance(v, (list, tuple)):
            return "[" + ", ".join("%.17e" % float(i) for i in v) + "]"
        if isinstance(v, int):
            return str(v)
        return "%.17e" % v
    return "[" + ", ".join(one(a) for a in args) + "]"


def outputs(pairs):
    """The reference outputs, (name, number or list of numbers) in output order, as JSON."""
    def one(v):
        if isinstance(v, int) and not isinstance(v, bool):
            return str(v)
        try:
            return "[" + ", ".join(num(i) for i in v) + "]"
        except TypeError:
            return num(v)
    return "{" + ", ".join('"%s": %s' % (k, one(v)) for k, v in pairs) + "}"


def header(written_by):
    print("# Written by %s" % written_by)
    print("# key\targuments\treference outputs\trtol\tatol\treason")


def row(key, args, pairs, rtol, atol, reason):
    print("\t".join([key, notation(args), outputs(pairs), "%g" % rtol, "%g" % atol, reason]))
