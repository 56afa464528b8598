# Writes the committed reference tables that the runtime tests read (tables.h): one case per line,
# tab-separated, after "#" lines naming the generator and the columns.
import json
import os


def quoted(text):
    """A field holding any text: the text as a JSON string."""
    return json.dumps(text, ensure_ascii=False)


def write_case_table(name, source, columns, rows):
    """Writes the table `name` beside this file: `source` says what wrote it, `columns` are the
    column names and each row a sequence of fields already in their table form."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"# Written by {source}\n# " + "\t".join(columns) + "\n")
        for row in rows:
            f.write("\t".join(str(field) for field in row) + "\n")
