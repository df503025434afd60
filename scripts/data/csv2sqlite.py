#!/usr/bin/env python3
"""Loads a CSV file (a header line of column names, then one line per row)
into a new table of an SQLite database, so that the programs can read it as
their analysed data; or writes the table's CREATE TABLE statement for
PostgreSQL and a clean CSV copy for psql's \\copy.

    csv2sqlite.py CSV [DATABASE] [--table NAME] [--sep C] [--rename OLD=NEW]...
                  [--create-sql FILE] [--csv FILE]

A column whose every value is a whole number of 32 bits becomes INTEGER, one
whose every value is a number DOUBLE (DOUBLE PRECISION on PostgreSQL), any
other TEXT (VARCHAR as wide as its longest text on PostgreSQL); an empty
field is NULL. The table is named after the file (letters, digits and '_'
kept, in lower case) unless --table names it. The separator is the one of
',', ';', TAB and '|' that the header line holds most often, unless --sep
gives it.

Before anything is written the file is checked as the import will check it:
every column name that the import would refuse (a reserved word of SQL, a
character other than letters, digits and '_', a first character that is no
letter, the same name twice) is listed with a name to rename it to, and a
file without rows is refused. An existing table of that name is refused.
Nothing is made when a check fails.
"""
import argparse
import csv
import os
import re
import sqlite3
import sys

SEPARATORS = [",", ";", "\t", "|"]
SEPARATOR_NAMES = {",": "','", ";": "';'", "\t": "TAB", "|": "'|'"}
# The words the import refuses as names, kept once for the programs and
# this script.
WORDS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "db",
                          "SqlReservedWords.inc")


class Refused(Exception):
    pass


def reserved_words():
    try:
        with open(WORDS_FILE, encoding="utf-8") as source:
            return set(re.findall(r'^"([^"]+)",$', source.read(), re.M))
    except OSError as error:
        raise Refused("the list of reserved words cannot be read (%s)" % error)


def kind_of(values):
    present = [v for v in values if v != ""]
    if not present:
        return "TEXT"
    if all(re.fullmatch(r"[-+]?\d+", v) and -2 ** 31 <= int(v) < 2 ** 31 for v in present):
        return "INTEGER"
    try:
        for v in present:
            float(v)
        return "DOUBLE"
    except ValueError:
        return "TEXT"


def converted(value, kind):
    if value == "":
        return None
    if kind == "INTEGER":
        return int(value)
    if kind == "DOUBLE":
        return float(value)
    return value


def table_name_of(path):
    stem = re.sub(r"\.[^./]*$", "", path.rsplit("/", 1)[-1])
    return re.sub(r"[^a-z0-9_]", "_", stem.lower()) or "data"


def name_problem(name, words):
    """Why the import refuses the name, or None."""
    if name == "":
        return "an empty name"
    if not re.fullmatch(r"[A-Za-z]", name[0]):
        return "does not start with a letter"
    if not re.fullmatch(r"[A-Za-z0-9_]*", name):
        return "holds characters other than letters, digits and '_'"
    if name.upper() in words:
        return "a reserved word of SQL"
    return None


def suggested_name(name, table, words, taken):
    """A name the import takes, close to the refused one, not yet taken."""
    base = re.sub(r"[^A-Za-z0-9_]+", "_", name).strip("_")
    if not base or not base[0].isalpha():
        base = "c_" + base if base else "column"
    if base.upper() in words:
        base = table + "_" + base if name_problem(table + "_" + base, words) is None else base + "_value"
    candidate, number = base, 2
    while candidate.lower() in taken or name_problem(candidate, words) is not None:
        candidate, number = "%s_%d" % (base, number), number + 1
    return candidate


def detect_separator(header_line):
    counts = {sep: 0 for sep in SEPARATORS}
    quoted = False
    for character in header_line:
        if character == '"':
            quoted = not quoted
        elif not quoted and character in counts:
            counts[character] += 1
    best = max(SEPARATORS, key=lambda sep: counts[sep])
    return best if counts[best] > 0 else ","


def read_rows(path, separator):
    """The header, the rows (blank lines left out) and the separator used."""
    try:
        with open(path, newline="", encoding="utf-8-sig") as source:
            text = source.read()
    except (OSError, UnicodeDecodeError) as error:
        raise Refused("'%s' cannot be read (%s)" % (path, error))
    if separator is None:
        separator = detect_separator(text.split("\n", 1)[0])
    numbered = [(number, row) for number, row in enumerate(csv.reader(text.splitlines(), delimiter=separator), 1)]
    numbered = [(number, row) for number, row in numbered if row and any(field.strip() for field in row)]
    if not numbered:
        raise Refused("'%s' has no header line" % path)
    header, body = numbered[0][1], numbered[1:]
    if not body:
        raise Refused("'%s' has a header line but no rows" % path)
    for number, row in body:
        if len(row) != len(header):
            raise Refused("line %d of '%s' has %d fields, the header %d (fields separated by %s)"
                          % (number, path, len(row), len(header), SEPARATOR_NAMES[separator]))
    return [name.strip() for name in header], [row for _, row in body], separator


def check_names(header, table, words, path):
    """Refused, listing every name the import would refuse with its rename."""
    problems = []
    seen = {}
    for name in header:
        problem = name_problem(name, words)
        if problem is None and name.lower() in seen:
            problem = "the same name as the column '%s' (case ignored)" % seen[name.lower()]
        if problem is not None:
            problems.append((name, problem))
        else:
            seen[name.lower()] = name
    if name_problem(table, words) is not None:
        raise Refused("the table name '%s' is refused by the import (%s); give another with --table"
                      % (table, name_problem(table, words)))
    if not problems:
        return
    taken = set(seen)
    lines = []
    renames = []
    for name, problem in problems:
        new = suggested_name(name, table, words, taken)
        taken.add(new.lower())
        lines.append("  %-20s -> %-20s (%s)" % ("'%s'" % name, new, problem))
        renames.append("--rename '%s=%s'" % (name, new))
    raise Refused("the import would refuse %d column name(s) of '%s':\n%s\n"
                  "Rename them in the CSV header and use the new names in the PMML file, or give\n  %s"
                  % (len(problems), path, "\n".join(lines), " ".join(renames)))


def postgres_statement(table, header, kinds, body):
    """CREATE TABLE for PostgreSQL: names unquoted, as the programs write them."""
    columns = []
    for index, (name, kind) in enumerate(zip(header, kinds)):
        if kind == "TEXT":
            width = max([len(row[index]) for row in body] + [1])
            kind = "VARCHAR(%d)" % width
        elif kind == "DOUBLE":
            kind = "DOUBLE PRECISION"
        columns.append("%s %s" % (name, kind))
    return "CREATE TABLE %s (%s);\n" % (table, ", ".join(columns))


def write_sqlite(path, table, header, kinds, body):
    existed = os.path.exists(path)
    database = sqlite3.connect(path)
    try:
        if database.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                            (table,)).fetchone():
            raise Refused("'%s' holds a table '%s' already" % (path, table))
        columns = ", ".join('"%s" %s' % (name, kind) for name, kind in zip(header, kinds))
        database.execute('CREATE TABLE "%s" (%s)' % (table, columns))
        marks = ", ".join("?" * len(header))
        database.executemany('INSERT INTO "%s" VALUES (%s)' % (table, marks),
                             ([converted(v, k) for v, k in zip(row, kinds)] for row in body))
        database.commit()
    except (Refused, sqlite3.Error):
        database.close()
        if not existed:
            os.remove(path)
        raise
    database.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("csv", help="the CSV file (UTF-8, a header line first)")
    parser.add_argument("database", nargs="?", help="the SQLite database file (made when missing)")
    parser.add_argument("--table", help="the table's name (default: from the CSV file's name)")
    parser.add_argument("--sep", help="the field separator (default: found in the header line)")
    parser.add_argument("--rename", action="append", default=[], metavar="OLD=NEW",
                        help="give a column another name; may be repeated")
    parser.add_argument("--create-sql", metavar="FILE", help="write the table's CREATE TABLE for PostgreSQL")
    parser.add_argument("--csv", dest="clean_csv", metavar="FILE",
                        help="write the rows as comma-separated CSV with the checked header (for \\copy)")
    arguments = parser.parse_args()
    for name in (arguments.csv, arguments.database):
        if name is not None and name.startswith("-") and name != "-":
            parser.error("'%s' looks like a switch" % name)
    if not (arguments.database or arguments.create_sql or arguments.clean_csv):
        parser.error("give a DATABASE, --create-sql FILE or --csv FILE")
    separator = arguments.sep
    if separator is not None:
        separator = {"TAB": "\t", "\\t": "\t"}.get(separator, separator)
        if len(separator) != 1:
            parser.error("--sep takes one character (or TAB)")
    renames = {}
    for pair in arguments.rename:
        if "=" not in pair:
            parser.error("--rename takes OLD=NEW, not '%s'" % pair)
        old, new = pair.split("=", 1)
        renames[old] = new
    try:
        header, body, separator = read_rows(arguments.csv, separator)
        unknown = [old for old in renames if old not in header]
        if unknown:
            raise Refused("--rename names no column of '%s': %s" % (arguments.csv, ", ".join(unknown)))
        header = [renames.get(name, name) for name in header]
        table = arguments.table or table_name_of(arguments.csv)
        check_names(header, table, reserved_words(), arguments.csv)
        kinds = [kind_of([row[i] for row in body]) for i in range(len(header))]
        if arguments.database:
            write_sqlite(arguments.database, table, header, kinds, body)
        if arguments.create_sql:
            with open(arguments.create_sql, "w") as out:
                out.write(postgres_statement(table, header, kinds, body))
        if arguments.clean_csv:
            with open(arguments.clean_csv, "w", newline="") as out:
                writer = csv.writer(out, lineterminator="\n")
                writer.writerow(header)
                writer.writerows(body)
    except (Refused, OSError, sqlite3.Error) as error:
        sys.exit("csv2sqlite: error: %s" % error)
    written = ["the table %s of %s" % (table, arguments.database)] if arguments.database else []
    written += ["its CREATE TABLE into %s" % arguments.create_sql] if arguments.create_sql else []
    written += ["the rows as CSV into %s" % arguments.clean_csv] if arguments.clean_csv else []
    print("csv2sqlite: %d rows: %s (%s; fields separated by %s)"
          % (len(body), ", ".join(written), ", ".join("%s %s" % pair for pair in zip(header, kinds)),
             SEPARATOR_NAMES.get(separator, repr(separator))))


if __name__ == "__main__":
    main()
