# Writes the committed sympy reference tables of the symbolic tests (sympy_tables.h reads them):
# two "#" lines naming the generator and the columns, then one tab-separated case per line.
import os
import sys

import sympy

assert sympy.__version__.startswith("1.11"), sympy.__version__


def write_sympy_table(name, generator, columns, rows):
    """Writes the table `name` beside this file; `generator` is the script's file name and each
    row a sequence of fields already in their table form."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Written by %s with sympy %s, Python %s\n"
                % (generator, sympy.__version__, sys.version.split()[0]))
        f.write("# " + "\t".join(columns) + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
